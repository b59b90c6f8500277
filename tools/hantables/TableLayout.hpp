#pragma once
// The table layout as the generator uses it: hanshift's own layout
// (hanshift/TableLayout.hpp), with pairs as values and the fillers of cells
// without a counterpart.
#include <array>
#include <cstddef>
#include <cstdint>

#include "hanshift/TableLayout.hpp"

namespace hv::hantables {

using Pair = std::array<std::uint8_t, 2>;  // lead, trail

using hanshift::Big5TrailOfColumn;
using hanshift::GbTrailOfColumn;
using hanshift::IsBig5Trail;
using hanshift::IsGbTrail;
using hanshift::kBig5Bytes;
using hanshift::kBig5Cells;
using hanshift::kBig5Columns;
using hanshift::kFirstLead;
using hanshift::kGbBytes;
using hanshift::kGbCells;
using hanshift::kGbColumns;
using hanshift::kLastLead;
using hanshift::kRows;
using hanshift::LeadOfRow;

// Ideographic space of the target set, held by every cell without a counterpart.
inline constexpr Pair kGbFiller{0xA1, 0x40};    // in the GB table: a Big5 pair
inline constexpr Pair kBig5Filler{0xA1, 0xA1};  // in the BIG5 table: a GB2312 pair

// Cell index of a GB2312 pair, or -1 when the pair is not in the table.
constexpr int GbIndex(Pair p) {
    if (p[0] < kFirstLead || p[0] > kLastLead || !IsGbTrail(p[1])) return -1;
    return hanshift::RowOfLead(p[0]) * kGbColumns + hanshift::GbColumnOfTrail(p[1]);
}

// Cell index of a Big5 pair, or -1 when the pair is not in the table.
constexpr int Big5Index(Pair p) {
    if (p[0] < kFirstLead || p[0] > kLastLead || !IsBig5Trail(p[1])) return -1;
    return hanshift::RowOfLead(p[0]) * kBig5Columns + hanshift::Big5ColumnOfTrail(p[1]);
}

}  // namespace hv::hantables
