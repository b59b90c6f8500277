/*
 * Checks that stored text turns into properties with the defaults filled in, and that writing
 * leaves out what equals its default and keeps a fixed key order. The second test then sends its
 * bag through text and back to show that nothing is lost on the way.
 */
#include "skin/CaptionProperties.hpp"

#include <gtest/gtest.h>

namespace hv::caption {
namespace {

const FontDescription kAmbient{u"MS Sans Serif", 825, false};

TEST(CaptionPropertiesTest, StoredFormOfTheMainWindowsBarReadsWithItsDefaults) {
    // As a form holds it: lower-case keys, only what differs from the defaults.
    const PropertyBagText stored = PropertyBag::FromText(
        u"style = 3\r\n"
        u"font = Font \"Tahoma\" 8.25\r\n"
        u"backcolor = &HDC7E5A\r\n");
    ASSERT_TRUE(stored.badLines.empty());
    const CaptionProperties p = ReadCaptionProperties(stored.bag, kAmbient);

    CaptionProperties expected;
    // The stored 8.25 becomes 825 in the font, and hexadecimal DC7E5A is 14450266 in decimal.
    expected.Style = 3;
    expected.Font = FontDescription{u"Tahoma", 825, false};
    expected.BackColor = Colour{14450266};
    EXPECT_EQ(p, expected);
    EXPECT_TRUE(p.Movable && p.ShowIcon && p.ControlBox);
    EXPECT_EQ(p.ForeColor, Colour{0x00FFFFFF});

    // Without a stored font the bar takes the host's ambient font.
    EXPECT_EQ(ReadCaptionProperties(PropertyBag{}, kAmbient).Font, kAmbient);
}

TEST(CaptionPropertiesTest, WritesOnlyWhatDiffersInTheKeyOrder) {
    CaptionProperties defaults;
    // The writer compares the font with the ambient one, not with the struct's own default, so it
    // has to be set for the bag to stay empty.
    defaults.Font = kAmbient;
    PropertyBag empty;
    WriteCaptionProperties(empty, defaults, kAmbient);
    EXPECT_TRUE(empty.Entries().empty());

    // Each field differs from its default here, so the key list below has to hold ten entries.
    CaptionProperties all;
    all.Path = u"C:\\Hashvane\\Skins\\Skin20.dll";
    all.Movable = all.ShowIcon = all.ControlBox = false;
    all.ONTOP = all.SHOWONTOP = true;
    all.Style = 0;
    all.Font = FontDescription{u"Tahoma", 825, false};
    all.BackColor = Colour{14450266};
    all.ForeColor = Colour{0};
    PropertyBag bag;
    WriteCaptionProperties(bag, all, kAmbient);

    std::vector<std::u16string> keys;
    for (const auto& entry : bag.Entries()) keys.push_back(entry.key);
    EXPECT_EQ(keys, (std::vector<std::u16string>{u"Path", u"Movable", u"ShowIcon", u"ControlBox", u"ONTOP",
                                                 u"SHOWONTOP", u"Style", u"Font", u"BackColor", u"ForeColor"}));
    const PropertyBagText back = PropertyBag::FromText(bag.ToText());
    EXPECT_EQ(ReadCaptionProperties(back.bag, kAmbient), all);
}

}  // namespace
}  // namespace hv::caption
