#pragma once
// The skin file on disk and its pictures as bitmaps.
#include <windows.h>

#include <cstdint>
#include <string>
#include <string_view>

#include "skin/Skin_clsBitmap.hpp"
#include "skin/SkinBag.hpp"

namespace hv {

// Larger files are not skins; they are refused without being read.
inline constexpr std::uint64_t kMaxSkinFileBytes = 64ull * 1024 * 1024;

// Reads the whole skin file at the full path into a bag. Any failure (no
// file, not a disk file, too large, a short read, bad content) gives an empty
// bag, so every read from it fails.
SkinBag LoadSkinBag(const std::u16string& path) noexcept;

// A new 32-bit DIB section with the picture; the caller owns it. nullptr when
// it cannot be made.
HBITMAP CreateSkinBitmap(const SkinPicture& picture) noexcept;
// A new bitmap for every call, owned by the caller; nullptr when the key is
// missing or its entry cannot be read as a picture.
HBITMAP ReadSkinBitmap(const SkinBag& bag, std::u16string_view key) noexcept;

// Reads the picture into the holder through LoadResource. When the read fails
// the holder is not touched. True when the holder now shows the picture.
bool LoadSkinPicture(Skin_clsBitmap& holder, const SkinBag& bag, std::u16string_view key);

}  // namespace hv
