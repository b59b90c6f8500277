/*
 * Builds the text block for one file from values gathered beforehand; it reads no file itself.
 * BuildReportBlock decides which lines appear and in what order, and a BlockWriter appends them to
 * one string, passing labels through the converter and leaving values alone. Take adds the closing
 * blank line and moves the text out, so it comes last.
 */
#include "digest/ReportBlock.hpp"

#include "digest/HexText.hpp"
#include "runtime/NumberText.hpp"

namespace hv {
namespace {

class BlockWriter {
public:
    explicit BlockWriter(const TextConverter& convert) : convert_(convert) {}

    // A line that is a label throughout.
    void Label(const std::u16string& line) { Labelled(line, {}); }

    // Only the label (and the unit after the value) converted.
    void Labelled(const std::u16string& label, const std::u16string& value, const std::u16string& unit = {}) {
        text_ += Converted(label);
        text_ += value;
        text_ += Converted(unit);
        text_ += kLineEnd;
    }

    // The blank line that ends the block.
    std::u16string Take() { return std::move(text_ += kLineEnd); }

private:
    std::u16string Converted(const std::u16string& label) const {
        // Without a converter the label passes through unchanged. An empty label, such as the unit
        // of a line that has none, never reaches the converter.
        return convert_ && !label.empty() ? convert_(label) : label;
    }

    // Held by reference, so the converter must outlive the writer.
    const TextConverter& convert_;
    std::u16string text_;
};

}  // namespace

std::u16string BuildReportBlock(const ReportOptions& options, const FileValues& values,
                                const TextConverter& convert, const std::optional<std::u16string>& verdict) {
    // No verdict becomes an empty list, which adds no line.
    std::vector<std::u16string> verdicts;
    if (verdict) verdicts.push_back(*verdict);
    return BuildReportBlock(options, values, convert, verdicts);
}

std::u16string BuildReportBlock(const ReportOptions& options, const FileValues& values, const TextConverter& convert,
                                const std::vector<std::u16string>& verdicts) {
    BlockWriter block(convert);
    block.Labelled(kNameLabel, values.path);
    if (IsOn(options.ShowVersion) && !values.version.empty()) block.Labelled(kVersionLabel, values.version);
    if (IsOn(options.ShowSize) && values.size) block.Labelled(kSizeLabel, Decimal(*values.size), kSizeUnit);
    if (IsOn(options.ShowTime) && values.modified) block.Labelled(kTimeLabel, *values.modified);
    // Stopped is tested before in-cloud, and either one suppresses the digest lines even if
    // digests are present in the values.
    if (values.stopped) {
        block.Label(kStoppedLine);
    } else if (values.inCloud) {
        block.Label(kInCloudLine);
    } else {
        if (IsOn(options.ShowCRC32) && values.crc32) block.Labelled(kCrc32Label, Crc32Text(*values.crc32));
        if (IsOn(options.ShowSHA1) && values.sha1) block.Labelled(kSha1Label, *values.sha1);
        // Unlike CRC32 and SHA1, these two lines depend only on the value being known, not on a
        // box.
        if (values.md5) block.Labelled(kMd5Label, *values.md5);
        if (values.sha256) block.Labelled(kSha256Label, *values.sha256);
    }
    // These lines stand outside the choice above and are independent of each other, so one block
    // can carry several.
    if (values.changed) block.Label(kChangedLine);
    if (values.missing) block.Label(kMissingLine);
    if (values.unreadable) block.Labelled(kUnreadableLabel, *values.unreadable);
    for (const std::u16string& verdict : verdicts) block.Label(verdict);
    return block.Take();
}

std::u16string GeneralDateText(const std::u16string& shortDate, const std::u16string& longTime, bool midnight) {
    return midnight ? shortDate : shortDate + u" " + longTime;
}

}  // namespace hv
