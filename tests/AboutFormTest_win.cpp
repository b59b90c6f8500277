// The more-tools window, opened by the main window's more-tools command:
// texts and hints by language mode, its held size, links, the suggestion
// mail, and every way back to the main window.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "about/Common_About_Form.hpp"
#include "app/Common_MD5_View.hpp"
#include "runtime/EventLoop_win.hpp"
#include "runtime/ScopedWin.hpp"
#include "runtime/SystemColours_win.hpp"
#include "runtime/WideText_win.hpp"
#include "script/LanguageMode.hpp"
#include "tests/support/TestFiles_win.hpp"
#include "tests/support/TestSupport_win.hpp"

namespace hv {
namespace {

using testing::CurrentLocale;
using testing::PumpMessages;

// Drives the more-tools window with messages sent to its controls and reads back captions, focus,
// highlights, visibility and the calls its replaced hooks recorded. SetUp builds a main window,
// opens the second one by clicking Command7, then replaces the hooks that launch programs, open
// mail, read the date and drag. What would have been launched or mailed gathers in launched_ and
// mails_ in call order. A case that closes the window must fetch about_ again before using it,
// since AboutForm() returns null after the close.
class AboutFormTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Cleared before the window is created, and again in TearDown, so a mode set by one test
        // does not reach the next.
        LanguageMode.clear();
        ASSERT_TRUE(main_.Create());
        ::ShowWindow(main_.Hwnd(), SW_SHOW);
        ::SendMessageW(main_.Command7.Hwnd(), BM_CLICK, 0, 0);
        about_ = main_.AboutForm();
        // A fatal check: the hooks below are set through this pointer, and a failure here also
        // keeps the test body from running.
        ASSERT_NE(about_, nullptr);
        // Records the command line and starts nothing. The program's path is only checked to
        // contain explorer.exe, so the expectations do not depend on where Windows is installed;
        // true reports a successful launch.
        about_->Launch = [this](const std::u16string& app, const std::u16string& line) {
            launched_.push_back(line);
            EXPECT_NE(app.find(u"explorer.exe"), std::u16string::npos);
            return true;
        };
        about_->OpenMail = [this](const std::u16string& link) { mails_.push_back(link); };
        // A fixed day, so the date line of the suggestion mail can be compared as exact text.
        about_->Today = [] {
            SYSTEMTIME t{};
            t.wYear = 2012;
            t.wMonth = 5;
            t.wDay = 3;
            return t;
        };
        about_->StartWindowDrag = [](HWND) {};
    }
    void TearDown() override {
        if (main_.Hwnd()) ::DestroyWindow(main_.Hwnd());
        PumpMessages();
        LanguageMode.clear();
    }
    // SendMessage returns once the click has been handled, so results can be checked on the next
    // line.
    static void Click(const Control& c) { ::SendMessageW(c.Hwnd(), BM_CLICK, 0, 0); }
    static void ClickLabel(const Control& c) {
        ::SendMessageW(c.Hwnd(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(2, 2));
        ::SendMessageW(c.Hwnd(), WM_LBUTTONUP, 0, MAKELPARAM(2, 2));
    }
    static void Hover(const Control& c) { ::SendMessageW(c.Hwnd(), WM_MOUSEMOVE, 0, MAKELPARAM(2, 2)); }
    // Messages still posted by the close are handled before looking. Both halves must hold: the
    // main window has let go of its form and is visible again.
    bool AboutClosedAndMainBack() {
        PumpMessages();
        return main_.AboutForm() == nullptr && ::IsWindowVisible(main_.Hwnd());
    }

    Common_MD5_View main_;
    // Borrowed from main_, so the fixture does not delete it.
    Common_About_Form* about_ = nullptr;
    std::vector<std::u16string> launched_, mails_;
};

TEST_F(AboutFormTest, TheMoreToolsCommandSwapsTheWindows) {
    EXPECT_FALSE(::IsWindowVisible(main_.Hwnd()));
    EXPECT_TRUE(::IsWindowVisible(about_->Hwnd()));
    RECT r{};
    ::GetWindowRect(about_->Hwnd(), &r);
    // 15 twips make a pixel at 96 DPI. Adding 7 rounds to the nearest pixel: 6507 / 15 gives 433,
    // while 4290 / 15 is exactly 286.
    EXPECT_EQ(r.right - r.left, (6500 + 7) / 15) << "held at 6500 x 4290 twips";
    EXPECT_EQ(r.bottom - r.top, 4290 / 15);
    ::SetWindowPos(about_->Hwnd(), nullptr, 0, 0, 600, 500, SWP_NOMOVE | SWP_NOZORDER);
    ::GetWindowRect(about_->Hwnd(), &r);
    EXPECT_EQ(r.right - r.left, (6500 + 7) / 15) << "every resize ends at the held size";
    // The check box is hidden and starts at 1; EveryWayOfClosingBringsTheMainWindowBack sets it to
    // 0 to close the window.
    EXPECT_FALSE(about_->Check100.Visible());
    EXPECT_EQ(about_->Check100.Value(), 1);
}

TEST_F(AboutFormTest, TextsAndButtonHintsFollowTheLanguageMode) {
    struct Case {
        const char* locale;
        std::u16string command1, label5, hint2;
    };
    const Case cases[] = {
        {"en_US.UTF-8", u"官方网站", u"一键下载 Oakhollow.", u""},
        {"zh_CN.UTF-8", u"官方网站", u"一键下载 Oakhollow.", u"返回主窗体"},
        {"zh_TW.UTF-8", u"官方網站", u"一鍵下載 Oakhollow.", u"返回主窗體"},
    };
    // One run has one locale, so at most one row is checked; a locale without a row skips the test
    // instead of passing unchecked.
    for (const auto& c : cases) {
        if (CurrentLocale() != c.locale) continue;
        EXPECT_EQ(about_->Command1.Caption(), c.command1);
        EXPECT_EQ(about_->Label5.Caption(), c.label5);
        // The hover comes before the hint is read, as hints are set by language mode when the
        // pointer moves over a control. Under en_US the expected hint is empty.
        Hover(about_->Command2);
        EXPECT_EQ(about_->Command2.ToolTipText(), c.hint2);
        return;
    }
    GTEST_SKIP() << "no expectation for " << CurrentLocale();
}

// Cases that hold under en_US alone.
using AboutFormTestEnUS = AboutFormTest;

TEST_F(AboutFormTestEnUS, LinksOpenThroughExplorer) {
    Click(about_->Command1);
    Click(about_->Command3);
    ClickLabel(about_->Label1);
    ClickLabel(about_->Label5);
    ClickLabel(about_->Label3);  // no link
    // Five clicks, four entries: comparing the whole list also proves that Label3 launched
    // nothing. These lines have two spaces after explorer, the mail label's has one.
    EXPECT_EQ(launched_, (std::vector<std::u16string>{
                             u"explorer  https://forum.oakhollow.example",
                             u"explorer  https://downloads.example.com/tools/oakhollow2013.html",
                             u"explorer  https://shop.oakhollow.example",
                             u"explorer  https://downloads.example.com/tools/oakhollow2013.html"}));
}

TEST_F(AboutFormTest, TheSuggestionMailByTheSystemsLanguage) {
    // Today's 2012-5-3 appears without leading zeros.
    const std::u16string cn = u"mailto:author@oakhollow.example?subject=关于Oakhollow的建议&body=向您提出以下建议:"
                              u"\r\n\r\n\r\n                    2012 年 5 月 3 日";
    ClickLabel(about_->Label4);
    if (CurrentLocale() == "zh_CN.UTF-8") {
        EXPECT_EQ(mails_, (std::vector<std::u16string>{cn}));
    } else if (CurrentLocale() == "zh_TW.UTF-8") {
        // Fatal, because the next line reads the first element.
        ASSERT_EQ(mails_.size(), 1u);
        EXPECT_NE(mails_[0].find(u"關於Oakhollow的建議"), std::u16string::npos) << "converted as a whole";
    } else {
        EXPECT_TRUE(mails_.empty()) << "no mail on a system that is not Chinese";
    }
    EXPECT_EQ(launched_, (std::vector<std::u16string>{u"explorer https://forum.oakhollow.example"}))
        << "the forum page in every case";
}

// Cases that hold under zh_CN alone.
using AboutFormTestZhCN = AboutFormTest;

// Windows sends WM_LBUTTONDBLCLK in place of the second button-down, so a label that acted on
// WM_LBUTTONDOWN alone would count one click here.
TEST_F(AboutFormTestZhCN, ADoubleClickOnTheMailLabelRunsTheMailTwice) {
    const HWND label = about_->Label4.Hwnd();
    ::SendMessageW(label, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(2, 2));
    ::SendMessageW(label, WM_LBUTTONUP, 0, MAKELPARAM(2, 2));
    ::SendMessageW(label, WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(2, 2));
    ::SendMessageW(label, WM_LBUTTONUP, 0, MAKELPARAM(2, 2));
    EXPECT_EQ(mails_.size(), 2u);
    EXPECT_EQ(launched_.size(), 2u);
}

// The second move goes to the form itself, not to a label, and that is what puts the light out.
TEST_F(AboutFormTest, LabelsLightUpUnderThePointerUntilItMovesOverTheBackground) {
    Hover(about_->Label2);
    EXPECT_TRUE(about_->Highlighted(2));
    ::SendMessageW(about_->Hwnd(), WM_MOUSEMOVE, 0, MAKELPARAM(3, 3));
    EXPECT_FALSE(about_->Highlighted(2));
}

// With high contrast on, a lit label is drawn in the system's link colour
// on the system's background, never in a colour of our own.
TEST_F(AboutFormTest, UnderHighContrastALitLabelTakesTheSystemsColours) {
    Hover(about_->Label2);
    ASSERT_TRUE(about_->Highlighted(2));
    const ScopedWindowDc screen(about_->Label2.Hwnd());
    const MemoryDc memory(screen.Get(), 8, 8);
    // Asks the form for its colours directly, without painting. The form sets the text colour on
    // the memory DC, where it can be read back, and returns the background brush.
    const auto colourFor = [&] {
        return ::SendMessageW(about_->Hwnd(), WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(memory.Get()),
                              reinterpret_cast<LPARAM>(about_->Label2.Hwnd()));
    };
    colourFor();
    ASSERT_EQ(::GetTextColor(memory.Get()), RGB(0, 0, 0xFF)) << "our blue, high contrast off";
    ReplaceHighContrastQuery([] { return true; });
    const LRESULT brush = colourFor();
    // Put back before the checks, so the replacement does not outlast this call.
    ReplaceHighContrastQuery(nullptr);
    EXPECT_EQ(::GetTextColor(memory.Get()), ::GetSysColor(COLOR_HOTLIGHT));
    // GetSysColorBrush returns a brush the system owns and shares, so comparing handles is enough.
    EXPECT_EQ(brush, reinterpret_cast<LRESULT>(::GetSysColorBrush(COLOR_BTNFACE)));
}

// Without a mouse: the window opens with the focus on 返回; Tab goes round
// the links and the commands in the order they stand, Shift+Tab back; a
// link with the focus is lit and Enter or Space opens it; Enter presses the
// focused command; Esc goes back to the main window.
TEST_F(AboutFormTestEnUS, TheKeysGoRoundItAsADialogsDo) {
    // The key is posted to whatever has the focus at that moment and handled by DoEvents, so the
    // modifiers must stay set until DoEvents returns.
    const auto press = [](WPARAM key, bool shift = false) {
        testing::SetModifiers(shift, false);
        testing::PostKey(::GetFocus(), key);
        DoEvents();
        testing::SetModifiers(false, false);
    };
    // Listed in Tab order. The focus starts on Command2, the last entry, so the first Tab wraps
    // round to Label1 and the seventh returns to Command2.
    const std::vector<std::pair<const Control*, const char*>> named = {
        {&about_->Label1, "Label1"},     {&about_->Label2, "Label2"},     {&about_->Label4, "Label4"},
        {&about_->Label5, "Label5"},     {&about_->Command1, "Command1"}, {&about_->Command3, "Command3"},
        {&about_->Command2, "Command2"}};
    const auto focused = [&]() -> std::string {
        for (const auto& [control, name] : named)
            if (control->Hwnd() == ::GetFocus()) return name;
        return "another";
    };
    ASSERT_EQ(focused(), "Command2") << "the window opens with the focus on 返回";
    for (const auto& [control, name] : named) {
        press(VK_TAB);
        EXPECT_EQ(focused(), name);
    }
    press(VK_TAB, true);
    EXPECT_EQ(focused(), "Command3") << "Shift+Tab goes back";

    // From Command3, three Tabs pass Command2 and Label1 and stop on Label2.
    for (int i = 0; i < 3; ++i) press(VK_TAB);
    ASSERT_EQ(focused(), "Label2");
    EXPECT_TRUE(about_->Highlighted(2)) << "a link with the focus is lit";
    ::SendMessageW(about_->Hwnd(), WM_MOUSEMOVE, 0, MAKELPARAM(3, 3));
    EXPECT_TRUE(about_->Highlighted(2)) << "and stays lit when the pointer moves over the background";
    press(VK_TAB);
    EXPECT_FALSE(about_->Highlighted(2));
    press(VK_RETURN);  // Label4: the suggestion mail and the forum
    press(VK_TAB);
    press(VK_SPACE);  // Label5: the download page
    press(VK_TAB);
    press(VK_RETURN);  // Command1: the forum
    EXPECT_EQ(launched_, (std::vector<std::u16string>{u"explorer https://forum.oakhollow.example",
                                                      u"explorer  https://downloads.example.com/tools/oakhollow2013.html",
                                                      u"explorer  https://forum.oakhollow.example"}));

    // To the back and to the front again, as another window comes and goes:
    // the focus is where it was.
    ::SendMessageW(about_->Hwnd(), WM_ACTIVATE, WA_INACTIVE, 0);
    ::SetFocus(about_->Hwnd());
    // Command1 was the last control focused, by the Tab before the final Enter.
    EXPECT_EQ(focused(), "Command1") << "the focus given to the window goes on to the control that had it";
    press(VK_ESCAPE);
    EXPECT_TRUE(AboutClosedAndMainBack());
}

TEST_F(AboutFormTestEnUS, EveryWayOfClosingBringsTheMainWindowBack) {
    Click(about_->Command2);
    EXPECT_TRUE(AboutClosedAndMainBack());

    // True only if the main window is hidden again, so the next way of closing cannot pass on
    // visibility left from the last one.
    const auto reopen = [this] {
        ::SendMessageW(main_.Command7.Hwnd(), BM_CLICK, 0, 0);
        about_ = main_.AboutForm();
        return about_ != nullptr && !::IsWindowVisible(main_.Hwnd());
    };
    ASSERT_TRUE(reopen());
    ::SendMessageW(about_->Hwnd(), WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(3, 3));
    EXPECT_TRUE(AboutClosedAndMainBack());

    ASSERT_TRUE(reopen());
    about_->Check100.SetValue(0);
    // The handler is called directly, because the box is hidden and setting its value is not a
    // click.
    about_->Check100_Click();
    EXPECT_TRUE(AboutClosedAndMainBack());

    ASSERT_TRUE(reopen());
    ::SendMessageW(about_->Hwnd(), WM_CLOSE, 0, 0);  // as the system closes it
    EXPECT_TRUE(AboutClosedAndMainBack());
}

}  // namespace
}  // namespace hv
