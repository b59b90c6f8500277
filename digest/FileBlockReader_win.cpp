#include "digest/FileBlockReader_win.hpp"

#include "runtime/LastError_win.hpp"

namespace hv {
namespace {

// Below this a worker thread does not pay for itself.
constexpr std::int64_t kThreadedFrom = 4LL * FileBlockReader::kBlockSize;

class Locked {
public:
    explicit Locked(SRWLOCK& lock) : lock_(lock) { ::AcquireSRWLockExclusive(&lock_); }
    ~Locked() { ::ReleaseSRWLockExclusive(&lock_); }
    Locked(const Locked&) = delete;
    Locked& operator=(const Locked&) = delete;

    template <class Ready>
    void WaitUntil(CONDITION_VARIABLE& changed, Ready ready) {
        while (!ready()) ::SleepConditionVariableSRW(&changed, &lock_, INFINITE, 0);
    }
    void Unlock() { ::ReleaseSRWLockExclusive(&lock_); }
    void Relock() { ::AcquireSRWLockExclusive(&lock_); }

private:
    SRWLOCK& lock_;
};

}  // namespace

FileBlockReader::FileBlockReader(ScopedFile file, std::int64_t length) : file_(std::move(file)), left_(length) {
    if (left_ >= kThreadedFrom) {
        for (Slot& slot : slots_) slot.bytes.resize(kBlockSize);
        worker_ = std::thread([this] { Worker(); });
    } else {
        slots_[0].bytes.resize(static_cast<std::size_t>(left_ < kBlockSize ? left_ : kBlockSize));
    }
}

FileBlockReader::~FileBlockReader() {
    if (worker_.joinable()) {
        {
            Locked lock(lock_);
            stop_ = true;
        }
        ::WakeAllConditionVariable(&changed_);
        worker_.join();
    }
}

DWORD FileBlockReader::ReadBlock(Slot& slot) {
    const DWORD want = left_ < kBlockSize ? static_cast<DWORD>(left_) : kBlockSize;
    DWORD got = 0;
    if (!::ReadFile(file_.Get(), slot.bytes.data(), want, &got, nullptr)) {
        const DWORD code = ::GetLastError();
        return code != 0 ? code : ERROR_READ_FAULT;
    }
    if (got != want) return ERROR_HANDLE_EOF;  // the file shrank while we read it
    slot.size = got;
    left_ -= got;
    return 0;
}

void FileBlockReader::Worker() {
    for (;;) {
        Locked lock(lock_);
        // One slot stays with the caller while it digests it.
        lock.WaitUntil(changed_, [this] { return stop_ || filled_ + (holding_ ? 1 : 0) < kSlots; });
        if (stop_) return;
        if (left_ == 0) {
            done_ = true;
            ::WakeAllConditionVariable(&changed_);
            return;
        }
        Slot& slot = slots_[readSlot_];
        lock.Unlock();
        const DWORD error = ReadBlock(slot);
        lock.Relock();
        if (error != 0) {
            error_ = error;
            done_ = true;
            ::WakeAllConditionVariable(&changed_);
            return;
        }
        readSlot_ = (readSlot_ + 1) % kSlots;
        ++filled_;
        ::WakeAllConditionVariable(&changed_);
    }
}

std::span<const std::uint8_t> FileBlockReader::Next() {
    if (!worker_.joinable()) {
        if (left_ == 0) return {};
        if (const DWORD error = ReadBlock(slots_[0]); error != 0) RaiseError(error);
        return {slots_[0].bytes.data(), slots_[0].size};
    }
    Locked lock(lock_);
    holding_ = false;
    ::WakeAllConditionVariable(&changed_);
    lock.WaitUntil(changed_, [this] { return filled_ > 0 || done_; });
    if (filled_ == 0) {
        if (error_ != 0) RaiseError(error_);
        return {};
    }
    const Slot& slot = slots_[takeSlot_];
    takeSlot_ = (takeSlot_ + 1) % kSlots;
    --filled_;
    holding_ = true;
    return {slot.bytes.data(), slot.size};
}

}  // namespace hv
