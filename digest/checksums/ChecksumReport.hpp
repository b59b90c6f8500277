#pragma once
// The lines a verification of a checksum list appends to the result box:
//   校验文件：<the list's full path>
//   <one line per entry, in the list's order, e.g. 正确：<name as the list wrote it>>
//   校验结果：8 个正确，1 个错误，1 个缺失
//   <a blank line>
// A list's names are shown so that none can break a line or disguise it
// (ShownEntryName).
// Every line ends with CR LF. With a converter (Traditional Chinese mode) the
// labels are converted and the path and names never are.
#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "digest/ReportBlock.hpp"

namespace hv {

// InCloud: a file whose data is in the cloud and not on the disk, left
// there as a folder report leaves it (reading it would download it).
enum class EntryResult { Correct, Wrong, Missing, Unreadable, Refused, InCloud };

inline constexpr char16_t kChecksumListLabel[] = u"校验文件：";
inline constexpr char16_t kChecksumSummaryLabel[] = u"校验结果：";
inline constexpr char16_t kChecksumStopped[] = u"（已停止）";

// The label of an entry's line ("正确：", ...).
std::u16string_view EntryResultLabel(EntryResult result);

// 正确 when `actual` is the expected value, 错误 otherwise (case ignored).
EntryResult CompareEntryValue(std::u16string_view expected, std::u16string_view actual);

// How many entries had each result, and how many lines were not read.
class ChecksumTally {
public:
    void Add(EntryResult result) { ++counts_[static_cast<std::size_t>(result)]; }
    std::size_t Count(EntryResult result) const { return counts_[static_cast<std::size_t>(result)]; }

    std::size_t unrecognisedLines = 0;
    bool signatureUnchecked = false;  // a signed list, its signature not checked
    bool stopped = false;

private:
    std::array<std::size_t, 6> counts_{};
};

// "校验文件：<path>\r\n".
std::u16string ChecksumListLine(std::u16string_view listPath, const TextConverter& convert = {});

// A name from a list as the box shows it: unchanged unless it holds a
// control character (C0, DEL, C1), a line or paragraph separator or a
// bidirectional control (U+200E, U+200F, U+202A-U+202E, U+2066-U+2069); then
// each of those is escaped, "\n" and "\r" for LF and CR and "\u202E" for the
// others, and every backslash is doubled.
std::u16string ShownEntryName(std::u16string_view name);

// "<label><name>\r\n", the name as ShownEntryName shows it.
std::u16string EntryResultLine(EntryResult result, std::u16string_view name, const TextConverter& convert = {});

// The summary and the blank line that ends the block: the counts in the order
// 正确, 错误, 缺失, 无法读取, 拒绝, each only when not zero except 正确, which
// is always there; then "，N 行无法识别" when lines were not read,
// "，签名未核对" for a signed list, and "（已停止）" when the verification was
// stopped. When files were missing, the words before the counts say how the
// files that were there fared instead: "现有的 N 个文件全部正确，" (and no
// 正确 count), "现有的 N 个文件并非全部正确：", or, with none there,
// "未核对任何文件，". Converted as one line.
std::u16string ChecksumSummaryLines(const ChecksumTally& tally, const TextConverter& convert = {});

// The one line, and the blank line after it, of a list in which no line was
// one to verify: "校验结果：没有可用的校验行，未核对任何文件", naming the
// format not read when lines were of one, and the lines not read.
std::u16string NoUsableLineSummary(std::u16string_view unreadFormat, std::size_t unrecognisedLines,
                                   const TextConverter& convert = {});

}  // namespace hv
