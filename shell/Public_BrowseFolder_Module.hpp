#pragma once
// Public_BrowseFolder_Module: the shell's folder browser.
#include <windows.h>

#include <string>

namespace hv {

// Shows the browser, starting at the desktop, with `prompt` as its title text.
// True when a folder with a file-system path was chosen; `path` then holds it.
// The shell's item identifier is freed here: no caller needs it.
bool BrowseForFolder(HWND owner, std::u16string& path, const std::u16string& prompt, UINT flags);

}  // namespace hv
