// Border strips on a real host window: their thickness and pieces by pixels,
// and their presses only while the caption bar allows resizing.
#include "skin/Skin_Border.hpp"

#include <windows.h>

#include <gtest/gtest.h>

#include "skin/CanResize.hpp"
#include "skin/SkinBag.hpp"
#include "skin/SkinTestPictures_win.hpp"
#include "tests/support/TestFiles_win.hpp"

namespace hv {
namespace {

using testing::Solid;

// Flat, distinct colours, so a single pixel tells which piece was painted there.
constexpr COLORREF kTop = RGB(200, 0, 0), kMid = RGB(0, 0, 200), kLeftBot = RGB(0, 200, 0),
                   kRightBot = RGB(200, 200, 0), kBottom = RGB(0, 200, 200);

// Two strips live on one 300 by 200 popup: a left one 150 long and a bottom one 120 long. Both
// start one pixel thick, so the thicknesses the tests expect can only come from the skin that
// SetPath reads.
class SkinBorderTest : public ::testing::Test {
protected:
    void SetUp() override {
        SkinBag bag;
        bag.SetPicture("LEFTTOP", Solid(5, 30, kTop));
        bag.SetPicture("LEFTMID", Solid(5, 10, kMid));
        bag.SetPicture("LEFTBOT", Solid(8, 6, kLeftBot));
        bag.SetPicture("RIGHTBOT", Solid(8, 6, kRightBot));
        bag.SetPicture("BOTTOM", Solid(10, 6, kBottom));
        skin_ = scratch_.Write(u"skin.dll", SkinFileBytes(bag));
        host_ = ::CreateWindowExW(0, L"STATIC", L"", WS_POPUP | WS_VISIBLE, 0, 0, 300, 200, nullptr, nullptr, nullptr,
                                  nullptr);
        ASSERT_TRUE(left_.Create(host_, 1));
        ASSERT_TRUE(bottom_.Create(host_, 2));
        // Type 1 makes the strip a left side built from LEFTTOP and LEFTMID, type 3 a bottom side
        // built from LEFTBOT, BOTTOM and RIGHTBOT.
        left_.SetBORDERTYPE(1);
        bottom_.SetBORDERTYPE(3);
        ::SetWindowPos(left_.Hwnd(), nullptr, 0, 0, 1, 150, SWP_NOZORDER);
        ::SetWindowPos(bottom_.Hwnd(), nullptr, 0, 150, 120, 1, SWP_NOZORDER);
        // Replaces the default, which would send the press on to the parent and start the system's
        // sizing loop; here the hit-test code is just recorded.
        left_.BeginSizing = [this](HWND, int code) { sized_.push_back(code); };
        bottom_.BeginSizing = [this](HWND, int code) { sized_.push_back(code); };
    }
    void TearDown() override {
        // CanResize is shared beyond this fixture, so a value left true would leak into the next
        // test.
        CanResize = false;
        ::DestroyWindow(host_);
    }
    static COLORREF PixelOf(Skin_Border& strip, int x, int y) {
        return testing::PixelAfter([&strip](HDC dc) { strip.PaintContent(dc); }, x, y);
    }
    static SIZE SizeOf(const Skin_Border& strip) {
        RECT r{};
        ::GetWindowRect(strip.Hwnd(), &r);
        return {r.right - r.left, r.bottom - r.top};
    }

