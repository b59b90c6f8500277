#pragma once
// The layout of hanshift's two code tables, shared by the scan that reads
// them and the generator that writes them: a bare array of two-byte cells,
// row after row in ascending lead byte, each row in ascending trail byte; a
// cell holds the replacement pair, lead byte first. Constants and constexpr
// arithmetic only, so the freestanding DLL may use it.
#include <cstddef>
#include <cstdint>

namespace hv::hanshift {

inline constexpr std::uint8_t kFirstLead = 0xA1;
inline constexpr std::uint8_t kLastLead = 0xFE;
inline constexpr int kRows = kLastLead - kFirstLead + 1;  // 94

// GB2312 rows hold trails 0xA1-0xFE; Big5 rows trails 0x40-0x7E, then 0xA1-0xFE.
inline constexpr std::uint8_t kGbFirstTrail = 0xA1, kGbLastTrail = 0xFE;
inline constexpr std::uint8_t kBig5LowFirstTrail = 0x40, kBig5LowLastTrail = 0x7E;
inline constexpr std::uint8_t kBig5HighFirstTrail = 0xA1, kBig5HighLastTrail = 0xFE;
inline constexpr int kBig5LowColumns = kBig5LowLastTrail - kBig5LowFirstTrail + 1;  // 63

inline constexpr int kGbColumns = kGbLastTrail - kGbFirstTrail + 1;                                  // 94
inline constexpr int kBig5Columns = kBig5LowColumns + (kBig5HighLastTrail - kBig5HighFirstTrail + 1);  // 157
inline constexpr std::size_t kGbCells = kRows * kGbColumns;      // 8836
inline constexpr std::size_t kBig5Cells = kRows * kBig5Columns;  // 14758
inline constexpr std::size_t kGbBytes = kGbCells * 2;            // 17672
inline constexpr std::size_t kBig5Bytes = kBig5Cells * 2;        // 29516

constexpr bool IsGbTrail(unsigned trail) { return trail >= kGbFirstTrail && trail <= kGbLastTrail; }

constexpr bool IsBig5Trail(unsigned trail) {
    return (trail >= kBig5LowFirstTrail && trail <= kBig5LowLastTrail) ||
           (trail >= kBig5HighFirstTrail && trail <= kBig5HighLastTrail);
}

// The row of a lead byte: negative below the first lead, and beyond the
// table past the last (the scan lets such an index fall outside).
constexpr int RowOfLead(unsigned lead) { return static_cast<int>(lead) - kFirstLead; }
constexpr std::uint8_t LeadOfRow(int row) { return static_cast<std::uint8_t>(kFirstLead + row); }

// The column of a trail byte in its row, -1 for a byte that is no trail.
constexpr int GbColumnOfTrail(unsigned trail) {
    return IsGbTrail(trail) ? static_cast<int>(trail) - kGbFirstTrail : -1;
}
constexpr int Big5ColumnOfTrail(unsigned trail) {
    if (trail >= kBig5LowFirstTrail && trail <= kBig5LowLastTrail) return static_cast<int>(trail) - kBig5LowFirstTrail;
    if (trail >= kBig5HighFirstTrail && trail <= kBig5HighLastTrail)
        return kBig5LowColumns + static_cast<int>(trail) - kBig5HighFirstTrail;
    return -1;
}

constexpr std::uint8_t GbTrailOfColumn(int column) { return static_cast<std::uint8_t>(kGbFirstTrail + column); }
constexpr std::uint8_t Big5TrailOfColumn(int column) {
    return static_cast<std::uint8_t>(column < kBig5LowColumns ? kBig5LowFirstTrail + column
                                                              : kBig5HighFirstTrail + (column - kBig5LowColumns));
}

}  // namespace hv::hanshift
