/*
 * Works out everything about a border strip that needs no window: its side, its skin keys, its
 * thickness, its drawing order and what a press on it means. SideOf turns the type number into the
 * Side that the other functions switch on. Piece sizes feed ThicknessOf and PlanCopies, while the
 * HitZone from ZoneAt is the number HitTestFor expects. No state is kept between calls.
 */
#include "skin/BorderLayout.hpp"

namespace hv::border {

Side SideOf(std::int32_t BORDERTYPE) {
    switch (BORDERTYPE) {
        case 1: return Side::Left;
        case 2: return Side::Right;
        case 3: return Side::Bottom;
        default: return Side::None;
    }
}

PieceKeys PiecesOf(Side side) {
    switch (side) {
        case Side::Left: return {u"LEFTTOP", u"LEFTMID", u""};
        case Side::Right: return {u"RIGHTTOP", u"RIGHTMID", u""};
        case Side::Bottom: return {u"LEFTBOT", u"RIGHTBOT", u"BOTTOM"};
        default: return {};
    }
}

std::optional<int> ThicknessOf(Side side, const PieceSizes& sizes) {
    switch (side) {
        case Side::Left:
        case Side::Right: return sizes.firstWidth;
        case Side::Bottom: return sizes.thirdHeight;
        default: return std::nullopt;
    }
}

std::vector<PieceCopy> PlanCopies(Side side, const PieceSizes& sizes, int width, int height) {
    std::vector<PieceCopy> copies;
    if (side == Side::None) return copies;
    if (side == Side::Left || side == Side::Right) {
        // Tiles downward from the top; those below the strip would be clipped.
        if (sizes.secondHeight > 0)
            for (long long y = 0; y < height; y += sizes.secondHeight) copies.push_back({Piece::Second, 0, static_cast<int>(y)});
        copies.push_back({Piece::First, 0, 0});
        return copies;
    }
    if (sizes.thirdWidth > 0)
        for (long long x = 0; x < width; x += sizes.thirdWidth) copies.push_back({Piece::Third, static_cast<int>(x), 0});
    copies.push_back({Piece::First, 0, 0});
    // Flush right: a 6-pixel piece on a 120-pixel strip starts at 114. The result is negative when
    // the strip is narrower than the piece.
    copies.push_back({Piece::Second, width - sizes.secondWidth, 0});
    return copies;
}

Zone ZoneAt(Side side, int width, int height, int x, int y, int corner) {
    if (side == Side::Bottom) {
        // Tested before the right corner, so the left one wins where a short strip makes them
        // overlap: with width 15 and corner 10, x 5 to 10 fit both tests and give zone 0.
        if (x >= 0 && x <= corner) return {0, 6};
        if (x >= width - corner && x <= width) return {2, 8};
        return {1, 7};
    }
    if (side == Side::Left && y >= height - corner && y <= height) return {0, 6};
    if (side == Side::Right && y >= height - corner && y <= height) return {2, 8};
    return {1, 9};
}

std::optional<int> HitTestFor(Side side, std::int16_t HitZone) {
    switch (side) {
        case Side::Left:
            if (HitZone == 0) return kHtBottomLeft;
            if (HitZone == 1) return kHtLeft;
            return std::nullopt;
        case Side::Right:
            if (HitZone == 1) return kHtRight;
            if (HitZone == 2) return kHtBottomRight;
            return std::nullopt;
        case Side::Bottom:
            if (HitZone == 0) return kHtBottomLeft;
            if (HitZone == 1) return kHtBottom;
            if (HitZone == 2) return kHtBottomRight;
            return std::nullopt;
        default: return std::nullopt;
    }
}

}  // namespace hv::border
