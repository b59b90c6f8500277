#pragma once
// FilesAhead: the values of a folder report's next files, collected on
// worker threads while the window's thread writes the blocks of the files
// before them. The window takes them strictly in listing order. A bounded
// number of files is worked on ahead of the one the window takes, so memory
// stays flat for any tree. Large files are left to the window's turn, where
// they get the one-read fan-out of a single file. The same workers go on
// with the next list of a run (a checksum list's next batch of entries).
#include <windows.h>

#include <cstddef>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "digest/DigestFanOut_win.hpp"
#include "digest/FileReport.hpp"
#include "digest/ReportBlock.hpp"
#include "runtime/FileList.hpp"
#include "runtime/HandleDesk_win.hpp"
#include "runtime/ScopedWin.hpp"

namespace hv {

class FilesAhead {
public:
    // From this size on a file is left to the window's turn.
    static constexpr std::int64_t kLargeFrom = 1 << 20;

    // Starts collecting values of `files` under `options` (and the digests
    // `asked` adds) from `first` on. `workers` 0 takes two (see the
    // desk in runtime/HandleDesk_win.hpp). Once `stop` asks, no further file is
    // started; the files being read are finished.
    FilesAhead(const FileList& files, const ReportOptions& options, std::size_t first = 0,
               unsigned workers = 0, DigestsAsked asked = {}, StopToken stop = {});
    FilesAhead(const FilesAhead&) = delete;
    FilesAhead& operator=(const FilesAhead&) = delete;
    // Abandons the work in flight: files being read are read no further.
    ~FilesAhead();

    const ReportOptions& Options() const { return options_; }

    // Goes on with `files` from its first, under `asked`, on the same
    // workers: `files` may be the list taken before, refilled. Only once
    // every file started has been taken (false otherwise, nothing changed):
    // no worker reads a list while it is refilled.
    bool Continue(const FileList& files, DigestsAsked asked);
    unsigned Workers() const { return static_cast<unsigned>(workers_.size()); }
    std::size_t Ahead() const { return slots_.size(); }

    // The values of file `index`, the one after the last taken. Empty when
    // the file is a large one, or was not started before a stop, for the
    // caller to report itself. Values that
    // come within a few milliseconds are waited for here; past that,
    // `wait(ready)` is called to wait for a change (and paint meanwhile).
    using Wait = std::function<void(HANDLE ready)>;
    std::optional<FileValues> Take(std::size_t index, const Wait& wait);

private:
    struct Slot {
        std::size_t index = static_cast<std::size_t>(-1);
        bool done = false;
        bool large = false;
        FileValues values;
    };

    void Work();
    Slot Collect(const FileList& files, std::size_t index, DigestsAsked asked);
    // On the desk: file `index`'s values are in, and its handles closed.
    void Give(std::size_t index);

    // The list and what is asked of it change only while no worker reads.
    const FileList* files_;
    std::size_t count_;  // the list's length, for the workers to look at under the lock
    DigestsAsked asked_;
    const ReportOptions options_;
    const StopToken stop_;
    std::vector<Slot> slots_;  // file i in slot i % size

    SRWLOCK lock_ = SRWLOCK_INIT;
    CONDITION_VARIABLE room_ = CONDITION_VARIABLE_INIT;  // workers wait here for a file to take on
    std::size_t nextToStart_;
    std::size_t nextToTake_;
    bool ending_ = false;
    StopFlag abandon_{false};
    // A file's values are in: the condition wakes a short wait of the
    // window's without a kernel call, the event only a window that went on
    // to wait in `wait`.
    CONDITION_VARIABLE filled_ = CONDITION_VARIABLE_INIT;
    bool windowWaits_ = false;
    ScopedKernelHandle ready_;
    std::vector<std::thread> workers_;
    // Last, so that it ends first: what it was handed still finds the slots.
    HandleDesk desk_;
};

}  // namespace hv
