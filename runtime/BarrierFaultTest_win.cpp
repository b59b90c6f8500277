/*
 * Drives the process-wide failure record from three sides: a catch-all around a throwing callback,
 * fault codes noted from two threads, and a window procedure whose handler throws. Each test reads
 * the count first and checks how far it rose, since the record outlives a test and keeps counting
 * through the run. After two failures only the fields of the second can still be read.
 */
#include "runtime/BarrierFault_win.hpp"

#include <windows.h>

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <thread>

#include "runtime/LastError_win.hpp"
#include "runtime/NumberedError.hpp"
#include "runtime/Window_win.hpp"

namespace hv {
namespace {

// Throws from inside a catch-all that notes it, as a boundary does.
BarrierFault CaughtAt(std::u16string_view call, std::u16string_view path, const std::function<void()>& fails) {
    try {
        fails();
    } catch (...) {
        NoteCaughtException(call, path);
    }
    // When `fails` returns normally this is still an earlier failure's record; the caller notices
    // because the count has not risen.
    return LastBarrierFault();
}

TEST(BarrierFaultTest, ACaughtExceptionKeepsItsCallPathAndCode) {
    struct Case {
        const char* name;
        std::function<void()> fails;
        std::u16string_view path;
        DWORD code;
        const char* what;
        // The same as `path`, unless that is empty and the error names a source of its own: u""
        // then becomes Q:\gone.txt.
        std::u16string_view keptPath;
    };
    const Case cases[] = {
        {"what() of any exception", [] { throw std::runtime_error("table too short"); }, u"Q:\\a.tbl", 0,
         "table too short", u"Q:\\a.tbl"},
        {"the last error where it was raised",
         [] {
             ::SetLastError(ERROR_INVALID_DATA);
             // The last error is set just before, so the error raised here carries 13, the value
             // of ERROR_INVALID_DATA.
             RaiseLastError(u"Q:\\b.tbl");
         },
         u"", ERROR_INVALID_DATA, "error 13", u"Q:\\b.tbl"},
        {"a numbered error's number, and its source when the barrier knows no path",
         [] { throw NumberedError(NumberedError::FileNotFound, u"Q:\\gone.txt"); }, u"", 53, "error 53",
         u"Q:\\gone.txt"},
        {"the barrier's path before the error's source",
         [] { throw NumberedError(5, u"Q:\\source.txt"); }, u"Q:\\given.txt", 5, "error 5", u"Q:\\given.txt"},
        {"something that is no std::exception", [] { throw 42; }, u"", 0, "unknown exception", u""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::uint32_t before = LastBarrierFault().count;
        const BarrierFault fault = CaughtAt(u"ReadTable", c.path, c.fails);
        EXPECT_EQ(fault.kind, BarrierFault::Kind::Exception);
        EXPECT_EQ(fault.count, before + 1);
        EXPECT_EQ(fault.call, u"ReadTable");
        EXPECT_EQ(fault.path, c.keptPath);
        EXPECT_EQ(fault.code, c.code);
        EXPECT_EQ(fault.what, c.what);
    }
}

TEST(BarrierFaultTest, FaultsFromOtherThreadsAreCountedAndTheLastKept) {
    const std::uint32_t before = LastBarrierFault().count;
    std::thread worker([] { NoteBarrierFault(u"worker", u"Q:\\w.bin", EXCEPTION_IN_PAGE_ERROR); });
    // Joined before the second note, so the order is fixed: the worker's fault is number before +
    // 1, the one noted here before + 2.
    worker.join();
    NoteBarrierFault(u"here", u"", EXCEPTION_ILLEGAL_INSTRUCTION);
    const BarrierFault fault = LastBarrierFault();
    EXPECT_EQ(fault.count, before + 2);
    EXPECT_EQ(fault.kind, BarrierFault::Kind::Fault);
    EXPECT_EQ(fault.call, u"here");
    EXPECT_EQ(fault.path, u"");
    EXPECT_EQ(fault.code, static_cast<DWORD>(EXCEPTION_ILLEGAL_INSTRUCTION));
}

constexpr UINT kFails = WM_APP + 7;

// A popup created without WS_VISIBLE. One private message makes its handler throw; the others go
// to Default, so creation and destruction run undisturbed.
class FailingWindow : public BaseWindow<FailingWindow> {
public:
    FailingWindow() {
        RegisterClassOnce(L"Hashvane.FailingWindow");
        ::CreateWindowExW(0, L"Hashvane.FailingWindow", L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                          ::GetModuleHandleW(nullptr), this);
    }
    LRESULT HandleMessage(UINT msg, WPARAM wp, LPARAM lp) {
        if (msg == kFails) throw std::runtime_error("handler failed");
        return Default(msg, wp, lp);
    }
};

// The exception stops at the window procedure, which answers as the default
// procedure would and keeps the message and the window's class.
TEST(BarrierFaultTest, AWindowProcedureKeepsWhatItsHandlerThrew) {
    FailingWindow window;
    ASSERT_NE(window.Hwnd(), nullptr);
    const std::uint32_t before = LastBarrierFault().count;
    // Sent from the window's own thread, the message is handled before SendMessageW returns, so
    // the record can be read at once. 0 is what DefWindowProcW answers to a message it does not
    // know.
    EXPECT_EQ(::SendMessageW(window.Hwnd(), kFails, 0, 0), 0);
    const BarrierFault fault = LastBarrierFault();
    EXPECT_EQ(fault.count, before + 1);
    EXPECT_EQ(fault.kind, BarrierFault::Kind::Exception);
    // WM_APP is 0x8000, so kFails is 0x8007, written with eight digits.
    EXPECT_EQ(fault.call, u"message 0x00008007 to Hashvane.FailingWindow");
    EXPECT_EQ(fault.what, "handler failed");
    EXPECT_TRUE(::IsWindow(window.Hwnd()));
}

}  // namespace
}  // namespace hv
