#include "app/ReportRun_win.hpp"

#include "digest/DigestFileOpen_win.hpp"
#include "digest/FileReport.hpp"
#include "digest/FilesAhead_win.hpp"
#include "runtime/EventLoop_win.hpp"
#include "runtime/FileSystem_win.hpp"

namespace hv {

ReportRun::ReportRun(Kind kind, const HWND& window, TextBox& box, UnshownBlocks*& pending, DWORD inputEveryMs)
    : kind_(kind), window_(window), inputEveryMs_(inputEveryMs), inputLooked_(::GetTickCount64()),
      unshown_(box, pending), progress_(window) {
    WhenLong({});
}

void ReportRun::Stop() { stop_.RequestStop(); }

void ReportRun::Close() {
    close_.RequestStop();
    stop_.RequestStop();
}

void ReportRun::WhenLong(std::function<void()> becameLong) {
    progress_.WhenLong([this, becameLong = std::move(becameLong)] {
        long_ = true;
        if (becameLong) becameLong();
    });
}

bool ReportRun::LookAtInput() {
    // Under Wine every look at the queue is a round trip to its server: the
    // queue is looked at on a clock, often enough that a click is served
    // within a few hundredths of a second, rather than before every item.
    const ULONGLONG now = ::GetTickCount64();
    if (now - inputLooked_ >= inputEveryMs_) {
        inputLooked_ = now;
        // Commands clicked meanwhile run here; they find every block
        // reported so far in the box.
        if (unshown_.ShowIfSeen() && !DoEvents()) {
            Stop();  // the program is asked to end
            return false;
        }
    }
    return !Closing();
}

FileValues ReportRun::ReadFile(const ReportOptions& options, const std::u16string& path, DigestsAsked asked,
                               StopToken stop) {
    // One lookup of the path serves the digests, the size and the time.
    return CollectFileValues(options, path, OpenAndLookAtFile(path), progress_.FileWait(), stop, asked);
}

ReportRun::End ReportRun::Run(RunItems& items) {
    std::size_t done = 0;
    bool finished = true;
    while (finished && !Stopped() && !Closing()) {
        const std::optional<RunItems::Batch> batch = items.NextBatch(*this);
        if (!batch) break;
        finished = RunBatch(items, *batch, done);
    }
    ahead_.reset();  // before the producer's lists go
    const bool stopped = Stopped() || !finished;
    if (!Closing()) Add(items.Summary(stopped, done));
    if (window_) Show();
    if (Closing()) return End::Closing;
    return stopped ? End::Stopped : End::Finished;
}

bool ReportRun::RunBatch(RunItems& items, const RunItems::Batch& batch, std::size_t& done) {
    // The next files are read and digested on workers meanwhile. A report
    // run in a yield may change the options: the files ahead then start
    // over under the new ones. The workers of the batch before go on with
    // this one: starting and ending them costs more than a batch of small
    // or missing files.
    if (!ahead_ || ahead_->Options() != *batch.options || !ahead_->Continue(*batch.files, batch.asked)) {
        ahead_.reset();
        ahead_.emplace(*batch.files, *batch.options, 0, 0, batch.asked, Token());
    }
    std::optional<FilesAhead>& ahead = ahead_;
    // Values that take longer than a small file's: the window paints meanwhile.
    const auto waitForAhead = [](HANDLE ready) { WaitWhilePainting(ready, {}); };
    for (std::size_t item = 0; item < batch.items; ++item) {
        if (!LookAtInput()) return false;
        std::optional<FileValues> values;
        if (const std::optional<std::size_t> file = items.FileOf(item)) {
            if (ahead->Options() != *batch.options) {
                ahead.reset();
                ahead.emplace(*batch.files, *batch.options, *file, 0, batch.asked, Token());
            }
            values = ahead->Take(*file, waitForAhead);
            // A stop lets the item whose turn it is finish: only a close
            // leaves its file unread.
            if (!values) values = ReadFile(*batch.options, (*batch.files)[*file], batch.asked, CloseToken());
            if (Closing() || values->stopped) return false;
        }
        Add(items.Report(item, values ? &*values : nullptr));
        items.ItemDone(progress_, ++done);
        if (Stopped()) return false;
    }
    return true;
}

}  // namespace hv
