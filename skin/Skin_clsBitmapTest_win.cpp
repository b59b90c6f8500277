/*
 * Exercises the holder on real GDI objects: who frees a bitmap, which size is reported and which
 * pixels are copied. Pictures are made from PatternColor and reach a holder by handle or through
 * files written to a scratch folder. The painting tests draw onto a Surface filled with the marker
 * colour and read it back, so both a wrong pixel and a pixel painted outside the picture show up.
 * Ownership is observed from outside: a test keeps the raw handle and asks Alive about it once the
 * holder should have freed it.
 */
#include "skin/Skin_clsBitmap.hpp"

#include <windows.h>

#include <gtest/gtest.h>

#include <vector>

#include "runtime/ScopedWin.hpp"
#include "skin/SkinFile_win.hpp"
#include "tests/support/TestFiles_win.hpp"

namespace hv {
namespace {

using testing::ScratchFolder;

// Cannot be mistaken for a picture pixel: the red of PatternColor is 40 + 20 * x, always even, and
// here it is 1.
constexpr COLORREF kMarker = RGB(1, 2, 3);

// A 32-bit memory surface filled with the marker colour, to paint into and
// read back.
class Surface {
public:
    Surface(int width, int height) : memory_(nullptr, Dib(width, height)) {
        const ScopedBrush brush(::CreateSolidBrush(kMarker));
        // FillRect leaves out the right and bottom edges, so this rectangle covers exactly the
        // pixels 0 to width - 1 and 0 to height - 1.
        const RECT all{0, 0, width, height};
        ::FillRect(memory_.Get(), &all, brush.Get());
    }

    HDC Dc() const { return memory_.Get(); }
    COLORREF At(int x, int y) const { return ::GetPixel(memory_.Get(), x, y); }

private:
    static HBITMAP Dib(int width, int height) {
        BITMAPINFO info{};
        // The negative height puts row 0 at the top. With 32 bits a pixel GetPixel gives back the
        // exact colour written, which the comparisons rely on.
        info.bmiHeader = {sizeof info.bmiHeader, width, -height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
        void* bits = nullptr;
        return ::CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    }

    MemoryDc memory_;
};

// Pixel (x, y) of the test pictures: a colour no other pixel has.
COLORREF PatternColor(int x, int y) { return RGB(40 + 20 * x, 200 - 30 * y, 7 * x + 11 * y); }

// Rows run from the top without padding, four bytes a pixel in the order blue, green, red, alpha.
// In a 3 x 2 picture, pixel (2, 1) is RGB(80, 170, 25) and lies at byte (1 * 3 + 2) * 4 = 20 as
// 25, 170, 80, 255.
SkinPicture Pattern(int width, int height) {
    SkinPicture p{width, height, std::vector<std::uint8_t>(static_cast<std::size_t>(width * height) * 4)};
    std::uint8_t* at = p.pixels.data();
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x, at += 4) {
            const COLORREF c = PatternColor(x, y);
            at[0] = GetBValue(c);
            at[1] = GetGValue(c);
            at[2] = GetRValue(c);
            at[3] = 0xFF;
        }
    }
    return p;
}

HBITMAP PatternBitmap(int width, int height) {
    HBITMAP b = CreateSkinBitmap(Pattern(width, height));
    // EXPECT and not ASSERT, because a fatal assertion needs a function that returns void.
    EXPECT_NE(b, nullptr);
    return b;
}

// GetObjectType returns 0 for a handle that no longer names a GDI object.
bool Alive(HGDIOBJ object) { return ::GetObjectType(object) != 0; }

TEST(Skin_clsBitmapTest, NewHolderIsEmptyAndPaintsNothing) {
    const Skin_clsBitmap holder;
    EXPECT_EQ(holder.Width(), 0);
    EXPECT_EQ(holder.Height(), 0);
    EXPECT_EQ(holder.hdc(), nullptr);
    Surface target(4, 4);
    holder.Paint(target.Dc(), 0, 0);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) EXPECT_EQ(target.At(x, y), kMarker);
}

TEST(Skin_clsBitmapTest, AdoptedBitmapIsSelectedAndMeasured) {
    Skin_clsBitmap holder;
    HBITMAP bitmap = PatternBitmap(5, 3);
    ASSERT_TRUE(holder.LoadResource(bitmap));
    EXPECT_EQ(holder.Width(), 5);
    EXPECT_EQ(holder.Height(), 3);
    ASSERT_NE(holder.hdc(), nullptr);
    // The very handle passed in must be selected, not a copy of it.
    EXPECT_EQ(::GetCurrentObject(holder.hdc(), OBJ_BITMAP), bitmap);
}

