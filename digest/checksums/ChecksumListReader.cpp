/*
 * Turns chunks of bytes into queued entries. Feed and Finish pass bytes to the text reader, which
 * calls Take through the sink for each line; Take removes the signature armour, has the rest
 * parsed, and queues entries for Next. Finish must follow the last Feed, or a last line without a
 * line end is not seen. ChecksumListScan runs a reader of its own over the list and keeps only its
 * findings.
 */
#include "digest/checksums/ChecksumListReader.hpp"

namespace hv {
namespace {

constexpr std::u16string_view kSignedMessage = u"-----BEGIN PGP SIGNED MESSAGE-----";
constexpr std::u16string_view kSignatureBegins = u"-----BEGIN PGP SIGNATURE-----";
constexpr std::u16string_view kSignatureEnds = u"-----END PGP SIGNATURE-----";

std::u16string_view WithoutTrailingBlanks(std::u16string_view s) {
    while (!s.empty() && (s.back() == u' ' || s.back() == u'\t')) s.remove_suffix(1);
    return s;
}

}  // namespace

ChecksumListReader::ChecksumListReader(std::optional<ChecksumAlgorithm> implied, AnsiDecoder ansi,
                                       UnmarkedText unmarked)
    : implied_(implied), text_(std::move(ansi), unmarked), sink_([this](const ListTextLine& line) { Take(line); }) {}

void ChecksumListReader::Feed(std::span<const std::uint8_t> bytes) { text_.Feed(bytes, sink_); }

void ChecksumListReader::Finish() { text_.Finish(sink_); }

std::optional<ChecksumEntry> ChecksumListReader::Next() {
    // None here means none for now; a later Feed or Finish may still complete an entry.
    if (ready_.empty()) return std::nullopt;
    ChecksumEntry entry = std::move(ready_.front());
    ready_.pop_front();
    return entry;
}

bool ChecksumListReader::InArmour(std::u16string_view& text) {
    const std::u16string_view bare = WithoutTrailingBlanks(text);
    switch (armour_) {
        case Armour::None:
        case Armour::After:
            // A signed message opens only from None, so after one signature has ended, a second
            // opening marker is treated as a line of the list.
            if (armour_ == Armour::None && bare == kSignedMessage) {
                armour_ = Armour::Headers;
                signed_ = true;
                return true;
            }
            return false;
        case Armour::Headers:
            // The first blank line ends the headers; until then every line is swallowed, whatever
            // it says.
            if (bare.empty()) armour_ = Armour::Body;
            return true;
        case Armour::Body:
            if (bare == kSignatureBegins) {
                armour_ = Armour::Signature;
                return true;
            }
            // Taken off only inside the signed body; elsewhere a leading "- " belongs to the line.
            if (text.starts_with(u"- ")) text.remove_prefix(2);
            return false;
        case Armour::Signature:
            if (bare == kSignatureEnds) armour_ = Armour::After;
            return true;
    }
    return false;
}

void ChecksumListReader::Take(const ListTextLine& line) {
    // An overlong line is counted before the armour is looked at, so it cannot move the armour
    // state.
    if (line.tooLong) {
        ++unrecognised_;
        return;
    }
    std::u16string_view text = line.text;
    if (InArmour(text)) return;
    ChecksumLine parsed = ParseChecksumLine(text, implied_, form_);
    switch (parsed.kind) {
        case ChecksumLineKind::Entry:
            parsed.entry.line = line.number;
            ready_.push_back(std::move(parsed.entry));
            ++entries_;
            return;
        case ChecksumLineKind::Unread:
            // Only the first such format is kept, though every such line is counted.
            if (unreadFormat_.empty()) unreadFormat_ = std::move(parsed.format);
            ++unrecognised_;
            return;
        case ChecksumLineKind::Unrecognised: ++unrecognised_; return;
        case ChecksumLineKind::Skipped: return;
    }
}

void ChecksumListScan::Feed(std::span<const std::uint8_t> bytes) {
    // Comes before the early return because the encoding depends on all the bytes, even after a
    // checksum line has been found.
    encoding_.Feed(bytes);
    if (holdsLines_ || !looksForLines_) return;
    lines_.Feed(bytes);
    LookForLines();
}

void ChecksumListScan::Finish() {
    if (holdsLines_ || !looksForLines_) return;
    lines_.Finish();
    LookForLines();
}

void ChecksumListScan::LookForLines() {
    // Entries are thrown away so that they do not pile up; the counts read below do not depend on
    // the queue.
    while (lines_.Next()) {
    }
    holdsLines_ = lines_.EntriesRead() > 0 || !lines_.UnreadFormat().empty();
}

}  // namespace hv
