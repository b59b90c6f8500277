#pragma once
// Test pictures for the skin controls: flat colours, so pixels tell the
// pieces apart, and the pixels a drawing pass leaves on a memory surface.
#include <windows.h>

#include <functional>

#include "runtime/ScopedWin.hpp"
#include "skin/SkinBag.hpp"

namespace hv::testing {

inline SkinPicture Solid(int width, int height, COLORREF colour) {
    SkinPicture p;
    p.width = width;
    p.height = height;
    for (int i = 0; i < width * height; ++i)
        p.pixels.insert(p.pixels.end(), {GetBValue(colour), GetGValue(colour), GetRValue(colour), 0xFF});
    return p;
}

// Runs `draw` on a fresh 1024 x 400 memory surface and reads one pixel back.
inline COLORREF PixelAfter(const std::function<void(HDC)>& draw, int x, int y) {
    const MemoryDc memory(nullptr, 1024, 400);
    draw(memory.Get());
    return ::GetPixel(memory.Get(), x, y);
}

}  // namespace hv::testing
