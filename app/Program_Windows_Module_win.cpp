// Program_Windows_Module: start-up. Common controls first, then the main window;
// the program ends when the main window is closed.
#include <windows.h>
#include <commctrl.h>
#include <ole2.h>

#include "app/Common_MD5_View.hpp"

namespace hv {

int Main() {
    // Libraries come from the system folder or by full path, never from the
    // current folder or PATH.
    ::SetDefaultDllDirectories(LOAD_LIBRARY_SEARCH_SYSTEM32 | LOAD_LIBRARY_SEARCH_USER_DIRS);

    // The shell's folder browser and drag and drop need OLE on this thread.
    const HRESULT ole = ::OleInitialize(nullptr);

    INITCOMMONCONTROLSEX icc{sizeof(icc), ICC_USEREX_CLASSES};
    ::InitCommonControlsEx(&icc);

    MSG msg{};
    {
        Common_MD5_View view;
        if (view.Create()) {
            view.Show(SW_SHOWNORMAL);
            while (::GetMessageW(&msg, nullptr, 0, 0) > 0) {
                ::TranslateMessage(&msg);
                ::DispatchMessageW(&msg);
            }
        }
    }
    if (SUCCEEDED(ole)) ::OleUninitialize();
    return static_cast<int>(msg.wParam);
}

}  // namespace hv

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) { return hv::Main(); }
