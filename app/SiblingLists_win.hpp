#pragma once
// The lists beside a file, read from its own folder on Windows.
#include <string>
#include <vector>

#include "digest/ClipboardCheck.hpp"

namespace hv {

// What the lists in `path`'s own folder (and nowhere else) say of it: its
// own ("X.sha256" ...) first, then the published lists, each in name order.
// Only disk files of at most kSiblingListMaxBytes are read; a list that is
// a link to elsewhere is not. A checksum list has none: it is verified.
std::vector<ExpectedValue> ValuesBesideFile(const std::u16string& path);

}  // namespace hv
