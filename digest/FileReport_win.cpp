#include "digest/FileReport.hpp"

#include <utility>

#include "digest/ClipboardCheck.hpp"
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
    const DigestKinds named = asked.named;
    const DigestChoice choice{IsOn(options.ShowCRC32) || named.Has(DigestKind::Crc32) || CrcInName(path),
                              IsOn(options.ShowSHA1) || named.Has(DigestKind::Sha1),
                              asked.md5 || named.Has(DigestKind::Md5),
                              named.Has(DigestKind::Sha256),
                              named.Has(DigestKind::Sha384),
                              named.Has(DigestKind::Sha512)};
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
    // The size and time are the file's as it was opened; a file that is
    // another after the read has digests of no one version.
    if (look.error == 0 && !digests.stopped && digests.after &&
        (digests.after->size != look.size || digests.after->lastWrite != look.lastWrite)) {
        values.changed = true;
        values.crc32.reset();
        values.sha1.reset();
        values.md5.reset();
        values.sha256.reset();
    }
    // Nothing there; or a file that is there and whose digests were not had.
    if (look.error == NumberedError::FileNotFound) {
        values.missing = true;
    } else if (look.error != 0) {
        values.unreadable = SystemErrorText(static_cast<std::uint32_t>(look.error));
    } else if (!digests.stopped && !digests.md5 && digests.error != 0) {
        values.unreadable = SystemErrorText(static_cast<std::uint32_t>(digests.error));
    }
    return values;
}

FileValues InCloudFileValues(const ReportOptions& options, const std::u16string& path, const FileLook& look) {
    // The size and the time come with the file's entry; its version and
    // digests would take its data down.
    FileValues values;
    values.path = path;
    values.inCloud = true;
    if (IsOn(options.ShowSize)) values.size = look.size;
    if (IsOn(options.ShowTime)) values.modified = Try<std::u16string>([&] { return ModifiedTimeText(look.lastWrite); });
    return values;
}

}  // namespace hv
