/*
 * Builds the text lines that report a checksum verification: a heading with the list's path, a
 * line per entry, and a closing summary worked out from a ChecksumTally. Fixed wording passes
 * through the optional converter, while the path and the entry names are joined on afterwards,
 * unconverted. Names go through ShownEntryName first, so the line ends in the block are those
 * added here. The functions keep no state; the caller appends the lines in order and fills the
 * tally.
 */
#include "digest/checksums/ChecksumReport.hpp"

#include <algorithm>

#include "digest/checksums/ChecksumList.hpp"
#include "runtime/NumberText.hpp"

namespace hv {
namespace {

struct ResultWords {
    std::u16string_view label;  // starts the entry's line
    std::u16string_view count;  // follows the number in the summary
};

// Indexed by the value of EntryResult, so the rows must keep the enum's order. That order is also
// the order of the counts in the summary, and ChecksumTally's array needs the same size.
constexpr std::array<ResultWords, 6> kResultWords{{
    {u"正确：", u" 个正确"},
    {u"错误：", u" 个错误"},
    {u"缺失：", u" 个缺失"},
    {u"无法读取：", u" 个无法读取"},
    {u"拒绝：", u" 个拒绝"},
    {u"在云端：", u" 个在云端未下载"},
}};

// An empty converter leaves the text as it is.
std::u16string Converted(std::u16string text, const TextConverter& convert) {
    return convert ? convert(text) : text;
}

bool IsHiddenOrBreaking(char16_t c) {
    return c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == 0x2028 || c == 0x2029 || c == 0x200E || c == 0x200F ||
           (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069);
}

void AppendEscape(std::u16string& out, char16_t c) {
    constexpr char16_t kHex[] = u"0123456789ABCDEF";
    if (c == u'\n') {
        out += u"\\n";
    } else if (c == u'\r') {
        out += u"\\r";
    } else {
        out += u"\\u";
        // Takes four bits at a time from the top, which gives exactly four digits: 0x1B is written
        // as 001B and 0x202E as 202E.
        for (int shift = 12; shift >= 0; shift -= 4) out += kHex[(c >> shift) & 0xF];
    }
}

void AppendCount(std::u16string& line, std::size_t n, std::u16string_view words) {
    // No comma is added straight after the label or after opening words that already end in a
    // full-width colon or comma.
    if (!line.empty() && line.back() != u'：' && line.back() != u'，') line += u'，';
    line += Decimal(n) + std::u16string(words);
}

}  // namespace

std::u16string_view EntryResultLabel(EntryResult result) { return kResultWords[static_cast<std::size_t>(result)].label; }

EntryResult CompareEntryValue(std::u16string_view expected, std::u16string_view actual) {
    return SameHexValue(expected, actual) ? EntryResult::Correct : EntryResult::Wrong;
}

std::u16string ChecksumListLine(std::u16string_view listPath, const TextConverter& convert) {
    return Converted(kChecksumListLabel, convert) + std::u16string(listPath) + kLineEnd;
}

std::u16string ShownEntryName(std::u16string_view name) {
    // Most of the rewriting depends on this test: without a character to escape, the name returns
    // untouched and its backslashes stay single.
    if (std::none_of(name.begin(), name.end(), IsHiddenOrBreaking)) return std::u16string(name);
    std::u16string shown;
    shown.reserve(name.size() + 8);
    for (const char16_t c : name) {
        if (c == u'\\')
            shown += u"\\\\";
        else if (IsHiddenOrBreaking(c))
            AppendEscape(shown, c);
        else
            shown += c;
    }
    return shown;
}

std::u16string EntryResultLine(EntryResult result, std::u16string_view name, const TextConverter& convert) {
    return Converted(std::u16string(EntryResultLabel(result)), convert) + ShownEntryName(name) + kLineEnd;
}

std::u16string ChecksumSummaryLines(const ChecksumTally& tally, const TextConverter& convert) {
    // Files not here to check: missing, or left in the cloud.
    const std::size_t missing = tally.Count(EntryResult::Missing) + tally.Count(EntryResult::InCloud);
    const std::size_t correct = tally.Count(EntryResult::Correct);
    // Refused entries are in neither group, so they never affect whether the present files are
    // called correct.
    const std::size_t present = correct + tally.Count(EntryResult::Wrong) + tally.Count(EntryResult::Unreadable);
    std::u16string line = kChecksumSummaryLabel;
    bool countCorrect = true;
    // A nonzero `missing` ensures that a count follows, so the comma ending these opening words is
    // never left hanging. The last branch ends in a colon instead and keeps the correct count,
    // even when it is 0.
    if (missing != 0 && present == 0) {
        line += u"未核对任何文件，";
        countCorrect = false;
    } else if (missing != 0 && present == correct) {
        line.append(u"现有的 ").append(Decimal(present)).append(u" 个文件全部正确，");
        countCorrect = false;
    } else if (missing != 0) {
        line.append(u"现有的 ").append(Decimal(present)).append(u" 个文件并非全部正确：");
    }
    for (std::size_t i = 0; i < kResultWords.size(); ++i) {
        const std::size_t n = tally.Count(static_cast<EntryResult>(i));
        // The first row depends only on countCorrect and may show 0; the others are skipped at 0.
        if (i == 0 ? !countCorrect : n == 0) continue;
        AppendCount(line, n, kResultWords[i].count);
    }
    if (tally.unrecognisedLines != 0) AppendCount(line, tally.unrecognisedLines, u" 行无法识别");
    if (tally.signatureUnchecked) line += u"，签名未核对";
    if (tally.stopped) line += kChecksumStopped;
    // The line is converted whole, before the line ends are added.
    return Converted(std::move(line), convert) + kLineEnd + kLineEnd;
}

std::u16string NoUsableLineSummary(std::u16string_view unreadFormat, std::size_t unrecognisedLines,
                                   const TextConverter& convert) {
    std::u16string line = kChecksumSummaryLabel;
    if (unreadFormat.empty())
        line += u"没有可用的校验行";
    else
        line.append(u"这是 ").append(unreadFormat).append(u" 格式的校验文件，本程序不读这种格式");
    if (unrecognisedLines != 0) {
        line += u'（';
        line += Decimal(unrecognisedLines);
        line += u" 行无法识别）";
    }
    line += u"，未核对任何文件";
    return Converted(std::move(line), convert) + kLineEnd + kLineEnd;
}

}  // namespace hv
