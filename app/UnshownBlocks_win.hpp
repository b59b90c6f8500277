#pragma once
// UnshownBlocks: the text of a long report on its way into the result box.
#include <windows.h>

#include <string>

#include "runtime/Controls_win.hpp"

namespace hv {

// Blocks of a folder report, or lines of a verification, on their way into
// the result box. An edit control rebuilds more than the appended text on
// every change, so blocks go in together: whenever something waits that could run a command (input, a
// posted or sent message, a timer) and at least every tenth of a second. No
// command ever sees the box without the blocks reported before it ran. The
// box is painted on the clock alone: another program asking the window
// something every few milliseconds would otherwise have it paint as often.
//
// While it lives it is the box's `pending` text: whatever else goes into the
// box meanwhile (a file reported in a yield) goes after it, through
// AppendAfterPending.
class UnshownBlocks {
public:
    UnshownBlocks(TextBox& box, UnshownBlocks*& pending)
        : box_(box), pending_(pending), outer_(pending), shown_(::GetTickCount64()) {
        pending_ = this;
    }
    ~UnshownBlocks() {
        ReleaseRedraw();
        pending_ = outer_;
    }
    UnshownBlocks(const UnshownBlocks&) = delete;
    UnshownBlocks& operator=(const UnshownBlocks&) = delete;

    void Add(const std::u16string& block) { text_ += block; }

    // Returns whether anything waits in the queue at all (a paint included):
    // with nothing there, a yield would only cost a round trip.
    bool ShowIfSeen() {
        const DWORD waiting = HIWORD(::GetQueueStatus(QS_ALLINPUT));
        const DWORD couldRunACommand = QS_INPUT | QS_POSTMESSAGE | QS_SENDMESSAGE | QS_TIMER | QS_HOTKEY;
        if (::GetTickCount64() - shown_ >= kShowEveryMs)
            Show();
        else if ((waiting & couldRunACommand) != 0)
            PutInUnpainted();
        return waiting != 0;
    }

    void Show() {
        shown_ = ::GetTickCount64();
        if (outer_) outer_->Show();
        PutIn();
        ReleaseRedraw();
    }

private:
    void PutIn() {
        if (text_.empty()) return;
        WindowUpdateLock lock(box_.Hwnd());
        box_.Append(text_);
        box_.MoveCaretToEnd();
        text_.clear();
    }
    // In the box for whatever runs next, painted at the next show.
    void PutInUnpainted() {
        if (outer_) outer_->Show();
        if (text_.empty()) return;
        if (!redrawHeld_) ::SendMessageW(box_.Hwnd(), WM_SETREDRAW, FALSE, 0);
        redrawHeld_ = true;
        PutIn();
    }
    void ReleaseRedraw() {
        if (!redrawHeld_) return;
        redrawHeld_ = false;
        if (::IsWindow(box_.Hwnd())) ::SendMessageW(box_.Hwnd(), WM_SETREDRAW, TRUE, 0);
    }

    static constexpr ULONGLONG kShowEveryMs = 100;
    TextBox& box_;
    UnshownBlocks*& pending_;
    UnshownBlocks* const outer_;  // a long report's whose yield this one runs in
    std::u16string text_;
    ULONGLONG shown_;
    bool redrawHeld_ = false;
};

// Puts `text` at the end of `box`, after the text still pending for it.
inline void AppendAfterPending(TextBox& box, UnshownBlocks* pending, const std::u16string& text) {
    if (pending) pending->Show();
    WindowUpdateLock lock(box.Hwnd());
    box.Append(text);
    box.MoveCaretToEnd();
}

}  // namespace hv
