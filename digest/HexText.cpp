/*
 * Turns bytes and CRC values into hexadecimal digits through one shared table.
 */
#include "digest/HexText.hpp"

namespace hv {
namespace {

constexpr char16_t kDigits[] = u"0123456789ABCDEF";

}  // namespace

std::u16string HexDigits(std::span<const std::uint8_t> bytes) {
    std::u16string text;
    text.reserve(bytes.size() * 2);
    for (const std::uint8_t b : bytes) {
        text.push_back(kDigits[b >> 4]);
        text.push_back(kDigits[b & 0x0F]);
    }
    return text;
}

std::u16string Crc32Text(std::uint32_t crc) {
    std::u16string text(8, u'0');
    // Fills from the right, lowest four bits first, so 0xABCDEF leaves zeros in the first two
    // places.
    for (int i = 7; i >= 0; --i, crc >>= 4) text[static_cast<std::size_t>(i)] = kDigits[crc & 0x0F];
    return text;
}

}  // namespace hv
