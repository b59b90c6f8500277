/*
 * Checks the border strip functions with plain numbers, no window or skin needed. Table-driven
 * tests cover the pointer zones and their sizing codes, and single expectations cover scaled
 * corners, thickness and tiling. The positions are chosen on either side of each boundary, so an
 * off-by-one change in a comparison shows up.
 */
#include "skin/BorderLayout.hpp"

#include <gtest/gtest.h>

namespace hv::border {
namespace {

TEST(BorderLayoutTest, ZonesAndPointerShapes) {
    struct Case {
        Side side;
        int width, height, x, y;
        Zone zone;
    };
    // The corner tests include their limits. At width 300 the right corner starts at 300 - 10 =
    // 290, so 289 is still the edge.
    const Case cases[] = {
        {Side::Bottom, 21, 4, 10, 1, {0, 6}},   // on a 21-pixel strip x 10 is still the left zone
        {Side::Bottom, 21, 4, 11, 1, {2, 8}},   // and x 11 the right one
        {Side::Bottom, 300, 4, 0, 1, {0, 6}},
        {Side::Bottom, 300, 4, 150, 1, {1, 7}},
        {Side::Bottom, 300, 4, 290, 1, {2, 8}},
        {Side::Bottom, 300, 4, 289, 1, {1, 7}},
        {Side::Left, 4, 300, 1, 290, {0, 6}},   // the lowest ten rows are the corner
        {Side::Left, 4, 300, 1, 289, {1, 9}},
        {Side::Right, 4, 300, 1, 299, {2, 8}},
        {Side::Right, 4, 300, 1, 0, {1, 9}},
        {Side::None, 4, 300, 1, 299, {1, 9}},   // no type still takes the edge zone
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << static_cast<int>(c.side) << " at " << c.x << "," << c.y);
        EXPECT_EQ(ZoneAt(c.side, c.width, c.height, c.x, c.y), c.zone);
    }
}

// On a screen of twice the dots the corners reach twice as far.
TEST(BorderLayoutTest, CornerZonesGrowWithTheScreen) {
    // The last argument replaces the default corner of 10. The left zone then ends at x 20, and
    // the right one starts at 600 - 20 = 580.
    EXPECT_EQ(ZoneAt(Side::Bottom, 600, 8, 20, 1, 20), (Zone{0, 6}));
    EXPECT_EQ(ZoneAt(Side::Bottom, 600, 8, 21, 1, 20), (Zone{1, 7}));
    EXPECT_EQ(ZoneAt(Side::Bottom, 600, 8, 580, 1, 20), (Zone{2, 8}));
    EXPECT_EQ(ZoneAt(Side::Left, 8, 600, 1, 580, 20), (Zone{0, 6}));
    // One row above 600 - 20 = 580, so still the edge zone.
    EXPECT_EQ(ZoneAt(Side::Right, 8, 600, 1, 579, 20), (Zone{1, 9}));
}

TEST(BorderLayoutTest, ZoneToSizingEdge) {
    // An empty optional, so that a table row can state that a zone starts no sizing.
    const std::optional<int> none;
    struct Case {
        Side side;
        std::int16_t zone;
        std::optional<int> code;
    };
    const Case cases[] = {
        {Side::Left, 0, kHtBottomLeft},    {Side::Left, 1, kHtLeft},     {Side::Left, 2, none},
        {Side::Right, 0, none},            {Side::Right, 1, kHtRight},   {Side::Right, 2, kHtBottomRight},
        {Side::Bottom, 0, kHtBottomLeft},  {Side::Bottom, 1, kHtBottom}, {Side::Bottom, 2, kHtBottomRight},
        {Side::None, 0, none},             {Side::None, 1, none},
    };
    for (const auto& c : cases) EXPECT_EQ(HitTestFor(c.side, c.zone), c.code);
    EXPECT_EQ(HitTestFor(Side::Left, 0), kHtBottomLeft) << "a press before any move, zone still 0";
    EXPECT_EQ(HitTestFor(Side::Right, 0), none);
}

TEST(BorderLayoutTest, PiecesThicknessAndTiling) {
    EXPECT_EQ(SideOf(0), Side::None);
    EXPECT_EQ(SideOf(4), Side::None);
    EXPECT_EQ(PiecesOf(Side::Bottom).third, u"BOTTOM");
    // The sizes fill in declaration order, width before height for each piece: here the first 4 is
    // firstWidth. In the next line the sixth number, 5, is thirdHeight.
    EXPECT_EQ(ThicknessOf(Side::Left, PieceSizes{4, 30, 4, 10}), 4);
    EXPECT_EQ(ThicknessOf(Side::Bottom, PieceSizes{6, 4, 6, 4, 10, 5}), 5);
    EXPECT_EQ(ThicknessOf(Side::Left, PieceSizes{}), 0) << "an unreadable skin makes the strip vanish";
    EXPECT_EQ(ThicknessOf(Side::None, PieceSizes{4, 4}), std::nullopt);

    // Tiles 100 high start at 0, 100 and 200, since 300 lies below the 250-pixel strip. With the
    // end piece that makes four copies, and index 2 is the last tile.
    const auto side = PlanCopies(Side::Left, PieceSizes{4, 30, 4, 100}, 4, 250);
    ASSERT_EQ(side.size(), 4u);
    EXPECT_EQ(side[2], (PieceCopy{Piece::Second, 0, 200}));
    EXPECT_EQ(side.back(), (PieceCopy{Piece::First, 0, 0})) << "the upper end over the tiles";

    // Tiles 50 wide start at 0, 100 being the last of three. The two ends follow, the right one
    // last at 120 - 6 = 114.
    const auto bottom = PlanCopies(Side::Bottom, PieceSizes{6, 4, 6, 4, 50, 4}, 120, 4);
    ASSERT_EQ(bottom.size(), 5u);
    EXPECT_EQ(bottom[2], (PieceCopy{Piece::Third, 100, 0}));
    EXPECT_EQ(bottom.back(), (PieceCopy{Piece::Second, 114, 0})) << "flush with the right end";

    // A secondHeight of 0 skips the tile loop, which leaves just the upper end.
    EXPECT_EQ(PlanCopies(Side::Left, PieceSizes{4, 30, 0, 0}, 4, 250).size(), 1u) << "an empty middle piece: no tiles";
    EXPECT_TRUE(PlanCopies(Side::None, PieceSizes{4, 4, 4, 4}, 4, 250).empty());
}

}  // namespace
}  // namespace hv::border
