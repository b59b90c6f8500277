#pragma once
// A Hashvane.exe started as a user starts it, with paths on its command
// line: its main window found, waited for until it says its reports are
// done (the working query, app/WorkingQuery.hpp), its result box read, and
// closed. report_reader and the benchmark that times the shipped program
// both drive it so.
#include <windows.h>

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "runtime/ScopedWin.hpp"

namespace hv {

// `argument` quoted so that CommandLineToArgvW gives it back unchanged.
std::wstring QuotedArgument(const std::wstring& argument);

class StartedProgram {
public:
    // Starts `program` with `paths` and waits for its main window, looking
    // every `pollMs`. Window() is null when it did not start, or ended
    // without a window.
    StartedProgram(const std::wstring& program, const std::vector<std::wstring>& paths, DWORD pollMs);
    // Closes the program if it still runs (Close).
    ~StartedProgram();
    StartedProgram(const StartedProgram&) = delete;
    StartedProgram& operator=(const StartedProgram&) = delete;

    HWND Window() const { return window_; }

    // Waits until the window says its reports are done; false when it went
    // first.
    bool WaitUntilDone() const;
    // The result box's length and whole text, asked of the window's own
    // thread (another program's control keeps its text to itself).
    std::optional<std::size_t> BoxLength() const;
    std::optional<std::wstring> BoxText() const;
    // Closes the window and waits for the program to end; false when it had
    // to be ended.
    bool Close();

private:
    DWORD pollMs_;
    PROCESS_INFORMATION started_{};
    ScopedKernelHandle process_, thread_;
    HWND window_ = nullptr;
    bool closed_ = false;
};

}  // namespace hv
