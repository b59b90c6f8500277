// The main window's skinned frame: when the skin beside the program is used,
// the size it takes, and what its caption bar's buttons do. The test program
// lies in a program folder of its own, whose Skins folder the tests fill.
#include <windows.h>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>
#include <thread>
#include <vector>

#include "about/Common_About_Form.hpp"
#include "app/Common_MD5_View.hpp"
#include "runtime/Controls_win.hpp"
#include "runtime/FileSystem_win.hpp"
#include "runtime/ScopedWin.hpp"
#include "runtime/SystemColours_win.hpp"
#include "runtime/WideText_win.hpp"
#include "script/LanguageMode.hpp"
#include "skin/CanResize.hpp"
#include "skin/SkinBag.hpp"
#include "skin/SkinFile_win.hpp"
#include "tests/support/TestFiles_win.hpp"

namespace hv {
namespace {

using testing::PumpMessages;

// The path that PlaceSkin writes, TearDown deletes and LoadSkinBag reads back. Keeping it in one
// function makes sure they all mean the same file beside the test program.
std::u16string SkinFile() { return ProgramFolder() + u"\\Skins\\Skin20.dll"; }

// Must run before Open, since the window is tested with whatever lies on disk when it is created.
// A failed ASSERT here leaves only this function, and the calling test goes on.
void PlaceSkin(const std::vector<std::uint8_t>& bytes) {
    ::CreateDirectoryW(W(ProgramFolder() + u"\\Skins"), nullptr);
    // CREATE_ALWAYS empties a skin left by an earlier run, so no old bytes trail behind a shorter
    // one. The handle closes when the function returns, which it must, because it shares the file
    // with nobody.
    ScopedFile f(::CreateFileW(W(SkinFile()), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr));
    ASSERT_TRUE(f);
    DWORD written = 0;
    if (!bytes.empty()) {
        ASSERT_TRUE(::WriteFile(f.Get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr));
    }
}

std::vector<std::uint8_t> DefaultSkin() {
    ScopedFile f(::CreateFileW(W(testing::BuildTreePath(HV_DIST_DIR "/Hashvane/Skins/Skin20.dll")), GENERIC_READ,
                               FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr));
    // The buffer takes the file's size first, so that a single ReadFile can fetch the whole skin.
    std::vector<std::uint8_t> bytes(::GetFileSize(f.Get(), nullptr));
    DWORD got = 0;
    ::ReadFile(f.Get(), bytes.data(), static_cast<DWORD>(bytes.size()), &got, nullptr);
    return bytes;
}

SIZE SizeOf(HWND hwnd) {
    // The zeroed rectangle makes a window that cannot be measured come out as 0 by 0 instead of as
    // random numbers.
    RECT r{};
    ::GetWindowRect(hwnd, &r);
    return {r.right - r.left, r.bottom - r.top};
}

class MainWindowSkinTest : public ::testing::Test {
protected:
    void TearDown() override {
        // A test may already have closed the window, in which case Hwnd() is null and nothing is
        // left to destroy. The window goes first, then the messages still queued for it, and only
        // then the view object they may refer to.
        if (view_ && view_->Hwnd()) ::DestroyWindow(view_->Hwnd());
        PumpMessages();
        view_.reset();
        ::DeleteFileW(W(SkinFile()));
        // LanguageMode lives outside the view, so it is emptied here to keep one test's value from
        // reaching the next.
        LanguageMode.clear();
    }
    Common_MD5_View& Open() {
        view_ = std::make_unique<Common_MD5_View>();
        EXPECT_TRUE(view_->Create());
        // Tests send the bar presses and double-clicks. With this callback doing nothing, whatever
        // the bar starts through BeginMove cannot take over the test thread.
        view_->Skin_Caption1.BeginMove = [](HWND) {};
        return *view_;
    }
    std::unique_ptr<Common_MD5_View> view_;
};

// Form units divided by 15 give pixels: 7380 / 15 = 492 and 5085 / 15 = 339, both without a
// remainder.
constexpr LONG kDesignWidth = 7380 / 15, kDesignHeight = 5085 / 15;
// These do not divide evenly, and adding 7 first rounds to the nearest pixel: 7377 / 15 gives 491,
// and 5072 / 15 gives 338, where plain division of 5065 would give 337.
constexpr LONG kSkinnedWidth = (7370 + 7) / 15, kSkinnedHeight = (5065 + 7) / 15;

TEST_F(MainWindowSkinTest, WithoutASkinTheWindowKeepsItsDesignSizeAndWorks) {
    Common_MD5_View& view = Open();
    EXPECT_FALSE(view.SkinApplied());
    EXPECT_EQ(SizeOf(view.Hwnd()).cx, kDesignWidth);
    EXPECT_EQ(SizeOf(view.Hwnd()).cy, kDesignHeight);
    EXPECT_FALSE(::IsWindowVisible(view.Skin_Caption1.Hwnd()));
    // One command stands for the window still working without a skin. BM_CLICK is sent, not
    // posted, so the box can be read as soon as the call returns.
    view.Text1.SetText(u"x");
    view.Command3.SetEnabled(true);
    ::SendMessageW(view.Command4.Hwnd(), BM_CLICK, 0, 0);
    EXPECT_EQ(view.Text1.Text(), u"");
}

TEST_F(MainWindowSkinTest, ThirtyKibibytesIsTheLeastASkinMayHold) {
    // One byte below the limit of 30 * 1024 = 30720. Together with the 30720 bytes used further
    // down, this pins the boundary from both sides.
    PlaceSkin(std::vector<std::uint8_t>(30719, 0x41));
    EXPECT_FALSE(Open().SkinApplied());
    EXPECT_EQ(SizeOf(view_->Hwnd()).cx, kDesignWidth);
    // Called by hand to close the first window and delete the short skin, so the second half
    // starts from nothing. The framework calls it again at the end for the second window.
    TearDown();

    // Long enough but not a skin: used, so the window takes the skinned size,
    // and the bar and strips find nothing to draw and shrink to nothing.
    PlaceSkin(std::vector<std::uint8_t>(30720, 0x41));
    Common_MD5_View& view = Open();
    EXPECT_TRUE(view.SkinApplied());
    EXPECT_EQ(SizeOf(view.Hwnd()).cx, kSkinnedWidth);
    EXPECT_EQ(SizeOf(view.Hwnd()).cy, kSkinnedHeight);
    EXPECT_EQ(SizeOf(view.Skin_Caption1.Hwnd()).cy, 0);
    EXPECT_EQ(view.Skin_Border1.Thickness(), 0);
    EXPECT_EQ(view.Skin_Border3.Thickness(), 0);
}

TEST_F(MainWindowSkinTest, TheDefaultSkinFramesTheWindow) {
    PlaceSkin(DefaultSkin());
    Common_MD5_View& view = Open();
    ASSERT_TRUE(view.SkinApplied());
    // The expected sizes come from the same file the window loaded, so the test holds for a
    // default skin with other picture sizes too.
    const SkinBag bag = LoadSkinBag(SkinFile());
    const int barHeight = bag.ReadPicture(u"TOPLEFT")->height;
    const int side = bag.ReadPicture(u"LEFTTOP")->width;
    const int bottom = bag.ReadPicture(u"BOTTOM")->height;
    RECT client{};
    ::GetClientRect(view.Hwnd(), &client);
    EXPECT_EQ(SizeOf(view.Skin_Caption1.Hwnd()).cy, barHeight);
    EXPECT_EQ(SizeOf(view.Skin_Caption1.Hwnd()).cx, client.right) << "across the whole top";
    // GetWindowRect answers in screen coordinates. Mapping the rectangle as two points turns both
    // corners into the main window's client coordinates, where the edges can be compared with the
    // bar and the client area.
    RECT strip{};
    ::GetWindowRect(view.Skin_Border1.Hwnd(), &strip);
    ::MapWindowPoints(nullptr, view.Hwnd(), reinterpret_cast<POINT*>(&strip), 2);
    EXPECT_EQ(strip.left, 0);
    EXPECT_EQ(strip.top, barHeight) << "the side strips between the bar and the bottom strip";
    EXPECT_EQ(strip.right - strip.left, side);
    EXPECT_EQ(strip.bottom, client.bottom - bottom);
    EXPECT_EQ(view.Skin_Caption1.Style(), 3);
    EXPECT_FALSE(CanResize) << "a Style 3 bar never grants resizing";
}

TEST_F(MainWindowSkinTest, TheBarsMaximiseDoesNothingAndItsCloseEndsTheWindow) {
    PlaceSkin(DefaultSkin());
    Common_MD5_View& view = Open();
    ASSERT_TRUE(view.SkinApplied());
    const SkinBag bag = LoadSkinBag(SkinFile());
    const int width = SizeOf(view.Skin_Caption1.Hwnd()).cx;
    const int closeWidth = bag.ReadPicture(u"CLOSE")->width;
    // FROMRIGHT, CLOSE and ICONSPACE place the buttons counted from the bar's right edge: a
    // margin, the close button, a gap, then the maximise button.
    const int fromRight = *bag.ReadInt16(u"FROMRIGHT");
    const int fromTop = *bag.ReadInt16(u"FROMTOP");
    const int space = *bag.ReadInt16(u"ICONSPACE");
    const int y = fromTop + 3;
    const auto click = [&](int x) {
        // The move comes first so that the bar knows the pointer is over the button before the
        // press, and the release completes the click. Sending keeps the three in order.
        for (UINT msg : {UINT{WM_MOUSEMOVE}, UINT{WM_LBUTTONDOWN}, UINT{WM_LBUTTONUP}})
            ::SendMessageW(view.Skin_Caption1.Hwnd(), msg, 0, MAKELPARAM(x, y));
    };
    const SIZE before = SizeOf(view.Hwnd());
    // With a bar 491 wide, a margin of 6, a close button of 20 and a gap of 2, for example, this
    // gives 491 - 6 - 20 - 2 - 5 = 458, five pixels inside the right edge of the maximise button.
    click(width - fromRight - closeWidth - space - 5);  // inside the maximise button
    PumpMessages();
    EXPECT_EQ(SizeOf(view.Hwnd()).cx, before.cx);
    EXPECT_FALSE(view.Skin_Caption1.State().Maxed);
    ::SendMessageW(view.Skin_Caption1.Hwnd(), WM_LBUTTONDBLCLK, 0, MAKELPARAM(60, y));
    ::SendMessageW(view.Skin_Caption1.Hwnd(), WM_LBUTTONUP, 0, MAKELPARAM(60, y));
    EXPECT_EQ(SizeOf(view.Hwnd()).cx, before.cx) << "a double-click on the bar does nothing";

    // Half the button's width beyond the margin hits the middle of the close button. The queue is
    // emptied before the handle is read, so a close that was only posted has taken effect by then.
    click(width - fromRight - closeWidth / 2);
    PumpMessages();
    EXPECT_EQ(view.Hwnd(), nullptr) << "closes like the close command";
}

// While a long file is read the window waits for it, but the bar's close
// still gets through: the file is left unread and the window closes at once.
TEST_F(MainWindowSkinTest, TheBarsCloseDuringALongFileClosesAtOnce) {
    PlaceSkin(DefaultSkin());
    Common_MD5_View& view = Open();
    ASSERT_TRUE(view.SkinApplied());
    const SkinBag bag = LoadSkinBag(SkinFile());
    const int x = SizeOf(view.Skin_Caption1.Hwnd()).cx - *bag.ReadInt16(u"FROMRIGHT") -
                  bag.ReadPicture(u"CLOSE")->width / 2;
    const int y = *bag.ReadInt16(u"FROMTOP") + 3;
    testing::ScratchFolder scratch;
    const std::u16string path = scratch.Join(u"long.bin");
    {
        // The inner block closes this unshared handle before the report starts, since the file
        // could not be opened for reading while it is held.
        ScopedFile file(::CreateFileW(W(path), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr));
        LARGE_INTEGER size{};
        // 20 * 2^30 is 21,474,836,480 bytes. The LL suffix matters, because the shift would
        // overflow a 32-bit int.
        size.QuadPart = 20LL << 30;  // all holes: long to read, nothing to store
        ASSERT_TRUE(::SetFilePointerEx(file.Get(), size, nullptr, FILE_BEGIN) && ::SetEndOfFile(file.Get()));
    }
    // The press of a user's mouse, as the bar receives it, once the file is
    // well under way.
    std::thread user([&] {
        // Waits for the button's caption to show that the report is running, for 2000 rounds of 5
        // ms, about ten seconds. After that it clicks anyway, so the thread cannot wait forever.
        for (int i = 0; i < 2000 && WindowText(view.Command5.Hwnd()) != u"结束"; ++i) ::Sleep(5);
        for (UINT msg : {UINT{WM_MOUSEMOVE}, UINT{WM_LBUTTONDOWN}, UINT{WM_LBUTTONUP}})
            ::PostMessageW(view.Skin_Caption1.Hwnd(), msg, msg == WM_LBUTTONDOWN ? MK_LBUTTON : 0, MAKELPARAM(x, y));
    });
    view.CurrentFile = path;
    // Runs on the test's own thread and returns only when the report is over, so the close click
    // has to come from the other thread, which posts it without waiting for an answer.
    view.ReportFile();
    // The thread uses this test's locals by reference and must be joined before they go. A
    // std::thread destroyed unjoined ends the program, so no ASSERT may stand between its start
    // and this line.
    user.join();
    EXPECT_NE(view.Text1.Text().find(u"已停止，文件未读完"), std::u16string::npos);
    PumpMessages();
    EXPECT_EQ(view.Hwnd(), nullptr) << "closed once the file let go";
}

TEST_F(MainWindowSkinTest, TheMoreToolsWindowWearsTheSkinAndKeepsItsHeldSize) {
    PlaceSkin(DefaultSkin());
    Common_MD5_View& view = Open();
    ::SendMessageW(view.Command7.Hwnd(), BM_CLICK, 0, 0);
    Common_About_Form* about = view.AboutForm();
    ASSERT_NE(about, nullptr);
    EXPECT_TRUE(about->SkinApplied());
    EXPECT_TRUE(::IsWindowVisible(about->Skin_Caption1.Hwnd()));
    EXPECT_EQ(about->Skin_Caption1.Style(), 0);
    // 6507 / 15 gives 433 pixels, and 4290 / 15 gives exactly 286.
    EXPECT_EQ(SizeOf(about->Hwnd()).cx, (6500 + 7) / 15) << "the load's 6540 x 4755 comes back to 6500 x 4290";
    EXPECT_EQ(SizeOf(about->Hwnd()).cy, 4290 / 15);
    // The bar's close button unloads the window, which brings the main window back.
    const SkinBag bag = LoadSkinBag(SkinFile());
    const int width = SizeOf(about->Skin_Caption1.Hwnd()).cx;
    const int x = width - *bag.ReadInt16(u"FROMRIGHT") - bag.ReadPicture(u"CLOSE")->width / 2;
    const int y = *bag.ReadInt16(u"FROMTOP") + 3;
    for (UINT msg : {UINT{WM_MOUSEMOVE}, UINT{WM_LBUTTONDOWN}, UINT{WM_LBUTTONUP}})
        ::SendMessageW(about->Skin_Caption1.Hwnd(), msg, 0, MAKELPARAM(x, y));
    PumpMessages();
    // The view no longer knows the form at this point, so the pointer taken earlier must not be
    // used after the messages are pumped.
    EXPECT_EQ(view.AboutForm(), nullptr);
    EXPECT_TRUE(::IsWindowVisible(view.Hwnd()));
}

// The colour a window's background is erased with, drawn into a memory DC.
COLORREF ErasedColourOf(HWND window) {
    // The window erases into a bitmap of 16 by 16 instead of the screen, so other windows lying
    // over it cannot change the result. One pixel is enough for a plain background.
    const ScopedWindowDc screen(window);
    const MemoryDc memory(screen.Get(), 16, 16);
    ::SendMessageW(window, WM_ERASEBKGND, reinterpret_cast<WPARAM>(memory.Get()), 0);
    return ::GetPixel(memory.Get(), 5, 5);
}

TEST_F(MainWindowSkinTest, BothWindowsTakeTheirBackgroundFromTheSkin) {
    SkinBag bag = ParseSkinFile(DefaultSkin());
    // A COLORREF holds blue, green and red from the high byte down, so 0x563412 is red 0x12, green
    // 0x34 and blue 0x56, the colour expected below.
    ASSERT_TRUE(bag.SetNumber("PARENTBACKCOLOR", 0x563412));
    PlaceSkin(SkinFileBytes(bag));
    Common_MD5_View& view = Open();
    PumpMessages();
    EXPECT_EQ(ErasedColourOf(view.Hwnd()), RGB(0x12, 0x34, 0x56));
    ::SendMessageW(view.Command7.Hwnd(), BM_CLICK, 0, 0);
    Common_About_Form* about = view.AboutForm();
    ASSERT_NE(about, nullptr);
    PumpMessages();
    EXPECT_EQ(ErasedColourOf(about->Hwnd()), RGB(0x12, 0x34, 0x56));
}

// Every colour a paint into a memory DC of `size` leaves.
std::set<COLORREF> ColoursPainted(HWND window, SIZE size, const std::function<void(HDC)>& paint) {
    const ScopedWindowDc screen(window);
    const MemoryDc memory(screen.Get(), size.cx, size.cy);
    paint(memory.Get());
    std::set<COLORREF> colours;
    // Visits each pixel once. The set drops repeats, so callers can ask only whether a colour
    // occurs, not where or how often.
    for (int y = 0; y < size.cy; ++y)
        for (int x = 0; x < size.cx; ++x) colours.insert(::GetPixel(memory.Get(), x, y));
    return colours;
}

bool HighContrastForTheTest() { return true; }

// With high contrast on, nothing a text needs is drawn in a skin colour: the
// background and the check boxes' labels take the system's colours, the
// bar's title the system's caption colours.
TEST_F(MainWindowSkinTest, HighContrastDrawsTextsInTheSystemsColours) {
    constexpr COLORREF kSkinBack = RGB(0x12, 0x34, 0x56);
    SkinBag bag = ParseSkinFile(DefaultSkin());
    ASSERT_TRUE(bag.SetNumber("PARENTBACKCOLOR", 0x563412));
    PlaceSkin(SkinFileBytes(bag));
    Common_MD5_View& view = Open();
    PumpMessages();
    // PRF_ERASEBKGND asks for the background along with the label, so the set holds both the
    // colour behind the text and that of the text.
    const auto paintedCheck = [&](const CheckBox& check) {
        const SIZE size = SizeOf(check.Hwnd());
        return ColoursPainted(check.Hwnd(), size, [&](HDC dc) {
            ::SendMessageW(check.Hwnd(), WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc), PRF_CLIENT | PRF_ERASEBKGND);
        });
    };
    ASSERT_EQ(ErasedColourOf(view.Hwnd()), kSkinBack);
    // Proves that the skin's colour can be found at all. Without this, its absence under high
    // contrast would prove nothing.
    ASSERT_TRUE(paintedCheck(view.Check2).count(kSkinBack)) << "the skin's colour behind a label, high contrast off";

