#pragma once
// CRC-32/ISO-HDLC (IEEE 802.3, zip): reflected polynomial 0xEDB88320, initial
// value 0xFFFFFFFF, result inverted. The 256-entry table below defines the
// result; the update runs sixteen bytes at a time over tables derived from it.
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace hv {

inline constexpr std::uint32_t kCrc32Polynomial = 0xEDB88320u;

// Entry n: n shifted right eight times, the polynomial folded in whenever the
// bit shifted out is 1.
constexpr std::array<std::uint32_t, 256> BuildCrc32Table() {
    std::array<std::uint32_t, 256> table{};
    for (std::uint32_t n = 0; n < 256; ++n) {
        std::uint32_t v = n;
        for (int bit = 0; bit < 8; ++bit) v = (v & 1u) ? (v >> 1) ^ kCrc32Polynomial : v >> 1;
        table[n] = v;
    }
    return table;
}

inline constexpr std::array<std::uint32_t, 256> kCrc32Table = BuildCrc32Table();

// One byte through the table.
constexpr std::uint32_t Crc32UpdateByte(std::uint32_t crc, std::uint8_t b) {
    return (crc >> 8) ^ kCrc32Table[(crc ^ b) & 0xFFu];
}

// Feeds `bytes` into a running (not yet inverted) CRC register.
std::uint32_t Crc32Update(std::uint32_t crc, std::span<const std::uint8_t> bytes);

// The finished CRC-32 of `bytes`.
inline std::uint32_t Crc32Of(std::span<const std::uint8_t> bytes) {
    return ~Crc32Update(0xFFFFFFFFu, bytes);
}

}  // namespace hv
