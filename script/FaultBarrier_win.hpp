#pragma once
// A barrier around a call into code we do not control (a library found
// beside the program): a fault inside it (a bad read, an illegal instruction,
// an exception nobody there handles) ends the call instead of the program.
// The barrier is a frame of the platform's structured exception chain, so the
// library's own handlers still see their exceptions first.
#include <windows.h>

#include <cstdint>

namespace hv {

using ByteTextExport = INT(WINAPI*)(char* text);

// Calls `fn(text)`. Returns true with `result` set when it returned; false
// when it faulted (the text may then have been changed in part).
bool CallBehindFaultBarrier(ByteTextExport fn, char* text, std::int32_t& result);

}  // namespace hv
