/*
 * Reads a file block by block and hands every block to each consumer in order. Large files or
 * several consumers get a worker thread that fills a ring of slots ahead of them; otherwise Next
 * reads on the calling thread. The counters produced_ and taken, guarded by lock_, decide when a
 * slot may be refilled. A consumer calls Next until it returns an empty span, or Leave if it gives
 * up early, since one that does neither holds the worker back.
 */
#include "digest/FileBlockReader_win.hpp"

#include <algorithm>

#include "runtime/LastError_win.hpp"

namespace hv {
namespace {

// Below this a worker thread does not pay for itself.
constexpr std::int64_t kThreadedFrom = 4LL * FileBlockReader::kBlockSize;

// One consumer needs a block to digest, one being read and one in reserve;
// several get more room, so that a faster one runs ahead while a slower one
// is descheduled instead of waiting on it block by block.
constexpr int SlotsFor(int consumers) { return consumers == 1 ? 3 : 8; }

}  // namespace

FileBlockReader::FileBlockReader(ScopedFile file, std::int64_t length, int consumers)
    : file_(std::move(file)), left_(length), consumers_(static_cast<std::size_t>(std::max(consumers, 1))) {
    // Several consumers need the worker whatever the length, because the direct path has one slot
    // and one position in the file.
    if (left_ >= kThreadedFrom || consumers_.size() > 1) {
        slots_.resize(static_cast<std::size_t>(SlotsFor(static_cast<int>(consumers_.size()))));
        const std::size_t bytes = static_cast<std::size_t>(std::min<std::int64_t>(left_, kBlockSize));
        for (Slot& slot : slots_) slot.bytes.resize(bytes);
        // Started last, as the worker uses the slots at once.
        worker_ = std::thread([this] { Worker(); });
    } else {
        slots_.resize(1);
        slots_[0].bytes.resize(static_cast<std::size_t>(std::min<std::int64_t>(left_, kBlockSize)));
    }
}

FileBlockReader::~FileBlockReader() {
    if (worker_.joinable()) {
        {
            // Set under the lock, so the worker cannot miss it between testing its condition and
            // going to sleep.
            ExclusiveLock lock(lock_);
            stop_ = true;
        }
        ::WakeAllConditionVariable(&writable_);
        worker_.join();
    }
}

// Runs without the lock: once a worker exists, it alone touches left_ and the slot being filled.
DWORD FileBlockReader::ReadBlock(Slot& slot) {
    const DWORD want = left_ < kBlockSize ? static_cast<DWORD>(left_) : kBlockSize;
    DWORD got = 0;
    if (!::ReadFile(file_.Get(), slot.bytes.data(), want, &got, nullptr)) {
        const DWORD code = ::GetLastError();
        // Zero means success to the callers, so a failure without a code is given one.
        return code != 0 ? code : ERROR_READ_FAULT;
    }
    if (got != want) return ERROR_HANDLE_EOF;  // the file shrank while we read it
    slot.size = got;
    left_ -= got;
    return 0;
}

// The number of blocks all remaining consumers are finished with. A block still held does not
// count: taken 5 and holding gives 4.
std::int64_t FileBlockReader::Released() const {
    std::int64_t released = produced_;
    for (const Consumer& c : consumers_)
        if (!c.left) released = std::min(released, c.taken - (c.holding ? 1 : 0));
    return released;
}

void FileBlockReader::Worker() {
    const auto slots = static_cast<std::int64_t>(slots_.size());
    for (;;) {
        ExclusiveLock lock(lock_);
        // With 3 slots and block 0 still held, blocks 1 and 2 may be read, but block 3 would
        // overwrite slot 0 and has to wait.
        lock.WaitUntil(writable_, workerWaiting_, [&] { return stop_ || produced_ - Released() < slots; });
        if (stop_) return;
        const bool nobodyLeft =
            std::all_of(consumers_.begin(), consumers_.end(), [](const Consumer& c) { return c.left; });
        if (left_ == 0 || nobodyLeft) {
            done_ = true;
            if (consumersWaiting_ > 0) ::WakeAllConditionVariable(&readable_);
            return;
        }
        Slot& slot = slots_[static_cast<std::size_t>(produced_ % slots)];
        lock.Unlock();
        const DWORD error = ReadBlock(slot);
        lock.Relock();
        if (error != 0) {
            // produced_ stays put, so the failed block is never handed out.
            error_ = error;
            done_ = true;
        } else {
            ++produced_;
        }
        if (consumersWaiting_ > 0) ::WakeAllConditionVariable(&readable_);
        if (error != 0) return;
    }
}

void FileBlockReader::Release(Consumer& consumer) {
    if (!consumer.holding) return;
    const std::int64_t before = Released();
    consumer.holding = false;
    // Wakes the worker only if the slowest consumer moved; a faster one's release frees no slot.
    if (workerWaiting_ > 0 && Released() != before) ::WakeConditionVariable(&writable_);
}

std::span<const std::uint8_t> FileBlockReader::Next(int consumer) {
    if (!worker_.joinable()) {
        if (left_ == 0) return {};
        if (const DWORD error = ReadBlock(slots_[0]); error != 0) RaiseError(error);
        // The span points into the single slot and is overwritten by the following call.
        return {slots_[0].bytes.data(), slots_[0].size};
    }
    ExclusiveLock lock(lock_);
    Consumer& me = consumers_[static_cast<std::size_t>(consumer)];
    // Asking for the next block gives back the previous one, so its span must no longer be used.
    Release(me);
    lock.WaitUntil(readable_, consumersWaiting_, [&] { return produced_ > me.taken || done_; });
    // Blocks read before an error or the end are delivered first; only then is the error raised or
    // the empty span returned.
    if (produced_ == me.taken) {
        if (error_ != 0) RaiseError(error_);
        return {};
    }
    const Slot& slot = slots_[static_cast<std::size_t>(me.taken % static_cast<std::int64_t>(slots_.size()))];
    ++me.taken;
    // Keeps the worker off this slot while the caller reads it without the lock.
    me.holding = true;
    return {slot.bytes.data(), slot.size};
}

void FileBlockReader::Leave(int consumer) {
    if (!worker_.joinable()) return;
    ExclusiveLock lock(lock_);
    Consumer& me = consumers_[static_cast<std::size_t>(consumer)];
    Release(me);
    const std::int64_t before = Released();
    // From here Released() skips this consumer, so the others are no longer limited by its
    // position.
    me.left = true;
    // With every consumer gone the count jumps to all that was read, and the
    // worker wakes to stop instead of reading on.
    if (workerWaiting_ > 0 && Released() != before) ::WakeConditionVariable(&writable_);
}

}  // namespace hv
