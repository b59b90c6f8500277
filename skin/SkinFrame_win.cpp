/*
 * Checks a skin file by its directory entry and applies a skin to the four parts of a window
 * frame. Apply comes before Layout, because the strips take their thickness from the skin when
 * their path is set.
 */
#include "skin/SkinFrame.hpp"

#include "runtime/LongPath.hpp"
#include "runtime/ScopedWin.hpp"
#include "runtime/WideText_win.hpp"
#include "skin/SkinUse.hpp"

namespace hv {

bool SkinFileUsableAt(const std::u16string& path) {
    WIN32_FIND_DATAW found{};
    ScopedFind search(::FindFirstFileW(W(ExtendedLengthPath(path)), &found));
    if (!search) return false;
    // Widened before the shift, as shifting a 32-bit value by 32 is undefined.
    const std::uint64_t length = static_cast<std::uint64_t>(found.nFileSizeHigh) << 32 | found.nFileSizeLow;
    return SkinFileUsable(true, found.dwFileAttributes, length);
}

void SkinFrame::Apply(const std::u16string& path) const {
    caption.SetPath(path);
    left.SetPath(path);
    right.SetPath(path);
    bottom.SetPath(path);
    caption.REDRAW();
    for (HWND part : {caption.Hwnd(), left.Hwnd(), right.Hwnd(), bottom.Hwnd()}) ::ShowWindow(part, SW_SHOWNA);
}

void SkinFrame::Layout(HWND host) const {
    RECT client{};
    ::GetClientRect(host, &client);
    RECT bar{};
    ::GetWindowRect(caption.Hwnd(), &bar);
    // The window rectangle is in screen coordinates, so only its height is used.
    const int top = bar.bottom - bar.top;
    const int low = bottom.Thickness();
    const UINT flags = SWP_NOZORDER | SWP_NOACTIVATE;
    ::SetWindowPos(caption.Hwnd(), nullptr, 0, 0, client.right, top, flags);
    ::SetWindowPos(bottom.Hwnd(), nullptr, 0, client.bottom - low, client.right, low, flags);
    // With a bar of 30 and a bottom strip of 5, a client height of 600 leaves 565; a height of 20
    // would give -15 and is held at 0.
    const int side = client.bottom - top - low > 0 ? client.bottom - top - low : 0;
    ::SetWindowPos(left.Hwnd(), nullptr, 0, top, left.Thickness(), side, flags);
    ::SetWindowPos(right.Hwnd(), nullptr, client.right - right.Thickness(), top, right.Thickness(), side, flags);
}

}  // namespace hv
