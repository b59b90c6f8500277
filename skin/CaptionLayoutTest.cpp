/*
 * Checks the caption bar's layout functions with plain numbers, mostly through tables of named
 * cases. Most geometry starts from SampleBar, whose 300-pixel bar, 20-pixel buttons, right gap of
 * 5 and button gap of 2 give the close, maximise, minimise and on-top lefts 275, 253, 231 and 209.
 * Tests copy that bar and alter single fields, so a change to SampleBar shifts expected values
 * throughout. The PrintTo overloads only make failure messages readable.
 */
#include "skin/CaptionLayout.hpp"

#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "skin/SampleBar.hpp"

namespace hv::caption {

// GoogleTest finds PrintTo through the namespace of the printed type, so these overloads have to
// stand in hv::caption itself and not in the unnamed namespace below.
void PrintTo(const Point& p, std::ostream* os) { *os << "(" << p.x << "," << p.y << ")"; }
void PrintTo(const Bounds& b, std::ostream* os) { *os << b.left << "," << b.top << " " << b.width << "x" << b.height; }
void PrintTo(const PieceCopy& c, std::ostream* os) {
    *os << "piece " << static_cast<int>(c.piece) << " at ";
    // Picks the Point overload above.
    PrintTo(c.at, os);
}

namespace {

using testing::SampleBar;

// The four expected numbers are left sides; the shared top is taken from the geometry in the loop.
struct PlaceCase {
    const char* name;
    CaptionGeometry geometry;
    int close, max, min, onTop;
};

TEST(CaptionLayoutTest, ButtonsStandRightAlignedFromTheCloseButton) {
    // Five different widths and gaps, so that mixing up two fields changes a result: 400 - 18 - 3
    // = 379, then 379 - 1 - 19 = 359, 359 - 1 - 17 = 341 and 341 - 1 - 23 = 317.
    CaptionGeometry mixed = SampleBar();
    mixed.barWidth = 400;
    mixed.closeWidth = 18;
    mixed.maxWidth = 19;
    mixed.minWidth = 17;
    mixed.onTopWidth = 23;
    mixed.FROMRIGHT = 3;
    mixed.ICONSPACE = 1;
    mixed.FROMTOP = -2;
    CaptionGeometry overlapping = SampleBar();
    // A gap of -4 moves maximise right by 6 against the sample: 275 + 4 - 20 = 259.
    overlapping.ICONSPACE = -4;
    CaptionGeometry huge = SampleBar();
    huge.barWidth = 0;
    // Close lands at 0 - (INT_MAX - 10) - 5, which still fits an int. Maximise needs 22 less,
    // which does not, so it and the buttons after it are held at INT_MIN.
    huge.closeWidth = INT_MAX - 10;

    const PlaceCase cases[] = {
        {"sample", SampleBar(), 275, 253, 231, 209},
        {"each width its own", mixed, 379, 359, 341, 317},
        {"negative gap", overlapping, 275, 259, 243, 227},
        {"held at the range end", huge, -INT_MAX + 5, INT_MIN, INT_MIN, INT_MIN},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ButtonPlaces places = PlaceButtons(c.geometry);
        // These bars are at the skin's own dpi, so FROMTOP is used unscaled, including the
        // negative one.
        const int top = c.geometry.FROMTOP;
        EXPECT_EQ(places.close, (Point{c.close, top}));
        EXPECT_EQ(places.maximise, (Point{c.max, top}));
        EXPECT_EQ(places.minimise, (Point{c.min, top}));
        EXPECT_EQ(places.onTop, (Point{c.onTop, top}));
        // Minimise and maximise have codes in the opposite order to their places, so this lookup
        // would expose a swap.
        EXPECT_EQ(places.Of(Button::Minimise), places.minimise);
    }
}

struct ZoneCase {
    int x, y;
    std::optional<Button> zone;
};

TEST(CaptionLayoutTest, ZonesExcludeTheirEdgesAndShareTheCloseBand) {
    // Close covers 275 to 295, so it reacts from x 276 to 294. The band runs from 5 to 23 and
    // reacts from y 6 to 22. Columns 273 to 275 belong to no zone: the end of maximise, the gap
    // and the start of close.
    const ZoneCase cases[] = {
        {276, 6, Button::Close},     {294, 22, Button::Close},    {275, 10, std::nullopt},
        {295, 10, std::nullopt},     {280, 5, std::nullopt},      {280, 23, std::nullopt},
        {254, 10, Button::Maximise}, {272, 10, Button::Maximise}, {273, 10, std::nullopt},
        {274, 10, std::nullopt},     {253, 10, std::nullopt},     {232, 10, Button::Minimise},
        {250, 10, Button::Minimise}, {251, 10, std::nullopt},     {210, 10, Button::OnTop},
        {228, 10, Button::OnTop},    {229, 10, std::nullopt},     {209, 10, std::nullopt},
        {100, 10, std::nullopt},     {1, 1, std::nullopt},        {-5, 10, std::nullopt},
    };
    const CaptionGeometry bar = SampleBar();
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
        EXPECT_EQ(ZoneAt(bar, c.x, c.y), c.zone);
    }

