// Program_Windows_Module: start-up. Common controls first, then the main window;
// the program ends when the main window is closed. Paths on the command line
// (Explorer's "Send To", a drop on the program's icon) are reported as a drop
// of them on the result box would be.
#include <windows.h>
#include <commctrl.h>
#include <ole2.h>
#include <shellapi.h>

#include <string>
#include <vector>

#include "app/Common_MD5_View.hpp"
#include "runtime/EventLoop_win.hpp"
#include "runtime/FileSystem_win.hpp"
#include "runtime/LibraryLoad_win.hpp"
#include "runtime/WideText_win.hpp"

namespace hv {

namespace {

// A quoted argument ending in a backslash ("E:\", a folder's "%~dp0") has
// its closing quote escaped and reaches us with a stray '"'. No Windows path
// holds one: it is dropped, and a bare drive keeps the root it meant.
std::u16string WithoutQuotes(std::u16string argument) {
    const bool quoteLast = !argument.empty() && argument.back() == u'"';
    std::erase(argument, u'"');
    if (quoteLast && argument.size() == 2 && argument[1] == u':') argument += u'\\';
    return argument;
}

std::vector<std::u16string> PathsOnCommandLine() {
    std::vector<std::u16string> paths;
    int count = 0;
    wchar_t** arguments = ::CommandLineToArgvW(::GetCommandLineW(), &count);
    if (!arguments) return paths;
    for (int i = 1; i < count; ++i) paths.push_back(FullPathOf(WithoutQuotes(U16(arguments[i]))));  // [0] is the program
    ::LocalFree(arguments);
    return paths;
}

}  // namespace

int Main() {
    // Libraries come from the system folder or by full path, never from the
    // current folder or PATH.
    RestrictLibrarySearch();
    // An empty card reader or DVD drive answers as a missing file, never
    // with the system's "no disk" box.
    ::SetErrorMode(::GetErrorMode() | SEM_FAILCRITICALERRORS);

    // The shell's folder browser and drag and drop need OLE on this thread.
    const HRESULT ole = ::OleInitialize(nullptr);

    std::vector<std::u16string> paths = PathsOnCommandLine();
    LeaveTheCurrentFolder();  // relative paths on the command line are made whole first

    INITCOMMONCONTROLSEX icc{sizeof(icc), ICC_USEREX_CLASSES};
    ::InitCommonControlsEx(&icc);

    MSG msg{};
    {
        Common_MD5_View view;
        if (view.Create()) {
            view.ReportPathsOnceRunning(std::move(paths));
            view.Show(SW_SHOWNORMAL);
            while (::GetMessageW(&msg, nullptr, 0, 0) > 0) DispatchTaken(msg);
        }
    }
    if (SUCCEEDED(ole)) ::OleUninitialize();
    return static_cast<int>(msg.wParam);
}

}  // namespace hv

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) { return hv::Main(); }
