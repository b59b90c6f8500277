// The committed code tables hanshift/tables/GB.tbl and BIG5.tbl against the
// invariants of their layout, and against a fresh run of their generator.
#include "tools/hantables/TableLayout.hpp"

#include <sys/wait.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace hv::hantables {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

// A file that cannot be opened yields an empty vector, not an error, so a missing table shows up
// as a wrong size or a failed comparison.
Bytes ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Read once, on first use, and shared by the tests after that; the reference stays valid for the
// whole run.
const Bytes& GbTable() {
    static const Bytes table = ReadFile(HV_GB_TBL);
    return table;
}

const Bytes& Big5Table() {
    static const Bytes table = ReadFile(HV_BIG5_TBL);
    return table;
}

// An index outside the table gives {0, 0}, which no real cell may hold, so a bad lookup cannot
// pass for a conversion. The sign test is needed because a negative index turns huge when cast to
// size_t.
Pair CellAt(const Bytes& table, int index) {
    const auto i = static_cast<std::size_t>(index) * 2;
    if (index < 0 || i + 1 >= table.size()) return {0, 0};
    return {table[i], table[i + 1]};
}

Pair GbCell(Pair gb) { return CellAt(GbTable(), GbIndex(gb)); }
Pair Big5Cell(Pair big5) { return CellAt(Big5Table(), Big5Index(big5)); }

std::string Hex(Pair p) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "%02X %02X", p[0], p[1]);
    return buf;
}

// 94 rows of 94 cells and 94 rows of 157 cells, two bytes each. The sizes are written out as
// literals, so a changed layout constant cannot shift the expectation with it.
TEST(HanTables, SizesMatchTheLayout) {
    EXPECT_EQ(GbTable().size(), 17672u) << HV_GB_TBL;
    EXPECT_EQ(Big5Table().size(), 29516u) << HV_BIG5_TBL;
}

// The converters get only a char pointer and write in place, so a zero byte from a cell would cut
// the text short.
TEST(HanTables, NoCellHoldsAZeroByte) {
    EXPECT_EQ(std::count(GbTable().begin(), GbTable().end(), 0), 0);
    EXPECT_EQ(std::count(Big5Table().begin(), Big5Table().end(), 0), 0);
}

TEST(HanTables, RowsWithoutCounterpartsHoldOnlyFiller) {
    for (int row = 0; row < kRows; ++row) {
        const std::uint8_t lead = LeadOfRow(row);
        // GB2312 assigns no characters to rows 10-15 (leads AA-AF) and 88-94 (F8-FE).
        if ((lead >= 0xAA && lead <= 0xAF) || lead >= 0xF8) {
            for (int column = 0; column < kGbColumns; ++column) {
                const Pair p{lead, GbTrailOfColumn(column)};
                EXPECT_EQ(GbCell(p), kGbFiller) << "GB " << Hex(p);
            }
        }
        if (lead >= 0xFA) {
            for (int column = 0; column < kBig5Columns; ++column) {
                const Pair p{lead, Big5TrailOfColumn(column)};
                EXPECT_EQ(Big5Cell(p), kBig5Filler) << "BIG5 " << Hex(p);
            }
        }
    }
}

// The smallest and largest lead and trail byte over all cells of a table.
struct Span {
    // The minima start at the top and the maxima at the bottom, so the first cell sets all four.
    std::uint8_t minLead = 0xFF, maxLead = 0, minTrail = 0xFF, maxTrail = 0;
};

Span SpanOf(const Bytes& table) {
    Span s;
    for (std::size_t i = 0; i + 1 < table.size(); i += 2) {
        s.minLead = std::min(s.minLead, table[i]);
        s.maxLead = std::max(s.maxLead, table[i]);
        s.minTrail = std::min(s.minTrail, table[i + 1]);
        s.maxTrail = std::max(s.maxTrail, table[i + 1]);
    }
    return s;
}

TEST(HanTables, CellsCoverTheRangesOfThePart) {
    for (std::size_t i = 0; i < kGbCells; ++i) {
        const Pair c = CellAt(GbTable(), static_cast<int>(i));
        // Cells of the GB table hold Big5 codes. The span below cannot see a trail in the gap
        // 7F-A0, as it lies between 40 and FE, so each trail is tested here.
        EXPECT_TRUE(IsBig5Trail(c[1])) << "GB cell " << i << ": " << Hex(c);
    }
    const Span gb = SpanOf(GbTable());
    EXPECT_EQ(Hex({gb.minLead, gb.maxLead}), "A1 F9");
    EXPECT_EQ(Hex({gb.minTrail, gb.maxTrail}), "40 FE");
    const Span big5 = SpanOf(Big5Table());
    EXPECT_EQ(Hex({big5.minLead, big5.maxLead}), "A1 F7");
    EXPECT_EQ(Hex({big5.minTrail, big5.maxTrail}), "A1 FE");
}

struct TellingCell {
    Pair from;
    Pair cell;
    const char* what;
};

