#pragma once
// What makes a bag a usable skin for Hashvane's window frame: every entry is
// there and can be read, the variants of a button have its size, and the
// pieces that meet have matching sides.
#include <string>
#include <vector>

#include "skin/SkinBag.hpp"

namespace hv::skinbuild {

// One line per problem; empty for a complete skin.
std::vector<std::string> SkinProblems(const SkinBag& bag);

}  // namespace hv::skinbuild
