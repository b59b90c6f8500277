#pragma once
// BaseWindow<T>: the static window procedure stores `this` at WM_NCCREATE,
// forgets it at WM_NCDESTROY and forwards everything else to T::HandleMessage.
// No exception crosses the procedure: a failing handler is skipped, and what
// it threw is kept as the last barrier fault.
#include <windows.h>

#include "runtime/BarrierFault_win.hpp"
#include "runtime/ScopedWin.hpp"

namespace hv {

template <class T>
class BaseWindow {
public:
    BaseWindow() = default;
    BaseWindow(const BaseWindow&) = delete;
    BaseWindow& operator=(const BaseWindow&) = delete;
    virtual ~BaseWindow() {
        if (hwnd_) {
            ::SetWindowLongPtrW(hwnd_, GWLP_USERDATA, 0);
            ::DestroyWindow(hwnd_);
        }
    }

    HWND Hwnd() const { return hwnd_; }

protected:
    static LRESULT CALLBACK WindowProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
        T* self = nullptr;
        if (msg == WM_NCCREATE) {
            self = static_cast<T*>(reinterpret_cast<CREATESTRUCTW*>(lp)->lpCreateParams);
            self->hwnd_ = hwnd;
            ::SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
        } else {
            self = reinterpret_cast<T*>(::GetWindowLongPtrW(hwnd, GWLP_USERDATA));
        }
        if (!self) return ::DefWindowProcW(hwnd, msg, wp, lp);
        LRESULT result = 0;
        try {
            result = self->HandleMessage(msg, wp, lp);
        } catch (...) {
            NoteCaughtInWindow(hwnd, msg);
            result = ::DefWindowProcW(hwnd, msg, wp, lp);
        }
        if (msg == WM_NCDESTROY) {
            ::SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
            self->hwnd_ = nullptr;
        }
        return result;
    }

    // Registers the class once per process under `className`.
    static bool RegisterClassOnce(const wchar_t* className, HICON icon = nullptr, HBRUSH background = nullptr) {
        WNDCLASSEXW wc{};
        if (::GetClassInfoExW(::GetModuleHandleW(nullptr), className, &wc)) return true;
        wc.cbSize = sizeof(wc);
        wc.style = CS_DBLCLKS;
        wc.lpfnWndProc = &BaseWindow::WindowProc;
        wc.hInstance = ::GetModuleHandleW(nullptr);
        wc.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
        wc.hIcon = icon;
        wc.hbrBackground = background ? background : reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
        wc.lpszClassName = className;
        return ::RegisterClassExW(&wc) != 0;
    }

    LRESULT Default(UINT msg, WPARAM wp, LPARAM lp) { return ::DefWindowProcW(hwnd_, msg, wp, lp); }

    // Creates the window as a hidden child control of `parent`, `width` wide
    // and no height yet.
    bool CreateChild(const wchar_t* className, HWND parent, int id, int width) {
        return ::CreateWindowExW(0, className, L"", WS_CHILD | WS_CLIPSIBLINGS, 0, 0, width, 0, parent,
                                 reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), ::GetModuleHandleW(nullptr),
                                 static_cast<T*>(this)) != nullptr;
    }

    HWND hwnd_ = nullptr;
};

// The screen's dots per inch.
inline int ScreenDpi() {
    const ScopedWindowDc screen;
    return screen ? ::GetDeviceCaps(screen.Get(), LOGPIXELSY) : 96;
}

// The screen's twips per pixel, as the forms' design values need it.
inline int ScreenTwipsPerPixel() {
    const ScopedWindowDc screen;
    const int dpi = screen ? ::GetDeviceCaps(screen.Get(), LOGPIXELSX) : 96;
    return dpi > 0 ? 1440 / dpi : 15;
}

}  // namespace hv
