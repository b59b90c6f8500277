/*
 * Runs WalkFolder over folder trees held in memory and compares the paths listed, in order, with
 * those expected. A case gives its tree as a flat row of nodes, which MemoryTree turns into
 * folders and links and serves through the FolderSource interface, so no disk is touched. Separate
 * tests cover identities, the nesting limit, stops and the trailing separator. The last part
 * checks the upper-casing and name comparison that the order of entries rests on.
 */
#include "digest/folderwalk/FolderWalk.hpp"

#include <gtest/gtest.h>

#include <iterator>
#include <map>
#include <string>
#include <vector>

namespace hv {
namespace {

// Has neither the hidden nor the directory bit, so an entry with it alone is listed as a plain
// file.
constexpr std::uint32_t kNormal = 0x80;
constexpr std::uint32_t kHidden = kAttributeHidden;
constexpr std::uint32_t kSystem = kAttributeSystem;
constexpr std::uint32_t kDirectory = kAttributeDirectory;

// What a node of the in-memory tree is.
enum class Kind {
    File,
    Folder,
    Link,          // a folder entry that leads to `target`
    Unlistable,    // a folder whose search fails
    Anonymous,     // a folder whose identity cannot be read
    NoAttributes,  // an entry whose attributes cannot be read
};

// The defaults make a bare path a normal file, so {u"s\\r"} is the file r in folder s. The folder
// needs a node of its own: without one, its parent has no entry leading to it and the walk never
// gets there.
struct Node {
    std::u16string path;  // below the tree's root, e.g. u"s\\r"
    Kind kind = Kind::File;
    std::uint32_t attributes = kNormal;
    std::u16string target = {};  // for links, below the root; empty for the root
};

// Ends in the separator, so a path below the root can be appended directly. It is an array, so one
// side of each "+" has to be a real string; that is why some literals below are wrapped in
// std::u16string.
constexpr char16_t kRoot[] = u"C:\\t\\";

// Like the platform, the tree refuses paths beyond a length, so a walk that
// would never end fails its case instead of hanging.
constexpr std::size_t kLongestPath = 2048;

// A tree held in memory. Entries come back in the order the nodes were given,
// so a case shows the walk's own order. Each folder has its own identity,
// except anonymous ones; a path through a link resolves to the link's target.
class MemoryTree final : public FolderSource {
public:
    explicit MemoryTree(const std::vector<Node>& nodes) {
        // Creates the root even when there are no nodes, so that an empty tree is a folder that
        // can be searched and not a missing one.
        folders_[kRoot];
        for (const auto& node : nodes) {
            const std::u16string full = kRoot + node.path;
            const auto cut = node.path.rfind(u'\\');
            // The cut keeps the separator with the parent: "a\deep\z" gives the parent
            // "C:\t\a\deep\" and the name "z". Folder keys end in "\" throughout, as the paths
            // passed to Entries do.
            const std::u16string parent = cut == std::u16string::npos ? kRoot : kRoot + node.path.substr(0, cut + 1);
            const std::u16string name = cut == std::u16string::npos ? node.path : node.path.substr(cut + 1);
            if (node.kind == Kind::NoAttributes) {
                folders_[parent].entries.push_back({name, std::nullopt});
                continue;
            }
            std::uint32_t attributes = node.attributes;
            if (node.kind == Kind::Link) {
                attributes |= kDirectory;
                // A link gets no folder of its own, only a prefix to replace: "a\toB" with target
                // "b" maps "C:\t\a\toB\" to "C:\t\b\". An empty target stands for the root, which
                // already has its separator.
                links_[full + u'\\'] = node.target.empty() ? kRoot : kRoot + node.target + u'\\';
            } else if (node.kind != Kind::File) {
                attributes |= kDirectory;
                // The record may exist already if a node inside the folder came earlier, so only
                // the flags are set and its entries stay.
                auto& folder = folders_[full + u'\\'];
                folder.listable = node.kind != Kind::Unlistable;
                folder.anonymous = node.kind == Kind::Anonymous;
            }
            folders_[parent].entries.push_back({name, attributes});
        }
    }

