// The main window's reports: one file, a folder tree, the folder command,
// and the state they put the window in, with its stop protocol.
#include "app/Common_MD5_View.hpp"

#include <shlobj.h>

#include <algorithm>

#include "app/MainDesign.hpp"
#include "app/ReportRun_win.hpp"
#include "app/RunScope_win.hpp"
#include "app/UnshownBlocks_win.hpp"
#include "digest/ClipboardCheck.hpp"
#include "digest/FileReport.hpp"
#include "digest/folderwalk/FolderFiles.hpp"
#include "digest/folderwalk/ListFolderFiles.hpp"
#include "runtime/EventLoop_win.hpp"
#include "runtime/NumberText.hpp"
#include "script/Hanshift_Module.hpp"
#include "shell/Shell.hpp"

namespace hv {

using namespace main_design;

namespace {

// A folder report stopped says how far it got.
std::u16string StoppedFolderLine(std::size_t reported, std::size_t listed, bool listing) {
    if (listing) return u"已停止：列出文件时停止，未报告文件";
    return u"已停止：报告了 " + Decimal(reported) + u" 个文件，共 " + Decimal(listed) + u" 个";
}

}  // namespace

namespace {

// A folder's files as the items of a run: each its block, in listing order,
// and after the last the matches an expected value found and, when stopped,
// how far the report got.
class FolderItems final : public RunItems {
public:
    FolderItems(Common_MD5_View& view, const std::u16string& folder, const std::optional<ExpectedValue>& expected,
                TextConverter shown)
        : view_(view), folder_(folder), expected_(expected), shown_(std::move(shown)) {}

    std::optional<Batch> NextBatch(ReportRun& run) override {
        if (listed_) return std::nullopt;
        listed_ = true;
        FolderFiles.clear();
        // A large tree takes a while to list: the window goes on painting,
        // and a stop ends the walk where it is.
        RunWhilePainting([&] { ListFolderFiles(folder_, true, false, run.Token()); });
        if (run.Stopped()) {
            stoppedListing_ = true;
            return std::nullopt;
        }
        run_ = &run;
        return Batch{&FolderFiles, &view_.ReportOptions,
                     DigestsAsked{expected_ ? std::optional(expected_->kind) : std::nullopt}, FolderFiles.size()};
    }
    std::optional<std::size_t> FileOf(std::size_t item) const override {
        view_.CurrentFile = FolderFiles[item];  // the file whose turn it is, whatever ran in the yield
        return item;
    }
    std::u16string Report(std::size_t, const FileValues* values) override {
        std::optional<std::u16string> verdict;
        if (expected_ && (verdict = FolderFileVerdict(*values, *expected_))) ++matching_;
        Record(*values);
        return BuildReportBlock(view_.ReportOptions, *values, shown_, verdict);
    }
    void ItemDone(ReportProgress& progress, std::size_t done) override {
        progress.SetFiles(done, FolderFiles.size());
        if (view_.OnFolderFileReported) view_.OnFolderFileReported();
    }
    std::u16string Summary(bool stopped, std::size_t done) override {
        std::u16string lines;
        // How many matched, for the files reported, even when stopped.
        if (expected_) lines += Shown(FolderVerdict(matching_, *expected_)) + kLineEnd + kLineEnd;
        if (stopped) {
            lines += Shown(StoppedFolderLine(done, FolderFiles.size(), stoppedListing_)) + kLineEnd + kLineEnd;
            if (run_ && run_->Record()) run_->Record()->EndStopped(FolderFiles.size());
        }
        return lines;
    }

private:
    // The digests the block showed: MD5, SHA1 and CRC32 when on, SHA-256
    // when an expected value had it computed.
    void Record(const FileValues& values) {
        ReportedFolder* record = run_ ? run_->Record() : nullptr;
        if (!record) return;
        FileValues shownValues = values;
        if (!IsOn(view_.ReportOptions.ShowSHA1)) shownValues.sha1.reset();
        if (!IsOn(view_.ReportOptions.ShowCRC32)) shownValues.crc32.reset();
        record->Add(shownValues);
    }
    std::u16string Shown(const std::u16string& text) const { return shown_ ? shown_(text) : text; }

