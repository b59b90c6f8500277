#include "runtime/LibraryLoad_win.hpp"

#include <atomic>

#include "runtime/WideText_win.hpp"

namespace hv {
namespace {

using SetDefaultDirectories = BOOL(WINAPI*)(DWORD);

// Looked up at run time: a static import would keep the program from starting
// where the update is missing.
SetDefaultDirectories SetDefaultDllDirectoriesCall() {
    static const SetDefaultDirectories call = [] {
        HMODULE kernel = ::GetModuleHandleW(L"kernel32.dll");
        return kernel ? reinterpret_cast<SetDefaultDirectories>(
                            reinterpret_cast<void*>(::GetProcAddress(kernel, "SetDefaultDllDirectories")))
                      : nullptr;
    }();
    return call;
}

std::atomic<bool> pretendLacking{false};

}  // namespace

bool LoaderHasSearchFlags() { return !pretendLacking && SetDefaultDllDirectoriesCall() != nullptr; }

void PretendLoaderLacksSearchFlags(bool lacks) { pretendLacking = lacks; }

void RestrictLibrarySearch() {
    if (LoaderHasSearchFlags()) {
        SetDefaultDllDirectoriesCall()(LOAD_LIBRARY_SEARCH_SYSTEM32 | LOAD_LIBRARY_SEARCH_USER_DIRS);
        return;
    }
    // An empty string takes the current folder out of the search order.
    ::SetDllDirectoryW(L"");
}

HMODULE LoadLibraryByFullPath(const std::u16string& path) {
    // Without the flags, an absolute path with the altered search order looks
    // for the library's own imports beside it first, then in the system.
    const DWORD flags = LoaderHasSearchFlags() ? LOAD_LIBRARY_SEARCH_DLL_LOAD_DIR | LOAD_LIBRARY_SEARCH_SYSTEM32
                                               : LOAD_WITH_ALTERED_SEARCH_PATH;
    return ::LoadLibraryExW(W(path), nullptr, flags);
}

}  // namespace hv
