#include "runtime/Utf8Text.hpp"

#include <gtest/gtest.h>

namespace hv {
namespace {

TEST(Utf8TextTest, WellFormedTextRoundTripsThroughEveryLength) {
    // One, two, three and four bytes; the last a pair of surrogates in UTF-16.
    const std::u16string text = u"a\u00E9\u6821\U0001F600z";
    const std::string bytes = "a\xC3\xA9\xE6\xA0\xA1\xF0\x9F\x98\x80z";
    EXPECT_EQ(EncodeUtf8Strict(text), bytes);
    EXPECT_EQ(DecodeUtf8Strict(bytes), text);
    EXPECT_EQ(DecodeUtf8Strict(std::string_view("\0x", 2)), std::u16string(u"\0x", 2));
}

TEST(Utf8TextTest, IllFormedSequencesAreRefusedOrReplaced) {
    const std::pair<std::string, std::u16string> cases[] = {
        {"\x80", u"\uFFFD"},                             // continuation without a lead
        {"\xC0\xAF", u"\uFFFD\uFFFD"},                   // overlong "/"
        {"\xE0\x80\xAF", u"\uFFFD\uFFFD\uFFFD"},         // overlong, three bytes
        {"\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},         // a surrogate
        {"\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},  // beyond U+10FFFF
        {"a\xE6\xA0", u"a\uFFFD\uFFFD"},                 // cut short at the end
        {"\xE6z", u"\uFFFDz"},                           // cut short by an ASCII byte
        {"\xFF", u"\uFFFD"},
    };
    for (const auto& [bytes, lenient] : cases) {
        SCOPED_TRACE(testing::PrintToString(bytes));
        EXPECT_FALSE(DecodeUtf8Strict(bytes));
        EXPECT_EQ(DecodeUtf8Lenient(bytes), lenient);
    }
}

TEST(Utf8TextTest, UnpairedSurrogatesCannotBeEncodedStrictly) {
    for (const std::u16string& text : {std::u16string(u"a\xD800"), std::u16string(u"\xDC00z"),
                                      std::u16string(u"\xDC00\xD800")}) {
        EXPECT_FALSE(EncodeUtf8Strict(text));
    }
    EXPECT_EQ(EncodeUtf8Lenient(u"a\xD800z"), "a\xEF\xBF\xBDz");
}

}  // namespace
}  // namespace hv
