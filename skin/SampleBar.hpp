#pragma once
// The caption bar the tests measure against: 300 wide, every button image
// 20 x 18, FROMTOP 5, FROMRIGHT 5, ICONSPACE 2: close at 275, maximise 253,
// minimise 231, on-top 209; band 5 < y < 23.
#include "skin/CaptionLayout.hpp"

namespace hv::caption::testing {

inline CaptionGeometry SampleBar() {
    CaptionGeometry g;
    g.barWidth = 300;
    g.closeWidth = g.maxWidth = g.minWidth = g.onTopWidth = 20;
    g.closeHeight = 18;
    g.FROMTOP = 5;
    g.FROMRIGHT = 5;
    g.ICONSPACE = 2;
    return g;
}

}  // namespace hv::caption::testing
