/*
 * Computes the caption bar's layout and rules from plain values, without drawing or keeping state.
 * ButtonLefts is the shared base: PlaceButtons clamps its results for drawing and ZoneAt compares
 * the pointer with them, so picture and reaction stay aligned. PlanPieceCopies joins those places
 * with the buttons that ButtonsDrawn selects to give one ordered drawing list. RulesOfStyle is the
 * single table of what each style permits, read by ButtonWorks and CanResizeAfterResize.
 * MaximizeToWorkArea stands apart and converts a pixel work area into window bounds in twips.
 */
#include "skin/CaptionLayout.hpp"

#include <algorithm>
#include <array>
#include <limits>

namespace hv::caption {
namespace {

// Sums and products are formed in 64 bits and brought back to int here, so they stop at the ends
// of the range instead of overflowing.
int Clamp(std::int64_t value) {
    return static_cast<int>(std::clamp<std::int64_t>(value, std::numeric_limits<int>::min(),
                                                      std::numeric_limits<int>::max()));
}

// Left sides in the order close, maximise, minimise, on-top, before clamping.
std::array<std::int64_t, 4> ButtonLefts(const CaptionGeometry& g) {
    // Each length is scaled by itself before the subtraction, so rounding matches the drawn
    // pieces. At 144 dpi a width of 20 becomes 30 and a right gap of 5 becomes 8, which puts close
    // at 300 - 30 - 8 = 262.
    const auto s = [&g](int skinPixels) -> std::int64_t { return ToScreen(skinPixels, g.dpi); };
    const std::int64_t close = std::int64_t{g.barWidth} - s(g.closeWidth) - s(g.FROMRIGHT);
    // Each button is placed from the one to its right, so a change to one width or to ICONSPACE
    // moves every button further left. A negative ICONSPACE makes neighbours overlap.
    const std::int64_t max = close - s(g.ICONSPACE) - s(g.maxWidth);
    const std::int64_t min = max - s(g.ICONSPACE) - s(g.minWidth);
    const std::int64_t onTop = min - s(g.ICONSPACE) - s(g.onTopWidth);
    return {close, max, min, onTop};
}

// Must keep the order of the array from ButtonLefts, because ZoneAt uses one index for both. It
// differs from the numeric order of the Button codes, where minimise comes before maximise.
constexpr std::array<Button, 4> kZoneOrder = {Button::Close, Button::Maximise, Button::Minimise, Button::OnTop};

}  // namespace

Point ButtonPlaces::Of(Button button) const {
    switch (button) {
        case Button::Close: return close;
        case Button::Maximise: return maximise;
        case Button::Minimise: return minimise;
        case Button::OnTop: return onTop;
    }
    // Reached for a value outside the enum; it gives the point (0, 0).
    return {};
}

ButtonPlaces PlaceButtons(const CaptionGeometry& geometry) {
    const auto lefts = ButtonLefts(geometry);
    const int top = ToScreen(geometry.FROMTOP, geometry.dpi);
    return {{Clamp(lefts[0]), top}, {Clamp(lefts[1]), top}, {Clamp(lefts[2]), top}, {Clamp(lefts[3]), top}};
}

int ButtonWidth(const CaptionGeometry& geometry, Button button) {
    switch (button) {
        case Button::Close: return ToScreen(geometry.closeWidth, geometry.dpi);
        case Button::Maximise: return ToScreen(geometry.maxWidth, geometry.dpi);
        case Button::Minimise: return ToScreen(geometry.minWidth, geometry.dpi);
        case Button::OnTop: return ToScreen(geometry.onTopWidth, geometry.dpi);
    }
    return 0;
}

std::optional<Button> ZoneAt(const CaptionGeometry& geometry, int x, int y) {
    const std::int64_t top = ToScreen(geometry.FROMTOP, geometry.dpi);
    if (!(top < y && y < top + ToScreen(geometry.closeHeight, geometry.dpi))) return std::nullopt;
    // The unclamped 64-bit lefts are used, so adding a width below cannot overflow.
    const auto lefts = ButtonLefts(geometry);
    for (std::size_t i = 0; i < kZoneOrder.size(); ++i) {
        // The first match is returned, which settles overlapping zones in favour of the button
        // further right.
        if (lefts[i] < x && x < lefts[i] + ButtonWidth(geometry, kZoneOrder[i])) return kZoneOrder[i];
    }
    return std::nullopt;
}

StyleRules RulesOfStyle(std::int32_t Style) {
    switch (Style) {
        case 0: return {false, true, false, false, false, false};
        case 1: return {true, true, true, true, true, true};
        case 3: return {true, true, false, true, false, false};
        case 4: return {true, false, true, true, true, false};
        // Style 2 has no case of its own and shares this row with unknown values.
        default: return {true, true, true, true, true, false};
    }
}

bool ButtonWorks(Button button, std::int32_t Style, bool SHOWONTOP) {
    const StyleRules rules = RulesOfStyle(Style);
    switch (button) {
        case Button::Close: return rules.closeWorks;
        case Button::Maximise: return rules.maximiseWorks;
        case Button::Minimise: return rules.minimiseWorks;
        case Button::OnTop: return SHOWONTOP;
    }
    return false;
}

DrawnButtons ButtonsDrawn(bool ControlBox, std::int32_t Style, bool SHOWONTOP) {
    // Style 3 still draws maximise and style 4 still draws close although neither reacts, so
    // drawing must not be derived from ButtonWorks.
    const bool maxAndMin = ControlBox && Style != 0;
    return {ControlBox, maxAndMin, maxAndMin, SHOWONTOP};
}

std::vector<PieceRead> PieceReadsOfPass(bool Maxed, bool ONTOP) {
    std::vector<PieceRead> reads = {
        {Piece::TopLeft, u"TOPLEFT"}, {Piece::TopMid, u"TOPMID"},     {Piece::TopRight, u"TOPRIGHT"},
        {Piece::Close, u"CLOSE"},     {Piece::Maximise, u"MAX"},      {Piece::Minimise, u"MIN"},
    };
    // Comes after the "MAX" read into the same holder, so the later image is the one that remains.
    if (Maxed) reads.push_back({Piece::Maximise, u"RES1"});
    reads.push_back({Piece::OnTop, ONTOP ? u"ONTOP3" : u"ONTOP1"});
    return reads;
}

std::vector<int> TileOrigins(int barWidth, int pieceWidth) {
    std::vector<int> origins;
    // Besides skipping an empty piece, this keeps the loop below from never ending on a step of 0
    // or less.
    if (pieceWidth <= 0) return origins;
    // The 64-bit counter can step past barWidth without overflow even when both numbers are close
    // to the int limit.
    for (std::int64_t x = 0; x < barWidth; x += pieceWidth) origins.push_back(static_cast<int>(x));
    return origins;
}

std::vector<PieceCopy> PlanPieceCopies(const CaptionGeometry& geometry, PieceWidths widths, bool ControlBox,
                                       std::int32_t Style, bool SHOWONTOP) {
    std::vector<PieceCopy> copies;
    const int dpi = geometry.dpi;
    // The tile width is scaled first and then stepped in screen pixels, so tiles meet without
    // gaps: 10 skin pixels at 144 dpi give steps of 15.
    for (int x : TileOrigins(geometry.barWidth, ToScreen(widths.topMid, dpi))) copies.push_back({Piece::TopMid, {x, 0}});
    copies.push_back({Piece::TopLeft, {0, 0}});
    copies.push_back({Piece::TopRight, {Clamp(std::int64_t{geometry.barWidth} - ToScreen(widths.topRight, dpi)), 0}});

    // Buttons are added after the bar's background pieces because later copies cover earlier ones.
    const ButtonPlaces places = PlaceButtons(geometry);
    const DrawnButtons drawn = ButtonsDrawn(ControlBox, Style, SHOWONTOP);
    if (drawn.close) copies.push_back({Piece::Close, places.close});
    if (drawn.maximise) copies.push_back({Piece::Maximise, places.maximise});
    if (drawn.minimise) copies.push_back({Piece::Minimise, places.minimise});
    if (drawn.onTop) copies.push_back({Piece::OnTop, places.onTop});
    return copies;
}

TitlePlaces PlaceTitle(const TitleOffsets& offsets, int dpi) {
    // Offsets are summed in skin pixels and scaled once. With XOFFSET 4 at 144 dpi, the text is at
    // 21 scaled to 32 and the shadow at 20 scaled to 30.
    const auto s = [dpi](int skinPixels) { return ToScreen(skinPixels, dpi); };
    return {{s(offsets.XOFFSET + 17), s(offsets.YOFFSET)},
            {s(offsets.XOFFSET + 16), s(offsets.YOFFSET - 1)},
            {s(offsets.XOFFSET2), s(offsets.YOFFSET + 2)}};
}

std::int32_t BarHeightTwips(int topLeftHeight, int twipsPerPixelY) {
    return Clamp(std::int64_t{topLeftHeight} * twipsPerPixelY);
}

std::int32_t Style2Of(bool Maxed, WindowState parent) {
    // The bar's own flag is tested first, so it wins even when the system also reports the parent
    // as maximised.
    if (Maxed) return 1;
    return parent == WindowState::Maximised ? 2 : 0;
}

bool CanResizeAfterResize(bool CanResize, bool Maxed, std::int32_t Style) {
    // Must precede the style test, otherwise a style 1 bar would grant resizing while it has its
    // window maximised.
    if (Maxed) return false;
    if (RulesOfStyle(Style).resizeGrantsCanResize) return true;
    return CanResize;
}

std::optional<WorkAreaPlacement> MaximizeToWorkArea(const std::optional<WorkArea>& area, TwipsPerPixel twipsPerPixel,
                                                    const Bounds& parent) {
    if (!area) return std::nullopt;
    const WorkArea& a = *area;
    // Both halves start as the parent's bounds. Where none of the branches below applies, as with
    // left and top both above 0, the parent keeps its position and just its size changes.
    WorkAreaPlacement result{parent, parent};
    Bounds& placed = result.placed;
    if (a.bottom > 0 && a.left == 0 && a.top == 0) {
        placed.left = 0;
        placed.top = 0;
    } else if (a.left > 0 && a.top == 0) {
        placed.left = Clamp(std::int64_t{a.left} * twipsPerPixel.x);
        placed.top = 0;
    } else if (a.top > 0 && a.left == 0) {
        placed.left = 0;
        placed.top = Clamp(std::int64_t{a.top} * twipsPerPixel.y);
    } else if (a.right > 0 && a.top == 0) {
        // Still reached with right above 0 and top 0 when left is negative, or when left is 0 and
        // bottom is not positive. Both go to the corner (0, 0).
        placed.left = 0;
        placed.top = 0;
    }
    // Widened before subtracting, as right minus left can exceed 32 bits. The lower limit of 0
    // turns an inverted area into an empty size.
    const std::int64_t width = std::max<std::int64_t>(0, std::int64_t{a.right} - a.left);
    const std::int64_t height = std::max<std::int64_t>(0, std::int64_t{a.bottom} - a.top);
    placed.width = Clamp(width * twipsPerPixel.x);
    placed.height = Clamp(height * twipsPerPixel.y);
    return result;
}

}  // namespace hv::caption
