#pragma once
// ReportRun: one report of the main window from its start to its last line,
// for a single file, a folder's tree or a checksum list's entries. It owns
// what one run holds while it goes: the text held back for the box, the
// progress on the title bar, the stop asked of it, the files read ahead on
// workers and the values kept for saving. Its one loop runs the items a
// producer gives it (a folder's files, a list's entries): input looked at on
// a clock, each item's values taken from the workers or read on the
// window's turn, its text added, the progress moved on, until the items end
// or the run is stopped.
#include <windows.h>

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/ReportProgress_win.hpp"
#include "app/UnshownBlocks_win.hpp"
#include "digest/checksums/ReportedFolder.hpp"
#include "digest/FileReport.hpp"
#include "digest/FilesAhead_win.hpp"
#include "digest/ReportBlock.hpp"
#include "runtime/FileList.hpp"
#include "runtime/StopToken.hpp"

namespace hv {

class ReportRun;

// What a run reports, item by item. The items come in batches that share
// the files the workers read ahead, the options and the digests asked beside
// them (expected values', a list entry's); the producer says which file each
// item reads (if any) and what its report is.
class RunItems {
public:
    struct Batch {
        const FileList* files = nullptr;         // read in the order of the items that name them
        const ReportOptions* options = nullptr;  // read again before each item: a report in the yield may change them
        DigestsAsked asked;
        std::size_t items = 0;
    };
    virtual ~RunItems() = default;

    // The next batch; none when the items have ended (or the run was stopped
    // while they were gathered).
    virtual std::optional<Batch> NextBatch(ReportRun& run) = 0;
    // The index into the batch's files of the file item `item` reads; none
    // when it reads none.
    virtual std::optional<std::size_t> FileOf(std::size_t item) const = 0;
    // Item `item`'s text, from the values read (null when it read none).
    // Called once for every item done, in order.
    virtual std::u16string Report(std::size_t item, const FileValues* values) = 0;
    // After each item: the progress of `done` items, and whoever watches.
    virtual void ItemDone(ReportProgress& progress, std::size_t done) = 0;
    // The lines after the last item: how the run ended and what it found.
    virtual std::u16string Summary(bool stopped, std::size_t done) = 0;
};

class ReportRun {
public:
    enum class Kind { OneFile, Folder, List };
    enum class End { Finished, Stopped, Closing };

    // A run of `window`'s (which may go meanwhile: the handle is read where
    // the window keeps it) into `box`, after the text of the run it is
    // nested in (`pending`). Input is looked at every `inputEveryMs`.
    ReportRun(Kind kind, const HWND& window, TextBox& box, UnshownBlocks*& pending, DWORD inputEveryMs);
    ReportRun(const ReportRun&) = delete;
    ReportRun& operator=(const ReportRun&) = delete;

    Kind GetKind() const { return kind_; }

    // The stop command: the item whose turn it is finishes, nothing after it
    // starts (a single file, the whole run, is left unread).
    void Stop();
    // A close: the file being read is left unread as well.
    void Close();
    bool Stopped() const { return stop_.StopRequested(); }
    bool Closing() const { return close_.StopRequested() || !window_; }
    // What every phase of the run looks at: the walk, the listing thread,
    // the workers, the list reader; the digests of a single file.
    StopToken Token() const { return stop_.Token(); }
    // What the digests of a folder's or a list's item look at.
    StopToken CloseToken() const { return close_.Token(); }

    // Text for the box, held back until the box is to show it.
    void Add(const std::u16string& text) { unshown_.Add(text); }
    void Show() { unshown_.Show(); }
    ReportProgress& Progress() { return progress_; }
    // Whether the run has shown its progress (it has run long).
    bool Long() const { return long_; }
    // Called once, when the run has run long enough to show its progress.
    void WhenLong(std::function<void()> becameLong);

    // Looks at the window's input once its time has come: the box shows what
    // waits, and commands clicked meanwhile run (the stop among them: the
    // item whose turn it is still goes). False once the run is to go no
    // further at once: the window closes, or the program is asked to end.
    bool LookAtInput();

    // Runs `items` to their end, a stop or a close; the summary is added
    // unless the window is closing.
    End Run(RunItems& items);

    // One file's values, read on the window's turn, the window painting
    // meanwhile; `stop` ends the reading.
    FileValues ReadFile(const ReportOptions& options, const std::u16string& path, DigestsAsked asked, StopToken stop);

    // The values of a folder report, kept for saving as a checksum list.
    void KeepRecord(std::u16string folder) { record_ = std::make_unique<ReportedFolder>(std::move(folder)); }
    ReportedFolder* Record() { return record_.get(); }
    std::unique_ptr<ReportedFolder> TakeRecord() { return std::move(record_); }

private:
    bool RunBatch(RunItems& items, const RunItems::Batch& batch, std::size_t& done);

    const Kind kind_;
    const HWND& window_;
    const DWORD inputEveryMs_;
    ULONGLONG inputLooked_;
    StopSource stop_;
    StopSource close_;
    UnshownBlocks unshown_;
    ReportProgress progress_;
    bool long_ = false;
    std::unique_ptr<ReportedFolder> record_;
    // The workers, kept from one batch to the next.
    std::optional<FilesAhead> ahead_;
};

}  // namespace hv
