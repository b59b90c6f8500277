/*
 * Checks the conversion scan at three levels: the pair tests and index functions on single pairs,
 * whole strings through synthetic tables whose cells tell their index, and real text through the
 * committed tables. Convert runs a scan in either direction on its own copy of the text and
 * returns it with the count, so a case can check both. The tests on the committed tables are
 * skipped when those files cannot be read.
 */
#include "hanshift/HanScan.hpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "hanshift/HanTableFiles.hpp"

namespace hv::hanshift {
namespace {

using testing::ReadTableFile;
using testing::SyntheticCell;
using testing::SyntheticTable;

// Failures print bytes as hex, since the texts are neither UTF-8 nor always whole pairs.
std::string Hex(const std::string& bytes) {
    std::string out;
    // Two digits, a space and the terminator fill the four bytes exactly.
    char buf[4];
    for (const char c : bytes) {
        // Without the cast a negative char would be widened with its sign, and 0xB9 would print as
        // FFFFFFB9.
        std::snprintf(buf, sizeof buf, "%02X ", static_cast<unsigned char>(c));
        out += buf;
    }
    return out;
}

const unsigned char* U(const char* s) { return reinterpret_cast<const unsigned char*>(s); }

enum class Direction { GBToBig5, Big5ToGB };

struct Converted {
    std::string text;
    std::int32_t count;
};

// The text is taken by value because the scan overwrites it, so the caller's string stays
// available for comparison.
Converted Convert(Direction d, const std::vector<std::uint8_t>& table, std::string text) {
    const std::int32_t count = d == Direction::GBToBig5 ? ScanGBToBig5(table.data(), table.size(), text.data())
                                                        : ScanBig5ToGB(table.data(), table.size(), text.data());
    return {text, count};
}

// The index is what the index function returns even where isPair is false, because the two
// functions check different things.
struct PairCase {
    const char* bytes;
    bool isPair;
    int index;
};

TEST(HanScanTest, GBPairTestAndIndex) {
    // B9 FA is row 24, column 89: 24 * 94 + 89 = 2345. F8 A1 gives 8178, a cell the table does
    // hold, so only the pair test keeps it out. A1 FF gives 94, the same as A2 A1, which shows
    // that an index alone does not prove a pair.
    const PairCase cases[] = {
        {"\xA1\xA1", true, 0},          {"\xA1\xFE", true, 93},          {"\xA2\xA1", true, 94},
        {"\xB9\xFA", true, 2345},       {"\xF7\xFE", true, 8177},        {"\xF8\xA1", false, 8178},
        {"\xA0\xA1", false, -94},       {"\xA1\xA0", false, -1},         {"\xA1\xFF", false, 94},
        {"\xA1", false, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(Hex(c.bytes));
        EXPECT_EQ(IsGBPair(U(c.bytes)), c.isPair);
        EXPECT_EQ(GBIndex(U(c.bytes)), c.index);
    }
}

TEST(HanScanTest, Big5PairTestAndIndex) {
    // Trails 0x40-0x7E fill columns 0 to 62 and 0xA1-0xFE go on from 63, so FE FE is 93 * 157 +
    // 156 = 14757, the last cell. Lead 0xFF still counts as a pair but starts at 14758, one past
    // the end, where the scan's bound must stop it.
    const PairCase cases[] = {
        {"\xA1\x40", true, 0},      {"\xA1\x7E", true, 62},     {"\xA1\xA1", true, 63},
        {"\xA1\xFE", true, 156},    {"\xA2\x40", true, 157},    {"\xFE\xFE", true, 14757},
        {"\xFF\x40", true, 14758},  {"\xFF\xFE", true, 14914},  {"\xA1\x3F", false, -1},
        {"\xA1\x7F", false, -1},    {"\xA1\xA0", false, -1},    {"\xA1\xFF", false, -1},
        {"\xA0\x40", false, -157},  {"\xA1", false, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(Hex(c.bytes));
        EXPECT_EQ(IsBig5Pair(U(c.bytes)), c.isPair);
        EXPECT_EQ(Big5Index(U(c.bytes)), c.index);
    }
}

// The count is in bytes, two for each converted pair, not in characters.
struct ScanCase {
    Direction direction;
    std::string input;
    std::string expected;
    std::int32_t count;
};

// Against tables whose cells name their index, so each case shows which cell
// the scan took and where it resumed.
TEST(HanScanTest, ScanRewritesPairsThroughTheirCells) {
    const auto gb = SyntheticTable(kGBTableSize);
    const auto big5 = SyntheticTable(kBig5TableSize);
    const auto G = Direction::GBToBig5;
    const auto B = Direction::Big5ToGB;
    // The expected cells follow from the index rules: B0 A1 in GB2312 is 15 * 94 + 0 = 1410, and
    // A4 A4 in Big5 is 3 * 157 + 66 = 537.
    const ScanCase cases[] = {
        {G, "", "", 0},
        {G, "CRC32 of a.txt\r\n", "CRC32 of a.txt\r\n", 0},
        {G, "A\xB9\xFA", std::string("A") + SyntheticCell(2345), 2},
        {G, "\xB0\xA1\xB9\xFA", SyntheticCell(1410) + SyntheticCell(2345), 4},
        {G, "\xF7\xFE", SyntheticCell(8177), 2},
        // A lone lead before the terminator stays.
        {G, "\xA1\xA1\xA1", SyntheticCell(0) + "\xA1", 2},
        {G, "\xB9", "\xB9", 0},
        // A byte that cannot lead is skipped alone and the next one leads.
        {G, "\xF8\xB0\xA1", std::string("\xF8") + SyntheticCell(1410), 2},
        {G, "\xA0\xA1\xA1", std::string("\xA0") + SyntheticCell(0), 2},
        {G, "\xA1\xA0\xA1\xA1", std::string("\xA1\xA0") + SyntheticCell(0), 2},
        {G, "\xFE\xFE\xA1\xFF", "\xFE\xFE\xA1\xFF", 0},
        {B, "", "", 0},
        {B, "CRC32", "CRC32", 0},
        {B, "\xA1\x40", SyntheticCell(0), 2},
        {B, "\xA4\xA4\xB0\xEA", SyntheticCell(537) + SyntheticCell(2491), 4},
        {B, "\xFE\xFE", SyntheticCell(14757), 2},
        {B, "\xA1\x40\xA1", SyntheticCell(0) + "\xA1", 2},
        // Trails 0x7F-0xA0 have no column: skipped a byte at a time.
        {B, "\xA1\x7F\xA1\x40", std::string("\xA1\x7F") + SyntheticCell(0), 2},
        {B, "\xA1\xA0\xA1\xA1", std::string("\xA1\xA0") + SyntheticCell(63), 2},
        // Lead 0xFF passes the pair test, fails the bound and is skipped alone.
        {B, "\xFF\x40", "\xFF\x40", 0},
        {B, "\xFF\xA1\x40", std::string("\xFF") + SyntheticCell(0), 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(Hex(c.input));
        // The table has to match the direction, as the two differ in size and layout.
        const Converted out = Convert(c.direction, c.direction == G ? gb : big5, c.input);
        EXPECT_EQ(Hex(out.text), Hex(c.expected));
        EXPECT_EQ(out.count, c.count);
    }
}

TEST(HanScanTest, ShortTableLeavesTheTextAlone) {
    // Both pairs are convertible in either direction, so an unchanged text can only come from the
    // refused table.
    const std::string text = "\xB9\xFA\xA4\xA4";
    EXPECT_EQ(Convert(Direction::GBToBig5, SyntheticTable(kGBTableSize - 2), text).text, text);
    // One cell is missing here and a single byte in the Big5 case below; either is enough for the
    // whole table to be refused.
    EXPECT_EQ(Convert(Direction::GBToBig5, SyntheticTable(kGBTableSize - 2), text).count, 0);
    EXPECT_EQ(Convert(Direction::Big5ToGB, SyntheticTable(kBig5TableSize - 1), text).count, 0);
    std::string copy = text;
    // The size given is the full one, so it is the null test that has to stop the scan.
    EXPECT_EQ(ScanGBToBig5(nullptr, kGBTableSize, copy.data()), 0);
    EXPECT_EQ(copy, text);
}

class HanScanRealTablesTest : public ::testing::Test {
protected:
    void SetUp() override {
        gb_ = ReadTableFile(HV_COMMITTED_HANTABLE_DIR "/GB.tbl", kGBTableSize);
        big5_ = ReadTableFile(HV_COMMITTED_HANTABLE_DIR "/BIG5.tbl", kBig5TableSize);
        // Skipping in SetUp also keeps the test body from running, so the tests may dereference
        // both tables without asking again.
        if (!gb_ || !big5_) {
            GTEST_SKIP() << "no GB.tbl (17672 bytes) and BIG5.tbl (29516 bytes) in " HV_COMMITTED_HANTABLE_DIR
                            " yet";
        }
    }
    std::optional<std::vector<std::uint8_t>> gb_;
    std::optional<std::vector<std::uint8_t>> big5_;
};

TEST_F(HanScanRealTablesTest, ConvertsTheTellingCells) {
    const auto G = Direction::GBToBig5;
    const auto B = Direction::Big5ToGB;
    // These cells come from the committed tables, so the cases also pin the tables' contents and
    // byte order, which synthetic cells cannot do.
    const ScanCase cases[] = {
        {G, "", "", 0},
        {G, "CRC32", "CRC32", 0},
        {G, "A\xB9\xFA", "A\xB0\xEA", 2},                      // A国 -> A國
        {G, "\xD6\xD0\xB9\xFA", "\xA4\xA4\xB0\xEA", 4},        // 中国 -> 中國
        {G, "\xA1\xA1\xA1\xA2\xA1\xA3", "\xA1\x40\xA1\x42\xA1\x43", 6},
        {G, "\xB0\xA1\xB0\xA2", "\xB0\xDA\xAA\xFC", 4},        // 啊阿
        {G, "\xC1\xFA\xD5\xE2", "\xC0\x73\xB3\x6F", 4},        // 龙这 -> 龍這
        // No Big5 counterpart: the filler, counted like any other cell.
        {G, "\xA1\xCA", "\xA1\x40", 2},
        {G, "\xAA\xA1\xAF\xFE", "\xA1\x40\xA1\x40", 4},
        {G, "\xD6\xD0\xB9", "\xA4\xA4\xB9", 2},
        {G, "\xF8\xB0\xA1", "\xF8\xB0\xDA", 2},
        {B, "\xA4\xA4\xB0\xEA", "\xD6\xD0\xB9\xFA", 4},        // 中國 -> 中国
        {B, "\xA1\x40\xA1\x41\xA4\x40", "\xA1\xA1\xA3\xAC\xD2\xBB", 6},
        {B, "\xB3\x6F\xC0\x73\xF9\xD8", "\xD5\xE2\xC1\xFA\xC0\xEF", 6},
        {B, "\xFE\xFE", "\xA1\xA1", 2},
        {B, "\xA1\x7F\xA4\xA4", "\xA1\x7F\xD6\xD0", 2},
        {B, "\xA4\xA0\xA4\xA4", "\xA4\xA0\xD6\xD0", 2},
        {B, "\xFF\xA4\xA4", "\xFF\xD6\xD0", 2},
        {B, "\xFF\x40", "\xFF\x40", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(Hex(c.input));
        const Converted out = Convert(c.direction, c.direction == G ? *gb_ : *big5_, c.input);
        EXPECT_EQ(Hex(out.text), Hex(c.expected));
        EXPECT_EQ(out.count, c.count);
    }
}

// All GB2312 ideographs in one text, to Big5 and back: an ideograph that
// became the filler comes back as the ideographic space, and most come back
// as themselves (the tables are not exact inverses, so not all do).
TEST_F(HanScanRealTablesTest, IdeographsRoundTripExceptAFew) {
    std::string text;
    for (int lead = 0xB0; lead <= 0xF7; ++lead) {
        for (int trail = 0xA1; trail <= 0xFE; ++trail) {
            // The five trails 0xFA to 0xFE of this row are left out: 72 rows of 94 less 5 make
            // 6763 ideographs.
            if (lead == 0xD7 && trail >= 0xFA) continue;  // unassigned
            text += static_cast<char>(lead);
            text += static_cast<char>(trail);
        }
    }
    const Converted big5 = Convert(Direction::GBToBig5, *gb_, text);
    // A full count means that no pair was passed over.
    ASSERT_EQ(big5.count, static_cast<std::int32_t>(text.size()));
    const Converted back = Convert(Direction::Big5ToGB, *big5_, big5.text);
    // With both counts full, offset i stands for the same character in all three texts, which the
    // comparison below relies on.
    ASSERT_EQ(back.count, static_cast<std::int32_t>(text.size()));
    int same = 0, other = 0, filler = 0, fillerNotSpace = 0;
    for (std::size_t i = 0; i < text.size(); i += 2) {
        // The filler is sorted out first: its way back is fixed, so it should count neither as the
        // same nor as another character.
        if (big5.text.compare(i, 2, "\xA1\x40") == 0) {
            ++filler;
            if (back.text.compare(i, 2, "\xA1\xA1") != 0) ++fillerNotSpace;
        } else if (back.text.compare(i, 2, text, i, 2) == 0) {
            ++same;
        } else {
            ++other;
        }
    }
    // The tallies go into the test report, so a change in the tables shows there even while the
    // test passes.
    RecordProperty("same", same);
    RecordProperty("other", other);
    RecordProperty("filler", filler);
    EXPECT_EQ(fillerNotSpace, 0);
    // The bound is nine tenths in whole numbers: 6763 * 9 / 10 is 6086, so at least 6087
    // ideographs must come back unchanged.
    EXPECT_GT(same, 6763 * 9 / 10) << other << " came back as another character, " << filler << " as filler";
}

}  // namespace
}  // namespace hv::hanshift
