// caption_showcase <seconds> <skin file>: a plain window wearing the caption
// bar, for screenshots of the skin.
#include <windows.h>

#include <string>

#include "runtime/WideText_win.hpp"
#include "skin/Skin_Caption.hpp"

namespace {

// Shows a captionless popup window with the skinned bar as its child 1, until the time runs out or
// the window is closed. HostProc keeps the bar as wide as the window and leaves its height alone.
// Both endings post WM_QUIT, which stops the loop in wmain.
LRESULT CALLBACK HostProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
        case WM_SIZE:
            // wmain creates the bar after the window, so a WM_SIZE sent during creation finds
            // none.
            if (HWND bar = ::GetDlgItem(hwnd, 1)) {
                RECT own{};
                ::GetWindowRect(bar, &own);
                ::SetWindowPos(bar, nullptr, 0, 0, LOWORD(lp), own.bottom - own.top, SWP_NOZORDER | SWP_NOACTIVATE);
            }
            break;
        case WM_CLOSE: ::DestroyWindow(hwnd); return 0;
        case WM_DESTROY: ::PostQuitMessage(0); return 0;
        default: break;
    }
    return ::DefWindowProcW(hwnd, msg, wp, lp);
}

void CALLBACK TimeIsUp(HWND, UINT, UINT_PTR, DWORD) { ::PostQuitMessage(0); }

}  // namespace

int wmain(int argc, wchar_t** argv) {
    const UINT seconds = argc > 1 ? static_cast<UINT>(std::stoul(argv[1])) : 5;
    const std::u16string skin = argc > 2 ? hv::U16(argv[2]) : u"";
    WNDCLASSW wc{};
    wc.lpfnWndProc = HostProc;
    wc.hInstance = ::GetModuleHandleW(nullptr);
    // A class brush given as a system colour must be the colour's index plus one.
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    wc.lpszClassName = L"Hashvane.CaptionShowcase";
    ::RegisterClassW(&wc);
    HWND host = ::CreateWindowExW(WS_EX_APPWINDOW, wc.lpszClassName, L"Hashvane2012", WS_POPUP | WS_BORDER, 262, 250,
                                  500, 180, nullptr, nullptr, wc.hInstance, nullptr);
    if (HICON icon = static_cast<HICON>(::LoadImageW(wc.hInstance, MAKEINTRESOURCEW(1), IMAGE_ICON, 16, 16, 0)))
        ::SendMessageW(host, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icon));
    hv::Skin_Caption bar;
    bar.Create(host, 1);
    bar.SetSHOWONTOP(true);
    bar.SetPath(skin);
    bar.REDRAW();
    ::ShowWindow(bar.Hwnd(), SW_SHOW);
    ::ShowWindow(host, SW_SHOWNORMAL);
    ::SetTimer(nullptr, 0, seconds * 1000, TimeIsUp);
    MSG msg;
    // The timer has no window; DispatchMessage calls TimeIsUp, so the time limit works only while
    // this loop runs. Zero (WM_QUIT) and -1 (an error) both end it.
    while (::GetMessageW(&msg, nullptr, 0, 0) > 0) {
        ::TranslateMessage(&msg);
        ::DispatchMessageW(&msg);
    }
    return 0;
}
