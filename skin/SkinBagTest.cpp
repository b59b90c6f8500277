#include "skin/SkinBag.hpp"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

namespace hv {
namespace {

using Bytes = std::vector<std::uint8_t>;

void Put32(Bytes& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}
void Put16(Bytes& out, std::uint16_t v) {
    out.push_back(static_cast<std::uint8_t>(v));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
}
Bytes Number(std::int64_t v) {
    Bytes out;
    for (int i = 0; i < 8; ++i) out.push_back(static_cast<std::uint8_t>(static_cast<std::uint64_t>(v) >> (8 * i)));
    return out;
}

struct RawEntry {
    std::uint8_t kind;
    std::string key;
    Bytes value;
};

// Saved content written by hand, so the tests do not lean on Serialize.
Bytes Content(const std::vector<RawEntry>& entries, std::int64_t count = -1) {
    Bytes out{'H', 'V', 'S', 'B'};
    Put32(out, static_cast<std::uint32_t>(count < 0 ? static_cast<std::int64_t>(entries.size()) : count));
    for (const RawEntry& e : entries) {
        out.push_back(e.kind);
        out.push_back(static_cast<std::uint8_t>(e.key.size()));
        out.insert(out.end(), e.key.begin(), e.key.end());
        Put32(out, static_cast<std::uint32_t>(e.value.size()));
        out.insert(out.end(), e.value.begin(), e.value.end());
    }
    return out;
}

Bytes File(const Bytes& content, std::uint32_t version = 1, std::uint64_t length = UINT64_MAX) {
    Bytes out{'H', 'V', 'S', 'K'};
    Put32(out, version);
    const std::uint64_t n = length == UINT64_MAX ? content.size() : length;
    Put32(out, static_cast<std::uint32_t>(n));
    Put32(out, static_cast<std::uint32_t>(n >> 32));
    out.insert(out.end(), content.begin(), content.end());
    return out;
}

struct DibHeader {
    std::uint32_t size = 40;
    std::int32_t width = 1;
    std::int32_t height = 1;
    std::uint16_t planes = 1;
    std::uint16_t bitCount = 24;
    std::uint32_t compression = 0;
    std::uint32_t imageSize = 0;
    std::uint32_t colorsUsed = 0;
};

Bytes Dib(const DibHeader& h, const Bytes& rows) {
    Bytes out;
    Put32(out, h.size);
    Put32(out, static_cast<std::uint32_t>(h.width));
    Put32(out, static_cast<std::uint32_t>(h.height));
    Put16(out, h.planes);
    Put16(out, h.bitCount);
    Put32(out, h.compression);
    Put32(out, h.imageSize);
    Put32(out, 0);
    Put32(out, 0);
    Put32(out, h.colorsUsed);
    Put32(out, 0);
    out.insert(out.end(), rows.begin(), rows.end());
    return out;
}

// 3 x 2, 24 bits, rows from the bottom: each row is 9 bytes padded to 12.
const Bytes kRows24 = {
    // bottom row: pixels (1,2,3) (4,5,6) (7,8,9)
    1, 2, 3, 4, 5, 6, 7, 8, 9, 0, 0, 0,
    // top row
    10, 11, 12, 13, 14, 15, 16, 17, 18, 0, 0, 0,
};
const SkinPicture kPicture24{3, 2, {10, 11, 12, 255, 13, 14, 15, 255, 16, 17, 18, 255,  //
                                    1, 2, 3, 255, 4, 5, 6, 255, 7, 8, 9, 255}};

SkinPicture Gradient(std::int32_t w, std::int32_t h) {
    SkinPicture p{w, h, {}};
    for (std::int32_t i = 0; i < w * h * 4; ++i) p.pixels.push_back(static_cast<std::uint8_t>(i * 7 + 1));
    return p;
}

TEST(SkinBagTest, SavedFileReadsBackEveryEntry) {
    SkinBag bag;
    ASSERT_TRUE(bag.SetPicture("TOPLEFT", Gradient(5, 3)));
    ASSERT_TRUE(bag.SetPictureDib("CLOSE", Dib({.width = 3, .height = 2}, kRows24)));
    ASSERT_TRUE(bag.SetNumber("FROMTOP", -4));
    ASSERT_TRUE(bag.SetNumber("PARENTBACKCOLOR", 0x8000000F));

    const Bytes file = SkinFileBytes(bag);
    const SkinBag back = ParseSkinFile(file);
    EXPECT_EQ(back.Keys(), (std::vector<std::string>{"TOPLEFT", "CLOSE", "FROMTOP", "PARENTBACKCOLOR"}));
    EXPECT_EQ(back.ReadPicture(u"TOPLEFT"), Gradient(5, 3));
    EXPECT_EQ(back.ReadPicture(u"CLOSE"), kPicture24);
    EXPECT_EQ(back.ReadInt16(u"FROMTOP"), -4);
    EXPECT_EQ(back.ReadColor(u"PARENTBACKCOLOR"), 0x8000000Fu);
    // A bag read back saves the same bytes again.
    EXPECT_EQ(SkinFileBytes(back), file);
}

TEST(SkinBagTest, KeysMatchWithoutRegardToAsciiCaseOnly) {
    SkinBag bag;
    ASSERT_TRUE(bag.SetNumber("BackColor", 7));
    ASSERT_TRUE(bag.SetNumber("Kelvin", 8));
    const std::pair<std::u16string, bool> cases[] = {
        {u"BackColor", true},
        {u"backcolor", true},
        {u"BACKCOLOR", true},
        {u"BackColo", false},
        {u"BackColor ", false},
        {u"", false},
        // Unicode folds the Kelvin sign to "k"; keys are ASCII and must not.
        {u"\u212Aelvin", false},
        // A wide character whose low byte is "B" is not "B".
        {u"\u0142ackColor", false},
    };
    for (const auto& [key, found] : cases) {
        SCOPED_TRACE(std::string(key.begin(), key.end()));
        EXPECT_EQ(bag.ReadNumber(key).has_value(), found);
    }
    EXPECT_EQ(bag.ReadNumber(u"kELVIN"), 8);
}

TEST(SkinBagTest, ReadsFailForMissingKeysAndTheOtherKind) {
    SkinBag bag;
    ASSERT_TRUE(bag.SetPicture("MIN", Gradient(2, 2)));
    ASSERT_TRUE(bag.SetNumber("ICONSPACE", 2));
    EXPECT_FALSE(bag.ReadPicture(u"MAX"));
    EXPECT_FALSE(bag.ReadInt16(u"FROMRIGHT"));
    EXPECT_FALSE(bag.ReadPicture(u"ICONSPACE"));
    EXPECT_FALSE(bag.ReadInt16(u"MIN"));
    EXPECT_FALSE(bag.ReadColor(u"MIN"));
    EXPECT_FALSE(SkinBag{}.ReadPicture(u"MIN"));
}

TEST(SkinBagTest, NumbersAreTakenOnlyWhereTheyFit) {
    struct Case {
        std::int64_t value;
        std::optional<std::int16_t> int16;
        std::optional<std::uint32_t> color;
    };
    const Case cases[] = {
        {0, 0, 0u},
        {32767, 32767, 32767u},
        {32768, std::nullopt, 32768u},
        {-32768, -32768, std::nullopt},
        {-32769, std::nullopt, std::nullopt},
        {-1, -1, std::nullopt},
        {0xFFFFFF, std::nullopt, 0xFFFFFFu},
        {0x8000000F, std::nullopt, 0x8000000Fu},
        {0xFFFFFFFF, std::nullopt, 0xFFFFFFFFu},
        {0x100000000, std::nullopt, std::nullopt},
        {std::numeric_limits<std::int64_t>::max(), std::nullopt, std::nullopt},
        {std::numeric_limits<std::int64_t>::min(), std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        const SkinBag bag = SkinBag::Parse(Content({{2, "N", Number(c.value)}}));
        EXPECT_EQ(bag.ReadNumber(u"N"), c.value);
        EXPECT_EQ(bag.ReadInt16(u"N"), c.int16);
        EXPECT_EQ(bag.ReadColor(u"N"), c.color);
    }
}

TEST(SkinBagTest, FirstEntryOfAKeyWinsEvenWhenItCannotBeRead) {
    const SkinBag bag = SkinBag::Parse(Content({
        {2, "XOFFSET", Number(1)},
        {2, "xoffset", Number(2)},
        {1, "CLOSE", Bytes(10, 0)},  // a malformed picture claims its key
        {1, "Close", Dib({.width = 3, .height = 2}, kRows24)},
        {2, "YOFFSET", Bytes(4, 0)},  // a number must be 8 bytes
    }));
    EXPECT_EQ(bag.Keys(), (std::vector<std::string>{"XOFFSET", "CLOSE", "YOFFSET"}));
    EXPECT_EQ(bag.ReadInt16(u"XOFFSET"), 1);
    EXPECT_FALSE(bag.ReadPicture(u"CLOSE"));
    EXPECT_FALSE(bag.ReadInt16(u"YOFFSET"));
    // The saved bag keeps the rule: the left-out duplicates do not come back.
    const SkinBag again = SkinBag::Parse(bag.Serialize());
    EXPECT_EQ(again.Keys(), bag.Keys());
    EXPECT_EQ(again.ReadInt16(u"XOFFSET"), 1);
}

TEST(SkinBagTest, SettingAKeyAgainReplacesItsEntry) {
    SkinBag bag;
    ASSERT_TRUE(bag.SetNumber("FROMTOP", 3));
    ASSERT_TRUE(bag.SetPicture("fromtop", Gradient(1, 1)));
    EXPECT_EQ(bag.Keys(), std::vector<std::string>{"fromtop"});
    EXPECT_FALSE(bag.ReadInt16(u"FROMTOP"));
    EXPECT_EQ(bag.ReadPicture(u"FROMTOP"), Gradient(1, 1));
}

TEST(SkinBagTest, UnusableEntriesAreLeftOutAndTheRestKept) {
    const SkinBag bag = SkinBag::Parse(Content({
        {3, "FUTURE", Number(1)},
        {0, "NONE", Number(1)},
        {2, "", Number(1)},
        {2, "TWO WORDS", Number(1)},
        {2, "caf\xC3\xA9", Number(1)},
        {2, "KEPT", Number(5)},
    }));
    EXPECT_EQ(bag.Keys(), std::vector<std::string>{"KEPT"});
    EXPECT_EQ(bag.ReadInt16(u"KEPT"), 5);
}

TEST(SkinBagTest, PicturesDecodeByTheirRowOrderAndDepth) {
    const Bytes rows32 = {1, 2, 3, 4, 5, 6, 7, 8};  // 2 x 1
    struct Case {
        const char* name;
        Bytes dib;
        SkinPicture expected;
    };
    const Case cases[] = {
        {"24 bits, bottom-up, padded rows", Dib({.width = 3, .height = 2}, kRows24), kPicture24},
        {"24 bits, top-down", Dib({.width = 3, .height = -2}, kRows24),
         {3, 2, {1, 2, 3, 255, 4, 5, 6, 255, 7, 8, 9, 255, 10, 11, 12, 255, 13, 14, 15, 255, 16, 17, 18, 255}}},
        {"24 bits with the image size given", Dib({.width = 3, .height = 2, .imageSize = 24}, kRows24), kPicture24},
        {"32 bits keep their fourth byte", Dib({.width = 2, .height = 1, .bitCount = 32}, rows32),
         {2, 1, rows32}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(DecodeSkinDib(c.dib), c.expected);
    }
}

TEST(SkinBagTest, PicturesOutsideTheAcceptedFormAreRefused) {
    const Bytes six(6 * 4, 0);  // 24-bit 1 x 1 rows are 4 bytes: room for 6 rows
    struct Case {
        const char* name;
        Bytes dib;
    };
    const Case cases[] = {
        {"shorter than a header", Bytes(39, 0)},
        {"V5 header", Dib({.size = 124}, Bytes(4, 0))},
        {"zero width", Dib({.width = 0}, {})},
        {"negative width", Dib({.width = -1}, Bytes(4, 0))},
        {"too wide", Dib({.width = 4097, .height = 1, .bitCount = 32}, Bytes(4097 * 4, 0))},
        {"zero height", Dib({.height = 0}, {})},
        {"too high", Dib({.height = 4097}, Bytes(4097 * 4, 0))},
        {"too high, top-down", Dib({.height = -4097}, Bytes(4097 * 4, 0))},
        {"height of INT32_MIN", Dib({.height = std::numeric_limits<std::int32_t>::min()}, six)},
        {"two planes", Dib({.planes = 2}, Bytes(4, 0))},
        {"8 bits", Dib({.bitCount = 8}, Bytes(4, 0))},
        {"16 bits", Dib({.bitCount = 16}, Bytes(4, 0))},
        {"bit fields", Dib({.bitCount = 32, .compression = 3}, Bytes(4, 0))},
        {"colour table", Dib({.colorsUsed = 1}, Bytes(8, 0))},
        {"wrong image size", Dib({.imageSize = 3}, Bytes(4, 0))},
        {"one byte short", Dib({.height = 6}, Bytes(23, 0))},
        {"one byte over", Dib({.height = 6}, Bytes(25, 0))},
        {"unpadded rows", Dib({.width = 3, .height = 2}, Bytes(18, 0))},
        {"largest size, no pixels", Dib({.width = 4096, .height = 4096, .bitCount = 32}, {})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(DecodeSkinDib(c.dib));
        const SkinBag bag = SkinBag::Parse(Content({{1, "P", c.dib}}));
        EXPECT_EQ(bag.Size(), 1u);
        EXPECT_FALSE(bag.ReadPicture(u"P"));
        EXPECT_FALSE(SkinBag{}.SetPictureDib("P", c.dib));
    }
    EXPECT_TRUE(DecodeSkinDib(Dib({.height = 6}, six)));
}

TEST(SkinBagTest, BrokenFramingGivesAnEmptyBag) {
    const Bytes good = Content({{2, "A", Number(1)}, {1, "B", Dib({}, Bytes(4, 0))}});
    const auto patched = [&](std::size_t at, std::uint8_t v) {
        Bytes b = good;
        b[at] = v;
        return b;
    };
    Bytes trailing = good;
    trailing.push_back(0);
    Bytes valuePastEnd = Content({{2, "A", Number(1)}});
    valuePastEnd[11] = 9;  // value length 9, 8 bytes present
    struct Case {
        const char* name;
        Bytes content;
    };
    const Case cases[] = {
        {"nothing", {}},
        {"magic only", {'H', 'V', 'S', 'B'}},
        {"wrong magic", patched(0, 'X')},
        {"count above the bytes", Content({{2, "A", Number(1)}}, 2)},
        {"count below the bytes", Content({{2, "A", Number(1)}, {2, "B", Number(1)}}, 1)},
        {"too many entries", Content({}, 4097)},
        {"key past the end", patched(9, 200)},
        {"value past the end", valuePastEnd},
        {"a byte left over", trailing},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(SkinBag::Parse(c.content).Empty());
    }
    // Every cut of a good content is broken framing.
    for (std::size_t n = 0; n < good.size(); ++n) EXPECT_TRUE(SkinBag::Parse({good.data(), n}).Empty()) << n;
    EXPECT_EQ(SkinBag::Parse(good).Size(), 2u);
}

TEST(SkinBagTest, FileHeaderMustDescribeTheStoredBytes) {
    const Bytes content = Content({{2, "A", Number(1)}});
    Bytes magic = File(content);
    magic[3] = 'X';
    Bytes extra = File(content);
    extra.insert(extra.end(), {1, 2, 3});
    const Bytes exact = File(content);
    const Bytes cut(exact.begin(), exact.begin() + 15);
    struct Case {
        const char* name;
        Bytes file;
        bool readable;
    };
    const Case cases[] = {
        {"empty file", {}, false},
        {"header cut short", cut, false},
        {"wrong magic", magic, false},
        {"other version", File(content, 2), false},
        {"length past the end", File(content, 1, content.size() + 1), false},
        {"length near 2^64", File(content, 1, UINT64_MAX - 1), false},
        {"length short of the content", File(content, 1, content.size() - 1), false},
        {"bytes after the stored value", extra, true},
        {"exact", exact, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ParseSkinFile(c.file).ReadInt16(u"A").has_value(), c.readable);
    }
    for (std::size_t n = 0; n < exact.size(); ++n) EXPECT_TRUE(ParseSkinFile({exact.data(), n}).Empty()) << n;
}

TEST(SkinBagTest, SettersRefuseWhatCouldNotBeStored) {
    SkinBag bag;
    const std::string badKeys[] = {"", "TWO WORDS", std::string(256, 'K'), "caf\xC3\xA9", "TAB\t"};
    for (const std::string& key : badKeys) {
        SCOPED_TRACE(key);
        EXPECT_FALSE(bag.SetNumber(key, 1));
    }
    EXPECT_TRUE(bag.SetNumber(std::string(255, 'K'), 1));
    EXPECT_FALSE(bag.SetPicture("P", SkinPicture{0, 0, {}}));
    EXPECT_FALSE(bag.SetPicture("P", SkinPicture{4097, 1, Bytes(4097 * 4, 0)}));
    EXPECT_FALSE(bag.SetPicture("P", SkinPicture{2, 2, Bytes(15, 0)}));
    EXPECT_EQ(bag.Size(), 1u);
}

TEST(SkinBagTest, HoldsAtMostTheEntryLimit) {
    SkinBag bag;
    for (std::size_t i = 0; i < kMaxSkinEntries; ++i) ASSERT_TRUE(bag.SetNumber("K" + std::to_string(i), 1));
    EXPECT_FALSE(bag.SetNumber("ONEMORE", 1));
    EXPECT_TRUE(bag.SetNumber("K0", 2));  // replacing is still allowed
    EXPECT_EQ(SkinBag::Parse(bag.Serialize()).Size(), kMaxSkinEntries);
}

}  // namespace
}  // namespace hv
