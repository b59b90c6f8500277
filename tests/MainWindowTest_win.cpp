// The main window as a user meets it: captions, hints, commands, the drop on
// the result box and the window's background, driven by the messages a
// user's actions produce. Dialogs and program launches are answered by the test.
#include <windows.h>
#include <commctrl.h>
#include <shlobj.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "app/Common_MD5_View.hpp"
#include "digest/folderwalk/FolderFiles.hpp"
#include "runtime/Clipboard_win.hpp"
#include "runtime/WideText_win.hpp"
#include "script/LanguageMode.hpp"
#include "tests/support/MainWindowFixture_win.hpp"
#include "tests/support/TestFiles_win.hpp"
#include "tests/support/TestSupport_win.hpp"

namespace hv {
namespace {

using testing::BuildTreePath;
using testing::PatternBytes;
using testing::PumpMessages;
using testing::ShellDrop;
using testing::ScratchFolder;

using testing::CurrentLocale;
using testing::NamesIn;

std::u16string WindowText(HWND hwnd) {
    // Holds 255 characters and the ending null, so longer titles are cut. The zeroed buffer gives
    // an empty string for a window without text.
    wchar_t text[256] = {};
    ::GetWindowTextW(hwnd, text, 256);
    return U16(text);
}

// The text the tooltip control really holds for a control.
std::u16string TipOf(HWND tips, HWND owner, const Control& control) {
    wchar_t text[256] = {};
    TTTOOLINFOW info{};
    // The tooltip control finds a tool by the owner window together with uId, which here is the
    // control's own handle. Both must match what the tool was registered with, otherwise the
    // zeroed buffer comes back as an empty string.
    info.cbSize = sizeof(info);
    info.hwnd = owner;
    info.uId = reinterpret_cast<UINT_PTR>(control.Hwnd());
    info.lpszText = text;
    ::SendMessageW(tips, TTM_GETTEXTW, 256, reinterpret_cast<LPARAM>(&info));
    return U16(text);
}

class MainWindowTest : public testing::MainWindowFixture {
protected:
    // Replaces the view's three ways out of the program, the file dialog, the launch and the
    // window drag, with lambdas that record what was asked. They are set after the base SetUp, so
    // nothing it does can overwrite them.
    void SetUp() override {
        MainWindowFixture::SetUp();
        view_.OpenFile = [this](HWND owner, const std::u16string& filter, std::u16string& path) {
            EXPECT_EQ(owner, view_.Hwnd());
            filters_.push_back(filter);
            // Answers are used up from the front, one per dialog. An empty queue and an empty
            // string both count as Cancel: {u"", second} makes the first dialog return false and
            // the second return true with a path.
            if (answers_.empty()) return false;
            path = answers_.front();
            answers_.erase(answers_.begin());
            return !path.empty();
        };
        view_.Launch = [this](const std::u16string& application, const std::u16string& line) {
            // Application and command line are joined with a bar so that one comparison checks
            // both. Returning true tells the view the program started, though nothing ran.
            launched_.push_back(application + u"|" + line);
            return true;
        };
        // Only the handle is noted, so a press on the background returns at once and the test can
        // count the drags.
        view_.StartWindowDrag = [this](HWND hwnd) { dragged_.push_back(hwnd); };
    }
    // Sent, so the command has run to its end when this returns, including any report it makes.
    void Click(const Control& c) { ::SendMessageW(c.Hwnd(), BM_CLICK, 0, 0); }
    // Hints are brought up to date when the pointer moves over a control, so a test must hover
    // before it reads the new text with Tip.
    void Hover(const Control& c) { ::SendMessageW(c.Hwnd(), WM_MOUSEMOVE, 0, MAKELPARAM(3, 3)); }
    // A tooltip is a top-level window owned by the main window, not a child of it, so it is looked
    // for among the thread's windows. The result is null when none is found.
    HWND FindTips() {
        search_ = {view_.Hwnd(), nullptr};
        ::EnumThreadWindows(::GetCurrentThreadId(), &MainWindowTest::MatchTips, reinterpret_cast<LPARAM>(&search_));
        return search_.found;
    }
    // Carries the owner to look for into the enumeration and the match back out, since the
    // callback receives only one LPARAM.
    struct Search {
        HWND owner, found;
    };
    // Static because Windows needs a plain function pointer. It returns TRUE even after a match,
    // so the enumeration runs to its end and the last match stands.
    static BOOL CALLBACK MatchTips(HWND hwnd, LPARAM lp) {
        auto* s = reinterpret_cast<Search*>(lp);
        wchar_t cls[64];
        ::GetClassNameW(hwnd, cls, 64);
        // The class name alone would also match tooltips of other windows on this thread, so the
        // owner has to agree as well.
        if (std::wstring(cls) == TOOLTIPS_CLASSW && ::GetWindow(hwnd, GW_OWNER) == s->owner) s->found = hwnd;
        return TRUE;
    }
    std::u16string Tip(const Control& c) { return TipOf(FindTips(), view_.Hwnd(), c); }

