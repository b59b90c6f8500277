#pragma once
// Raising the platform's code as our numbered error. Call right after the
// failing API, before anything else can overwrite the thread's last error.
#include <windows.h>

#include "runtime/NumberedError.hpp"

namespace hv {

[[noreturn]] inline void RaiseError(DWORD code, std::u16string source = {}) {
    throw NumberedError(static_cast<std::int32_t>(code), std::move(source));
}

[[noreturn]] inline void RaiseLastError(std::u16string source = {}) {
    const DWORD code = ::GetLastError();
    RaiseError(code != 0 ? code : ERROR_GEN_FAILURE, std::move(source));
}

}  // namespace hv
