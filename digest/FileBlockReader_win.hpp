#pragma once
// FileBlockReader: hands out the first `length` bytes of an open file as a
// sequence of blocks, in file order. Files larger than a few blocks are read
// ahead on a worker thread, so the next block arrives while the caller digests
// the current one; small files are read on the caller's thread (starting a
// thread would cost more than it saves).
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

    FileBlockReader(ScopedFile file, std::int64_t length);
    FileBlockReader(const FileBlockReader&) = delete;
    FileBlockReader& operator=(const FileBlockReader&) = delete;
    ~FileBlockReader();

    // The next block (at most kBlockSize bytes; never empty before the end),
    // valid until the next call; empty at the end. Raises the platform's code
    // when a read fails, ERROR_HANDLE_EOF when the file came up short.
    std::span<const std::uint8_t> Next();

private:
    static constexpr int kSlots = 3;

    struct Slot {
        std::vector<std::uint8_t> bytes;
        std::uint32_t size = 0;
    };

    // Reads the next block of the file into `slot`; returns 0 or the error code.
    DWORD ReadBlock(Slot& slot);
    void Worker();

    ScopedFile file_;
    std::int64_t left_;  // bytes still to be read from the file
    Slot slots_[kSlots];

    // Read-ahead state, shared with the worker under `lock_`. The platform's
    // slim lock and condition variable wait without a round trip to the
    // kernel's object manager, which matters at a thousand blocks a second.
    SRWLOCK lock_ = SRWLOCK_INIT;
    CONDITION_VARIABLE changed_ = CONDITION_VARIABLE_INIT;
    int filled_ = 0;     // slots read and not yet handed out
    int readSlot_ = 0;   // next slot the worker fills
    int takeSlot_ = 0;   // next slot handed out
    bool holding_ = false;  // the caller still holds the slot it was last given
    bool stop_ = false;
    bool done_ = false;  // the worker has read everything or failed
    DWORD error_ = 0;
    std::thread worker_;
};

}  // namespace hv
