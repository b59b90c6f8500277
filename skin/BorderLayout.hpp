#pragma once
// Layout and pointer logic of the border strips `Skin_Border`: which pieces a
// strip of each type draws and where, how thick it is, which pointer zone a
// position falls in and which sizing edge a press in that zone starts.
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace hv::border {

// `BORDERTYPE`: 1 left, 2 right, 3 bottom; anything else is no type.
enum class Side { None, Left, Right, Bottom };
Side SideOf(std::int32_t BORDERTYPE);

// The skin keys of the first, second and third pieces (empty where a type has
// none), and which of them gives the strip its thickness.
struct PieceKeys {
    std::u16string_view first, second, third;
};
PieceKeys PiecesOf(Side side);

struct PieceSizes {
    int firstWidth = 0, firstHeight = 0;
    int secondWidth = 0, secondHeight = 0;
    int thirdWidth = 0, thirdHeight = 0;
};

// Thickness in pixels: the first piece's width for a side strip, the third
// piece's height for the bottom strip; nothing for no type (size unchanged).
std::optional<int> ThicknessOf(Side side, const PieceSizes& sizes);

enum class Piece { First, Second, Third };
struct PieceCopy {
    Piece piece;
    int x = 0, y = 0;
    bool operator==(const PieceCopy&) const = default;
};

// Every copy of one paint, in order, for a strip `width` x `height` pixels:
// the tiles of the middle piece (those that can show), then the ends over them.
std::vector<PieceCopy> PlanCopies(Side side, const PieceSizes& sizes, int width, int height);

// Where the pointer is: 0 the lower-left corner zone, 1 the edge, 2 the
// lower-right corner zone.
struct Zone {
    std::int16_t HitZone = 1;
    int pointer = 9;  // the host's pointer numbering: 6 NE-SW, 7 N-S, 8 NW-SE, 9 W-E
    bool operator==(const Zone&) const = default;
};
// `corner` is how far a corner zone reaches along the strip: ten skin
// pixels, as many screen pixels at 96 dpi and more on a larger screen.
inline constexpr int kCornerSkinPixels = 10;
Zone ZoneAt(Side side, int width, int height, int x, int y, int corner = kCornerSkinPixels);

// The hit-test code a press in `HitZone` hands to the window manager; none
// where that zone starts no sizing.
inline constexpr int kHtLeft = 10, kHtRight = 11, kHtBottom = 15, kHtBottomLeft = 16, kHtBottomRight = 17;
std::optional<int> HitTestFor(Side side, std::int16_t HitZone);

}  // namespace hv::border