    std::vector<std::u16string> answers_, filters_, launched_;
    std::vector<HWND> dragged_;
    Search search_{};
};

TEST_F(MainWindowTest, TheDesignAtLoad) {
    // 1440 units to the inch at 96 pixels to the inch makes 15 units a pixel, so 7380 becomes 492
    // and the box's left edge of 200 becomes 13, the remainder dropped.
    const int tpp = 1440 / 96;
    RECT window{}, box{};
    ::GetWindowRect(view_.Hwnd(), &window);
    EXPECT_EQ(window.right - window.left, 7380 / tpp);
    EXPECT_EQ(window.bottom - window.top, 5085 / tpp);
    // WS_CAPTION is made of two bits, WS_BORDER and WS_DLGFRAME, so a result of 0 also rules out a
    // plain border.
    EXPECT_EQ((::GetWindowLongW(view_.Hwnd(), GWL_STYLE) & (WS_CAPTION | WS_THICKFRAME)), 0) << "no system frame";
    ::GetWindowRect(view_.Text1.Hwnd(), &box);
    ::MapWindowPoints(nullptr, view_.Hwnd(), reinterpret_cast<POINT*>(&box), 2);
    EXPECT_EQ(box.left, 200 / tpp);
    EXPECT_EQ(box.top, 600 / tpp);
    EXPECT_EQ(box.right - box.left, 6975 / tpp);
    EXPECT_EQ(view_.Check1.Value(), 1);
    EXPECT_EQ(view_.Check3.Value(), 0);
    EXPECT_EQ(view_.Check6.Value(), 0);
    EXPECT_FALSE(view_.Command3.Enabled());
    EXPECT_FALSE(view_.Command4.Enabled());
    EXPECT_FALSE(view_.Image1.Visible());
    EXPECT_FALSE(view_.Image2.Visible());
    EXPECT_TRUE(::SendMessageW(view_.Hwnd(), WM_GETICON, ICON_BIG, 0) != 0) << "the icon of Image2";
}

// Image4 has no picture and overlaps the corner of 打开: it covers nothing
// of the window, so the button shows whole; an image with a picture covers its place.
TEST_F(MainWindowTest, AnImageWithoutAPictureDrawsNothing) {
    RECT box{};
    // An empty region and no region are different answers: NULLREGION means one was set that
    // covers nothing, while ERROR here means none was ever set.
    EXPECT_EQ(::GetWindowRgnBox(view_.Image4.Hwnd(), &box), NULLREGION);
    EXPECT_EQ(::GetWindowRgnBox(view_.Image1.Hwnd(), &box), ERROR) << "no region: its whole rectangle";
}

TEST_F(MainWindowTest, CaptionsAndHintsFollowTheLanguageMode) {
    struct Case {
        const char* locale;
        std::u16string command1, command5, check4, hint1, hintCheck3, hint2;
    };
    const Case cases[] = {
        // Not Chinese: no caption converted, the English tooltips stay, check boxes show none.
        {"en_US.UTF-8", u"打开", u"关闭", u"修改时间.", u"Open File", u"", u"Open Folder"},
        {"zh_CN.UTF-8", u"打开", u"关闭", u"修改时间.", u"打开文件", u"显示CRC32值", u"打开目录"},
        {"zh_TW.UTF-8", u"打開", u"關閉", u"修改時間.", u"打開文件", u"顯示CRC32值", u"打開目錄"},
    };
    for (const auto& c : cases) {
        // Just one row fits the locale the process runs under, and the test returns after it. All
        // three rows are covered only by running the program once per locale; any other locale is
        // reported as skipped.
        if (CurrentLocale() != c.locale) continue;
        EXPECT_EQ(WindowText(view_.Hwnd()), u"Hashvane2012");
        EXPECT_EQ(view_.Command1.Caption(), c.command1);
        EXPECT_EQ(view_.Command5.Caption(), c.command5);
        EXPECT_EQ(view_.Check4.Caption(), c.check4);
        EXPECT_EQ(Tip(view_.Command1), u"Open File") << "the form's tooltip until the first hover";
        // All three are hovered before any text is read, so a hint written to the wrong control
        // would show up.
        Hover(view_.Command1);
        Hover(view_.Check3);
        Hover(view_.Command2);
        EXPECT_EQ(Tip(view_.Command1), c.hint1);
        EXPECT_EQ(Tip(view_.Check3), c.hintCheck3);
        EXPECT_EQ(Tip(view_.Command2), c.hint2);
        EXPECT_EQ(view_.Command1.ToolTipText(), c.hint1);
        return;
    }
    GTEST_SKIP() << "no expectation for " << CurrentLocale();
}

// Cases that hold under zh_CN alone.
using MainWindowTestZhCN = MainWindowTest;

// MainWindowTestZhCN is the same class as MainWindowTest under another name. The test framework
// lists these tests under that name, so a filter can choose them for a Chinese run; the body
// itself does not check the locale.
TEST_F(MainWindowTestZhCN, CloseButtonHintFollowsItsCaptionDuringAFolderReport) {
    const auto root = scratch_.MakeFolder(u"tree");
    // The folder needs at least one file, because the hint is captured in the callback made for a
    // reported file.
    scratch_.Write(u"tree\\a", {});
    std::u16string during;
    // The caption that the hint follows lasts only while ReportFolder runs, so the hint is read
    // inside the callback and kept for checking afterwards.
    view_.OnFolderFileReported = [&] {
        Hover(view_.Command5);
        during = Tip(view_.Command5);
    };
    view_.CurrentFolder = root;
    view_.ReportFolder();
    EXPECT_EQ(during, u"结束运行");
    Hover(view_.Command5);
    EXPECT_EQ(Tip(view_.Command5), u"关闭退出");
    Hover(view_.Command8);
    EXPECT_EQ(Tip(view_.Command8), view_.Command8.Caption()) << "its hint is its caption";
}

// All hovered first, then all read: a hint that lands on another control shows.
TEST_F(MainWindowTestZhCN, EveryButtonAndBoxShowsItsOwnHint) {
    // The control member is a reference, so each row points at the view's own control and its
    // window handle.
    const struct {
        const char* name;
        const Control& control;
        std::u16string hint;
    } cases[] = {
        {"Command1", view_.Command1, u"打开文件"},     {"Command2", view_.Command2, u"打开目录"},
        {"Command3", view_.Command3, u"复制内容"},     {"Command4", view_.Command4, u"清除内容"},
        {"Command5", view_.Command5, u"关闭退出"},     {"Command6", view_.Command6, u"比较两个文件"},
        {"Command7", view_.Command7, u"更多实用工具"}, {"Command8", view_.Command8, u"关于作者"},
        {"Check1", view_.Check1, u"显示MD5值"},        {"Check2", view_.Check2, u"显示SHA1值"},
        {"Check3", view_.Check3, u"显示CRC32值"},      {"Check4", view_.Check4, u"显示修改时间"},
        {"Check5", view_.Check5, u"显示文件大小"},     {"Check6", view_.Check6, u"显示文件版本"},
    };
    for (const auto& c : cases) Hover(c.control);
    for (const auto& c : cases) EXPECT_EQ(Tip(c.control), c.hint) << c.name;
}

// Cases that hold under en_US alone.
using MainWindowTestEnUS = MainWindowTest;

TEST_F(MainWindowTestEnUS, CheckBoxesToggleButTheMd5BoxStaysChecked) {
    // The click leaves the value at 1, whereas the same click on Check3 goes from 0 to 1 and back
    // to 0.
    Click(view_.Check1);
    EXPECT_EQ(view_.Check1.Value(), 1);
    Click(view_.Check3);
    EXPECT_EQ(view_.Check3.Value(), 1);
    Click(view_.Check3);
    EXPECT_EQ(view_.Check3.Value(), 0);
}

TEST_F(MainWindowTestEnUS, OpenCopyAndClear) {
    const auto file = scratch_.Write(u"one.txt", {'a', 'b', 'c'});
    answers_ = {file};
    Click(view_.Command1);
    // Stops the test before filters_[0] is read if no dialog was opened.
    ASSERT_EQ(filters_.size(), 1u);
    EXPECT_EQ(filters_[0], u"Exe File (*.exe;*.dll;*.ocx)|*.exe;*.dll;*.ocx|File (*.*)|*.*");
    EXPECT_EQ(NamesIn(view_.Text1.Text()), (std::vector<std::u16string>{file}));
    EXPECT_TRUE(view_.Command3.Enabled());
    EXPECT_TRUE(view_.Command4.Enabled());

    Click(view_.Command3);
    EXPECT_EQ(ClipboardText(nullptr), view_.Text1.Text());

    Click(view_.Command4);
    EXPECT_EQ(view_.Text1.Text(), u"");
    EXPECT_FALSE(view_.Command3.Enabled());
    EXPECT_FALSE(view_.Command4.Enabled());

    // The first click used up the only answer. Without a new one, this dialog would count as
    // cancelled and no report would follow.
    answers_ = {file};
    Click(view_.Command1);
    EXPECT_TRUE(view_.Command3.Enabled()) << "the next report enables them again";
}

TEST_F(MainWindowTestEnUS, OpenGivesAFolderToTheFolderReport) {
    const auto root = scratch_.MakeFolder(u"picked");
    const auto inside = scratch_.Write(u"picked\\x", {});
    answers_ = {root};
    Click(view_.Command1);
    EXPECT_EQ(NamesIn(view_.Text1.Text()), (std::vector<std::u16string>{inside}));
    EXPECT_TRUE(view_.Command3.Enabled());
}

TEST_F(MainWindowTestEnUS, CompareWithTheFirstDialogCancelled) {
    const auto second = scratch_.Write(u"second", {});
    answers_ = {u"", second};
    Click(view_.Command6);
    EXPECT_EQ(filters_.size(), 2u) << "a cancelled first dialog does not skip the second";
    EXPECT_EQ(NamesIn(view_.Text1.Text()), (std::vector<std::u16string>{second}));

    const auto a = scratch_.Write(u"a", {'1'});
    const auto b = scratch_.Write(u"b", {'2'});
    // Emptied so that only the names from the second comparison can be found in the box.
    view_.Text1.SetText(u"");
    answers_ = {a, b};
    Click(view_.Command6);
    EXPECT_EQ(NamesIn(view_.Text1.Text()), (std::vector<std::u16string>{a, b}));
}

TEST_F(MainWindowTestEnUS, CloseButtonClosesOnlyWhenItSaysClose) {
    const auto root = scratch_.MakeFolder(u"running");
    scratch_.Write(u"running\\one", {});
    scratch_.Write(u"running\\two", {});
    int reported = 0;
    view_.OnFolderFileReported = [&] {  // while a folder report runs, the button reads 结束
        // Only the first file triggers the click. Later calls would still be counted, so the final
        // value of 1 proves that the stop kept the second file from being reported.
        if (++reported != 1) return;
        ASSERT_EQ(view_.Command5.Caption(), u"结束");
        Click(view_.Command5);
        // Pumping inside the callback gives a wrongly requested close the chance to happen before
        // the window is checked.
        PumpMessages();
        EXPECT_TRUE(::IsWindow(view_.Hwnd()));
        EXPECT_TRUE(view_.StopRequested);
        EXPECT_EQ(view_.Command5.Caption(), u"关闭");
        EXPECT_TRUE(view_.Command3.Enabled());
    };
    view_.CurrentFolder = root;
    view_.ReportFolder();
    EXPECT_EQ(reported, 1);
    EXPECT_TRUE(::IsWindow(view_.Hwnd()));

    // The same button, now reading 关闭 again, ends the window once the queue is emptied.
    Click(view_.Command5);
    PumpMessages();
    EXPECT_EQ(view_.Hwnd(), nullptr);
}

TEST_F(MainWindowTestEnUS, AboutTheAuthorStartsExplorerByItsFullPath) {
    Click(view_.Command8);
    ASSERT_EQ(launched_.size(), 1u);
    // The Windows folder is asked for at run time, so the expected path holds wherever the system
    // is installed.
    wchar_t windows[MAX_PATH];
    ::GetWindowsDirectoryW(windows, MAX_PATH);
    EXPECT_EQ(launched_[0], U16(windows) + u"\\explorer.exe|explorer  https://www.hashvane.example/");
}

TEST_F(MainWindowTestEnUS, DropsGiveOneReportPerItemInTheirOrder) {
    const auto file = scratch_.Write(u"dropped.txt", {'x'});
    const auto folder = scratch_.MakeFolder(u"dropped-folder");
    const auto inner1 = scratch_.Write(u"dropped-folder\\1", {});
    const auto inner2 = scratch_.Write(u"dropped-folder\\2", {});
    // Join only builds the path and creates nothing, so this item is missing from the disk when it
    // is dropped.
    const auto nothing = scratch_.Join(u"names-nothing");

    ::PostMessageW(view_.Text1.Hwnd(), WM_DROPFILES, reinterpret_cast<WPARAM>(ShellDrop({file})), 0);
    // The drop is posted, so the report is made only when the queue is pumped.
    PumpMessages();
    EXPECT_EQ(NamesIn(view_.Text1.Text()), (std::vector<std::u16string>{file}));
    EXPECT_TRUE(view_.Command3.Enabled());

    view_.Text1.SetText(u"");
    ::PostMessageW(view_.Text1.Hwnd(), WM_DROPFILES, reinterpret_cast<WPARAM>(ShellDrop({folder})), 0);
    PumpMessages();
    EXPECT_EQ(NamesIn(view_.Text1.Text()), (std::vector<std::u16string>{inner1, inner2})) << "no block for the folder";

    view_.Text1.SetText(u"");
    ::PostMessageW(view_.Text1.Hwnd(), WM_DROPFILES, reinterpret_cast<WPARAM>(ShellDrop({nothing, folder, file})), 0);
    PumpMessages();
    // The folder's place in the drop is taken by its two files, so three items give four names in
    // the order they were dropped.
    EXPECT_EQ(NamesIn(view_.Text1.Text()), (std::vector<std::u16string>{nothing, inner1, inner2, file}));
    EXPECT_NE(view_.Text1.Text().find(u"文件名称：" + nothing + u"\r\n文件不存在\r\n\r\n文件名称："), std::u16string::npos)
        << "a path that names nothing gives its name line, says so, and the blank line";
}

TEST_F(MainWindowTestEnUS, TheBackgroundMovesTheWindowAndADoubleClickClosesIt) {
    ::SendMessageW(view_.Hwnd(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
    ::SendMessageW(view_.Hwnd(), WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(5, 5));
    // Two presses were sent and one handle was recorded, so the right button started no drag.
    EXPECT_EQ(dragged_, (std::vector<HWND>{view_.Hwnd()})) << "the left button only";
    ::SendMessageW(view_.Hwnd(), WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(5, 5));
    // The handle is read only after the queue is empty, so that a close which was posted has been
    // carried out.
    PumpMessages();
    EXPECT_EQ(view_.Hwnd(), nullptr);
}

}  // namespace
}  // namespace hv
