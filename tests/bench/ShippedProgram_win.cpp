#include "tests/bench/ShippedProgram_win.hpp"

#include <windows.h>

#include <chrono>

#include "runtime/FileSystem_win.hpp"
#include "runtime/WideText_win.hpp"
#include "tools/reportreader/StartedProgram_win.hpp"

namespace hv::bench {
namespace {

// The poll's own cost: a query sent from another process makes the
// report yield to answer it, and under Wine each answer costs the window
// several round trips to the server (at every 10 ms a third of the
// window's requests were the poll's). Every 100 ms adds 50 ms on average
// to a run of seconds.
constexpr DWORD kPollMs = 100;

}  // namespace

std::wstring ShippedProgramPath() { return W(ProgramFolder()) + std::wstring(L"\\..\\Hashvane\\Hashvane.exe"); }

std::optional<ShippedRun> RunShippedProgram(const std::wstring& program, const std::vector<std::u16string>& paths) {
    std::vector<std::wstring> arguments;
    for (const auto& p : paths) arguments.push_back(W(p));
    const auto start = std::chrono::steady_clock::now();
    StartedProgram started(program, arguments, kPollMs);
    if (!started.WaitUntilDone()) return std::nullopt;
    ShippedRun run{std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(), 0};
    run.boxChars = started.BoxLength().value_or(0);
    return run;
}

}  // namespace hv::bench
