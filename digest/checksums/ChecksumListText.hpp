#pragma once
// The text of a checksum list, read from chunks of bytes as they come, one
// line at a time, so a list of any size is read in bounded memory. The list's
// encoding comes from its mark: UTF-8 (EF BB BF), UTF-16 LE (FF FE) or BE
// (FE FF). Without a mark the whole list is UTF-8 or the whole list is text
// of the system's ANSI code page (which only the platform can decode): a
// first pass over the list (ListEncodingScan) tells which. Only LF ends a
// line, and a CR just before it is part of the line end; any other CR is
// part of the line.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace hv {

// Bytes of the system's ANSI code page to UTF-16 (on Windows,
// MultiByteToWideChar(CP_ACP)).
using AnsiDecoder = std::function<std::u16string(std::string_view bytes)>;

enum class ListTextEncoding { Undecided, Unmarked, Utf8, Utf16Le, Utf16Be };

// What the text of a list without a mark is.
enum class UnmarkedText { Utf8, Ansi };

// The first pass over a list: UTF-8 when it has a UTF-8 mark or all of it
// is well-formed UTF-8, otherwise ANSI. Holds no more than a character's
// bytes, whatever the list's size.
class ListEncodingScan {
public:
    void Feed(std::span<const std::uint8_t> bytes);
    UnmarkedText Unmarked() const { return matched_ == 3 || valid_ ? UnmarkedText::Utf8 : UnmarkedText::Ansi; }

private:
    void Step(std::uint8_t b);

    std::size_t seen_ = 0;     // of the first three bytes
    std::size_t matched_ = 0;  // of them, how many begin a UTF-8 mark
    bool valid_ = true;
    int continuations_ = 0;                  // still to come in the character being read
    std::uint8_t low_ = 0x80, high_ = 0xBF;  // the range its next byte must be in
};

// A longer line (counted in the bytes of the list, its line end apart) is
// not read: its text is dropped as it comes.
inline constexpr std::size_t kMaxListLineBytes = 64 * 1024;

struct ListTextLine {
    std::size_t number = 0;   // 1-based
    bool tooLong = false;     // then `text` is empty
    std::u16string_view text; // valid during the call only
};

using ListLineSink = std::function<void(const ListTextLine&)>;

class ListTextReader {
public:
    // Unmarked text is read as `unmarked` says; as UTF-8, and without a
    // decoder, bytes that are not UTF-8 are read as U+FFFD.
    explicit ListTextReader(AnsiDecoder ansi = {}, UnmarkedText unmarked = UnmarkedText::Utf8);

    // Passes each line completed by `bytes` to `sink`.
    void Feed(std::span<const std::uint8_t> bytes, const ListLineSink& sink);
    // The end of the list: passes its last line if it had no line end.
    void Finish(const ListLineSink& sink);

    ListTextEncoding Encoding() const { return encoding_; }
    // Bytes held for the line being read; never much above kMaxListLineBytes.
    std::size_t BufferedBytes() const;

private:
    void Decide(bool atEnd);
    void Consume(std::span<const std::uint8_t> bytes, const ListLineSink& sink);
    void ConsumeBytes(std::span<const std::uint8_t> bytes, const ListLineSink& sink);
    void ConsumeUnits(std::span<const std::uint8_t> bytes, const ListLineSink& sink);
    void AppendUnit(char16_t unit, const ListLineSink& sink);
    void EndLine(const ListLineSink& sink);
    std::u16string DecodeBytes() const;

    AnsiDecoder ansi_;
    UnmarkedText unmarked_;
    ListTextEncoding encoding_ = ListTextEncoding::Undecided;
    std::string head_;        // the first bytes, until the mark is known
    std::string bytes_;       // the line so far, UTF-8 or unmarked lists
    std::u16string units_;    // the line so far, UTF-16 lists
    std::optional<std::uint8_t> oddByte_;  // the first half of a UTF-16 unit
    bool tooLong_ = false;
    std::size_t lines_ = 0;
};

}  // namespace hv
