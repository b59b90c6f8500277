#include "runtime/EventLoop_win.hpp"

#include <windows.h>

#include <algorithm>
#include <exception>
#include <thread>
#include <vector>

namespace hv {

namespace {

// Per thread: the windows whose keys navigate as a dialog's do.
thread_local std::vector<HWND> dialogLike;

// Once the keyboard is used the focus shows, whatever the system hides
// until then.
void ShowFocusCues(HWND window) {
    constexpr WORD kHidden = UISF_HIDEFOCUS | UISF_HIDEACCEL;
    if ((::SendMessageW(window, WM_QUERYUISTATE, 0, 0) & kHidden) != 0)
        ::SendMessageW(window, WM_CHANGEUISTATE, MAKEWPARAM(UIS_CLEAR, kHidden), 0);
}

bool TakenByADialog(MSG& msg) {
    if (msg.message < WM_KEYFIRST || msg.message > WM_KEYLAST) return false;
    for (std::size_t i = 0; i < dialogLike.size(); ++i) {
        const HWND window = dialogLike[i];
        if (msg.hwnd != window && !::IsChild(window, msg.hwnd)) continue;
        if (msg.message == WM_KEYDOWN || msg.message == WM_SYSKEYDOWN) ShowFocusCues(window);
        if (::IsDialogMessageW(window, &msg)) return true;
    }
    return false;
}

}  // namespace

void NavigateLikeADialog(HWND window) { dialogLike.push_back(window); }

void StopNavigatingLikeADialog(HWND window) { std::erase(dialogLike, window); }

void DispatchTaken(MSG& msg) {
    if (TakenByADialog(msg)) return;
    ::TranslateMessage(&msg);
    ::DispatchMessageW(&msg);
}

bool DoEvents() {
    MSG msg;
    while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_QUIT) {
            ::PostQuitMessage(static_cast<int>(msg.wParam));
            return false;
        }
        DispatchTaken(msg);
    }
    return true;
}

namespace {

struct WaitHandled {
    HWND window;
    UINT first, last;
};

struct Deferred {
    HWND window;
    UINT msg;
    WPARAM wp;
    LPARAM lp;
};

// Per thread: how deep in waits it is, what its waits handle, what they defer.
thread_local int paintingWaits = 0;
thread_local std::vector<WaitHandled> handledDuringWaits;
thread_local std::vector<Deferred> deferred;

void PostDeferred() {
    std::vector<Deferred> due;
    due.swap(deferred);
    for (const Deferred& d : due) ::PostMessageW(d.window, d.msg, d.wp, d.lp);
}

// Paints, and what windows asked to have handled; a bounded number of paints
// per round keeps a window that never validates from holding up the tick.
void HandleWhatAWaitMay() {
    // Marks everything queued so far as seen, so that only what comes after
    // this look wakes the next wait.
    ::GetQueueStatus(QS_ALLINPUT);
    MSG msg;
    for (int i = 0; i < 32 && ::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE | PM_QS_PAINT); ++i)
        ::DispatchMessageW(&msg);
    for (std::size_t i = 0; i < handledDuringWaits.size(); ++i) {
        const WaitHandled h = handledDuringWaits[i];  // a handler may change the list
        while (::IsWindow(h.window) && ::PeekMessageW(&msg, h.window, h.first, h.last, PM_REMOVE)) DispatchTaken(msg);
    }
}

}  // namespace

bool InPaintingWait() { return paintingWaits > 0; }

void HandleDuringWaits(HWND window, UINT first, UINT last) { handledDuringWaits.push_back({window, first, last}); }

void StopHandlingDuringWaits(HWND window) {
    std::erase_if(handledDuringWaits, [window](const WaitHandled& h) { return h.window == window; });
}

void PostAfterWait(HWND window, UINT msg, WPARAM wp, LPARAM lp) {
    if (paintingWaits > 0)
        deferred.push_back({window, msg, wp, lp});
    else
        ::PostMessageW(window, msg, wp, lp);
}

void WaitWhilePainting(HANDLE done, const std::function<void()>& tick, DWORD periodMs) {
    ++paintingWaits;
    struct Leave {
        ~Leave() {
            if (--paintingWaits == 0) PostDeferred();
        }
    } leave;
    // Woken by anything new since the last look at the queue: sent messages
    // are delivered by that look, and paints and the messages asked for are
    // handled; other input and posted messages stay where they are, and being
    // old by then they do not wake the wait again. Looking at the queue, even
    // when nothing is there, also tells the system that the program is alive.
    constexpr DWORD kWakeFor = QS_PAINT | QS_SENDMESSAGE | QS_POSTMESSAGE | QS_MOUSE | QS_KEY;
    ULONGLONG due = ::GetTickCount64() + periodMs;
    for (;;) {
        HandleWhatAWaitMay();
        const ULONGLONG now = ::GetTickCount64();
        if (now >= due) {
            if (tick) tick();
            due = ::GetTickCount64() + periodMs;
        }
        const ULONGLONG left = due > now ? due - now : 0;
        const DWORD woke = ::MsgWaitForMultipleObjectsEx(1, &done, static_cast<DWORD>(left), kWakeFor, 0);
        if (woke == WAIT_OBJECT_0) return;
        if (woke == WAIT_FAILED) {
            ::WaitForSingleObject(done, INFINITE);
            return;
        }
    }
}

void RunWhilePainting(const std::function<void()>& work, const std::function<void()>& tick) {
    const HANDLE done = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
    if (!done) {
        work();
        return;
    }
    std::exception_ptr failed;
    std::thread worker;
    try {
        worker = std::thread([&] {
            try {
                work();
            } catch (...) {
                failed = std::current_exception();
            }
            ::SetEvent(done);
        });
    } catch (...) {
        ::CloseHandle(done);
        work();
        return;
    }
    WaitWhilePainting(done, tick);
    worker.join();
    ::CloseHandle(done);
    if (failed) std::rethrow_exception(failed);
}

}  // namespace hv
