/*
 * Exercises ChangeWhenRun against a real top-level window and checks the outcome in the window's
 * own style words, system menu and show state. The fixture creates the window, wraps it in a
 * recording Win32StyleWindow and connects that wrapper as the client. The tests then act through
 * cwr_ or by sending mouse messages, and read the result back from Windows or from the recorder.
 * Recording the menu and move calls lets SendMessageW return at once, so counts can be compared
 * right after a click.
 */
#include "skin/ChangeWhenRun_win.hpp"

#include <windows.h>

#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

namespace hv {
namespace {

// The system menu popup and the move loop are modal (and the move never
// returns under a test without a held button), so these record instead.
class RecordingWindow final : public Win32StyleWindow {
public:
    using Win32StyleWindow::Win32StyleWindow;
    void ShowSystemMenu(std::int16_t x, std::int16_t y) override { menuAt.push_back({x, y}); }
    void StartMove() override { ++moves; }
    std::vector<std::pair<int, int>> menuAt;
    int moves = 0;
};

class ChangeWhenRunWinTest : public ::testing::Test {
protected:
    void SetUp() override {
        hwnd_ = ::CreateWindowExW(WS_EX_APPWINDOW, L"STATIC", L"style", WS_OVERLAPPEDWINDOW, 40, 50, 300,
                                  200, nullptr, nullptr, ::GetModuleHandleW(nullptr), nullptr);
        ASSERT_NE(hwnd_, nullptr);
        window_ = std::make_unique<RecordingWindow>(hwnd_, StyleWindow::Kind::Form);
        cwr_.Client(window_.get());
    }
    // GoogleTest runs this even when the assertion in SetUp failed, hence the null check. The
    // wrapper goes before the window because its destructor takes the subclass procedure off
    // hwnd_, which must still exist then.
    void TearDown() override {
        window_.reset();
        if (hwnd_ != nullptr) ::DestroyWindow(hwnd_);
    }

    std::uint32_t Style() const { return static_cast<std::uint32_t>(::GetWindowLongW(hwnd_, GWL_STYLE)); }
    std::uint32_t ExStyle() const { return static_cast<std::uint32_t>(::GetWindowLongW(hwnd_, GWL_EXSTYLE)); }
    // FALSE asks for the window's own copy of the menu. TRUE would reset it and undo the changes
    // under test.
    HMENU Menu() const { return ::GetSystemMenu(hwnd_, FALSE); }
    // Searches by the raw id in the menu, so an item whose id was rewritten is not found and gives
    // -1, unlike with cwr_.FindMenuItem.
    int PositionOf(UINT id) const {
        for (int i = 0; i < ::GetMenuItemCount(Menu()); ++i) {
            if (::GetMenuItemID(Menu(), i) == id) return i;
        }
        return -1;
    }

