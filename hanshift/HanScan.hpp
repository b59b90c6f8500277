#pragma once
// The conversion scan of hanshift, free of any platform: pair tests, cell
// indexes and the in-place rewrite of a zero-terminated 8-bit string through a
// table of two-byte cells. The same code runs inside the freestanding DLL, so
// it uses no exceptions, no allocation and no library calls: keep it that way.
#include <cstddef>
#include <cstdint>

#include "hanshift/TableLayout.hpp"

namespace hv::hanshift {

// Cells of the two tables: 94 x 94 for GB2312, 94 x 157 for Big5.
inline constexpr int kGBLastIndex = static_cast<int>(kGbCells) - 1;
inline constexpr int kBig5LastIndex = static_cast<int>(kBig5Cells) - 1;
inline constexpr std::size_t kGBTableSize = kGbBytes;
inline constexpr std::size_t kBig5TableSize = kBig5Bytes;

// GB2312 pair at p: lead 0xA1-0xF7, trail 0xA1-0xFE. Rows 0xF8-0xFE are never
// taken although the table holds them.
constexpr bool IsGBPair(const unsigned char* p) {
    if (p[1] == 0) return false;
    return p[0] >= kFirstLead && p[0] <= 0xF7 && IsGbTrail(p[1]);
}

// The trail is not checked: the scan asks only for a GB2312 pair's index.
constexpr int GBIndex(const unsigned char* p) {
    if (p[1] == 0) return -1;
    return RowOfLead(p[0]) * kGbColumns + (p[1] - kGbFirstTrail);
}

// Big5 pair at p: any lead from 0xA1 up, 0xFF included (its index then lies
// beyond the table), trail 0x40-0x7E or 0xA1-0xFE.
constexpr bool IsBig5Pair(const unsigned char* p) {
    if (p[1] == 0 || p[0] < kFirstLead) return false;
    return IsBig5Trail(p[1]);
}

constexpr int Big5Index(const unsigned char* p) {
    if (p[1] == 0) return -1;
    const int column = Big5ColumnOfTrail(p[1]);
    return column < 0 ? -1 : RowOfLead(p[0]) * kBig5Columns + column;
}

// One pass over the string: a pair whose cell index lies within the table is
// replaced by its cell (lead byte first) and skipped as a whole; any other
// position advances one byte, so the second byte of an unconvertible pair is
// tried again as a lead. Returns the number of bytes rewritten.
template <bool (*IsPair)(const unsigned char*), int (*Index)(const unsigned char*), int LastIndex>
std::int32_t ScanPairs(const std::uint8_t* table, unsigned char* p) {
    std::int32_t count = 0;
    while (*p != 0) {
        if (IsPair(p)) {
            const int index = Index(p);
            if (index >= 0 && index <= LastIndex) {
                const std::uint8_t* cell = table + 2 * index;
                p[0] = cell[0];
                p[1] = cell[1];
                p += 2;
                count += 2;
                continue;
            }
        }
        ++p;
    }
    return count;
}

// A table shorter than its cells is treated as a missing one: the string is
// left as it is and the result is 0, rather than reading past the table.
inline std::int32_t ScanGBToBig5(const std::uint8_t* table, std::size_t tableSize, char* text) {
    if (table == nullptr || tableSize < kGBTableSize) return 0;
    return ScanPairs<IsGBPair, GBIndex, kGBLastIndex>(table, reinterpret_cast<unsigned char*>(text));
}

inline std::int32_t ScanBig5ToGB(const std::uint8_t* table, std::size_t tableSize, char* text) {
    if (table == nullptr || tableSize < kBig5TableSize) return 0;
    return ScanPairs<IsBig5Pair, Big5Index, kBig5LastIndex>(table, reinterpret_cast<unsigned char*>(text));
}

}  // namespace hv::hanshift
