#include "runtime/PathText.hpp"

namespace hv {
namespace {

bool IsSlash(char16_t c) { return c == u'\\' || c == u'/'; }

// Length of the root of `path`: "C:\" (3), "C:" (2), "\\server\share\" (up to
// and including the slash after the share), "\" (1), or 0 for a relative path.
std::size_t RootLength(const std::u16string& path) {
    if (path.size() >= 2 && path[1] == u':') return path.size() >= 3 && IsSlash(path[2]) ? 3 : 2;
    if (path.size() >= 2 && IsSlash(path[0]) && IsSlash(path[1])) {
        std::size_t i = 2;
        for (int part = 0; part < 2; ++part) {
            while (i < path.size() && !IsSlash(path[i])) ++i;
            if (i < path.size()) ++i;
        }
        return i;
    }
    return !path.empty() && IsSlash(path[0]) ? 1 : 0;
}

}  // namespace

std::u16string ParentFolderName(const std::u16string& path) {
    const std::size_t root = RootLength(path);
    std::size_t end = path.size();
    while (end > root && IsSlash(path[end - 1])) --end;
    if (end <= root) return {};  // the root itself has no parent
    std::size_t cut = end;
    while (cut > root && !IsSlash(path[cut - 1])) --cut;
    while (cut > root && IsSlash(path[cut - 1])) --cut;
    if (cut > root) return path.substr(0, cut);
    // The parent is the root: a drive keeps its backslash, a share drops it.
    if (root >= 2 && path[1] == u':') return path.substr(0, root);
    std::u16string share = path.substr(0, root);
    while (share.size() > 2 && IsSlash(share.back())) share.pop_back();
    return root > 1 ? share : std::u16string{};
}

std::u16string FileBaseName(const std::u16string& path) {
    std::size_t start = path.size();
    while (start > 0 && !IsSlash(path[start - 1]) && path[start - 1] != u':') --start;
    std::u16string name = path.substr(start);
    const std::size_t dot = name.rfind(u'.');
    if (dot != std::u16string::npos && dot > 0) name.resize(dot);
    return name;
}

std::u16string JoinPath(const std::u16string& folder, const std::u16string& name) {
    if (folder.empty()) return name;
    if (IsSlash(folder.back())) return folder + name;
    return folder + u'\\' + name;
}

}  // namespace hv
