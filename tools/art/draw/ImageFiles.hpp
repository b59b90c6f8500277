#pragma once
// Canvases as Windows icon and bitmap files, and as PNG (which icons may embed
// for their large sizes).
#include <cstdint>
#include <filesystem>
#include <span>
#include <vector>

#include "tools/art/draw/Canvas.hpp"

namespace hv::art {

using Bytes = std::vector<std::uint8_t>;

// An .ico with one entry per canvas, in the given order. Each entry is a
// 32-bit BGRA DIB with its AND mask (set where a pixel is fully transparent),
// except that canvases at least pngFrom pixels wide are stored as PNG.
// Sides may be 1 to 256 pixels.
Bytes EncodeIco(std::span<const Canvas> images, int pngFrom = 257);

// A 24-bit .bmp: no alpha, so the picture is laid on the matte colour.
Bytes EncodeBmp24(const Canvas& image, Color matte);

// A 32-bit BI_RGB .bmp. GDI's AlphaBlend wants premultiplied pixels;
// most other readers want straight ones.
enum class Alpha { Straight, Premultiplied };
Bytes EncodeBmp32(const Canvas& image, Alpha alpha = Alpha::Straight);

// An 8-bit RGBA PNG.
Bytes EncodePng(const Canvas& image);

// zlib-wrapped deflate, for PNG's image data.
Bytes Zlib(std::span<const std::uint8_t> data);

// Writes the whole file or throws std::runtime_error.
void SaveFile(const std::filesystem::path& path, std::span<const std::uint8_t> bytes);

}  // namespace hv::art
