#pragma once
// The skin's pictures and numbers are drawn for a screen of 96 dpi; on a
// larger one they grow with it, as the forms laid out in twips do.
#include <algorithm>
#include <cstdint>
#include <limits>

namespace hv {

inline constexpr int kSkinDpi = 96;

// A length of the skin on a screen of `dpi` (96 when not positive), to the
// nearest pixel, halves away from zero, held at the ends of the int range;
// exactly `skinPixels` at 96 dpi.
constexpr int ToScreen(std::int64_t skinPixels, int dpi) {
    if (dpi <= 0) dpi = kSkinDpi;
    const std::int64_t scaled = skinPixels * dpi;
    const std::int64_t half = scaled < 0 ? -kSkinDpi / 2 : kSkinDpi / 2;
    return static_cast<int>(std::clamp<std::int64_t>((scaled + half) / kSkinDpi, std::numeric_limits<int>::min(),
                                                     std::numeric_limits<int>::max()));
}

}  // namespace hv
