/*
 * Builds a skin bag in memory, turns it into file bytes with SkinFileBytes, writes those into a
 * scratch folder and checks what LoadSkinBag and the picture functions give back. FullBag supplies
 * the entries and PictureOf reads a bitmap's pixels, so a round trip compares whole pictures.
 * Broken and oversized files must give an empty bag. The later tests cover who owns a bitmap, what
 * a holder keeps after a failed read, and the skin in the build tree.
 */
#include "skin/SkinFile_win.hpp"

#include <windows.h>

#include <gtest/gtest.h>

#include <vector>

#include "runtime/LongPath.hpp"
#include "runtime/ScopedWin.hpp"
#include "runtime/WideText_win.hpp"
#include "skin/SkinBagKeys.hpp"
#include "tests/support/TestFiles_win.hpp"

namespace hv {
namespace {

using testing::ScratchFolder;
using Bytes = std::vector<std::uint8_t>;

// Pixels are four bytes in the order blue, green, red, alpha. The values wrap at 256 and the seed
// shifts only the blue byte: with seed 3, pixel 2 is 5, 6, 253, 255.
SkinPicture Pattern(std::int32_t width, std::int32_t height, std::uint8_t seed) {
    SkinPicture p{width, height, Bytes(static_cast<std::size_t>(width * height) * 4)};
    for (std::size_t i = 0; i < p.pixels.size() / 4; ++i) {
        p.pixels[4 * i] = static_cast<std::uint8_t>(seed + i);
        p.pixels[4 * i + 1] = static_cast<std::uint8_t>(3 * i);
        p.pixels[4 * i + 2] = static_cast<std::uint8_t>(255 - i);
        p.pixels[4 * i + 3] = 0xFF;
    }
    return p;
}

// A bag with every entry of a skin, each picture of its own size.
SkinBag FullBag() {
    SkinBag bag;
    // The first picture is 1 x 2, the next 2 x 3, so a picture stored under the wrong key shows up
    // by its size. The numbers carry on from the same counter, which keeps them distinct too.
    std::int32_t n = 1;
    for (std::u16string_view key : kSkinPictureKeys) {
        bag.SetPicture(std::string(key.begin(), key.end()), Pattern(n, n + 1, static_cast<std::uint8_t>(n)));
        ++n;
    }
    for (const SkinNumberKey& k : kSkinNumberKeys) bag.SetNumber(std::string(k.key.begin(), k.key.end()), ++n);
    return bag;
}

// The picture of a bitmap, read back through GetDIBits.
SkinPicture PictureOf(HBITMAP bitmap) {
    BITMAP description{};
    if (::GetObjectW(bitmap, sizeof description, &description) != sizeof description) return {};
    SkinPicture p{description.bmWidth, description.bmHeight, {}};
    p.pixels.resize(static_cast<std::size_t>(p.width) * static_cast<std::size_t>(p.height) * 4);
    BITMAPINFO info{};
    // The negative height asks for rows from the top, the order in which SkinPicture holds them.
    info.bmiHeader = {sizeof info.bmiHeader, p.width, -p.height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    const ScopedWindowDc screen;
    // GetDIBits needs a bitmap that is not selected into a device context, so pass only free ones.
    // Fewer rows than asked for gives an empty picture, which matches no entry of FullBag.
    const int rows = ::GetDIBits(screen.Get(), bitmap, 0, static_cast<UINT>(p.height), p.pixels.data(), &info,
                                 DIB_RGB_COLORS);
    return rows == p.height ? p : SkinPicture{};
}

// Both number reads are tried on each number key, whatever its width, since an empty bag must
// refuse them all.
void ExpectEveryReadFails(const SkinBag& bag) {
    EXPECT_TRUE(bag.Empty());
    for (std::u16string_view key : kSkinPictureKeys) EXPECT_EQ(ReadSkinBitmap(bag, key), nullptr);
    for (const SkinNumberKey& k : kSkinNumberKeys) {
        EXPECT_FALSE(bag.ReadInt16(k.key));
        EXPECT_FALSE(bag.ReadColor(k.key));
    }
}

// A file of the given size whose first bytes are `start`; the rest is a hole.
std::u16string SparseFile(const ScratchFolder& scratch, const std::u16string& name, const Bytes& start,
                          std::int64_t size) {
    const std::u16string path = scratch.Write(name, start);
    // Opened with no sharing, so the handle has to be closed before the file is loaded; ScopedFile
    // does that on return.
    ScopedFile file(::CreateFileW(W(path), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr));
    LARGE_INTEGER at{};
    at.QuadPart = size;
    EXPECT_TRUE(::SetFilePointerEx(file.Get(), at, nullptr, FILE_BEGIN) && ::SetEndOfFile(file.Get()));
    return path;
}

TEST(SkinFileTest, UnusableFilesGiveABagWhoseReadsAllFail) {
    ScratchFolder scratch;
    const Bytes good = SkinFileBytes(FullBag());
    const Bytes cut(good.begin(), good.end() - 1);
    Bytes otherVersion = good;
    // Only the byte at offset 4 differs from the good file.
    otherVersion[4] = 2;
    struct Case {
        const char* name;
        std::u16string path;
    };
    // The oversized file starts with the good bytes and is one byte over the limit, so its size
    // alone must get it refused. The device opens without being a disk file, which tests the file
    // type check.
    const Case cases[] = {
        {"missing file", scratch.Join(u"Skin20.dll")},
        {"missing folder", scratch.Join(u"Absent\\Skin20.dll")},
        {"a folder", scratch.MakeFolder(u"Skins")},
        {"empty file", scratch.Write(u"empty.dll", {})},
        {"garbage", scratch.Write(u"garbage.dll", testing::PatternBytes(40000))},
        {"cut by one byte", scratch.Write(u"cut.dll", cut)},
        {"other version", scratch.Write(u"version.dll", otherVersion)},
        {"over 64 MiB", SparseFile(scratch, u"huge.dll", good, static_cast<std::int64_t>(kMaxSkinFileBytes) + 1)},
        {"a device", u"\\\\.\\NUL"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ExpectEveryReadFails(LoadSkinBag(c.path));
    }
}

TEST(SkinFileTest, GoodFileGivesEveryEntry) {
    ScratchFolder scratch;
    const SkinBag expected = FullBag();
    const Bytes good = SkinFileBytes(expected);
    struct Case {
        const char* name;
        std::u16string path;
    };
    // The file of exactly 64 MiB shows that the limit is inclusive and that bytes after the skin's
    // content do no harm. The long name has 254 characters, so with its folder the path passes
    // MAX_PATH and loads only in extended-length form.
    const Case cases[] = {
        {"plain", scratch.Write(u"Skin20.dll", good)},
        {"64 MiB exactly", SparseFile(scratch, u"big.dll", good, static_cast<std::int64_t>(kMaxSkinFileBytes))},
        {"long path", scratch.Write(std::u16string(250, u'l') + u".dll", good)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const SkinBag bag = LoadSkinBag(c.path);
        EXPECT_EQ(bag.Keys(), expected.Keys());
        for (std::u16string_view key : kSkinPictureKeys) {
            HBITMAP bitmap = ReadSkinBitmap(bag, key);
            ASSERT_NE(bitmap, nullptr);
            EXPECT_EQ(PictureOf(bitmap), expected.ReadPicture(key));
            ::DeleteObject(bitmap);
        }
        for (const SkinNumberKey& k : kSkinNumberKeys) EXPECT_EQ(bag.ReadInt16(k.key), expected.ReadInt16(k.key));
    }
}

TEST(SkinFileTest, FileOpenForWritingElsewhereStillReads) {
    ScratchFolder scratch;
    const std::u16string path = scratch.Write(u"Skin20.dll", SkinFileBytes(FullBag()));
    // The writer shares everything, but its write access still makes an open fail unless the
    // loader shares writing as well.
    ScopedFile writer(::CreateFileW(W(path), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                    nullptr, OPEN_EXISTING, 0, nullptr));
    ASSERT_TRUE(writer);
    EXPECT_EQ(LoadSkinBag(path).Size(), kSkinPictureKeys.size() + kSkinNumberKeys.size());
}

TEST(SkinFileTest, EveryReadGivesANewBitmapOfItsOwn) {
    const SkinBag bag = FullBag();
    HBITMAP first = ReadSkinBitmap(bag, u"CLOSE");
    // The same entry in lower case: key lookup ignores case.
    HBITMAP second = ReadSkinBitmap(bag, u"close");
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(first, second);
    ::DeleteObject(first);
    // GetObjectType gives 0 for a handle that is no longer valid. The second bitmap must keep its
    // pixels after the first is deleted.
    EXPECT_EQ(::GetObjectType(first), 0u);
    EXPECT_EQ(PictureOf(second), bag.ReadPicture(u"CLOSE"));
    ::DeleteObject(second);
}

TEST(SkinFileTest, FailedPictureReadLeavesTheHolderAlone) {
    SkinBag bag = FullBag();
    bag.SetNumber("NOTAPICTURE", 1);
    Skin_clsBitmap holder;
    ASSERT_TRUE(LoadSkinPicture(holder, bag, u"TOPLEFT"));
    const SkinPicture topLeft = *bag.ReadPicture(u"TOPLEFT");
    HDC surface = holder.hdc();
    HGDIOBJ shown = ::GetCurrentObject(surface, OBJ_BITMAP);
    // A missing key, a key that holds a number and an empty key. Each must leave the surface, its
    // selected bitmap and the width as TOPLEFT set them.
    for (std::u16string_view key : {u"MISSING", u"NOTAPICTURE", u""}) {
        EXPECT_FALSE(LoadSkinPicture(holder, bag, key));
        EXPECT_EQ(holder.hdc(), surface);
        EXPECT_EQ(::GetCurrentObject(surface, OBJ_BITMAP), shown);
        EXPECT_EQ(holder.Width(), topLeft.width);
    }
    ASSERT_TRUE(LoadSkinPicture(holder, bag, u"CLOSE"));
    EXPECT_EQ(holder.Width(), bag.ReadPicture(u"CLOSE")->width);
    // The holder owns the bitmap it shows, so a successful load deletes the one before it. Code
    // outside must not keep that handle.
    EXPECT_EQ(::GetObjectType(shown), 0u);
}

// The skin the build placed in the distribution tree, read as the program
// reads it.
TEST(SkinFileTest, DistributedSkinIsUsable) {
    const std::u16string path = testing::BuildTreePath(HV_DEFAULT_SKIN);
    WIN32_FILE_ATTRIBUTE_DATA facts{};
    ASSERT_TRUE(::GetFileAttributesExW(W(path), GetFileExInfoStandard, &facts));
    EXPECT_EQ(facts.nFileSizeHigh, 0u);
    // The same threshold as SkinFileUsable: 30720 bytes give 30, 30719 give 29. The low half is
    // the whole length only because the high half was checked to be 0.
    EXPECT_GE(facts.nFileSizeLow / 1024, 30u);
    const SkinBag bag = LoadSkinBag(path);
    for (std::u16string_view key : kSkinPictureKeys) {
        SCOPED_TRACE(std::string(key.begin(), key.end()));
        Skin_clsBitmap holder;
        EXPECT_TRUE(LoadSkinPicture(holder, bag, key));
        EXPECT_GT(holder.Width(), 0);
    }
    for (const SkinNumberKey& k : kSkinNumberKeys) {
        SCOPED_TRACE(std::string(k.key.begin(), k.key.end()));
        // Each number is read at the width its key declares.
        EXPECT_TRUE(k.width == SkinNumberWidth::Int16 ? bag.ReadInt16(k.key).has_value()
                                                      : bag.ReadColor(k.key).has_value());
    }
}

}  // namespace
}  // namespace hv
