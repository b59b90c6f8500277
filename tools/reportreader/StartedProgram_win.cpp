/*
 * Starts a program, finds its main window and works with it through window messages. The
 * constructor blocks until the window appears or the process ends, and leaves window_ null on
 * failure. WaitUntilDone should succeed before BoxText is called, or the text may be incomplete.
 * Close, which the destructor also calls, ends the process.
 */
#include "tools/reportreader/StartedProgram_win.hpp"

#include "app/MainDesign.hpp"
#include "app/WorkingQuery.hpp"

namespace hv {
namespace {

constexpr UINT kAnswerMs = 2000;    // a sent message unanswered so long: asked again
constexpr UINT kBoxMs = 60000;      // a box of millions of characters takes its time
constexpr DWORD kCloseMs = 30000;

struct Search {
    DWORD process;
    HWND found = nullptr;
};

// Both tests are needed: another running copy has the same window class, and the process may own
// other windows. Returning FALSE stops the enumeration at the match.
BOOL CALLBACK TakeIfMain(HWND window, LPARAM lp) {
    auto* search = reinterpret_cast<Search*>(lp);
    DWORD owner = 0;
    ::GetWindowThreadProcessId(window, &owner);
    wchar_t name[64] = {};
    ::GetClassNameW(window, name, 64);
    if (owner != search->process || std::wstring(name) != main_design::kForm.className) return TRUE;
    search->found = window;
    return FALSE;
}

}  // namespace

// Follows the rules by which CommandLineToArgvW splits a line: backslashes are special only before
// a quote, so they are counted until the next character settles how many to write.
std::wstring QuotedArgument(const std::wstring& argument) {
    if (!argument.empty() && argument.find_first_of(L" \t\n\v\"") == std::wstring::npos) return argument;
    std::wstring quoted = L"\"";
    std::size_t backslashes = 0;
    for (const wchar_t c : argument) {
        if (c == L'\\') {
            ++backslashes;
            continue;
        }
        // One backslash before a quote becomes 1 * 2 + 1 = 3 backslashes and the quote.
        quoted.append(c == L'"' ? backslashes * 2 + 1 : backslashes, L'\\');
        backslashes = 0;
        quoted.push_back(c);
    }
    // Trailing backslashes stand before the closing quote and are doubled, or they would escape
    // it.
    quoted.append(backslashes * 2, L'\\');
    quoted.push_back(L'"');
    return quoted;
}

StartedProgram::StartedProgram(const std::wstring& program, const std::vector<std::wstring>& paths, DWORD pollMs)
    : pollMs_(pollMs) {
    // The program's own name comes first, as argument zero. CreateProcessW may write to the
    // command line, so it has to be a modifiable string.
    std::wstring commandLine = QuotedArgument(program);
    for (const auto& path : paths) commandLine += L" " + QuotedArgument(path);
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    if (!::CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                          &started_))
        return;
    process_ = ScopedKernelHandle(started_.hProcess);
    thread_ = ScopedKernelHandle(started_.hThread);
    for (;;) {
        Search search{started_.dwProcessId};
        ::EnumWindows(&TakeIfMain, reinterpret_cast<LPARAM>(&search));
        if ((window_ = search.found)) return;
        if (::WaitForSingleObject(process_.Get(), pollMs_) != WAIT_TIMEOUT) return;
    }
}

StartedProgram::~StartedProgram() { Close(); }

bool StartedProgram::WaitUntilDone() const {
    if (!window_) return false;
    for (;;) {
        DWORD_PTR working = 1;
        // A zero counts only when the send succeeded. A timeout or a nonzero answer leads to
        // another try after pollMs_, as long as the window and the process exist.
        if (::SendMessageTimeoutW(window_, WorkingQueryMessage(), 0, 0, SMTO_NORMAL, kAnswerMs, &working) &&
            working == 0)
            return true;
        if (!::IsWindow(window_) || ::WaitForSingleObject(process_.Get(), pollMs_) != WAIT_TIMEOUT) return false;
    }
}

std::optional<std::size_t> StartedProgram::BoxLength() const {
    const HWND box = window_ ? ::GetDlgItem(window_, main_design::kText1) : nullptr;
    DWORD_PTR length = 0;
    if (!box || !::SendMessageTimeoutW(box, WM_GETTEXTLENGTH, 0, 0, SMTO_NORMAL, kBoxMs, &length)) return std::nullopt;
    return length;
}

std::optional<std::wstring> StartedProgram::BoxText() const {
    const std::optional<std::size_t> length = BoxLength();
    if (!length) return std::nullopt;
    // WM_GETTEXT counts the closing null in the size it is given but not in its result, hence the
    // extra character and the later resize.
    std::wstring text(*length + 1, L'\0');
    DWORD_PTR copied = 0;
    if (!::SendMessageTimeoutW(::GetDlgItem(window_, main_design::kText1), WM_GETTEXT, text.size(),
                               reinterpret_cast<LPARAM>(text.data()), SMTO_NORMAL, kBoxMs, &copied))
        return std::nullopt;
    text.resize(copied);
    return text;
}

bool StartedProgram::Close() {
    if (closed_ || !process_) return true;
    // Set before the wait, so the destructor does not repeat an explicit Close, even one that
    // failed.
    closed_ = true;
    // Posting returns at once, so the time limit below covers the whole shutdown; after it the
    // process is ended by force and the result is false.
    if (window_) ::PostMessageW(window_, WM_CLOSE, 0, 0);
    if (::WaitForSingleObject(process_.Get(), kCloseMs) == WAIT_OBJECT_0) return true;
    ::TerminateProcess(process_.Get(), 1);
    return false;
}

}  // namespace hv
