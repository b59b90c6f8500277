/*
 * Checks both halves of the language rule, the locale-to-tag lookup and the tag-to-mode step,
 * against tables of cases. The second test writes the program-wide mode directly, so it sets a
 * known value before each check.
 */
#include "script/LanguageMode.hpp"

#include <gtest/gtest.h>

namespace hv {
namespace {

TEST(LanguageModeTest, TagsOfSystemLocales) {
    // Decimal forms of the identifiers the lookup switches on: 1028 is 0x0404, 1033 is 0x0409 and
    // 2052 is 0x0804.
    const std::pair<std::uint32_t, std::u16string> cases[] = {
        {1028, u"System_Chinese_FanTi"}, {1033, u"System_English"}, {2052, u"System_Chinese_JianTi"},
        {3076, u""},  // Hong Kong
        {4100, u""},  // Singapore
        {5124, u""},  // Macao
        {1041, u""},  {0, u""},
    };
    for (const auto& [lcid, tag] : cases) EXPECT_EQ(LanguageTagForLcid(lcid), tag) << lcid;
}

TEST(LanguageModeTest, RuleSetsTheModeOnlyForTheTwoChineseTags) {
    struct Case {
        std::u16string before, tag, after;
    };
    const Case cases[] = {
        {u"", u"System_Chinese_FanTi", u"TAIWAN"},
        {u"", u"System_Chinese_JianTi", u"CHINESE"},
        {u"", u"System_English", u""},
        {u"", u"", u""},
        {u"TAIWAN", u"System_English", u"TAIWAN"},  // never cleared once set
        {u"CHINESE", u"", u"CHINESE"},
        {u"", u"system_chinese_fanti", u""},  // exact, case-sensitive
    };
    for (const auto& c : cases) {
        LanguageMode = c.before;
        ApplyLanguageModeRule(c.tag);
        EXPECT_EQ(LanguageMode, c.after);
    }
    LanguageMode = u"TAIWAN";
    EXPECT_TRUE(InTraditionalChineseMode());
    LanguageMode = u"taiwan";
    EXPECT_FALSE(InTraditionalChineseMode());
    // The mode outlives this test, so it is put back to its empty starting value.
    LanguageMode.clear();
}

}  // namespace
}  // namespace hv
