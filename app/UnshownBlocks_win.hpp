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
// command ever sees the box without the blocks reported before it ran.
class UnshownBlocks {
public:
    explicit UnshownBlocks(TextBox& box) : box_(box), shown_(::GetTickCount64()) {}

    void Add(const std::u16string& block) { text_ += block; }

    // Returns whether anything waits in the queue at all (a paint included):
    // with nothing there, a yield would only cost a round trip.
    bool ShowIfSeen() {
        const DWORD waiting = HIWORD(::GetQueueStatus(QS_ALLINPUT));
        const DWORD couldRunACommand = QS_INPUT | QS_POSTMESSAGE | QS_SENDMESSAGE | QS_TIMER | QS_HOTKEY;
        if ((waiting & couldRunACommand) != 0 || ::GetTickCount64() - shown_ >= kShowEveryMs) Show();
        return waiting != 0;
    }

    void Show() {
        shown_ = ::GetTickCount64();
        if (text_.empty()) return;
        WindowUpdateLock lock(box_.Hwnd());
        box_.Append(text_);
        box_.MoveCaretToEnd();
        text_.clear();
    }

private:
    static constexpr ULONGLONG kShowEveryMs = 100;
    TextBox& box_;
    std::u16string text_;
    ULONGLONG shown_;
};

}  // namespace hv
