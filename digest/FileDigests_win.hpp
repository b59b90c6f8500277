#pragma once
// The digests a report asks of one file, taken from one read of it and
// computed at the same time; each value is exactly what it would be alone.
#include <cstdint>
#include <optional>
#include <string>

#include "digest/DigestFanOut_win.hpp"
#include "digest/DigestFileOpen_win.hpp"

namespace hv {

struct DigestChoice {
    bool crc32 = false;
    bool sha1 = false;
    bool md5 = false;
    bool sha256 = false;
    bool sha384 = false;
    bool sha512 = false;
};

struct FileDigests {
    // As CRC32_Class reads the file through BinaryFileStream_Class; absent
    // when the stream cannot open it (a CRC of bytes never read would make an
    // unreadable file look empty) or a read fails.
    std::optional<std::uint32_t> crc32;
    // As GetFileHash gives them; absent where it would raise.
    std::optional<std::u16string> sha1;
    std::optional<std::u16string> md5;
    std::optional<std::u16string> sha256;
    std::optional<std::u16string> sha384;
    std::optional<std::u16string> sha512;
    // Stopped before the end of the file: no digest has a value.
    bool stopped = false;
    // The size and last-write time of the file read, looked at through its
    // own handle once the read ended; absent when it could not be.
    std::optional<FileLook> after;
    // Why the provider digests have no value (their open or a read failed):
    // the platform's code; 0 when they have, or were not asked.
    std::int32_t error = 0;
};

// Digests `path` as `choice` asks; values not asked for stay absent. With a
// `wait`, a large file is digested on workers while the calling thread waits
// its own way. A `stop` that is set ends the reading at the next block.
// `existing`, when given, is ExistingFileError's answer for `path`, already had.
FileDigests DigestFile(const std::u16string& path, DigestChoice choice, const WorkWait& wait = {},
                       StopToken stop = {}, std::optional<std::int32_t> existing = std::nullopt);
// The same for a file OpenAndLookAtFile has opened: its handle serves the
// provider digests, and its look tells whether the file is there.
FileDigests DigestFile(const std::u16string& path, OpenedForHashing opened, DigestChoice choice,
                       const WorkWait& wait = {}, StopToken stop = {});

}  // namespace hv
