#pragma once
// Several digests of one file from a single read of it. Each digest takes
// every byte in order; on a file of more than a few blocks each runs on a
// worker of its own, fed from one read-ahead buffer, so the digests of a file
// take about as long as the slowest of them, and the calling thread is free
// to look after its windows meanwhile.
#include <windows.h>

#include <atomic>
#include <cstdint>
#include <exception>
#include <functional>
#include <optional>
#include <span>
#include <vector>

#include "runtime/FileSystem_win.hpp"
#include "runtime/ScopedWin.hpp"
#include "runtime/StopToken.hpp"

namespace hv {

// One digest being fed a file's bytes.
class DigestSink {
public:
    virtual ~DigestSink() = default;
    // Takes the next bytes; raises when it cannot go on.
    virtual void Update(std::span<const std::uint8_t> bytes) = 0;
};

// A pass is stopped between two blocks once its StopToken asks, whichever
// thread set it: the sinks still running get DigestStopped, the file is read
// no further. A flag of one's own gives a token as StopToken(&flag).
using StopFlag = std::atomic<bool>;
struct DigestStopped {};

// How the calling thread spends a pass that runs on workers: it returns once
// `done` is signalled. `fraction()` tells how much of the file every digest
// has had, from 0 to 1; it may be called at any time.
using WorkWait = std::function<void(HANDLE done, const std::function<double()>& fraction)>;

// Feeds the first `length` bytes of `file` to every sink. Returns, for each
// sink, what stopped it: null when it had every byte, the sink's own error
// (the others go on without it), or the read's error (every sink still
// running gets it). With a `wait`, every pass that runs on workers lets the
// caller wait its own way; without one, a single sink is fed on the calling
// thread. A `stop` that is set ends the pass at the next block. With an
// `after`, the file's size and last-write time as its handle tells them
// once the pass has ended (absent when it cannot tell).
std::vector<std::exception_ptr> FeedDigests(ScopedFile file, std::int64_t length,
                                            std::span<DigestSink* const> sinks, const WorkWait& wait = {},
                                            StopToken stop = {}, std::optional<FileLook>* after = nullptr);

}  // namespace hv
