#pragma once
// Files the program writes are replaced whole or not at all: the bytes go to
// a temporary file beside the target, are flushed to the disk, and the
// temporary then takes the target's place. A failure leaves an existing
// target as it was and no temporary behind.
#include <windows.h>

#include <string>
#include <string_view>

#include "runtime/FileSystem_win.hpp"  // SystemErrorText, for the note of a failed save

namespace hv {

// Writes `bytes` as the file `target` (a full path). Returns 0, or the
// system's error code of the step that failed. A read-only target is not
// replaced (ERROR_ACCESS_DENIED), as Windows itself refuses it.
DWORD SaveFileAtomically(const std::u16string& target, std::string_view bytes);

}  // namespace hv
