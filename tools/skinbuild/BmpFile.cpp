/*
 * Turns the bytes of a .bmp file into a SkinPicture and writes a SkinPicture back out as a 24-bit
 * .bmp. Decoding checks the file header, joins the info header and the pixel rows into one block
 * and hands it to DecodeSkinDib, which decides on the rest; a refused file gives nullopt. Encoding
 * expects four bytes for each pixel, top row first.
 */
#include "tools/skinbuild/BmpFile.hpp"

namespace hv::skinbuild {
namespace {

constexpr std::size_t kFileHeaderSize = 14;
constexpr std::size_t kInfoHeaderSize = 40;

// Little-endian whatever the machine's byte order; the caller must have checked that at + 3 lies
// inside `b`.
std::uint32_t Le32(std::span<const std::uint8_t> b, std::size_t at) {
    return std::uint32_t{b[at]} | std::uint32_t{b[at + 1]} << 8 | std::uint32_t{b[at + 2]} << 16 |
           std::uint32_t{b[at + 3]} << 24;
}

void Put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

}  // namespace

std::optional<SkinPicture> DecodeBmpFile(std::span<const std::uint8_t> file) {
    if (file.size() < kFileHeaderSize + kInfoHeaderSize || file[0] != 'B' || file[1] != 'M') return std::nullopt;
    const std::size_t offset = Le32(file, 10);
    // Pixels may start after byte 54 but not inside the headers. The upper bound also keeps
    // file.size() - offset from wrapping below.
    if (offset < kFileHeaderSize + kInfoHeaderSize || offset > file.size()) return std::nullopt;
    const std::span<const std::uint8_t> header = file.subspan(kFileHeaderSize, kInfoHeaderSize);
    // The rows' size follows from the header; DecodeSkinDib checks the rest.
    const auto width = static_cast<std::int32_t>(Le32(header, 4));
    const auto height = static_cast<std::int32_t>(Le32(header, 8));
    const std::uint32_t bitCount = header[14] | std::uint32_t{header[15]} << 8;
    // A negative height means the rows run from the top down. The range is checked before -height
    // is taken, so the negation cannot overflow.
    if (width < 1 || width > kMaxSkinPictureSide || height == 0 || height < -kMaxSkinPictureSide ||
        height > kMaxSkinPictureSide || (bitCount != 24 && bitCount != 32))
        return std::nullopt;
    // Rows are padded to a multiple of four bytes: 2 pixels of 24 bits take (48 + 31) / 32 * 4 =
    // 8.
    const std::size_t stride = (static_cast<std::size_t>(width) * bitCount + 31) / 32 * 4;
    const std::size_t rows = stride * static_cast<std::size_t>(height < 0 ? -height : height);
    if (rows > file.size() - offset) return std::nullopt;
    // A gap before the rows and bytes after them are dropped here, so the rows directly follow the
    // info header.
    std::vector<std::uint8_t> dib(header.begin(), header.end());
    dib.insert(dib.end(), file.begin() + static_cast<std::ptrdiff_t>(offset),
               file.begin() + static_cast<std::ptrdiff_t>(offset + rows));
    return DecodeSkinDib(dib);
}

std::vector<std::uint8_t> EncodeBmp24(const SkinPicture& picture) {
    const auto w = static_cast<std::size_t>(picture.width);
    const auto h = static_cast<std::size_t>(picture.height);
    const std::size_t stride = (w * 3 + 3) / 4 * 4;
    const auto offset = static_cast<std::uint32_t>(kFileHeaderSize + kInfoHeaderSize);
    std::vector<std::uint8_t> out{'B', 'M'};
    Put32(out, static_cast<std::uint32_t>(offset + stride * h));
    Put32(out, 0);
    Put32(out, offset);
    Put32(out, kInfoHeaderSize);
    Put32(out, static_cast<std::uint32_t>(picture.width));
    Put32(out, static_cast<std::uint32_t>(picture.height));
    Put32(out, 1 | 24u << 16);
    Put32(out, 0);
    Put32(out, static_cast<std::uint32_t>(stride * h));
    for (int i = 0; i < 4; ++i) Put32(out, 0);
    // A positive height in the header means bottom row first, so y runs from h - 1 down to 0.
    for (std::size_t y = h; y-- > 0;) {
        const std::size_t start = out.size();
        for (std::size_t x = 0; x < w; ++x) {
            const std::uint8_t* p = picture.pixels.data() + (y * w + x) * 4;
            out.push_back(p[0]);
            out.push_back(p[1]);
            out.push_back(p[2]);
        }
        out.resize(start + stride, 0);
    }
    return out;
}

}  // namespace hv::skinbuild
