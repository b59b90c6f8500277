#include "skin/PropertyBag.hpp"

#include <gtest/gtest.h>

#include <optional>

namespace hv {
namespace {

std::string Narrow(std::u16string_view text) {
    std::string out;
    for (char16_t c : text) out.push_back(c < 0x80 ? static_cast<char>(c) : '?');
    return out;
}

const FontDescription kTahoma{u"Tahoma", 825, false};

TEST(PropertyBagTest, KeysMatchWithoutCaseAndReadsKeepTheirType) {
    PropertyBag bag;
    bag.Write(u"Style", 3, 1);
    bag.Write(u"ONTOP", true, false);
    bag.Write(u"Path", u"C:\\Skins\\Skin20.dll", u"");
    bag.Write(u"BackColor", Colour{14450266}, Colour{0x80000012});
    bag.Write(u"Font", kTahoma, FontDescription{u"Arial", 900, false});

    EXPECT_EQ(bag.Read(u"style", 1), 3);
    EXPECT_EQ(bag.Read(u"STYLE", 1), 3);
    EXPECT_TRUE(bag.Read(u"ontop", false));
    EXPECT_EQ(bag.Read(u"path", u""), u"C:\\Skins\\Skin20.dll");
    EXPECT_EQ(bag.Read(u"backcolor", Colour{0}), Colour{14450266});
    EXPECT_EQ(bag.Read(u"font", FontDescription{}), kTahoma);

    // Absent, or present with another type: the default.
    EXPECT_EQ(bag.Read(u"Movable", true), true);
    EXPECT_EQ(bag.Read(u"Style", false), false);
    EXPECT_EQ(bag.Read(u"ONTOP", 7), 7);
    EXPECT_EQ(bag.Read(u"BackColor", 5), 5);
    EXPECT_EQ(bag.Read(u"Style", Colour{9}), Colour{9});
    EXPECT_EQ(bag.Read(u"Font", u"none"), u"none");

    // A write under another spelling replaces the value in its place.
    bag.Write(u"style", 4, 1);
    EXPECT_EQ(bag.Read(u"Style", 1), 4);
    ASSERT_EQ(bag.Entries().size(), 5u);
    EXPECT_EQ(bag.Entries()[0].key, u"Style");
}

TEST(PropertyBagTest, DefaultsAreNotStoredAndDropAnEarlierValue) {
    PropertyBag bag;
    bag.Write(u"Movable", true, true);
    bag.Write(u"Path", u"", u"");
    EXPECT_TRUE(bag.Entries().empty());

    bag.Write(u"Style", 3, 1);
    bag.Write(u"Movable", false, true);
    bag.Write(u"Style", 1, 1);
    ASSERT_EQ(bag.Entries().size(), 1u);
    EXPECT_EQ(bag.Entries()[0].key, u"Movable");
    EXPECT_EQ(bag.Read(u"Style", 2), 2);

    // Keys are plain names; anything else could not be saved.
    bag.Write(u"Back Color", 1, 0);
    bag.Write(u"", 1, 0);
    bag.Write(u"Farbe\u00e9", 1, 0);
    EXPECT_EQ(bag.Entries().size(), 1u);
}

TEST(PropertyBagTest, TextFormWritesEachTypeAndReadsItBack) {
    PropertyBag bag;
    bag.Write(u"Path", u"D:\\工具\\Skins\\Skin20.dll", u"");
    bag.Write(u"Movable", false, true);
    bag.Write(u"Style", -2147483647 - 1, 1);
    bag.Write(u"BackColor", Colour{0x80000012}, Colour{0});
    bag.Write(u"ForeColor", Colour{0xFF}, Colour{0});
    bag.Write(u"Font", FontDescription{u"Trebuchet MS", 1125, true}, kTahoma);
    bag.Write(u"Small", FontDescription{u"Tahoma", 850, false}, kTahoma);
    bag.Write(u"Whole", FontDescription{u"Tahoma", 900, false}, kTahoma);

    EXPECT_EQ(bag.ToText(),
              u"Path = \"D:\\\\工具\\\\Skins\\\\Skin20.dll\"\r\n"
              u"Movable = False\r\n"
              u"Style = -2147483648\r\n"
              u"BackColor = &H80000012\r\n"
              u"ForeColor = &HFF\r\n"
              u"Font = Font \"Trebuchet MS\" 11.25 Bold\r\n"
              u"Small = Font \"Tahoma\" 8.5\r\n"
              u"Whole = Font \"Tahoma\" 9\r\n");

    const PropertyBagText back = PropertyBag::FromText(bag.ToText());
    EXPECT_TRUE(back.badLines.empty());
    EXPECT_EQ(back.bag, bag);
}

TEST(PropertyBagTest, TextsSurviveEscapingWhateverTheyHold) {
    const std::u16string texts[] = {
        u"say \"hi\" \\ back",
        u"two\r\nlines\tand a tab",
        std::u16string(u"nul\0inside", 10),
        u"\u007f\u0001",
        u"pair \U0001F600 kept",
        std::u16string(1, char16_t{0xD800}) + u"lone high",
        u"lone low" + std::u16string(1, char16_t{0xDC00}),
        u"调用 SystemParametersInfo 失败",
        u"",
    };
    for (const auto& text : texts) {
        SCOPED_TRACE(Narrow(text));
        PropertyBag bag;
        bag.Write(u"Text", text, u"-");
        const std::u16string form = bag.ToText();
        // One line: nothing inside the value can break it.
        EXPECT_EQ(form.find(u'\n'), form.size() - 1);
        const PropertyBagText back = PropertyBag::FromText(form);
        EXPECT_TRUE(back.badLines.empty());
        EXPECT_EQ(back.bag.Read(u"Text", u"-"), text);
    }
}

struct LineCase {
    std::u16string_view line;
    std::optional<PropertyValue> value;  // nullopt: the line is skipped as bad
};

TEST(PropertyBagTest, FromTextTakesEachValueFormAndSkipsBadLines) {
    const LineCase cases[] = {
        {u"K = \"a\"", PropertyValue(std::u16string(u"a"))},
        {u"\t k=\"\\u4E2D\\u00e9\"  ", PropertyValue(std::u16string(u"中é"))},
        {u"K = tRUE", PropertyValue(true)},
        {u"K = FALSE", PropertyValue(false)},
        {u"K = 0042", PropertyValue(std::int32_t{42})},
        {u"K = 2147483647", PropertyValue(std::int32_t{2147483647})},
        {u"K = -2147483648", PropertyValue(std::int32_t{-2147483647 - 1})},
        {u"K = &hffFFffFF", PropertyValue(Colour{0xFFFFFFFF})},
        {u"K = &H0", PropertyValue(Colour{0})},
        {u"K = font \"Tahoma\"\t8.25 bold", PropertyValue(FontDescription{u"Tahoma", 825, true})},
        {u"K = Font \"\" 0", PropertyValue(FontDescription{u"", 0, false})},
        {u"K = Font \"Tahoma\" 8.2", PropertyValue(FontDescription{u"Tahoma", 820, false})},
        {u"K = Font \"Tahoma\" -1.5", PropertyValue(FontDescription{u"Tahoma", -150, false})},
        {u"K = 2147483648", std::nullopt},
        {u"K = -2147483649", std::nullopt},
        {u"K = 99999999999999999999999", std::nullopt},
        {u"K = -", std::nullopt},
        {u"K = 1 2", std::nullopt},
        {u"K = &H", std::nullopt},
        {u"K = &H123456789", std::nullopt},
        {u"K = &HFG", std::nullopt},
        {u"K = 12x", std::nullopt},
        {u"K = \"open", std::nullopt},
        {u"K = \"bad \\q escape\"", std::nullopt},
        {u"K = \"short \\u12\"", std::nullopt},
        {u"K = \"trailing\\", std::nullopt},
        {u"K = \"a\" \"b\"", std::nullopt},
        {u"K = Yes", std::nullopt},
        {u"K = ", std::nullopt},
        {u"K \"a\"", std::nullopt},
        {u"= 1", std::nullopt},
        {u"K-2 = 1", std::nullopt},
        {u"K = Font Tahoma 8", std::nullopt},
        {u"K = Font \"Tahoma\"8", std::nullopt},
        {u"K = Font \"Tahoma\" 8.255", std::nullopt},
        {u"K = Font \"Tahoma\" 8.", std::nullopt},
        {u"K = Font \"Tahoma\" 8 Italic", std::nullopt},
        {u"K = Font \"Tahoma\" 21474837", std::nullopt},
        {u"K = Font \"Tahoma\" --8", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(Narrow(c.line));
        const PropertyBagText parsed = PropertyBag::FromText(c.line);
        if (c.value) {
            EXPECT_TRUE(parsed.badLines.empty());
            const PropertyValue* found = parsed.bag.Find(u"K");
            ASSERT_NE(found, nullptr);
            EXPECT_EQ(*found, *c.value);
        } else {
            EXPECT_EQ(parsed.badLines, std::vector<std::size_t>{1});
            EXPECT_TRUE(parsed.bag.Entries().empty());
        }
    }
}

TEST(PropertyBagTest, FromTextReadsAStoredFormAroundItsBadLines) {
    const PropertyBagText parsed = PropertyBag::FromText(
        u"# caption bar of the main window\r\n"
        u"\r\n"
        u"style = 3\r\n"
        u"font = Font \"Tahoma\" 8.25\r\n"
        u"broken line\n"
        u"   \t\n"
        u"backcolor = &HDC7E5A\r\n"
        u"STYLE = 0\n"
        u"path = \"last line without an end\"");
    EXPECT_EQ(parsed.badLines, std::vector<std::size_t>{5});
    EXPECT_EQ(parsed.bag.Read(u"Style", 1), 0);
    EXPECT_EQ(parsed.bag.Read(u"Font", FontDescription{}), kTahoma);
    EXPECT_EQ(parsed.bag.Read(u"BackColor", Colour{}), Colour{14450266});
    EXPECT_EQ(parsed.bag.Read(u"Path", u""), u"last line without an end");
    EXPECT_EQ(parsed.bag.Entries().size(), 4u);
}

}  // namespace
}  // namespace hv
