/*
 * Tests the way from manifest text and .bmp bytes to a filled SkinBag, the checks made on a
 * finished skin, and the default skin that the build produced. The first tests make their input in
 * memory or in a temporary folder: BmpFile gives a tiny bitmap and CompleteSkin a skin that
 * passes, and the cases then spoil one thing at a time. DefaultSkinTest reads the real skin file
 * instead and compares its pixels with one another and with the project's colours.
 */
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

#include "skin/SkinBagKeys.hpp"
#include "tools/skinbuild/BmpFile.hpp"
#include "tools/skinbuild/Manifest.hpp"
#include "tools/skinbuild/SkinCheck.hpp"

namespace hv::skinbuild {
namespace {

using Bytes = std::vector<std::uint8_t>;
using Kind = ManifestEntry::Kind;

// The message of the fault, or an empty string when the text parses; an empty result contains none
// of the expected messages, so a fault that goes unnoticed fails the test.
std::string ErrorOf(std::string_view text) {
    try {
        ParseManifest(text);
    } catch (const BuildError& e) {
        return e.what();
    }
    return "";
}

// Covers both line endings, tabs and repeated blanks, signs, hexadecimal and the two ends of the
// 64-bit range.
TEST(SkinBuildTest, ManifestLinesBecomeEntries) {
    const std::string text =
        "# comment\r\n"
        "\r\n"
        "picture TOPLEFT TOPLEFT.bmp\r\n"
        "  number\tFROMTOP   4  \n"
        "number A -32768\n"
        "number B 0xFFFFFF\n"
        "number C +7\n"
        "number D -0x10\n"
        "number E 9223372036854775807\n"
        "number F -9223372036854775808\n"
        "    # indented comment\n"
        "picture CLOSE sub/close.bmp";  // no newline at the end
    const std::vector<ManifestEntry> entries = ParseManifest(text);
    struct Expected {
        Kind kind;
        const char* key;
        const char* file;
        std::int64_t number;
        int line;
    };
    const Expected expected[] = {
        {Kind::Picture, "TOPLEFT", "TOPLEFT.bmp", 0, 3},
        {Kind::Number, "FROMTOP", "", 4, 4},
        {Kind::Number, "A", "", -32768, 5},
        {Kind::Number, "B", "", 0xFFFFFF, 6},
        {Kind::Number, "C", "", 7, 7},
        {Kind::Number, "D", "", -16, 8},
        {Kind::Number, "E", "", std::numeric_limits<std::int64_t>::max(), 9},
        {Kind::Number, "F", "", std::numeric_limits<std::int64_t>::min(), 10},
        {Kind::Picture, "CLOSE", "sub/close.bmp", 0, 12},
    };
    // Stops the test on a wrong count, since the loop indexes both lists by the same i.
    ASSERT_EQ(entries.size(), std::size(expected));
    for (std::size_t i = 0; i < entries.size(); ++i) {
        SCOPED_TRACE(expected[i].key);
        EXPECT_EQ(entries[i].kind, expected[i].kind);
        EXPECT_EQ(entries[i].key, expected[i].key);
        EXPECT_EQ(entries[i].file, expected[i].file);
        // The number means nothing for a picture entry, so it is compared for number entries only.
        if (expected[i].kind == Kind::Number) {
            EXPECT_EQ(entries[i].number, expected[i].number);
        }
        EXPECT_EQ(entries[i].line, expected[i].line);
    }
}

TEST(SkinBuildTest, ManifestFaultsNameTheirLine) {
    // Each text goes with a part of the message it must cause. The three numbers without a line in
    // their message lie one step outside the range: 9223372036854775808 and 0x8000000000000000 are
    // the same value, one above the maximum, and -9223372036854775809 is one below the minimum.
    // The last two cases show that keys collide whatever their case and kind.
    const std::pair<const char*, const char*> cases[] = {
        {"image A a.bmp", "line 1: unknown word"},
        {"\npicture A", "line 2: picture takes a key and one value"},
        {"number A 1 2", "line 1: number takes"},
        {"number A 12x", "line 1: \"12x\" is not"},
        {"number A 0x", "line 1: \"0x\" is not"},
        {"number A --1", "line 1: \"--1\" is not"},
        {"number A -+1", "line 1: \"-+1\" is not"},
        {"number A 9223372036854775808", "is not a 64-bit integer"},
        {"number A -9223372036854775809", "is not a 64-bit integer"},
        {"number A 0x8000000000000000", "is not a 64-bit integer"},
        {"number caf\xC3\xA9 1", "is not a valid key"},
        {"number BackColor 1\n# x\nnumber BACKCOLOR 2", "line 3: key BACKCOLOR appears twice"},
        {"number CLOSE 1\npicture close c.bmp", "line 2: key close appears twice"},
    };
    for (const auto& [text, message] : cases) {
        SCOPED_TRACE(text);
        EXPECT_NE(ErrorOf(text).find(message), std::string::npos) << ErrorOf(text);
    }
}

void Put32(Bytes& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

// A 2 x 2 24-bit file, rows from the bottom, pixels after a gap of `gap` bytes.
Bytes BmpFile(std::uint32_t gap, std::size_t rowBytes = 16) {
    // Two rows of 8 bytes, 6 for the pixels and 2 of padding, make the default of 16; other values
    // of `rowBytes` cut the rows short or add bytes after them.
    Bytes out{'B', 'M'};
    // The file size is left at 0, as DecodeBmpFile goes by the length of the bytes it is given.
    Put32(out, 0);
    Put32(out, 0);
    // 54 is the 14-byte file header plus the 40-byte info header.
    Put32(out, 54 + gap);
    Put32(out, 40);
    Put32(out, 2);
    Put32(out, 2);
    Put32(out, 1 | 24u << 16);
    // Compression, image size, two resolutions and two colour counts, which completes the 40
    // bytes.
    for (int i = 0; i < 6; ++i) Put32(out, 0);
    // The filler differs from every pixel byte, so a reader that ignored the offset would get
    // other colours.
    out.resize(out.size() + gap, 0xEE);
    // Counting up from 1 gives each byte its own value, so swapped rows or channels show.
    for (std::size_t i = 0; i < rowBytes; ++i) out.push_back(static_cast<std::uint8_t>(i + 1));
    return out;
}

TEST(SkinBuildTest, BmpFilesAreReadFromTheirPixelOffset) {
    // Rows: bottom (1 2 3)(4 5 6) pad pad, top (9 10 11)(12 13 14) pad pad.
    const SkinPicture expected{2, 2, {9, 10, 11, 255, 12, 13, 14, 255, 1, 2, 3, 255, 4, 5, 6, 255}};
    // Starts from a good file and breaks only the first letter of its mark.
    Bytes notBm = BmpFile(0);
    notBm[0] = 'X';
    Bytes offsetPastEnd = BmpFile(0);
    // Byte 10 is the low byte of the pixel offset. It becomes 255, while the file has 54 + 16 = 70
    // bytes.
    offsetPastEnd[10] = 0xFF;
    const Bytes whole = BmpFile(0);
    // The offset of 54 now equals the file's size, so it passes the offset check; the file is
    // refused because no bytes are left for the rows.
    const Bytes headerOnly(whole.begin(), whole.begin() + 54);
    struct Case {
        const char* name;
        Bytes file;
        bool readable;
    };
    // The rows need 16 bytes: with 18 the last two are ignored, with 15 the file is refused.
    const Case cases[] = {
        {"pixels right after the header", BmpFile(0), true},
        {"a gap before the pixels", BmpFile(12), true},
        {"bytes after the pixels", BmpFile(0, 18), true},
        {"rows cut short", BmpFile(0, 15), false},
        {"not a bitmap file", notBm, false},
        {"pixel offset past the end", offsetPastEnd, false},
        {"header only", headerOnly, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto picture = DecodeBmpFile(c.file);
        // Must stop the test on a mismatch only; a case that is rightly unreadable goes on without
        // a picture to compare.
        ASSERT_EQ(picture.has_value(), c.readable);
        if (picture) {
            EXPECT_EQ(*picture, expected);
        }
    }
}

// Uses real files, because BuildSkinBag reads from disk and resolves relative names against the
// folder it is given.
TEST(SkinBuildTest, PictureFilesAreFoundBesideTheManifest) {
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "hv-skinbuild-test";
    // An earlier run that broke off may have left files here, and missing.bmp must not exist.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir / "sub");
    const Bytes file = BmpFile(0);
    // The stream is a temporary, closed at the end of this statement, so the file is complete
    // before it is read below.
    std::ofstream(dir / "sub" / "a.bmp", std::ios::binary)
        .write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
    std::ofstream(dir / "junk.bmp") << "junk";

    const SkinBag bag = BuildSkinBag(ParseManifest("picture A sub/a.bmp\nnumber N 3\n"), dir);
    // Both sides are optionals. BmpFilesAreReadFromTheirPixelOffset already holds this file to be
    // readable, so equality means the same picture and not two failures.
    EXPECT_EQ(bag.ReadPicture(u"A"), DecodeBmpFile(file));
    EXPECT_EQ(bag.ReadInt16(u"N"), 3);
    // The missing file fails on reading. The junk file is read, but its 4 bytes are fewer than the
    // headers need. The first case also shows that the line number survives from parsing to
    // building.
    const std::pair<const char*, const char*> faults[] = {
        {"number N 1\npicture A missing.bmp", "line 2: cannot read"},
        {"picture A junk.bmp", "line 1: "},
    };
    for (const auto& [text, message] : faults) {
        SCOPED_TRACE(text);
        std::string error;
        try {
            BuildSkinBag(ParseManifest(text), dir);
        } catch (const BuildError& e) {
            error = e.what();
        }
        EXPECT_NE(error.find(message), std::string::npos) << error;
    }
    std::filesystem::remove_all(dir);
}

// Every byte is 0x80, as the checks tested with it concern sizes and not colours.
SkinPicture Solid(std::int32_t w, std::int32_t h) {
    return {w, h, Bytes(static_cast<std::size_t>(w * h) * 4, 0x80)};
}

// A skin that passes every check: buttons 20 x 16 in a 24-pixel bar. One
// picture can be left out.
SkinBag CompleteSkin(std::u16string_view without = {}) {
    SkinBag bag;
    // Going through the shared key list keeps this skin complete when a key is added there, though
    // a new key gets the button size unless a rule below matches it.
    for (std::u16string_view key : kSkinPictureKeys) {
        if (key == without) continue;
        // The key list is UTF-16 while SetPicture takes narrow strings; copying unit by unit is
        // enough for ASCII keys.
        const std::string k(key.begin(), key.end());
        SkinPicture p = Solid(20, 16);
        if (k.starts_with("TOP")) p = Solid(k == "TOPMID" ? 40 : 6, 24);
        if (k.starts_with("LEFT") || k.starts_with("RIGHT")) p = Solid(4, 30);
        // Must come after the LEFT and RIGHT rule, which also matches LEFTBOT and RIGHTBOT and
        // would leave the corners 30 high instead of 4.
        if (k.ends_with("BOT") || k == "BOTTOM") p = Solid(k == "BOTTOM" ? 30 : 4, 4);
        bag.SetPicture(k, p);
    }
    // With FROMTOP at 4, a button covers rows 4 to 19 and so fits the 24-pixel bar.
    for (const SkinNumberKey& k : kSkinNumberKeys) bag.SetNumber(std::string(k.key.begin(), k.key.end()), 4);
    return bag;
}

TEST(SkinBuildTest, ChecksFindWhatTheFrameWouldDrawWrongly) {
    // The untouched skin must have no problems, or the cases below could find one that their
    // change did not cause.
    EXPECT_EQ(SkinProblems(CompleteSkin()), std::vector<std::string>{});
    struct Case {
        const char* name;
        std::function<void(SkinBag&)> change;
        const char* problem;
    };
    // Each change spoils one entry. 32768 is one above the largest 16-bit signed value. FROMTOP 9
    // puts a button's end at 9 + 16 = 25, one past the bar's 24 rows, and -1 starts it one row
    // above.
    const Case cases[] = {
        {"a picture missing", [](SkinBag& b) { b = CompleteSkin(u"ONTOP3"); }, "picture ONTOP3 is missing"},
        {"a number where a picture belongs", [](SkinBag& b) { b.SetNumber("RES3", 1); }, "picture RES3 is missing"},
        {"an offset beyond 16 bits", [](SkinBag& b) { b.SetNumber("ICONSPACE", 32768); },
         "number ICONSPACE is missing or does not fit 16 bits"},
        {"a negative colour", [](SkinBag& b) { b.SetNumber("BackColor", -1); },
         "number BackColor is missing or does not fit a 32-bit colour"},
        {"a pressed look of another size", [](SkinBag& b) { b.SetPicture("CLOSE2", Solid(21, 16)); },
         "CLOSE2 is 21 x 16 but must match CLOSE"},
        {"a restore look of another size", [](SkinBag& b) { b.SetPicture("RES1", Solid(20, 15)); },
         "RES1 is 20 x 15 but must match MAX"},
        {"a bar piece of another height", [](SkinBag& b) { b.SetPicture("TOPMID", Solid(40, 23)); },
         "TOPMID is 40 x 23 but must match TOPLEFT"},
        {"a side tile of another width", [](SkinBag& b) { b.SetPicture("RIGHTMID", Solid(5, 30)); },
         "RIGHTMID is 5 x 30 but must match RIGHTTOP"},
        {"a corner of another height", [](SkinBag& b) { b.SetPicture("LEFTBOT", Solid(4, 5)); },
         "LEFTBOT is 4 x 5 but must match BOTTOM"},
        {"buttons below the bar", [](SkinBag& b) { b.SetNumber("FROMTOP", 9); },
         "CLOSE at FROMTOP does not fit"},
        {"buttons above the bar", [](SkinBag& b) { b.SetNumber("FROMTOP", -1); }, "MIN at FROMTOP does not fit"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh skin for each case, so that changes do not add up.
        SkinBag bag = CompleteSkin();
        c.change(bag);
        const std::vector<std::string> problems = SkinProblems(bag);
        // One change may cause several problems, so it is enough that one of them holds the
        // expected words.
        bool found = false;
        for (const std::string& p : problems) found = found || p.find(c.problem) != std::string::npos;
        EXPECT_TRUE(found) << ::testing::PrintToString(problems);
    }
}

// The default skin as the build made it.
class DefaultSkinTest : public ::testing::Test {
protected:
    // Static because it runs while the fixture's members are still being initialised. A file that
    // cannot be opened gives no bytes.
    static Bytes FileBytes() {
        std::ifstream in(HV_DEFAULT_SKIN, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    // Must stay above bag_: members are initialised in the order they are declared, and bag_ is
    // parsed from these bytes.
    const Bytes file_ = FileBytes();
    const SkinBag bag_ = ParseSkinFile(file_);

    // Pixel (x, y) of a picture as red, green, blue.
    std::array<int, 3> Pixel(std::u16string_view key, int x, int y) const {
        // Dereferenced without a check, so the key must name a picture in the skin, and x and y
        // must lie inside it.
        const SkinPicture p = *bag_.ReadPicture(key);
        const std::uint8_t* at = p.pixels.data() + (static_cast<std::size_t>(y * p.width + x)) * 4;
        // The bytes are stored blue first, hence the reversed order.
        return {at[2], at[1], at[0]};
    }
};

TEST_F(DefaultSkinTest, IsCompleteAndLargeEnoughForTheHostsToUseIt) {
    // Whole units of 1024 bytes, so the file must have at least 30720.
    EXPECT_GE(file_.size() / 1024, 30u);
    EXPECT_EQ(SkinProblems(bag_), std::vector<std::string>{});
    // SkinProblems looks for what is missing or wrong; the count also shows that the skin has no
    // entries beyond the known keys.
    EXPECT_EQ(bag_.Size(), kSkinPictureKeys.size() + kSkinNumberKeys.size());
    EXPECT_EQ(bag_.ReadColor(u"FORECOLOR"), 0xFFFFFFu);
}

TEST_F(DefaultSkinTest, ButtonsSitOnTheBarWithoutASeam) {
    // The normal looks show the bar's own face around the glyph: their outer
    // columns must equal the bar's rows they cover.
    const int fromTop = *bag_.ReadInt16(u"FROMTOP");
    // ONTOP3 is left out because its lit plate covers the bar's face, as do the pointer-over and
    // pressed looks.
    for (std::u16string_view key : {u"CLOSE", u"MAX", u"MIN", u"RES1", u"ONTOP1"}) {
        SCOPED_TRACE(std::string(key.begin(), key.end()));
        const SkinPicture button = *bag_.ReadPicture(key);
        // Row y of a button lies over row fromTop + y of the bar: with FROMTOP at 4, its row 0
        // must equal the bar's row 4.
        for (int y = 0; y < button.height; ++y) {
            // Two columns on each side are clear of the glyph. The bar's face does not change from
            // left to right, so TOPMID can be read at the same x.
            for (int x : {0, 1, button.width - 2, button.width - 1})
                EXPECT_EQ(Pixel(key, x, y), Pixel(u"TOPMID", x, fromTop + y)) << x << "," << y;
        }
    }
}

TEST_F(DefaultSkinTest, LooksFollowTheProjectColours) {
    // Row 14 is halfway down the 28-pixel bar, between the lighter top and the darker bottom of
    // the gradient.
    const auto [r, g, b] = Pixel(u"TOPMID", 0, 14);
    // The middle of the bar is close to red 0x5A, green 0x7E, blue 0xDC.
    EXPECT_NEAR(r, 0x5A, 12);
    // The gradient passes near the base colour here but need not hit it exactly, so each channel
    // may be off by 12.
    EXPECT_NEAR(g, 0x7E, 12);
    EXPECT_NEAR(b, 0xDC, 12);
    // Pointer over close turns its plate red; the borders are a darker blue.
    const auto [cr, cg, cb] = Pixel(u"CLOSE3", 3, 3);
    // (3, 3) is on the plate, inside its rounded corner and outside the cross. The plate's 0xE8,
    // 0x11, 0x23 gives a red of 232, and green and blue add up to 17 + 35 = 52.
    EXPECT_GT(cr, 200);
    EXPECT_LT(cg + cb, 100);
    // Column 2 avoids the darker outline in column 0, so this is the border's own colour.
    const auto [br, bg, bb] = Pixel(u"LEFTMID", 2, 0);
    EXPECT_LT(br + bg + bb, r + g + b);
    // Darker alone would also hold for grey; blue above red shows that the hue is kept.
    EXPECT_GT(bb, br);
}

}  // namespace
}  // namespace hv::skinbuild
