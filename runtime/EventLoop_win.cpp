#include "runtime/EventLoop_win.hpp"

#include <windows.h>

#include <exception>
#include <thread>

namespace hv {

bool DoEvents() {
    MSG msg;
    while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_QUIT) {
            ::PostQuitMessage(static_cast<int>(msg.wParam));
            return false;
        }
        ::TranslateMessage(&msg);
        ::DispatchMessageW(&msg);
    }
    return true;
}

namespace {
thread_local int paintingWaits = 0;
}  // namespace

bool InPaintingWait() { return paintingWaits > 0; }

void WaitWhilePainting(HANDLE done, const std::function<void()>& tick, DWORD periodMs) {
    ++paintingWaits;
    struct Leave {
        ~Leave() { --paintingWaits; }
    } leave;
    ULONGLONG due = ::GetTickCount64() + periodMs;
    for (;;) {
        const ULONGLONG now = ::GetTickCount64();
        if (now >= due) {
            if (tick) tick();
            due = ::GetTickCount64() + periodMs;
        }
        const ULONGLONG left = due > now ? due - now : 0;
        const DWORD woke = ::MsgWaitForMultipleObjectsEx(1, &done, static_cast<DWORD>(left), QS_PAINT | QS_SENDMESSAGE,
                                                         MWMO_INPUTAVAILABLE);
        if (woke == WAIT_OBJECT_0) return;
        if (woke == WAIT_FAILED) {
            ::WaitForSingleObject(done, INFINITE);
            return;
        }
        // Paints only; messages sent to our windows are delivered on the way.
        // Looking at the queue, even when nothing is there, also tells the
        // system that the program is alive. A bounded number per round keeps
        // a window that never validates from holding up the tick.
        MSG msg;
        for (int i = 0; i < 32 && ::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE | PM_QS_PAINT); ++i)
            ::DispatchMessageW(&msg);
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
