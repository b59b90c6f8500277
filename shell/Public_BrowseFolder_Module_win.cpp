/*
 * Runs the modal folder browser and turns the item chosen into a path, writing the caller's `path`
 * only on success.
 */
#include "shell/Public_BrowseFolder_Module.hpp"

#include <objbase.h>
#include <shlobj.h>

#include <vector>

#include "runtime/FileSystem_win.hpp"
#include "runtime/WideText_win.hpp"

namespace hv {

bool BrowseForFolder(HWND owner, std::u16string& path, const std::u16string& prompt, UINT flags) {
    BROWSEINFOW info{};
    info.hwndOwner = owner;
    info.pidlRoot = nullptr;
    info.pszDisplayName = nullptr;
    info.lpszTitle = W(prompt);
    info.ulFlags = flags;
    info.lpfn = nullptr;
    info.lParam = 0;
    info.iImage = 0;
    PIDLIST_ABSOLUTE item = ::SHBrowseForFolderW(&info);
    // Comes before the cancel check, so it runs however the browser was closed.
    LeaveTheCurrentFolder();
    if (!item) return false;
    // Long paths need more than MAX_PATH; the Ex form takes the buffer size.
    std::vector<wchar_t> buffer(32768, L'\0');
    const BOOL found = ::SHGetPathFromIDListEx(item, buffer.data(), static_cast<DWORD>(buffer.size()), GPFIDL_DEFAULT);
    ::CoTaskMemFree(item);
    // An item with no file-system path ends here, after the identifier has been freed.
    if (!found) return false;
    path = U16(buffer.data());
    return true;
}

}  // namespace hv
