// The caption bar on a real host window under Wine: its pieces by pixels, and
// its buttons driven by the mouse messages a user's clicks produce.
#include "skin/Skin_Caption.hpp"

#include <windows.h>

#include <gtest/gtest.h>

#include <fstream>

#include "runtime/WideText_win.hpp"
#include "skin/CanResize.hpp"
#include "skin/SkinBag.hpp"
#include "skin/SkinTestPictures_win.hpp"
#include "tests/support/TestFiles_win.hpp"

namespace hv {
namespace {

using testing::ScratchFolder;
using testing::Solid;

// The two ends and the middle get different colours, so a pixel shows where one stops and the next
// begins.
constexpr COLORREF kLeft = RGB(200, 0, 0), kMid = RGB(0, 0, 200), kRight = RGB(0, 200, 0);
constexpr COLORREF kClose = RGB(10, 20, 30), kMax = RGB(40, 50, 60), kRes = RGB(70, 80, 90), kMin = RGB(100, 110, 120);
// Close alone gets separate colours for its three looks; the other buttons use one colour for
// theirs, so tests of their position do not depend on where the pointer was.
constexpr COLORREF kClosePressed = RGB(1, 2, 3), kCloseOver = RGB(4, 5, 6);

// A skin whose every piece is one flat colour, so pixels tell the pieces apart.
std::u16string WriteSkin(const ScratchFolder& folder) {
    SkinBag bag;
    bag.SetPicture("TOPLEFT", Solid(6, 26, kLeft));
    bag.SetPicture("TOPMID", Solid(10, 26, kMid));
    bag.SetPicture("TOPRIGHT", Solid(6, 26, kRight));
    bag.SetPicture("CLOSE", Solid(20, 18, kClose));
    bag.SetPicture("CLOSE2", Solid(20, 18, kClosePressed));
    bag.SetPicture("CLOSE3", Solid(20, 18, kCloseOver));
    for (const char* key : {"MAX", "MAX2", "MAX3"}) bag.SetPicture(key, Solid(20, 18, kMax));
    for (const char* key : {"RES1", "RES2", "RES3"}) bag.SetPicture(key, Solid(20, 18, kRes));
    for (const char* key : {"MIN", "MIN2", "MIN3"}) bag.SetPicture(key, Solid(20, 18, kMin));
    bag.SetPicture("ONTOP1", Solid(20, 18, RGB(9, 9, 9)));
    bag.SetPicture("ONTOP3", Solid(20, 18, RGB(8, 8, 8)));
    // In skin pixels: 4 above the buttons, 5 to the right of close, 2 between neighbours. With
    // buttons 20 wide, each step to the left is therefore 22.
    bag.SetNumber("FROMTOP", 4);
    bag.SetNumber("FROMRIGHT", 5);
    bag.SetNumber("ICONSPACE", 2);
    bag.SetNumber("XOFFSET", 100);
    bag.SetNumber("YOFFSET", 200);  // the title well below the bar: pixels stay the pieces'
    const std::vector<std::uint8_t> bytes = SkinFileBytes(bag);
    return folder.Write(u"Skin20.dll", bytes);
}

// A host that docks its bar across its top, as the forms do.
LRESULT CALLBACK HostProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_SIZE) {
        // 7 is the id SetUp gives the bar. While the host is still being created there is no such
        // child and the message just goes to the default handling.
        if (HWND bar = ::GetDlgItem(hwnd, 7)) {
            // Only the width follows the host; the height is read back and kept, because the skin
            // decides it.
            RECT own{};
            ::GetWindowRect(bar, &own);
            ::SetWindowPos(bar, nullptr, 0, 0, LOWORD(lp), own.bottom - own.top, SWP_NOZORDER | SWP_NOACTIVATE);
        }
    }
    return ::DefWindowProcW(hwnd, msg, wp, lp);
}

