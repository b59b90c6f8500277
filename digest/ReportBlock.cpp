#include "digest/ReportBlock.hpp"

#include "digest/HexText.hpp"

namespace hv {
namespace {

std::u16string Decimal(std::int64_t n) {
    const std::string digits = std::to_string(n);
    return {digits.begin(), digits.end()};
}

class BlockWriter {
public:
    explicit BlockWriter(const TextConverter& convert) : convert_(convert) {}

    // Label and value converted as one text; the line end after conversion.
    void Whole(const std::u16string& line) { text_ += (convert_ ? convert_(line) : line) + kLineEnd; }

    // Only the label converted; value and line end as they are.
    void Labelled(const std::u16string& label, const std::u16string& value) {
        text_ += convert_ ? convert_(label) : label;
        text_ += value;
        text_ += kLineEnd;
    }

    // The blank line that ends the block.
    std::u16string Take() { return std::move(text_ += kLineEnd); }

private:
    const TextConverter& convert_;
    std::u16string text_;
};

}  // namespace

std::u16string BuildReportBlock(const ReportOptions& options, const FileValues& values,
                                const TextConverter& convert) {
    BlockWriter block(convert);
    block.Whole(kNameLabel + values.path);
    if (IsOn(options.ShowVersion) && !values.version.empty()) block.Whole(kVersionLabel + values.version);
    if (IsOn(options.ShowSize) && values.size) block.Whole(kSizeLabel + Decimal(*values.size) + kSizeUnit);
    if (IsOn(options.ShowTime) && values.modified) block.Whole(kTimeLabel + *values.modified);
    if (values.stopped) {
        block.Whole(kStoppedLine);
        return block.Take();
    }
    if (IsOn(options.ShowCRC32) && values.crc32) block.Labelled(kCrc32Label, Crc32Text(*values.crc32));
    if (IsOn(options.ShowSHA1) && values.sha1) block.Labelled(kSha1Label, *values.sha1);
    if (values.md5) block.Labelled(kMd5Label, *values.md5);
    return block.Take();
}

std::u16string GeneralDateText(const std::u16string& shortDate, const std::u16string& longTime, bool midnight) {
    return midnight ? shortDate : shortDate + u" " + longTime;
}

}  // namespace hv
