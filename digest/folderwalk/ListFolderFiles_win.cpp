#include "digest/folderwalk/ListFolderFiles.hpp"

#include <windows.h>

#include <cstring>

#include "digest/folderwalk/FolderFiles.hpp"
#include "digest/folderwalk/FolderWalk.hpp"
#include "runtime/FileRedirection_win.hpp"
#include "runtime/LongPath.hpp"
#include "runtime/ScopedWin.hpp"
#include "runtime/WideText_win.hpp"

namespace hv {
namespace {

class FileSystemSource final : public FolderSource {
public:
    std::optional<std::vector<FolderEntry>> Entries(const std::u16string& folder, StopToken stop) override {
        // The basic record (no short names) and large fetches keep trees of
        // tens of thousands of files quick to list.
        WIN32_FIND_DATAW found{};
        const FileRedirectionOff off;
        ScopedFind find(::FindFirstFileExW(W(ExtendedLengthPath(folder + u"*")), FindExInfoBasic, &found,
                                           FindExSearchNameMatch, nullptr, FIND_FIRST_EX_LARGE_FETCH));
        std::vector<FolderEntry> entries;
        if (!find) {
            // A drive root has no "." entry, so an empty one finds nothing at all.
            if (::GetLastError() == ERROR_FILE_NOT_FOUND) return entries;
            return std::nullopt;
        }
        // The search record carries the attributes, so every entry has them.
        do {
            entries.push_back({U16(found.cFileName), found.dwFileAttributes});
        } while (!stop.StopRequested() && ::FindNextFileW(find.Get(), &found));
        return entries;
    }

    std::optional<FolderIdentity> Identity(const std::u16string& folder) override {
        ScopedFile handle(AsNamed([&] {
            return ::CreateFileW(W(ExtendedLengthPath(folder)), FILE_READ_ATTRIBUTES,
                                 FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                 FILE_FLAG_BACKUP_SEMANTICS, nullptr);
        }));
        if (!handle) return std::nullopt;
        // The 128-bit id (Windows 8 on; an older system refuses the class).
        FILE_ID_INFO id{};
        if (::GetFileInformationByHandleEx(handle.Get(), FileIdInfo, &id, sizeof(id))) {
            std::uint64_t halves[2] = {};
            static_assert(sizeof(halves) == sizeof(id.FileId.Identifier));
            std::memcpy(halves, id.FileId.Identifier, sizeof(halves));
            if ((halves[0] | halves[1]) != 0 && (halves[0] & halves[1]) != ~std::uint64_t{0})
                return FolderIdentity{id.VolumeSerialNumber, halves[0], halves[1]};
        }
        BY_HANDLE_FILE_INFORMATION info{};
        if (!::GetFileInformationByHandle(handle.Get(), &info)) return std::nullopt;
        const std::uint64_t index = (std::uint64_t{info.nFileIndexHigh} << 32) | info.nFileIndexLow;
        // Some network file systems give every file the index 0 (or all ones);
        // such an index tells folders apart no better than none.
        if (index == 0 || index == ~std::uint64_t{0}) return std::nullopt;
        return FolderIdentity{info.dwVolumeSerialNumber, index};
    }
};

}  // namespace

void ListFolderFiles(std::u16string& folder, bool recurse, bool includeHidden, StopToken stop) {
    FileSystemSource source;
    WalkFolder(source, folder, recurse, includeHidden, FolderFiles, stop);
}

std::vector<std::u16string> FolderFileList(std::u16string folder, bool recurse, bool includeHidden) {
    FileSystemSource source;
    FileList files;
    WalkFolder(source, folder, recurse, includeHidden, files);
    return files.Paths();
}

}  // namespace hv
