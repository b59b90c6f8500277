#include "runtime/LongPath.hpp"

#include <gtest/gtest.h>

namespace hv {
namespace {

TEST(LongPathTest, ShortAndRelativePathsStayAsTheyAre) {
    EXPECT_EQ(ExtendedLengthPath(u"C:\\a\\b.txt"), u"C:\\a\\b.txt");
    const std::u16string longRelative(300, u'x');
    EXPECT_EQ(ExtendedLengthPath(longRelative), longRelative);
    const std::u16string prefixed = u"\\\\?\\C:\\" + std::u16string(300, u'y');
    EXPECT_EQ(ExtendedLengthPath(prefixed), prefixed);
}

TEST(LongPathTest, LongAbsolutePathsGetTheExtendedPrefix) {
    const std::u16string tail(300, u'z');
    EXPECT_EQ(ExtendedLengthPath(u"C:/dir/" + tail), u"\\\\?\\C:\\dir\\" + tail);
    EXPECT_EQ(ExtendedLengthPath(u"\\\\server\\share\\" + tail), u"\\\\?\\UNC\\server\\share\\" + tail);
}

}  // namespace
}  // namespace hv
