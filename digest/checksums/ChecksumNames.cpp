/*
 * Turns a name from a checksum list into a full local path by string work alone, without asking
 * the file system. ClassifyEntryName decides first: it refuses a name or gives its form, and the
 * form tells how many leading units are root. ResolveEntryName starts with that check, takes the
 * root from the name or from the list's folder, then applies the components one by one to a stack.
 * Both split text with Components, whose views point into the caller's strings, so those strings
 * must outlive the parts.
 */
#include "digest/checksums/ChecksumNames.hpp"

#include <algorithm>
#include <array>
#include <vector>

namespace hv {
namespace {

bool IsSlash(char16_t c) { return c == u'\\' || c == u'/'; }

bool IsDriveLetter(char16_t c) { return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z'); }

// The colon is absent here because an absolute name needs one at index 1; ClassifyEntryName checks
// colons by position.
bool IsForbidden(char16_t c) {
    return c < 32 || c == u'<' || c == u'>' || c == u'"' || c == u'|' || c == u'?' || c == u'*';
}

char16_t AsciiUpper(char16_t c) { return c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - u'a' + u'A') : c; }

bool HasDriveRoot(std::u16string_view path) {
    return path.size() >= 3 && IsDriveLetter(path[0]) && path[1] == u':' && IsSlash(path[2]);
}

constexpr std::array<std::u16string_view, 6> kDeviceNames{u"CON", u"PRN", u"AUX", u"NUL", u"CONIN$", u"CONOUT$"};

// COM and LPT take a digit, or one of the superscripts Windows also reads as 1-3.
bool IsPortNumber(char16_t c) { return (c >= u'0' && c <= u'9') || c == u'\u00B9' || c == u'\u00B2' || c == u'\u00B3'; }

bool IsDeviceName(std::u16string_view component) {
    // The name is cut at the first dot, not the last, and blanks are trimmed after that: "NUL
    // .txt" gives "NUL  ", then "NUL", which matches.
    std::u16string_view base = component.substr(0, component.find(u'.'));
    while (!base.empty() && base.back() == u' ') base.remove_suffix(1);
    std::u16string upper(base);
    std::transform(upper.begin(), upper.end(), upper.begin(), AsciiUpper);
    if (std::find(kDeviceNames.begin(), kDeviceNames.end(), upper) != kDeviceNames.end()) return true;
    // The exact length keeps longer names usable: "COM10" has five units and passes, "COM1" does
    // not.
    return upper.size() == 4 && (upper.starts_with(u"COM") || upper.starts_with(u"LPT")) && IsPortNumber(upper[3]);
}

bool IsDotComponent(std::u16string_view c) { return c == u"." || c == u".."; }

// The components of `path` after its first `skip` units; empty ones (from
// doubled separators) dropped, and a trailing separator kept as an empty last one.
std::vector<std::u16string_view> Components(std::u16string_view path, std::size_t skip) {
    std::vector<std::u16string_view> parts;
    std::size_t start = skip;
    // The loop runs one step past the last unit so that the end closes the final component like a
    // separator. "dir/" gives "dir" and "", and "sub//a" gives "sub" and "a".
    for (std::size_t i = skip; i <= path.size(); ++i) {
        if (i < path.size() && !IsSlash(path[i])) continue;
        if (i > start || i == path.size()) parts.push_back(path.substr(start, i - start));
        start = i + 1;
    }
    return parts;
}

std::size_t NameRootLength(EntryNameForm form) {
    switch (form) {
        case EntryNameForm::Absolute: return 3;
        case EntryNameForm::RootRelative: return 1;
        default: return 0;
    }
}

// "\\?\X:\..." and "\\?\UNC\server\share\..." without the prefix.
std::u16string_view WithoutExtendedPrefix(std::u16string_view path, std::u16string& storage) {
    if (!path.starts_with(u"\\\\?\\")) return path;
    const std::u16string_view rest = path.substr(4);
    if (rest.size() >= 4 && AsciiUpper(rest[0]) == u'U' && AsciiUpper(rest[1]) == u'N' && AsciiUpper(rest[2]) == u'C' &&
        rest[3] == u'\\') {
        // The result is a view into `storage`, which the caller must keep alive while it uses the
        // view. "\\?\UNC\srv\pub" becomes "\\srv\pub".
        storage = u"\\\\" + std::u16string(rest.substr(4));
        return storage;
    }
    return rest;
}

// The root of a full folder path ("X:\" or "\\server\share\") and where its
// components start; none when it is not a full path.
std::optional<std::pair<std::u16string, std::size_t>> FolderRoot(std::u16string_view folder) {
    if (HasDriveRoot(folder)) return std::pair{std::u16string(folder.substr(0, 2)) + u'\\', std::size_t{3}};
    if (folder.size() < 3 || !IsSlash(folder[0]) || !IsSlash(folder[1]) || IsSlash(folder[2])) return std::nullopt;
    std::size_t i = 2;
    for (int part = 0; part < 2; ++part) {
        const std::size_t begin = i;
        while (i < folder.size() && !IsSlash(folder[i])) ++i;
        if (i == begin) return std::nullopt;  // no server or no share
        // Steps over the separator after the server. For "\\srv" this puts i at 6, past the size
        // of 5; the bound test in the inner loop stops any read, and the empty share is refused.
        if (part == 0) ++i;
    }
    std::u16string root(folder.substr(0, i));
    std::replace(root.begin(), root.end(), u'/', u'\\');
    // Here i is the index of the separator after the share, or the folder's size: 9 for both
    // "\\srv\pub\iso" and "\\srv\pub". Components then yields "iso" or a single empty part.
    return std::pair{root + u'\\', i};
}

}  // namespace

EntryNameForm ClassifyEntryName(std::u16string_view name) {
    if (name.empty() || std::any_of(name.begin(), name.end(), IsForbidden)) return EntryNameForm::Refused;
    if (name.size() >= 2 && IsSlash(name[0]) && IsSlash(name[1])) return EntryNameForm::Refused;
    EntryNameForm form = EntryNameForm::Relative;
    if (HasDriveRoot(name))
        form = EntryNameForm::Absolute;
    else if (IsSlash(name[0]))
        form = EntryNameForm::RootRelative;
    const std::size_t root = NameRootLength(form);
    // An absolute name is searched from index 2, past its drive colon. Other forms are searched
    // from the start, so "C:file", which has no separator after the colon, is refused here.
    if (name.find(u':', form == EntryNameForm::Absolute ? 2 : 0) != std::u16string_view::npos)
        return EntryNameForm::Refused;
    const std::vector<std::u16string_view> parts = Components(name, root);
    // Only the last component can be empty, so once this test has passed, back() in the loop below
    // always has a unit to read.
    if (parts.empty() || parts.back().empty() || IsDotComponent(parts.back())) return EntryNameForm::Refused;
    for (const std::u16string_view part : parts) {
        if (IsDotComponent(part)) continue;
        if (part.back() == u'.' || part.back() == u' ' || IsDeviceName(part)) return EntryNameForm::Refused;
    }
    return form;
}

std::optional<std::u16string> ResolveEntryName(std::u16string_view listFolder, std::u16string_view name) {
    const EntryNameForm form = ClassifyEntryName(name);
    if (form == EntryNameForm::Refused) return std::nullopt;
    std::u16string storage;
    listFolder = WithoutExtendedPrefix(listFolder, storage);
    // The folder must be a full path even for an absolute name, which takes nothing else from it.
    const auto folderRoot = FolderRoot(listFolder);
    if (!folderRoot) return std::nullopt;

    std::u16string root;
    std::vector<std::u16string_view> parts;
    if (form == EntryNameForm::Absolute) {
        root = std::u16string(name.substr(0, 2)) + u'\\';
    } else {
        root = folderRoot->first;
        // A root-relative name keeps the folder's root but none of its components.
        if (form == EntryNameForm::Relative) {
            for (const std::u16string_view part : Components(listFolder, folderRoot->second))
                if (!part.empty()) parts.push_back(part);
        }
    }
    for (const std::u16string_view part : Components(name, NameRootLength(form))) {
        if (part == u".") continue;
        if (part != u"..") {
            parts.push_back(part);
            continue;
        }
        // With "D:\lists" and "../../a.txt", the first ".." removes "lists" and the second finds
        // nothing left, so there is no path.
        if (parts.empty()) return std::nullopt;  // above the root
        parts.pop_back();
    }
    std::u16string path = root;
    // The root already ends in a backslash, so separators go only between parts.
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (i > 0) path += u'\\';
        path += parts[i];
    }
    return path;
}

}  // namespace hv
