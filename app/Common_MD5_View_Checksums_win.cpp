// The main window's checksum lists: a list opened or dropped is verified
// entry by entry, as it streams in, and a folder report's values are kept
// for saving as a list.
#include "app/Common_MD5_View.hpp"

#include <array>
#include <span>
#include <vector>

#include "app/ReportProgress_win.hpp"
#include "app/UnshownBlocks_win.hpp"
#include "digest/checksums/ChecksumListReader.hpp"
#include "digest/checksums/ChecksumNames.hpp"
#include "digest/checksums/ChecksumReport.hpp"
#include "digest/FileReport.hpp"
#include "digest/FilesAhead_win.hpp"
#include "runtime/EventLoop_win.hpp"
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

// What a verification reads of each file: the digest its entry names (MD5
// is always had) and the size, whose absence says the file was not there.
const ReportOptions kVerifyOptions{1, 0, 0, 0, 1, 0};

DigestKind KindOf(ChecksumAlgorithm algorithm) {
    switch (algorithm) {
        case ChecksumAlgorithm::Crc32: return DigestKind::Crc32;
        case ChecksumAlgorithm::Md5: return DigestKind::Md5;
        case ChecksumAlgorithm::Sha1: return DigestKind::Sha1;
        case ChecksumAlgorithm::Sha256: return DigestKind::Sha256;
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

std::u16string FullPathOf(const std::u16string& path) {
    const DWORD n = ::GetFullPathNameW(W(path), 0, nullptr, nullptr);
    if (n == 0) return path;
    std::vector<wchar_t> full(n + 1);
    const DWORD got = ::GetFullPathNameW(W(path), n + 1, full.data(), nullptr);
    return got == 0 || got > n ? path : U16(full.data(), got);
}

// The list file, read a chunk at a time. Only a disk file is read: a pipe or
// a device with a list's name could give bytes without end.
class ListFile {
public:
    explicit ListFile(const std::u16string& path)
        : file_(::CreateFileW(W(ExtendedLengthPath(path)), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                              OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr)),
          buffer_(kListChunkBytes) {
        LARGE_INTEGER size{};
        if (file_ && (::GetFileType(file_.Get()) != FILE_TYPE_DISK || !::GetFileSizeEx(file_.Get(), &size)))
            file_.Reset();
        size_ = size.QuadPart;
    }
    bool Opened() const { return static_cast<bool>(file_); }

    // Feeds the next chunk to `reader`; false at the end of the list.
    bool FeedNext(ChecksumListReader& reader) {
        DWORD got = 0;
        if (!file_ || !::ReadFile(file_.Get(), buffer_.data(), kListChunkBytes, &got, nullptr) || got == 0) return false;
        read_ += got;
        reader.Feed(std::span(buffer_.data(), got));
        return true;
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

// A file that was not there: nothing by that name, rather than a folder or
// something the system would not look at.
bool NamesNothing(const std::u16string& path) {
    if (::GetFileAttributesW(W(ExtendedLengthPath(path))) != INVALID_FILE_ATTRIBUTES) return false;
    switch (::GetLastError()) {
        case ERROR_FILE_NOT_FOUND:
        case ERROR_PATH_NOT_FOUND:
        case ERROR_INVALID_NAME:
        case ERROR_BAD_PATHNAME:
        case ERROR_INVALID_DRIVE:
        case ERROR_BAD_NETPATH:
        case ERROR_NOT_READY:
            return true;
        default:
            return false;
    }
}

EntryResult ResultOf(const ChecksumEntry& entry, const std::u16string& path, const FileValues& values) {
    if (!values.size) return NamesNothing(path) ? EntryResult::Missing : EntryResult::Unreadable;
    const std::optional<std::u16string> actual = DigestValueOf(values, KindOf(entry.algorithm));
    if (!actual) return EntryResult::Unreadable;
    return CompareEntryValue(entry.hex, *actual);
}

}  // namespace

void Common_MD5_View::VerifyChecksumList(const std::u16string& listPath) {
    if (folderReportRunning_) {
        queued_.push_back({listPath, true});
        return;
    }
    ReportInTurn([this, listPath] { return VerifyOneList(listPath); });
}

bool Common_MD5_View::VerifyOneList(const std::u16string& given) {
    const std::u16string listPath = FullPathOf(given);
    const std::u16string listFolder = ParentFolderName(listPath);
    UnshownBlocks unshown(Text1, unshown_);
    ReportProgress progress(hwnd_);
    const WorkWait wait = progress.FileWait();
    const TextConverter shown = ShownConverter();
    unshown.Add(ChecksumListLine(listPath, shown));
    ListFile list(listPath);
    if (!list.Opened()) {
        unshown.Add(Shown(kListUnreadable) + kLineEnd + kLineEnd);
        unshown.Show();
        return true;
    }
    ChecksumListReader reader(ChecksumListAlgorithm(listPath), AnsiText);
    ChecksumTally tally;
    const auto waitForAhead = [](HANDLE ready) { WaitWhilePainting(ready, {}); };
    std::size_t entriesRead = 0, entriesDone = 0;
    bool atEnd = false, finished = true;
    std::vector<ChecksumEntry> batch;
    std::vector<std::optional<std::u16string>> files;  // each entry's, or none when refused
    FileList toRead;                                   // the files of a run of entries, for the workers

    while (finished) {
        batch.clear();
        while (batch.size() < kBatchEntries) {
            if (std::optional<ChecksumEntry> entry = reader.Next()) {
                batch.push_back(std::move(*entry));
            } else if (atEnd) {
                break;
            } else if (!list.FeedNext(reader)) {
                reader.Finish();
                atEnd = true;
            }
        }
        if (batch.empty()) break;
        entriesRead += batch.size();
        const double listedShare = atEnd ? 1.0 : list.Share();

        // Runs of entries of one algorithm share the workers' pass; a list
        // mixes algorithms only in tagged lines, rarely line by line.
        for (std::size_t start = 0; start < batch.size() && finished;) {
            std::size_t end = start;
            while (end < batch.size() && batch[end].algorithm == batch[start].algorithm) ++end;
            const DigestKind kind = KindOf(batch[start].algorithm);
            files.clear();
            toRead.clear();
            for (std::size_t i = start; i < end; ++i) {
                files.push_back(EntryFile(listFolder, batch[i]));
                if (files.back()) toRead.push_back(*files.back());
            }
            FilesAhead ahead(toRead, kVerifyOptions, 0, 0, kind);
            std::size_t next = 0;  // into toRead
            for (std::size_t i = start; i < end; ++i) {
                // Commands clicked meanwhile run here, the stop among them.
                if ((unshown.ShowIfSeen() && !DoEvents()) || !hwnd_ || closeAfterReport_) {
                    finished = false;
                    break;
                }
                const ChecksumEntry& entry = batch[i];
                EntryResult result = EntryResult::Refused;  // never opened
                if (const std::optional<std::u16string>& path = files[i - start]) {
                    abandonFile_ = false;  // a stop lets the entry whose turn it is finish
                    std::optional<FileValues> values = ahead.Take(next++, waitForAhead);
                    if (!values)
                        values = CollectFileValues(kVerifyOptions, *path, LookAtFile(*path), wait, &abandonFile_, kind);
                    if (closeAfterReport_ || values->stopped) {
                        finished = false;
                        break;
                    }
                    result = ResultOf(entry, *path, *values);
                }
                tally.Add(result);
                unshown.Add(EntryResultLine(result, entry.name, shown));
                progress.SetFiles(++entriesDone, entriesRead, listedShare);
                if (OnChecksumEntryVerified) OnChecksumEntryVerified();
                if (StopRequested) {
                    StopRequested = false;
                    tally.stopped = true;
                    finished = false;
                    break;
                }
            }
            start = end;
        }
    }
    tally.unrecognisedLines = reader.UnrecognisedLines();
    if (hwnd_ && !closeAfterReport_) unshown.Add(ChecksumSummaryLines(tally, shown));
    if (hwnd_) unshown.Show();
    return finished && !closeAfterReport_;
}

void Common_MD5_View::StartFolderRecord() { folderRecord_ = std::make_unique<ReportedFolder>(CurrentFolder); }

// The digests the block showed: MD5, SHA1 and CRC32 when on, SHA-256 when
// an expected value had it computed.
void Common_MD5_View::RecordFolderFile(const FileValues& values) {
    if (!folderRecord_) return;
    FileValues shownValues = values;
    if (!IsOn(ReportOptions.ShowSHA1)) shownValues.sha1.reset();
    if (!IsOn(ReportOptions.ShowCRC32)) shownValues.crc32.reset();
    folderRecord_->Add(shownValues);
}

// A later folder report replaces the one to save, even when stopped.
void Common_MD5_View::EndFolderRecord() {
    if (!folderRecord_) return;
    if (hwnd_ && !closeAfterReport_) {
        if (folderRecord_->Files() > 0)
            folderToSave_ = std::move(folderRecord_);
        else
            folderToSave_.reset();
    }
    folderRecord_.reset();
}

}  // namespace hv
