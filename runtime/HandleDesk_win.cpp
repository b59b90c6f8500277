#include "runtime/HandleDesk_win.hpp"

#include <atomic>
#include <utility>

#include "runtime/BarrierFault_win.hpp"
#include "runtime/ScopedWin.hpp"

namespace hv {
namespace {

thread_local HandleDesk* tDesk = nullptr;

void CloseAtDesk(HANDLE file) { tDesk->Close(file); }

// A hand-off to or from the desk is a few microseconds of work on Windows
// and a round trip to Wine's server there: a thread that is to wait for one
// first spins this long, so that it is running when the other side is done
// (under Wine a thread that sleeps takes longer to wake than the call took).
// On a machine of one or two processors the spin would take the processor
// from the thread it waits for: there the wait sleeps at once, as a critical
// section's spin does nothing on one processor.
double SpinMicroseconds() {
    static const double spin = [] {
        SYSTEM_INFO info{};
        ::GetSystemInfo(&info);
        return info.dwNumberOfProcessors > 2 ? 200.0 : 0.0;
    }();
    return spin;
}

// Spins until `ready()` or SpinMicroseconds have passed; returns `ready()`.
template <class Ready>
bool SpinUntil(Ready ready) {
    if (ready()) return true;
    const double spin = SpinMicroseconds();
    if (spin <= 0) return false;
    LARGE_INTEGER frequency{}, start{}, now{};
    ::QueryPerformanceFrequency(&frequency);
    ::QueryPerformanceCounter(&start);
    const auto limit = static_cast<LONGLONG>(static_cast<double>(frequency.QuadPart) * spin / 1e6);
    do {
        for (int i = 0; i < 64; ++i) {
            if (ready()) return true;
            YieldProcessor();
        }
        ::QueryPerformanceCounter(&now);
    } while (now.QuadPart - start.QuadPart < limit);
    return ready();
}

}  // namespace

struct HandleDeskCall {
    const std::function<void()>* call;
    std::atomic<bool> made{false};
    std::exception_ptr failed;
};

HandleDesk::HandleDesk() {
    try {
        thread_ = std::thread([this] { Run(); });
    } catch (...) {
        // no desk: every call is made where it is handed in
    }
}

HandleDesk::~HandleDesk() {
    if (!thread_.joinable()) return;
    {
        ExclusiveLock lock(lock_);
        ending_ = true;
    }
    ::WakeConditionVariable(&handed_);
    thread_.join();
}

void HandleDesk::Hand(Job job) {
    bool wake = false;
    {
        ExclusiveLock lock(lock_);
        jobs_.push_back(std::move(job));
        queued_.store(jobs_.size(), std::memory_order_release);
        wake = deskWaits_;
    }
    if (wake) ::WakeConditionVariable(&handed_);
}

void HandleDesk::Call(const std::function<void()>& call) {
    if (!thread_.joinable()) return call();
    HandleDeskCall waiting{&call, false, nullptr};
    Hand({{}, nullptr, &waiting});
    const auto made = [&] { return waiting.made.load(std::memory_order_acquire); };
    if (!SpinUntil(made)) {
        ExclusiveLock lock(lock_);
        ++callersWait_;
        lock.WaitUntil(made_, made);
        --callersWait_;
    }
    if (waiting.failed) std::rethrow_exception(waiting.failed);
}

void HandleDesk::Post(std::function<void()> call) {
    if (!thread_.joinable()) {
        Job job{std::move(call), nullptr, nullptr};
        return Make(job);
    }
    Hand({std::move(call), nullptr, nullptr});
}

void HandleDesk::Close(HANDLE handle) {
    if (!thread_.joinable()) {
        ::CloseHandle(handle);
        return;
    }
    Hand({{}, handle, nullptr});
}

void HandleDesk::Make(Job& job) {
    if (job.close) {
        ::CloseHandle(job.close);
    } else if (job.waiting) {
        try {
            (*job.waiting->call)();
        } catch (...) {
            job.waiting->failed = std::current_exception();
        }
    } else {
        try {
            job.call();
        } catch (...) {
            NoteCaughtException(u"HandleDesk::Post");
        }
    }
}

void HandleDesk::Run() {
    std::deque<Job> taken;
    for (;;) {
        SpinUntil([&] { return queued_.load(std::memory_order_acquire) != 0; });
        {
            ExclusiveLock lock(lock_);
            while (jobs_.empty() && !ending_) {
                deskWaits_ = true;
                ::SleepConditionVariableSRW(&handed_, &lock_, INFINITE, 0);
                deskWaits_ = false;
            }
            if (jobs_.empty()) return;  // ending, and every call made
            taken.swap(jobs_);
            queued_.store(0, std::memory_order_release);
        }
        for (Job& job : taken) {
            Make(job);
            if (!job.waiting) continue;
            // The caller may go as soon as it sees its call made.
            bool wake = false;
            {
                ExclusiveLock lock(lock_);
                job.waiting->made.store(true, std::memory_order_release);
                wake = callersWait_ > 0;
            }
            if (wake) ::WakeAllConditionVariable(&made_);
        }
        taken.clear();
    }
}

UseHandleDesk::UseHandleDesk(HandleDesk& desk) : before_(tDesk) {
    tDesk = &desk;
    tFileCloseRoute = &CloseAtDesk;
}

UseHandleDesk::~UseHandleDesk() {
    tDesk = before_;
    tFileCloseRoute = before_ ? &CloseAtDesk : nullptr;
}

void AtHandleDesk(const std::function<void()>& call) {
    if (tDesk)
        tDesk->Call(call);
    else
        call();
}

}  // namespace hv
