// The main window's checksum lists: a list opened or dropped is verified
// entry by entry, as it streams in, and a folder report's values are kept
// for saving as a list.
#include "app/Common_MD5_View.hpp"

#include <array>
#include <deque>
#include <span>
#include <vector>

#include "app/ReportProgress_win.hpp"
#include "app/ReportRun_win.hpp"
#include "app/RunScope_win.hpp"
#include "app/UnshownBlocks_win.hpp"
#include "digest/checksums/ChecksumListReader.hpp"
#include "digest/checksums/ChecksumNames.hpp"
#include "digest/checksums/ChecksumReport.hpp"
#include "digest/FileReport.hpp"
#include "digest/FilesAhead_win.hpp"
#include "runtime/EventLoop_win.hpp"
#include "runtime/FileRedirection_win.hpp"
#include "runtime/FileSystem_win.hpp"
#include "runtime/LongPath.hpp"
#include "runtime/PathText.hpp"
#include "runtime/ScopedWin.hpp"
#include "runtime/WideText_win.hpp"

namespace hv {
namespace {

// The list is read this much at a time, and its entries verified in batches
// of this many: the entries held stay few whatever the list's length, and
// the workers have enough ahead of the window.
constexpr DWORD kListChunkBytes = 64 * 1024;
constexpr std::size_t kBatchEntries = 512;

constexpr char16_t kListUnreadable[] = u"校验文件无法读取";

// What a verification reads of each file: the digest its entry names (no
// MD5 beside it) and the size, whose absence says the file was not there.
const ReportOptions kVerifyOptions{1, 0, 0, 0, 1, 0};

DigestKind KindOf(ChecksumAlgorithm algorithm) {
    switch (algorithm) {
        case ChecksumAlgorithm::Crc32: return DigestKind::Crc32;
        case ChecksumAlgorithm::Md5: return DigestKind::Md5;
        case ChecksumAlgorithm::Sha1: return DigestKind::Sha1;
        case ChecksumAlgorithm::Sha256: return DigestKind::Sha256;
        case ChecksumAlgorithm::Sha384: return DigestKind::Sha384;
        case ChecksumAlgorithm::Sha512: return DigestKind::Sha512;
    }
    return DigestKind::Md5;
}

std::u16string AnsiText(std::string_view bytes) {
    if (bytes.empty()) return {};
    const int length = static_cast<int>(bytes.size());
    const int n = ::MultiByteToWideChar(CP_ACP, 0, bytes.data(), length, nullptr, 0);
    std::u16string text(static_cast<std::size_t>(std::max(n, 0)), u'\0');
    if (n > 0) ::MultiByteToWideChar(CP_ACP, 0, bytes.data(), length, reinterpret_cast<wchar_t*>(text.data()), n);
    return text;
}

// The list file, read a chunk at a time. Only a disk file is read: a pipe or
// a device with a list's name could give bytes without end.
class ListFile {
public:
    explicit ListFile(const std::u16string& path)
        : file_(AsNamed([&] {
              return ::CreateFileW(W(ExtendedLengthPath(path)), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                   nullptr, OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
          })),
          buffer_(kListChunkBytes) {
        LARGE_INTEGER size{};
        if (file_ && (::GetFileType(file_.Get()) != FILE_TYPE_DISK || !::GetFileSizeEx(file_.Get(), &size)))
            file_.Reset();
        size_ = size.QuadPart;
    }
    bool Opened() const { return static_cast<bool>(file_); }

    // Feeds the next chunk to `reader` (a ChecksumListReader or the first
    // pass's ChecksumListScan); false at the end of the list, or once `stop` asks.
    template <class Reader>
    bool FeedNext(Reader& reader, StopToken stop) {
        DWORD got = 0;
        if (!file_ || stop.StopRequested() || !::ReadFile(file_.Get(), buffer_.data(), kListChunkBytes, &got, nullptr) || got == 0) return false;
        read_ += got;
        reader.Feed(std::span(buffer_.data(), got));
        return true;
    }
    // Back to the list's start, after the first pass.
    bool Rewind() {
        read_ = 0;
        return file_ && ::SetFilePointerEx(file_.Get(), LARGE_INTEGER{}, nullptr, FILE_BEGIN);
    }
    // How much of the list has been read.
    double Share() const { return size_ > 0 ? std::min(1.0, static_cast<double>(read_) / static_cast<double>(size_)) : 1.0; }

private:
    ScopedFile file_;
    std::vector<std::uint8_t> buffer_;
    std::int64_t size_ = 0;
    std::int64_t read_ = 0;
};

// Absolute names may not reach the network: a drive letter can stand for a share.
bool OnANetworkDrive(const std::u16string& path) {
    if (path.size() < 3 || path[1] != u':') return false;
    return ::GetDriveTypeW(W(path.substr(0, 2) + u"\\")) == DRIVE_REMOTE;
}

// The file an entry names, or none when it is refused: the core's rules, and
// no absolute name on a network drive.
std::optional<std::u16string> EntryFile(const std::u16string& listFolder, const ChecksumEntry& entry) {
    std::optional<std::u16string> path = ResolveEntryName(listFolder, entry.name);
    if (path && ClassifyEntryName(entry.name) == EntryNameForm::Absolute && OnANetworkDrive(*path)) path.reset();
    return path;
}

// A file not there (nothing by that name, rather than a folder or something
// the system would not look at) is told by the one open of its values.
EntryResult ResultOf(const ChecksumEntry& entry, const FileValues& values) {
    if (values.inCloud) return EntryResult::InCloud;
    if (!values.size) return values.nothingThere ? EntryResult::Missing : EntryResult::Unreadable;
    const std::optional<std::u16string> actual = DigestValueOf(values, KindOf(entry.algorithm));
    if (!actual) return EntryResult::Unreadable;
    return CompareEntryValue(entry.hex, *actual);
}

// A list's entries as the items of a run, read from the list as the run
// goes: entries in batches of one algorithm, each batch's files read ahead;
// each entry's line, and after the last the summary.
class ListItems final : public RunItems {
public:
    ListItems(Common_MD5_View& view, const std::u16string& listPath, ListFile& list, UnmarkedText unmarked,
              TextConverter shown)
        : view_(view),
          listFolder_(ParentFolderName(listPath)),
          list_(list),
          reader_(ChecksumListAlgorithm(listPath), AnsiText, unmarked),
          shown_(std::move(shown)) {}