    HWND hwnd_ = nullptr;
    std::unique_ptr<RecordingWindow> window_;
    ChangeWhenRun cwr_;
};

TEST_F(ChangeWhenRunWinTest, StylePropertiesChangeTheRealWindowInPlace) {
    struct Case {
        const char* name;
        // Setter and getter share one name, and the member pointer type picks the overload.
        void (ChangeWhenRun::*set)(bool);
        bool (ChangeWhenRun::*get)() const;
        bool extended;
        std::uint32_t mask;
    };
    const Case cases[] = {
        {"ControlBox", &ChangeWhenRun::ControlBox, &ChangeWhenRun::ControlBox, false, WS_SYSMENU},
        {"MaxButton", &ChangeWhenRun::MaxButton, &ChangeWhenRun::MaxButton, false, WS_MAXIMIZEBOX},
        {"MinButton", &ChangeWhenRun::MinButton, &ChangeWhenRun::MinButton, false, WS_MINIMIZEBOX},
        {"Sizeable", &ChangeWhenRun::Sizeable, &ChangeWhenRun::Sizeable, false, WS_THICKFRAME},
        {"Titlebar", &ChangeWhenRun::Titlebar, &ChangeWhenRun::Titlebar, false, WS_CAPTION},
        {"ToolWindow", &ChangeWhenRun::ToolWindow, &ChangeWhenRun::ToolWindow, true, WS_EX_TOOLWINDOW},
        {"TopMost", &ChangeWhenRun::TopMost, &ChangeWhenRun::TopMost, true, WS_EX_TOPMOST},
        {"WhatsThisButton", &ChangeWhenRun::WhatsThisButton, &ChangeWhenRun::WhatsThisButton, true,
         WS_EX_CONTEXTHELP},
    };
    RECT before{};
    ::GetWindowRect(hwnd_, &before);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starting with true and ending with true runs both transitions, whatever state the window
        // was created in.
        for (bool value : {true, false, true}) {
            (cwr_.*c.set)(value);
            // Comparing with the whole mask matters for WS_CAPTION, which is two bits: a test for
            // non-zero would pass with one of them left.
            EXPECT_EQ(((c.extended ? ExStyle() : Style()) & c.mask), value ? c.mask : 0u);
            EXPECT_EQ((cwr_.*c.get)(), value);
        }
    }
    // The frame is recomputed, never moved: the outer rectangle keeps its place.
    RECT now{};
    ::GetWindowRect(hwnd_, &now);
    EXPECT_EQ(now.left, before.left);
    EXPECT_EQ(now.top, before.top);
}

TEST_F(ChangeWhenRunWinTest, GrayedSystemMenuItemCarriesItsDisabledId) {
    // The position is taken while the item still has its normal id, because PositionOf could not
    // find it once it is disabled.
    const int position = PositionOf(SC_MAXIMIZE);
    ASSERT_GE(position, 0);
    EXPECT_EQ(cwr_.FindMenuItem(SC_MAXIMIZE), position);
    cwr_.MaxButton(false);
    EXPECT_EQ(Style() & WS_MAXIMIZEBOX, 0u);
    // SC_MAXIMIZE is 0xF030, so the disabled id is the same number with the top bit cleared.
    // FindMenuItem must still map it to the same position.
    EXPECT_EQ(::GetMenuItemID(Menu(), position), 0x7030u);
    EXPECT_NE(::GetMenuState(Menu(), static_cast<UINT>(position), MF_BYPOSITION) & MF_GRAYED, 0u);
    EXPECT_EQ(cwr_.FindMenuItem(SC_MAXIMIZE), position);
    cwr_.MaxButton(true);
    EXPECT_EQ(::GetMenuItemID(Menu(), position), static_cast<UINT>(SC_MAXIMIZE));
    EXPECT_EQ(::GetMenuState(Menu(), static_cast<UINT>(position), MF_BYPOSITION) & MF_GRAYED, 0u);

    EXPECT_TRUE(cwr_.Moveable());
    cwr_.Moveable(false);
    EXPECT_FALSE(cwr_.Moveable());
    EXPECT_EQ(PositionOf(SC_MOVE), -1);
}

TEST_F(ChangeWhenRunWinTest, RemoveMenuItemReallyRemovesItems) {
    const int count = ::GetMenuItemCount(Menu());
    const int close = PositionOf(SC_CLOSE);
    // Close must not be first, or close - 1 below would not be a valid position.
    ASSERT_GT(close, 0);
    ASSERT_NE(::GetMenuState(Menu(), static_cast<UINT>(close - 1), MF_BYPOSITION) & MF_SEPARATOR, 0u);
    cwr_.RemoveMenuItem(SC_CLOSE);
    // The separator in front of Close goes with it: a menu of seven items is left with five.
    EXPECT_EQ(::GetMenuItemCount(Menu()), count - 2);
    EXPECT_EQ(PositionOf(SC_CLOSE), -1);

    // Disabling first makes the removal find the item in its disabled state. One more item goes,
    // which gives count - 3, and its neighbour Minimize stays.
    cwr_.EnableMenuItem(SC_MAXIMIZE, false);
    cwr_.RemoveMenuItem(SC_MAXIMIZE);
    EXPECT_EQ(::GetMenuItemCount(Menu()), count - 3);
    EXPECT_EQ(cwr_.FindMenuItem(SC_MAXIMIZE), -1);
    EXPECT_EQ(Style() & WS_MAXIMIZEBOX, 0u);
    EXPECT_NE(PositionOf(SC_MINIMIZE), -1);
}

TEST_F(ChangeWhenRunWinTest, ShowInTaskbarLeavesTheWindowShownNormally) {
    // The second pass starts from the normal window that the first one left behind.
    for (int show : {SW_MAXIMIZE, SW_MINIMIZE}) {
        SCOPED_TRACE(show);
        ::ShowWindow(hwnd_, show);
        cwr_.ShowInTaskbar(false);
        EXPECT_FALSE(cwr_.ShowInTaskbar());
        cwr_.ShowInTaskbar(true);
        EXPECT_NE(ExStyle() & WS_EX_APPWINDOW, 0u);
        EXPECT_TRUE(::IsWindowVisible(hwnd_));
        EXPECT_FALSE(::IsZoomed(hwnd_));
        EXPECT_FALSE(::IsIconic(hwnd_));
    }
}

TEST_F(ChangeWhenRunWinTest, ClientMouseEventsDragAndOpenTheMenu) {
    window_->ForwardMouseTo(&cwr_);
    cwr_.AutoDrag(true);
    cwr_.AutoSysMenu(true);
    // The menu is expected at the cursor's screen position, not at the client point (10, 10) sent
    // with the message.
    POINT cursor{};
    ::GetCursorPos(&cursor);
    struct Case {
        UINT msg;
        WPARAM keys;
        int moves;
        std::size_t menus;
    };
    // A left press alone starts a move and a right release alone opens the menu. With the other
    // button held as well, neither happens.
    const Case cases[] = {
        {WM_LBUTTONDOWN, MK_LBUTTON, 1, 0},
        {WM_LBUTTONDOWN, MK_LBUTTON | MK_RBUTTON, 0, 0},
        {WM_RBUTTONDOWN, MK_RBUTTON, 0, 0},
        {WM_RBUTTONUP, 0, 0, 1},
        {WM_RBUTTONUP, MK_LBUTTON, 0, 0},
        {WM_LBUTTONUP, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.msg);
        window_->moves = 0;
        window_->menuAt.clear();
        ::SendMessageW(hwnd_, c.msg, c.keys, MAKELPARAM(10, 10));
        EXPECT_EQ(window_->moves, c.moves);
        // This has to stop the test on a mismatch, since menuAt[0] is read next.
        ASSERT_EQ(window_->menuAt.size(), c.menus);
        if (c.menus != 0) {
            EXPECT_EQ(window_->menuAt[0], (std::pair<int, int>{cursor.x, cursor.y}));
        }
    }
    // Once another window is the client, this one's clicks do nothing.
    RecordingWindow other(hwnd_, StyleWindow::Kind::MdiParent);
    cwr_.Client(&other);
    ::SendMessageW(hwnd_, WM_LBUTTONDOWN, MK_LBUTTON, 0);
    EXPECT_EQ(window_->moves, 0);
    // The subclass still belongs to window_, and its MouseProc no longer finds itself as the
    // owner's client. The second wrapper never called ForwardMouseTo, so it receives nothing
    // either.
    EXPECT_EQ(other.moves, 0);
}

}  // namespace
}  // namespace hv
