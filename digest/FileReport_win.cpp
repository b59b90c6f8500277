#include "digest/FileReport.hpp"

#include "digest/FileFacts.hpp"
#include "digest/FileDigests_win.hpp"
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
                                 const TextConverter& convert, const WorkWait& wait, const StopFlag* stop) {
    // The MD5 is always taken; its line ends the block.
    const FileDigests digests =
        DigestFile(path, DigestChoice{IsOn(options.ShowCRC32), IsOn(options.ShowSHA1), true}, wait, stop);
    FileValues values;
    values.path = path;
    values.crc32 = digests.crc32;
    if (IsOn(options.ShowVersion)) values.version = FileVersionText(path);
    if (IsOn(options.ShowSize)) values.size = Try<std::int64_t>([&] { return FileSizeOf(path); });
    if (IsOn(options.ShowTime)) values.modified = Try<std::u16string>([&] { return ModifiedTimeText(path); });
    values.sha1 = digests.sha1;
    values.md5 = digests.md5;
    values.stopped = digests.stopped;
    return BuildReportBlock(options, values, convert);
}

}  // namespace hv
