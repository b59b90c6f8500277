#include "digest/FileReport.hpp"

#include "digest/FileFacts.hpp"
#include "digest/MD5_SHA1_View_Module.hpp"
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
                                 BinaryFileStream_Class& stream, const CRC32_Class& crc,
                                 const TextConverter& convert) {
    FileValues values;
    values.path = path;
    if (IsOn(options.ShowCRC32)) {
        // A file that cannot be assigned leaves the stream empty: the CRC of
        // no bytes. A read that fails half-way gives no CRC at all.
        try {
            stream.SetFile(path);
        } catch (...) {
        }
        values.crc32 = Try<std::uint32_t>([&] { return static_cast<std::uint32_t>(crc.GetFileCrc32(stream)); });
    }
    if (IsOn(options.ShowVersion)) values.version = FileVersionText(path);
    if (IsOn(options.ShowSize)) values.size = Try<std::int64_t>([&] { return FileSizeOf(path); });
    if (IsOn(options.ShowTime)) values.modified = Try<std::u16string>([&] { return ModifiedTimeText(path); });
    if (IsOn(options.ShowSHA1)) values.sha1 = Try<std::u16string>([&] { return GetFileHash(path, CALG_SHA1_ID); });
    values.md5 = Try<std::u16string>([&] { return GetFileHash(path, CALG_MD5_ID); });
    return BuildReportBlock(options, values, convert);
}

}  // namespace hv
