/*
 * Runs small exports through the fault barrier and checks the returned flag, the result and the
 * last barrier fault. One export returns, two end in an exception nobody handles, and one links
 * its own handler into the thread's exception chain. The fault count runs on from call to call, so
 * each test compares it with a value read beforehand.
 */
#include "script/FaultBarrier_win.hpp"

#include <gtest/gtest.h>

#include <stdexcept>

#include "runtime/BarrierFault_win.hpp"

namespace hv {
namespace {

INT WINAPI Doubles(char* text) { return text[0] * 2; }

INT WINAPI ReadsNowhere(char* text) {
    text[0] = 'X';
    volatile char* nowhere = nullptr;
    // The volatile pointer keeps the compiler from dropping the read that has to fault.
    return *nowhere;
}

INT WINAPI RaisesItsOwn(char*) {
    ::RaiseException(0xE0000042u, 0, 0, nullptr);
    // Not reached behind the barrier, which abandons the call; the test therefore sees 0, not 1.
    return 1;
}

// A fault the library handles itself never reaches the barrier.
LONG ownFaultsHandled = 0;
EXCEPTION_DISPOSITION __cdecl HandlesEverything(EXCEPTION_RECORD* record, void*, CONTEXT*, void*) {
    // Passes on anything but a plain first pass, since a noncontinuable or unwinding exception
    // must not be continued.
    if (record->ExceptionFlags != 0) return ExceptionContinueSearch;
    ++ownFaultsHandled;
    return ExceptionContinueExecution;  // RaiseException's own exceptions are continuable
}
INT WINAPI HandlesItsOwn(char* text) {
    // Laid out as the system's chain record, next before handler; it must stay on the stack while
    // linked.
    struct {
        void* next;
        void* handler;
    } frame;
    asm volatile("movl %%fs:0, %0" : "=r"(frame.next));
    frame.handler = reinterpret_cast<void*>(&HandlesEverything);
    asm volatile("movl %0, %%fs:0" : : "r"(&frame) : "memory");
    ::RaiseException(0xE0000043u, 0, 0, nullptr);
    // Put back before returning, or the chain would point into a stack frame that is gone.
    asm volatile("movl %0, %%fs:0" : : "r"(frame.next) : "memory");
    return text[0];
}

constexpr char16_t kPath[] = u"C:\\Librarys\\hanshift.dll";

bool Call(ByteTextExport fn, char* text, std::int32_t& result, std::u16string_view call = u"GBToBig5") {
    return CallBehindFaultBarrier(fn, text, result, call, kPath);
}

TEST(FaultBarrierTest, ACallThatReturnsGivesItsResultAndLeavesNoFault) {
    const std::uint32_t before = LastBarrierFault().count;
    char text[] = "!";
    std::int32_t result = 0;
    EXPECT_TRUE(Call(&Doubles, text, result));
    // The character '!' is 33, doubled 66.
    EXPECT_EQ(result, 66);
    EXPECT_EQ(LastBarrierFault().count, before);
}

TEST(FaultBarrierTest, FaultsAndUnhandledExceptionsEndTheCallNotTheProgram) {
    struct Case {
        ByteTextExport fn;
        const char16_t* call;
        DWORD code;
    };
    const Case cases[] = {
        {&ReadsNowhere, u"ReadsNowhere", EXCEPTION_ACCESS_VIOLATION},
        {&RaisesItsOwn, u"RaisesItsOwn", 0xE0000042u},
        {&ReadsNowhere, u"ReadsNowhere again", EXCEPTION_ACCESS_VIOLATION},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "case " << &c - cases);
        const std::uint32_t before = LastBarrierFault().count;
        char text[] = "ab";
        // Starts nonzero so that the 0 checked below must come from the barrier.
        std::int32_t result = 7;
        EXPECT_FALSE(Call(c.fn, text, result, c.call));
        EXPECT_EQ(result, 0);
        // What failed is kept: the call, the library, the fault's code.
        const BarrierFault fault = LastBarrierFault();
        EXPECT_EQ(fault.kind, BarrierFault::Kind::Fault);
        EXPECT_EQ(fault.count, before + 1);
        EXPECT_EQ(fault.call, c.call);
        EXPECT_EQ(fault.path, kPath);
        EXPECT_EQ(fault.code, c.code);
        EXPECT_TRUE(fault.what.empty());
    }
    // The thread's exception chain is whole again: our own exceptions still work.
    EXPECT_THROW(throw std::runtime_error("after"), std::runtime_error);
    char text[] = "!";
    std::int32_t result = 0;
    EXPECT_TRUE(Call(&Doubles, text, result));
    EXPECT_EQ(result, 66);
}

TEST(FaultBarrierTest, TheLibrarysOwnHandlersSeeItsExceptionsFirst) {
    char text[] = "A";
    std::int32_t result = 0;
    ownFaultsHandled = 0;
    const std::uint32_t before = LastBarrierFault().count;
    EXPECT_TRUE(Call(&HandlesItsOwn, text, result));
    EXPECT_EQ(result, 'A');
    EXPECT_EQ(ownFaultsHandled, 1);
    EXPECT_EQ(LastBarrierFault().count, before);
}

}  // namespace
}  // namespace hv
