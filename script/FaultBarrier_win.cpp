#include "script/FaultBarrier_win.hpp"

#include "runtime/BarrierFault_win.hpp"

namespace hv {
namespace {

#if !defined(__i386__)
#error "the fault barrier is written for the 32-bit structured exception chain"
#endif

// One record of the thread's exception chain (fs:[0]), followed by where the
// call resumes when a fault reaches it and the code of that fault.
struct BarrierFrame {
    BarrierFrame* next;
    void* handler;
    void* resume[5];  // __builtin_setjmp's buffer
    DWORD code;
};

BarrierFrame* ChainHead() {
    BarrierFrame* head;
    asm volatile("movl %%fs:0, %0" : "=r"(head));
    return head;
}

void SetChainHead(BarrierFrame* head) { asm volatile("movl %0, %%fs:0" : : "r"(head) : "memory"); }

// Reached only for exceptions that the frames below it (the library's) did
// not handle. Returns to the barrier's call site without unwinding: the
// library's frames are abandoned, and the barrier puts the chain back as it
// was before the call.
extern "C" EXCEPTION_DISPOSITION __cdecl OnFaultBehindBarrier(EXCEPTION_RECORD* record, void* frame, CONTEXT*,
                                                              void*) {
    if ((record->ExceptionFlags & (EXCEPTION_UNWINDING | EXCEPTION_EXIT_UNWIND)) != 0) return ExceptionContinueSearch;
    auto* barrier = static_cast<BarrierFrame*>(frame);
    barrier->code = record->ExceptionCode;
    __builtin_longjmp(barrier->resume, 1);
}

}  // namespace

__attribute__((noinline)) bool CallBehindFaultBarrier(ByteTextExport fn, char* text, std::int32_t& result,
                                                      std::u16string_view call, std::u16string_view path) {
    volatile bool returned = false;
    volatile std::int32_t value = 0;
    BarrierFrame frame;
    frame.next = ChainHead();
    frame.handler = reinterpret_cast<void*>(&OnFaultBehindBarrier);
    frame.code = 0;
    if (__builtin_setjmp(frame.resume) == 0) {
        SetChainHead(&frame);
        value = fn(text);
        returned = true;
    }
    SetChainHead(frame.next);
    result = value;
    // Written by the handler behind the compiler's back.
    if (!returned) NoteBarrierFault(call, path, *static_cast<volatile DWORD*>(&frame.code));
    return returned;
}

}  // namespace hv
