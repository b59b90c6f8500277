/*
 * Collects what the checksum lists in a file's own folder say about that file. ValuesBesideFile
 * splits the path, ListsIn picks candidates by name, and ReadSmallList loads each one for
 * ValuesInSiblingList to parse. A list that cannot be read is skipped. The size limit and the
 * refusal of links are applied in the scan and again at opening, because a file can change in
 * between.
 */
#include "app/SiblingLists_win.hpp"

#include <windows.h>

#include <algorithm>
#include <utility>

#include "digest/checksums/ChecksumList.hpp"
#include "digest/checksums/SiblingLists.hpp"
#include "runtime/FileSystem_win.hpp"
#include "runtime/LongPath.hpp"
#include "runtime/ScopedWin.hpp"
#include "runtime/WideText_win.hpp"

namespace hv {
namespace {

// Ordinal comparison that ignores case, so the result does not depend on the user's locale. The
// lengths are passed because a view need not end in a null.
bool SameNameOnWindows(std::u16string_view a, std::u16string_view b) {
    return ::CompareStringOrdinal(reinterpret_cast<const wchar_t*>(a.data()), static_cast<int>(a.size()),
                                  reinterpret_cast<const wchar_t*>(b.data()), static_cast<int>(b.size()),
                                  TRUE) == CSTR_EQUAL;
}

std::u16string AnsiText(std::string_view bytes) {
    const int length = static_cast<int>(bytes.size());
    // The first call only measures. Empty input or a failed conversion gives 0, and the result is
    // then an empty text.
    const int n = ::MultiByteToWideChar(CP_ACP, 0, bytes.data(), length, nullptr, 0);
    std::u16string text(static_cast<std::size_t>(std::max(n, 0)), u'\0');
    if (n > 0) ::MultiByteToWideChar(CP_ACP, 0, bytes.data(), length, reinterpret_cast<wchar_t*>(text.data()), n);
    return text;
}

struct FindClose {
    HANDLE find;
    ~FindClose() {
        // The leading :: is needed to reach the Windows function, since the struct has the same
        // name.
        if (find != INVALID_HANDLE_VALUE) ::FindClose(find);
    }
};

struct ListFound {
    std::u16string name;
    SiblingKind kind;
};

// The lists of `folder` that may speak of `fileName`.
std::vector<ListFound> ListsIn(const std::u16string& folder, const std::u16string& fileName) {
    // Kept apart so that the limit on published lists can never push out one of the file's own.
    std::vector<ListFound> own, published;
    WIN32_FIND_DATAW found{};
    FindClose search{::FindFirstFileExW(W(ExtendedLengthPath(folder + u"\\*")), FindExInfoBasic, &found,
                                        FindExSearchNameMatch, nullptr, FIND_FIRST_EX_LARGE_FETCH)};
    if (search.find == INVALID_HANDLE_VALUE) return {};
    do {
        constexpr DWORD kNotAList = FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DEVICE;
        if ((found.dwFileAttributes & kNotAList) != 0) continue;
        // Widened before the shift, so a high part of 1 with a low part of 0 gives 4294967296 and
        // is not lost.
        const std::int64_t size = static_cast<std::int64_t>(found.nFileSizeHigh) << 32 | found.nFileSizeLow;
        if (size > kSiblingListMaxBytes) continue;
        std::u16string name = U16(found.cFileName);
        const SiblingKind kind = SiblingListKind(name, fileName, SameNameOnWindows);
        if (kind == SiblingKind::OwnList) own.push_back({std::move(name), kind});
        if (kind == SiblingKind::PublishedList) published.push_back({std::move(name), kind});
    } while (::FindNextFileW(search.find, &found));
    // The order in which a folder is enumerated depends on the file system. Sorting before the cut
    // below makes the same published lists survive each time.
    const auto byName = [](const ListFound& a, const ListFound& b) { return a.name < b.name; };
    std::sort(own.begin(), own.end(), byName);
    std::sort(published.begin(), published.end(), byName);
    if (published.size() > kSiblingListsMax) published.resize(kSiblingListsMax);
    own.insert(own.end(), published.begin(), published.end());
    return own;
}

// The whole of a small list; none when it is no disk file or grew too large.
std::optional<std::vector<std::uint8_t>> ReadSmallList(const std::u16string& path) {
    // Full sharing lets the list open while another program has it open for writing. A link is
    // opened as itself, not followed to its target.
    ScopedFile file(::CreateFileW(W(ExtendedLengthPath(path)), GENERIC_READ,
                                  FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                  FILE_FLAG_SEQUENTIAL_SCAN | FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
    LARGE_INTEGER size{};
    if (!file || ::GetFileType(file.Get()) != FILE_TYPE_DISK || !::GetFileSizeEx(file.Get(), &size) ||
        size.QuadPart > kSiblingListMaxBytes)
        return std::nullopt;
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size.QuadPart));
    DWORD got = 0;
    if (!bytes.empty() && (!::ReadFile(file.Get(), bytes.data(), static_cast<DWORD>(bytes.size()), &got, nullptr)))
        return std::nullopt;
    // The file may have shrunk since its size was taken, so only the bytes really read are kept.
    bytes.resize(got);
    return bytes;
}

}  // namespace

std::vector<ExpectedValue> ValuesBesideFile(const std::u16string& path) {
    const std::u16string full = FullPathOf(path);
    const std::size_t slash = full.find_last_of(u"\\/");
    // A path without a separator, or with nothing after the last one, names no file to look for.
    if (slash == std::u16string::npos || slash + 1 >= full.size()) return {};
    // The folder loses its separator: "C:\b.iso" gives "C:", and ListsIn and the loop below add
    // the backslash back, so the root is still searched as "C:\*".
    const std::u16string folder = full.substr(0, slash);
    const std::u16string fileName = full.substr(slash + 1);
    if (IsChecksumListName(fileName) || ExistingFileError(full) != 0) return {};
    std::vector<ExpectedValue> values;
    for (const ListFound& list : ListsIn(folder, fileName)) {
        const std::optional<std::vector<std::uint8_t>> bytes = ReadSmallList(folder + u"\\" + list.name);
        if (!bytes) continue;
        for (ExpectedValue& value : ValuesInSiblingList(*bytes, list.name, fileName, list.kind, SameNameOnWindows, AnsiText))
            values.push_back(std::move(value));
    }
    return values;
}

}  // namespace hv
