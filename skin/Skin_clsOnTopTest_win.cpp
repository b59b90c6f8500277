/*
 * Moves a real popup window in and out of the always-on-top band and checks its extended style and
 * screen rectangle after each step.
 */
#include "skin/Skin_clsOnTop.hpp"

#include <windows.h>

#include <gtest/gtest.h>

namespace hv {
namespace {

bool TopMost(HWND w) { return (::GetWindowLongPtrW(w, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0; }

TEST(Skin_clsOnTopTest, TogglesTheAlwaysOnTopBandInPlace) {
    HWND window = ::CreateWindowExW(0, L"STATIC", L"on top", WS_POPUP | WS_VISIBLE, 30, 40, 200, 100, nullptr,
                                    nullptr, ::GetModuleHandleW(nullptr), nullptr);
    ASSERT_NE(window, nullptr);
    RECT before{};
    ::GetWindowRect(window, &before);
    const Skin_clsOnTop onTop;
    struct Step {
        bool topMost;
    };
    // Repeated values ask for the band the window is already in, which must succeed too and change
    // nothing.
    const Step steps[] = {{true}, {true}, {false}, {false}, {true}, {false}};
    for (const Step& s : steps) {
        SCOPED_TRACE(s.topMost);
        EXPECT_TRUE(s.topMost ? onTop.MakeTopMost(window) : onTop.MakeNormal(window));
        EXPECT_EQ(TopMost(window), s.topMost);
        RECT now{};
        ::GetWindowRect(window, &now);
        EXPECT_TRUE(::EqualRect(&now, &before));
    }
    ::DestroyWindow(window);
    // The handle names no window any more, so the call has to report failure.
    EXPECT_FALSE(onTop.MakeTopMost(window));
}

}  // namespace
}  // namespace hv
