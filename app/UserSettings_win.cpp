/*
 * Finds the per-user settings file, reads it in one go and writes it back; an empty path makes
 * loading give the defaults and storing give false.
 */
#include "app/UserSettings_win.hpp"

#include <windows.h>
#include <shlobj.h>

#include <vector>

#include "app/SaveFileAtomically_win.hpp"
#include "runtime/LongPath.hpp"
#include "runtime/PathText.hpp"
#include "runtime/ScopedWin.hpp"
#include "runtime/WideText_win.hpp"

namespace hv {
namespace {

// A settings file is a few lines: anything larger is not ours to read.
constexpr DWORD kMaxSettingsBytes = 64 * 1024;

}  // namespace

std::u16string UserSettingsPath() {
    wchar_t folder[MAX_PATH] = {};
    if (FAILED(::SHGetFolderPathW(nullptr, CSIDL_APPDATA, nullptr, SHGFP_TYPE_CURRENT, folder)) || folder[0] == L'\0')
        return {};
    return U16(folder) + u"\\Hashvane\\settings.ini";
}

UserSettings LoadUserSettings(const std::u16string& path) {
    if (path.empty()) return {};
    ScopedFile file(::CreateFileW(W(ExtendedLengthPath(path)), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                  OPEN_EXISTING, 0, nullptr));
    LARGE_INTEGER size{};
    // The size check comes before the allocation and keeps the cast to DWORD lossless.
    if (!file || ::GetFileType(file.Get()) != FILE_TYPE_DISK || !::GetFileSizeEx(file.Get(), &size) ||
        size.QuadPart > kMaxSettingsBytes)
        return {};
    std::vector<char> bytes(static_cast<std::size_t>(size.QuadPart));
    DWORD got = 0;
    // An empty file skips the read, leaves got at 0 and parses to the defaults.
    if (!bytes.empty() && !::ReadFile(file.Get(), bytes.data(), static_cast<DWORD>(bytes.size()), &got, nullptr))
        return {};
    return ParseUserSettings(std::string_view(bytes.data(), got));
}

bool StoreUserSettings(const std::u16string& path, const UserSettings& settings) {
    // The folder's creation below goes unchecked because it also fails when the folder already
    // exists; if the folder is really absent, the save fails instead.
    if (path.empty()) return false;
    ::CreateDirectoryW(W(ExtendedLengthPath(ParentFolderName(path))), nullptr);
    return SaveFileAtomically(path, UserSettingsText(settings)) == 0;
}

}  // namespace hv
