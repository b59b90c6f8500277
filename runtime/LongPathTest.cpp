/*
 * Compares whole result strings for the two prefixing functions, without touching the file system.
 * The cases cover paths that come back unchanged, paths that gain the prefix, and the length at
 * which the conditional form starts to convert.
 */
#include "runtime/LongPath.hpp"

#include <gtest/gtest.h>

namespace hv {
namespace {

// The third character decides, not the length: a drive-relative C:b.txt has no slash there, and a
// ? or . after two backslashes marks a path already prefixed or a device path.
TEST(LongPathTest, RelativeAndPrefixedPathsStayAsTheyAre) {
    const std::u16string longRelative(300, u'x');
    const std::u16string prefixed = u"\\\\?\\C:\\" + std::u16string(300, u'y');
    for (const std::u16string& path :
         {longRelative, prefixed, std::u16string(u"a\\b.txt"), std::u16string(u"C:b.txt"), std::u16string(u"\\\\.\\pipe\\x")})
        EXPECT_EQ(ExtendedLengthPath(path), path);
}

// Every absolute path gets the prefix, so no name is rewritten on the way;
// only what the system itself would resolve is resolved first.
TEST(LongPathTest, AbsolutePathsGetTheExtendedPrefixWithEveryNameKept) {
    const std::u16string tail(300, u'z');
    const struct {
        std::u16string path, extended;
    } cases[] = {
        {u"C:\\a\\b.txt", u"\\\\?\\C:\\a\\b.txt"},
        {u"C:/dir/" + tail, u"\\\\?\\C:\\dir\\" + tail},
        {u"\\\\server\\share\\" + tail, u"\\\\?\\UNC\\server\\share\\" + tail},
        {u"C:\\d\\trail.", u"\\\\?\\C:\\d\\trail."},
        {u"C:\\d\\sp ", u"\\\\?\\C:\\d\\sp "},
        {u"C:\\dir.\\f.bin", u"\\\\?\\C:\\dir.\\f.bin"},
        {u"C:\\d\\CON", u"\\\\?\\C:\\d\\CON"},
        {u"C:\\d\\aux.txt", u"\\\\?\\C:\\d\\aux.txt"},
        {u"C:\\a\\.\\b\\..\\c\\\\d", u"\\\\?\\C:\\a\\c\\d"},
        {u"C:\\..\\a", u"\\\\?\\C:\\a"},
        {u"C:\\folder\\", u"\\\\?\\C:\\folder\\"},
        {u"C:\\", u"\\\\?\\C:\\"},
        {u"\\\\server\\share\\a\\..\\..\\b", u"\\\\?\\UNC\\server\\share\\b"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.path.begin(), c.path.end()));
        EXPECT_EQ(ExtendedLengthPath(c.path), c.extended);
    }
}

// The limit is 248 characters (260 - 12): the first path has 10 and stays as it is, the second has
// 7 + 300 = 307 and is converted, forward slashes included.
TEST(LongPathTest, OnlyLongPathsGetThePrefixWhereItIsNotKnownToBeTaken) {
    const std::u16string tail(300, u'z');
    EXPECT_EQ(ExtendedLengthPathIfLong(u"C:\\a\\b.txt"), u"C:\\a\\b.txt");
    EXPECT_EQ(ExtendedLengthPathIfLong(u"C:/dir/" + tail), u"\\\\?\\C:\\dir\\" + tail);
}

}  // namespace
}  // namespace hv
