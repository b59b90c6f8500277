#pragma once
// .bmp files as the skin builder takes them: a 14-byte file header and a
// picture in one of the forms a skin entry accepts.
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "skin/SkinBag.hpp"

namespace hv::skinbuild {

std::optional<SkinPicture> DecodeBmpFile(std::span<const std::uint8_t> file);

// A 24-bit .bmp of the picture (its fourth bytes are dropped), for previews.
std::vector<std::uint8_t> EncodeBmp24(const SkinPicture& picture);

}  // namespace hv::skinbuild
