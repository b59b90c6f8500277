// report_reader [--text FILE] [--hold] <program> [paths...]: starts the program
// (Hashvane.exe) with the paths, waits until its main window has reported all
// of them, writes the result box's text as UTF-8 to standard output (or, with
// --text, to FILE, replaced whole) and closes the program.
//
// With --hold it prints "ready WxH+X+Y" (the window's place on the screen, as
// X geometry) once the text is out, and waits for its standard input to end
// before it closes the program: the caller takes a screenshot meanwhile.
//
// Whether the window is done is the window's own answer to the working query
// (app/WorkingQuery.hpp), asked by a sent message: it is answered only where
// the window's thread takes messages, so it never falls between two reports.
#include <windows.h>
#include <shellapi.h>

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "app/Common_MD5_View.hpp"
#include "app/MainDesign.hpp"
#include "app/WorkingQuery.hpp"
#include "runtime/ScopedWin.hpp"

namespace {

constexpr DWORD kPollMs = 50;
constexpr UINT kAnswerMs = 2000;  // a sent message unanswered so long: asked again
constexpr DWORD kCloseMs = 30000;

int Fail(const char* what) {
    std::fprintf(stderr, "report_reader: %s (error %lu)\n", what, ::GetLastError());
    return 1;
}

// One argument quoted so that CommandLineToArgvW gives it back unchanged.
std::wstring Quoted(const std::wstring& argument) {
    if (!argument.empty() && argument.find_first_of(L" \t\n\v\"") == std::wstring::npos) return argument;
    std::wstring quoted = L"\"";
    std::size_t backslashes = 0;
    for (const wchar_t c : argument) {
        if (c == L'\\') {
            ++backslashes;
            continue;
        }
        quoted.append(c == L'"' ? backslashes * 2 + 1 : backslashes, L'\\');
        backslashes = 0;
        quoted.push_back(c);
    }
    quoted.append(backslashes * 2, L'\\');
    quoted.push_back(L'"');
    return quoted;
}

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

// Waits for the started program's main window; null when the program ended first.
HWND MainWindowOf(const PROCESS_INFORMATION& started) {
    ::WaitForInputIdle(started.hProcess, 10000);
    for (;;) {
        Search search{started.dwProcessId};
        ::EnumWindows(&TakeIfMain, reinterpret_cast<LPARAM>(&search));
        if (search.found) return search.found;
        if (::WaitForSingleObject(started.hProcess, kPollMs) != WAIT_TIMEOUT) return nullptr;
    }
}

// Waits until the window says it is done; false when it went away first.
bool WaitUntilDone(HWND window, HANDLE process) {
    for (;;) {
        DWORD_PTR working = 1;
        if (::SendMessageTimeoutW(window, hv::WorkingQueryMessage(), 0, 0, SMTO_NORMAL, kAnswerMs, &working) &&
            working == 0)
            return true;
        if (!::IsWindow(window) || ::WaitForSingleObject(process, kPollMs) != WAIT_TIMEOUT) return false;
    }
}

// The edit control's whole text, asked of its own thread (another program's
// control keeps its text to itself).
std::optional<std::wstring> BoxText(HWND window) {
    HWND box = ::GetDlgItem(window, hv::main_design::kText1);
    DWORD_PTR length = 0;
    if (!box || !::SendMessageTimeoutW(box, WM_GETTEXTLENGTH, 0, 0, SMTO_NORMAL, 60000, &length)) return std::nullopt;
    std::wstring text(length + 1, L'\0');
    DWORD_PTR copied = 0;
    if (!::SendMessageTimeoutW(box, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()), SMTO_NORMAL,
                               60000, &copied))
        return std::nullopt;
    text.resize(copied);
    return text;
}

std::string Utf8(const std::wstring& text) {
    if (text.empty()) return {};
    const int size = ::WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0,
                                           nullptr, nullptr);
    std::string bytes(static_cast<std::size_t>(size), '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), bytes.data(), size, nullptr,
                          nullptr);
    return bytes;
}

bool WriteAll(HANDLE to, const std::string& bytes) {
    DWORD written = 0;
    return bytes.empty() ||
           (::WriteFile(to, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) && written == bytes.size());
}

// Written beside the file first, then put in its place.
bool WriteFileWhole(const std::wstring& path, const std::string& bytes) {
    const std::wstring temporary = path + L".partial";
    {
        hv::ScopedFile file(::CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                          FILE_ATTRIBUTE_NORMAL, nullptr));
        if (!file || !WriteAll(file.Get(), bytes)) return false;
    }
    return ::MoveFileExW(temporary.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING) != 0;
}

void WaitForInputToEnd() {
    char chunk[256];
    DWORD got = 0;
    while (::ReadFile(::GetStdHandle(STD_INPUT_HANDLE), chunk, sizeof(chunk), &got, nullptr) && got > 0) {
    }
}

int Run(const std::vector<std::wstring>& arguments) {
    std::size_t next = 0;
    std::optional<std::wstring> textFile;
    bool hold = false;
    for (; next < arguments.size(); ++next) {
        if (arguments[next] == L"--hold") {
            hold = true;
        } else if (arguments[next] == L"--text" && next + 1 < arguments.size()) {
            textFile = arguments[++next];
        } else {
            break;
        }
    }
    if (next >= arguments.size()) {
        std::fprintf(stderr, "usage: report_reader [--text FILE] [--hold] <program> [paths...]\n");
        return 2;
    }
    const std::wstring program = arguments[next];
    std::wstring commandLine = Quoted(program);
    for (std::size_t i = next + 1; i < arguments.size(); ++i) commandLine += L" " + Quoted(arguments[i]);

    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION started{};
    if (!::CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                          &started))
        return Fail("cannot start the program");
    hv::ScopedKernelHandle process(started.hProcess), thread(started.hThread);

    const HWND window = MainWindowOf(started);
    if (!window) return Fail("the program ended without its window");
    if (!WaitUntilDone(window, started.hProcess)) return Fail("the window went before its reports were done");
    const std::optional<std::wstring> text = BoxText(window);
    if (!text) return Fail("cannot read the result box");
    const std::string bytes = Utf8(*text);
    if (textFile ? !WriteFileWhole(*textFile, bytes) : !WriteAll(::GetStdHandle(STD_OUTPUT_HANDLE), bytes))
        return Fail("cannot write the text");

    if (hold) {
        RECT place{};
        ::GetWindowRect(window, &place);
        std::printf("ready %ldx%ld+%ld+%ld\n", place.right - place.left, place.bottom - place.top, place.left,
                    place.top);
        std::fflush(stdout);
        WaitForInputToEnd();
    }
    ::PostMessageW(window, WM_CLOSE, 0, 0);
    if (::WaitForSingleObject(started.hProcess, kCloseMs) != WAIT_OBJECT_0) {
        ::TerminateProcess(started.hProcess, 1);
        return Fail("the program did not end when its window was closed");
    }
    return 0;
}

}  // namespace

int wmain() {
    int count = 0;
    wchar_t** given = ::CommandLineToArgvW(::GetCommandLineW(), &count);
    if (!given) return Fail("cannot read the command line");
    const std::vector<std::wstring> arguments(given + 1, given + count);
    ::LocalFree(given);
    return Run(arguments);
}
