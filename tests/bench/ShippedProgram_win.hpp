#pragma once
// The shipped program timed from outside, as a user starts it: Hashvane.exe
// of the distribution tree with paths on its command line, waited for until
// its main window says every path is reported (the working query), then
// closed.
#include <optional>
#include <string>
#include <vector>

namespace hv::bench {

struct ShippedRun {
    double seconds = 0;           // from the start of the process to the window's "done"
    std::size_t boxChars = 0;     // what the result box then holds
};

// Hashvane.exe beside the folder the running program lies in (dist/tests/../Hashvane).
std::wstring ShippedProgramPath();

// Starts `program` with `paths`; nothing when it does not start or its window
// goes before it is done.
std::optional<ShippedRun> RunShippedProgram(const std::wstring& program, const std::vector<std::u16string>& paths);

}  // namespace hv::bench
