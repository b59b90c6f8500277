// The drawing layer's coverage and the file writers, read back byte by byte.
#include "tools/art/draw/ImageFiles.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <string>
#include <vector>

namespace hv::art {
namespace {

// Starts at the highest byte and shifts downwards, so the lowest address ends up least
// significant: 28 00 00 00 in hex gives 40. The at() calls throw on a short buffer, which fails
// the test instead of reading past its end.
std::uint32_t Le(const Bytes& b, std::size_t at, int size) {
    std::uint32_t v = 0;
    for (int i = size - 1; i >= 0; --i) v = (v << 8) | b.at(at + static_cast<std::size_t>(i));
    return v;
}

// PNG fields and the zlib trailer are stored most significant byte first, the reverse of what Le
// reads. Widening to 32 unsigned bits before the shift keeps a byte of 0x80 or more out of the
// sign bit.
std::uint32_t Be32(const Bytes& b, std::size_t at) {
    return (std::uint32_t{b.at(at)} << 24) | (std::uint32_t{b.at(at + 1)} << 16) | (std::uint32_t{b.at(at + 2)} << 8) |
           b.at(at + 3);
}

Canvas Filled(int w, int h, Color c) {
    Canvas canvas(w, h);
    canvas.Clear(c);
    return canvas;
}

// A deflate reader, enough for the stored and fixed-code blocks a deflater
// may choose, so compressed data is checked by decoding it again.
class Inflater {
public:
    // pos_ counts bits, not bytes, hence start * 8. The input is held by reference, so it has to
    // outlive the reader.
    explicit Inflater(const Bytes& in, std::size_t start) : in_(in), pos_(start * 8) {}

