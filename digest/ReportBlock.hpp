#pragma once
// The report block of one file: its lines, labels, value formats, line ends
// and the Traditional Chinese rules. Users compare and copy these blocks, so
// every character here is part of the product.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace hv {

// The digests a block can carry.
enum class DigestKind { Crc32, Md5, Sha1, Sha256, Sha384, Sha512 };

// The digests one read is to compute beyond the lines that are on: the
// ones an expected value names.
class DigestKinds {
public:
    constexpr DigestKinds() = default;
    constexpr DigestKinds(DigestKind kind) : bits_(Bit(kind)) {}
    constexpr DigestKinds(std::optional<DigestKind> kind) : bits_(kind ? Bit(*kind) : 0u) {}
    constexpr bool Has(DigestKind kind) const { return (bits_ & Bit(kind)) != 0; }
    constexpr void Add(DigestKind kind) { bits_ |= Bit(kind); }
    constexpr bool Empty() const { return bits_ == 0; }
    friend constexpr bool operator==(const DigestKinds&, const DigestKinds&) = default;

private:
    static constexpr unsigned Bit(DigestKind kind) { return 1u << static_cast<unsigned>(kind); }
    unsigned bits_ = 0;
};

// Check-box states as the report read them: 0 unchecked, 1 checked, 2 greyed.
struct ReportOptions {
    std::int16_t ShowMD5 = 1;
    std::int16_t ShowSHA1 = 1;
    std::int16_t ShowCRC32 = 0;
    std::int16_t ShowTime = 1;
    std::int16_t ShowSize = 1;
    std::int16_t ShowVersion = 0;
    friend bool operator==(const ReportOptions&, const ReportOptions&) = default;
};

// Only a checked box counts; greyed is off.
constexpr bool IsOn(std::int16_t flag) { return flag == 1; }

inline constexpr char16_t kNameLabel[] = u"文件名称：";
inline constexpr char16_t kVersionLabel[] = u"文件版本：V";
inline constexpr char16_t kSizeLabel[] = u"文件大小：";
inline constexpr char16_t kSizeUnit[] = u" 字节";
inline constexpr char16_t kTimeLabel[] = u"修改时间：";
inline constexpr char16_t kCrc32Label[] = u"CRC32值 ：";
inline constexpr char16_t kSha1Label[] = u"SHA1值   ：";
inline constexpr char16_t kMd5Label[] = u"MD5值     ：";
inline constexpr char16_t kSha256Label[] = u"SHA256值：";
inline constexpr char16_t kLineEnd[] = u"\r\n";
// Ends the block of a file whose reading was stopped before its end.
inline constexpr char16_t kStoppedLine[] = u"已停止，文件未读完";
inline constexpr char16_t kInCloudLine[] = u"文件在云端，未下载";
// A path that names nothing; a file whose digests could not be read, with
// the system's reason.
inline constexpr char16_t kMissingLine[] = u"文件不存在";
inline constexpr char16_t kUnreadableLabel[] = u"无法读取文件：";
// In place of the digests of a file that changed while it was read.
inline constexpr char16_t kChangedLine[] = u"文件在读取时被改动";

// What the report learned of one file. A value that could not be had is
// absent, and its line is left out.
struct FileValues {
    std::u16string path;
    std::u16string version;  // empty: no version line
    std::optional<std::int64_t> size;
    std::optional<std::u16string> modified;  // already in the locale's general date form
    std::optional<std::uint32_t> crc32;
    std::optional<std::u16string> sha1;
    std::optional<std::u16string> md5;
    std::optional<std::u16string> sha256;  // only when an expected value asked for it
    std::optional<std::u16string> sha384;  // these two only when asked for
    std::optional<std::u16string> sha512;
    // The file was not read to its end: no digest line, the stopped line instead.
    bool stopped = false;
    // The file is in the cloud, not on the disk, and was left there unread:
    // no digest line, the in-cloud line instead.
    bool inCloud = false;
    // The path names nothing; or the system's reason the file's digests
    // could not be read.
    bool missing = false;
    std::optional<std::u16string> unreadable;
    // The file changed while it was read: its digests, of bytes that may
    // never have been together, are absent and the block says so.
    bool changed = false;
    // Nothing was there by that name (rather than a folder or a file that
    // could not be looked at).
    bool nothingThere = false;
};

// Simplified to Traditional Chinese; empty when the language mode asks for none.
using TextConverter = std::function<std::u16string(const std::u16string&)>;

// The block for `values` under `options`: the name line always; version,
// size, time, CRC32 and SHA1 lines when on and known; the MD5 line whenever
// known, the SHA-256 line when it was asked for; the line saying the file is
// missing or could not be read; a `verdict` line when there is one; then one
// blank line, which ends every block. A stopped file has the stopped line in
// place of its digest lines, a file left in the cloud the in-cloud line. With
// a converter, every line is
// converted in its labels only (the size's unit is one): a path, a version,
// a number or a time stays as it is (and so does the system's reason). The
// stopped, missing and verdict lines are labels throughout.
std::u16string BuildReportBlock(const ReportOptions& options, const FileValues& values,
                                const TextConverter& convert = {}, const std::optional<std::u16string>& verdict = {});
// The same with any number of verdict lines, in their order.
std::u16string BuildReportBlock(const ReportOptions& options, const FileValues& values, const TextConverter& convert,
                                const std::vector<std::u16string>& verdicts);

// The general date form: the short date, one space and the long time; the
// date alone for a time of exactly 00:00:00.
std::u16string GeneralDateText(const std::u16string& shortDate, const std::u16string& longTime, bool midnight);

}  // namespace hv
