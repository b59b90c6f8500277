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
    if (error == 0 && !::MoveFileExW(W(temporary), W(targetPath), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        error = ::GetLastError();
    if (error != 0) ::DeleteFileW(W(temporary));
    return error;
}

}  // namespace hv