// Runs the bar on a real popup of 300 by 200, with the work area and the move loop replaced. Tests
// send mouse messages straight to the bar, then look at its state, the host's rectangle and
// painted pixels.
class SkinCaptionTest : public ::testing::Test {
protected:
    void SetUp() override {
        // From the second test in a process on, the class exists already; the registration then
        // fails, its result is ignored, and the window is created from the existing class.
        WNDCLASSW wc{};
        wc.lpfnWndProc = HostProc;
        wc.hInstance = ::GetModuleHandleW(nullptr);
        wc.lpszClassName = L"Hashvane.TestHost";
        ::RegisterClassW(&wc);
        host_ = ::CreateWindowExW(0, L"Hashvane.TestHost", L"Host Title", WS_POPUP | WS_VISIBLE, 50, 40, 300, 200,
                                  nullptr, nullptr, wc.hInstance, nullptr);
        ASSERT_TRUE(host_);
        ASSERT_TRUE(bar_.Create(host_, 7));
        // Reads the member at each call, so a test can change or empty the work area after SetUp.
        bar_.ReadWorkArea = [this] { return workArea_; };
        // Recorded instead of sent, since the real call would enter a modal move loop and hold up
        // the test.
        bar_.BeginMove = [this](HWND parent) { moved_.push_back(parent); };
        // Comes after the replacements, because the refresh it starts already hands ReadWorkArea
        // on.
        bar_.SetPath(WriteSkin(scratch_));
        ::ShowWindow(bar_.Hwnd(), SW_SHOW);
    }
    void TearDown() override {
        // The test of the close button has destroyed the host by now.
        if (::IsWindow(host_)) ::DestroyWindow(host_);
        // Messages still queued are handled here, before the next test creates its own windows.
        testing::PumpMessages();
    }

    // The bar as it paints, read back from a memory surface.
    COLORREF PixelOfPass(int x, int y) {
        // Paints through PaintContent rather than reading the screen, so overlapping windows
        // cannot change the result.
        return testing::PixelAfter([this](HDC dc) { bar_.PaintContent(dc); }, x, y);
    }
    void Send(UINT msg, int x, int y) { ::SendMessageW(bar_.Hwnd(), msg, 0, MAKELPARAM(x, y)); }
    // The move has to come first: the click carries no coordinates into the caption logic and acts
    // on the button the move made hot.
    void ClickAt(int x, int y) {
        Send(WM_MOUSEMOVE, x, y);
        Send(WM_LBUTTONDOWN, x, y);
        Send(WM_LBUTTONUP, x, y);
    }
    RECT HostRect() const {
        RECT r{};
        ::GetWindowRect(host_, &r);
        return r;
    }

    ScratchFolder scratch_;
    HWND host_ = nullptr;
    Skin_Caption bar_;
    // A fixed area, so the bounds of a maximised host do not depend on the machine's screen or
    // taskbar.
    std::optional<caption::WorkArea> workArea_ = caption::WorkArea{0, 0, 800, 600};
    std::vector<HWND> moved_;
};

// Close at 300 - 20 - 5 = 275, maximise at 253, minimise at 231, all at y 4.
TEST_F(SkinCaptionTest, PiecesAndButtonsStandWhereTheSkinPutsThem) {
    RECT bar{};
    ::GetWindowRect(bar_.Hwnd(), &bar);
    EXPECT_EQ(bar.bottom - bar.top, 26) << "as high as TOPLEFT";
    EXPECT_EQ(bar.right - bar.left, 300) << "across the host";
    EXPECT_EQ(PixelOfPass(0, 0), kLeft);
    EXPECT_EQ(PixelOfPass(150, 2), kMid);
    EXPECT_EQ(PixelOfPass(299, 25), kRight);
    // One pixel inside the corner at 275, 4.
    EXPECT_EQ(PixelOfPass(276, 5), kClose);
    EXPECT_EQ(PixelOfPass(274, 5), kMid) << "FROMRIGHT and the button's width";
    // Buttons are 18 high from y 4, so 21 is the last row of maximise.
    EXPECT_EQ(PixelOfPass(254, 21), kMax);
    EXPECT_EQ(PixelOfPass(232, 10), kMin);
    EXPECT_EQ(PixelOfPass(276, 3), kMid) << "FROMTOP";
}

TEST_F(SkinCaptionTest, MaximiseAndRestoreThroughTheButton) {
    const RECT before = HostRect();
    // Maximise covers x 253 to 272.
    ClickAt(260, 10);
    EXPECT_TRUE(bar_.State().Maxed);
    RECT after = HostRect();
    EXPECT_EQ(after.left, 0);
    EXPECT_EQ(after.top, 0);
    EXPECT_EQ(after.right, 800);
    EXPECT_EQ(after.bottom, 600);
    EXPECT_FALSE(CanResize) << "a maximise withdraws resizing";
    RECT bar{};
    ::GetWindowRect(bar_.Hwnd(), &bar);
    // On the bar of 800, close stands at 775 and maximise at 753; the pixel read is at 754.
    EXPECT_EQ(PixelOfPass(800 - 25 - 22 + 1, 10), kRes) << "the restore image in the maximise place";

    // The same button now restores, and the host must return to the bounds it had before.
    ClickAt(800 - 25 - 22 + 5, 10);
    EXPECT_FALSE(bar_.State().Maxed);
    after = HostRect();
    EXPECT_EQ(after.left, before.left);
    EXPECT_EQ(after.top, before.top);
    EXPECT_EQ(after.right - after.left, before.right - before.left);
}

