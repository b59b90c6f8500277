#pragma once
// The text of a checksum list, read from chunks of bytes as they come, one
// line at a time, so a list of any size is read in bounded memory. The list's
// encoding comes from its mark: UTF-8 (EF BB BF), UTF-16 LE (FF FE) or BE
// (FE FF). Without a mark each line is UTF-8 when it is well-formed UTF-8,
// and otherwise text of the system's ANSI code page, which only the platform
// can decode. Lines end at CR LF, LF or CR.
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
    // Without a decoder, bytes that are not UTF-8 are read as U+FFFD.
    explicit ListTextReader(AnsiDecoder ansi = {});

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
    ListTextEncoding encoding_ = ListTextEncoding::Undecided;
    std::string head_;        // the first bytes, until the mark is known
    std::string bytes_;       // the line so far, UTF-8 or unmarked lists
    std::u16string units_;    // the line so far, UTF-16 lists
    std::optional<std::uint8_t> oddByte_;  // the first half of a UTF-16 unit
    bool afterCr_ = false;    // an LF next belongs to the line end already passed
    bool tooLong_ = false;
    std::size_t lines_ = 0;
};

}  // namespace hv
