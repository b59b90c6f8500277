// The main window without a mouse and through a screen reader's eyes: keys
// posted as the keyboard posts them, through the program's own loop, and the
// result box's accessible object as another program reads it.
#include <windows.h>
#include <oleacc.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "app/Common_MD5_View.hpp"
#include "app/MainDesign.hpp"
#include "runtime/EventLoop_win.hpp"
#include "runtime/ScopedWin.hpp"
#include "runtime/WideText_win.hpp"
#include "script/LanguageMode.hpp"
#include "tests/support/MainWindowFixture_win.hpp"
#include "tests/support/TestFiles_win.hpp"
#include "tests/support/TestSupport_win.hpp"

namespace hv {
namespace {

using testing::kKeyUpBits;
using testing::PatternBytes;
using testing::PostKey;
using testing::SetModifiers;

// The focus of the window's thread, as another thread or program sees it.
HWND FocusOf(DWORD thread) {
    GUITHREADINFO info{};
    info.cbSize = sizeof(info);
    return ::GetGUIThreadInfo(thread, &info) ? info.hwndFocus : nullptr;
}

// Command5's captions as the language mode shows them.
std::u16string StopCaption() { return InTraditionalChineseMode() ? u"結束" : u"结束"; }
std::u16string CloseCaption() { return InTraditionalChineseMode() ? u"關閉" : u"关闭"; }

template <class Ready>
bool Within10s(Ready ready) {
    for (int i = 0; i < 2000 && !ready(); ++i) ::Sleep(5);
    return ready();
}

// A file of 20 GiB that is all holes: reading it takes long, storing it nothing.
std::u16string LongFile(const testing::ScratchFolder& scratch) {
    return scratch.WriteSparse(u"long.bin", 20LL << 30);
}

class MainWindowKeysTest : public testing::MainWindowFixture {
protected:
    void SetUp() override {
        MainWindowFixture::SetUp();
        view_.OpenFile = [this](HWND, const std::u16string&, std::u16string&) {
            ++dialogs_;
            return false;
        };
        view_.BrowseFolder = [this](HWND, std::u16string&, const std::u16string&, UINT) {
            ++dialogs_;
            return false;
        };
        view_.Show(SW_SHOWNORMAL);
        ::SetForegroundWindow(view_.Hwnd());
        testing::PumpMessages();
    }
    void TearDown() override {
        SetModifiers(false, false);
        MainWindowFixture::TearDown();
    }

    HWND Focus() const { return ::GetFocus(); }
    // Keys go to the window in front, and it has the focus; other test
    // programs' windows may have taken the front.
    void BringToFront() {
        if (::GetActiveWindow() == view_.Hwnd()) return;
        ::SetForegroundWindow(view_.Hwnd());
        testing::PumpMessages();
    }
    // One key on the focused control, through the program's loop.
    void Press(WPARAM key, bool shift = false, bool ctrl = false) {
        BringToFront();
        SetModifiers(shift, ctrl);
        PostKey(Focus(), key);
        DoEvents();
        SetModifiers(false, false);
    }
    std::string NameOf(HWND hwnd) const {
        for (const auto& [control, name] : Named())
            if (control->Hwnd() == hwnd) return name;
        return hwnd ? "another window" : "none";
    }
    std::vector<std::pair<const Control*, std::string>> Named() const {
        const Common_MD5_View& v = view_;
        return {{&v.Text1, "Text1"},       {&v.Check1, "Check1"},     {&v.Check2, "Check2"},
                {&v.Check3, "Check3"},     {&v.Check4, "Check4"},     {&v.Check5, "Check5"},
                {&v.Check6, "Check6"},     {&v.Command1, "Command1"}, {&v.Command2, "Command2"},
                {&v.Command3, "Command3"}, {&v.Command4, "Command4"}, {&v.Command5, "Command5"},
                {&v.Command6, "Command6"}, {&v.Command7, "Command7"}, {&v.Command8, "Command8"}};
    }

