/*
 * Converts between UTF-8 and UTF-16 one code point at a time. Decode and Encode each walk their
 * input, and the four public functions only choose strict or lenient for them. Strict stops at the
 * first bad sequence and its caller drops the partial text; lenient puts U+FFFD there and goes on,
 * so its walk cannot fail and the returned bool is ignored. Nothing is kept between calls.
 */
#include "runtime/Utf8Text.hpp"

#include <cstdint>

namespace hv {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

bool IsContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }

// The code point starting at bytes[at] and the length of its sequence; a
// length of 0 marks an ill-formed sequence (its first byte is then skipped).
struct Decoded {
    char32_t point = 0;
    std::size_t length = 0;
};

// Needs at < bytes.size(), since the lead byte is read before any length check.
Decoded DecodeOne(std::string_view bytes, std::size_t at) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(bytes[at + i]); };
    const unsigned char lead = byte(0);
    if (lead < 0x80) return {lead, 1};
    std::size_t length = 0;
    char32_t point = 0;
    char32_t lowest = 0;
    // C0 and C1 could only start overlong two-byte forms and F5 upwards lies beyond U+10FFFF, so
    // both fall through to the refusal, as stray continuation bytes do.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2, point = lead & 0x1Fu, lowest = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3, point = lead & 0x0Fu, lowest = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4, point = lead & 0x07u, lowest = 0x10000;
    } else {
        return {};
    }
    if (bytes.size() - at < length) return {};
    for (std::size_t i = 1; i < length; ++i) {
        if (!IsContinuation(byte(i))) return {};
        point = (point << 6) | (byte(i) & 0x3Fu);
    }
    // The lead ranges do not catch everything: E0 80 AF gives 0x2F, below the 0x800 that three
    // bytes must reach, and ED A0 80 gives the surrogate 0xD800.
    if (point < lowest || point > 0x10FFFF || (point >= 0xD800 && point <= 0xDFFF)) return {};
    return {point, length};
}

void AppendUtf16(std::u16string& text, char32_t point) {
    if (point < 0x10000) {
        text.push_back(static_cast<char16_t>(point));
        return;
    }
    // U+1F600 leaves 0xF600: the upper ten bits, 0x3D, give D83D and the lower ten, 0x200, give
    // DE00.
    point -= 0x10000;
    text.push_back(static_cast<char16_t>(0xD800 + (point >> 10)));
    text.push_back(static_cast<char16_t>(0xDC00 + (point & 0x3FF)));
}

void AppendUtf8(std::string& bytes, char32_t point) {
    const auto put = [&](char32_t b) { bytes.push_back(static_cast<char>(static_cast<unsigned char>(b))); };
    if (point < 0x80) {
        put(point);
    } else if (point < 0x800) {
        put(0xC0 | (point >> 6));
        put(0x80 | (point & 0x3F));
    } else if (point < 0x10000) {
        put(0xE0 | (point >> 12));
        put(0x80 | ((point >> 6) & 0x3F));
        put(0x80 | (point & 0x3F));
    } else {
        put(0xF0 | (point >> 18));
        put(0x80 | ((point >> 12) & 0x3F));
        put(0x80 | ((point >> 6) & 0x3F));
        put(0x80 | (point & 0x3F));
    }
}

// Shared walk of both decoders: false as soon as a sequence is ill-formed
// and `lenient` is off.
bool Decode(std::string_view bytes, bool lenient, std::u16string& text) {
    // Enough for any input: no byte yields more than one unit, and a four-byte sequence yields
    // two.
    text.reserve(bytes.size());
    for (std::size_t at = 0; at < bytes.size();) {
        const Decoded d = DecodeOne(bytes, at);
        if (d.length == 0) {
            if (!lenient) return false;
            AppendUtf16(text, kReplacement);
            // Only one byte is skipped, so a valid character right after a broken lead is still
            // read.
            ++at;
            continue;
        }
        AppendUtf16(text, d.point);
        at += d.length;
    }
    return true;
}

bool Encode(std::u16string_view text, bool lenient, std::string& bytes) {
    // Only a starting size, as one unit can take three bytes.
    bytes.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t unit = text[i];
        if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
            text[i + 1] <= 0xDFFF) {
            AppendUtf8(bytes, 0x10000 + ((char32_t{unit} - 0xD800) << 10) + (char32_t{text[i + 1]} - 0xDC00));
            ++i;
        } else if (unit >= 0xD800 && unit <= 0xDFFF) {
            if (!lenient) return false;
            AppendUtf8(bytes, kReplacement);
        } else {
            AppendUtf8(bytes, unit);
        }
    }
    return true;
}

}  // namespace

std::optional<std::u16string> DecodeUtf8Strict(std::string_view bytes) {
    std::u16string text;
    if (!Decode(bytes, false, text)) return std::nullopt;
    return text;
}

std::u16string DecodeUtf8Lenient(std::string_view bytes) {
    std::u16string text;
    Decode(bytes, true, text);
    return text;
}

std::optional<std::string> EncodeUtf8Strict(std::u16string_view text) {
    std::string bytes;
    if (!Encode(text, false, bytes)) return std::nullopt;
    return bytes;
}

std::string EncodeUtf8Lenient(std::u16string_view text) {
    std::string bytes;
    Encode(text, true, bytes);
    return bytes;
}

}  // namespace hv
