#include "digest/checksums/ChecksumListReader.hpp"

namespace hv {

ChecksumListReader::ChecksumListReader(std::optional<ChecksumAlgorithm> implied, AnsiDecoder ansi)
    : implied_(implied), text_(std::move(ansi)), sink_([this](const ListTextLine& line) { Take(line); }) {}

void ChecksumListReader::Feed(std::span<const std::uint8_t> bytes) { text_.Feed(bytes, sink_); }

void ChecksumListReader::Finish() { text_.Finish(sink_); }

std::optional<ChecksumEntry> ChecksumListReader::Next() {
    if (ready_.empty()) return std::nullopt;
    ChecksumEntry entry = std::move(ready_.front());
    ready_.pop_front();
    return entry;
}

void ChecksumListReader::Take(const ListTextLine& line) {
    if (line.tooLong) {
        ++unrecognised_;
        return;
    }
    ChecksumLine parsed = ParseChecksumLine(line.text, implied_);
    if (parsed.kind == ChecksumLineKind::Unrecognised) ++unrecognised_;
    if (parsed.kind != ChecksumLineKind::Entry) return;
    parsed.entry.line = line.number;
    ready_.push_back(std::move(parsed.entry));
}

}  // namespace hv
