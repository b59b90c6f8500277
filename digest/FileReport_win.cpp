#include "digest/FileReport.hpp"

#include <utility>

#include "digest/FileDigests_win.hpp"
#include "digest/FileFacts.hpp"
#include "runtime/FileSystem_win.hpp"
#include "runtime/NumberedError.hpp"

namespace hv {
namespace {

// Runs one step; a numbered error (or anything else) leaves its value absent.
template <class Value, class Step>
std::optional<Value> Try(Step step) {
    try {
        return step();
    } catch (...) {
        return std::nullopt;
    }
}

}  // namespace

std::u16string ComposeFileReport(const ReportOptions& options, const std::u16string& path,
                                 const TextConverter& convert, const WorkWait& wait, StopToken stop) {
    // One open of the file serves the digests, the size and the time.
    return BuildReportBlock(options, CollectFileValues(options, path, OpenAndLookAtFile(path), wait, stop), convert);
}

FileValues CollectFileValues(const ReportOptions& options, const std::u16string& path, const FileLook& look,
                             const WorkWait& wait, StopToken stop, DigestsAsked asked) {
    return CollectFileValues(options, path, OpenedForHashing{look, {}, 0}, wait, stop, asked);
}

FileValues CollectFileValues(const ReportOptions& options, const std::u16string& path, OpenedForHashing file,
                             const WorkWait& wait, StopToken stop, DigestsAsked asked) {
    const std::optional<DigestKind> named = asked.named;
    const DigestChoice choice{IsOn(options.ShowCRC32) || named == DigestKind::Crc32,
                              IsOn(options.ShowSHA1) || named == DigestKind::Sha1,
                              asked.md5 || named == DigestKind::Md5,
                              named == DigestKind::Sha256,
                              named == DigestKind::Sha384,
                              named == DigestKind::Sha512};
    const FileLook look = file.look;
    const FileDigests digests = DigestFile(path, std::move(file), choice, wait, stop);
    FileValues values;
    values.path = path;
    values.crc32 = digests.crc32;
    if (IsOn(options.ShowVersion)) values.version = FileVersionText(path);
    if (IsOn(options.ShowSize) && look.error == 0) values.size = look.size;
    if (IsOn(options.ShowTime) && look.error == 0)
        values.modified = Try<std::u16string>([&] { return ModifiedTimeText(look.lastWrite); });
    values.sha1 = digests.sha1;
    values.md5 = digests.md5;
    values.sha256 = digests.sha256;
    values.sha384 = digests.sha384;
    values.sha512 = digests.sha512;
    values.nothingThere = look.nothingThere;
    values.stopped = digests.stopped;
    return values;
}

}  // namespace hv
