#pragma once
// Common_MD5_View: the main window. No system frame; caption "Hashvane2012";
// design size 7380 x 5085 twips, centred on the screen. It holds the result
// box, the six check boxes that choose the report lines and eight commands.
#include <windows.h>
#include <shellapi.h>

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/UserSettings_win.hpp"
#include "digest/checksums/ChecksumList.hpp"
#include "digest/checksums/ReportedFolder.hpp"
#include "digest/ClipboardCheck.hpp"
#include "digest/DigestFanOut_win.hpp"
#include "digest/ReportBlock.hpp"
#include "runtime/Controls_win.hpp"
#include "runtime/ScopedWin.hpp"
#include "skin/SkinnedForm_win.hpp"

namespace hv {

class UnshownBlocks;
class ReportRun;

class Common_About_Form;

class Common_MD5_View : public SkinnedForm<Common_MD5_View> {
public:
    Common_MD5_View();
    ~Common_MD5_View() override;

    // Creates the window and its controls, hidden, and runs Form_Load.
    bool Create();
    void Show(int showCommand);

    LRESULT HandleMessage(UINT msg, WPARAM wp, LPARAM lp);

    // Controls, by their design names.
    TextBox Text1;
    CheckBox Check1, Check2, Check3, Check4, Check5, Check6;
    Control Command1, Command2, Command3, Command4, Command5, Command6, Command7, Command8;
    Control Image1, Image2, Image3, Image4;

    // Fields of the window.
    std::u16string CurrentFile;
    std::u16string CurrentFolder;
    bool StopRequested = false;
    ReportOptions ReportOptions;

    // Reports: one file (CurrentFile), or every file of CurrentFolder's tree.
    // A single file's report gives the values its block shows.
    FileValues ReportFile();
    void ReportFolder();
    // What the window is doing: one value. A folder report is pending while
    // its folder is being chosen; a single file reported in a longer run's
    // yield leaves the state the longer run's.
    enum class State { Idle, OneFile, Folder, List, Closing };
    State CurrentState() const { return state_; }
    // A folder report or a checksum list's verification runs: one at a time.
    bool FolderReportRunning() const { return LongRunRunning(); }
    // Folders and checksum lists opened or dropped while one runs, reported
    // and verified after it, in their order.
    struct QueuedReport {
        std::u16string path;
        bool checksumList = false;
    };
    const std::deque<QueuedReport>& QueuedReports() const { return queued_; }

    // A checksum list opened or dropped, after its own block: each of its
    // entries checked against the file it names (app/Common_MD5_View_Checksums_win.cpp).
    void VerifyChecksumList(const std::u16string& listPath);

    // The result box's context menu: the edit control's own commands (their
    // ids are the messages they send the box), then the two saves. A right
    // click shows what BuildResultBoxMenu builds and runs OnContextCommand
    // with the item chosen. The caller destroys the menu.
    static constexpr int kSaveReportCommand = 0x7F01;
    static constexpr int kSaveChecksumListCommand = 0x7F02;
    static constexpr int kWriteSha256Command = 0x7F03;
    // Where the remembered choices are read at the start and written when
    // one changes (a test points it elsewhere before Create).
    std::u16string SettingsFile = UserSettingsPath();
    // Whether every block carries its SHA-256 line (the menu's checked item).
    bool WritesSha256() const { return settings_.writeSha256; }
    HMENU BuildResultBoxMenu();
    void OnContextCommand(int id);
    // The values of the last folder report that ended, until the box is cleared.
    const ReportedFolder* FolderToSave() const { return folderToSave_.get(); }
    // The more-tools window while it is open, or null.
    Common_About_Form* AboutForm() const;

    // Handlers, by control and event.
    void Form_MouseDown(int button);
    void Form_DblClick();
    void Command1_Click();
    void Command2_Click();
    void Command3_Click();
    void Command4_Click();
    void Command5_Click();
    void Command6_Click();
    void Command7_Click();
    void Command8_Click();
    void Check1_Click();
    void Text1_OLEDragDrop(const std::vector<std::u16string>& paths);

    // Reports each path as a drop of them does: in their order, a folder as
    // its whole tree, one that comes during a folder report after it.
    void ReportPathsGiven(const std::vector<std::u16string>& paths);
    // The paths the program was started with: reported once the message
    // loop runs, so the window has painted first.
    void ReportPathsOnceRunning(std::vector<std::u16string> paths);
    // A report runs or given paths wait for theirs. Other programs ask
    // through WorkingQueryMessage() (app/WorkingQuery.hpp).
    bool Working() const { return ReportRunning() || !pathsOnceRunning_.empty(); }
    // How often a long report looks at the window's input (a click on the
    // stop command is served within it). 0: before every item.
    DWORD InputLookEveryMs = 10;

    // Hover hints: each control's row gives its hint; Command5's follows its caption.
    void Command5_MouseMove();

