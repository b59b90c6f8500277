#pragma once
// Forms are designed in twips (1/1440 inch); the screen counts pixels.
#include <cstdint>

namespace hv {

// Twips per pixel of a screen with `dpi` pixels per inch (15 at 96 dpi).
constexpr int TwipsPerPixel(int dpi) { return dpi > 0 ? 1440 / dpi : 15; }

// Design twips to whole pixels, rounded to the nearest pixel.
constexpr int TwipsToPixels(int twips, int twipsPerPixel) {
    return twipsPerPixel > 0 ? (twips * 2 + twipsPerPixel) / (2 * twipsPerPixel) : twips;
}

constexpr int PixelsToTwips(int pixels, int twipsPerPixel) { return pixels * twipsPerPixel; }

}  // namespace hv
