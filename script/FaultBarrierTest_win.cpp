#include "script/FaultBarrier_win.hpp"

#include <gtest/gtest.h>

#include <stdexcept>

namespace hv {
namespace {

INT WINAPI Doubles(char* text) { return text[0] * 2; }

INT WINAPI ReadsNowhere(char* text) {
    text[0] = 'X';
    volatile char* nowhere = nullptr;
    return *nowhere;
}

INT WINAPI RaisesItsOwn(char*) {
    ::RaiseException(0xE0000042u, 0, 0, nullptr);
    return 1;
}

// A fault the library handles itself never reaches the barrier.
LONG ownFaultsHandled = 0;
EXCEPTION_DISPOSITION __cdecl HandlesEverything(EXCEPTION_RECORD* record, void*, CONTEXT*, void*) {
    if (record->ExceptionFlags != 0) return ExceptionContinueSearch;
    ++ownFaultsHandled;
    return ExceptionContinueExecution;  // RaiseException's own exceptions are continuable
}
INT WINAPI HandlesItsOwn(char* text) {
    struct {
        void* next;
        void* handler;
    } frame;
    asm volatile("movl %%fs:0, %0" : "=r"(frame.next));
    frame.handler = reinterpret_cast<void*>(&HandlesEverything);
    asm volatile("movl %0, %%fs:0" : : "r"(&frame) : "memory");
    ::RaiseException(0xE0000043u, 0, 0, nullptr);
    asm volatile("movl %0, %%fs:0" : : "r"(frame.next) : "memory");
    return text[0];
}

TEST(FaultBarrierTest, ACallThatReturnsGivesItsResult) {
    char text[] = "!";
    std::int32_t result = 0;
    EXPECT_TRUE(CallBehindFaultBarrier(&Doubles, text, result));
    EXPECT_EQ(result, 66);
}

TEST(FaultBarrierTest, FaultsAndUnhandledExceptionsEndTheCallNotTheProgram) {
    for (const ByteTextExport fn : {&ReadsNowhere, &RaisesItsOwn, &ReadsNowhere}) {
        char text[] = "ab";
        std::int32_t result = 7;
        EXPECT_FALSE(CallBehindFaultBarrier(fn, text, result));
        EXPECT_EQ(result, 0);
    }
    // The thread's exception chain is whole again: our own exceptions still work.
    EXPECT_THROW(throw std::runtime_error("after"), std::runtime_error);
    char text[] = "!";
    std::int32_t result = 0;
    EXPECT_TRUE(CallBehindFaultBarrier(&Doubles, text, result));
    EXPECT_EQ(result, 66);
}

TEST(FaultBarrierTest, TheLibrarysOwnHandlersSeeItsExceptionsFirst) {
    char text[] = "A";
    std::int32_t result = 0;
    ownFaultsHandled = 0;
    EXPECT_TRUE(CallBehindFaultBarrier(&HandlesItsOwn, text, result));
    EXPECT_EQ(result, 'A');
    EXPECT_EQ(ownFaultsHandled, 1);
}

}  // namespace
}  // namespace hv
