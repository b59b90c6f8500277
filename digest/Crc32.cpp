/*
 * Advances a CRC-32 register over a span, sixteen bytes at a time and then byte by byte for the
 * rest. The lookup tables are built at compile time from kCrc32Table, and no state is kept between
 * calls, so a long input can be fed in pieces by passing the returned register back in.
 */
#include "digest/Crc32.hpp"

namespace hv {
namespace {

inline constexpr int kSlices = 16;

// slices[k][n] is the register change of byte n followed by k zero bytes, so
// sixteen table lookups advance the register by sixteen bytes at once.
constexpr std::array<std::array<std::uint32_t, 256>, kSlices> BuildSlices() {
    std::array<std::array<std::uint32_t, 256>, kSlices> slices{};
    slices[0] = kCrc32Table;
    for (int k = 1; k < kSlices; ++k)
        for (std::size_t n = 0; n < 256; ++n) {
            // Feeds one more zero byte to the entry of the table before, which is Crc32UpdateByte
            // with b = 0.
            const std::uint32_t prev = slices[static_cast<std::size_t>(k - 1)][n];
            slices[static_cast<std::size_t>(k)][n] = (prev >> 8) ^ kCrc32Table[prev & 0xFFu];
        }
    return slices;
}

constexpr auto kSlicesTable = BuildSlices();

// Assembles the word from single bytes, so `p` needs no alignment and the host's byte order does
// not matter.
inline std::uint32_t LoadLe32(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
           static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

}  // namespace

std::uint32_t Crc32Update(std::uint32_t crc, std::span<const std::uint8_t> bytes) {
    const std::uint8_t* p = bytes.data();
    std::size_t n = bytes.size();
    const auto& t = kSlicesTable;
    while (n >= 16) {
        // The register is four bytes wide, so it mixes with the first four bytes only.
        const std::uint32_t w0 = LoadLe32(p) ^ crc;
        const std::uint32_t w1 = LoadLe32(p + 4);
        const std::uint32_t w2 = LoadLe32(p + 8);
        const std::uint32_t w3 = LoadLe32(p + 12);
        // A byte's table is the number of bytes after it in the block: the first has fifteen and
        // uses t[15], the last uses t[0].
        crc = t[15][w0 & 0xFF] ^ t[14][(w0 >> 8) & 0xFF] ^ t[13][(w0 >> 16) & 0xFF] ^ t[12][w0 >> 24] ^
              t[11][w1 & 0xFF] ^ t[10][(w1 >> 8) & 0xFF] ^ t[9][(w1 >> 16) & 0xFF] ^ t[8][w1 >> 24] ^
              t[7][w2 & 0xFF] ^ t[6][(w2 >> 8) & 0xFF] ^ t[5][(w2 >> 16) & 0xFF] ^ t[4][w2 >> 24] ^
              t[3][w3 & 0xFF] ^ t[2][(w3 >> 8) & 0xFF] ^ t[1][(w3 >> 16) & 0xFF] ^ t[0][w3 >> 24];
        p += 16;
        n -= 16;
    }
    while (n-- > 0) crc = Crc32UpdateByte(crc, *p++);
    return crc;
}

}  // namespace hv
