#include "digest/checksums/ChecksumReport.hpp"

#include "digest/checksums/ChecksumList.hpp"
#include "runtime/NumberText.hpp"

namespace hv {
namespace {

struct ResultWords {
    std::u16string_view label;  // starts the entry's line
    std::u16string_view count;  // follows the number in the summary
};

constexpr std::array<ResultWords, 5> kResultWords{{
    {u"正确：", u" 个正确"},
    {u"错误：", u" 个错误"},
    {u"缺失：", u" 个缺失"},
    {u"无法读取：", u" 个无法读取"},
    {u"拒绝：", u" 个拒绝"},
}};

std::u16string Converted(std::u16string text, const TextConverter& convert) {
    return convert ? convert(text) : text;
}

}  // namespace

std::u16string_view EntryResultLabel(EntryResult result) { return kResultWords[static_cast<std::size_t>(result)].label; }

EntryResult CompareEntryValue(std::u16string_view expected, std::u16string_view actual) {
    return SameHexValue(expected, actual) ? EntryResult::Correct : EntryResult::Wrong;
}

std::u16string ChecksumListLine(std::u16string_view listPath, const TextConverter& convert) {
    return Converted(kChecksumListLabel, convert) + std::u16string(listPath) + kLineEnd;
}

std::u16string EntryResultLine(EntryResult result, std::u16string_view name, const TextConverter& convert) {
    return Converted(std::u16string(EntryResultLabel(result)), convert) + std::u16string(name) + kLineEnd;
}

std::u16string ChecksumSummaryLines(const ChecksumTally& tally, const TextConverter& convert) {
    std::u16string line = kChecksumSummaryLabel;
    for (std::size_t i = 0; i < kResultWords.size(); ++i) {
        const std::size_t n = tally.Count(static_cast<EntryResult>(i));
        if (n == 0 && i != 0) continue;
        if (i != 0) line += u'，';
        line += Decimal(n) + std::u16string(kResultWords[i].count);
    }
    if (tally.unrecognisedLines != 0) {
        line += u'，';
        line += Decimal(tally.unrecognisedLines);
        line += u" 行无法识别";
    }
    if (tally.stopped) line += kChecksumStopped;
    return Converted(std::move(line), convert) + kLineEnd + kLineEnd;
}

}  // namespace hv