    std::optional<Batch> NextBatch(ReportRun& run) override {
        if (pending_.empty()) ReadEntries(run);
        if (pending_.empty()) return std::nullopt;
        // Runs of entries of one algorithm share the workers' pass; a list
        // mixes algorithms only in tagged lines, rarely line by line.
        batch_.clear();
        const ChecksumAlgorithm algorithm = pending_.front().algorithm;
        while (!pending_.empty() && pending_.front().algorithm == algorithm) {
            batch_.push_back(std::move(pending_.front()));
            pending_.pop_front();
        }
        fileOf_.clear();
        toRead_.clear();
        for (const ChecksumEntry& entry : batch_) {
            const std::optional<std::u16string> file = EntryFile(listFolder_, entry);
            fileOf_.push_back(file ? std::optional(toRead_.size()) : std::nullopt);
            if (file) toRead_.push_back(*file);
        }
        return Batch{&toRead_, &kVerifyOptions, DigestsAsked{KindOf(algorithm), false}, batch_.size()};
    }
    std::optional<std::size_t> FileOf(std::size_t item) const override { return fileOf_[item]; }
    std::u16string Report(std::size_t item, const FileValues* values) override {
        const ChecksumEntry& entry = batch_[item];
        // Never opened when refused.
        const EntryResult result = values ? ResultOf(entry, *values) : EntryResult::Refused;
        tally_.Add(result);
        return EntryResultLine(result, entry.name, shown_);
    }
    void ItemDone(ReportProgress& progress, std::size_t done) override {
        progress.SetFiles(done, entriesRead_, atEnd_ ? 1.0 : list_.Share());
        if (view_.OnChecksumEntryVerified) view_.OnChecksumEntryVerified();
    }
    std::u16string Summary(bool stopped, std::size_t) override {
        if (entriesRead_ == 0 && !stopped)
            return NoUsableLineSummary(reader_.UnreadFormat(), reader_.UnrecognisedLines(), shown_);
        tally_.stopped = stopped;
        tally_.unrecognisedLines = reader_.UnrecognisedLines();
        tally_.signatureUnchecked = reader_.Signed();
        return ChecksumSummaryLines(tally_, shown_);
    }

private:
    // Reads on until a batch's worth of entries is had or the list ends. A
    // long stretch without entries is read with the window's input looked
    // at meanwhile, and a stop ends the reading.
    void ReadEntries(ReportRun& run) {
        while (pending_.size() < kBatchEntries && !atEnd_) {
            if (std::optional<ChecksumEntry> entry = reader_.Next()) {
                pending_.push_back(std::move(*entry));
                ++entriesRead_;
            } else if (!run.LookAtInput() || run.Stopped()) {
                return;
            } else if (!list_.FeedNext(reader_, run.Token())) {
                reader_.Finish();
                atEnd_ = true;
            }
        }
        while (std::optional<ChecksumEntry> entry = reader_.Next()) {  // what the end left
            pending_.push_back(std::move(*entry));
            ++entriesRead_;
        }
    }

