// The main window's reports: one file, a folder tree, and the folder command
// with its stop protocol.
#include <shlobj.h>

#include "app/Common_MD5_View.hpp"
#include "app/MainDesign.hpp"
#include "app/ReportProgress_win.hpp"
#include "digest/FileReport.hpp"
#include "digest/FolderFiles.hpp"
#include "digest/ListFolderFiles.hpp"
#include "runtime/EventLoop_win.hpp"
#include "script/Hanshift_Module.hpp"

namespace hv {

using namespace main_design;

namespace {

// Blocks of a folder report on their way into the result box. An edit control
// rebuilds more than the appended text on every change, so blocks go in
// together: whenever something waits that could run a command (input, a
// posted or sent message, a timer) and at least every tenth of a second. No
// command ever sees the box without the blocks reported before it ran.
class UnshownBlocks {
public:
    explicit UnshownBlocks(TextBox& box) : box_(box), shown_(::GetTickCount64()) {}

    void Add(const std::u16string& block) { text_ += block; }

    void ShowIfSeen() {
        const DWORD waiting = HIWORD(::GetQueueStatus(QS_INPUT | QS_POSTMESSAGE | QS_SENDMESSAGE | QS_TIMER | QS_HOTKEY));
        if (waiting != 0 || ::GetTickCount64() - shown_ >= kShowEveryMs) Show();
    }

    void Show() {
        shown_ = ::GetTickCount64();
        if (text_.empty()) return;
        WindowUpdateLock lock(box_.Hwnd());
        box_.Append(text_);
        box_.MoveCaretToEnd();
        text_.clear();
    }

private:
    static constexpr ULONGLONG kShowEveryMs = 100;
    TextBox& box_;
    std::u16string text_;
    ULONGLONG shown_;
};

}  // namespace

void Common_MD5_View::ReadReportOptions() {
    ReportOptions = hv::ReportOptions{Check1.Value(), Check2.Value(), Check3.Value(),
                                      Check4.Value(), Check5.Value(), Check6.Value()};
}

void Common_MD5_View::ReportFile() {
    ReadReportOptions();
    // The window goes on painting while a large file is read; input waits
    // until the block is in the box.
    ReportProgress progress(hwnd_);
    const std::u16string block = ComposeFileReport(ReportOptions, CurrentFile, ShownConverter(), progress.FileWait());
    WindowUpdateLock lock(Text1.Hwnd());
    Text1.Append(block);
    Text1.MoveCaretToEnd();
}

void Common_MD5_View::ReportFolder() {
    // One folder report at a time: the list of files is shared.
    if (folderReportRunning_) return;
    folderReportRunning_ = true;
    SetCommand5Running();
    ReadReportOptions();
    FolderFiles.clear();
    // A large tree takes a while to list: the window goes on painting.
    RunWhilePainting([this] { ListFolderFiles(CurrentFolder, true, false); });

    UnshownBlocks unshown(Text1);
    ReportProgress progress(hwnd_);
    const WorkWait wait = progress.FileWait();
    for (std::size_t i = 0; i < FolderFiles.size(); ++i) {
        // Commands clicked meanwhile run here, the stop command among them;
        // they find every block reported so far in the box.
        unshown.ShowIfSeen();
        if (!DoEvents() || !hwnd_) break;
        CurrentFile = FolderFiles[i];
        unshown.Add(ComposeFileReport(ReportOptions, CurrentFile, ShownConverter(), wait));
        progress.SetFiles(i + 1, FolderFiles.size());
        if (OnFolderFileReported) OnFolderFileReported();
        if (StopRequested) {
            StopRequested = false;
            break;
        }
    }
    if (hwnd_) unshown.Show();
    if (hwnd_) SetCommand5Idle();
    StopRequested = false;
    FolderFiles.clear();
    folderReportRunning_ = false;
    if (closeAfterReport_ && hwnd_) {
        closeAfterReport_ = false;
        ::PostMessageW(hwnd_, WM_CLOSE, 0, 0);
    }
}

void Common_MD5_View::Command2_Click() {
    if (folderReportRunning_) return;  // a second folder report would share the first one's list
    SetCommand5Running();
    std::u16string chosen;
    if (BrowseFolder && BrowseFolder(hwnd_, chosen, kFolderPrompt, BIF_RETURNONLYFSDIRS)) {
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
