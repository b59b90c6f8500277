/*
 * Gives a file's size, last-write time and version, the last two as text. Size and time begin with
 * one look at the path that raises when no file is there, whereas a version that cannot be had
 * comes back empty. A time passes from UTC ticks to local time, is put into the user's date and
 * time forms, and is joined by GeneralDateText.
 */
#include "digest/FileFacts.hpp"

#include <windows.h>

#include <vector>

#include "digest/ReportBlock.hpp"
#include "runtime/FileRedirection_win.hpp"
#include "runtime/FileSystem_win.hpp"
#include "runtime/LastError_win.hpp"
#include "runtime/LongPath.hpp"
#include "runtime/WideText_win.hpp"

namespace hv {
namespace {

FileLook ExistingFile(const std::u16string& path) {
    const FileLook look = LookAtFile(path);
    if (look.error != 0) throw NumberedError(look.error);
    return look;
}

std::u16string ShortDate(const SYSTEMTIME& when) {
    wchar_t text[128];
    // The count returned includes the closing null, hence n - 1 below; 0 means failure.
    const int n = ::GetDateFormatEx(LOCALE_NAME_USER_DEFAULT, DATE_SHORTDATE, &when, nullptr, text, 128, nullptr);
    if (n <= 0) RaiseLastError();
    return U16(text, static_cast<std::size_t>(n - 1));
}

std::u16string LongTime(const SYSTEMTIME& when) {
    wchar_t text[128];
    const int n = ::GetTimeFormatEx(LOCALE_NAME_USER_DEFAULT, 0, &when, nullptr, text, 128);
    if (n <= 0) RaiseLastError();
    return U16(text, static_cast<std::size_t>(n - 1));
}

}  // namespace

std::int64_t FileSizeOf(const std::u16string& path) { return ExistingFile(path).size; }

std::u16string ModifiedTimeText(const std::u16string& path) { return ModifiedTimeText(ExistingFile(path).lastWrite); }

std::u16string ModifiedTimeText(std::uint64_t lastWrite) {
    // FILETIME holds the 64-bit tick count as two halves, low one first.
    const FILETIME when{static_cast<DWORD>(lastWrite), static_cast<DWORD>(lastWrite >> 32)};
    SYSTEMTIME utc{}, local{};
    if (!::FileTimeToSystemTime(&when, &utc)) RaiseLastError();
    if (!::SystemTimeToTzSpecificLocalTime(nullptr, &utc, &local)) RaiseLastError();
    local.wMilliseconds = 0;
    // Judged by whole seconds, so half a second past midnight still counts as midnight.
    const bool midnight = local.wHour == 0 && local.wMinute == 0 && local.wSecond == 0;
    return GeneralDateText(ShortDate(local), LongTime(local), midnight);
}

std::u16string FileVersionText(const std::u16string& path) {
    const std::u16string full = ExtendedLengthPath(path);
    // The record is read from the file as named; version.dll is loaded
    // already, and the file itself is mapped as data, which needs no loader path.
    const FileRedirectionOff off;
    DWORD ignored = 0;
    const DWORD size = ::GetFileVersionInfoSizeW(W(full), &ignored);
    if (size == 0) return {};
    std::vector<BYTE> info(size);
    if (!::GetFileVersionInfoW(W(full), 0, size, info.data())) return {};
    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT length = 0;
    // `fixed` points into `info` and is valid only as long as that buffer.
    if (!::VerQueryValueW(info.data(), L"\\", reinterpret_cast<void**>(&fixed), &length) || !fixed ||
        length < sizeof(VS_FIXEDFILEINFO) || fixed->dwSignature != 0xFEEF04BD)
        return {};
    const auto part = [](DWORD n) {
        const std::string digits = std::to_string(n);
        return std::u16string(digits.begin(), digits.end());
    };
    return part(HIWORD(fixed->dwFileVersionMS)) + u"." + part(LOWORD(fixed->dwFileVersionMS)) + u"." +
           part(HIWORD(fixed->dwFileVersionLS)) + u"." + part(LOWORD(fixed->dwFileVersionLS));
}

}  // namespace hv