    // Without a close image the band is empty: no button is ever under the pointer.
    CaptionGeometry noClose = bar;
    noClose.closeHeight = 0;
    // Column 280 is inside the close button, so nothing but the empty band can cause the missing
    // zone.
    for (int y = 0; y < 30; ++y) EXPECT_EQ(ZoneAt(noClose, 280, y), std::nullopt) << y;

    // Where a negative gap makes zones overlap, the first in the test order wins.
    CaptionGeometry overlapping = bar;
    overlapping.ICONSPACE = -4;  // close 275..295, maximise 259..279
    // Column 277 lies in both zones, while 270 in the next check lies in maximise alone.
    EXPECT_EQ(ZoneAt(overlapping, 277, 10), Button::Close);
    EXPECT_EQ(ZoneAt(overlapping, 270, 10), Button::Maximise);
}

struct StyleCase {
    std::int32_t style;
    StyleRules rules;
};

TEST(CaptionLayoutTest, StyleTable) {
    // drawsMaxAndMin, close, maximise, minimise, double-click, Resize grants CanResize
    const StyleCase cases[] = {
        {0, {false, true, false, false, false, false}},
        {1, {true, true, true, true, true, true}},
        {2, {true, true, true, true, true, false}},
        {3, {true, true, false, true, false, false}},
        {4, {true, false, true, true, true, false}},
        {5, {true, true, true, true, true, false}},
        {-1, {true, true, true, true, true, false}},
        {INT32_MIN, {true, true, true, true, true, false}},
    };
    // Each row is checked against the rules and again through ButtonWorks and ButtonsDrawn, so the
    // functions cannot drift apart. Style 5, -1 and INT32_MIN stand for values without a row of
    // their own.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.style);
        EXPECT_EQ(RulesOfStyle(c.style), c.rules);
        EXPECT_EQ(ButtonWorks(Button::Close, c.style, false), c.rules.closeWorks);
        EXPECT_EQ(ButtonWorks(Button::Maximise, c.style, false), c.rules.maximiseWorks);
        EXPECT_EQ(ButtonWorks(Button::Minimise, c.style, false), c.rules.minimiseWorks);
        // The on-top button follows its own flag whatever the style, which is why both flag values
        // are tried on every row.
        EXPECT_TRUE(ButtonWorks(Button::OnTop, c.style, true));
        EXPECT_FALSE(ButtonWorks(Button::OnTop, c.style, false));
        EXPECT_EQ(ButtonsDrawn(true, c.style, false), (DrawnButtons{true, c.rules.drawsMaxAndMin, c.rules.drawsMaxAndMin, false}));
    }
}

// `last` is the left side of the final tile and is not compared when no tile is expected.
struct TileCase {
    int barWidth, pieceWidth;
    std::size_t count;
    int last;
};

TEST(CaptionLayoutTest, MiddlePieceTilesUpToTheRightEdge) {
    // 300 / 7 needs 43 tiles, the last at 42 * 7 = 294 and cut by the edge. A piece of exactly 300
    // gives one tile, because a second would start at 300, outside the bar.
    const TileCase cases[] = {
        {300, 10, 30, 290}, {300, 7, 43, 294}, {300, 300, 1, 0}, {300, 301, 1, 0},
        {1, 1, 1, 0},       {300, 0, 0, 0},    {300, -3, 0, 0},  {0, 10, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.barWidth) + " / " + std::to_string(c.pieceWidth));
        const std::vector<int> origins = TileOrigins(c.barWidth, c.pieceWidth);
        // ASSERT rather than EXPECT, so a wrong count stops the test before the positions are
        // compared.
        ASSERT_EQ(origins.size(), c.count);
        for (std::size_t k = 0; k < origins.size(); ++k) EXPECT_EQ(origins[k], static_cast<int>(k) * c.pieceWidth);
        if (!origins.empty()) {
            EXPECT_EQ(origins.back(), c.last);
        }
    }
}

