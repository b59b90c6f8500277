#pragma once
// Layout of hanshift's two code tables : a bare array of
// two-byte cells, row after row in ascending lead byte, each row in ascending
// trail byte; a cell holds the replacement pair, lead byte first.
#include <array>
#include <cstddef>
#include <cstdint>

namespace hv::hantables {

using Pair = std::array<std::uint8_t, 2>;  // lead, trail

inline constexpr std::uint8_t kFirstLead = 0xA1;
inline constexpr std::uint8_t kLastLead = 0xFE;
inline constexpr int kRows = 94;

inline constexpr int kGbColumns = 94;     // trails 0xA1-0xFE
inline constexpr int kBig5Columns = 157;  // trails 0x40-0x7E, then 0xA1-0xFE
inline constexpr std::size_t kGbCells = kRows * kGbColumns;      // 8836
inline constexpr std::size_t kBig5Cells = kRows * kBig5Columns;  // 14758
inline constexpr std::size_t kGbBytes = kGbCells * 2;            // 17672
inline constexpr std::size_t kBig5Bytes = kBig5Cells * 2;        // 29516

// Ideographic space of the target set, held by every cell without a counterpart.
inline constexpr Pair kGbFiller{0xA1, 0x40};    // in the GB table: a Big5 pair
inline constexpr Pair kBig5Filler{0xA1, 0xA1};  // in the BIG5 table: a GB2312 pair

constexpr bool IsGbTrail(std::uint8_t trail) { return trail >= 0xA1 && trail <= 0xFE; }

constexpr bool IsBig5Trail(std::uint8_t trail) {
    return (trail >= 0x40 && trail <= 0x7E) || (trail >= 0xA1 && trail <= 0xFE);
}

constexpr std::uint8_t LeadOfRow(int row) { return static_cast<std::uint8_t>(kFirstLead + row); }

constexpr std::uint8_t GbTrailOfColumn(int column) { return static_cast<std::uint8_t>(0xA1 + column); }

constexpr std::uint8_t Big5TrailOfColumn(int column) {
    return static_cast<std::uint8_t>(column < 63 ? 0x40 + column : 0xA1 + (column - 63));
}

// Cell index of a GB2312 pair, or -1 when the pair is not in the table.
constexpr int GbIndex(Pair p) {
    if (p[0] < kFirstLead || p[0] > kLastLead || !IsGbTrail(p[1])) return -1;
    return (p[0] - 0xA1) * kGbColumns + (p[1] - 0xA1);
}

// Cell index of a Big5 pair, or -1 when the pair is not in the table.
constexpr int Big5Index(Pair p) {
    if (p[0] < kFirstLead || p[0] > kLastLead || !IsBig5Trail(p[1])) return -1;
    const int column = p[1] <= 0x7E ? p[1] - 0x40 : 63 + (p[1] - 0xA1);
    return (p[0] - 0xA1) * kBig5Columns + column;
}

}  // namespace hv::hantables
