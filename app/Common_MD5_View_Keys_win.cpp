// The main window without a mouse: the focus as a dialog keeps it, Enter on
// the focused command, and Command5 acting as it read when pressed.
#include "app/Common_MD5_View.hpp"

#include "app/MainDesign.hpp"
#include "runtime/ControlHooks_win.hpp"

namespace hv {

using namespace main_design;

// The system gives a window that comes back to the front the focus itself;
// a dialog gives it back to the control that had it.
void Common_MD5_View::OnActivate(bool active) {
    if (!active) {
        const HWND focus = ::GetFocus();
        if (focus && ::IsChild(hwnd_, focus)) lastFocus_ = focus;
        return;
    }
    RestoreFocus();
}

void Common_MD5_View::RestoreFocus() {
    if (!hwnd_ || !::IsWindowVisible(hwnd_)) return;
    HWND to = lastFocus_;
    if (!to || !::IsWindow(to) || !::IsWindowEnabled(to) || !::IsWindowVisible(to))
        to = ::GetNextDlgTabItem(hwnd_, nullptr, FALSE);  // the first in tab order
    if (to) ::SetFocus(to);
}

// Asked by the dialog keys on Enter: the focused command is the one pressed.
LRESULT Common_MD5_View::DefaultCommand() const {
    const HWND focus = ::GetFocus();
    for (const CommandRow& row : kCommandRows) {
        const Control& command = this->*row.command;
        if (command.Hwnd() == focus && command.Enabled()) return MAKELRESULT(row.control.id, DC_HASDEFID);
    }
    return 0;
}

void Common_MD5_View::NextControl(WPARAM to, bool isControl) {
    HWND next = isControl ? reinterpret_cast<HWND>(to) : ::GetNextDlgTabItem(hwnd_, ::GetFocus(), to != 0);
    if (next) ::SetFocus(next);
}

std::optional<LRESULT> Common_MD5_View::Command5Message(HWND control, UINT msg, WPARAM wp, LPARAM lp) {
    const bool firstSpace = msg == WM_KEYDOWN && wp == VK_SPACE && (lp & (1 << 30)) == 0;
    if (msg == WM_LBUTTONDOWN || msg == WM_LBUTTONDBLCLK || firstSpace) {
        command5PressedAsStop_ = StopOffered();
        return std::nullopt;
    }
    // The release clicks, if it does, within the button's own handling; a
    // press that ends without a click leaves nothing behind.
    if (msg == WM_LBUTTONUP || (msg == WM_KEYUP && wp == VK_SPACE)) {
        const LRESULT result = NextControlHook(control, msg, wp, lp);
        command5PressedAsStop_.reset();
        return result;
    }
    return std::nullopt;
}

// Typing, deleting, pasting and the tab Ctrl+Tab inserts; moving the caret
// and selecting change nothing.
bool Common_MD5_View::ChangesTheBox(UINT msg, WPARAM wp) {
    if (msg == WM_CHAR || msg == WM_IME_CHAR) return true;
    return msg == WM_KEYDOWN && (wp == VK_DELETE || wp == VK_INSERT || wp == VK_TAB || wp == VK_BACK);
}

bool Common_MD5_View::HeldDuringWaits(WPARAM sysCommand) {
    switch (sysCommand & 0xFFF0) {
        case SC_CLOSE:
        case SC_KEYMENU:
        case SC_MOUSEMENU:
        case SC_MOVE:
        case SC_SIZE: return true;
        default: return false;
    }
}

}  // namespace hv