struct PlanCase {
    const char* name;
    bool controlBox;
    std::int32_t style;
    bool showOnTop;
    std::vector<PieceCopy> buttons;
};

TEST(CaptionLayoutTest, PassCopiesTilesThenEndsThenTheDrawnButtons) {
    // The expected places are the same in every case: hiding maximise and minimise leaves a hole
    // and does not pull the on-top button to the right.
    const PieceCopy close{Piece::Close, {275, 5}}, max{Piece::Maximise, {253, 5}}, min{Piece::Minimise, {231, 5}},
        onTop{Piece::OnTop, {209, 5}};
    const PlanCase cases[] = {
        {"style 1", true, 1, false, {close, max, min}},
        {"style 1 with on-top", true, 1, true, {close, max, min, onTop}},
        {"style 0 keeps the on-top place", true, 0, true, {close, onTop}},
        {"style 0", true, 0, false, {close}},
        {"style 3 draws maximise", true, 3, false, {close, max, min}},
        {"no control box", false, 1, true, {onTop}},
        {"nothing", false, 2, false, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto copies = PlanPieceCopies(SampleBar(), PieceWidths{10, 24}, c.controlBox, c.style, c.showOnTop);
        // 32 is 30 middle tiles of 10 pixels on the 300-pixel bar plus the two ends. The checks
        // below index into the list, so the size is asserted first.
        ASSERT_EQ(copies.size(), 32 + c.buttons.size());
        for (std::size_t k = 0; k < 30; ++k) EXPECT_EQ(copies[k], (PieceCopy{Piece::TopMid, {static_cast<int>(k) * 10, 0}}));
        EXPECT_EQ(copies[30], (PieceCopy{Piece::TopLeft, {0, 0}}));
        // The right end is 24 wide: 300 - 24 = 276.
        EXPECT_EQ(copies[31], (PieceCopy{Piece::TopRight, {276, 0}}));
        // Comparing the whole remainder checks the buttons' order as well as their places.
        EXPECT_EQ(std::vector<PieceCopy>(copies.begin() + 32, copies.end()), c.buttons);
    }
}

TEST(CaptionLayoutTest, PassReadsRestoreAndOnTopImagesByState) {
    // The six reads that do not depend on state; their order is part of what is compared.
    const std::vector<PieceRead> common = {
        {Piece::TopLeft, u"TOPLEFT"}, {Piece::TopMid, u"TOPMID"}, {Piece::TopRight, u"TOPRIGHT"},
        {Piece::Close, u"CLOSE"},     {Piece::Maximise, u"MAX"},  {Piece::Minimise, u"MIN"},
    };
    auto plain = common;
    plain.push_back({Piece::OnTop, u"ONTOP1"});
    EXPECT_EQ(PieceReadsOfPass(false, false), plain);

    // "RES1" comes after "MAX", so a skin without it still shows "MAX".
    auto maxed = common;
    maxed.push_back({Piece::Maximise, u"RES1"});
    maxed.push_back({Piece::OnTop, u"ONTOP3"});
    EXPECT_EQ(PieceReadsOfPass(true, true), maxed);
}

TEST(CaptionLayoutTest, TitleShadowIconAndHeight) {
    // The numbers are XOFFSET, XOFFSET2 and YOFFSET. The text is at (4 + 17, 6), the shadow at (4
    // + 16, 6 - 1) and the icon at (3, 6 + 2).
    EXPECT_EQ(PlaceTitle({4, 3, 6}), (TitlePlaces{{21, 6}, {20, 5}, {3, 8}}));
    EXPECT_EQ(PlaceTitle({}), (TitlePlaces{{17, 0}, {16, -1}, {0, 2}}));
    // Negative offsets are passed through, so the title can start outside the bar.
    EXPECT_EQ(PlaceTitle({-20, -1, -3}), (TitlePlaces{{-3, -3}, {-4, -4}, {-1, -1}}));

    EXPECT_EQ(BarHeightTwips(26, 15), 390);
    EXPECT_EQ(BarHeightTwips(26, 12), 312);
    EXPECT_EQ(BarHeightTwips(0, 15), 0);
    // The product is far beyond 32 bits and is held at the upper end.
    EXPECT_EQ(BarHeightTwips(INT_MAX, 15), INT_MAX);
}

struct ScaleCase {
    int dpi;
    int close, max, min, onTop, top, bandEnd;  // band top < y < bandEnd
    int midWidth, rightAt;
    TitlePlaces title;
};

// The sample bar, its pieces {10, 24} and the title {4, 3, 6} on screens of
// 96, 144 and 192 dpi: every skin length scaled to the nearest pixel, the
// bar's width already the screen's.
TEST(CaptionLayoutTest, SkinLengthsGrowWithTheScreen) {
    // At 144 dpi the top 5 becomes 7.5 and rounds to 8. The band height 18 becomes 27, so the band
    // ends at 35, and the right end starts at 300 - 36 = 264.
    const ScaleCase cases[] = {
        {96, 275, 253, 231, 209, 5, 23, 10, 276, {{21, 6}, {20, 5}, {3, 8}}},
        {144, 262, 229, 196, 163, 8, 35, 15, 264, {{32, 9}, {30, 8}, {5, 12}}},
        {192, 250, 206, 162, 118, 10, 46, 20, 252, {{42, 12}, {40, 10}, {6, 16}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dpi);
        CaptionGeometry bar = SampleBar();
        bar.dpi = c.dpi;
        const ButtonPlaces places = PlaceButtons(bar);
        EXPECT_EQ(places.close, (Point{c.close, c.top}));
        EXPECT_EQ(places.maximise, (Point{c.max, c.top}));
        EXPECT_EQ(places.minimise, (Point{c.min, c.top}));
        EXPECT_EQ(places.onTop, (Point{c.onTop, c.top}));
        // Used below for minimise too, which works because the sample's buttons share one width.
        const int width = ButtonWidth(bar, Button::Close);
        EXPECT_EQ(width, ToScreen(20, c.dpi));

        // Each zone is its drawn button, edges excluded, within the grown band.
        const int inside = c.top + 1;
        // This point and the next are the two opposite inner corners of the close zone. The four
        // checks after them step onto each of its edges.
        EXPECT_EQ(ZoneAt(bar, c.close + 1, inside), Button::Close);
        EXPECT_EQ(ZoneAt(bar, c.close + width - 1, c.bandEnd - 1), Button::Close);
        EXPECT_EQ(ZoneAt(bar, c.close, inside), std::nullopt);
        EXPECT_EQ(ZoneAt(bar, c.close + width, inside), std::nullopt);
        EXPECT_EQ(ZoneAt(bar, c.close + 1, c.top), std::nullopt);
        EXPECT_EQ(ZoneAt(bar, c.close + 1, c.bandEnd), std::nullopt);
        EXPECT_EQ(ZoneAt(bar, c.max + 1, inside), Button::Maximise);
        EXPECT_EQ(ZoneAt(bar, c.min + width - 1, inside), Button::Minimise);
        EXPECT_EQ(ZoneAt(bar, c.onTop + 1, inside), Button::OnTop);
        EXPECT_EQ(ZoneAt(bar, c.onTop, inside), std::nullopt);

        const auto copies = PlanPieceCopies(bar, PieceWidths{10, 24}, true, 1, false);
        // Rounds the division up, so a partly visible tile counts: 300 / 15 gives 20 tiles at 144
        // dpi and 300 / 20 gives 15 at 192.
        const std::size_t tiles = static_cast<std::size_t>((300 + c.midWidth - 1) / c.midWidth);
        // The 5 are the left end, the right end and three buttons. The left end has index tiles,
        // the right end tiles + 1 and close tiles + 2.
        ASSERT_EQ(copies.size(), tiles + 5);
        EXPECT_EQ(copies[tiles - 1], (PieceCopy{Piece::TopMid, {static_cast<int>(tiles - 1) * c.midWidth, 0}}));
        EXPECT_EQ(copies[tiles + 1], (PieceCopy{Piece::TopRight, {c.rightAt, 0}}));
        EXPECT_EQ(copies[tiles + 2], (PieceCopy{Piece::Close, {c.close, c.top}}));

        EXPECT_EQ(PlaceTitle({4, 3, 6}, c.dpi), c.title);
    }
}

TEST(CaptionLayoutTest, ScalingRoundsHalvesAwayFromZeroAndKeepsTheRange) {
    // 5 * 144 / 96 is 7.5, which goes to 8, and its negative goes to -8. One pixel at 120 dpi is
    // 1.25 and stays 1.
    EXPECT_EQ(ToScreen(5, 144), 8);
    EXPECT_EQ(ToScreen(-5, 144), -8);
    EXPECT_EQ(ToScreen(1, 120), 1);
    EXPECT_EQ(ToScreen(26, 192), 52);
    EXPECT_EQ(ToScreen(-32768, 96), -32768);
    EXPECT_EQ(ToScreen(26, 0), 26) << "an unreadable resolution is the skin's own";
    EXPECT_EQ(ToScreen(INT_MAX, 192), INT_MAX);
    EXPECT_EQ(ToScreen(INT_MIN, 192), INT_MIN);
}

TEST(CaptionLayoutTest, Style2AndCanResizeOnResize) {
    EXPECT_EQ(Style2Of(true, WindowState::Normal), 1);
    // Both conditions hold here, and the bar's own flag decides.
    EXPECT_EQ(Style2Of(true, WindowState::Maximised), 1);
    EXPECT_EQ(Style2Of(false, WindowState::Normal), 0);
    EXPECT_EQ(Style2Of(false, WindowState::Minimised), 0);
    EXPECT_EQ(Style2Of(false, WindowState::Maximised), 2);

    // Both earlier values are tried, since a result that ignores the earlier flag and one that
    // passes it on differ for just one of them.
    for (bool before : {false, true}) {
        SCOPED_TRACE(before);
        EXPECT_FALSE(CanResizeAfterResize(before, true, 1));
        EXPECT_TRUE(CanResizeAfterResize(before, false, 1));
        // Styles that do not grant resizing must leave the flag as it was, neither setting nor
        // clearing it.
        for (std::int32_t style : {0, 2, 3, 4, 7}) EXPECT_EQ(CanResizeAfterResize(before, false, style), before) << style;
    }
}

struct WorkAreaCase {
    const char* name;
    WorkArea area;
    TwipsPerPixel tpp;
    Bounds placed;
};

TEST(CaptionLayoutTest, MaximizeToWorkAreaPlacesByTheTaskBarSide) {
    // Values that no work area in the table produces, so a kept position is easy to tell from a
    // computed one.
    const Bounds parent{1000, 2000, 7380, 5085};
    // With the task bar on the left the width is (1280 - 60) * 15 = 18300 and the left side 60 *
    // 15 = 900. The cases with 12 and 20 twips per pixel would reveal swapped axes. In the last
    // row the width in pixels alone exceeds 32 bits.
    const WorkAreaCase cases[] = {
        {"whole screen", {0, 0, 1280, 984}, {15, 15}, {0, 0, 19200, 14760}},
        {"task bar left", {60, 0, 1280, 984}, {15, 15}, {900, 0, 18300, 14760}},
        {"task bar top", {0, 30, 1280, 984}, {15, 15}, {0, 450, 19200, 14310}},
        {"axes apart, left", {60, 0, 1280, 984}, {12, 20}, {720, 0, 14640, 19680}},
        {"axes apart, top", {0, 30, 1280, 984}, {12, 20}, {0, 600, 15360, 19080}},
        {"left and top: place kept", {60, 30, 1280, 984}, {15, 15}, {1000, 2000, 18300, 14310}},
        {"no height, right > 0", {0, 0, 1280, 0}, {15, 15}, {0, 0, 19200, 0}},
        {"left below 0", {-100, 0, 1180, 984}, {15, 15}, {0, 0, 19200, 14760}},
        {"empty: place kept", {0, 0, 0, 0}, {15, 15}, {1000, 2000, 0, 0}},
        {"inverted: no negative size", {100, 0, 50, -10}, {15, 15}, {1500, 0, 0, 0}},
        {"held at the range end", {INT32_MIN, 0, INT32_MAX, 984}, {15, 15}, {0, 0, INT32_MAX, 14760}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto result = MaximizeToWorkArea(c.area, c.tpp, parent);
        ASSERT_TRUE(result.has_value());
        // The bounds kept for restoring must be the parent's own, even where the placement keeps
        // its position too.
        EXPECT_EQ(result->saved, parent);
        EXPECT_EQ(result->placed, c.placed);
    }
    // Without a work area there is no placement at all, so the caller has nothing to apply or to
    // restore.
    EXPECT_FALSE(MaximizeToWorkArea(std::nullopt, {}, parent).has_value());
}

}  // namespace
}  // namespace hv::caption
