#include "tests/bench/ShippedProgram_win.hpp"

#include <windows.h>

#include <chrono>

#include "app/MainDesign.hpp"
#include "app/WorkingQuery.hpp"
#include "runtime/FileSystem_win.hpp"
#include "runtime/ScopedWin.hpp"
#include "runtime/WideText_win.hpp"

namespace hv::bench {
namespace {

// The poll's own cost: a query sent from another process makes the
// report yield to answer it, and under Wine each answer costs the window
// several round trips to the server (at every 10 ms a third of the
// window's requests were the poll's). Every 100 ms adds 50 ms on average
// to a run of seconds.
constexpr DWORD kPollMs = 100;
constexpr UINT kAnswerMs = 2000;
constexpr DWORD kCloseMs = 30000;

std::wstring Quoted(const std::wstring& argument) { return L"\"" + argument + L"\""; }

struct Search {
    DWORD process;
    HWND found = nullptr;
};

BOOL CALLBACK TakeIfMain(HWND window, LPARAM lp) {
    auto* search = reinterpret_cast<Search*>(lp);
    DWORD owner = 0;
    ::GetWindowThreadProcessId(window, &owner);
    wchar_t name[64] = {};
    ::GetClassNameW(window, name, 64);
    if (owner != search->process || std::wstring(name) != hv::main_design::kForm.className) return TRUE;
    search->found = window;
    return FALSE;
}

HWND MainWindowOf(const PROCESS_INFORMATION& started) {
    for (;;) {
        Search search{started.dwProcessId};
        ::EnumWindows(&TakeIfMain, reinterpret_cast<LPARAM>(&search));
        if (search.found) return search.found;
        if (::WaitForSingleObject(started.hProcess, kPollMs) != WAIT_TIMEOUT) return nullptr;
    }
}

bool WaitUntilDone(HWND window, HANDLE process) {
    for (;;) {
        DWORD_PTR working = 1;
        if (::SendMessageTimeoutW(window, hv::WorkingQueryMessage(), 0, 0, SMTO_NORMAL, kAnswerMs, &working) &&
            working == 0)
            return true;
        if (!::IsWindow(window) || ::WaitForSingleObject(process, kPollMs) != WAIT_TIMEOUT) return false;
    }
}

}  // namespace

std::wstring ShippedProgramPath() { return W(ProgramFolder()) + std::wstring(L"\\..\\Hashvane\\Hashvane.exe"); }

std::optional<ShippedRun> RunShippedProgram(const std::wstring& program, const std::vector<std::u16string>& paths) {
    std::wstring commandLine = Quoted(program);
    for (const auto& p : paths) commandLine += L" " + Quoted(W(p));
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION started{};
    const auto start = std::chrono::steady_clock::now();
    if (!::CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                          &started))
        return std::nullopt;
    ScopedKernelHandle process(started.hProcess), thread(started.hThread);
    const HWND window = MainWindowOf(started);
    std::optional<ShippedRun> run;
    if (window && WaitUntilDone(window, started.hProcess)) {
        run = ShippedRun{std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(), 0};
        DWORD_PTR length = 0;
        if (::SendMessageTimeoutW(::GetDlgItem(window, hv::main_design::kText1), WM_GETTEXTLENGTH, 0, 0, SMTO_NORMAL,
                                  60000, &length))
            run->boxChars = length;
    }
    if (window) ::PostMessageW(window, WM_CLOSE, 0, 0);
    if (::WaitForSingleObject(started.hProcess, kCloseMs) != WAIT_OBJECT_0) ::TerminateProcess(started.hProcess, 1);
    return run;
}

}  // namespace hv::bench
