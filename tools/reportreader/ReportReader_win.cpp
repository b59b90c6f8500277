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

#include "runtime/ScopedWin.hpp"
#include "tools/reportreader/StartedProgram_win.hpp"

namespace {

constexpr DWORD kPollMs = 50;

int Fail(const char* what) {
    std::fprintf(stderr, "report_reader: %s (error %lu)\n", what, ::GetLastError());
    return 1;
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
    hv::StartedProgram started(program, std::vector<std::wstring>(arguments.begin() + static_cast<std::ptrdiff_t>(next) + 1, arguments.end()),
                               kPollMs);
    const HWND window = started.Window();
    if (!window) return Fail("the program did not start, or ended without its window");
    if (!started.WaitUntilDone()) return Fail("the window went before its reports were done");
    const std::optional<std::wstring> text = started.BoxText();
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
    if (!started.Close()) return Fail("the program did not end when its window was closed");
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
