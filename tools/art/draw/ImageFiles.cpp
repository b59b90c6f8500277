/*
 * Encodes a Canvas as PNG, ICO or BMP bytes in memory; SaveFile is the step that touches the disk.
 * PNG rows are filtered, packed by Zlib through Deflater and wrapped in chunks with a CRC. The
 * bitmap formats share PutInfoHeader and, for 32-bit pixels, PutBgraRows. EncodeIco encodes its
 * images before writing the directory, which has to state their sizes and offsets. Bitmap and icon
 * fields are little-endian, PNG and zlib fields big-endian, so the choice of Put function matters.
 */
#include "tools/art/draw/ImageFiles.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <stdexcept>
#include <string>
#include <utility>

namespace hv::art {

namespace {

constexpr std::uint32_t kBitmapInfoHeaderSize = 40;
// 96 dots per inch divided by 0.0254 metres per inch is 3779.5, rounded up.
constexpr std::uint32_t kPixelsPerMetre = 3780;  // 96 dpi

void Put16(Bytes& out, std::uint32_t v) {
    out.push_back(static_cast<std::uint8_t>(v & 0xFF));
    out.push_back(static_cast<std::uint8_t>((v >> 8) & 0xFF));
}

// Low half first, then high: 0x12345678 is written as 78 56 34 12.
void Put32(Bytes& out, std::uint32_t v) {
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}

void Put32BigEndian(Bytes& out, std::uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>((v >> shift) & 0xFF));
}

std::uint32_t U32(int v) { return static_cast<std::uint32_t>(v); }
std::uint32_t U32(std::size_t v) { return static_cast<std::uint32_t>(v); }
// Widens a side before it is multiplied, so products such as width * height * 4 are not computed
// in int.
std::size_t Z(int v) { return static_cast<std::size_t>(v); }

// Writes the 40 bytes in their fixed field order. A positive height tells readers that the rows
// run from the bottom up. For an icon the caller passes the doubled height.
void PutInfoHeader(Bytes& out, int width, int height, std::uint32_t bitCount, std::uint32_t imageSize) {
    Put32(out, kBitmapInfoHeaderSize);
    Put32(out, U32(width));
    Put32(out, U32(height));
    Put16(out, 1);  // planes
    Put16(out, bitCount);
    Put32(out, 0);  // BI_RGB
    Put32(out, imageSize);
    Put32(out, kPixelsPerMetre);
    Put32(out, kPixelsPerMetre);
    Put32(out, 0);  // colours used
    Put32(out, 0);  // important colours
}

// Bottom-up BGRA rows, the order of DIBs and 32-bit bitmaps.
void PutBgraRows(Bytes& out, const Canvas& image, Alpha alpha) {
    const Bytes rgba = image.Rgba8();
    for (int y = image.Height() - 1; y >= 0; --y) {
        for (int x = 0; x < image.Width(); ++x) {
            const std::size_t i = (Z(y) * Z(image.Width()) + Z(x)) * 4;
            const std::uint32_t a = rgba[i + 3];
            // The source is in R G B A order, so indices 2, 1, 0 give blue, green, red.
            for (std::size_t c : {2u, 1u, 0u}) {
                // Adding 127 rounds to the nearest value: 255 at alpha 128 gives (32640 + 127) /
                // 255 = 128, and alpha 255 leaves a channel unchanged.
                const std::uint32_t v = alpha == Alpha::Premultiplied ? (rgba[i + c] * a + 127) / 255 : rgba[i + c];
                out.push_back(static_cast<std::uint8_t>(v));
            }
            out.push_back(static_cast<std::uint8_t>(a));
        }
    }
}

// Lays out the header, the colour rows and then a one-bit mask whose set bits mark transparent
// pixels. Both bitmaps run from the bottom row up.
Bytes IcoDib(const Canvas& image) {
    const int w = image.Width();
    const int h = image.Height();
    // Mask rows are padded to 32 bits: width 32 takes 4 bytes, width 33 takes 8.
    const std::size_t maskStride = (Z(w) + 31) / 32 * 4;
    const std::size_t colourBytes = Z(w) * Z(h) * 4;
    const std::size_t maskBytes = maskStride * Z(h);
    Bytes out;
    out.reserve(kBitmapInfoHeaderSize + colourBytes + maskBytes);
    // An icon's DIB is as tall as its colour and mask bitmaps together.
    PutInfoHeader(out, w, 2 * h, 32, U32(colourBytes + maskBytes));
    PutBgraRows(out, image, Alpha::Straight);
    const Bytes rgba = image.Rgba8();
    for (int y = h - 1; y >= 0; --y) {
        Bytes row(maskStride, 0);
        for (int x = 0; x < w; ++x) {
            // The leftmost pixel is the top bit: x = 10 sets 0x20 in byte 1.
            if (rgba[(Z(y) * Z(w) + Z(x)) * 4 + 3] == 0) row[Z(x) / 8] |= static_cast<std::uint8_t>(0x80u >> (Z(x) % 8));
        }
        out.insert(out.end(), row.begin(), row.end());
    }
    return out;
}

// Runs each byte value through eight shift steps in advance, so that Crc32 needs one lookup per
// byte. The polynomial is in its bit-reversed form, which goes with shifting right.
std::array<std::uint32_t, 256> CrcTable() {
    std::array<std::uint32_t, 256> t{};
    for (std::uint32_t n = 0; n < 256; ++n) {
        std::uint32_t c = n;
        for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        t[n] = c;
    }
    return t;
}

// The table is built on the first call and kept. The register starts as all ones and is inverted
// at the end, so empty data gives 0.
std::uint32_t Crc32(std::span<const std::uint8_t> data) {
    static const std::array<std::uint32_t, 256> table = CrcTable();
    std::uint32_t c = 0xFFFFFFFFu;
    for (std::uint8_t b : data) c = table[(c ^ b) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

// Reducing after each byte keeps both sums below 65521, so they fit the two 16-bit halves. Empty
// data gives 1.
std::uint32_t Adler32(std::span<const std::uint8_t> data) {
    std::uint32_t a = 1, b = 0;
    for (std::uint8_t v : data) {
        a = (a + v) % 65521;
        b = (b + a) % 65521;
    }
    return (b << 16) | a;
}

// Deflate with the fixed Huffman codes and greedy LZ77 matching: pictures
// drawn from flat colours shrink well enough without tuned code tables.
class Deflater {
public:
    // Writes the input as a single block, choosing at each position between a literal and the
    // longest earlier match it finds. The result is moved out and the bit state is not reset, so
    // one Deflater serves one call.
    Bytes Compress(std::span<const std::uint8_t> in) {
        PutBits(1, 1);  // final block
        PutBits(1, 2);  // fixed codes
        // head holds the newest position for each hash and prev links a position to the one before
        // it with the same hash; -1 ends a chain.
        std::vector<int> head(kHashSize, -1);
        std::vector<int> prev(in.size(), -1);
        // Reads three bytes, so i + 2 must be inside the input; both callers check that first.
        const auto hash = [&](std::size_t i) {
            return ((std::size_t{in[i]} << 10) ^ (std::size_t{in[i + 1]} << 5) ^ in[i + 2]) & (kHashSize - 1);
        };
        const auto insert = [&](std::size_t i) {
            if (i + 2 >= in.size()) return;
            const std::size_t h = hash(i);
            prev[i] = head[h];
            head[h] = static_cast<int>(i);
        };
        std::size_t i = 0;
        while (i < in.size()) {
            std::size_t bestLen = 0, bestDist = 0;
            if (i + 2 < in.size()) {
                // The chain runs from the nearest position to older ones. Different bytes may
                // share a hash, which is why the match is measured byte by byte below.
                int candidate = head[hash(i)];
                for (int chain = 0; candidate >= 0 && chain < kMaxChain; ++chain) {
                    const std::size_t c = static_cast<std::size_t>(candidate);
                    const std::size_t dist = i - c;
                    // Later links are older still, so none of them can be back inside the window.
                    if (dist > kWindow) break;
                    std::size_t len = 0;
                    // Limits the match to what a length code can express and to the end of the
                    // input. The match may run into the bytes being coded: five equal bytes become
                    // a literal and a match of length 4 at distance 1.
                    const std::size_t most = std::min<std::size_t>(kMaxMatch, in.size() - i);
                    while (len < most && in[c + len] == in[i + len]) ++len;
                    // A strictly longer match is required, so among equal lengths the nearest
                    // wins, and shorter distances never need more extra bits.
                    if (len > bestLen) {
                        bestLen = len;
                        bestDist = dist;
                        if (len == most) break;
                    }
                    candidate = prev[c];
                }
            }
            // Length codes start at 3, so anything shorter goes out as a literal.
            if (bestLen >= 3) {
                PutLength(bestLen);
                PutDistance(bestDist);
                // Positions inside the match are recorded too, so that later matches can start
                // there.
                for (std::size_t k = 0; k < bestLen; ++k) insert(i + k);
                i += bestLen;
            } else {
                PutLiteral(in[i]);
                insert(i);
                ++i;
            }
        }
        PutLiteral(256);  // end of block
        // Fewer than 8 bits can be left; the unused high bits of the last byte are zero.
        if (bitCount_ > 0) out_.push_back(static_cast<std::uint8_t>(bitBuffer_));
        return std::move(out_);
    }

private:
    static constexpr std::size_t kHashSize = 1 << 15;
    // Deflate distances end at 32768, and the header written by Zlib declares the same window.
    static constexpr std::size_t kWindow = 32768;
    static constexpr std::size_t kMaxMatch = 258;
    static constexpr int kMaxChain = 64;

    // Fills bytes from the least significant bit up. The value must fit in count bits, or it would
    // spill into what follows. At most 7 bits wait from earlier calls, so the longest field used
    // here, 13 bits, fits the buffer easily.
    void PutBits(std::uint32_t value, int count) {
        bitBuffer_ |= value << bitCount_;
        bitCount_ += count;
        while (bitCount_ >= 8) {
            out_.push_back(static_cast<std::uint8_t>(bitBuffer_ & 0xFF));
            bitBuffer_ >>= 8;
            bitCount_ -= 8;
        }
    }

    // Huffman codes go most significant bit first.
    void PutCode(std::uint32_t code, int length) {
        // PutBits sends the low bit first, so the code is mirrored: the 8-bit code 0x30 goes in as
        // 0x0C.
        std::uint32_t reversed = 0;
        for (int k = 0; k < length; ++k) reversed |= ((code >> k) & 1u) << (length - 1 - k);
        PutBits(reversed, length);
    }

    // Also takes the end-of-block symbol 256 and the length symbols above it. Literal 65 becomes
    // the 8-bit code 0x71, literal 200 the 9-bit 0x1C8, and symbol 256 seven zero bits.
    void PutLiteral(std::uint32_t symbol) {
        if (symbol < 144) PutCode(0x30 + symbol, 8);
        else if (symbol < 256) PutCode(0x190 + symbol - 144, 9);
        else if (symbol < 280) PutCode(symbol - 256, 7);
        else PutCode(0xC0 + symbol - 280, 8);
    }

    void PutLength(std::size_t length) {
        static constexpr std::array<std::uint16_t, 29> base{3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23, 27,
                                                            31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
        static constexpr std::array<std::uint8_t, 29> extra{0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                                            2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
        // Searches down for the largest base that fits, which ends because lengths are at least 3.
        // Length 14 finds base 13 at index 9: symbol 266 and one extra bit set to 1. 258 has its
        // own code without extra bits.
        std::size_t k = base.size() - 1;
        while (base[k] > length) --k;
        PutLiteral(257 + U32(k));
        PutBits(U32(length - base[k]), extra[k]);
    }

    void PutDistance(std::size_t distance) {
        static constexpr std::array<std::uint16_t, 30> base{1,   2,   3,   4,   5,   7,    9,    13,   17,   25,
                                                            33,  49,  65,  97,  129, 193,  257,  385,  513,  769,
                                                            1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
        static constexpr std::array<std::uint8_t, 30> extra{0, 0, 0, 0, 1, 1, 2, 2,  3,  3,  4,  4,  5,  5,  6,
                                                            6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};
        // Works as for lengths, with distances of at least 1. Distance 300 finds base 257 at index
        // 16 and writes the remaining 43 in 7 extra bits.
        std::size_t k = base.size() - 1;
        while (base[k] > distance) --k;
        PutCode(U32(k), 5);
        PutBits(U32(distance - base[k]), extra[k]);
    }

    Bytes out_;
    std::uint32_t bitBuffer_ = 0;
    int bitCount_ = 0;
};

// The length counts the data alone, while the CRC covers type and data, hence the start taken
// after the length. The array parameter admits four-letter names; their terminator is not written.
void PutChunk(Bytes& out, const char (&type)[5], std::span<const std::uint8_t> data) {
    Put32BigEndian(out, U32(data.size()));
    const std::size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    Put32BigEndian(out, Crc32(std::span(out).subspan(start)));
}

// Returns the neighbour closest to a + b - c. The tie order a, b, c is part of the format, as a
// decoder has to make the same choice.
int Paeth(int a, int b, int c) {
    const int p = a + b - c;
    const int pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
    if (pa <= pb && pa <= pc) return a;
    return pb <= pc ? b : c;
}

}  // namespace

// The checksum is taken over the uncompressed input, not over the deflated body.
Bytes Zlib(std::span<const std::uint8_t> data) {
    Bytes out{0x78, 0x01};  // deflate, 32 KiB window, no dictionary, check bits
    const Bytes body = Deflater().Compress(data);
    out.insert(out.end(), body.begin(), body.end());
    Put32BigEndian(out, Adler32(data));
    return out;
}

Bytes EncodePng(const Canvas& image) {
    const std::size_t w = Z(image.Width());
    const std::size_t h = Z(image.Height());
    const std::size_t stride = w * 4;
    const Bytes rgba = image.Rgba8();
    // Each row takes the filter that leaves the smallest residues, the usual
    // cheap guess at what compresses best.
    Bytes filtered;
    filtered.reserve(h * (stride + 1));
    Bytes candidate(stride);
    Bytes best(stride);
    for (std::size_t y = 0; y < h; ++y) {
        const std::uint8_t* row = rgba.data() + y * stride;
        const std::uint8_t* up = y > 0 ? row - stride : nullptr;
        std::uint8_t bestType = 0;
        // A negative score means that no filter has been tried yet, so the first one is taken
        // whatever it scores.
        long bestScore = -1;
        for (std::uint8_t type = 0; type < 5; ++type) {
            long score = 0;
            for (std::size_t i = 0; i < stride; ++i) {
                // Neighbours come from the unfiltered picture, which is what a decoder will have
                // restored by then. Four bytes back is the same channel of the pixel to the left.
                const int a = i >= 4 ? row[i - 4] : 0;
                const int b = up ? up[i] : 0;
                const int c = (up && i >= 4) ? up[i - 4] : 0;
                int predicted = 0;
                switch (type) {
                case 1: predicted = a; break;
                case 2: predicted = b; break;
                case 3: predicted = (a + b) / 2; break;
                case 4: predicted = Paeth(a, b, c); break;
                default: break;
                }
                const auto v = static_cast<std::uint8_t>((row[i] - predicted) & 0xFF);
                candidate[i] = v;
                // Residues count by their distance from 0 as signed bytes, so 255 scores 1, being
                // -1.
                score += v < 128 ? v : 256 - v;
            }
            // On a tie the lower filter number stays. Swapping saves a copy; the buffer that comes
            // back is overwritten in full by the next filter.
            if (bestScore < 0 || score < bestScore) {
                bestScore = score;
                bestType = type;
                best.swap(candidate);
            }
        }
        // The filter number goes ahead of its row so that a decoder knows how to undo it.
        filtered.push_back(bestType);
        filtered.insert(filtered.end(), best.begin(), best.end());
    }

    Bytes out{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    Bytes header;
    Put32BigEndian(header, U32(w));
    Put32BigEndian(header, U32(h));
    header.insert(header.end(), {8, 6, 0, 0, 0});  // 8 bits, RGBA, deflate, adaptive filters, not interlaced
    PutChunk(out, "IHDR", header);
    PutChunk(out, "IDAT", Zlib(filtered));
    PutChunk(out, "IEND", {});
    return out;
}

Bytes EncodeIco(std::span<const Canvas> images, int pngFrom) {
    // The directory stores the count in 16 bits.
    if (images.empty() || images.size() > 0xFFFF) throw std::invalid_argument("an icon holds 1 to 65535 images");
    std::vector<Bytes> entries;
    for (const Canvas& image : images) {
        if (image.Width() > 256 || image.Height() > 256) throw std::invalid_argument("icon images are at most 256 pixels");
        // With pngFrom at 257 every image becomes a DIB, as widths end at 256.
        entries.push_back(image.Width() >= pngFrom ? EncodePng(image) : IcoDib(image));
    }
    constexpr std::size_t kDirSize = 6, kEntrySize = 16;
    Bytes out;
    Put16(out, 0);  // reserved
    Put16(out, 1);  // icon, not cursor
    Put16(out, U32(images.size()));
    // The first image follows the whole directory: with two images it starts at 6 + 32 = 38.
    std::size_t offset = kDirSize + kEntrySize * images.size();
    for (std::size_t i = 0; i < images.size(); ++i) {
        // A side of 256 does not fit the byte and is written as 0.
        out.push_back(static_cast<std::uint8_t>(images[i].Width() & 0xFF));
        out.push_back(static_cast<std::uint8_t>(images[i].Height() & 0xFF));
        out.push_back(0);  // no palette
        out.push_back(0);  // reserved
        Put16(out, 1);     // planes
        Put16(out, 32);    // bits per pixel
        Put32(out, U32(entries[i].size()));
        Put32(out, U32(offset));
        offset += entries[i].size();
    }
    // Same order as the directory entries, on which the offsets above depend.
    for (const Bytes& e : entries) out.insert(out.end(), e.begin(), e.end());
    return out;
}

Bytes EncodeBmp24(const Canvas& image, Color matte) {
    const int w = image.Width();
    const int h = image.Height();
    // Rounds three bytes a pixel up to a multiple of four: width 5 takes 16 bytes, not 15.
    const std::size_t stride = (Z(w) * 3 + 3) / 4 * 4;
    const std::size_t imageSize = stride * Z(h);
    constexpr std::uint32_t kOffset = 14 + kBitmapInfoHeaderSize;
    Bytes out{'B', 'M'};
    Put32(out, U32(kOffset + imageSize));
    Put32(out, 0);  // reserved
    Put32(out, kOffset);
    PutInfoHeader(out, w, h, 24, U32(imageSize));
    for (int y = h - 1; y >= 0; --y) {
        const std::size_t start = out.size();
        for (int x = 0; x < w; ++x) {
            const Color c = image.At(x, y);
            // Both colours are made opaque, so Mix is a plain blend weighted by the pixel's alpha:
            // 0 gives the matte, 1 the pixel's own colour.
            const Color laid = Mix(WithAlpha(matte, 1), WithAlpha(c, 1), c.a);
            for (double v : {laid.b, laid.g, laid.r}) out.push_back(static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0, 1.0) * 255)));
        }
        // Fills the row with zeros up to its stride.
        out.resize(start + stride, 0);
    }
    return out;
}

// Four-byte pixels already end on a 32-bit boundary, so rows need no padding. The alpha mode
// decides whether the colours are multiplied by alpha; the alpha byte is the same in both.
Bytes EncodeBmp32(const Canvas& image, Alpha alpha) {
    const std::size_t imageSize = Z(image.Width()) * Z(image.Height()) * 4;
    constexpr std::uint32_t kOffset = 14 + kBitmapInfoHeaderSize;
    Bytes out{'B', 'M'};
    Put32(out, U32(kOffset + imageSize));
    Put32(out, 0);  // reserved
    Put32(out, kOffset);
    PutInfoHeader(out, image.Width(), image.Height(), 32, U32(imageSize));
    PutBgraRows(out, image, alpha);
    return out;
}

// Replaces an existing file. Binary mode keeps bytes equal to a newline from being translated on
// Windows.
void SaveFile(const std::filesystem::path& path, std::span<const std::uint8_t> bytes) {
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    if (!f) throw std::runtime_error("cannot create " + path.string());
    f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // Closing flushes the buffer, so a write that fails this late still shows in the stream state
    // tested next; the destructor would not report it.
    f.close();
    if (!f) throw std::runtime_error("cannot write " + path.string());
}

}  // namespace hv::art
