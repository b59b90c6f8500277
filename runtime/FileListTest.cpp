#include "runtime/FileList.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace hv {
namespace {

using Paths = std::vector<std::u16string>;

// Every path comes back as it went in, whichever folder it shares with the
// paths around it: a run of one folder, a folder met again after another, a
// name of one character next to a long one, paths without a folder, a path
// that is only a folder, the root's own files and a long path.
TEST(FileListTest, EveryPathComesBackAsItWentIn) {
    const std::u16string deep = u"\\\\?\\C:\\" + std::u16string(300, u'd') + u"\\";
    const Paths paths{
        u"C:\\t\\a",          u"C:\\t\\bb",     u"C:\\t\\c\\x",   u"C:\\t\\c\\y",     u"C:\\t\\z",
        u"earlier",           u"",              u"C:\\t\\",       u"C:\\t\\c\\",      u"C:\\t\\c\\y",
        u"C:\\root.txt",      deep + u"f",      deep + u"g",      u"D:\\数据\\文件.bin", u"\\\\srv\\share\\n",
    };
    const FileList list(paths);
    ASSERT_EQ(list.size(), paths.size());
    for (std::size_t i = 0; i < paths.size(); ++i) EXPECT_EQ(list[i], paths[i]) << "file " << i;
    EXPECT_EQ(list.Paths(), paths);
}

TEST(FileListTest, FolderAndNameAddedApartReadAsOnePath) {
    FileList list;
    list.Add(u"C:\\t\\", u"a");
    list.push_back(u"C:\\t\\b");
    list.Add(u"C:\\u\\", u"a");
    list.Add(u"", u"bare");
    EXPECT_EQ(list.Paths(), (Paths{u"C:\\t\\a", u"C:\\t\\b", u"C:\\u\\a", u"bare"}));
}

TEST(FileListTest, ClearedListStartsOver) {
    FileList list{u"C:\\t\\a", u"C:\\t\\b"};
    list.clear();
    EXPECT_TRUE(list.empty());
    list.push_back(u"C:\\t\\c");
    EXPECT_EQ(list.Paths(), Paths{u"C:\\t\\c"});
}

}  // namespace
}  // namespace hv