    Common_MD5_View& view_;
    std::u16string folder_;
    const std::optional<ExpectedValue>& expected_;
    const TextConverter shown_;
    ReportRun* run_ = nullptr;
    bool listed_ = false;
    bool stoppedListing_ = false;
    std::size_t matching_ = 0;
};

}  // namespace

void Common_MD5_View::ReadReportOptions() {
    ReportOptions = hv::ReportOptions{Check1.Value(), Check2.Value(), Check3.Value(),
                                      Check4.Value(), Check5.Value(), Check6.Value()};
}

std::optional<ExpectedValue> Common_MD5_View::ReadExpectedValue() const {
    // A clipboard held by another program is waited for briefly, never long
    // enough to be noticed.
    constexpr DWORD kPatienceMs = 100;
    return ParseExpectedValue(ClipboardTextUpTo(hwnd_, kExpectedValueMaxChars, kPatienceMs));
}

FileValues Common_MD5_View::ReportFile() {
    ReadReportOptions();
    const std::optional<ExpectedValue> expected = ReadExpectedValue();
    // The window goes on painting while a large file is read; input waits
    // until the block is in the box, but for the close command, which stops
    // a file that takes long, as it stops a folder report.
    ReportRun run(ReportRun::Kind::OneFile, hwnd_, Text1, unshown_, InputLookEveryMs);
    RunScope scope(*this, run);
    run.WhenLong([this] { ShowCommand5(); });
    const FileValues values = run.ReadFile(
        ReportOptions, CurrentFile, DigestsAsked{expected ? std::optional(expected->kind) : std::nullopt}, run.Token());
    run.Add(BuildReportBlock(ReportOptions, values, ShownConverter(),
                             expected ? SingleFileVerdict(values, *expected) : std::nullopt));
    run.Show();
    return values;
}

void Common_MD5_View::ReportOrQueueFolder(const std::u16string& folder) {
    // One folder report (or verification) at a time: the list of files is
    // shared. Another folder waits its turn.
    if (LongRunRunning()) {
        queued_.push_back({folder, false});
        return;
    }
    CurrentFolder = folder;
    ReportFolder();
}

void Common_MD5_View::ReportFolder() {
    ReportInTurn([this] { ReportOneFolder(); });
}

void Common_MD5_View::ReportInTurn(const std::function<void()>& report) {
    if (LongRunRunning()) return;
    report();
    // Folders and lists that arrived meanwhile follow, in their order. A
    // stop empties the queue when it is pressed: what arrives after it is
    // reported.
    while (hwnd_ && !Closing() && !queued_.empty()) {
        const QueuedReport next = queued_.front();
        queued_.pop_front();
        if (next.checksumList) {
            // Its block first, as when it came with nothing running; a list
            // that cannot be read has nothing to verify.
            CurrentFile = next.path;
            const FileValues block = ReportFile();
            if (hwnd_ && !Closing() && block.md5) VerifyOneList(next.path);
        } else {
            CurrentFolder = next.path;
            ReportOneFolder();
        }
    }
    queued_.clear();
}

void Common_MD5_View::ReportOneFolder() {
    ReadReportOptions();
    // One expected value for the whole folder, read at its start.
    const std::optional<ExpectedValue> expected = ReadExpectedValue();
    ReportRun run(ReportRun::Kind::Folder, hwnd_, Text1, unshown_, InputLookEveryMs);
    RunScope scope(*this, run);
    run.KeepRecord(CurrentFolder);
    FolderItems items(*this, CurrentFolder, expected, ShownConverter());
    run.Run(items);
    EndFolderRecord(run);
    FolderFiles.clear();
}

// A later folder report replaces the one to save, even when stopped.
void Common_MD5_View::EndFolderRecord(ReportRun& run) {
    std::unique_ptr<ReportedFolder> record = run.TakeRecord();
    if (!record || !hwnd_ || Closing()) return;
    if (record->Files() > 0)
        folderToSave_ = std::move(record);
    else
        folderToSave_.reset();
}

void Common_MD5_View::Command2_Click() {
    // A second folder report would share the first one's list; a second
    // browser would stack on the first.
    if (LongRunRunning() || dialogOpen_ || Closing()) return;
    // Pending while the folder is being chosen.
    const State before = state_;
    if (state_ == State::Idle) state_ = State::Folder;
    ShowCommand5();
    std::u16string chosen;
    const bool picked = InDialog([&] { return BrowseFolder && BrowseFolder(hwnd_, chosen, kFolderPrompt, BIF_RETURNONLYFSDIRS); });
    if (picked && hwnd_ && !Closing()) {
        CurrentFolder = chosen;
        ReportFolder();
        EnableCopyAndClear();
    }
    if (!Closing()) state_ = before;
    if (hwnd_) ShowCommand5();
}

bool Common_MD5_View::LongRunRunning() const {
    return std::any_of(runs_.begin(), runs_.end(), [](const ReportRun* run) { return run->GetKind() != ReportRun::Kind::OneFile; });
}

bool Common_MD5_View::StopOffered() const {
    const ReportRun* outer = runs_.empty() ? nullptr : runs_.front();
    switch (state_) {
        case State::Folder:
        case State::List: return !outer || !outer->Stopped();  // pending, or running
        case State::OneFile: return outer && outer->Long() && !outer->Stopped();
        default: return false;
    }
}

void Common_MD5_View::Command5_Click() {
    if (!StopOffered()) {
        ::PostMessageW(hwnd_, WM_CLOSE, 0, 0);
        return;
    }
    // The file being read and every run it is in stop; the reports queued
    // before the press are dropped.
    StopRequested = true;
    for (ReportRun* run : runs_) run->Stop();
    queued_.clear();
    EnableCopyAndClear();
    ShowCommand5();
}

void Common_MD5_View::ShowCommand5() {
    // Set only when it changes: until the first long report the tooltip is
    // still the form's own.
    const bool stop = StopOffered();
    if (stop == command5ShowsStop_) return;
    command5ShowsStop_ = stop;
    Command5.SetCaption(Shown(stop ? kStopCaption : kCloseCaption));
    Command5.SetToolTipText(Shown(stop ? kStopToolTip : kCloseToolTip));
}

}  // namespace hv