TEST(HanTables, TellingCellsOfTheGbTable) {
    // By the layout, B9 FA is row 24, column 89: cell 24 * 94 + 89 = 2345, bytes 4690 and 4691.
    // The filler equals the code of the ideographic space, so the result alone does not tell the
    // two apart.
    const TellingCell cases[] = {
        {{0xA1, 0xA1}, {0xA1, 0x40}, "ideographic space"},
        {{0xA1, 0xA2}, {0xA1, 0x42}, "U+3001"},
        {{0xA1, 0xA3}, {0xA1, 0x43}, "U+3002"},
        {{0xA1, 0xCA}, {0xA1, 0x40}, "U+2208, no Big5 code: filler"},
        {{0xB0, 0xA1}, {0xB0, 0xDA}, "U+554A"},
        {{0xB0, 0xA2}, {0xAA, 0xFC}, "U+963F"},
        {{0xB9, 0xFA}, {0xB0, 0xEA}, "U+56FD -> U+570B"},
        {{0xC1, 0xFA}, {0xC0, 0x73}, "U+9F99 -> U+9F8D"},
        {{0xD5, 0xE2}, {0xB3, 0x6F}, "U+8FD9 -> U+9019"},
        {{0xD6, 0xD0}, {0xA4, 0xA4}, "U+4E2D"},
        {{0xAA, 0xA1}, {0xA1, 0x40}, "unassigned: filler"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("GB " + Hex(c.from) + " " + c.what);
        EXPECT_EQ(Hex(GbCell(c.from)), Hex(c.cell));
    }
}

TEST(HanTables, TellingCellsOfTheBig5Table) {
    // High trails follow the 63 low ones: F9 D8 is row 88, column 63 + 55 = 118, cell 13934. FE FE
    // is the last cell, 14757.
    const TellingCell cases[] = {
        {{0xA1, 0x40}, {0xA1, 0xA1}, "ideographic space"},
        {{0xA1, 0x41}, {0xA3, 0xAC}, "U+FF0C"},
        {{0xA4, 0x40}, {0xD2, 0xBB}, "U+4E00"},
        {{0xA4, 0xA4}, {0xD6, 0xD0}, "U+4E2D"},
        {{0xB0, 0xEA}, {0xB9, 0xFA}, "U+570B -> U+56FD"},
        {{0xB3, 0x6F}, {0xD5, 0xE2}, "U+9019 -> U+8FD9"},
        {{0xC0, 0x73}, {0xC1, 0xFA}, "U+9F8D -> U+9F99"},
        {{0xF9, 0xD8}, {0xC0, 0xEF}, "U+88CF -> U+91CC"},
        {{0xFE, 0xFE}, {0xA1, 0xA1}, "unassigned: filler"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("BIG5 " + Hex(c.from) + " " + c.what);
        EXPECT_EQ(Hex(Big5Cell(c.from)), Hex(c.cell));
    }
}

TEST(HanTables, KanaAndCyrillicGoToTheEtenRowsAndBack) {
    struct Run {
        std::uint8_t lead, firstTrail, lastTrail;
    };
    // GB2312 hiragana, katakana, Cyrillic capitals and small letters.
    const Run runs[] = {{0xA4, 0xA1, 0xF3}, {0xA5, 0xA1, 0xF6}, {0xA7, 0xA1, 0xC1}, {0xA7, 0xD1, 0xF1}};
    for (const auto& r : runs) {
        for (int trail = r.firstTrail; trail <= r.lastTrail; ++trail) {
            const Pair gb{r.lead, static_cast<std::uint8_t>(trail)};
            const Pair big5 = GbCell(gb);
            SCOPED_TRACE("GB " + Hex(gb) + " -> BIG5 " + Hex(big5));
            // The filler has lead A1, so a character without a counterpart fails here.
            EXPECT_TRUE(big5[0] >= 0xC6 && big5[0] <= 0xC8);
            // The way back also catches two characters sharing one Big5 code, since that code can
            // return only one of them.
            EXPECT_EQ(Hex(Big5Cell(big5)), Hex(gb));
        }
    }
}

// For a POSIX shell: each quote inside closes the string, adds an escaped quote and reopens it, so
// it's becomes 'it'\''s'.
std::string Quoted(const std::string& s) {
    std::string q = "'";
    for (const char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

TEST(HanTables, GeneratorReproducesTheCommittedTables) {
    const fs::path dir = HV_HANTABLES_REGEN_DIR;
    // Emptied first, so output left by an earlier run cannot pass for fresh; the folder must exist
    // before the shell opens the log in it.
    fs::remove_all(dir);
    fs::create_directories(dir);
    const fs::path log = dir / "hantables.log";
    const std::string command =
        Quoted(HV_HANTABLES_EXE) + " --out-dir " + Quoted(dir.string()) + " 2>" + Quoted(log.string());
    const int status = std::system(command.c_str());
    // WEXITSTATUS means something only after a normal exit, so this check must come first.
    ASSERT_TRUE(WIFEXITED(status)) << command;
    const int code = WEXITSTATUS(status);
    const Bytes message = ReadFile(log);
    const std::string why(message.begin(), message.end());
    // Exit code 77 means the generator's source data is absent, which skips the test; any other
    // nonzero code fails it, with the log as the reason.
    if (code == 77) GTEST_SKIP() << "skipped: the tables' data is not installed here: " << why;
    ASSERT_EQ(code, 0) << command << "\n" << why;
    // Compared inside EXPECT_TRUE, so a mismatch prints the file name and not thousands of bytes.
    EXPECT_TRUE(ReadFile(dir / "GB.tbl") == GbTable()) << "GB.tbl differs from " << HV_GB_TBL;
    EXPECT_TRUE(ReadFile(dir / "BIG5.tbl") == Big5Table()) << "BIG5.tbl differs from " << HV_BIG5_TBL;
}

}  // namespace
}  // namespace hv::hantables