// A bar whose parent the system maximises takes the maximise over: normal
// state, the work area, the restore image, and the resizes it causes leave
// the bar fully drawn.
TEST_F(SkinCaptionTest, APassTakesOverAMaximiseByTheSystem) {
    ::ShowWindow(host_, SW_MAXIMIZE);
    PixelOfPass(0, 0);
    testing::PumpMessages();
    // The maximise sent WM_SIZE to the host, which widened the bar; the bar's own WM_SIZE then ran
    // a refresh, and that turned the system's maximised state into a normal window laid over the
    // work area.
    EXPECT_FALSE(::IsZoomed(host_));
    EXPECT_TRUE(bar_.State().Maxed);
    EXPECT_EQ(bar_.State().Style2, 1);
    const RECT after = HostRect();
    EXPECT_EQ(after.right - after.left, 800);
    EXPECT_EQ(after.bottom - after.top, 600);
    EXPECT_EQ(PixelOfPass(800 - 25 - 22 + 1, 10), kRes);
    EXPECT_EQ(PixelOfPass(400, 2), kMid);
    EXPECT_EQ(PixelOfPass(799, 2), kRight);
}

TEST_F(SkinCaptionTest, AWorkAreaThatCannotBeReadLeavesTheWindowAndSaysSo) {
    // An empty result stands for a system call that failed.
    workArea_.reset();
    const RECT before = HostRect();
    ClickAt(260, 10);
    // The text says in Chinese that the call to SystemParametersInfo failed. Each refresh clears
    // it, so it can be read here because the window was not resized afterwards.
    EXPECT_EQ(bar_.PrintedText(), u"调用 SystemParametersInfo 失败");
    const RECT after = HostRect();
    EXPECT_EQ(after.left, before.left);
    EXPECT_EQ(after.right, before.right);
}

TEST_F(SkinCaptionTest, PointerOverAndPressedLooks) {
    // Close spans 275 to 295 and is button 0.
    Send(WM_MOUSEMOVE, 280, 10);
    EXPECT_TRUE(bar_.State().IsHot);
    EXPECT_EQ(bar_.State().HotButton, 0);
    Send(WM_MOUSEMOVE, 150, 10);  // inside the band, in no zone
    EXPECT_FALSE(bar_.State().IsHot);
    // The left bound itself does not count as inside, so the first hot column is 276.
    Send(WM_MOUSEMOVE, 275, 10);  // exactly on the close button's left side
    EXPECT_FALSE(bar_.State().IsHot);
}

TEST_F(SkinCaptionTest, CloseUnloadsTheHostAndMinimiseMinimisesIt) {
    // Inside minimise, which starts at 231.
    ClickAt(240, 10);
    EXPECT_TRUE(::IsIconic(host_));
    ::ShowWindow(host_, SW_RESTORE);
    ClickAt(285, 10);
    // The click only posts WM_CLOSE, so the host still exists until the queue is pumped.
    testing::PumpMessages();
    EXPECT_FALSE(::IsWindow(host_)) << "the host's normal close";
}

TEST_F(SkinCaptionTest, OnTopTogglesTheBand) {
    bar_.SetSHOWONTOP(true);
    // The on-top button stands one step left of minimise, at 231 - 22 = 209.
    ClickAt(215, 10);
    EXPECT_TRUE(::GetWindowLongW(host_, GWL_EXSTYLE) & WS_EX_TOPMOST);
    ClickAt(215, 10);
    EXPECT_FALSE(::GetWindowLongW(host_, GWL_EXSTYLE) & WS_EX_TOPMOST);
}

TEST_F(SkinCaptionTest, Style3DrawsMaximiseButNeverMaximisesAndIgnoresDoubleClicks) {
    // Stores the style without a refresh; painting and mouse handling read it from the state when
    // they run.
    bar_.SetStyle(3);
    const RECT before = HostRect();
    Send(WM_MOUSEMOVE, 260, 10);
    EXPECT_FALSE(bar_.State().IsHot);
    ClickAt(260, 10);
    Send(WM_LBUTTONDBLCLK, 100, 10);
    // The release that ends a double-click must not count as a click of its own.
    Send(WM_LBUTTONUP, 100, 10);
    EXPECT_FALSE(bar_.State().Maxed);
    EXPECT_EQ(HostRect().right, before.right);
    EXPECT_EQ(PixelOfPass(254, 10), kMax) << "drawn all the same";
}