    Common_MD5_View& view_;
    const std::u16string listFolder_;
    ListFile& list_;
    ChecksumListReader reader_;
    const TextConverter shown_;
    ChecksumTally tally_;
    std::size_t entriesRead_ = 0;
    bool atEnd_ = false;
    std::deque<ChecksumEntry> pending_;                // read, not yet in a batch
    std::vector<ChecksumEntry> batch_;
    std::vector<std::optional<std::size_t>> fileOf_;    // each entry's index into toRead_, none when refused
    FileList toRead_;                                   // the batch's files, for the workers
};

}  // namespace

void Common_MD5_View::VerifyChecksumList(const std::u16string& listPath) {
    if (LongRunRunning()) {
        queued_.push_back({listPath, true});
        return;
    }
    ReportInTurn([this, listPath] { VerifyOneList(listPath); });
}

void Common_MD5_View::VerifyOneList(const std::u16string& given) {
    const std::u16string listPath = FullPathOf(given);
    ReportRun run(ReportRun::Kind::List, hwnd_, Text1, unshown_, InputLookEveryMs);
    RunScope scope(*this, run);
    const TextConverter shown = ShownConverter();
    const ChecksumListName naming = ChecksumListNameOf(listPath).value_or(ChecksumListName{});
    ListFile list(listPath);
    const auto endWith = [&](const std::u16string& lines) {
        run.Add(ChecksumListLine(listPath, shown) + lines);
        run.Show();
    };
    if (!list.Opened()) return endWith(Shown(kListUnreadable) + kLineEnd + kLineEnd);
    if (!naming.unreadFormat.empty()) return endWith(NoUsableLineSummary(naming.unreadFormat, 0, shown));
    // A first pass tells the encoding of the whole list, and whether a file
    // of a name plain text also has is a list at all: if not, its block
    // above was all there is to say.
    ChecksumListScan scan(naming.algorithm, naming.onlyWhenItHoldsLines);
    while (list.FeedNext(scan, run.Token()))
        if (!run.LookAtInput()) return;
    scan.Finish();
    if (naming.onlyWhenItHoldsLines && !scan.HoldsChecksumLines()) return;
    if (!list.Rewind()) return endWith(Shown(kListUnreadable) + kLineEnd + kLineEnd);
    run.Add(ChecksumListLine(listPath, shown));
    ListItems items(*this, listPath, list, scan.Unmarked(), shown);
    run.Run(items);
}

}  // namespace hv
