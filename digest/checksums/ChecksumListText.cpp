/*
 * Turns the raw bytes of a list into numbered lines of UTF-16 text, holding little more than one
 * line at a time. For a list without a mark, ListEncodingScan goes over the bytes first and its
 * verdict is given to the ListTextReader that reads them again. The reader holds back the first
 * bytes until the mark is settled, then gathers either bytes or UTF-16 units; both paths end in
 * EndLine, which calls the sink. Chunks must be fed in order, and Finish must follow the last one,
 * or a final line without a line end is lost.
 */
#include "digest/checksums/ChecksumListText.hpp"

#include <algorithm>

#include "runtime/Utf8Text.hpp"

namespace hv {
namespace {

constexpr std::uint8_t kCr = 0x0D;
constexpr std::uint8_t kLf = 0x0A;

bool StartsWith(const std::string& bytes, std::string_view mark) {
    return bytes.size() >= mark.size() && std::string_view(bytes).substr(0, mark.size()) == mark;
}

// Whether `bytes` could still grow into `mark`, or already holds it.
bool CouldBe(const std::string& bytes, std::string_view mark) {
    // Only the length both have is compared, so no bytes at all fit every mark, EF BB still fits
    // the UTF-8 mark, and EF 41 no longer does.
    const std::size_t n = std::min(bytes.size(), mark.size());
    return std::string_view(bytes).substr(0, n) == mark.substr(0, n);
}

constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";
constexpr std::string_view kUtf16LeMark = "\xFF\xFE";
constexpr std::string_view kUtf16BeMark = "\xFE\xFF";

}  // namespace

void ListEncodingScan::Feed(std::span<const std::uint8_t> bytes) {
    for (const std::uint8_t b : bytes) {
        // After three bytes the mark is settled, and a broken sequence cannot be mended, so
        // nothing further can change the verdict.
        if (!valid_ && seen_ == kUtf8Mark.size()) return;
        if (seen_ < kUtf8Mark.size()) {
            // Counts an unbroken run from the start only: for EF 41 BF the count stays at 1,
            // because the third byte finds matched_ at 1 and seen_ at 2.
            if (matched_ == seen_ && static_cast<char>(b) == kUtf8Mark[seen_]) ++matched_;
            ++seen_;
        }
        if (valid_) Step(b);
    }
}

// One byte of the UTF-8 the list would be: well-formed sequences only, no
// surrogates, nothing above U+10FFFF. A character cut off by the end of the
// list stands for a line that is not UTF-8 either, but the lines' decoding
// reads it as U+FFFD in both encodings, so it is let be.
void ListEncodingScan::Step(std::uint8_t b) {
    if (continuations_ > 0) {
        if (b < low_ || b > high_) {
            valid_ = false;
            return;
        }
        --continuations_;
        // The narrowed range applies to the second byte of a character only; later ones may be
        // anything from 80 to BF.
        low_ = 0x80, high_ = 0xBF;
        return;
    }
    if (b < 0x80) return;
    if (b >= 0xC2 && b <= 0xDF) {
        continuations_ = 1;
    } else if (b >= 0xE0 && b <= 0xEF) {
        continuations_ = 2;
        // E0 9F would be an overlong form of something below U+0800, and ED A0 would begin the
        // surrogate U+D800.
        if (b == 0xE0) low_ = 0xA0;
        if (b == 0xED) high_ = 0x9F;
    } else if (b >= 0xF0 && b <= 0xF4) {
        continuations_ = 3;
        // F0 8F would be overlong for something below U+10000, and F4 90 would be U+110000, past
        // the last code point.
        if (b == 0xF0) low_ = 0x90;
        if (b == 0xF4) high_ = 0x8F;
    } else {
        valid_ = false;
    }
}

ListTextReader::ListTextReader(AnsiDecoder ansi, UnmarkedText unmarked) : ansi_(std::move(ansi)), unmarked_(unmarked) {}

std::size_t ListTextReader::BufferedBytes() const { return head_.size() + bytes_.size() + units_.size() * 2; }

void ListTextReader::Decide(bool atEnd) {
    // The marks differ in their first byte, so at most one can fit and their order here does not
    // matter.
    const std::pair<std::string_view, ListTextEncoding> marks[] = {
        {kUtf8Mark, ListTextEncoding::Utf8},
        {kUtf16LeMark, ListTextEncoding::Utf16Le},
        {kUtf16BeMark, ListTextEncoding::Utf16Be},
    };
    bool open = false;
    for (const auto& [mark, encoding] : marks) {
        if (StartsWith(head_, mark)) {
            encoding_ = encoding;
            head_.erase(0, mark.size());
            return;
        }
        open = open || CouldBe(head_, mark);
    }
    // At the end of the list a half-finished mark is ordinary text: a list of just EF BB becomes
    // unmarked and keeps both bytes.
    if (!open || atEnd) encoding_ = ListTextEncoding::Unmarked;
}

void ListTextReader::Feed(std::span<const std::uint8_t> bytes, const ListLineSink& sink) {
    std::size_t used = 0;
    // Bytes are taken singly so that a mark split between chunks is still found and no more than
    // three are ever held back.
    while (encoding_ == ListTextEncoding::Undecided && used < bytes.size()) {
        head_.push_back(static_cast<char>(bytes[used++]));
        Decide(false);
    }
    if (encoding_ == ListTextEncoding::Undecided) return;
    if (!head_.empty()) {
        // The held bytes come before the rest of the chunk in the list, so they must be consumed
        // first. After a mark there are none left.
        const std::string head = std::move(head_);
        head_.clear();
        Consume({reinterpret_cast<const std::uint8_t*>(head.data()), head.size()}, sink);
    }
    Consume(bytes.subspan(used), sink);
}

void ListTextReader::Finish(const ListLineSink& sink) {
    if (encoding_ == ListTextEncoding::Undecided) {
        Decide(true);
        // The empty chunk only pushes the held bytes through, now that the encoding is decided. An
        // empty list has none and passes no line.
        Feed({}, sink);
    }
    if (oddByte_) {
        // Half a unit at the end of a UTF-16 list: an unreadable character.
        oddByte_.reset();
        AppendUnit(0xFFFD, sink);
    }
    // tooLong_ is tested too, because an overlong line has left its buffer empty. A list that ends
    // in LF gets no extra blank line.
    if (tooLong_ || !bytes_.empty() || !units_.empty()) EndLine(sink);
}

void ListTextReader::Consume(std::span<const std::uint8_t> bytes, const ListLineSink& sink) {
    if (encoding_ == ListTextEncoding::Utf16Le || encoding_ == ListTextEncoding::Utf16Be)
        ConsumeUnits(bytes, sink);
    else
        ConsumeBytes(bytes, sink);
}

// A CR is kept with the line as any other byte (it counts towards the
// limit) and dropped at the LF it turns out to stand before.
void ListTextReader::ConsumeBytes(std::span<const std::uint8_t> bytes, const ListLineSink& sink) {
    auto at = bytes.begin();
    while (at != bytes.end()) {
        const auto end = std::find(at, bytes.end(), kLf);
        if (!tooLong_) {
            // One byte beyond the limit is allowed for a possible CR: 65537 bytes pass if the last
            // is a CR before the LF, and are too long otherwise. The buffer never exceeds that
            // size, so the room is never negative.
            const auto room = static_cast<std::ptrdiff_t>(kMaxListLineBytes + 1 - bytes_.size());
            if (end - at > room) {
                tooLong_ = true;
                bytes_.clear();
            } else {
                bytes_.append(at, end);
            }
        }
        // The line goes on in the next chunk; what was gathered, or the fact that it is too long,
        // stays in the members.
        if (end == bytes.end()) return;
        if (!bytes_.empty() && bytes_.back() == static_cast<char>(kCr)) bytes_.pop_back();
        if (bytes_.size() > kMaxListLineBytes) {
            tooLong_ = true;
            bytes_.clear();
        }
        EndLine(sink);
        at = end + 1;
    }
}

void ListTextReader::ConsumeUnits(std::span<const std::uint8_t> bytes, const ListLineSink& sink) {
    const bool little = encoding_ == ListTextEncoding::Utf16Le;
    for (const std::uint8_t b : bytes) {
        // Units may be split between chunks, so the first half waits in a member. The bytes 41 00
        // in LE and 00 41 in BE both give U+0041.
        if (!oddByte_) {
            oddByte_ = b;
            continue;
        }
        const std::uint8_t first = *oddByte_;
        oddByte_.reset();
        AppendUnit(static_cast<char16_t>(little ? first | (b << 8) : (first << 8) | b), sink);
    }
}

void ListTextReader::AppendUnit(char16_t unit, const ListLineSink& sink) {
    // Compared as a whole unit, so a 0A byte that is half of another character, as in U+0A05, does
    // not end the line.
    if (unit == kLf) {
        if (!units_.empty() && units_.back() == kCr) units_.pop_back();
        if (units_.size() * 2 > kMaxListLineBytes) {
            tooLong_ = true;
            units_.clear();
        }
        EndLine(sink);
        return;
    }
    if (tooLong_) return;
    // One unit over the limit may still be the CR of the line end.
    if (units_.size() * 2 > kMaxListLineBytes) {
        tooLong_ = true;
        units_.clear();
        return;
    }
    units_.push_back(unit);
}

std::u16string ListTextReader::DecodeBytes() const {
    // The ANSI decoder is used only for a list without a mark; a UTF-8 mark overrides what the
    // constructor was told.
    if (encoding_ == ListTextEncoding::Unmarked && unmarked_ == UnmarkedText::Ansi && ansi_) return ansi_(bytes_);
    return DecodeUtf8Lenient(bytes_);
}

void ListTextReader::EndLine(const ListLineSink& sink) {
    ListTextLine line;
    // Overlong and blank lines are counted too, so the numbers match the lines of the list.
    line.number = ++lines_;
    line.tooLong = tooLong_;
    std::u16string decoded;
    if (!tooLong_) {
        if (encoding_ == ListTextEncoding::Utf16Le || encoding_ == ListTextEncoding::Utf16Be) {
            line.text = units_;
        } else {
            decoded = DecodeBytes();
            line.text = decoded;
        }
    }
    // The text is a view into units_ or decoded, so the buffers may be cleared only after the sink
    // has returned.
    sink(line);
    bytes_.clear();
    units_.clear();
    tooLong_ = false;
}

}  // namespace hv