    ReplaceHighContrastQuery(&HighContrastForTheTest);
    // The destructor also runs when an ASSERT leaves the test early, so the replaced query does
    // not stay in force for later tests.
    struct Restore {
        ~Restore() { ReplaceHighContrastQuery(nullptr); }
    } restore;
    EXPECT_EQ(ErasedColourOf(view.Hwnd()), ::GetSysColor(COLOR_BTNFACE));
    for (const CheckBox* check : {&view.Check1, &view.Check2, &view.Check3, &view.Check4, &view.Check5, &view.Check6}) {
        SCOPED_TRACE(::testing::Message() << check->Id());
        const std::set<COLORREF> colours = paintedCheck(*check);
        EXPECT_FALSE(colours.count(kSkinBack));
        EXPECT_TRUE(colours.count(::GetSysColor(COLOR_BTNFACE)));
        EXPECT_TRUE(colours.count(::GetSysColor(COLOR_WINDOWTEXT)) || colours.count(::GetSysColor(COLOR_BTNTEXT)))
            << "the label in the system's text colour";
    }
    // The bar's colours depend on whether its window is active, which a test run cannot count on,
    // so the state is read just before painting and picks the matching pair.
    const bool active = ::GetActiveWindow() == view.Hwnd();
    const std::set<COLORREF> bar = ColoursPainted(view.Skin_Caption1.Hwnd(), SizeOf(view.Skin_Caption1.Hwnd()),
                                                  [&](HDC dc) { view.Skin_Caption1.PaintContent(dc); });
    EXPECT_TRUE(bar.count(::GetSysColor(active ? COLOR_ACTIVECAPTION : COLOR_INACTIVECAPTION)));
    EXPECT_TRUE(bar.count(::GetSysColor(active ? COLOR_CAPTIONTEXT : COLOR_INACTIVECAPTIONTEXT)));
}

}  // namespace
}  // namespace hv
