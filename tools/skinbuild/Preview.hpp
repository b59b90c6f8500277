#pragma once
// A picture of a window framed by a skin, laid out as the caption bar and the
// border strips lay out their pieces, for looking at the art.
#include "skin/SkinBag.hpp"

namespace hv::skinbuild {

// A window `width` pixels wide: its caption bar with all four buttons, its
// client area in the parent's background colour and its three border strips;
// below it, bars with the pressed, pointer-over and restore looks.
SkinPicture RenderPreview(const SkinBag& bag, int width);

}  // namespace hv::skinbuild
