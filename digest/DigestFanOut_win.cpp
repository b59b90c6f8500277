#include "digest/DigestFanOut_win.hpp"

#include <algorithm>
#include <atomic>
#include <memory>
#include <thread>

#include "digest/FileBlockReader_win.hpp"
#include "runtime/LastError_win.hpp"

namespace hv {
namespace {

// Below this a file is digested on the calling thread: starting workers would
// cost more than it saves, and it is over long before anyone could see a wait.
constexpr std::int64_t kWorkersFrom = 4LL * FileBlockReader::kBlockSize;

using Outcomes = std::vector<std::exception_ptr>;

void RaiseIfStopped(StopToken stop) {
    if (stop.StopRequested()) throw DigestStopped{};
}

// Through the handle: no lookup of the path. (Under Wine these two ask the
// file itself; one call for all of its information asks the server.)
void LookThrough(const FileBlockReader& reader, std::optional<FileLook>* after) {
    if (!after) return;
    FILETIME written{};
    LARGE_INTEGER size{};
    if (!::GetFileTime(reader.File(), nullptr, nullptr, &written) || !::GetFileSizeEx(reader.File(), &size)) return;
    *after = FileLook{0, size.QuadPart,
                      static_cast<std::uint64_t>(written.dwHighDateTime) << 32 | written.dwLowDateTime};
}

// Every sink on this thread, one block after the other.
Outcomes FeedHere(ScopedFile file, std::int64_t length, std::span<DigestSink* const> sinks, StopToken stop,
                  std::optional<FileLook>* after) {
    Outcomes outcome(sinks.size());
    FileBlockReader reader(std::move(file), length);
    std::size_t running = sinks.size();
    try {
        for (auto block = reader.Next(); running > 0 && !block.empty(); block = reader.Next()) {
            RaiseIfStopped(stop);
            for (std::size_t i = 0; i < sinks.size(); ++i) {
                if (outcome[i]) continue;
                try {
                    sinks[i]->Update(block);
                } catch (...) {
                    outcome[i] = std::current_exception();
                    --running;
                }
            }
        }
    } catch (...) {
        for (auto& o : outcome)
            if (!o) o = std::current_exception();
    }
    LookThrough(reader, after);
    return outcome;
}

// Each sink on a worker of its own; the calling thread waits.
Outcomes FeedOnWorkers(ScopedFile file, std::int64_t length, std::span<DigestSink* const> sinks,
                       const WorkWait& wait, StopToken stop, std::optional<FileLook>* after) {
    const int count = static_cast<int>(sinks.size());
    Outcomes outcome(sinks.size());
    FileBlockReader reader(std::move(file), length, count);
    ScopedKernelHandle done(::CreateEventW(nullptr, TRUE, FALSE, nullptr));
    if (!done) RaiseLastError();
    std::atomic<int> running{count};
    const auto fed = std::make_unique<std::atomic<std::int64_t>[]>(sinks.size());

    std::vector<std::thread> workers;
    workers.reserve(sinks.size());
    const auto finish = [&](int k) {
        fed[static_cast<std::size_t>(k)].store(length, std::memory_order_relaxed);
        if (running.fetch_sub(1) == 1) ::SetEvent(done.Get());
    };
    for (int k = 0; k < count; ++k) {
        try {
            workers.emplace_back([&, k] {
                try {
                    for (auto block = reader.Next(k); !block.empty(); block = reader.Next(k)) {
                        RaiseIfStopped(stop);
                        sinks[static_cast<std::size_t>(k)]->Update(block);
                        fed[static_cast<std::size_t>(k)].fetch_add(static_cast<std::int64_t>(block.size()),
                                                                   std::memory_order_relaxed);
                    }
                } catch (...) {
                    outcome[static_cast<std::size_t>(k)] = std::current_exception();
                    reader.Leave(k);
                }
                finish(k);
            });
        } catch (...) {
            // No thread for this digest or the ones after it: they fail, the
            // others go on.
            for (int j = k; j < count; ++j) {
                outcome[static_cast<std::size_t>(j)] = std::current_exception();
                reader.Leave(j);
                finish(j);
            }
            break;
        }
    }

    const auto fraction = [&]() -> double {
        if (length <= 0) return 1.0;
        std::int64_t least = length;
        for (std::size_t i = 0; i < sinks.size(); ++i) least = std::min(least, fed[i].load(std::memory_order_relaxed));
        return static_cast<double>(least) / static_cast<double>(length);
    };
    std::exception_ptr waitFailed;
    try {
        if (wait) wait(done.Get(), fraction);
    } catch (...) {
        waitFailed = std::current_exception();
    }
    ::WaitForSingleObject(done.Get(), INFINITE);
    for (auto& w : workers) w.join();
    if (waitFailed) std::rethrow_exception(waitFailed);
    LookThrough(reader, after);
    return outcome;
}

}  // namespace

std::vector<std::exception_ptr> FeedDigests(ScopedFile file, std::int64_t length,
                                            std::span<DigestSink* const> sinks, const WorkWait& wait,
                                            StopToken stop, std::optional<FileLook>* after) {
    if (sinks.empty()) return {};
    if (length < kWorkersFrom || (sinks.size() == 1 && !wait))
        return FeedHere(std::move(file), length, sinks, stop, after);
    return FeedOnWorkers(std::move(file), length, sinks, wait, stop, after);
}

}  // namespace hv
