#pragma once
// FileBlockReader: hands out the first `length` bytes of an open file as a
// sequence of blocks, in file order, to one or more consumers that each take
// every block. Files larger than a few blocks, and every file read by several
// consumers, are read ahead on a worker thread, so the next block arrives
// while the consumers digest the current one; a small file read by one
// consumer is read on its thread (starting a thread would cost more than it
// saves).
#include <windows.h>

#include <cstdint>
#include <span>
#include <thread>
#include <vector>

#include "runtime/ScopedWin.hpp"

namespace hv {

class FileBlockReader {
public:
    static constexpr std::uint32_t kBlockSize = 256 * 1024;

    // With more than one consumer each must call Next from a thread of its
    // own: a consumer that gets ahead waits for the others to catch up.
    FileBlockReader(ScopedFile file, std::int64_t length, int consumers = 1);
    FileBlockReader(const FileBlockReader&) = delete;
    FileBlockReader& operator=(const FileBlockReader&) = delete;
    ~FileBlockReader();

    // The consumer's next block (at most kBlockSize bytes; never empty before
    // the end), valid until its next call; empty at the end. Raises the
    // platform's code when a read fails, ERROR_HANDLE_EOF when the file came
    // up short, in place of the block that could not be read.
    std::span<const std::uint8_t> Next(int consumer = 0);

    // The consumer takes no more blocks; the others no longer wait for it.
    void Leave(int consumer);

    // The file read, to look at once it has been read.
    HANDLE File() const { return file_.Get(); }

private:
    struct Slot {
        std::vector<std::uint8_t> bytes;
        std::uint32_t size = 0;
    };
    struct Consumer {
        std::int64_t taken = 0;  // blocks handed out
        bool holding = false;    // still digesting the last one handed out
        bool left = false;
    };

    // Reads the next block of the file into `slot`; returns 0 or the error code.
    DWORD ReadBlock(Slot& slot);
    void Worker();
    // Blocks every consumer is done with (under `lock_`).
    std::int64_t Released() const;
    void Release(Consumer& consumer);

    ScopedFile file_;
    std::int64_t left_;  // bytes still to be read from the file
    std::vector<Slot> slots_;

    // Read-ahead state, shared with the worker under `lock_`. The platform's
    // slim lock and condition variables wait without a round trip to the
    // kernel's object manager, which matters at a thousand blocks a second;
    // each side is woken only when it waits.
    mutable SRWLOCK lock_ = SRWLOCK_INIT;
    CONDITION_VARIABLE readable_ = CONDITION_VARIABLE_INIT;  // consumers wait here
    CONDITION_VARIABLE writable_ = CONDITION_VARIABLE_INIT;  // the worker waits here
    std::vector<Consumer> consumers_;
    std::int64_t produced_ = 0;  // blocks read into their slots
    int consumersWaiting_ = 0;
    int workerWaiting_ = 0;
    bool stop_ = false;
    bool done_ = false;  // the worker has read everything or failed
    DWORD error_ = 0;
    std::thread worker_;
};

}  // namespace hv
