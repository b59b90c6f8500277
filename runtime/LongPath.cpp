#include "runtime/LongPath.hpp"

#include <vector>

namespace hv {
namespace {

bool IsSlash(char16_t c) { return c == u'\\' || c == u'/'; }

bool IsDriveLetter(char16_t c) { return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z'); }

// The parts after `start`, with "." dropped, ".." taking the part before it
// away (never the root) and empty parts of doubled separators skipped.
std::vector<std::u16string> ResolvedParts(const std::u16string& path, std::size_t start) {
    std::vector<std::u16string> parts;
    std::size_t at = start;
    while (at <= path.size()) {
        std::size_t end = at;
        while (end < path.size() && !IsSlash(path[end])) ++end;
        const std::u16string part = path.substr(at, end - at);
        if (part == u"..") {
            if (!parts.empty()) parts.pop_back();
        } else if (!part.empty() && part != u".") {
            parts.push_back(part);
        }
        at = end + 1;
    }
    return parts;
}

}  // namespace

bool IsAbsoluteDosPath(const std::u16string& path) {
    if (path.size() >= 3 && IsDriveLetter(path[0]) && path[1] == u':' && IsSlash(path[2])) return true;
    return path.size() >= 3 && IsSlash(path[0]) && IsSlash(path[1]) && !IsSlash(path[2]) && path[2] != u'?' &&
           path[2] != u'.';
}

std::u16string ExtendedLengthPath(const std::u16string& path) {
    if (!IsAbsoluteDosPath(path)) return path;
    std::u16string root;
    std::size_t start = 0;
    if (path[0] != u'\\' && path[0] != u'/') {
        root = u"\\\\?\\" + path.substr(0, 2) + u"\\";
        start = 3;
    } else {
        // The server and share are the root a ".." never climbs above.
        std::size_t end = 2;
        for (int names = 0; names < 2 && end <= path.size(); ++names) {
            while (end < path.size() && !IsSlash(path[end])) ++end;
            if (names == 0) ++end;
        }
        std::u16string share = path.substr(2, end - 2);
        for (char16_t& c : share)
            if (c == u'/') c = u'\\';
        root = u"\\\\?\\UNC\\" + share + u"\\";
        start = end + 1;
    }
    std::u16string whole = root;
    const std::vector<std::u16string> parts = ResolvedParts(path, start);
    for (std::size_t i = 0; i < parts.size(); ++i) whole += (i ? u"\\" : u"") + parts[i];
    // A folder named with its closing separator keeps it (a search appends to it).
    if (!parts.empty() && IsSlash(path.back())) whole += u'\\';
    return whole;
}

std::u16string ExtendedLengthPathIfLong(const std::u16string& path) {
    // CreateFileW and friends accept up to MAX_PATH - 1 characters, and folder
    // names must leave room for an 8.3 file name (MAX_PATH - 12).
    if (path.size() < kMaxPath - 12) return path;
    return ExtendedLengthPath(path);
}

}  // namespace hv