    std::optional<std::vector<FolderEntry>> Entries(const std::u16string& folder, StopToken) override {
        // The stop is asked for before the search, yet the entries are still returned in full. It
        // is therefore up to the walk to notice the stop and leave them out.
        if (stopWhenListed_ && folder == kRoot + stopAt_) stopWhenListed_->RequestStop();
        if (folder.size() > kLongestPath) return std::nullopt;
        const auto it = folders_.find(Resolve(folder));
        if (it == folders_.end() || !it->second.listable) return std::nullopt;
        // The two dot entries lead every listing, so each case also shows that the walk neither
        // lists nor enters them.
        std::vector<FolderEntry> entries{{u".", kDirectory}, {u"..", kDirectory}};
        entries.insert(entries.end(), it->second.entries.begin(), it->second.entries.end());
        return entries;
    }

    std::optional<FolderIdentity> Identity(const std::u16string& folder) override {
        if (folder.size() > kLongestPath) return std::nullopt;
        const std::u16string real = Resolve(folder);
        const auto it = folders_.find(real);
        if (it == folders_.end() || it->second.anonymous) return std::nullopt;
        // The identity is the folder's place in the sorted map, counted from 1. It holds because
        // the map does not change once the tree is built, and a link shares its target's identity
        // because the path is resolved first.
        return FolderIdentity{7, static_cast<std::uint64_t>(std::distance(folders_.begin(), it)) + 1};
    }

    // Asks `stop` to stop when the folder `below` (under the root, with its
    // trailing "\") is searched: a stop that comes in the middle of a walk.
    void StopWhenListed(StopSource& stop, std::u16string below) {
        // Only the address is kept, so the stop source must outlive the walks made with this tree.
        stopWhenListed_ = &stop;
        stopAt_ = std::move(below);
    }

private:
    struct Folder {
        std::vector<FolderEntry> entries;
        bool listable = true;
        bool anonymous = false;
    };

    // Replaces link prefixes by their targets until none is left.
    std::u16string Resolve(std::u16string path) const {
        // One pass may not be enough, as a replaced path can start with a link again: with
        // "sub\back" leading to the root, "C:\t\sub\back\sub\back\" becomes "C:\t\sub\back\" and
        // then "C:\t\". A link's target must not lie below the link itself, or this would not end.
        for (bool again = true; again;) {
            again = false;
            for (const auto& [link, target] : links_) {
                // The separator at the end of the key keeps a link "back" from matching a folder
                // "backup".
                if (path.compare(0, link.size(), link) == 0) {
                    path = target + path.substr(link.size());
                    again = true;
                }
            }
        }
        return path;
    }

