/*
 * Runs the folder walk on real folders built in a ScratchFolder and compares the paths it gives as
 * whole ordered lists, so a wrong order, a missing file and a duplicate all fail. Tests that call
 * ListFolderFiles read the program-wide FolderFiles, which the fixture empties around each test,
 * while FolderFileList gathers into a list of its own. The last test touches no folder: it holds
 * the name comparison behind the walk's order against the system's own.
 */
#include "digest/folderwalk/ListFolderFiles.hpp"

#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <string>
#include <vector>

#include "digest/folderwalk/FolderFiles.hpp"
#include "digest/folderwalk/FolderWalk.hpp"
#include "runtime/LongPath.hpp"
#include "runtime/WideText_win.hpp"
#include "tests/support/TestFiles_win.hpp"

namespace hv {
namespace {

using testing::ScratchFolder;

using Paths = std::vector<std::u16string>;

const std::vector<std::uint8_t> kSomeBytes{'x'};

// Wine on this file system hides exactly the names that start with "."; on
// Windows the attribute does it. Either way the entry ends up hidden.
std::u16string WriteHidden(const ScratchFolder& folder, const std::u16string& name) {
    // The file has to exist before its attribute can be set. The full path is returned, as from
    // Write.
    const std::u16string path = folder.Write(name, kSomeBytes);
    ::SetFileAttributesW(W(ExtendedLengthPath(path)), FILE_ATTRIBUTE_HIDDEN);
    return path;
}

std::u16string MakeHiddenFolder(const ScratchFolder& folder, const std::u16string& name) {
    const std::u16string path = folder.MakeFolder(name);
    ::SetFileAttributesW(W(ExtendedLengthPath(path)), FILE_ATTRIBUTE_HIDDEN);
    return path;
}

class ListFolderFilesTest : public ::testing::Test {
protected:
    // The list outlives a test and the walk only appends to it, so leftovers would show up in the
    // next test's result.
    void SetUp() override { FolderFiles.clear(); }
    void TearDown() override { FolderFiles.clear(); }
};

TEST_F(ListFolderFilesTest, OwnFilesFirstThenEachSubfolderInNameOrder) {
    ScratchFolder root;
    // Created out of order, so only the walk's own order can put them right.
    root.MakeFolder(u"s");
    root.Write(u"s\\r", kSomeBytes);
    root.MakeFolder(u"\u76EE\u5F55");
    root.Write(u"\u76EE\u5F55\\\u62A5\u544A.txt", kSomeBytes);
    root.Write(u"q", kSomeBytes);
    root.MakeFolder(u"B");
    root.Write(u"B\\t", kSomeBytes);
    root.Write(u"P", kSomeBytes);

    // An entry that is already there must stay in front: the walk appends and does not start the
    // list afresh.
    FolderFiles.push_back(u"earlier");
    std::u16string folder = root.Path();
    ListFolderFiles(folder, true, false);

    // The folder is passed by reference, so the caller sees the added backslash.
    EXPECT_EQ(folder, root.Path() + u"\\");
    // P and q come before B\t although B sorts before P, because a folder's own files precede its
    // subfolders.
    EXPECT_EQ(FolderFiles.Paths(), (Paths{u"earlier", root.Join(u"P"), root.Join(u"q"), root.Join(u"B\\t"), root.Join(u"s\\r"),
                                  root.Join(u"\u76EE\u5F55\\\u62A5\u544A.txt")}));
}

TEST_F(ListFolderFilesTest, HiddenEntriesOnlyAtTheTopAndOnlyWhenAskedFor) {
    ScratchFolder root;
    root.Write(u"n", kSomeBytes);
    WriteHidden(root, u".hidden");
    MakeHiddenFolder(root, u".dir");
    // A file that is not hidden itself, so only its hidden parent can keep it off the list.
    root.Write(u".dir\\x", kSomeBytes);
    WriteHidden(root, u".dir\\.deeper");
    root.MakeFolder(u"v");
    WriteHidden(root, u"v\\.inner");
    root.Write(u"v\\w", kSomeBytes);

    EXPECT_EQ(FolderFileList(root.Path(), true, false), (Paths{root.Join(u"n"), root.Join(u"v\\w")}));
    // Asking for hidden entries admits .hidden and opens .dir, but .dir\.deeper and v\.inner stay
    // out because they lie below the top folder.
    EXPECT_EQ(FolderFileList(root.Path(), true, true),
              (Paths{root.Join(u".hidden"), root.Join(u"n"), root.Join(u".dir\\x"), root.Join(u"v\\w")}));
    EXPECT_EQ(FolderFileList(root.Path(), false, true), (Paths{root.Join(u".hidden"), root.Join(u"n")}));
}

TEST_F(ListFolderFilesTest, TreesWithoutFilesGiveNothing) {
    ScratchFolder empty;
    EXPECT_EQ(FolderFileList(empty.Path(), true, true), Paths{});

    ScratchFolder hollow;
    hollow.MakeFolder(u"a");
    hollow.MakeFolder(u"b");
    // A folder two levels down, so the walk must also come back empty from a nested branch.
    hollow.MakeFolder(u"b\\c");
    std::u16string folder = hollow.Path();
    ListFolderFiles(folder, true, false);
    EXPECT_TRUE(FolderFiles.empty());
}

TEST_F(ListFolderFilesTest, FoldersThatCannotBeSearchedGiveNothing) {
    ScratchFolder root;
    const std::u16string file = root.Write(u"plain", kSomeBytes);
    EXPECT_EQ(FolderFileList(root.Join(u"missing"), true, false), Paths{});
    // The search pattern becomes the file's path plus "\*", which finds no folder, so the file
    // itself is not listed either.
    EXPECT_EQ(FolderFileList(file, true, false), Paths{});
}

TEST_F(ListFolderFilesTest, SameListWithOrWithoutTrailingBackslash) {
    ScratchFolder root;
    root.Write(u"p", kSomeBytes);
    root.MakeFolder(u"s");
    root.Write(u"s\\r", kSomeBytes);
    const Paths expected{root.Join(u"p"), root.Join(u"s\\r")};
    EXPECT_EQ(FolderFileList(root.Path(), true, false), expected);
    EXPECT_EQ(FolderFileList(root.Path() + u"\\", true, false), expected);
}

TEST_F(ListFolderFilesTest, PathsBeyondMaxPath) {
    ScratchFolder root;
    // Five names of 60 characters and four separators make 304 characters before the scratch
    // folder's own path is added.
    const std::u16string part(60, u'd');
    std::u16string relative;
    for (int level = 0; level < 5; ++level) {
        relative += (level ? u"\\" : u"") + part;
        root.MakeFolder(relative);
    }
    root.Write(relative + u"\\bottom.txt", kSomeBytes);
    const std::u16string deep = root.Join(relative);
    // Without this guard a shorter path would let the test pass without ever crossing the limit.
    ASSERT_GT(deep.size(), kMaxPath);

    EXPECT_EQ(FolderFileList(root.Path(), true, false), Paths{deep + u"\\bottom.txt"});
    // Here the starting folder is already too long; in the line before, the limit is crossed on
    // the way down.
    EXPECT_EQ(FolderFileList(deep, true, false), Paths{deep + u"\\bottom.txt"});
}

TEST_F(ListFolderFilesTest, LinkBackIntoTheTreeIsWalkedOnce) {
    // The build tree holds cycle\a.txt, cycle\sub\b.txt and cycle\sub\back,
    // a link to cycle itself.
    const std::u16string root = testing::BuildTreePath(HV_CYCLE_FIXTURE);
    // If the link were followed as a new folder, a.txt would turn up again under sub\back.
    EXPECT_EQ(FolderFileList(root, true, false), (Paths{root + u"\\a.txt", root + u"\\sub\\b.txt"}));
}

// The walk's name order must be the file system's own ordinal order ignoring
// case. Sorting every unit by our order and finding each neighbour pair in the
// same relation under CompareStringOrdinal shows the two orders are one.
TEST(NameOrderWinTest, AgreesWithCompareStringOrdinal) {
    std::vector<char16_t> units(0x10000);
    std::iota(units.begin(), units.end(), char16_t{0});
    std::stable_sort(units.begin(), units.end(), [](char16_t a, char16_t b) {
        return CompareNamesIgnoringCase(std::u16string_view(&a, 1), std::u16string_view(&b, 1)) < 0;
    });
    const auto reference = [](std::u16string_view a, std::u16string_view b) {
        // CompareStringOrdinal returns 1, 2 or 3 for less, equal or greater, so taking off
        // CSTR_EQUAL (2) leaves -1, 0 or 1.
        return ::CompareStringOrdinal(reinterpret_cast<const wchar_t*>(a.data()), static_cast<int>(a.size()),
                                      reinterpret_cast<const wchar_t*>(b.data()), static_cast<int>(b.size()),
                                      TRUE) - CSTR_EQUAL;
    };
    int disagreements = 0;
    for (std::size_t i = 1; i < units.size(); ++i) {
        const std::u16string_view a(&units[i - 1], 1), b(&units[i], 1);
        const bool same = CompareNamesIgnoringCase(a, b) == 0;
        // After an ascending sort a neighbour is equal or greater, so the reference must give 0
        // for equal units and a negative value otherwise.
        if (same ? reference(a, b) != 0 : reference(a, b) >= 0) {
            ADD_FAILURE() << std::hex << "U+" << static_cast<int>(units[i - 1]) << " U+" << static_cast<int>(units[i]);
            if (++disagreements == 10) break;
        }
    }
    // Longer names add what single units cannot show: a prefix sorts first, and "zz" against "_a"
    // depends on folding to upper case, since Z (0x5A) lies below the underscore (0x5F) but z
    // (0x7A) above it.
    const std::pair<std::u16string_view, std::u16string_view> names[] = {
        {u"zz", u"_a"}, {u"ab", u"A"}, {u"\u00C9X", u"\u00E9x"}, {u"a.txt", u"A"}, {u"", u"a"}};
    for (const auto& [a, b] : names) {
        const int ours = CompareNamesIgnoringCase(a, b);
        // Only the sign of our result is compared, as its size carries no meaning.
        EXPECT_EQ((ours > 0) - (ours < 0), reference(a, b));
    }
}

}  // namespace
}  // namespace hv
