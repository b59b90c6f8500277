#pragma once
// Holder of one bitmap on an off-screen surface: a memory DC compatible with
// the screen, with the bitmap selected into it, ready to be copied from.
#include <windows.h>

#include <cstdint>
#include <memory>
#include <string>
#include <utility>

#include "runtime/ScopedWin.hpp"

namespace hv {

class Skin_clsBitmap {
public:
    Skin_clsBitmap() = default;
    // A holder moved from is empty, at size 0 x 0.
    Skin_clsBitmap(Skin_clsBitmap&& other) noexcept
        : surface_(std::move(other.surface_)),
          width_(std::exchange(other.width_, 0)),
          height_(std::exchange(other.height_, 0)) {}
    Skin_clsBitmap& operator=(Skin_clsBitmap&& other) noexcept {
        if (this != &other) {
            surface_ = std::move(other.surface_);
            width_ = std::exchange(other.width_, 0);
            height_ = std::exchange(other.height_, 0);
        }
        return *this;
    }

    // A .bmp file by its full path, at its own size.
    bool LoadFile(const std::u16string& path);
    // Adopts the bitmap: from now on the holder frees it, also when the load
    // fails. nullptr only empties the holder.
    bool LoadResource(HBITMAP bitmap);

    // The size of the last bitmap loaded successfully, in pixels; emptying the
    // holder or a failed load leaves it as it was.
    std::int32_t Width() const { return width_; }
    std::int32_t Height() const { return height_; }
    // The off-screen surface, nullptr while the holder is empty.
    HDC hdc() const { return surface_ ? surface_->Get() : nullptr; }

    // Copies the whole picture to (x, y) of the target; nothing when empty.
    void Paint(HDC target, std::int32_t x, std::int32_t y) const;
    // The same on a screen of `dpi`: at the skin's own 96 every pixel is
    // copied as it is; on a larger screen the picture is stretched, smoothed,
    // to its `ToScreen` size.
    void PaintScaled(HDC target, std::int32_t x, std::int32_t y, int dpi) const;

private:
    bool Adopt(HBITMAP bitmap);

    std::unique_ptr<MemoryDc> surface_;  // only ever one that holds its bitmap
    std::int32_t width_ = 0;
    std::int32_t height_ = 0;
};

}  // namespace hv
