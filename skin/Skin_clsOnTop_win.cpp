/*
 * Both methods change only the band: the flags make SetWindowPos ignore the zeros given as place
 * and size.
 */
#include "skin/Skin_clsOnTop.hpp"

namespace hv {

bool Skin_clsOnTop::MakeNormal(HWND hWnd) const {
    return ::SetWindowPos(hWnd, HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE) != FALSE;
}

bool Skin_clsOnTop::MakeTopMost(HWND hWnd) const {
    return ::SetWindowPos(hWnd, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE) != FALSE;
}

}  // namespace hv
