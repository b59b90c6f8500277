/*
 * Checks settings text in both directions: sample files against the choice they should give, and
 * each choice written out and read back.
 */
#include "app/UserSettings.hpp"

#include <gtest/gtest.h>

namespace hv {
namespace {

TEST(UserSettingsTest, WhatTheFileSaysAndWhatIsWritten) {
    // The byte order mark spoils only the section line it is glued to; a longer key name does not
    // match.
    const struct {
        const char* text;
        bool writeSha256;
    } cases[] = {
        {"[Report]\r\nWriteSHA256=1\r\n", true},
        {"[Report]\nWriteSHA256 = 1", true},
        {"[Report]\r\nWriteSHA256=0\r\n", false},
        {"", false},
        {"WriteSHA256=yes\r\n", false},
        {"\xEF\xBB\xBF[Report]\r\nOther=1\r\nWriteSHA256=1\r\n", true},
        {"WriteSHA2567=1\r\n", false},
    };
    for (const auto& c : cases) EXPECT_EQ(ParseUserSettings(c.text).writeSha256, c.writeSha256) << c.text;
    for (const bool on : {false, true})
        EXPECT_EQ(ParseUserSettings(UserSettingsText(UserSettings{on})), UserSettings{on}) << "read back as written";
}

}  // namespace
}  // namespace hv
