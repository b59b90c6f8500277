#pragma once
// How each digest opens the file it reads. The two differ on purpose: the
// CRC32's stream keeps writers out while it reads, the provider's digests let
// others go on writing and hash what the file held when it was opened. Both
// read disk files only: a pipe or a device that a name reached is never read
// (it could give endless bytes, or none and never end); it raises
// ERROR_INVALID_FUNCTION as a failed open.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "runtime/FileSystem_win.hpp"
#include "runtime/ScopedWin.hpp"

namespace hv {

// The stream's way (BinaryFileStream_Class::SetFile): others may read but not
// write the file. Raises 53 (source "<program>.File") when `path` names no
// file or a folder, the platform's code when the open fails.
// `existing`, when given, is ExistingFileError's answer for `path`, already had.
ScopedFile OpenForStreaming(const std::u16string& path, std::int64_t& size,
                            std::optional<std::int32_t> existing = std::nullopt);

// The provider digests' way (GetFileHash): others may go on reading and
// writing the file, and `size` is its length now, all that is hashed. Raises
// the platform's code; the caller has already told a missing file apart.
ScopedFile OpenForHashing(const std::u16string& path, std::int64_t& size, DWORD extraFlags = 0);

// A file opened the provider digests' way, and what its handle tells of it:
// one lookup of the path serves the digests, the size and the time (under
// Wine each lookup asks its server, the more slowly the larger the folder).
struct OpenedForHashing {
    FileLook look;
    ScopedFile file;        // empty when it could not be opened so
    std::int64_t size = 0;  // the open file's length
};

// Opens `path` as OpenForHashing does and takes its attributes, size and
// last-write time from the handle. Whatever is not a plain disk file opened
// (nothing there, a folder, a device, a file that cannot be read) leaves
// `file` empty and is looked at as LookAtFile looks, so it tells the same.
// With `leaveInCloud`, a file whose data is in the cloud and not on the disk
// (LeftInTheCloud) is opened without bringing it down, and left unopened.
OpenedForHashing OpenAndLookAtFile(const std::u16string& path, bool leaveInCloud = false);

// The attributes of a file whose data a read (or an open) would download:
// offline, recalled on open, recalled on data access.
inline constexpr std::uint32_t kCloudAttributes = 0x1000 | 0x40000 | 0x400000;
inline bool LeftInTheCloud(std::uint32_t attributes) { return (attributes & kCloudAttributes) != 0; }

// Stands in for the attributes the file system gives, for tests (Wine keeps
// none of the cloud ones). Set only while no report runs.
using AttributesSeam = std::function<std::uint32_t(const std::u16string& path, std::uint32_t found)>;
extern AttributesSeam FoundAttributes;

// Raises ERROR_INVALID_FUNCTION unless `file` is a file on a disk.
void RequireDiskFile(const ScopedFile& file);

}  // namespace hv