TEST(Skin_clsBitmapTest, EmptyingFreesThePictureButKeepsItsSize) {
    Skin_clsBitmap holder;
    HBITMAP bitmap = PatternBitmap(5, 3);
    ASSERT_TRUE(holder.LoadResource(bitmap));
    // Taken now, since hdc() gives nullptr once the holder is empty.
    HDC surface = holder.hdc();

    EXPECT_FALSE(holder.LoadResource(nullptr));
    EXPECT_FALSE(Alive(bitmap));
    EXPECT_FALSE(Alive(surface));
    EXPECT_EQ(holder.hdc(), nullptr);
    EXPECT_EQ(holder.Width(), 5);
    EXPECT_EQ(holder.Height(), 3);
    // Emptying an empty holder again is harmless, and it still paints nothing
    // although it reports a size.
    EXPECT_FALSE(holder.LoadResource(nullptr));
    Surface target(6, 4);
    holder.Paint(target.Dc(), 0, 0);
    EXPECT_EQ(target.At(0, 0), kMarker);
    // The last pixel of a 5 x 3 picture: it would change if Paint went by the remembered size
    // instead of the missing surface.
    EXPECT_EQ(target.At(4, 2), kMarker);
}

TEST(Skin_clsBitmapTest, SecondPictureReplacesAndFreesTheFirst) {
    Skin_clsBitmap holder;
    HBITMAP first = PatternBitmap(5, 3);
    // Differs from the first in both width and height, so a stale size in either would be noticed.
    HBITMAP second = PatternBitmap(2, 7);
    ASSERT_TRUE(holder.LoadResource(first));
    ASSERT_TRUE(holder.LoadResource(second));
    EXPECT_FALSE(Alive(first));
    EXPECT_TRUE(Alive(second));
    EXPECT_EQ(holder.Width(), 2);
    EXPECT_EQ(holder.Height(), 7);
    EXPECT_EQ(::GetCurrentObject(holder.hdc(), OBJ_BITMAP), second);
}

TEST(Skin_clsBitmapTest, UnusableHandleFailsWithoutTakingASize) {
    Skin_clsBitmap holder;
    ASSERT_TRUE(holder.LoadResource(PatternBitmap(5, 3)));

    // A bitmap that another surface holds cannot be selected.
    Surface other(1, 1);
    // 9 x 9, so that a size taken over from the refused bitmap would differ from the 5 x 3
    // expected below.
    HBITMAP taken = PatternBitmap(9, 9);
    HGDIOBJ old = ::SelectObject(other.Dc(), taken);
    EXPECT_FALSE(holder.LoadResource(taken));
    EXPECT_EQ(holder.hdc(), nullptr);
    EXPECT_EQ(holder.Width(), 5);
    EXPECT_EQ(holder.Height(), 3);
    ::SelectObject(other.Dc(), old);
    ::DeleteObject(taken);

    // Not a bitmap at all: refused, and freed as the holder promised.
    HBRUSH brush = ::CreateSolidBrush(RGB(9, 9, 9));
    EXPECT_FALSE(holder.LoadResource(reinterpret_cast<HBITMAP>(brush)));
    EXPECT_EQ(holder.hdc(), nullptr);
    // Adopt stores a size only after GetObjectW has filled a whole BITMAP, so a refusal at any
    // step keeps the old one.
    EXPECT_EQ(holder.Width(), 5);
    EXPECT_FALSE(Alive(brush));
}

TEST(Skin_clsBitmapTest, PaintCopiesThePictureAtItsPlace) {
    struct Case {
        int x, y;
    };
    // Two places wholly inside the target and two clipped ones. At (-1, -1) the target's corner
    // shows source pixel (1, 1); at (8, 9) only the two leftmost pixels of the top row fit.
    const Case cases[] = {{0, 0}, {4, 5}, {-1, -1}, {8, 9}};
    Skin_clsBitmap holder;
    ASSERT_TRUE(holder.LoadResource(PatternBitmap(3, 2)));
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.x << "," << c.y);
        Surface target(10, 10);
        holder.Paint(target.Dc(), c.x, c.y);
        for (int y = 0; y < 10; ++y) {
            for (int x = 0; x < 10; ++x) {
                const bool inside = x >= c.x && x < c.x + 3 && y >= c.y && y < c.y + 2;
                EXPECT_EQ(target.At(x, y), inside ? PatternColor(x - c.x, y - c.y) : kMarker) << x << "," << y;
            }
        }
    }
}

