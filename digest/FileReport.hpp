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

// What a file's values take beside the lines its options turn on: the digest
// an expected value or a list's entry names (computed in the same read even
// when its line is off), and the MD5, which every block shows; a list's entry
// reads only the digest it names.
struct DigestsAsked {
    DigestsAsked() = default;
    DigestsAsked(DigestKinds kinds, bool withMd5 = true) : named(kinds), md5(withMd5) {}
    DigestsAsked(DigestKind kind, bool withMd5 = true) : named(kind), md5(withMd5) {}
    DigestsAsked(std::optional<DigestKind> kind, bool withMd5 = true) : named(kind), md5(withMd5) {}
    DigestKinds named;
    bool md5 = true;
    friend bool operator==(const DigestsAsked&, const DigestsAsked&) = default;
};

// The file is read once for all of its digests (the CRC32 only when its line
// is on), which are computed at the same time. With a `wait`, a large file is
// digested on workers while the calling thread waits its own way. A `stop`
// set meanwhile ends the reading; the block then says the file was stopped.
std::u16string ComposeFileReport(const ReportOptions& options, const std::u16string& path,
                                 const TextConverter& convert, const WorkWait& wait = {},
                                 StopToken stop = {});

// What ComposeFileReport puts in its block, before the block is written:
// the same values from the same steps. `look` is LookAtFile's answer for
// `path`, taken by the caller; `asked` adds digests to the options' lines
// (expected values' and a list entry's; SHA-256 and longer only then); a
// CRC32 in the file's name is always computed.
FileValues CollectFileValues(const ReportOptions& options, const std::u16string& path, const FileLook& look,
                             const WorkWait& wait = {}, StopToken stop = {}, DigestsAsked asked = {});
// The same for a file looked at through its own open (OpenAndLookAtFile):
// one lookup of the path where LookAtFile and the digests' open make two.
FileValues CollectFileValues(const ReportOptions& options, const std::u16string& path, OpenedForHashing file,
                             const WorkWait& wait = {}, StopToken stop = {}, DigestsAsked asked = {});

// What the block of a file left in the cloud (LeftInTheCloud) says: its
// size and time, from `look`, and nothing read.
FileValues InCloudFileValues(const ReportOptions& options, const std::u16string& path, const FileLook& look);

}  // namespace hv
