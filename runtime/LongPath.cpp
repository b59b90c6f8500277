#include "runtime/LongPath.hpp"

#include <algorithm>

namespace hv {
namespace {

bool IsSlash(char16_t c) { return c == u'\\' || c == u'/'; }

bool IsDriveLetter(char16_t c) { return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z'); }

}  // namespace

bool IsAbsoluteDosPath(const std::u16string& path) {
    if (path.size() >= 3 && IsDriveLetter(path[0]) && path[1] == u':' && IsSlash(path[2])) return true;
    return path.size() >= 3 && IsSlash(path[0]) && IsSlash(path[1]) && !IsSlash(path[2]) && path[2] != u'?' &&
           path[2] != u'.';
}

std::u16string ExtendedLengthPath(const std::u16string& path) {
    // CreateFileW and friends accept up to MAX_PATH - 1 characters, and folder
    // names must leave room for an 8.3 file name (MAX_PATH - 12).
    if (path.size() < kMaxPath - 12 || !IsAbsoluteDosPath(path)) return path;
    std::u16string body = path;
    std::replace(body.begin(), body.end(), u'/', u'\\');
    if (body[0] == u'\\') return u"\\\\?\\UNC\\" + body.substr(2);
    return u"\\\\?\\" + body;
}

}  // namespace hv
