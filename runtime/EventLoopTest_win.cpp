// Waiting while painting: paints and sent messages are handled during the
// wait, posted messages and input wait for the next yield.
#include "runtime/EventLoop_win.hpp"

#include <windows.h>

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <thread>
#include <vector>

#include "runtime/ScopedWin.hpp"

namespace hv {
namespace {

// All three lie at or above WM_APP, the range Windows leaves to programs, so no system message can
// be counted by mistake.
constexpr UINT kPosted = WM_APP + 1;
constexpr UINT kSent = WM_APP + 2;
constexpr UINT kAskedFor = WM_APP + 3;  // the window asks for it to be handled during waits

// Filled by the window procedure on the test's thread. Fields are atomic because the helper
// threads poll some of them; the order list is plain and is touched on the test's thread alone.
// The one instance outlives each test, so a test must reset whatever counts it expects to start
// from zero.
struct Seen {
    std::atomic<int> paints{0};
    std::atomic<int> posted{0};
    std::atomic<int> keys{0};
    std::atomic<int> sent{0};
    std::atomic<bool> sentInsideTheWait{false};
    std::atomic<int> askedFor{0};
    std::atomic<bool> askedForInsideTheWait{false};
    std::vector<WPARAM> order;  // of kPosted, by their wParam
};
Seen seen;

// Runs on the thread that created the window, so InPaintingWait reports that thread's wait depth,
// even when the message came from the helper thread.
LRESULT CALLBACK RecordingProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
        case WM_PAINT: {
            // BeginPaint validates the window. Without it Windows would go on producing WM_PAINT,
            // and DoEvents would never find the queue empty.
            PAINTSTRUCT ps;
            ::BeginPaint(hwnd, &ps);
            ::EndPaint(hwnd, &ps);
            ++seen.paints;
            return 0;
        }
        case WM_KEYDOWN: ++seen.keys; return 0;
        case kPosted:
            ++seen.posted;
            seen.order.push_back(wp);
            return 0;
        case kAskedFor:
            ++seen.askedFor;
            seen.askedForInsideTheWait = InPaintingWait();
            PostAfterWait(hwnd, kPosted, 2, 0);  // inside a wait: once it has ended
            return 0;
        case kSent:
            ++seen.sent;
            seen.sentInsideTheWait = InPaintingWait();
            return 0;
        default: return ::DefWindowProcW(hwnd, msg, wp, lp);
    }
}

// Polls `ready` for up to ten seconds.
template <class Ready>
bool Within10s(Ready ready) {
    // 2000 rounds of 5 ms make the ten seconds. The condition is asked once more after the loop,
    // so a success during the last sleep still counts.
    for (int i = 0; i < 2000 && !ready(); ++i) ::Sleep(5);
    return ready();
}

TEST(EventLoopTest, PaintsAndSentMessagesAreHandledWhileInputAndPostedMessagesWait) {
    WNDCLASSW wc{};
    wc.lpfnWndProc = RecordingProc;
    wc.hInstance = ::GetModuleHandleW(nullptr);
    wc.lpszClassName = L"Hashvane.EventLoopTest";
    ::RegisterClassW(&wc);
    HWND window = ::CreateWindowExW(0, wc.lpszClassName, L"wait", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 10, 200,
                                    120, nullptr, nullptr, wc.hInstance, nullptr);
    ASSERT_TRUE(window);
    // Uses up the messages of creation and the first paint, so that the paints counted from here
    // on come from later invalidation.
    DoEvents();
    seen.paints = 0;

    // Manual reset: once set it stays set, whichever wait looks at it.
    ScopedKernelHandle done(::CreateEventW(nullptr, TRUE, FALSE, nullptr));
    std::atomic<int> ticks{0};
    std::atomic<bool> paintedInTime{false}, tickedInTime{false};
    // The posts come first, so they are already queued while the paint and the sent message are
    // handled. The event is set last, which keeps the wait going until both polls have succeeded
    // or timed out.
    std::thread other([&] {
        ::PostMessageW(window, kPosted, 0, 0);
        ::PostMessageW(window, WM_KEYDOWN, VK_SPACE, 0);
        ::InvalidateRect(window, nullptr, FALSE);
        paintedInTime = Within10s([] { return seen.paints > 0; });
        ::SendMessageW(window, kSent, 0, 0);  // returns once the window has handled it
        tickedInTime = Within10s([&] { return ticks > 0; });
        ::SetEvent(done.Get());
    });
    EXPECT_FALSE(InPaintingWait());
    // Ticks run on this thread about every 20 ms, between looks at the queue.
    WaitWhilePainting(done.Get(), [&] { ++ticks; }, 20);
    other.join();

    EXPECT_TRUE(paintedInTime);
    EXPECT_TRUE(tickedInTime);
    EXPECT_EQ(seen.sent, 1);
    EXPECT_TRUE(seen.sentInsideTheWait);
    EXPECT_FALSE(InPaintingWait());
    // Both messages were queued before the wait ended, so zero here means they were left in the
    // queue.
    EXPECT_EQ(seen.posted, 0);
    EXPECT_EQ(seen.keys, 0);

    // The next yield handles what waited, in order.
    DoEvents();
    EXPECT_EQ(seen.posted, 1);
    EXPECT_EQ(seen.keys, 1);
    ::DestroyWindow(window);
}

