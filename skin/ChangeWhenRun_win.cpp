/*
 * Carries out the StyleWindow operations on a real HWND: style words, edits of the system menu by
 * position, frame updates and showing. Mouse input runs the other way: ForwardMouseTo installs
 * MouseProc as a subclass with this object as its data, and MouseProc turns button messages into
 * calls on the owner before passing them on. Windows then holds a raw pointer to the object, so
 * the destructor has to remove the subclass. owner_ is non-null only while the subclass is
 * installed.
 */
#include "skin/ChangeWhenRun_win.hpp"

#include <commctrl.h>

#include <iterator>

#include "runtime/BarrierFault_win.hpp"
#include "runtime/WideText_win.hpp"

namespace hv {

namespace {

// Windows identifies a subclass by procedure and id together. A second wrapper that forwards for
// the same window would therefore replace the first one's data pointer.
constexpr UINT_PTR kSubclassId = 0x43575231;
constexpr UINT kPopupSystemMenu = 0x0313;

// Style words are handled unsigned, because a top bit such as WS_POPUP makes the LONG negative.
std::uint32_t LongBits(LONG value) { return static_cast<std::uint32_t>(value); }
LONG AsLong(std::uint32_t value) { return static_cast<LONG>(value); }

std::uint16_t Buttons(WPARAM keys) {
    std::uint16_t state = 0;
    if ((keys & MK_LBUTTON) != 0) state |= LeftButton;
    if ((keys & MK_RBUTTON) != 0) state |= RightButton;
    return state;
}

}  // namespace

Win32StyleWindow::Win32StyleWindow(HWND hwnd, Kind kind) : hwnd_(hwnd), kind_(kind) {}

Win32StyleWindow::~Win32StyleWindow() { ForwardMouseTo(nullptr); }

// Must run on the window's own thread, as subclassing does not work across threads. If the
// installation fails, owner_ stays null and no clicks are forwarded.
void Win32StyleWindow::ForwardMouseTo(ChangeWhenRun* owner) {
    if (owner_ != nullptr) ::RemoveWindowSubclass(hwnd_, &MouseProc, kSubclassId);
    owner_ = nullptr;
    if (owner != nullptr && ::SetWindowSubclass(hwnd_, &MouseProc, kSubclassId, reinterpret_cast<DWORD_PTR>(this))) {
        owner_ = owner;
    }
}

LRESULT CALLBACK Win32StyleWindow::MouseProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp, UINT_PTR, DWORD_PTR data) {
    auto* self = reinterpret_cast<Win32StyleWindow*>(data);
    // Only the connected client's events count: writing Client again
    // switches them over.
    ChangeWhenRun* owner = self->owner_ != nullptr && self->owner_->Client() == self ? self->owner_ : nullptr;
    if (owner != nullptr) {
        // No exception may leave a window procedure, as the callers above it are system code.
        try {
            switch (msg) {
                case WM_LBUTTONDOWN:
                case WM_RBUTTONDOWN:
                    owner->Client_MouseDown(Buttons(wp));
                    break;
                case WM_LBUTTONUP:
                    // On a release the key state no longer includes the released button, so it is
                    // added here. A right release with MK_LBUTTON set thus reports both buttons.
                    owner->Client_MouseUp(static_cast<std::uint16_t>(LeftButton | (Buttons(wp) & RightButton)));
                    break;
                case WM_RBUTTONUP:
                    owner->Client_MouseUp(static_cast<std::uint16_t>(RightButton | (Buttons(wp) & LeftButton)));
                    break;
                default:
                    break;
            }
        } catch (...) {
            // A cursor beyond 16-bit coordinates opens no menu; the click
            // still reaches the window.
            NoteCaughtInWindow(hwnd, msg);
        }
    }
    // The subclass must be gone before the window is. Clearing owner_ keeps the destructor from
    // touching the dead handle.
    if (msg == WM_NCDESTROY) {
        ::RemoveWindowSubclass(hwnd, &MouseProc, kSubclassId);
        self->owner_ = nullptr;
    }
    return ::DefSubclassProc(hwnd, msg, wp, lp);
}

std::uint32_t Win32StyleWindow::Handle() const {
    // Window handles have 32 significant bits even in 64-bit processes, so the cast loses nothing.
    return static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(hwnd_));
}

