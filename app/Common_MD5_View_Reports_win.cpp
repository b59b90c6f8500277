// The main window's reports: one file, a folder tree, and the folder command
// with its stop protocol.
#include "app/Common_MD5_View.hpp"

#include <shlobj.h>

#include "app/MainDesign.hpp"
#include "app/ReportProgress_win.hpp"
#include "app/UnshownBlocks_win.hpp"
#include "digest/ClipboardCheck.hpp"
#include "digest/FileReport.hpp"
#include "digest/FilesAhead_win.hpp"
#include "digest/folderwalk/FolderFiles.hpp"
#include "digest/folderwalk/ListFolderFiles.hpp"
#include "runtime/EventLoop_win.hpp"
#include "script/Hanshift_Module.hpp"
#include "shell/Shell.hpp"

namespace hv {

using namespace main_design;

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
    FileValues values;
    ++fileReports_;
    abandonFile_ = closeAfterReport_;
    bool stopShown = false;
    {
        // The window goes on painting while a large file is read; input
        // waits until the block is in the box, but for the close command,
        // which stops a file that takes long, as it stops a folder report.
        ReportProgress progress(hwnd_);
        progress.WhenLong([this, &stopShown] {
            if (FolderReportPendingOrRunning()) return;  // the folder report's stop is showing
            SetCommand5Running();
            stopShown = true;
        });
        values = CollectFileValues(ReportOptions, CurrentFile, LookAtFile(CurrentFile), progress.FileWait(),
                                   &abandonFile_, expected ? std::optional(expected->kind) : std::nullopt);
        const std::u16string block = BuildReportBlock(ReportOptions, values, ShownConverter(),
                                                      expected ? SingleFileVerdict(values, *expected) : std::nullopt);
        AppendAfterPending(Text1, unshown_, block);
    }
    --fileReports_;
    if (!FolderReportPendingOrRunning()) {
        StopRequested = false;  // a stop of this file is spent; no folder report is to see it
        if (stopShown && hwnd_) SetCommand5Idle();
    }
    if (closeAfterReport_ && hwnd_ && !ReportRunning()) ::PostMessageW(hwnd_, WM_CLOSE, 0, 0);
    return values;
}

void Common_MD5_View::ReportOrQueueFolder(const std::u16string& folder) {
    // One folder report (or verification) at a time: the list of files is
    // shared. Another folder waits its turn.
    if (folderReportRunning_) {
        queued_.push_back({folder, false});
        return;
    }
    CurrentFolder = folder;
    ReportFolder();
}

void Common_MD5_View::ReportFolder() {
    ReportInTurn([this] { return ReportOneFolder(); });
}

void Common_MD5_View::ReportInTurn(const std::function<bool()>& report) {
    if (folderReportRunning_) return;
    folderReportRunning_ = true;
    SetCommand5Running();
    // Folders and lists that arrived meanwhile follow, in their order, unless
    // one was stopped or the window is closing.
    bool go = report();
    while (go && hwnd_ && !queued_.empty()) {
        const QueuedReport next = queued_.front();
        queued_.pop_front();
        if (next.checksumList) {
            // Its block first, as when it came with nothing running; a list
            // that cannot be read has nothing to verify.
            CurrentFile = next.path;
            const FileValues block = ReportFile();
            go = !hwnd_ || closeAfterReport_ ? false : !block.md5 || VerifyOneList(next.path);
        } else {
            CurrentFolder = next.path;
            go = ReportOneFolder();
        }
    }
    queued_.clear();
    if (hwnd_) SetCommand5Idle();
    StopRequested = false;
    folderReportRunning_ = false;
    if (closeAfterReport_ && hwnd_ && !ReportRunning()) ::PostMessageW(hwnd_, WM_CLOSE, 0, 0);
}

