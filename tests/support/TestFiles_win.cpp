/*
 * Gives the tests real files, processes and messages to work on. A ScratchFolder makes its own
 * directory under the temp folder, hands out full paths inside it and deletes the whole tree when
 * it is destroyed, so files written there must be closed by then. The free functions stand apart
 * from it: they build test data, drop blocks and paths, drain the message queue, run a program and
 * read version text. Failed set-up steps mostly throw std::runtime_error, while VersionString
 * answers with a bracketed text.
 */
#include "tests/support/TestFiles_win.hpp"

#include <windows.h>
#include <shlobj.h>

#include <cstring>
#include <stdexcept>

#include "runtime/LongPath.hpp"
#include "runtime/ScopedWin.hpp"
#include "runtime/WideText_win.hpp"

namespace hv::testing {
namespace {

// Depth first, because RemoveDirectoryW refuses a folder that still has entries. Files lose their
// attributes before deletion, since DeleteFileW fails on a read-only one. Failures are ignored,
// which lets the destructor call this without throwing.
void RemoveTree(const std::u16string& folder) {
    WIN32_FIND_DATAW found{};
    ScopedFind find(::FindFirstFileW(W(ExtendedLengthPath(folder + u"\\*")), &found));
    if (find) {
        do {
            const std::u16string name = U16(found.cFileName);
            // Following these two entries would recurse into the same folder again or climb out of
            // it.
            if (name == u"." || name == u"..") continue;
            const std::u16string full = folder + u"\\" + name;
            if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
                RemoveTree(full);
            } else {
                ::SetFileAttributesW(W(ExtendedLengthPath(full)), FILE_ATTRIBUTE_NORMAL);
                ::DeleteFileW(W(ExtendedLengthPath(full)));
            }
        } while (::FindNextFileW(find.Get(), &found));
    }
    // An open search handle keeps the folder in use, so it is closed before the folder itself is
    // removed.
    find.Reset();
    ::RemoveDirectoryW(W(ExtendedLengthPath(folder)));
}

}  // namespace

ScratchFolder::ScratchFolder() {
    wchar_t temp[MAX_PATH + 1];
    const DWORD n = ::GetTempPathW(MAX_PATH + 1, temp);
    if (n == 0) throw std::runtime_error("no temp folder");
    static unsigned counter = 0;
    // In process 1234 the first folder is hv-1234-1 and the next hv-1234-2. A name left behind by
    // an earlier process with the same id is skipped by counting on; another error ends the loop
    // with a throw.
    for (;;) {
        path_ = U16(temp, n) + u"hv-" + U16(std::to_wstring(::GetCurrentProcessId()).c_str()) + u"-" +
                U16(std::to_wstring(++counter).c_str());
        if (::CreateDirectoryW(W(path_), nullptr)) break;
        if (::GetLastError() != ERROR_ALREADY_EXISTS) throw std::runtime_error("cannot create scratch folder");
    }
}

ScratchFolder::~ScratchFolder() { RemoveTree(path_); }

std::u16string ScratchFolder::Join(const std::u16string& name) const { return path_ + u"\\" + name; }

// Replaces a file of the same name. Empty `bytes` leave a file of length zero, and a short write
// counts as a failure.
std::u16string ScratchFolder::Write(const std::u16string& name, const std::vector<std::uint8_t>& bytes) const {
    const std::u16string full = Join(name);
    ScopedFile file(::CreateFileW(W(ExtendedLengthPath(full)), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                  FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) throw std::runtime_error("cannot create test file");
    DWORD written = 0;
    if (!bytes.empty() &&
        (!::WriteFile(file.Get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) ||
         written != bytes.size()))
        throw std::runtime_error("cannot write test file");
    return full;
}

std::u16string ScratchFolder::MakeFolder(const std::u16string& name) const {
    const std::u16string full = Join(name);
    if (!::CreateDirectoryW(W(ExtendedLengthPath(full)), nullptr)) throw std::runtime_error("cannot create folder");
    return full;
}

// Sets the length by moving the file pointer and ending the file there, so a large file needs no
// buffer of its size.
std::u16string ScratchFolder::WriteSparse(const std::u16string& name, std::int64_t size) const {
    const std::u16string path = Join(name);
    ScopedFile file(::CreateFileW(W(path), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr));
    if (!file) throw std::runtime_error("cannot create test file");
    LARGE_INTEGER end{};
    end.QuadPart = size;
    if (!::SetFilePointerEx(file.Get(), end, nullptr, FILE_BEGIN) || !::SetEndOfFile(file.Get()))
        throw std::runtime_error("cannot size test file");
    return path;
}

std::vector<std::uint8_t> PatternBytes(std::size_t n) {
    std::vector<std::uint8_t> bytes(n);
    // i * 7 + 3 alone repeats every 256 bytes; the XOR with i >> 8 makes neighbouring blocks
    // differ. Byte 0 is 3, while byte 256 is 0x703 ^ 1, cut to 2.
    for (std::size_t i = 0; i < n; ++i) bytes[i] = static_cast<std::uint8_t>(((i * 7 + 3) ^ (i >> 8)) & 0xFF);
    return bytes;
}

}  // namespace hv::testing