    int dialogs_ = 0;
};

// Left to right, top to bottom: the box, the check boxes, the upper row of
// commands, the lower row; disabled commands are passed over. The first has
// the focus at start, and a key shows the focus cue.
TEST_F(MainWindowKeysTest, TabGoesRoundTheWindowInTheOrderSeenAndShiftTabBack) {
    EXPECT_EQ(NameOf(Focus()), "Text1") << "the first control has the focus at start";
    const std::vector<std::string> idle = {"Check1",   "Check2",   "Check3",   "Check4",   "Check5",
                                           "Check6",   "Command1", "Command2", "Command5", "Command6",
                                           "Command7", "Command8", "Text1"};
    for (const std::string& expected : idle) {
        Press(VK_TAB);
        EXPECT_EQ(NameOf(FocusOf(::GetCurrentThreadId())), expected);
        EXPECT_EQ(::SendMessageW(Focus(), WM_QUERYUISTATE, 0, 0) & UISF_HIDEFOCUS, 0) << expected << " shows its focus";
    }
    view_.Command3.SetEnabled(true);
    view_.Command4.SetEnabled(true);
    const std::vector<std::string> back = {"Command8", "Command7", "Command6", "Command5", "Command4",
                                           "Command3", "Command2", "Command1", "Check6",   "Check5",
                                           "Check4",   "Check3",   "Check2",   "Check1",   "Text1"};
    for (const std::string& expected : back) {
        Press(VK_TAB, true);
        EXPECT_EQ(NameOf(Focus()), expected);
    }
    EXPECT_EQ(view_.Text1.Text(), u"") << "no tab typed on the way";

    // The focus comes back where it was when the window is active again.
    Press(VK_TAB);
    ::SendMessageW(view_.Hwnd(), WM_ACTIVATE, WA_INACTIVE, 0);
    ::SetFocus(nullptr);
    ::SendMessageW(view_.Hwnd(), WM_ACTIVATE, WA_ACTIVE, 0);
    EXPECT_EQ(NameOf(Focus()), "Check1");
}

TEST_F(MainWindowKeysTest, EnterAndSpacePressTheFocusedCommand) {
    const struct {
        const char* what;
        Control Common_MD5_View::*command;
        WPARAM key;
        int dialogs;  // the compare asks for two files
    } cases[] = {
        {"open, Enter", &Common_MD5_View::Command1, VK_RETURN, 1},
        {"open, Space", &Common_MD5_View::Command1, VK_SPACE, 1},
        {"folder, Enter", &Common_MD5_View::Command2, VK_RETURN, 1},
        {"folder, Space", &Common_MD5_View::Command2, VK_SPACE, 1},
        {"compare, Enter", &Common_MD5_View::Command6, VK_RETURN, 2},
        {"compare, Space", &Common_MD5_View::Command6, VK_SPACE, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        dialogs_ = 0;
        ::SetFocus((view_.*c.command).Hwnd());
        Press(c.key);
        EXPECT_EQ(dialogs_, c.dialogs);
        EXPECT_EQ(Focus(), (view_.*c.command).Hwnd()) << "the focus stays on the command";
    }
    // The close command closes.
    ::SetFocus(view_.Command5.Hwnd());
    Press(VK_RETURN);
    DoEvents();
    EXPECT_EQ(view_.Hwnd(), nullptr);
}

// Space toggles a check box as a click does, through the form's handlers:
// the MD5 line's box stays checked.
TEST_F(MainWindowKeysTest, SpaceTogglesTheFocusedCheckBox) {
    const struct {
        CheckBox Common_MD5_View::*check;
        std::int16_t before, after;
    } cases[] = {{&Common_MD5_View::Check1, 1, 1}, {&Common_MD5_View::Check2, 1, 0}, {&Common_MD5_View::Check3, 0, 1},
                 {&Common_MD5_View::Check4, 1, 0}, {&Common_MD5_View::Check5, 1, 0}, {&Common_MD5_View::Check6, 0, 1}};
    for (const auto& c : cases) {
        CheckBox& check = view_.*c.check;
        SCOPED_TRACE(NameOf(check.Hwnd()));
        ::SetFocus(check.Hwnd());
        ASSERT_EQ(check.Value(), c.before);
        Press(VK_SPACE);
        EXPECT_EQ(check.Value(), c.after);
        EXPECT_EQ(Focus(), check.Hwnd());
        Press(VK_RETURN);
        EXPECT_EQ(check.Value(), c.after) << "Enter presses no check box";
    }
}

// In the box, Tab and Shift+Tab leave it and Ctrl+Tab types a tab; Enter
// starts a line.
TEST_F(MainWindowKeysTest, TabLeavesTheResultBoxAndCtrlTabTypesATab) {
    ASSERT_EQ(Focus(), view_.Text1.Hwnd());
    view_.Text1.SetText(u"ab");
    Press(VK_TAB, false, true);
    EXPECT_EQ(Focus(), view_.Text1.Hwnd());
    EXPECT_EQ(view_.Text1.Text(), u"\tab");
    Press(VK_RETURN);
    EXPECT_EQ(view_.Text1.Text(), u"\t\r\nab");
    Press(VK_TAB);
    EXPECT_EQ(NameOf(Focus()), "Check1");
    ::SetFocus(view_.Text1.Hwnd());
    Press(VK_TAB, true);
    EXPECT_EQ(NameOf(Focus()), "Command8");
    EXPECT_EQ(view_.Text1.Text(), u"\t\r\nab");
}

// Alt+F4 and the window menu's close, during a long file, stop it and close
// at once, as a close request does; keys typed meanwhile are served then,
// not once the file is done.
class MainWindowCloseTest : public MainWindowKeysTest {
protected:
    void CloseDuringALongFile(const std::function<void()>& close) {
        const auto path = LongFile(scratch_);
        const DWORD windowThread = ::GetCurrentThreadId();
        std::atomic<bool> movedDuringTheFile{false}, stopShown{false};
        std::thread user([&] {
            stopShown = Within10s([&] { return view_.Command5.Caption() == StopCaption(); });
            // Other programs' windows may have taken the front meanwhile;
            // keys go to the one in front.
            ::SetForegroundWindow(view_.Hwnd());
            Within10s([&] { return FocusOf(windowThread) == view_.Text1.Hwnd(); });
            PostKey(view_.Text1.Hwnd(), VK_TAB);  // the focus moves while the file is read
            movedDuringTheFile = Within10s([&] { return FocusOf(windowThread) == view_.Check1.Hwnd(); });
            close();
        });
        view_.CurrentFile = path;
        view_.ReportFile();
        user.join();
        EXPECT_TRUE(stopShown);
        EXPECT_TRUE(movedDuringTheFile);
        EXPECT_NE(view_.Text1.Text().find(u"已停止"), std::u16string::npos) << "stopped first";
        MSG msg;
        while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE) && msg.message != WM_QUIT) DispatchTaken(msg);
        EXPECT_EQ(view_.Hwnd(), nullptr) << "closed once the file let go";
    }
};

TEST_F(MainWindowCloseTest, AltF4DuringALongFileClosesAtOnce) {
    CloseDuringALongFile([this] { PostKey(view_.Check1.Hwnd(), VK_F4, true); });
}

TEST_F(MainWindowCloseTest, TheWindowMenusCloseDuringALongFileClosesAtOnce) {
    CloseDuringALongFile([this] { ::PostMessageW(view_.Hwnd(), WM_SYSCOMMAND, SC_CLOSE, 0); });
}

// What is typed into the box while a file is read waits for the file's
// block, then is typed after it: the block and the typing never interleave.
TEST_F(MainWindowKeysTest, TypingDuringALongFileIsTypedAfterItsBlock) {
    const auto path = LongFile(scratch_);
    view_.Text1.SetText(u"before\r\n");
    std::atomic<bool> heldMeanwhile{false};
    std::thread user([&] {
        Within10s([&] { return view_.Command5.Caption() == StopCaption(); });
        ::PostMessageW(view_.Text1.Hwnd(), WM_CHAR, u'x', 1);
        ::Sleep(200);
        heldMeanwhile = WindowText(view_.Text1.Hwnd()).find(u'x') == std::u16string::npos;
        ::PostMessageW(view_.Command5.Hwnd(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(4, 4));
        ::PostMessageW(view_.Command5.Hwnd(), WM_LBUTTONUP, 0, MAKELPARAM(4, 4));
    });
    view_.CurrentFile = path;
    view_.ReportFile();
    user.join();
    DoEvents();
    EXPECT_TRUE(heldMeanwhile);
    const std::u16string text = view_.Text1.Text();
    ASSERT_GE(text.size(), 3u);
    EXPECT_EQ(text.substr(text.size() - 3), u"\r\nx") << "typed after the stopped block";
    EXPECT_TRUE(::IsWindow(view_.Hwnd()));
}

// A press on the stop command released after the report has ended does
// nothing; a press on the close command closes.
TEST_F(MainWindowKeysTest, AStopHeldPastTheReportsEndDoesNotClose) {
    for (int i = 0; i < 3; ++i)
        scratch_.Write(u"f" + std::u16string(1, static_cast<char16_t>(u'0' + i)), PatternBytes(64));
    const HWND stop = view_.Command5.Hwnd();
    for (bool byKey : {false, true}) {
        SCOPED_TRACE(byKey ? "Space" : "mouse");
        bool pressed = false;
        view_.OnFolderFileReported = [&] {
            if (pressed) return;
            pressed = true;
            ASSERT_EQ(view_.Command5.Caption(), StopCaption());
            ::SetFocus(stop);
            if (byKey)
                ::SendMessageW(stop, WM_KEYDOWN, VK_SPACE, 1);
            else
                ::SendMessageW(stop, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(4, 4));
        };
        view_.CurrentFolder = scratch_.Path();
        view_.ReportFolder();
        ASSERT_TRUE(pressed);
        ASSERT_EQ(view_.Command5.Caption(), CloseCaption());
        if (byKey)
            ::SendMessageW(stop, WM_KEYUP, VK_SPACE, 1 | kKeyUpBits);
        else
            ::SendMessageW(stop, WM_LBUTTONUP, 0, MAKELPARAM(4, 4));
        DoEvents();
        EXPECT_TRUE(::IsWindow(view_.Hwnd())) << "the stop pressed did not close";
        EXPECT_EQ(view_.Text1.Text().find(u"已停止"), std::u16string::npos) << "the report had ended whole";
    }
    view_.OnFolderFileReported = nullptr;
    ::SendMessageW(stop, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(4, 4));
    ::SendMessageW(stop, WM_LBUTTONUP, 0, MAKELPARAM(4, 4));
    DoEvents();
    EXPECT_EQ(view_.Hwnd(), nullptr) << "the close pressed closed";
}

// What a screen reader reads of the result box, and the events it hears.
std::vector<std::pair<DWORD, LONG>> heard;  // event, object, for the result box
HWND listenedTo = nullptr;

void CALLBACK Listen(HWINEVENTHOOK, DWORD event, HWND hwnd, LONG object, LONG child, DWORD, DWORD) {
    if (hwnd == listenedTo && child == CHILDID_SELF) heard.emplace_back(event, object);
}

std::u16string Read(HRESULT (STDMETHODCALLTYPE IAccessible::*get)(VARIANT, BSTR*), IAccessible* object) {
    VARIANT self{};
    self.vt = VT_I4;
    self.lVal = CHILDID_SELF;
    BSTR text = nullptr;
    if ((object->*get)(self, &text) != S_OK || !text) return u"(none)";
    std::u16string read(reinterpret_cast<const char16_t*>(text), ::SysStringLen(text));
    ::SysFreeString(text);
    return read;
}

TEST_F(MainWindowKeysTest, TheResultBoxSpeaks) {
    const auto file = scratch_.Write(u"a.txt", PatternBytes(100));
    view_.CurrentFile = file;
    view_.ReportFile();
    BringToFront();
    IAccessible* object = nullptr;
    ASSERT_EQ(::AccessibleObjectFromWindow(view_.Text1.Hwnd(), static_cast<DWORD>(OBJID_CLIENT), IID_IAccessible,
                                           reinterpret_cast<void**>(&object)),
              S_OK);
    ASSERT_NE(object, nullptr);
    VARIANT self{}, answer{};
    self.vt = VT_I4;
    self.lVal = CHILDID_SELF;
    ASSERT_EQ(object->get_accRole(self, &answer), S_OK);
    EXPECT_EQ(answer.lVal, ROLE_SYSTEM_TEXT);
    EXPECT_EQ(Read(&IAccessible::get_accName, object), InTraditionalChineseMode() ? u"結果" : u"结果");
    EXPECT_EQ(Read(&IAccessible::get_accValue, object), view_.Text1.Text());
    ASSERT_EQ(object->get_accState(self, &answer), S_OK);
    EXPECT_EQ(answer.lVal & (STATE_SYSTEM_FOCUSABLE | STATE_SYSTEM_FOCUSED | STATE_SYSTEM_READONLY),
              STATE_SYSTEM_FOCUSABLE | STATE_SYSTEM_FOCUSED);
    long left = 0, top = 0, width = 0, height = 0;
    ASSERT_EQ(object->accLocation(&left, &top, &width, &height, self), S_OK);
    RECT client{};
    ::GetClientRect(view_.Text1.Hwnd(), &client);
    ::MapWindowPoints(view_.Text1.Hwnd(), nullptr, reinterpret_cast<POINT*>(&client), 2);
    EXPECT_EQ(left, client.left);
    EXPECT_EQ(top, client.top);
    EXPECT_EQ(width, client.right - client.left);
    EXPECT_EQ(height, client.bottom - client.top);
    ::SetFocus(view_.Command1.Hwnd());
    ASSERT_EQ(object->get_accState(self, &answer), S_OK);
    EXPECT_EQ(answer.lVal & STATE_SYSTEM_FOCUSED, 0);

    // Changes of the text, the selection and the caret are announced.
    heard.clear();
    listenedTo = view_.Text1.Hwnd();
    const HWINEVENTHOOK hook = ::SetWinEventHook(EVENT_OBJECT_FOCUS, EVENT_OBJECT_TEXTSELECTIONCHANGED, nullptr,
                                                 &Listen, ::GetCurrentProcessId(), 0, WINEVENT_OUTOFCONTEXT);
    ASSERT_NE(hook, nullptr);
    ::SetFocus(view_.Text1.Hwnd());
    view_.Text1.Append(u"more\r\n");
    ::SendMessageW(view_.Text1.Hwnd(), EM_SETSEL, 0, 4);
    testing::PumpMessages();
    ::UnhookWinEvent(hook);
    const auto saw = [](DWORD event, LONG of) {
        return std::find(heard.begin(), heard.end(), std::pair{event, of}) != heard.end();
    };
    EXPECT_TRUE(saw(EVENT_OBJECT_FOCUS, OBJID_CLIENT));
    EXPECT_TRUE(saw(EVENT_OBJECT_VALUECHANGE, OBJID_CLIENT));
    EXPECT_TRUE(saw(EVENT_OBJECT_TEXTSELECTIONCHANGED, OBJID_CLIENT));
    EXPECT_TRUE(saw(EVENT_OBJECT_LOCATIONCHANGE, OBJID_CARET));
    object->Release();

    // A reader that holds the object past the window's end is told so.
    ASSERT_EQ(::AccessibleObjectFromWindow(view_.Text1.Hwnd(), static_cast<DWORD>(OBJID_CLIENT), IID_IAccessible,
                                           reinterpret_cast<void**>(&object)),
              S_OK);
    ::DestroyWindow(view_.Hwnd());
    testing::PumpMessages();
    EXPECT_EQ(object->get_accRole(self, &answer), CO_E_OBJNOTCONNECTED);
    object->Release();
}

}  // namespace
}  // namespace hv