    // The outside of the window, replaceable where no user can answer it:
    // the modal dialogs and starting programs (the move loop is the form's).
    using FolderBrowser = std::function<bool(HWND owner, std::u16string& path, const std::u16string& prompt, UINT flags)>;
    using FileDialog = std::function<bool(HWND owner, const std::u16string& filter, std::u16string& path)>;
    using ProgramStarter = std::function<bool(const std::u16string& application, const std::u16string& commandLine)>;
    // The save dialog: `filterIndex` (1-based) goes in as the one preselected
    // and comes back as the one chosen.
    using SaveDialog = std::function<bool(HWND owner, const std::u16string& filter, const std::u16string& defaultName,
                                          const std::u16string& initialFolder, std::u16string& path, int& filterIndex)>;
    FolderBrowser BrowseFolder;
    FileDialog OpenFile;
    SaveDialog SaveFile;
    ProgramStarter Launch;
    // Called after each file of a folder report has its block, and after
    // each entry of a verification has its line.
    std::function<void()> OnFolderFileReported;
    std::function<void()> OnChecksumEntryVerified;

private:
    friend class SkinnedForm<Common_MD5_View>;
    bool CreateControls();
    void Form_Load();
    std::optional<LRESULT> ControlMessage(HWND control, int id, UINT msg, WPARAM wp, LPARAM lp);
    void ApplySkin();
    void Form_QueryUnload();
    void Form_Unload();
    void OnCommand(int id, int code);
    void OnControlMouseMove(int id);
    void OnTextDrop(HDROP drop);
    // Focus and keys (app/Common_MD5_View_Keys_win.cpp): the control that had
    // the focus gets it back when the window does, the first in tab order at
    // first; Enter presses the focused command.
    void OnActivate(bool active);
    void RestoreFocus();
    LRESULT DefaultCommand() const;
    // The dialog keys' move: to `to` itself (`isControl`), else to the next
    // control in tab order, or the previous when `to` is non-zero.
    void NextControl(WPARAM to, bool isControl);
    // Command5 acts as it read when pressed: what it showed at the press is
    // kept until the press has ended.
    std::optional<LRESULT> Command5Message(HWND control, UINT msg, WPARAM wp, LPARAM lp);
    // Keys that edit the result box, which wait while a file is read.
    static bool ChangesTheBox(UINT msg, WPARAM wp);
    // The window menu's commands a wait holds: the close, which acts at
    // once, and those that would start a loop of their own (the menu, a
    // move, a resize) inside the wait. Minimise and restore go on.
    static bool HeldDuringWaits(WPARAM sysCommand);
    static constexpr UINT kReportPathsOnceRunning = WM_APP + 1;
    void ReportPathsWaiting();

    void ReadReportOptions();
    // The hashes on the clipboard that reports check their files against.
    ExpectedValues ReadExpectedValues() const;
    // Command1's pick and report; the values when the pick was a file. With
    // `listsWaitTheirTurn`, a checksum list picked while a long report runs
    // is queued, block and verification, after it.
    std::optional<FileValues> PickAndReport(bool listsWaitTheirTurn = false);
    // Reports CurrentFolder's tree.
    void ReportOneFolder();
    void ReportOrQueueFolder(const std::u16string& folder);
    // Runs `report`, then the folders and lists that wait, until the window closes.
    void ReportInTurn(const std::function<void()>& report);
    // Verifies one list.
    void VerifyOneList(const std::u16string& listPath);
    // A run, from its start to its end: while it lives it is among the
    // runs a stop or a close reaches, and the window's state is its kind's
    // (unless a longer run's it is nested in).
    class RunScope;
    // The last folder report's values, for saving as a checksum list.
    void EndFolderRecord(ReportRun& run);
    void Text1_ContextMenu(LPARAM at);
    void SaveReport();
    void SaveChecksumList();
    // Writes `bytes` as `path`; a failure appends why to the box.
    bool SaveOrSayWhy(const std::u16string& path, const std::string& bytes);
    // A line of our own after the report, then a blank line.
    void AppendNote(const std::u16string& line);
    bool ReportRunning() const { return !runs_.empty(); }
    bool LongRunRunning() const;
    bool Closing() const { return state_ == State::Closing; }
    // Whether Command5 is the stop command now: while a folder report is
    // pending or a long run goes, until it is stopped.
    bool StopOffered() const;
    // Runs one of the modal dialogs, with the commands that open them held
    // off meanwhile: clicks that waited for a report must not stack a second
    // dialog on the first.
    template <class Dialog>
    bool InDialog(Dialog dialog);
    // Command5's caption and tooltip, as the state has them.
    void ShowCommand5();
    void EnableCopyAndClear();
    // The text as it is shown: converted in Traditional Chinese mode.
    static std::u16string Shown(const std::u16string& text);
    static TextConverter ShownConverter();

    ScopedFont reportFont_;  // the result box's
    HICON icon_ = nullptr;   // the window's and Image2's
    HICON smallIcon_ = nullptr;
    bool dialogOpen_ = false;
    UserSettings settings_;
    State state_ = State::Idle;
    // The runs going, outermost first (a single file in a longer run's yield
    // after it): a stop or a close reaches each.
    std::vector<ReportRun*> runs_;
    bool command5ShowsStop_ = false;  // what Command5 was last set to show
    // What Command5 showed when the press on it began, while the press lasts.
    std::optional<bool> command5PressedAsStop_;
    HWND lastFocus_ = nullptr;  // the control to give the focus back to
    // The text a long report holds back for the box, while one runs.
    UnshownBlocks* unshown_ = nullptr;
    std::deque<QueuedReport> queued_;
    std::shared_ptr<const ReportedFolder> folderToSave_;    // the last folder report's that ended
    std::vector<std::u16string> pathsOnceRunning_;
    std::unique_ptr<Common_About_Form> about_;
};

template <class Dialog>
bool Common_MD5_View::InDialog(Dialog dialog) {
    struct Open {
        bool& flag;
        explicit Open(bool& f) : flag(f) { flag = true; }
        ~Open() { flag = false; }
    } open(dialogOpen_);
    return dialog();
}

}  // namespace hv
