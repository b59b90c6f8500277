#pragma once
// The facts of a file that its report shows besides the digests.
#include <cstdint>
#include <string>

namespace hv {

// Size in bytes; raises 53 for a path that names no file.
std::int64_t FileSizeOf(const std::u16string& path);

// Last-write time in local time (with the daylight-saving rule of that date)
// in the user's general date form; raises 53 for a path that names no file.
std::u16string ModifiedTimeText(const std::u16string& path);
// The same for a last-write time already known (FILETIME ticks, UTC).
std::u16string ModifiedTimeText(std::uint64_t lastWrite);

// The four-part file version of the version resource ("3.0.0.0"); empty when
// the file has none or cannot be read.
std::u16string FileVersionText(const std::u16string& path);

}  // namespace hv
