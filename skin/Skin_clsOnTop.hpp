#pragma once
// Puts a window into the always-on-top band or takes it out again, keeping
// its place and size.
#include <windows.h>

namespace hv {

class Skin_clsOnTop {
public:
    // False when the window manager refuses (for example, no such window).
    bool MakeNormal(HWND hWnd) const;
    bool MakeTopMost(HWND hWnd) const;
};

}  // namespace hv
