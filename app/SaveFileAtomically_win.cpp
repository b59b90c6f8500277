#include "app/SaveFileAtomically_win.hpp"

#include <algorithm>
#include <string>

#include "runtime/LongPath.hpp"
#include "runtime/PathText.hpp"
#include "runtime/ScopedWin.hpp"
#include "runtime/WideText_win.hpp"

namespace hv {
namespace {

// A name in the target's folder no other save uses at the same time.
std::u16string TemporaryBeside(const std::u16string& target, unsigned attempt) {
    const std::wstring tag = std::to_wstring(::GetCurrentProcessId()) + L"-" + std::to_wstring(::GetTickCount64()) +
                             L"-" + std::to_wstring(attempt);
    return JoinPath(ParentFolderName(target), u"~hashvane-" + U16(tag.c_str()) + u".tmp");
}

DWORD WriteAll(HANDLE file, std::string_view bytes) {
    while (!bytes.empty()) {
        const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1 << 20));
        DWORD written = 0;
        if (!::WriteFile(file, bytes.data(), chunk, &written, nullptr)) return ::GetLastError();
        if (written == 0) return ERROR_WRITE_FAULT;
        bytes.remove_prefix(written);
    }
    return ::FlushFileBuffers(file) ? 0 : ::GetLastError();
}

// A virus scanner or an indexer may hold the new file for a moment after it
// is written: such a hold is waited out briefly.
bool HeldForAMoment(DWORD error) {
    return error == ERROR_SHARING_VIOLATION || error == ERROR_LOCK_VIOLATION || error == ERROR_ACCESS_DENIED ||
           error == ERROR_UNABLE_TO_MOVE_REPLACEMENT;
}

// Puts `temporary` in the place of `target`. An existing target is replaced
// in place (ReplaceFileW), so it keeps its permissions, its hard links'
// identity and its other streams; where the file system cannot, or there is
// nothing to replace, the temporary is moved over it.
DWORD PutInPlace(const std::u16string& temporary, const std::u16string& target, bool targetExists) {
    DWORD error = 0;
    for (int attempt = 0; attempt < 20; ++attempt) {
        if (attempt > 0) ::Sleep(50);
        if (targetExists) {
            if (::ReplaceFileW(W(target), W(temporary), nullptr, REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr, nullptr))
                return 0;
            error = ::GetLastError();
            if (HeldForAMoment(error)) continue;
            if (error == ERROR_FILE_NOT_FOUND) targetExists = false;  // gone meanwhile
        }
        if (::MoveFileExW(W(temporary), W(target), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) return 0;
        error = ::GetLastError();
        if (!HeldForAMoment(error)) return error;
    }
    return error;
}

}  // namespace

DWORD SaveFileAtomically(const std::u16string& target, std::string_view bytes) {
    const std::u16string targetPath = ExtendedLengthPath(target);
    const DWORD attributes = ::GetFileAttributesW(W(targetPath));
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_DIRECTORY)))
        return ERROR_ACCESS_DENIED;

    std::u16string temporary;
    ScopedFile file;
    for (unsigned attempt = 0; attempt < 100 && !file; ++attempt) {
        temporary = ExtendedLengthPath(TemporaryBeside(target, attempt));
        file = ScopedFile(::CreateFileW(W(temporary), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                        FILE_ATTRIBUTE_NORMAL, nullptr));
        const DWORD created = file ? 0 : ::GetLastError();
        if (created != 0 && created != ERROR_FILE_EXISTS) return created;
    }
    if (!file) return ERROR_FILE_EXISTS;
    DWORD error = WriteAll(file.Get(), bytes);
    file = ScopedFile();  // closed before it moves
    if (error == 0) error = PutInPlace(temporary, targetPath, attributes != INVALID_FILE_ATTRIBUTES);
    if (error != 0) ::DeleteFileW(W(temporary));
    return error;
}

}  // namespace hv
