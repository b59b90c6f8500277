#pragma once
// What the main window asks of the shell: the file dialogs, the clipboard
// (runtime/Clipboard_win.hpp), starting a program. Each failure is reported
// as false, never shown.
#include <windows.h>

#include <string>

#include "runtime/Clipboard_win.hpp"  // the clipboard the main window uses

namespace hv {

// A filter as the form designer writes it ("Text (*.txt)|*.txt|All|*.*") in
// the dialog's own form: pairs separated by zero characters, two at the end.
std::u16string DialogFilter(const std::u16string& designFilter);

// The file-open dialog with `designFilter`, its first filter preselected.
// True with the chosen path; false when cancelled or nothing was chosen.
bool ShowOpenFileDialog(HWND owner, const std::u16string& designFilter, std::u16string& path);

// The save dialog with `designFilter`, the filter `filterIndex` (1-based)
// preselected, `defaultName` filled in and `initialFolder` shown. True with
// the chosen path and the filter chosen; false when cancelled. The dialog
// asks before a file is replaced.
bool ShowSaveFileDialog(HWND owner, const std::u16string& designFilter, const std::u16string& defaultName,
                        const std::u16string& initialFolder, std::u16string& path, int& filterIndex);

// Starts `application` (a full path; nothing is searched for) with
// `commandLine`, its window shown normally.
bool StartProgram(const std::u16string& application, const std::u16string& commandLine);

// The full path of explorer.exe in the Windows folder.
std::u16string ExplorerPath();

}  // namespace hv
