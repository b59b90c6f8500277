#pragma once
// Carrying wide text through an 8-bit, pair-by-pair rewrite (GB2312 in, Big5
// out) without losing a character. Every character that has a GB2312 pair
// goes in as that pair; every other character goes in as an ASCII stand-in
// and comes back exactly as it was. A rewritten pair replaces its character
// only when it decodes to a real character: the target set's filler (unless
// the character was the ideographic space itself) and pairs that decode only
// as private-use characters give the original character back. Only bytes the
// rewrite says it wrote are read back: a rewrite that declines, or answers
// for another number of bytes than every pair it was given, leaves the text
// as it was.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace hv {

struct BytePair {
    std::uint8_t lead;
    std::uint8_t trail;
    friend bool operator==(const BytePair&, const BytePair&) = default;
};

struct PairCodec {
    // The character's pair in the source set, if it has one.
    std::function<std::optional<BytePair>(char16_t)> encode;
    // The character of a pair of the target set, if it has one.
    std::function<std::optional<char16_t>(BytePair)> decode;
    // The target set's filler and the character it legitimately stands for.
    BytePair filler;
    char16_t fillerMeans;
};

// Rewrites a zero-terminated 8-bit string in place and returns the number of
// bytes it rewrote; 0 or less when it rewrote nothing or could not run.
using PairRewrite = std::function<std::int32_t(char* text)>;

std::u16string ConvertThroughPairs(const std::u16string& text, const PairCodec& codec, const PairRewrite& rewrite);

}  // namespace hv
