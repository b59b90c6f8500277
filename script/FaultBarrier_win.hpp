#pragma once
// A barrier around a call into code we do not control (a library found
// beside the program): a fault inside it (a bad read, an illegal instruction,
// an exception nobody there handles) ends the call instead of the program.
// The barrier is a frame of the platform's structured exception chain, so the
// library's own handlers still see their exceptions first.
// A fault it stops is kept as the last barrier fault (runtime/BarrierFault_win.hpp).
#include <windows.h>

#include <cstdint>
#include <string_view>

namespace hv {

using ByteTextExport = INT(WINAPI*)(char* text);

// Calls `fn(text)`. Returns true with `result` set when it returned; false
// when it faulted (the text may then have been changed in part), after
// keeping the fault's code with `call` (the export's name) and `path` (the
// library's).
bool CallBehindFaultBarrier(ByteTextExport fn, char* text, std::int32_t& result, std::u16string_view call,
                            std::u16string_view path);

}  // namespace hv
