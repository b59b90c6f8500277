/*
 * Pins the zero padding, upper case and digit order of the two hexadecimal forms.
 */
#include "digest/HexText.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace hv {
namespace {

TEST(HexTextTest, Crc32TextKeepsItsLeadingZeros) {
    const std::pair<std::uint32_t, std::u16string> cases[] = {
        {0x0u, u"00000000"},        {0xABCDEFu, u"00ABCDEF"}, {0x0ABCDEF1u, u"0ABCDEF1"},
        {0xCBF43926u, u"CBF43926"}, {0xFFFFFFFFu, u"FFFFFFFF"},
    };
    for (const auto& [value, text] : cases) EXPECT_EQ(Crc32Text(value), text);
}

TEST(HexTextTest, DigestDigitsAreUpperCaseTwoPerByte) {
    // 0x0F and 0xA0 each have one zero half, so a dropped zero or swapped halves would show.
    const std::vector<std::uint8_t> bytes{0x00, 0x0F, 0xA0, 0xFF, 0x5C};
    EXPECT_EQ(HexDigits(bytes), u"000FA0FF5C");
    EXPECT_EQ(HexDigits({}), u"");
}

}  // namespace
}  // namespace hv
