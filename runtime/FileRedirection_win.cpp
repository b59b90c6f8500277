#include "runtime/FileRedirection_win.hpp"

#include <windows.h>

namespace hv {
namespace {

using Disable = BOOL(WINAPI*)(PVOID*);
using Revert = BOOL(WINAPI*)(PVOID);

// Looked up once: both are absent from 32-bit Windows, and a static import
// would keep the program from starting there.
struct RedirectionCalls {
    Disable disable = nullptr;
    Revert revert = nullptr;
    RedirectionCalls() {
        HMODULE kernel = ::GetModuleHandleW(L"kernel32.dll");
        if (!kernel) return;
        BOOL wow64 = FALSE;
        if (!::IsWow64Process(::GetCurrentProcess(), &wow64) || !wow64) return;
        disable = reinterpret_cast<Disable>(
            reinterpret_cast<void*>(::GetProcAddress(kernel, "Wow64DisableWow64FsRedirection")));
        revert = reinterpret_cast<Revert>(
            reinterpret_cast<void*>(::GetProcAddress(kernel, "Wow64RevertWow64FsRedirection")));
        if (!disable || !revert) disable = nullptr, revert = nullptr;
    }
};

const RedirectionCalls& Calls() {
    static const RedirectionCalls calls;
    return calls;
}

}  // namespace

FileRedirectionOff::FileRedirectionOff() {
    const DWORD error = ::GetLastError();
    if (Calls().disable) off_ = Calls().disable(&previous_) != FALSE;
    ::SetLastError(error);
}

FileRedirectionOff::~FileRedirectionOff() {
    // The file call's error outlives the guard, for the caller to read.
    const DWORD error = ::GetLastError();
    if (off_) Calls().revert(previous_);
    ::SetLastError(error);
}

}  // namespace hv