std::uint32_t Win32StyleWindow::Style() const { return LongBits(::GetWindowLongW(hwnd_, GWL_STYLE)); }
// Windows caches frame data, so a changed frame style shows only after RedrawFrame.
void Win32StyleWindow::SetStyle(std::uint32_t style) { ::SetWindowLongW(hwnd_, GWL_STYLE, AsLong(style)); }
std::uint32_t Win32StyleWindow::ExStyle() const { return LongBits(::GetWindowLongW(hwnd_, GWL_EXSTYLE)); }
void Win32StyleWindow::SetExStyle(std::uint32_t exStyle) { ::SetWindowLongW(hwnd_, GWL_EXSTYLE, AsLong(exStyle)); }

std::vector<SysMenuItem> Win32StyleWindow::MenuItems() const {
    std::vector<SysMenuItem> items;
    HMENU menu = ::GetSystemMenu(hwnd_, FALSE);
    if (menu == nullptr) return items;
    const int count = ::GetMenuItemCount(menu);
    for (int i = 0; i < count; ++i) {
        wchar_t text[80] = {};
        MENUITEMINFOW info{};
        info.cbSize = sizeof(info);
        info.fMask = MIIM_STATE | MIIM_ID | MIIM_FTYPE | MIIM_STRING;
        info.dwTypeData = text;
        info.cch = static_cast<UINT>(std::size(text) - 1);
        SysMenuItem item;
        if (::GetMenuItemInfoW(menu, static_cast<UINT>(i), TRUE, &info)) {
            item.id = info.wID;
            item.text = U16(text);
            item.enabled = (info.fState & MFS_DISABLED) == 0;
            item.separator = (info.fType & MFT_SEPARATOR) != 0;
        }
        // An item that could not be read is added with its default fields, so that an index in the
        // list remains the menu position.
        items.push_back(item);
    }
    return items;
}

// Items behind the removed one move up by one, so positions read earlier are stale afterwards.
void Win32StyleWindow::RemoveMenuItemAt(int position) {
    if (HMENU menu = ::GetSystemMenu(hwnd_, FALSE)) ::RemoveMenu(menu, static_cast<UINT>(position), MF_BYPOSITION);
}

// Rewrites id and state in place; text and position stay. An invalid position makes the query
// fail, and nothing changes.
void Win32StyleWindow::SetMenuItemAt(int position, std::uint32_t id, bool enabled) {
    HMENU menu = ::GetSystemMenu(hwnd_, FALSE);
    if (menu == nullptr) return;
    MENUITEMINFOW info{};
    info.cbSize = sizeof(info);
    info.fMask = MIIM_STATE | MIIM_ID;
    if (!::GetMenuItemInfoW(menu, static_cast<UINT>(position), TRUE, &info)) return;
    // Only the grayed bits change: Close keeps its default (bold) mark.
    info.fState = enabled ? (info.fState & ~static_cast<UINT>(MFS_GRAYED)) : (info.fState | MFS_GRAYED);
    info.wID = id;
    ::SetMenuItemInfoW(menu, static_cast<UINT>(position), TRUE, &info);
}

void Win32StyleWindow::RedrawFrame() {
    ::SetWindowPos(hwnd_, nullptr, 0, 0, 0, 0, SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER);
}

// The topmost state has to be set through SetWindowPos; writing WS_EX_TOPMOST into the style word
// does not do it.
void Win32StyleWindow::SetTopMost(bool topMost) {
    ::SetWindowPos(hwnd_, topMost ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE);
}

// Only one window can be locked at a time, and a null handle releases the lock.
void Win32StyleWindow::LockDrawing(bool lock) { ::LockWindowUpdate(lock ? hwnd_ : nullptr); }
void Win32StyleWindow::Hide() { ::ShowWindow(hwnd_, SW_HIDE); }
void Win32StyleWindow::ShowNormal() { ::ShowWindow(hwnd_, SW_SHOWNORMAL); }

void Win32StyleWindow::CursorPos(std::int32_t& x, std::int32_t& y) const {
    POINT p{};
    ::GetCursorPos(&p);
    x = p.x;
    y = p.y;
}

void Win32StyleWindow::ShowSystemMenu(std::int16_t x, std::int16_t y) {
    // Going through 16 unsigned bits keeps negative coordinates, as on a monitor left of the
    // primary one: -5 is packed as 0xFFFB.
    const LPARAM at = MAKELPARAM(static_cast<std::uint16_t>(x), static_cast<std::uint16_t>(y));
    ::SendMessageW(hwnd_, kPopupSystemMenu, 0, at);
}

// The mouse capture must be released first, so that the caption press sent here can start the
// system's move loop. The call returns when that loop ends.
void Win32StyleWindow::StartMove() {
    ::ReleaseCapture();
    ::SendMessageW(hwnd_, WM_NCLBUTTONDOWN, HTCAPTION, 0);
}

}  // namespace hv