    // Decodes block after block until one carries the final flag. Each block opens with that flag
    // bit and two type bits; End() is meaningful once this has returned normally.
    Bytes Run() {
        bool last = false;
        while (!last) {
            last = Bits(1) == 1;
            const std::uint32_t type = Bits(2);
            if (type == 0) {
                // Stored data begins on a byte boundary, so the rest of the current byte is
                // skipped: bit 19 moves to bit 24, while bit 24 stays put.
                pos_ = (pos_ + 7) / 8 * 8;
                const std::uint32_t len = Bits(16);
                // Steps over the complement of the length, which has to be consumed before the
                // data starts.
                Bits(16);
                for (std::uint32_t i = 0; i < len; ++i) out_.push_back(static_cast<std::uint8_t>(Bits(8)));
            } else if (type == 1) {
                Fixed();
            } else {
                // Dynamic-code blocks (type 2) and the reserved type 3 land here. The test is
                // marked as failed, the bytes so far are returned and end_ stays 0.
                ADD_FAILURE() << "block type " << type;
                return out_;
            }
        }
        // Rounds up to the next whole byte, where the zlib trailer begins: a stream that ends at
        // bit 35 gives byte 5.
        end_ = (pos_ + 7) / 8;
        return out_;
    }
    std::size_t End() const { return end_; }

private:
    // Plain numbers arrive least significant bit first, unlike Huffman codes. Asking for 0 bits
    // returns 0 and consumes nothing, which the length and distance codes without extra bits
    // depend on.
    std::uint32_t Bits(int n) {
        std::uint32_t v = 0;
        for (int i = 0; i < n; ++i, ++pos_) v |= ((static_cast<std::uint32_t>(in_.at(pos_ / 8)) >> (pos_ % 8)) & 1u) << i;
        return v;
    }
    // Huffman codes arrive most significant bit first.
    std::uint32_t Code(int n, std::uint32_t prefix = 0) {
        for (int i = 0; i < n; ++i, ++pos_) prefix = (prefix << 1) | ((static_cast<std::uint32_t>(in_.at(pos_ / 8)) >> (pos_ % 8)) & 1u);
        return prefix;
    }
    // Reads the shortest code first and lengthens it one bit at a time, as no fixed code is the
    // start of another. For the letter A (65) the first seven bits are 0x38, above 0x17; the
    // eighth makes 0x71, and 0x71 - 0x30 is 65.
    std::uint32_t Symbol() {
        std::uint32_t c = Code(7);
        if (c <= 0x17) return c + 256;
        c = Code(1, c);
        if (c >= 0x30 && c <= 0xBF) return c - 0x30;
        if (c >= 0xC0 && c <= 0xC7) return c - 0xC0 + 280;
        // What is left are the nine-bit literals 144 to 255: 0x190 maps to 144 and 0x1FF to 255.
        return Code(1, c) - 0x190 + 144;
    }
    // Rebuilds one block's bytes in out_, which doubles as the history that matches copy from. It
    // survives from block to block, so a match may reach back into an earlier one.
    void Fixed() {
        static constexpr std::array<std::uint32_t, 29> lenBase{3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23, 27,
                                                               31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
        static constexpr std::array<int, 29> lenExtra{0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                                      2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
        for (;;) {
            const std::uint32_t s = Symbol();
            if (s < 256) {
                out_.push_back(static_cast<std::uint8_t>(s));
                continue;
            }
            if (s == 256) return;
            // Length codes begin at 257. Symbol 266 gives index 9: base 13 with one extra bit, so
            // a length of 13 or 14.
            const std::size_t li = s - 257;
            const std::uint32_t length = lenBase.at(li) + Bits(lenExtra.at(li));
            // The fixed distance code is five bits long and read as a Huffman code, while its
            // extra bits are read as a plain number.
            const std::uint32_t dc = Code(5);
            // Distance codes 0-29: base 1,2,3,4 then doubling every two codes.
            const int extra = dc < 4 ? 0 : static_cast<int>(dc / 2 - 1);
            // Code 10 has 4 extra bits and base (2 << 4) + 1 = 33, so it spans distances 33 to 48.
            const std::uint32_t base = dc < 4 ? dc + 1 : ((2u + (dc & 1u)) << extra) + 1;
            const std::uint32_t distance = base + Bits(extra);
            // A distance beyond the decoded bytes would index before the start of out_.
            if (distance > out_.size()) {
                ADD_FAILURE() << "distance " << distance << " beyond " << out_.size() << " bytes";
                return;
            }
            // Copies one byte at a time because a match may overlap its own output: distance 1
            // with length 5 repeats the last byte five times.
            for (std::uint32_t i = 0; i < length; ++i) out_.push_back(out_[out_.size() - distance]);
        }
    }

    const Bytes& in_;
    std::size_t pos_;
    // Byte offset just past the final block; stays 0 until Run completes.
    std::size_t end_ = 0;
    Bytes out_;
};

// Checks the zlib wrapper as well as the data in it: two header bytes, the deflate stream, then a
// big-endian Adler-32 of the decoded bytes. The checksum is computed here apart from the writer's
// own.
Bytes Unzlib(const Bytes& z) {
    EXPECT_EQ(z.at(0) & 0x0F, 8) << "deflate";
    // The two header bytes, read as one big-endian number, must divide by 31: 0x7801 is 30721, or
    // 31 * 991.
    EXPECT_EQ((z.at(0) * 256 + z.at(1)) % 31, 0) << "header check bits";
    Inflater inflater(z, 2);
    Bytes out = inflater.Run();
    // The first sum starts at 1, so empty data has checksum 1. The single byte 42 makes both sums
    // 43.
    std::uint32_t a = 1, b = 0;
    for (std::uint8_t v : out) {
        a = (a + v) % 65521;
        b = (b + a) % 65521;
    }
    EXPECT_EQ(Be32(z, inflater.End()), (b << 16) | a) << "Adler-32";
    // The four checksum bytes must be the last ones.
    EXPECT_EQ(inflater.End() + 4, z.size());
    return out;
}

// A pixel has area 1, so the coverage summed over all pixels must equal the shape's geometric
// area. Curved outlines get a tolerance because sampling only approximates them.
TEST(Coverage, ShapesCoverTheirArea) {
    struct Case {
        std::string name;
        Shape shape;
        double area;
        double tolerance;
    };
    // The areas follow from plain geometry. The butt line is 10 * 2 = 20; square caps add 1 at
    // each end for 24, and round caps add two half discs of radius 1, together pi. The two 8 * 2
    // arms of the corner overlap in one unit square, leaving 31; a mitre adds the whole outer
    // square for 32, a bevel half of it for 31.5.
    const std::vector<Case> cases{
        {"whole pixels", Rect(1, 1, 4, 3), 6, 0},
        {"half pixels", Rect(0.5, 0, 2, 1), 1.5, 0},
        {"triangle", Polygon({{0, 0}, {4, 0}, {0, 4}}), 8, 0},
        {"circle", Circle({8, 8}, 5), std::numbers::pi * 25, 0.1},
        {"ring", Ring({8, 8}, 6, 4), std::numbers::pi * 20, 0.1},
        {"rounded square", RoundRect(0, 0, 10, 10, 2), 100 - (4 - std::numbers::pi) * 4, 0.1},
        {"frame", RoundRectFrame(0, 0, 10, 10, 0, 1), 36, 0},
        {"butt line", Line({2, 5}, {12, 5}, {2, Cap::Butt}), 20, 0},
        {"square line", Line({2, 5}, {12, 5}, {2, Cap::Square}), 24, 0},
        {"round line", Line({2, 5}, {12, 5}, {2, Cap::Round}), 20 + std::numbers::pi, 0.05},
        {"mitred corner", Polyline({{2, 2}, {10, 2}, {10, 10}}, {2, Cap::Butt, Join::Miter}), 32, 0},
        {"bevelled corner", Polyline({{2, 2}, {10, 2}, {10, 10}}, {2, Cap::Butt, Join::Bevel}), 31.5, 0},
        {"difference", Rect(0, 0, 4, 4) - Rect(1, 1, 3, 3), 12, 0},
        {"intersection", Rect(0, 0, 4, 4) & Rect(2, 2, 6, 6), 4, 0},
        {"union", Rect(0, 0, 4, 4) | Rect(2, 2, 6, 6), 28, 0},
        {"even-odd hole", Polygon({{0, 0}, {6, 0}, {6, 6}, {0, 6}, {0, 0}, {2, 2}, {2, 4}, {4, 4}, {4, 2}, {2, 2}}, FillRule::EvenOdd), 32, 0},
        {"moved", Rect(0, 0, 2, 2).Translated(3.5, 0), 4, 0},
        {"grown", Rect(0, 0, 2, 2).Scaled(2), 16, 0},
    };
    for (const Case& c : cases) {
        double sum = 0;
        // Starts one pixel before the origin so that coverage leaking to negative coordinates
        // would raise the sum.
        for (int y = -1; y < 20; ++y)
            for (int x = -1; x < 20; ++x) sum += Canvas::Coverage(c.shape, x, y);
        // The extra 1e-9 leaves room for floating-point rounding where the case's own tolerance is
        // 0.
        EXPECT_NEAR(sum, c.area, c.tolerance + 1e-9) << c.name;
    }
}

// Half red over opaque blue gives 0.5 red, 0.5 blue and alpha 1, and 127.5 rounds to 128. Half
// erasing the second pixel scales colour and alpha alike, so its straight colour stays 128, 0, 128
// and just the alpha drops to 128.
TEST(Canvas, BlendsSourceOver) {
    Canvas c = Filled(2, 1, Rgb(0, 0, 255));
    c.Fill(Rect(0, 0, 2, 1), WithAlpha(Rgb(255, 0, 0), 0.5));
    c.Erase(Rect(1, 0, 2, 1), 0.5);
    const Bytes px = c.Rgba8();
    EXPECT_EQ(Bytes(px.begin(), px.begin() + 4), (Bytes{128, 0, 128, 255}));
    EXPECT_EQ(Bytes(px.begin() + 4, px.end()), (Bytes{128, 0, 128, 128}));
}

// Walks the directory and checks that the images follow it back to back, in order and without
// gaps, up to the last byte of the file.
TEST(Ico, DirectoryDescribesEveryImage) {
    struct Case {
        std::vector<int> sizes;
        int pngFrom;
    };
    // A threshold of 257 keeps every image a DIB, 256 mixes both kinds in one file, and 1 makes
    // them all PNGs. Width 33 needs a second 32-bit word in each mask row.
    const std::vector<Case> cases{{{16}, 257}, {{16, 24, 32, 48, 256}, 257}, {{16, 33, 256}, 256}, {{1, 256}, 1}};
    for (const Case& c : cases) {
        std::vector<Canvas> images;
        for (int s : c.sizes) images.push_back(Filled(s, s, Rgb(1, 2, 3)));
        const Bytes ico = EncodeIco(images, c.pngFrom);
        const std::string what = "sizes " + std::to_string(c.sizes.size()) + ", first " + std::to_string(c.sizes[0]);
        ASSERT_GE(ico.size(), 6u) << what;
        EXPECT_EQ(Le(ico, 0, 2), 0u) << what;
        EXPECT_EQ(Le(ico, 2, 2), 1u) << what;
        // Asserted, not just expected, because the loop below indexes one directory entry for each
        // size.
        ASSERT_EQ(Le(ico, 4, 2), c.sizes.size()) << what;
        // Six header bytes and sixteen per entry: with five images the first one starts at 86.
        std::size_t expectedOffset = 6 + 16 * c.sizes.size();
        for (std::size_t i = 0; i < c.sizes.size(); ++i) {
            const std::size_t e = 6 + 16 * i;
            const auto s = static_cast<std::uint32_t>(c.sizes[i]);
            // The side is a single byte, so 256 is stored as 0.
            EXPECT_EQ(ico.at(e), s % 256) << what << " entry " << i;
            EXPECT_EQ(ico.at(e + 1), s % 256) << what << " entry " << i;
            EXPECT_EQ(Le(ico, e + 4, 2), 1u) << what << " planes";
            EXPECT_EQ(Le(ico, e + 6, 2), 32u) << what << " bits";
            const std::size_t bytes = Le(ico, e + 8, 4);
            const std::size_t offset = Le(ico, e + 12, 4);
            EXPECT_EQ(offset, expectedOffset) << what << " entry " << i;
            // Has to hold before the image's bytes are looked at through this offset.
            ASSERT_LE(offset + bytes, ico.size()) << what;
            if (c.sizes[i] >= c.pngFrom) {
                EXPECT_EQ(Bytes(ico.begin() + static_cast<long>(offset), ico.begin() + static_cast<long>(offset) + 8),
                          (Bytes{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'}))
                    << what;
                // The 8-byte signature, the chunk length and the chunk type come first, which puts
                // the width at 16 and the height at 20.
                EXPECT_EQ(Be32(ico, offset + 16), s) << what << " PNG width";
                EXPECT_EQ(Be32(ico, offset + 20), s) << what << " PNG height";
            } else {
                // One bit per pixel, with rows padded to 32 bits: 33 pixels take 8 bytes a row,
                // 264 in all.
                const std::size_t mask = (s + 31) / 32 * 4 * s;
                EXPECT_EQ(bytes, 40 + s * s * 4 + mask) << what << " entry " << i;
                EXPECT_EQ(Le(ico, offset, 4), 40u) << what;
                EXPECT_EQ(Le(ico, offset + 4, 4), s) << what;
                EXPECT_EQ(Le(ico, offset + 8, 4), 2 * s) << what << " colour and mask heights";
                EXPECT_EQ(Le(ico, offset + 14, 2), 32u) << what;
                EXPECT_EQ(Le(ico, offset + 20, 4), s * s * 4 + mask) << what;
            }
            expectedOffset = offset + bytes;
        }
        EXPECT_EQ(expectedOffset, ico.size()) << what;
    }
}

// Paints two opposite corners of a 3 x 2 picture and leaves the rest clear, so a swapped channel,
// a flipped row or a shifted mask bit shows up at one of the probes.
TEST(Ico, DibIsBottomUpBgraWithMask) {
    Canvas c(3, 2);
    c.Fill(Rect(0, 0, 1, 1), Rgb(10, 20, 30));
    c.Fill(Rect(2, 1, 3, 2), Rgb(40, 50, 60, 0.5));
    const Bytes ico = EncodeIco(std::vector<Canvas>{c});
    // The directory header, one entry and the DIB header come to 62 bytes.
    const std::size_t pixels = 6 + 16 + 40;
    struct Probe {
        int x, y;
        Bytes bgra;
        bool transparent;
    };
    const std::vector<Probe> probes{
        {0, 0, {30, 20, 10, 255}, false}, {2, 1, {60, 50, 40, 128}, false}, {1, 0, {0, 0, 0, 0}, true}, {0, 1, {0, 0, 0, 0}, true}};
    for (const Probe& p : probes) {
        // Row 1 of the picture is stored first, so the probe at (2, 1) is read at 62 + 2 * 4 = 70.
        const std::size_t row = static_cast<std::size_t>(1 - p.y);
        const std::size_t at = pixels + (row * 3 + static_cast<std::size_t>(p.x)) * 4;
        EXPECT_EQ(Bytes(ico.begin() + static_cast<long>(at), ico.begin() + static_cast<long>(at) + 4), p.bgra) << p.x << "," << p.y;
        // The mask follows the 24 colour bytes, and its 3-bit rows are padded to 4 bytes.
        const std::size_t maskRow = pixels + 3 * 2 * 4 + row * 4;
        // The leftmost pixel is the top bit. A half-transparent pixel keeps its bit clear; the bit
        // marks alpha 0 alone.
        EXPECT_EQ((ico.at(maskRow) >> (7 - p.x)) & 1, p.transparent ? 1 : 0) << p.x << "," << p.y;
    }
}

TEST(Zlib, DecodesToTheInput) {
    struct Case {
        std::string name;
        Bytes data;
    };
    std::vector<Case> cases{{"empty", {}}, {"one byte", {42}}};
    Bytes all;
    for (int i = 0; i < 256; ++i) all.push_back(static_cast<std::uint8_t>(i));
    cases.push_back({"every byte value", all});
    Bytes runs;
    // The lengths sit near the edges of the length codes and of the 258-byte limit. A run starts
    // with a literal that the following matches repeat, so the run of 1000 becomes 1 literal,
    // three matches of 258 and one of 225.
    for (std::size_t len : {3u, 4u, 10u, 11u, 18u, 35u, 130u, 257u, 258u, 259u, 1000u}) runs.insert(runs.end(), len, static_cast<std::uint8_t>(len));
    cases.push_back({"runs of every length class", runs});
    Bytes far;
    std::uint32_t seed = 1;
    // A fixed seed gives the same noisy bytes on each run. There are more of them than the
    // 32768-byte window holds, so early positions fall out of reach. The top byte is taken because
    // the low bits of such a generator repeat quickly.
    for (int i = 0; i < 70000; ++i) {
        seed = seed * 1103515245u + 12345u;
        far.push_back(static_cast<std::uint8_t>(seed >> 24));
    }
    for (std::size_t d : {1u, 5u, 300u, 5000u, 30000u, 32768u}) far.insert(far.end(), far.end() - static_cast<long>(d), far.end() - static_cast<long>(d) + 40);
    cases.push_back({"copies from near and far", far});
    for (const Case& c : cases) EXPECT_EQ(Unzlib(Zlib(c.data)), c.data) << c.name;
}

// Splits the file into chunks, unpacks the joined IDAT data and reverses the row filters, which
// must give back the bytes of Rgba8.
TEST(Png, ChunksAndRowsReadBack) {
    Canvas c(3, 2);
    c.Fill(Rect(0, 0, 3, 1), Rgb(200, 100, 50));
    c.Fill(Rect(1, 1, 2, 2), Rgb(1, 2, 3, 0.5));
    const Bytes png = EncodePng(c);
    std::size_t at = 8;
    std::vector<std::string> types;
    Bytes idat;
    while (at + 12 <= png.size()) {
        const std::uint32_t len = Be32(png, at);
        const std::string type(png.begin() + static_cast<long>(at) + 4, png.begin() + static_cast<long>(at) + 8);
        types.push_back(type);
        if (type == "IDAT") idat.insert(idat.end(), png.begin() + static_cast<long>(at) + 8, png.begin() + static_cast<long>(at + 8 + len));
        // Length, type and CRC take 4 bytes each on top of the data. The walk ends exactly at the
        // file's size if no stray bytes follow the last chunk.
        at += 12 + len;
    }
    EXPECT_EQ(at, png.size());
    EXPECT_EQ(types, (std::vector<std::string>{"IHDR", "IDAT", "IEND"}));
    const Bytes rows = Unzlib(idat);
    // A row is one filter byte and 12 pixel bytes. The loops below index by that size, so a
    // mismatch has to stop the test here.
    ASSERT_EQ(rows.size(), 2u * (1 + 3 * 4));
    // Undo each row's filter and compare with the canvas.
    Bytes pixels;
    for (std::size_t y = 0; y < 2; ++y) {
        const std::uint8_t filter = rows[y * 13];
        for (std::size_t i = 0; i < 12; ++i) {
            // The neighbours are already restored bytes: left, above and above-left. Left means
            // four bytes back, the same channel of the previous pixel, and anything outside the
            // picture counts as 0.
            const int a = i >= 4 ? pixels[y * 12 + i - 4] : 0;
            const int b = y > 0 ? pixels[(y - 1) * 12 + i] : 0;
            const int cc = (y > 0 && i >= 4) ? pixels[(y - 1) * 12 + i - 4] : 0;
            int predicted = 0;
            if (filter == 1) predicted = a;
            if (filter == 2) predicted = b;
            if (filter == 3) predicted = (a + b) / 2;
            if (filter == 4) {
                // Picks the neighbour nearest to a + b - cc, with ties going to a, then b. For a =
                // 10, b = 20, cc = 10 the estimate is 20, so b is taken.
                const int p = a + b - cc;
                const int pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - cc);
                predicted = (pa <= pb && pa <= pc) ? a : (pb <= pc ? b : cc);
            }
            // Filter arithmetic wraps at 256: residue 250 on prediction 10 restores 4.
            pixels.push_back(static_cast<std::uint8_t>((rows[y * 13 + 1 + i] + predicted) & 0xFF));
        }
    }
    EXPECT_EQ(pixels, c.Rgba8());
}

TEST(Bmp, RowsArePaddedAndBottomUp) {
    struct Case {
        int width;
        std::uint32_t stride24;
    };
    // Three bytes a pixel, rounded up to a multiple of four: width 5 needs 15 and takes 16.
    for (const Case& c : std::vector<Case>{{1, 4}, {3, 12}, {4, 12}, {5, 16}}) {
        Canvas image(c.width, 2);
        // Marks just the bottom-left pixel, which bottom-up storage has to place right after the
        // headers.
        image.Fill(Rect(0, 1, 1, 2), WithAlpha(kWhite, 0.5));
        const Bytes b24 = EncodeBmp24(image, kBlack);
        EXPECT_EQ(Le(b24, 2, 4), b24.size()) << c.width;
        EXPECT_EQ(Le(b24, 10, 4), 54u) << c.width;
        EXPECT_EQ(Le(b24, 28, 2), 24u) << c.width;
        EXPECT_EQ(b24.size(), 54 + 2 * c.stride24) << c.width;
        // The picture's bottom row comes first, laid on the matte.
        EXPECT_EQ(Bytes(b24.begin() + 54, b24.begin() + 57), (Bytes{128, 128, 128})) << c.width;
        // The second stored row is the top one. It was never painted, so the black matte shows.
        EXPECT_EQ(b24.at(54 + c.stride24), 0) << c.width;

        for (Alpha alpha : {Alpha::Straight, Alpha::Premultiplied}) {
            const Bytes b32 = EncodeBmp32(image, alpha);
            const auto w = static_cast<std::uint32_t>(c.width);
            EXPECT_EQ(b32.size(), 54 + 2 * w * 4) << c.width;
            EXPECT_EQ(Le(b32, 2, 4), b32.size()) << c.width;
            EXPECT_EQ(Le(b32, 28, 2), 32u) << c.width;
            // Half-transparent white keeps 255 when straight and becomes 128, its own alpha, when
            // premultiplied.
            const std::uint8_t v = alpha == Alpha::Premultiplied ? 128 : 255;
            EXPECT_EQ(Bytes(b32.begin() + 54, b32.begin() + 58), (Bytes{v, v, v, 128})) << c.width;
        }
    }
}

}  // namespace
}  // namespace hv::art
