/*
 * Asks Windows about files, the program's own path and error texts, and hands the answers back as
 * UTF-16 strings and plain values. LookAtFile does the file lookup, and ExistingFileError keeps
 * just its error. When a system call fails, the caller gets a value instead: an error number, an
 * empty string or the path as it was given.
 */
#include "runtime/FileSystem_win.hpp"

#include <windows.h>

#include <string>
#include <vector>

#include "runtime/FileRedirection_win.hpp"
#include "runtime/LongPath.hpp"
#include "runtime/NumberedError.hpp"
#include "runtime/PathText.hpp"
#include "runtime/WideText_win.hpp"

namespace hv {

std::int32_t ExistingFileError(const std::u16string& path) { return LookAtFile(path).error; }

// Codes listed here are folded into FileNotFound by LookAtFile; others, such as access denied,
// reach its caller under their own number.
bool SaysNothingThere(std::uint32_t code) {
    switch (code) {
        case ERROR_FILE_NOT_FOUND:
        case ERROR_PATH_NOT_FOUND:
        case ERROR_INVALID_NAME:
        case ERROR_BAD_NETPATH:
        case ERROR_BAD_PATHNAME:
        case ERROR_INVALID_DRIVE:
        case ERROR_NOT_READY:
            return true;
        default:
            return false;
    }
}

FileLook LookAtFile(const std::u16string& path) {
    // Wildcards would turn the lookup into a search for other names.
    if (path.empty() || path.find_first_of(u"*?") != std::u16string::npos)
        return {NumberedError::FileNotFound, 0, 0, 0, true};
    WIN32_FILE_ATTRIBUTE_DATA data{};
    // AsNamed puts the last error back after restoring the redirection, so the code read below is
    // the lookup's own.
    if (!AsNamed([&] { return ::GetFileAttributesExW(W(ExtendedLengthPath(path)), GetFileExInfoStandard, &data); })) {
        const DWORD code = ::GetLastError();
        if (SaysNothingThere(code)) return {NumberedError::FileNotFound, 0, 0, 0, true};
        return {static_cast<std::int32_t>(code)};
    }
    // A folder counts as no file, but without the closing true that marks a name where nothing was
    // found.
    if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) return {NumberedError::FileNotFound};
    // The high half is widened before the shift, since shifting 32 bits by 32 is undefined. High 1
    // and low 5 give 4294967301.
    const auto wide = [](DWORD high, DWORD low) { return static_cast<std::uint64_t>(high) << 32 | low; };
    return {0, static_cast<std::int64_t>(wide(data.nFileSizeHigh, data.nFileSizeLow)),
            wide(data.ftLastWriteTime.dwHighDateTime, data.ftLastWriteTime.dwLowDateTime), data.dwFileAttributes};
}

// Windows keeps a process's current folder open, which stops it from being deleted. Relative paths
// resolve against the system folder afterwards, so make them full first with FullPathOf.
void LeaveTheCurrentFolder() {
    wchar_t system[MAX_PATH];
    const UINT n = ::GetSystemDirectoryW(system, MAX_PATH);
    if (n > 0 && n < MAX_PATH) ::SetCurrentDirectoryW(system);
}

std::u16string ProgramFilePath() {
    std::vector<wchar_t> buffer(MAX_PATH);
    for (;;) {
        const DWORD n = ::GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
        if (n == 0) return {};
        // A path that doesn't fit is cut and fills the buffer, so only a smaller count proves it
        // whole. The buffer doubles from 260 to 520 and so on.
        if (n < buffer.size()) return U16(buffer.data(), n);
        buffer.resize(buffer.size() * 2);
    }
}

std::u16string ProgramFolder() { return ParentFolderName(ProgramFilePath()); }

std::u16string ProgramName() { return FileBaseName(ProgramFilePath()); }

std::u16string FullPathOf(const std::u16string& path) {
    // This count includes the closing null, the second call's does not: "C:\a" needs 5 and then
    // returns 4. A second result that no longer fits leaves the path unchanged.
    const DWORD needed = ::GetFullPathNameW(W(path), 0, nullptr, nullptr);
    if (needed == 0) return path;
    std::wstring whole(needed, L'\0');
    const DWORD length = ::GetFullPathNameW(W(path), needed, whole.data(), nullptr);
    if (length == 0 || length >= needed) return path;
    return U16(whole.c_str(), length);
}

std::u16string SystemErrorText(std::uint32_t code) {
    wchar_t* text = nullptr;
    // Windows allocates the text, hence LocalFree below. Placeholders such as %1 stay as they are,
    // because no arguments are passed.
    const DWORD n = ::FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                                         FORMAT_MESSAGE_IGNORE_INSERTS,
                                     nullptr, code, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    std::u16string message = n && text ? U16(text, n) : std::u16string();
    if (text) ::LocalFree(text);
    for (char16_t& c : message)
        if (c == u'\r' || c == u'\n') c = u' ';
    while (!message.empty() && message.back() == u' ') message.pop_back();
    // A code without a system text is shown as its decimal number, so the result is never empty.
    if (message.empty()) message = U16(std::to_wstring(code).c_str());
    return message;
}

}  // namespace hv
