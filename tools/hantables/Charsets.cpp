/*
 * Wraps iconv as an all-or-nothing conversion and builds the mapping between byte pairs and code
 * points on top of it. IconvConverter::Convert resets its descriptor at the start of a call, so
 * one converter serves many calls in turn but must not be shared by two threads at once.
 * IconvCharset goes through UTF-32LE bytes in both directions, and Big5 chooses between two such
 * sets by block.
 */
#include "tools/hantables/Charsets.hpp"

#include <cerrno>

namespace hv::hantables {

IconvConverter::IconvConverter(const char* to, const char* from) : cd_(iconv_open(to, from)) {
    if (cd_ == reinterpret_cast<iconv_t>(-1)) {
        throw MissingSource(std::string("iconv has no converter from ") + from + " to " + to);
    }
}

IconvConverter::~IconvConverter() { iconv_close(cd_); }

std::optional<std::string> IconvConverter::Convert(std::string_view in) {
    iconv(cd_, nullptr, nullptr, nullptr, nullptr);  // back to the initial shift state
    std::string input(in);
    // One input byte yields at most one code point of four bytes, so a pair gets 2 * 4 + 16 = 24
    // bytes. Running out of room would count as a rejection.
    std::string out(in.size() * 4 + 16, '\0');
    char* inPtr = input.data();
    std::size_t inLeft = input.size();
    char* outPtr = out.data();
    std::size_t outLeft = out.size();
    if (iconv(cd_, &inPtr, &inLeft, &outPtr, &outLeft) == static_cast<std::size_t>(-1) || inLeft != 0) {
        return std::nullopt;
    }
    // A call without input flushes what the converter still holds back; without it a buffered last
    // character would be lost.
    if (iconv(cd_, nullptr, nullptr, &outPtr, &outLeft) == static_cast<std::size_t>(-1)) {
        return std::nullopt;
    }
    out.resize(out.size() - outLeft);
    return out;
}

namespace {

std::u32string FromUtf32Le(const std::string& bytes) {
    std::u32string text;
    for (std::size_t i = 0; i + 3 < bytes.size(); i += 4) {
        char32_t c = 0;
        // Highest byte first: 2D 4E 00 00 becomes 0x4E2D.
        for (std::size_t k = 4; k-- > 0;) {
            c = c << 8 | static_cast<unsigned char>(bytes[i + k]);
        }
        text.push_back(c);
    }
    return text;
}

std::string ToUtf32Le(char32_t c) {
    std::string bytes(4, '\0');
    for (std::size_t k = 0; k < 4; ++k) {
        bytes[k] = static_cast<char>((c >> (8 * k)) & 0xFF);
    }
    return bytes;
}

}  // namespace

std::optional<std::u32string> DecodeUtf8(IconvConverter& utf8ToUtf32, std::string_view text) {
    const auto bytes = utf8ToUtf32.Convert(text);
    if (!bytes) return std::nullopt;
    return FromUtf32Le(*bytes);
}

IconvCharset::IconvCharset(const char* name) : decoder_("UTF-32LE", name), encoder_(name, "UTF-32LE") {}

std::optional<char32_t> IconvCharset::Decode(Pair p) {
    const char bytes[2] = {static_cast<char>(p[0]), static_cast<char>(p[1])};
    const auto out = decoder_.Convert(std::string_view(bytes, 2));
    if (!out) return std::nullopt;
    const std::u32string text = FromUtf32Le(*out);
    if (text.size() != 1) return std::nullopt;
    return text[0];
}

std::optional<Pair> IconvCharset::Encode(char32_t c) {
    const auto out = encoder_.Convert(ToUtf32Le(c));
    if (!out || out->size() != 2) return std::nullopt;
    return Pair{static_cast<std::uint8_t>((*out)[0]), static_cast<std::uint8_t>((*out)[1])};
}

std::optional<char32_t> Big5::Decode(Pair p) { return InEtenBlock(p) ? hkscs_.Decode(p) : cp950_.Decode(p); }

// Each result is accepted only from the converter that Decode would pick for that pair, so an
// encoded pair is read back through the same set.
std::optional<Pair> Big5::Encode(char32_t c) {
    if (const auto p = cp950_.Encode(c); p && !InEtenBlock(*p)) return p;
    if (const auto p = hkscs_.Encode(c); p && InEtenBlock(*p)) return p;
    return std::nullopt;
}

}  // namespace hv::hantables
