// Hooks on a window's messages: the chain runs from the hook set last to
// the window's own procedure, hooks come and go while messages run, and a
// window without hooks has its own procedure back.
#include "runtime/ControlHooks_win.hpp"

#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace hv {
namespace {

constexpr UINT kProbe = WM_APP + 7;
constexpr UINT kInner = WM_APP + 8;
constexpr LRESULT kOwnAnswer = 42;

std::vector<std::string> seen;

LRESULT CALLBACK OwnProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == kProbe || msg == kInner) {
        seen.push_back(msg == kInner ? "own(inner)" : "own");
        return kOwnAnswer;
    }
    if (msg == WM_NCDESTROY) seen.push_back("own:ncdestroy");
    return ::DefWindowProcW(hwnd, msg, wp, lp);
}

// Records its data's name for kProbe and WM_NCDESTROY, then passes the message on.
LRESULT CALLBACK Named(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp, UINT_PTR, DWORD_PTR name) {
    if (msg == kProbe) seen.push_back(reinterpret_cast<const char*>(name));
    if (msg == kInner) seen.push_back(std::string(reinterpret_cast<const char*>(name)) + "(inner)");
    if (msg == WM_NCDESTROY) seen.push_back(std::string(reinterpret_cast<const char*>(name)) + ":ncdestroy");
    return NextControlHook(hwnd, msg, wp, lp);
}

// Answers kProbe itself: what comes after it never sees the message.
LRESULT CALLBACK Answering(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp, UINT_PTR, DWORD_PTR) {
    if (msg == kProbe) {
        seen.push_back("answering");
        return 7;
    }
    return NextControlHook(hwnd, msg, wp, lp);
}

// Sends the window a message of its own before passing kProbe on, and takes
// itself out of the chain while doing so.
LRESULT CALLBACK SendingAndLeaving(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp, UINT_PTR id, DWORD_PTR) {
    if (msg == kProbe) {
        seen.push_back("sending");
        ::SendMessageW(hwnd, kInner, 0, 0);
        RemoveControlHook(hwnd, &SendingAndLeaving, id);
    }
    return NextControlHook(hwnd, msg, wp, lp);
}

const char kFirst[] = "first";
const char kSecond[] = "second";

class ControlHooksTest : public ::testing::Test {
protected:
    void SetUp() override {
        WNDCLASSEXW wc{};
        wc.cbSize = sizeof(wc);
        wc.lpfnWndProc = &OwnProc;
        wc.hInstance = ::GetModuleHandleW(nullptr);
        wc.lpszClassName = L"HashvaneHookTestWindow";
        ::RegisterClassExW(&wc);
        window_ = ::CreateWindowExW(0, wc.lpszClassName, L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                                    wc.hInstance, nullptr);
        ASSERT_NE(window_, nullptr);
        seen.clear();
    }
    void TearDown() override {
        if (window_) ::DestroyWindow(window_);
    }

    WNDPROC CurrentProc() const { return reinterpret_cast<WNDPROC>(::GetWindowLongPtrW(window_, GWLP_WNDPROC)); }
    LRESULT Probe() { return ::SendMessageW(window_, kProbe, 0, 0); }

    HWND window_ = nullptr;
};

TEST_F(ControlHooksTest, TheLastHookSetRunsFirstAndTheWindowsOwnProcedureLast) {
    ASSERT_TRUE(SetControlHook(window_, &Named, 1, reinterpret_cast<DWORD_PTR>(kFirst)));
    ASSERT_TRUE(SetControlHook(window_, &Named, 2, reinterpret_cast<DWORD_PTR>(kSecond)));
    EXPECT_EQ(Probe(), kOwnAnswer);
    EXPECT_EQ(seen, (std::vector<std::string>{"second", "first", "own"}));

    // Set again, a hook keeps its place and takes the new data.
    ASSERT_TRUE(SetControlHook(window_, &Named, 2, reinterpret_cast<DWORD_PTR>("renamed")));
    seen.clear();
    Probe();
    EXPECT_EQ(seen, (std::vector<std::string>{"renamed", "first", "own"}));

    // A hook that answers ends the chain.
    ASSERT_TRUE(SetControlHook(window_, &Answering, 3, 0));
    seen.clear();
    EXPECT_EQ(Probe(), 7);
    EXPECT_EQ(seen, (std::vector<std::string>{"answering"}));
}

TEST_F(ControlHooksTest, WithItsLastHookRemovedTheWindowHasItsOwnProcedureBack) {
    ASSERT_TRUE(SetControlHook(window_, &Named, 1, reinterpret_cast<DWORD_PTR>(kFirst)));
    ASSERT_TRUE(SetControlHook(window_, &Named, 2, reinterpret_cast<DWORD_PTR>(kSecond)));
    EXPECT_NE(CurrentProc(), &OwnProc);
    RemoveControlHook(window_, &Named, 2);
    Probe();
    EXPECT_EQ(seen, (std::vector<std::string>{"first", "own"}));
    RemoveControlHook(window_, &Named, 1);
    EXPECT_EQ(CurrentProc(), &OwnProc);
    seen.clear();
    Probe();
    EXPECT_EQ(seen, (std::vector<std::string>{"own"}));
    // Hooked again afresh.
    ASSERT_TRUE(SetControlHook(window_, &Named, 1, reinterpret_cast<DWORD_PTR>(kFirst)));
    seen.clear();
    Probe();
    EXPECT_EQ(seen, (std::vector<std::string>{"first", "own"}));
}

TEST_F(ControlHooksTest, AMessageSentFromAHookRunsTheWholeChainAndTheOuterOneGoesOnWhereItWas) {
    ASSERT_TRUE(SetControlHook(window_, &Named, 1, reinterpret_cast<DWORD_PTR>(kFirst)));
    ASSERT_TRUE(SetControlHook(window_, &SendingAndLeaving, 2, 0));
    ASSERT_TRUE(SetControlHook(window_, &Named, 3, reinterpret_cast<DWORD_PTR>(kSecond)));
    EXPECT_EQ(Probe(), kOwnAnswer);
    EXPECT_EQ(seen, (std::vector<std::string>{"second", "sending", "second(inner)", "first(inner)", "own(inner)",
                                              "first", "own"}));
    // The hook that took itself out while it ran is gone from the next message on.
    seen.clear();
    Probe();
    EXPECT_EQ(seen, (std::vector<std::string>{"second", "first", "own"}));
}

TEST_F(ControlHooksTest, HooksSeeTheWindowsLastMessageAndGoWithIt) {
    ASSERT_TRUE(SetControlHook(window_, &Named, 1, reinterpret_cast<DWORD_PTR>(kFirst)));
    const HWND destroyed = window_;
    ::DestroyWindow(window_);
    window_ = nullptr;
    EXPECT_EQ(seen, (std::vector<std::string>{"first:ncdestroy", "own:ncdestroy"}));
    // Nothing is left of it: a message to the old handle reaches no hook.
    seen.clear();
    ::SendMessageW(destroyed, kProbe, 0, 0);
    EXPECT_TRUE(seen.empty());
    EXPECT_FALSE(SetControlHook(nullptr, &Named, 1, 0));
}

}  // namespace
}  // namespace hv
