/*
 * Pins the link's exact text, so a change to its wording, blanks or line breaks fails here.
 */
#include "about/MailLink.hpp"

#include <gtest/gtest.h>

namespace hv {
namespace {

TEST(MailLinkTest, TheDateHasNoLeadingZerosAndNothingIsEncoded) {
    EXPECT_EQ(SuggestionMailLink(u"a@b.example", {2012, 5, 3}),
              u"mailto:a@b.example?subject=关于Oakhollow的建议&body=向您提出以下建议:\r\n\r\n\r\n"
              u"                    2012 年 5 月 3 日");
    // Two-digit months and days; only the date is searched for.
    EXPECT_NE(SuggestionMailLink(u"a@b.example", {2026, 12, 22}).find(u"2026 年 12 月 22 日"), std::u16string::npos);
}

}  // namespace
}  // namespace hv
