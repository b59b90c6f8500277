/*
 * Wraps the common file dialogs and process creation, and finds Explorer. Both dialogs follow one
 * path: the design filter is rewritten, a large buffer receives the name, the current folder is
 * left, and only then is the answer looked at. The caller's strings change only once a dialog
 * reports a choice.
 */
#include "shell/Shell.hpp"

#include <commdlg.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "runtime/FileSystem_win.hpp"
#include "runtime/PathText.hpp"
#include "runtime/ScopedWin.hpp"
#include "runtime/WideText_win.hpp"

namespace hv {

std::u16string DialogFilter(const std::u16string& designFilter) {
    std::u16string filter = designFilter;
    for (char16_t& c : filter)
        if (c == u'|') c = u'\0';
    // The first zero ends the last pattern and the second ends the whole list, so "All|*.*"
    // becomes All, zero, *.*, zero, zero.
    filter.push_back(u'\0');
    filter.push_back(u'\0');
    return filter;
}

bool ShowOpenFileDialog(HWND owner, const std::u16string& designFilter, std::u16string& path) {
    const std::u16string filter = DialogFilter(designFilter);
    std::vector<wchar_t> name(32768, L'\0');  // long paths fit
    OPENFILENAMEW ofn{};
    ofn.lStructSize = sizeof(ofn);
    ofn.hwndOwner = owner;
    ofn.lpstrFilter = W(filter);
    ofn.nFilterIndex = 1;
    ofn.lpstrFile = name.data();
    ofn.nMaxFile = static_cast<DWORD>(name.size());
    ofn.Flags = OFN_EXPLORER;
    const BOOL chosen = ::GetOpenFileNameW(&ofn);
    LeaveTheCurrentFolder();  // the dialog makes the folder browsed current
    if (!chosen) return false;
    path = U16(name.data());
    return !path.empty();
}

bool ShowSaveFileDialog(HWND owner, const std::u16string& designFilter, const std::u16string& defaultName,
                        const std::u16string& initialFolder, std::u16string& path, int& filterIndex) {
    const std::u16string filter = DialogFilter(designFilter);
    std::vector<wchar_t> name(32768, L'\0');
    // A default name too long for the buffer is cut to 32767 characters, which keeps the last
    // element as the terminating zero.
    const std::size_t copied = std::min(defaultName.size(), name.size() - 1);
    std::memcpy(name.data(), defaultName.data(), copied * sizeof(wchar_t));
    OPENFILENAMEW ofn{};
    ofn.lStructSize = sizeof(ofn);
    ofn.hwndOwner = owner;
    ofn.lpstrFilter = W(filter);
    // The dialog counts filters from 1 and takes 0 to mean a custom filter, so smaller values are
    // raised to 1.
    ofn.nFilterIndex = static_cast<DWORD>(std::max(filterIndex, 1));
    ofn.lpstrFile = name.data();
    ofn.nMaxFile = static_cast<DWORD>(name.size());
    ofn.lpstrInitialDir = initialFolder.empty() ? nullptr : W(initialFolder);
    ofn.Flags = OFN_EXPLORER | OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST | OFN_NOREADONLYRETURN | OFN_HIDEREADONLY;
    const BOOL chosen = ::GetSaveFileNameW(&ofn);
    LeaveTheCurrentFolder();
    if (!chosen) return false;
    path = U16(name.data());
    // Hands back the filter the user ended on, which may differ from the one passed in; a
    // cancelled dialog leaves it alone.
    filterIndex = static_cast<int>(ofn.nFilterIndex);
    return !path.empty();
}

bool StartProgram(const std::u16string& application, const std::u16string& commandLine) {
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    startup.dwFlags = STARTF_USESHOWWINDOW;
    startup.wShowWindow = SW_SHOWNORMAL;
    std::u16string line = commandLine;  // CreateProcessW may write into it
    PROCESS_INFORMATION process{};
    // Passing the application separately means the program is not guessed from the command line.
    // On success both returned handles belong to this function; closing them does not stop the new
    // process.
    if (!::CreateProcessW(W(application), reinterpret_cast<wchar_t*>(line.data()), nullptr, nullptr, FALSE, 0,
                          nullptr, nullptr, &startup, &process))
        return false;
    ::CloseHandle(process.hThread);
    ::CloseHandle(process.hProcess);
    return true;
}

std::u16string ExplorerPath() {
    wchar_t folder[MAX_PATH + 1];
    const UINT n = ::GetWindowsDirectoryW(folder, MAX_PATH + 1);
    // Zero means failure. When the buffer is too small the call returns the size it needs, above
    // MAX_PATH, so `folder` must not be read.
    if (n == 0 || n > MAX_PATH) return {};
    return JoinPath(U16(folder, n), u"explorer.exe");
}

}  // namespace hv