    testing::ScratchFolder scratch_;
    std::u16string skin_;
    HWND host_ = nullptr;
    Skin_Border left_, bottom_;
    std::vector<int> sized_;
};

TEST_F(SkinBorderTest, APathGivesTheStripItsThicknessAndPieces) {
    left_.SetPath(skin_);
    bottom_.SetPath(skin_);
    EXPECT_EQ(SizeOf(left_).cx, 5) << "as wide as LEFTTOP, set before the strip is shown";
    EXPECT_EQ(SizeOf(bottom_).cy, 6) << "as high as BOTTOM";
    EXPECT_EQ(PixelOf(left_, 2, 5), kTop);
    EXPECT_EQ(PixelOf(left_, 2, 100), kMid) << "tiled downward below the upper end";
    EXPECT_EQ(PixelOf(bottom_, 2, 2), kLeftBot);
    EXPECT_EQ(PixelOf(bottom_, 60, 2), kBottom);
    // RIGHTBOT is 8 wide in a strip of 120, so it covers x 112 to 119.
    EXPECT_EQ(PixelOf(bottom_, 118, 2), kRightBot) << "flush with the right end";

    // Refresh empties its pieces before loading, so the 5 pixels of the earlier skin do not
    // survive an unreadable one.
    left_.SetPath(scratch_.Join(u"missing.dll"));
    EXPECT_EQ(SizeOf(left_).cx, 0) << "an unreadable skin makes the strip vanish";
}

TEST_F(SkinBorderTest, PressesSizeOnlyWhileResizingIsAllowed) {
    left_.SetPath(skin_);
    bottom_.SetPath(skin_);
    CanResize = false;
    ::SendMessageW(bottom_.Hwnd(), WM_MOUSEMOVE, 0, MAKELPARAM(60, 2));
    ::SendMessageW(bottom_.Hwnd(), WM_LBUTTONDOWN, 0, MAKELPARAM(60, 2));
    // The move returned before storing a zone, so the press had nothing to act on either.
    EXPECT_EQ(bottom_.HitZone(), 0) << "nothing reacts";
    EXPECT_TRUE(sized_.empty());

    CanResize = true;
    ::SendMessageW(left_.Hwnd(), WM_LBUTTONDOWN, 0, MAKELPARAM(2, 2));  // before any move: zone 0
    ::SendMessageW(bottom_.Hwnd(), WM_MOUSEMOVE, 0, MAKELPARAM(60, 2));
    ::SendMessageW(bottom_.Hwnd(), WM_LBUTTONDOWN, 0, MAKELPARAM(60, 2));
    ::SendMessageW(bottom_.Hwnd(), WM_MOUSEMOVE, 0, MAKELPARAM(115, 2));
    ::SendMessageW(bottom_.Hwnd(), WM_RBUTTONDOWN, 0, MAKELPARAM(115, 2));
    // In order: the left strip pressed in zone 0, the bottom strip's middle, then its right
    // corner, which also shows that the right mouse button sizes like the left.
    EXPECT_EQ(sized_, (std::vector<int>{HTBOTTOMLEFT, HTBOTTOM, HTBOTTOMRIGHT}));
}

// On a screen of 192 dpi every piece is doubled: the strips twice as thick,
// the ends twice as long.
TEST_F(SkinBorderTest, PiecesGrowWithTheScreen) {
    for (Skin_Border* strip : {&left_, &bottom_}) {
        // Set before SetPath, because the resolution is read during the refresh that SetPath
        // starts.
        strip->ReadScreenDpi = [] { return 192; };
        strip->SetPath(skin_);
    }
    EXPECT_EQ(SizeOf(left_).cx, 10);
    EXPECT_EQ(SizeOf(bottom_).cy, 12);
    // LEFTTOP becomes 10 by 60, so x 8 and y 50 both lie outside its undoubled 5 by 30.
    EXPECT_EQ(PixelOf(left_, 8, 50), kTop) << "the upper end doubled";
    EXPECT_EQ(PixelOf(left_, 8, 100), kMid);
    // LEFTBOT now reaches x 15 and y 11; undoubled it would end at 7 and 5.
    EXPECT_EQ(PixelOf(bottom_, 13, 10), kLeftBot);
    EXPECT_EQ(PixelOf(bottom_, 60, 10), kBottom);
    // RIGHTBOT is now 16 wide and starts at 120 - 16 = 104.
    EXPECT_EQ(PixelOf(bottom_, 105, 10), kRightBot) << "flush with the right end, doubled";
}

}  // namespace
}  // namespace hv
