#include "digest/FilesAhead_win.hpp"

#include <utility>

#include "digest/DigestFileOpen_win.hpp"
#include "digest/FileReport.hpp"
#include "runtime/FileSystem_win.hpp"
#include "runtime/HandleDesk_win.hpp"

namespace hv {
namespace {

// Two workers. Every file's first use and close wait their turn at the one
// desk (runtime/HandleDesk_win.hpp), which sets the pace for small files:
// two workers keep it busy, and more only crowd Wine's server with opens
// that hold up the desk's round trips. Files whose digests take the time
// (the ones under kLargeFrom; larger ones go to the window's turn, where
// each digest has a thread) lose little: 2,000 files of 256 KiB took a
// tenth longer with two workers than with eight, 10,000 of 4 KiB a fifth
// less.
unsigned WorkersToStart(unsigned asked) { return asked != 0 ? asked : 2; }

// Files worked on ahead of the one the window takes, a worker's share:
// enough that a worker never waits for the window while another file is
// slow, few enough that the values held (and the small files being read,
// under 1 MiB each) stay small.
constexpr std::size_t kFilesPerWorker = 8;

}  // namespace

FilesAhead::FilesAhead(const FileList& files, const ReportOptions& options, std::size_t first,
                       unsigned workers, DigestsAsked asked, StopToken stop)
    : files_(&files), count_(files.size()), asked_(asked), options_(options), stop_(stop), nextToStart_(first),
      nextToTake_(first),
      ready_(::CreateEventW(nullptr, FALSE, FALSE, nullptr)) {
    const unsigned count = WorkersToStart(workers);
    slots_.resize(kFilesPerWorker * count);
    if (!ready_) return;  // no workers: every file is taken on the window's turn
    for (unsigned i = 0; i < count; ++i) {
        try {
            workers_.emplace_back([this] { Work(); });
        } catch (...) {
            break;  // fewer workers; with none, the window's turn does it all
        }
    }
}

FilesAhead::~FilesAhead() {
    {
        ExclusiveLock lock(lock_);
        ending_ = true;
    }
    abandon_ = true;
    ::WakeAllConditionVariable(&room_);
    for (auto& w : workers_) w.join();
}

bool FilesAhead::Continue(const FileList& files, DigestsAsked asked) {
    {
        ExclusiveLock lock(lock_);
        if (nextToStart_ > nextToTake_) return false;
        files_ = &files;
        count_ = files.size();
        asked_ = asked;
        nextToStart_ = nextToTake_ = 0;
        for (Slot& slot : slots_) slot = Slot{};
    }
    ::WakeAllConditionVariable(&room_);
    return true;
}

FilesAhead::Slot FilesAhead::Collect(const FileList& files, std::size_t index, DigestsAsked asked) {
    Slot slot;
    slot.index = index;
    const std::u16string path = files[index];
    // A folder's or a list's files in the cloud stay there: reading each would
    // download the whole folder.
    OpenedForHashing file = OpenAndLookAtFile(path, true);
    if (file.look.error == 0 && LeftInTheCloud(file.look.attributes)) {
        slot.values = InCloudFileValues(options_, path, file.look);
    } else if (file.look.error == 0 && file.look.size >= kLargeFrom) {
        slot.large = true;
    } else {
        try {
            slot.values = CollectFileValues(options_, path, std::move(file), {}, StopToken(&abandon_), asked);
        } catch (...) {
            slot.large = true;  // whatever went wrong here, the window's turn does it again
        }
    }
    return slot;
}

void FilesAhead::Work() {
    // The handles' first uses and closes go to the one desk (see
    // runtime/HandleDesk_win.hpp).
    UseHandleDesk use(desk_);
    for (;;) {
        std::size_t index = 0;
        const FileList* files = nullptr;
        DigestsAsked asked;
        {
            // Past the list's end a worker waits for the run's next list.
            ExclusiveLock lock(lock_);
            lock.WaitUntil(room_, [&] {
                return ending_ || (nextToStart_ < count_ && nextToStart_ < nextToTake_ + slots_.size());
            });
            if (ending_) return;
            if (stop_.StopRequested()) {
                // A window waiting for this file takes it on its own turn.
                if (windowWaits_) ::SetEvent(ready_.Get());
                ::WakeAllConditionVariable(&filled_);
                return;
            }
            index = nextToStart_++;
            files = files_;
            asked = asked_;
        }
        Slot slot = Collect(*files, index, asked);
        {
            ExclusiveLock lock(lock_);
            if (ending_) return;
            slots_[index % slots_.size()] = std::move(slot);
        }
        // The file's closes went to the desk before this: its values are
        // given once they are made, so a file reported is a file let go.
        desk_.Post([this, index] { Give(index); });
    }
}

void FilesAhead::Give(std::size_t index) {
    bool wakeWindow = false;
    {
        ExclusiveLock lock(lock_);
        if (ending_) return;
        Slot& slot = slots_[index % slots_.size()];
        if (slot.index != index) return;
        slot.done = true;
        wakeWindow = windowWaits_;
    }
    if (wakeWindow)
        ::SetEvent(ready_.Get());
    else
        ::WakeAllConditionVariable(&filled_);
}

std::optional<FileValues> FilesAhead::Take(std::size_t index, const Wait& wait) {
    // Values of a small file come within milliseconds: they are waited for
    // on the lock's condition, which costs no call into the kernel (under
    // Wine, a round trip to its server per file).
    constexpr DWORD kShortWaitMs = 30;
    ExclusiveLock lock(lock_);
    // Without workers (or asked out of turn, or past a stop that came before
    // the file was started) the window does it.
    if (workers_.empty() || index != nextToTake_) return std::nullopt;
    Slot& slot = slots_[index % slots_.size()];
    const auto unstarted = [&] { return index >= nextToStart_ && stop_.StopRequested(); };
    const auto in = [&] { return (slot.index == index && slot.done) || unstarted(); };
    if (!lock.WaitUntilFor(filled_, kShortWaitMs, in)) {
        while (!in()) {
            windowWaits_ = true;
            lock.Unlock();
            wait(ready_.Get());
            lock.Relock();
            windowWaits_ = false;
        }
    }
    if (unstarted()) return std::nullopt;  // and so are the files after it
    ++nextToTake_;
    std::optional<FileValues> values;
    if (!slot.large) values = std::move(slot.values);
    slot = Slot{};
    ::WakeConditionVariable(&room_);
    return values;
}

}  // namespace hv
