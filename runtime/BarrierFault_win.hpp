#pragma once
// What the barriers kept of the last failure they stopped. A fault or an
// exception caught at a boundary (a call into a library, a window procedure)
// ends that step and leaves the program running; this record tells a test
// which call failed, on which file, and why, and one line of
// OutputDebugString tells a debugger the same.
#include <windows.h>

#include <cstdint>
#include <string>
#include <string_view>

namespace hv {

struct BarrierFault {
    enum class Kind { None, Fault, Exception };
    Kind kind = Kind::None;
    std::uint32_t count = 0;  // failures caught in this run so far
    std::u16string call;      // what the barrier stood around
    std::u16string path;      // the file the call worked on, where there is one
    // A fault's exception code, or a numbered error's number (the platform's
    // last error where it was raised); 0 for any other exception, since the
    // last error is gone by the time a catch runs.
    DWORD code = 0;
    std::string what;  // an exception's what() text
};

// Keeps a structured exception (an access violation, RaiseException) that
// ended `call`.
void NoteBarrierFault(std::u16string_view call, std::u16string_view path, DWORD code) noexcept;

// Inside a catch block: keeps the exception being handled.
void NoteCaughtException(std::u16string_view call, std::u16string_view path = {}) noexcept;

// Inside a window procedure's catch block: the call is the message and the
// window's class.
void NoteCaughtInWindow(HWND hwnd, UINT msg) noexcept;

// A copy of the last failure kept; kind None and count 0 before the first.
BarrierFault LastBarrierFault();

}  // namespace hv
