#pragma once
// A stop asked of work that runs on: a report run owns a StopSource, and
// every phase of it (the walk, the listing thread, the workers, the digests,
// the list reader) holds a StopToken and looks at it between its steps. A
// token is a plain view of one flag, cheap to copy and to read from any
// thread; a default token never asks to stop.
#include <atomic>

namespace hv {

class StopToken {
public:
    StopToken() = default;
    explicit StopToken(const std::atomic<bool>* flag) : flag_(flag) {}
    bool StopRequested() const { return flag_ && flag_->load(std::memory_order_relaxed); }
    explicit operator bool() const { return flag_ != nullptr; }

private:
    const std::atomic<bool>* flag_ = nullptr;
};

class StopSource {
public:
    StopSource() = default;
    StopSource(const StopSource&) = delete;
    StopSource& operator=(const StopSource&) = delete;

    StopToken Token() const { return StopToken(&flag_); }
    void RequestStop() { flag_.store(true, std::memory_order_relaxed); }
    bool StopRequested() const { return flag_.load(std::memory_order_relaxed); }

private:
    std::atomic<bool> flag_{false};
};

}  // namespace hv