TEST(EventLoopTest, WhatAWindowAsksForIsHandledDuringWaitsAndDeferredPostsFollowInOrder) {
    WNDCLASSW wc{};
    wc.lpfnWndProc = RecordingProc;
    wc.hInstance = ::GetModuleHandleW(nullptr);
    wc.lpszClassName = L"Hashvane.EventLoopTest.AskedFor";
    ::RegisterClassW(&wc);
    HWND window = ::CreateWindowExW(0, wc.lpszClassName, L"wait", WS_OVERLAPPEDWINDOW, 10, 10, 200, 120, nullptr,
                                    nullptr, wc.hInstance, nullptr);
    ASSERT_TRUE(window);
    DoEvents();
    seen.posted = 0;
    seen.order.clear();
    // First and last are the same message, so kPosted stays outside the range and has to wait.
    HandleDuringWaits(window, kAskedFor, kAskedFor);

    ScopedKernelHandle done(::CreateEventW(nullptr, TRUE, FALSE, nullptr));
    std::atomic<bool> handledInTime{false};
    std::thread other([&] {
        ::PostMessageW(window, kPosted, 1, 0);  // waits: not asked for
        ::PostMessageW(window, kAskedFor, 0, 0);
        handledInTime = Within10s([] { return seen.askedFor > 0; });
        ::SetEvent(done.Get());
    });
    // An empty tick is allowed; the wait checks for one before calling it.
    WaitWhilePainting(done.Get(), {}, 20);
    other.join();
    EXPECT_TRUE(handledInTime);
    EXPECT_TRUE(seen.askedForInsideTheWait);
    // By now the queue holds kPosted 1 from the helper, and behind it kPosted 2, which was
    // deferred by the handler and posted as the wait ended. Neither has been dispatched.
    EXPECT_EQ(seen.posted, 0);
    DoEvents();
    EXPECT_EQ(seen.order, (std::vector<WPARAM>{1, 2})) << "the deferred post after what was already queued";

    StopHandlingDuringWaits(window);
    ::PostMessageW(window, kAskedFor, 0, 0);
    ::SetEvent(done.Get());
    // The event is already set, yet the wait handles one round of messages before it looks at the
    // event, so a message still asked for would be counted here.
    WaitWhilePainting(done.Get(), {});
    EXPECT_EQ(seen.askedFor, 1) << "no longer asked for: it waits";
    DoEvents();
    EXPECT_EQ(seen.askedFor, 2);
    ::DestroyWindow(window);
}

TEST(EventLoopTest, WorkRunWhilePaintingRunsOnAnotherThreadAndPassesOnWhatItThrows) {
    const DWORD here = ::GetCurrentThreadId();
    // Starts equal to this thread's id, so the check fails if the work never runs. The worker is
    // joined before RunWhilePainting returns, so a plain variable will do.
    DWORD there = here;
    RunWhilePainting([&] { there = ::GetCurrentThreadId(); });
    EXPECT_NE(there, here);
    EXPECT_THROW(RunWhilePainting([] { throw std::runtime_error("listing failed"); }), std::runtime_error);
}

}  // namespace
}  // namespace hv