TEST(Skin_clsBitmapTest, HolderFreesItsPictureAtTheEndOfItsLifeAndMovesWhole) {
    HBITMAP bitmap = PatternBitmap(3, 2);
    {
        Skin_clsBitmap first;
        ASSERT_TRUE(first.LoadResource(bitmap));
        Skin_clsBitmap moved(std::move(first));
        EXPECT_EQ(first.hdc(), nullptr);
        EXPECT_EQ(moved.Width(), 3);
        Skin_clsBitmap assigned;
        // Gives the target of the assignment a picture of its own, so that the move has to replace
        // a surface and not just fill an empty holder.
        ASSERT_TRUE(assigned.LoadResource(PatternBitmap(1, 1)));
        assigned = std::move(moved);
        // Two holders have handed the bitmap on by now, and neither may have freed it.
        EXPECT_TRUE(Alive(bitmap));
        Surface target(3, 2);
        assigned.Paint(target.Dc(), 0, 0);
        EXPECT_EQ(target.At(2, 1), PatternColor(2, 1));
    }
    // All three holders ended with the block, and the last owner took the bitmap with it.
    EXPECT_FALSE(Alive(bitmap));
}

// Builds an uncompressed .bmp in memory: 14 bytes of file header, 40 of info header, then the
// rows. Each row is padded to a multiple of 4 bytes: 3 pixels of 24 bits take 9 bytes and are
// stored in 12, so a 3 x 2 file is 54 + 12 * 2 = 78 bytes long.
std::vector<std::uint8_t> BmpFile(int width, int height, int bitCount) {
    const int stride = (width * bitCount / 8 + 3) / 4 * 4;
    // Lowest byte first, as the format stores its numbers.
    const auto put32 = [](std::vector<std::uint8_t>& out, std::uint32_t v) {
        for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    };
    std::vector<std::uint8_t> out{'B', 'M'};
    put32(out, static_cast<std::uint32_t>(54 + stride * height));
    put32(out, 0);
    put32(out, 54);
    put32(out, 40);
    put32(out, static_cast<std::uint32_t>(width));
    put32(out, static_cast<std::uint32_t>(height));
    // Two 16-bit fields in one write: the plane count 1 in the low half and the bits per pixel in
    // the high half, so 24 gives 0x00180001.
    put32(out, 1 | static_cast<std::uint32_t>(bitCount) << 16);
    for (int i = 0; i < 6; ++i) put32(out, 0);
    // A positive height in the header means that the bottom row comes first.
    for (int y = height - 1; y >= 0; --y) {
        const std::size_t start = out.size();
        for (int x = 0; x < width; ++x) {
            const COLORREF c = PatternColor(x, y);
            out.push_back(GetBValue(c));
            out.push_back(GetGValue(c));
            out.push_back(GetRValue(c));
            if (bitCount == 32) out.push_back(0xFF);
        }
        out.resize(start + static_cast<std::size_t>(stride), 0);
    }
    return out;
}

TEST(Skin_clsBitmapTest, LoadFileTakesBitmapFilesAtTheirOwnSize) {
    ScratchFolder scratch;
    // Beyond MAX_PATH, through the extended-length form.
    const std::u16string deep = scratch.MakeFolder(std::u16string(120, u'd')).substr(scratch.Path().size() + 1) +
                                u"\\" + std::u16string(120, u'e');
    scratch.MakeFolder(deep);
    struct Case {
        const char* name;
        std::u16string path;
        bool loads;
        std::int32_t width, height;
    };
    // The order matters, because one holder runs through all cases: the two failing ones expect 6
    // x 1, the size left by the long path before them.
    const Case cases[] = {
        {"24 bits", scratch.Write(u"a.bmp", BmpFile(3, 2, 24)), true, 3, 2},
        {"32 bits", scratch.Write(u"b.bmp", BmpFile(4, 5, 32)), true, 4, 5},
        {"long path", scratch.Write(deep + u"\\c.bmp", BmpFile(6, 1, 24)), true, 6, 1},
        {"not a bitmap", scratch.Write(u"d.bmp", testing::PatternBytes(300)), false, 6, 1},
        {"missing", scratch.Join(u"none.bmp"), false, 6, 1},
    };
    // Guards the case itself: with a shorter path the long-name route of LoadFile would go
    // untested.
    ASSERT_GT(cases[2].path.size(), std::size_t{MAX_PATH});
    Skin_clsBitmap holder;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(holder.LoadFile(c.path), c.loads);
        EXPECT_EQ(holder.hdc() != nullptr, c.loads);
        EXPECT_EQ(holder.Width(), c.width);
        EXPECT_EQ(holder.Height(), c.height);
        if (c.loads) {
            Surface target(8, 8);
            holder.Paint(target.Dc(), 0, 0);
            EXPECT_EQ(target.At(0, 0), PatternColor(0, 0));
            EXPECT_EQ(target.At(c.width - 1, c.height - 1), PatternColor(c.width - 1, c.height - 1));
            // The column just right of the picture must stay unpainted; the widths stay below 8,
            // so it lies within the target.
            EXPECT_EQ(target.At(c.width, 0), kMarker);
        }
    }
}

}  // namespace
}  // namespace hv
