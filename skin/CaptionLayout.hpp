#pragma once
// Layout of the skinned caption bar `Skin_Caption`: where the four window
// buttons stand, how the bar's pieces are copied, where the title, its shadow
// and the icon go, what each `Style` allows, and where the parent window goes
// when the bar maximises it to the desktop work area.
//
// Units: the bar's own places and sizes are screen pixels; the parent's
// bounds and the bar's outer height are twips. The skin's pictures and
// numbers are drawn for 96 dpi and grow with the screen: each is scaled to
// the nearest screen pixel, so at 96 dpi every place is exact integer
// arithmetic on the skin's own numbers. The bar is a child window, so its
// inner width W arrives as whole screen pixels. Sums that a hostile skin could push
// past the 32-bit range are held at its ends.
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "skin/SkinScale.hpp"

namespace hv::caption {

// Button codes, as `HotButton` holds them.
enum class Button : std::int32_t { Close = 0, Minimise = 1, Maximise = 2, OnTop = 3 };

// The parent's window state, as the platform reports it.
enum class WindowState : std::int32_t { Normal = 0, Minimised = 1, Maximised = 2 };

struct Point {
    int x = 0;
    int y = 0;
    bool operator==(const Point&) const = default;
};

// What the button places and zones depend on: the bar's inner width in
// screen pixels, the sizes of the button images as currently loaded and three
// skin numbers (0 until a skin provides them), both in skin pixels, and the
// screen's dpi they are scaled to.
struct CaptionGeometry {
    int barWidth = 0;  // W
    int closeWidth = 0;
    int closeHeight = 0;  // also the height of the band in which buttons react
    int maxWidth = 0;
    int minWidth = 0;
    int onTopWidth = 0;
    std::int16_t FROMTOP = 0;
    std::int16_t FROMRIGHT = 0;
    std::int16_t ICONSPACE = 0;
    int dpi = kSkinDpi;
};

// Right-aligned in the order on-top, minimise, maximise, close, ICONSPACE
// apart, close FROMRIGHT from the right edge, all at y = FROMTOP. The places
// do not depend on which buttons are drawn.
struct ButtonPlaces {
    Point close;
    Point maximise;
    Point minimise;
    Point onTop;

    Point Of(Button button) const;
};

ButtonPlaces PlaceButtons(const CaptionGeometry& geometry);

// On the screen, as the button is drawn and reacts.
int ButtonWidth(const CaptionGeometry& geometry, Button button);

// The first zone, in the order close, maximise/restore, minimise, on-top,
// that holds (x, y): the band FROMTOP < y < FROMTOP + closeHeight and
// xB < x < xB + wB, both ends excluded. None outside the band.
std::optional<Button> ZoneAt(const CaptionGeometry& geometry, int x, int y);

// What a `Style` allows. Any value other than 0-4 behaves as 2.
struct StyleRules {
    bool drawsMaxAndMin = true;  // with `ControlBox` True
    bool closeWorks = true;
    bool maximiseWorks = true;  // maximise and restore
    bool minimiseWorks = true;
    bool doubleClickWorks = true;  // a double-click on the bar maximises or restores
    bool resizeGrantsCanResize = false;

    bool operator==(const StyleRules&) const = default;
};

StyleRules RulesOfStyle(std::int32_t Style);

// Whether `button` reacts at all (its pointer-over image and its action),
// `ControlBox` aside: the on-top button only with `SHOWONTOP`.
bool ButtonWorks(Button button, std::int32_t Style, bool SHOWONTOP);

struct DrawnButtons {
    bool close = false;
    bool maximise = false;
    bool minimise = false;
    bool onTop = false;

    bool operator==(const DrawnButtons&) const = default;
};

// Window buttons only with `ControlBox`, maximise and minimise only when
// `Style` is not 0; the on-top button whenever `SHOWONTOP`.
DrawnButtons ButtonsDrawn(bool ControlBox, std::int32_t Style, bool SHOWONTOP);

// The pieces a drawing pass holds.
enum class Piece { TopLeft, TopMid, TopRight, Close, Maximise, Minimise, OnTop };

// One read from the skin bag into a piece's holder. A read that fails leaves
// the holder as it was, so a skin without "RES1" keeps "MAX" in `Maximise`.
struct PieceRead {
    Piece piece;
    std::u16string_view key;  // as the skin bag reads it

    bool operator==(const PieceRead&) const = default;
};

// The reads of one drawing pass, in order.
std::vector<PieceRead> PieceReadsOfPass(bool Maxed, bool ONTOP);

// One whole copy of a piece onto the bar, its top-left corner at `at`, the
// piece stretched to its size on the screen (`ToScreen` of each side).
struct PieceCopy {
    Piece piece;
    Point at;

    bool operator==(const PieceCopy&) const = default;
};

// Left sides of the copies of a middle piece `pieceWidth` wide that are
// visible on a bar `barWidth` wide: 0, w, 2w, ... below W. None when the
// piece is empty. Both in screen pixels.
std::vector<int> TileOrigins(int barWidth, int pieceWidth);

// In skin pixels.
struct PieceWidths {
    int topMid = 0;
    int topRight = 0;
};

// Every copy of a drawing pass, in order: the middle tiles, the left end at
// (0, 0), the right end flush with the right edge, then the drawn buttons.
std::vector<PieceCopy> PlanPieceCopies(const CaptionGeometry& geometry, PieceWidths widths, bool ControlBox,
                                       std::int32_t Style, bool SHOWONTOP);

// The skin numbers that place the title and the icon.
struct TitleOffsets {
    std::int16_t XOFFSET = 0;
    std::int16_t XOFFSET2 = 0;
    std::int16_t YOFFSET = 0;
};

// `Label1` (the text), `Label2` (its shadow, one skin pixel left of and above
// it) and `Image1` (the icon, `ToScreen(16)` square), in screen pixels.
struct TitlePlaces {
    Point label1;
    Point label2;
    Point image1;

    bool operator==(const TitlePlaces&) const = default;
};

TitlePlaces PlaceTitle(const TitleOffsets& offsets, int dpi = kSkinDpi);

// The bar is exactly as high as its "TOPLEFT" picture.
std::int32_t BarHeightTwips(int topLeftHeight, int twipsPerPixelY);

// `Style2` as a drawing pass sets it: 1 while the bar has maximised the
// parent, 2 while the system has, 0 otherwise.
std::int32_t Style2Of(bool Maxed, WindowState parent);

// `CanResize` after a Resize of the bar.
bool CanResizeAfterResize(bool CanResize, bool Maxed, std::int32_t Style);

// The desktop work area, in pixels.
struct WorkArea {
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t right = 0;
    std::int32_t bottom = 0;
};

// A window's place and size, in twips.
struct Bounds {
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;

    bool operator==(const Bounds&) const = default;
};

struct TwipsPerPixel {
    int x = 15;
    int y = 15;
};

struct WorkAreaPlacement {
    Bounds saved;   // the parent's bounds before, for `RestoreSavedBounds`
    Bounds placed;  // where the parent goes
};

// Nothing when the work area could not be read. The parent's bounds are
// whole twips already. A work area whose right or bottom lies before its
// left or top gives a size of 0 rather than a negative one.
std::optional<WorkAreaPlacement> MaximizeToWorkArea(const std::optional<WorkArea>& area, TwipsPerPixel twipsPerPixel,
                                                    const Bounds& parent);

}  // namespace hv::caption
