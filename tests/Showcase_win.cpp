// hashvane_showcase <seconds> [--more-tools] <path>...: the main window as
// after a user dropped the given files or folders on it (or, with
// --more-tools, the more-tools window it opens), shown for a few seconds.
// Used to take the README's screenshots without a mouse.
#include <windows.h>
#include <commctrl.h>

#include <string>
#include <vector>

#include "app/Common_MD5_View.hpp"
#include "runtime/WideText_win.hpp"

namespace {

void CALLBACK TimeIsUp(HWND, UINT, UINT_PTR, DWORD) { ::PostQuitMessage(0); }

}  // namespace

int wmain(int argc, wchar_t** argv) {
    INITCOMMONCONTROLSEX icc{sizeof(icc), ICC_USEREX_CLASSES};
    ::InitCommonControlsEx(&icc);
    const UINT seconds = argc > 1 ? static_cast<UINT>(std::stoul(argv[1])) : 5;
    std::vector<std::u16string> paths;
    bool moreTools = false;
    for (int i = 2; i < argc; ++i) {
        if (std::wstring(argv[i]) == L"--more-tools") {
            moreTools = true;
        } else {
            paths.push_back(hv::U16(argv[i]));
        }
    }

    hv::Common_MD5_View view;
    if (!view.Create()) return 1;
    view.Show(SW_SHOWNORMAL);
    view.Text1_OLEDragDrop(paths);
    if (moreTools) view.Command7_Click();
    ::SetTimer(nullptr, 0, seconds * 1000, TimeIsUp);
    MSG msg;
    while (::GetMessageW(&msg, nullptr, 0, 0) > 0) {
        ::TranslateMessage(&msg);
        ::DispatchMessageW(&msg);
    }
    return 0;
}
