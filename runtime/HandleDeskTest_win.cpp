// The desk: calls made on its one thread in the order handed in, failures
// given back to the caller who waits, and the closes of a thread that uses
// it made there before anything handed in after them.
#include "runtime/HandleDesk_win.hpp"

#include <windows.h>

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "runtime/BarrierFault_win.hpp"
#include "runtime/ScopedWin.hpp"

namespace hv {
namespace {

bool IsOpen(HANDLE handle) {
    DWORD flags = 0;
    return ::GetHandleInformation(handle, &flags) != 0;
}

ScopedKernelHandle AnyKernelObject() { return ScopedKernelHandle(::CreateEventW(nullptr, TRUE, FALSE, nullptr)); }

// Calls and posts from several threads: each thread's in its order, all on
// the desk's one thread, and a call returns only once made.
TEST(HandleDeskTest, MakesEveryCallOnItsOneThreadInTheOrderHandedIn) {
    std::vector<std::pair<int, int>> made;  // (thread, step), appended on the desk only
    std::vector<DWORD> madeOn;
    {
        HandleDesk desk;
        std::vector<std::thread> threads;
        for (int t = 0; t < 3; ++t) {
            threads.emplace_back([&, t] {
                for (int step = 0; step < 200; ++step) {
                    const auto note = [&made, &madeOn, t, step] {
                        made.emplace_back(t, step);
                        madeOn.push_back(::GetCurrentThreadId());
                    };
                    if (step % 10 == 9) {
                        bool madeBeforeReturn = false;
                        desk.Call([&] {
                            note();
                            madeBeforeReturn = true;
                        });
                        EXPECT_TRUE(madeBeforeReturn) << "a call is made before it returns";
                    } else {
                        desk.Post(note);
                    }
                }
            });
        }
        for (auto& t : threads) t.join();
    }  // what was posted after the last call is made before the desk ends
    ASSERT_EQ(made.size(), 600u);
    int next[3] = {0, 0, 0};
    for (const auto& [thread, step] : made) EXPECT_EQ(step, next[thread]++) << "thread " << thread;
    for (const DWORD id : madeOn) EXPECT_EQ(id, madeOn.front());
    EXPECT_NE(madeOn.front(), ::GetCurrentThreadId());
}

TEST(HandleDeskTest, ACallsFailureIsThrownToItsCallerAndAPostsIsNoted) {
    HandleDesk desk;
    EXPECT_THROW(desk.Call([] { throw std::runtime_error("no such handle"); }), std::runtime_error);

    const std::uint32_t before = LastBarrierFault().count;
    desk.Post([] { throw std::runtime_error("posted and failed"); });
    int after = 0;
    desk.Call([&] { ++after; });
    EXPECT_EQ(after, 1) << "the desk goes on after a failure";
    const BarrierFault fault = LastBarrierFault();
    EXPECT_EQ(fault.count, before + 1);
    EXPECT_EQ(fault.what, "posted and failed");
}

// A file closed by a thread that uses the desk is closed there, before the
// next call handed in; outside the desk's scope, and on other threads,
// closes are made at once.
TEST(HandleDeskTest, AThreadsClosesGoToTheDeskItUses) {
    HandleDesk desk;
    HANDLE closedAtDesk = nullptr;
    HANDLE closedHere = nullptr;
    ScopedKernelHandle keep = AnyKernelObject();
    std::thread worker([&] {
        {
            UseHandleDesk use(desk);
            ScopedFile file(::CreateEventW(nullptr, TRUE, FALSE, nullptr));
            closedAtDesk = file.Get();
            ASSERT_TRUE(IsOpen(closedAtDesk));
            file.Reset();
            desk.Call([] {});
            EXPECT_FALSE(IsOpen(closedAtDesk)) << "closed before the call after it";
            int first = 0;
            AtHandleDesk([&] { first = static_cast<int>(::GetCurrentThreadId()); });
            EXPECT_NE(first, static_cast<int>(::GetCurrentThreadId())) << "a first use is made at the desk";
        }
        ScopedFile file(::CreateEventW(nullptr, TRUE, FALSE, nullptr));
        closedHere = file.Get();
        file.Reset();
        EXPECT_FALSE(IsOpen(closedHere)) << "without the desk a close is made at once";
        int here = 0;
        AtHandleDesk([&] { here = static_cast<int>(::GetCurrentThreadId()); });
        EXPECT_EQ(here, static_cast<int>(::GetCurrentThreadId()));
    });
    worker.join();
    EXPECT_TRUE(IsOpen(keep.Get())) << "only the handles closed were closed";
}

}  // namespace
}  // namespace hv
