#pragma once
// The text forms of the report's values: upper-case hexadecimal, zero-padded.
#include <cstdint>
#include <span>
#include <string>

namespace hv {

// Two digits per byte, first byte first ("0F" for 15).
std::u16string HexDigits(std::span<const std::uint8_t> bytes);

// Exactly eight digits ("00ABCDEF").
std::u16string Crc32Text(std::uint32_t crc);

}  // namespace hv