    std::map<std::u16string, Folder> folders_;
    std::map<std::u16string, std::u16string> links_;
    StopSource* stopWhenListed_ = nullptr;
    std::u16string stopAt_;
};

// The folder is taken by value because WalkFolder may add a separator to the text it is given.
std::vector<std::u16string> Walk(const std::vector<Node>& nodes, std::u16string folder = kRoot, bool recurse = true,
                                 bool includeHidden = false) {
    MemoryTree tree(nodes);
    FileList files;
    WalkFolder(tree, folder, recurse, includeHidden, files);
    return files.Paths();
}

std::vector<std::u16string> Under(const std::vector<std::u16string>& names) {
    std::vector<std::u16string> paths;
    for (const auto& name : names) paths.push_back(kRoot + name);
    return paths;
}

struct WalkCase {
    const char* what;
    std::vector<Node> tree;
    std::vector<std::u16string> expected;  // below the root
    bool recurse = true;
    bool includeHidden = false;
};

// The link cases rest on identities: "a\toB" and "b" are one folder, so the file f is listed under
// the path reached first, and "b" adds nothing when its turn comes. In the case with hidden
// entries included, "H2" is entered because it lies at the top, while the hidden "H2\in" is still
// left out.
TEST(WalkFolderTest, ListsTheRightFilesInTheRightOrder) {
    // The order case turns on upper case: "_" (0x5F) comes after "Z" (0x5A), though it lies before
    // "z" (0x7A). "éa" comes before "Éb" because their first letters are equal once upper-cased,
    // and "A" (0x41) comes before its twin "a" (0x61).
    const WalkCase cases[] = {
        {"own files before the subfolder's, whatever the search order",
         {{u"p"}, {u"s", Kind::Folder}, {u"s\\r"}, {u"q"}},
         {u"p", u"q", u"s\\r"}},
        {"depth first: a subfolder's subtree before the next subfolder",
         {{u"b", Kind::Folder}, {u"b\\y"}, {u"a", Kind::Folder}, {u"a\\deep", Kind::Folder}, {u"a\\deep\\z"},
          {u"a\\x"}, {u"top"}},
         {u"top", u"a\\x", u"a\\deep\\z", u"b\\y"}},
        {"names ordered by their upper case, case-only twins ordinally",
         {{u"b"}, {u"_x"}, {u"a"}, {u"Z"}, {u"\u00C9b"}, {u"A"}, {u"\u00E9a"}, {u"F"}},
         {u"A", u"a", u"b", u"F", u"Z", u"_x", u"\u00E9a", u"\u00C9b"}},
        {"subfolders ordered ignoring case too",
         {{u"b", Kind::Folder}, {u"b\\2"}, {u"A", Kind::Folder}, {u"A\\1"}},
         {u"A\\1", u"b\\2"}},
        {"hidden left out, system kept, hidden and system left out",
         {{u"h", Kind::File, kHidden}, {u"s", Kind::File, kSystem}, {u"hs", Kind::File, kHidden | kSystem},
          {u"r", Kind::File, kAttributeReadOnly}, {u"a", Kind::File, kAttributeArchive}, {u"n"}},
         {u"a", u"n", u"r", u"s"}},
        {"a folder holding only a hidden file gives nothing", {{u"h", Kind::File, kHidden}}, {}},
        {"hidden subfolder never entered, system subfolder entered",
         {{u"h", Kind::Folder, kHidden}, {u"h\\x"}, {u"s", Kind::Folder, kSystem}, {u"s\\y"}},
         {u"s\\y"}},
        {"hidden entries included at the top level only",
         {{u"h", Kind::File, kHidden}, {u"H2", Kind::Folder, kHidden}, {u"H2\\in", Kind::File, kHidden},
          {u"H2\\out"}, {u"v", Kind::Folder}, {u"v\\w", Kind::File, kHidden | kSystem}, {u"v\\n"}},
         {u"h", u"H2\\out", u"v\\n"},
         true,
         true},
        {"without recursion only the folder's own files",
         {{u"p"}, {u"s", Kind::Folder}, {u"s\\r"}, {u"h", Kind::File, kHidden}},
         {u"h", u"p"},
         false,
         true},
        {"an empty folder", {}, {}},
        {"a folder of empty subfolders",
         {{u"a", Kind::Folder}, {u"b", Kind::Folder}, {u"b\\c", Kind::Folder}},
         {}},
        {"a subfolder that cannot be searched gives nothing, the rest goes on",
         {{u"a", Kind::Folder}, {u"a\\1"}, {u"b", Kind::Unlistable}, {u"c", Kind::Folder}, {u"c\\3"}},
         {u"a\\1", u"c\\3"}},
        {"an entry whose attributes cannot be read is skipped",
         {{u"a"}, {u"odd", Kind::NoAttributes}, {u"z"}},
         {u"a", u"z"}},
        {"a link back to the root is walked once",
         {{u"a.txt"}, {u"sub", Kind::Folder}, {u"sub\\b.txt"}, {u"sub\\back", Kind::Link}},
         {u"a.txt", u"sub\\b.txt"}},
        {"a link to a later sibling walks it where it is reached first",
         {{u"a", Kind::Folder}, {u"a\\toB", Kind::Link, kNormal, u"b"}, {u"b", Kind::Folder}, {u"b\\f"}},
         {u"a\\toB\\f"}},
        {"a folder without identity is still walked",
         {{u"anon", Kind::Anonymous}, {u"anon\\f"}, {u"anon\\inner", Kind::Folder}, {u"anon\\inner\\g"}},
         {u"anon\\f", u"anon\\inner\\g"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Walk(c.tree, kRoot, c.recurse, c.includeHidden), Under(c.expected));
    }
}

// Two folders whose ids differ in their upper 64 bits alone (as ReFS may
// give) are two folders.
TEST(WalkFolderTest, FoldersApartInTheUpperHalfOfTheirIdAreBothEntered) {
    class TwoFolders final : public FolderSource {
    public:
        std::optional<std::vector<FolderEntry>> Entries(const std::u16string& folder, StopToken) override {
            // Only the root has subfolders; any other path answers with the single file f.
            if (folder == kRoot) return std::vector<FolderEntry>{{u"a", kDirectory}, {u"b", kDirectory}};
            return std::vector<FolderEntry>{{u"f", kNormal}};
        }
        std::optional<FolderIdentity> Identity(const std::u16string& folder) override {
            if (folder == kRoot) return FolderIdentity{9, 1, 0};
            // Volume and lower half are the same for both folders, and only the last member
            // differs, 1 for "a" and 2 for "b". If the walk left it out of the comparison, "b"
            // would count as already entered and "b\f" would be missing.
            return FolderIdentity{9, 5, folder == kRoot + std::u16string(u"a\\") ? 1u : 2u};
        }
    } source;
    std::u16string root = kRoot;
    FileList files;
    WalkFolder(source, root, true, false, files);
    EXPECT_EQ(files.Paths(), Under({u"a\\f", u"b\\f"}));
}

TEST(WalkFolderTest, TrailingBackslashIsAddedToTheCallersText) {
    const std::vector<Node> tree{{u"p"}, {u"s", Kind::Folder}, {u"s\\r"}};
    MemoryTree source(tree);
    std::u16string bare = u"C:\\t";
    // An entry from before shows that the walk appends to the list and does not clear it.
    FileList files{u"earlier"};
    WalkFolder(source, bare, true, false, files);
    EXPECT_EQ(bare, u"C:\\t\\");
    EXPECT_EQ(files.Paths(), (std::vector<std::u16string>{u"earlier", u"C:\\t\\p", u"C:\\t\\s\\r"}));
    // Both spellings of the root must give the same paths, with neither a doubled nor a missing
    // separator.
    EXPECT_EQ(Walk(tree, kRoot), Walk(tree, u"C:\\t"));
}

TEST(WalkFolderTest, FolderThatCannotBeSearchedGivesNothing) {
    // The tree knows nothing at this path, so both its identity and its entries come back as none.
    std::u16string missing = u"C:\\elsewhere";
    MemoryTree source({{u"p"}});
    FileList files;
    WalkFolder(source, missing, true, true, files);
    EXPECT_TRUE(files.empty());
}

TEST(WalkFolderTest, CycleThroughFoldersWithoutIdentityEnds) {
    // The same anonymous folder is reached again and again through its link;
    // only the nesting limit ends the walk.
    const auto files = Walk({{u"u", Kind::Anonymous}, {u"u\\f"}, {u"u\\again", Kind::Link, kNormal, u"u"}});
    // Each folder entered adds one "f", so 64 nested folders give 64 files. The deepest path has 5
    // + 2 + 63 * 6 = 385 characters, far below kLongestPath, so the count shows the walk's own
    // limit at work and not the tree's.
    ASSERT_EQ(files.size(), static_cast<std::size_t>(kMaxUnidentifiedNesting));
    EXPECT_EQ(files[0], kRoot + std::u16string(u"u\\f"));
    EXPECT_EQ(files[1], kRoot + std::u16string(u"u\\again\\f"));
}

TEST(WalkFolderTest, DeepTreeOfKnownFoldersIsWalkedToTheBottom) {
    std::vector<Node> tree;
    std::u16string path;
    // 500 levels are far more than kMaxUnidentifiedNesting, which must not apply to folders with
    // an identity. The deepest folder's path, 5 + 999 + 1 = 1005 characters, stays within
    // kLongestPath.
    for (int level = 0; level < 500; ++level) {
        path += level == 0 ? u"d" : u"\\d";
        tree.push_back({path, Kind::Folder});
    }
    tree.push_back({path + u"\\bottom"});
    EXPECT_EQ(Walk(tree), Under({path + u"\\bottom"}));
}

TEST(NameOrderTest, UpperCaseOfOneUnit) {
    const std::pair<char16_t, char16_t> cases[] = {
        {u'a', u'A'},         {u'z', u'Z'},          {u'A', u'A'},          {u'_', u'_'},
        {u'\u00E0', u'\u00C0'}, {u'\u00F7', u'\u00F7'},  {u'\u00FF', u'\u0178'},  {u'\u0101', u'\u0100'},
        {u'\u0100', u'\u0100'}, {u'\u0131', u'\u0131'},  {u'\u017F', u'\u017F'},  {u'\u03C3', u'\u03A3'},
        {u'\u03C2', u'\u03C2'}, {u'\u0430', u'\u0410'},  {u'\u0450', u'\u0400'},  {u'\u1F80', u'\u1F88'},
        {u'\u24D0', u'\u24B6'}, {u'\uFF41', u'\uFF21'},  {u'\uFF5A', u'\uFF3A'},  {u'\u4E2D', u'\u4E2D'},
        {char16_t{0xD801}, char16_t{0xD801}}, {u'\uFFFF', u'\uFFFF'},
    };
    for (const auto& [unit, upper] : cases) {
        // As a number, so that a failure names the unit's value.
        SCOPED_TRACE(static_cast<int>(unit));
        EXPECT_EQ(UpperCaseUnit(unit), upper);
    }
}

TEST(NameOrderTest, CompareIgnoringCase) {
    struct Case {
        std::u16string a, b;
        int sign;
    };
    // "zz" comes before "_a" only because the units are upper-cased first, and "ab" comes after
    // "A" by length, the shared part being equal.
    const Case cases[] = {
        {u"abc", u"ABC", 0}, {u"a", u"B", -1}, {u"zz", u"_a", -1}, {u"ab", u"A", 1},
        {u"", u"", 0},       {u"", u"a", -1},  {u"\u00E9", u"F", 1}, {u"\u00E9x", u"\u00C9X", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.a.begin(), c.a.end()) + " / " + std::string(c.b.begin(), c.b.end()));
        const int got = CompareNamesIgnoringCase(c.a, c.b);
        // Only the sign is promised, so the result is reduced to -1, 0 or 1 before it is compared.
        EXPECT_EQ((got > 0) - (got < 0), c.sign);
        // With the names swapped, the answer must be zero for exactly the same pairs.
        EXPECT_EQ(CompareNamesIgnoringCase(c.b, c.a) == 0, c.sign == 0);
    }
}

// A stop ends the walk in the folder being searched: what was listed before
// stays, nothing after it is added, and a walk asked to stop before it
// starts lists nothing.
TEST(FolderWalkTest, AStopEndsTheWalkWhereItIs) {
    const std::vector<Node> tree{{u"a"}, {u"one", Kind::Folder}, {u"one\\b"}, {u"two", Kind::Folder}, {u"two\\c"}};
    {
        MemoryTree source(tree);
        StopSource stop;
        // By the time "one\" is searched, the root's own file "a" is already listed. "one\b" is
        // still handed to the walk after the stop, and "two" is waiting its turn, so both would
        // show up if the stop went unheeded.
        source.StopWhenListed(stop, u"one\\");
        FileList files;
        std::u16string root = kRoot;
        WalkFolder(source, root, true, false, files, stop.Token());
        EXPECT_EQ(files.Paths(), Under({u"a"}));
    }
    {
        MemoryTree source(tree);
        StopSource stop;
        stop.RequestStop();
        FileList files;
        std::u16string root = kRoot;
        WalkFolder(source, root, true, false, files, stop.Token());
        EXPECT_TRUE(files.Paths().empty());
    }
}

}  // namespace
}  // namespace hv
