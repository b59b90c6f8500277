#include "script/PairConversion.hpp"

#include <vector>

namespace hv {
namespace {

// Stands in for a character the source set cannot carry. ASCII can never be
// part of a pair, so the rewrite leaves it and its neighbours' pairs alone.
constexpr char kStandIn = '?';

bool IsSurrogate(char16_t c) { return c >= 0xD800 && c <= 0xDFFF; }
bool IsPrivateUse(char16_t c) { return c >= 0xE000 && c <= 0xF8FF; }

// A GB2312 pair the rewrite will take: both bytes in 0xA1-0xFE, lead up to 0xF7.
bool IsCarriedPair(const BytePair& p) {
    return p.lead >= 0xA1 && p.lead <= 0xF7 && p.trail >= 0xA1 && p.trail <= 0xFE;
}

}  // namespace

std::u16string ConvertThroughPairs(const std::u16string& text, const PairCodec& codec, const PairRewrite& rewrite) {
    if (text.empty()) return text;
    std::string bytes;
    bytes.reserve(text.size() * 2);
    std::vector<std::size_t> pairAt(text.size(), std::string::npos);  // byte offset of each carried character
    std::size_t pairs = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        if (c != 0 && c < 0x80) {
            bytes.push_back(static_cast<char>(c));
            continue;
        }
        std::optional<BytePair> pair;
        if (c != 0 && !IsSurrogate(c)) pair = codec.encode(c);
        if (pair && IsCarriedPair(*pair)) {
            pairAt[i] = bytes.size();
            ++pairs;
            bytes.push_back(static_cast<char>(pair->lead));
            bytes.push_back(static_cast<char>(pair->trail));
        } else {
            bytes.push_back(kStandIn);
        }
    }
    if (pairs == 0) return text;
    const std::string given = bytes;
    // Every pair given is one the rewrite converts, so anything but all of
    // them means it did not do its work (a table it could not use, say).
    if (rewrite(bytes.data()) != static_cast<std::int64_t>(2 * pairs)) return text;

    std::u16string result = text;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (pairAt[i] == std::string::npos) continue;
        const BytePair out{static_cast<std::uint8_t>(bytes[pairAt[i]]), static_cast<std::uint8_t>(bytes[pairAt[i] + 1])};
        // No cell of the tables maps a pair to itself: an unchanged pair was not written.
        if (bytes.compare(pairAt[i], 2, given, pairAt[i], 2) == 0) continue;
        if (out == codec.filler && text[i] != codec.fillerMeans) continue;
        const std::optional<char16_t> converted = codec.decode(out);
        if (!converted || *converted == 0 || IsSurrogate(*converted) || IsPrivateUse(*converted)) continue;
        result[i] = *converted;
    }
    return result;
}

}  // namespace hv