TEST_F(SkinCaptionTest, PressingTheBarOutsideTheButtonsMovesTheWindow) {
    // x 100 lies left of the buttons, and the title is kept out of the way by its YOFFSET of 200.
    Send(WM_MOUSEMOVE, 100, 10);
    Send(WM_LBUTTONDOWN, 100, 10);
    EXPECT_EQ(moved_, (std::vector<HWND>{host_}));
    bar_.SetMovable(false);
    Send(WM_LBUTTONDOWN, 100, 10);
    // Still one entry: the second press started no move once Movable was false.
    EXPECT_EQ(moved_.size(), 1u);
}

// The same bar on a screen of 192 dpi: every skin length doubled, so the bar
// is 52 high, close stands at 300 - 40 - 10 = 250, maximise at 206, minimise
// at 162, all at y 8 in the band 8 < y < 44.
class SkinCaptionAt192DpiTest : public SkinCaptionTest {
protected:
    void SetUp() override {
        SkinCaptionTest::SetUp();
        bar_.ReadScreenDpi = [] { return 192; };
        // The base SetUp has already loaded the skin at the machine's own resolution; a refresh is
        // needed before the new value counts.
        bar_.REDRAW();
    }
};

TEST_F(SkinCaptionAt192DpiTest, PiecesAndButtonsGrowWithTheScreen) {
    RECT bar{};
    ::GetWindowRect(bar_.Hwnd(), &bar);
    EXPECT_EQ(bar.bottom - bar.top, 52) << "TOPLEFT's height, doubled";
    EXPECT_EQ(bar.right - bar.left, 300) << "across the host, as before";
    // The last row of the 52.
    EXPECT_EQ(PixelOfPass(0, 51), kLeft);
    // TOPLEFT, 6 wide, now covers x 0 to 11.
    EXPECT_EQ(PixelOfPass(10, 2), kLeft) << "the left end doubled";
    EXPECT_EQ(PixelOfPass(150, 2), kMid);
    // TOPRIGHT is 12 wide and starts at 288.
    EXPECT_EQ(PixelOfPass(290, 51), kRight) << "the right end doubled";
    EXPECT_EQ(PixelOfPass(252, 10), kClose);
    // Close now ends before x 290 and y 44, so this pixel is near its lower right corner.
    EXPECT_EQ(PixelOfPass(287, 42), kClose);
    // Maximise ends before 206 + 40 = 246, which leaves a gap of 4 pixels up to close at 250.
    EXPECT_EQ(PixelOfPass(248, 20), kMid) << "ICONSPACE doubled";
    EXPECT_EQ(PixelOfPass(260, 6), kMid) << "FROMTOP doubled";
    EXPECT_EQ(PixelOfPass(208, 40), kMax);
    EXPECT_EQ(PixelOfPass(164, 10), kMin);
}

TEST_F(SkinCaptionAt192DpiTest, HitAreasGrowWithTheButtons) {
    // The first point strictly inside the doubled band and button.
    Send(WM_MOUSEMOVE, 251, 9);
    EXPECT_TRUE(bar_.State().IsHot);
    EXPECT_EQ(bar_.State().HotButton, 0);
    Send(WM_MOUSEMOVE, 250, 20);  // exactly on the close button's left side
    EXPECT_FALSE(bar_.State().IsHot);
    Send(WM_MOUSEMOVE, 280, 44);  // the band's lower end
    EXPECT_FALSE(bar_.State().IsHot);

    // Below the band a 96-dpi bar has, inside the doubled maximise button.
    ClickAt(215, 30);
    EXPECT_TRUE(bar_.State().Maxed);
    const RECT after = HostRect();
    EXPECT_EQ(after.right - after.left, 800);
    // Close takes 40 + 10 = 50 from the right and maximise 40 + 4 = 44 more, so maximise starts at
    // 706.
    EXPECT_EQ(PixelOfPass(800 - 50 - 44 + 2, 20), kRes) << "the restore image in the grown maximise place";

    // Minimise starts another 44 to the left, at 662; y 40 is still inside the doubled band.
    ClickAt(800 - 50 - 88 + 4, 40);
    EXPECT_TRUE(::IsIconic(host_)) << "the doubled minimise button, across the grown bar";
}

}  // namespace
}  // namespace hv
