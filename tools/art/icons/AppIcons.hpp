#pragma once
// Hashvane's own pictures: the program icon and the main window's two small
// pictures, each drawn separately for every size it ships in.
#include <vector>

#include "tools/art/draw/Canvas.hpp"

namespace hv::art {

inline constexpr Color kProjectBlue = Rgb(0x5A, 0x7E, 0xDC);

// A blue rounded tile holding a white page with a turned-down corner and a
// check mark: a file that has been checked.
Canvas AppIcon(int size);
// A check mark on a blue disc.
Canvas CheckPicture(int size);
// A page with lines of text.
Canvas DocumentPicture(int size);

// The sizes each file carries.
inline const std::vector<int> kAppIconSizes{16, 24, 32, 48, 256};
inline const std::vector<int> kPictureSizes{16, 32};

}  // namespace hv::art
