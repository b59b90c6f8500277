#pragma once
// The skinned frame of a borderless window: its caption bar and three border
// strips, given the skin together and laid out together: the bar across the
// top, the bottom strip across the bottom, the side strips between them, each
// as thick as the skin makes it.
#include <windows.h>

#include <string>

#include "skin/Skin_Border.hpp"
#include "skin/Skin_Caption.hpp"

namespace hv {

struct SkinFrame {
    Skin_Caption& caption;
    Skin_Border& left;
    Skin_Border& right;
    Skin_Border& bottom;

    // Paths in the order bar, left, right, bottom; the bar redrawn; all four shown.
    void Apply(const std::u16string& path) const;
    void Layout(HWND host) const;
};

}  // namespace hv