bool Common_MD5_View::ReportOneFolder() {
    ReadReportOptions();
    FolderFiles.clear();
    // A large tree takes a while to list: the window goes on painting.
    RunWhilePainting([this] { ListFolderFiles(CurrentFolder, true, false); });

    bool finished = true;
    UnshownBlocks unshown(Text1, unshown_);
    ReportProgress progress(hwnd_);
    const WorkWait wait = progress.FileWait();
    const TextConverter shown = ShownConverter();
    // One expected value for the whole folder, read at its start.
    const std::optional<ExpectedValue> expected = ReadExpectedValue();
    const std::optional<DigestKind> expectedKind = expected ? std::optional(expected->kind) : std::nullopt;
    std::size_t matching = 0;
    // The next files are read and digested on workers meanwhile.
    std::optional<FilesAhead> ahead;
    ahead.emplace(FolderFiles, ReportOptions, 0, 0, expectedKind);
    // Values that take longer than a small file's: the window paints meanwhile.
    const auto waitForAhead = [](HANDLE ready) { WaitWhilePainting(ready, {}); };
    StartFolderRecord();
    for (std::size_t i = 0; i < FolderFiles.size(); ++i) {
        // Commands clicked meanwhile run here, the stop command among them;
        // they find every block reported so far in the box.
        if (unshown.ShowIfSeen() && !DoEvents()) {
            finished = false;
            break;
        }
        if (!hwnd_ || closeAfterReport_) {
            finished = false;
            break;
        }
        CurrentFile = FolderFiles[i];
        abandonFile_ = false;  // a stop lets the file whose turn it is finish
        // A single-file report in the yield may have changed the options:
        // the files ahead start over under the new ones.
        if (ahead->Options() != ReportOptions) {
            ahead.reset();
            ahead.emplace(FolderFiles, ReportOptions, i, 0, expectedKind);
        }
        std::optional<FileValues> values = ahead->Take(i, waitForAhead);
        if (!values)
            values = CollectFileValues(ReportOptions, CurrentFile, LookAtFile(CurrentFile), wait, &abandonFile_,
                                       expectedKind);
        if (closeAfterReport_) {
            finished = false;
            break;
        }
        std::optional<std::u16string> verdict;
        if (expected && (verdict = FolderFileVerdict(*values, *expected))) ++matching;
        unshown.Add(BuildReportBlock(ReportOptions, *values, shown, verdict));
        RecordFolderFile(*values);
        progress.SetFiles(i + 1, FolderFiles.size());
        if (OnFolderFileReported) OnFolderFileReported();
        if (StopRequested) {
            StopRequested = false;
            finished = false;
            break;
        }
    }
    // Workers still on files past a stop read their paths from the list:
    // they are let go before the list is.
    ahead.reset();
    // How many matched, for the files reported, even when stopped.
    if (expected && hwnd_ && !closeAfterReport_)
        unshown.Add(Shown(FolderVerdict(matching, *expected)) + kLineEnd + kLineEnd);
    if (hwnd_) unshown.Show();
    EndFolderRecord();
    FolderFiles.clear();
    return finished && !closeAfterReport_;
}

void Common_MD5_View::Command2_Click() {
    // A second folder report would share the first one's list; a second
    // browser would stack on the first.
    if (folderReportRunning_ || dialogOpen_ || closeAfterReport_) return;
    SetCommand5Running();
    std::u16string chosen;
    folderBrowsing_ = true;
    const bool picked = InDialog([&] { return BrowseFolder && BrowseFolder(hwnd_, chosen, kFolderPrompt, BIF_RETURNONLYFSDIRS); });
    folderBrowsing_ = false;
    if (picked && hwnd_ && !closeAfterReport_) {
        CurrentFolder = chosen;
        ReportFolder();
        EnableCopyAndClear();
    }
    if (hwnd_) SetCommand5Idle();
}

void Common_MD5_View::Command5_Click() {
    const std::u16string caption = Command5.Caption();
    if (caption == kStopCaption || caption == ConvertGbToBig5(kStopCaption)) {
        StopRequested = true;
        if (fileReports_ > 0) abandonFile_ = true;  // the single file being read
        queued_.clear();
        EnableCopyAndClear();
        SetCommand5Idle();
        return;
    }
    ::PostMessageW(hwnd_, WM_CLOSE, 0, 0);
}

void Common_MD5_View::SetCommand5Running() {
    Command5.SetCaption(Shown(kStopCaption));
    Command5.SetToolTipText(Shown(kStopToolTip));
}

void Common_MD5_View::SetCommand5Idle() {
    Command5.SetCaption(Shown(kCloseCaption));
    Command5.SetToolTipText(Shown(kCloseToolTip));
}

}  // namespace hv
