/*
 * Runs the path functions on literal strings with no file system access, so the folders named here
 * need not exist.
 */
#include "runtime/PathText.hpp"

#include <gtest/gtest.h>

namespace hv {
namespace {

struct ParentCase {
    std::u16string path;
    std::u16string parent;
};

TEST(PathTextTest, ParentFolderNameFollowsTheFileSystemRules) {
    const ParentCase cases[] = {
        {u"D:\\Tools\\Hashvane", u"D:\\Tools"},
        {u"D:\\Tools\\Hashvane\\", u"D:\\Tools"},
        {u"D:\\Tools", u"D:\\"},  // one level below a drive root keeps the root's backslash
        {u"D:\\", u""},           // a drive root has no parent
        {u"D:\\a\\\\b", u"D:\\a"},
        {u"Hashvane", u""},
        {u"\\\\server\\share\\tools\\x", u"\\\\server\\share\\tools"},
        {u"\\\\server\\share\\tools", u"\\\\server\\share"},
        {u"\\\\server\\share", u""},
        {u"", u""},
    };
    for (const auto& c : cases) {
        // Narrowing character by character loses nothing here, as every case is plain ASCII.
        SCOPED_TRACE(std::string(c.path.begin(), c.path.end()));
        EXPECT_EQ(ParentFolderName(c.path), c.parent);
    }
}

// A dot starts an extension only within the last component and not as its first character: the dot
// in a.b leaves noext alone, and .hidden stays whole. JoinPath adds no second backslash after a
// drive root.
TEST(PathTextTest, FileBaseNameAndJoin) {
    EXPECT_EQ(FileBaseName(u"C:\\Tools\\Hashvane\\Hashvane.exe"), u"Hashvane");
    EXPECT_EQ(FileBaseName(u"C:\\a.b\\noext"), u"noext");
    EXPECT_EQ(FileBaseName(u".hidden"), u".hidden");
    EXPECT_EQ(JoinPath(u"D:\\", u"Librarys"), u"D:\\Librarys");
    EXPECT_EQ(JoinPath(u"D:\\Tools", u"Librarys"), u"D:\\Tools\\Librarys");
}

}  // namespace
}  // namespace hv
