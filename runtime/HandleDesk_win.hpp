#pragma once
// HandleDesk: one thread that makes, for the threads that hand them in, the
// calls on file handles that Wine makes one at a time within a process: a
// handle's first use (its file descriptor is fetched from Wine's server
// under a lock the whole process shares, held for the whole round trip) and
// its close (under the same lock). Workers that made those calls each on its
// own would queue on that lock and hand it on with a wake-up each time; one
// thread making them back to back keeps the lock's round trips end to end,
// while the workers open and read other files meanwhile. On Windows the
// calls are quick and the desk costs a hand-off.
//
// A thread that uses a desk (UseHandleDesk) closes its ScopedFile handles
// through it, later and in the order closed, and makes its first uses
// through AtHandleDesk.
#include <windows.h>

#include <atomic>
#include <cstddef>
#include <deque>
#include <exception>
#include <functional>
#include <thread>

namespace hv {

struct HandleDeskCall;

class HandleDesk {
public:
    // Starts the desk's thread. Without one (no thread could start) every
    // call is made by the thread that hands it in.
    HandleDesk();
    // Makes every call handed in, then ends the thread.
    ~HandleDesk();
    HandleDesk(const HandleDesk&) = delete;
    HandleDesk& operator=(const HandleDesk&) = delete;

    // Makes `call` on the desk's thread after the calls handed in before
    // it, and returns once it has been made; what it throws is thrown here.
    void Call(const std::function<void()>& call);
    // Makes `call` later, after the calls handed in before it. It must not
    // throw (it is made where nobody can catch it).
    void Post(std::function<void()> call);
    // Closes `handle` later, after the calls handed in before it.
    void Close(HANDLE handle);

private:
    struct Job {
        std::function<void()> call;  // a Post's
        HANDLE close = nullptr;      // a Close's
        HandleDeskCall* waiting = nullptr;  // a Call's, on its caller's stack
    };

    void Hand(Job job);
    void Run();
    static void Make(Job& job);

    SRWLOCK lock_ = SRWLOCK_INIT;
    CONDITION_VARIABLE handed_ = CONDITION_VARIABLE_INIT;  // the desk waits here for a call
    CONDITION_VARIABLE made_ = CONDITION_VARIABLE_INIT;    // a Call waits here for its call
    std::deque<Job> jobs_;
    std::atomic<std::size_t> queued_{0};  // jobs_'s length, for the desk to spin on
    bool deskWaits_ = false;
    std::size_t callersWait_ = 0;
    bool ending_ = false;
    std::thread thread_;
};

// While it lives, the calling thread hands its file handles' closes and its
// AtHandleDesk calls to `desk`.
class UseHandleDesk {
public:
    explicit UseHandleDesk(HandleDesk& desk);
    ~UseHandleDesk();
    UseHandleDesk(const UseHandleDesk&) = delete;
    UseHandleDesk& operator=(const UseHandleDesk&) = delete;

private:
    HandleDesk* before_;
};

// Makes `call` (a handle's first use) on the calling thread's desk, or here
// when it uses none.
void AtHandleDesk(const std::function<void()>& call);

}  // namespace hv