namespace hv::testing {

// Wine shows the Unix root as drive Z:, so /home/a becomes Z:\home\a. Bytes are widened one by
// one, so the path has to be ASCII.
std::u16string BuildTreePath(const char* unixPath) {
    std::u16string path = u"Z:";
    for (const char* p = unixPath; *p; ++p) path.push_back(*p == '/' ? u'\\' : static_cast<char16_t>(*p));
    return path;
}

void CopyFileTo(const std::u16string& from, const std::u16string& to) {
    if (!::CopyFileW(W(from), W(to), FALSE)) throw std::runtime_error("cannot copy a test file");
}

HGLOBAL ShellDrop(const std::vector<std::u16string>& paths) {
    // The list ends with an extra null after the last path's own: one path of 4 characters takes 1
    // + 5 = 6 units. GMEM_ZEROINIT has already written that last null.
    std::size_t chars = 1;
    for (const auto& p : paths) chars += p.size() + 1;
    HGLOBAL memory = ::GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, sizeof(DROPFILES) + chars * sizeof(wchar_t));
    auto* drop = static_cast<DROPFILES*>(::GlobalLock(memory));
    drop->pFiles = sizeof(DROPFILES);
    drop->fWide = TRUE;
    auto* at = reinterpret_cast<char16_t*>(reinterpret_cast<char*>(drop) + sizeof(DROPFILES));
    for (const auto& p : paths) {
        std::memcpy(at, p.c_str(), (p.size() + 1) * sizeof(char16_t));
        at += p.size() + 1;
    }
    ::GlobalUnlock(memory);
    // Unlocked but not freed: the block is now the caller's to free or pass on.
    return memory;
}

void PumpMessages() {
    MSG msg;
    while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        // A destroyed main window may post WM_QUIT; it is dropped here so that the rest of the
        // queue is still dispatched.
        if (msg.message == WM_QUIT) continue;
        ::TranslateMessage(&msg);
        ::DispatchMessageW(&msg);
    }
}

ProgramRun RunProgram(const std::u16string& program, const std::u16string& arguments,
                      const std::u16string& currentFolder) {
    // TRUE makes both pipe ends inheritable; the read end is then taken back, so the child gets
    // just the write end.
    SECURITY_ATTRIBUTES inherit{sizeof(inherit), nullptr, TRUE};
    HANDLE readEnd = nullptr, writeEnd = nullptr;
    if (!::CreatePipe(&readEnd, &writeEnd, &inherit, 0)) throw std::runtime_error("no pipe");
    ScopedFile reader(readEnd), writer(writeEnd);
    ::SetHandleInformation(reader.Get(), HANDLE_FLAG_INHERIT, 0);

    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdOutput = writer.Get();
    startup.hStdError = writer.Get();
    startup.hStdInput = nullptr;
    // CreateProcessW may write into its command line, hence a local, mutable string. The quotes
    // keep a program path with spaces as one argument.
    std::u16string commandLine = u"\"" + program + u"\" " + arguments;
    PROCESS_INFORMATION process{};
    if (!::CreateProcessW(W(program), reinterpret_cast<wchar_t*>(commandLine.data()), nullptr, nullptr, TRUE, 0,
                          nullptr, currentFolder.empty() ? nullptr : W(currentFolder), &startup, &process))
        throw std::runtime_error("cannot start the test program");
    ScopedFile processHandle(process.hProcess), threadHandle(process.hThread);
    // While this process holds a write end, ReadFile would never report the end of the output.
    // Reading comes before waiting because a child that fills the pipe blocks until someone
    // empties it.
    writer.Reset();

    ProgramRun run;
    char chunk[4096];
    DWORD got = 0;
    while (::ReadFile(reader.Get(), chunk, sizeof(chunk), &got, nullptr) && got > 0) run.output.append(chunk, got);
    ::WaitForSingleObject(processHandle.Get(), 60000);
    ::GetExitCodeProcess(processHandle.Get(), &run.exitCode);
    return run;
}

std::wstring VersionString(const std::vector<BYTE>& info, const wchar_t* name) {
    struct Translation {
        WORD language;
        WORD codePage;
    }* translation = nullptr;
    UINT length = 0;
    if (!::VerQueryValueW(info.data(), L"\\VarFileInfo\\Translation", reinterpret_cast<void**>(&translation),
                          &length) ||
        length < sizeof(Translation))
        return L"(no translation)";
    // The strings are filed under language and code page as eight hex digits: 0x0409 and 0x04b0
    // give 040904b0. The first translation listed is the one used.
    wchar_t key[128];
    swprintf(key, 128, L"\\StringFileInfo\\%04x%04x\\%ls", translation->language, translation->codePage, name);
    wchar_t* value = nullptr;
    if (!::VerQueryValueW(info.data(), key, reinterpret_cast<void**>(&value), &length) || !value) return L"(missing)";
    return value;
}

}  // namespace hv::testing
