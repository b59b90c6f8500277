#pragma once
// The report block of one file, from the file itself: each value is taken in
// its own step, and a step that fails leaves out exactly its line. A file
// that is missing, cannot be read or changed while it was read says so.
#include <string>

#include "digest/DigestFanOut_win.hpp"
#include "digest/DigestFileOpen_win.hpp"
#include "digest/ReportBlock.hpp"
#include "runtime/FileSystem_win.hpp"

namespace hv {

// The file is read once for all of its digests (the CRC32 only when its line
// is on), which are computed at the same time. With a `wait`, a large file is
// digested on workers while the calling thread waits its own way. A `stop`
// set meanwhile ends the reading; the block then says the file was stopped.
std::u16string ComposeFileReport(const ReportOptions& options, const std::u16string& path,
                                 const TextConverter& convert, const WorkWait& wait = {},
                                 StopToken stop = {});

// What ComposeFileReport puts in its block, before the block is written:
// the same values from the same steps. `look` is LookAtFile's answer for
// `path`, taken by the caller. `expected` names the digests to compute in
// the same read even when their lines are off (expected values'; SHA-256
// only then); a CRC32 in the file's name is always computed.
FileValues CollectFileValues(const ReportOptions& options, const std::u16string& path, const FileLook& look,
                             const WorkWait& wait = {}, StopToken stop = {},
                             DigestKinds expected = {});
// The same for a file looked at through its own open (OpenAndLookAtFile):
// one lookup of the path where LookAtFile and the digests' open make two.
FileValues CollectFileValues(const ReportOptions& options, const std::u16string& path, OpenedForHashing file,
                             const WorkWait& wait = {}, StopToken stop = {},
                             DigestKinds expected = {});

// What the block of a file left in the cloud (LeftInTheCloud) says: its
// size and time, from `look`, and nothing read.
FileValues InCloudFileValues(const ReportOptions& options, const std::u16string& path, const FileLook& look);

}  // namespace hv
