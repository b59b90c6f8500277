#include "digest/checksums/ChecksumNames.hpp"

#include <gtest/gtest.h>

#include "runtime/LongPath.hpp"

namespace hv {
namespace {

std::string Narrow(std::u16string_view s) {
    std::string out;
    for (const char16_t c : s) out += c >= 0x20 && c < 0x80 ? static_cast<char>(c) : '?';
    return out;
}

// Every way a list could make the program reach a share, a device or a
// stream, or open another file than the one it names.
TEST(ChecksumNamesTest, HostileNamesAreRefused) {
    const std::u16string refused[] = {
        u"",
        u"\\\\server\\share\\file",
        u"//server/share/file",
        u"\\/server/share",
        u"/\\server\\share",
        u"\\\\?\\C:\\file",
        u"\\\\.\\PhysicalDrive0",
        u"\\\\.\\pipe\\x",
        u"//?/C:/file",
        u"\\??\\C:\\file",
        u"C:file",
        u"C:",
        u"C:..\\file",
        u"file:stream",
        u"file::$DATA",
        u"dir\\file:alt:$DATA",
        u"D:\\dir\\file:stream",
        u"D:\\dir:x\\file",
        u"1:\\file",
        u"CON",
        u"con",
        u"CON.txt",
        u"dir\\aux.tar.gz",
        u"Nul",
        u"nul.",
        u"NUL...",
        u"NUL  .txt",
        u"PRN ",
        u"COM1",
        u"com9.log",
        u"LPT1",
        u"lpt5.txt",
        u"COM0",
        u"COM\u00B9",
        u"lpt\u00B2.txt",
        u"CONIN$",
        u"conout$.txt",
        u"D:\\dir\\CON\\file",
        u"sub/PRN/file",
        u"a<b",
        u"a>b",
        u"a\"b",
        u"a|b",
        u"a?b",
        u"a*b",
        u"a\tb",
        u"a\nb",
        u"a\rb",
        std::u16string(u"a\0b", 3),
        u"a\x1F",
        u"dir/",
        u"dir\\",
        u"D:\\",
        u"\\",
        u".",
        u"..",
        u"dir/..",
        u"dir/.",
        u"file.",
        u"file ",
        u"dir./file",
        u"dir /file",
        u"...",
        u".. /file",
    };
    for (const std::u16string& name : refused) {
        SCOPED_TRACE(Narrow(name));
        EXPECT_EQ(ClassifyEntryName(name), EntryNameForm::Refused);
        EXPECT_FALSE(ResolveEntryName(u"D:\\lists", name));
    }
}

TEST(ChecksumNamesTest, NamesThatLookLikeDevicesButAreNot) {
    const std::u16string names[] = {u"CONSOLE", u"COM10", u"LPT", u"COMA.txt", u"xCON", u"aux_notes.txt",
                                    u"NULL.txt", u"con-fig", u"COM\u00B4"};
    for (const std::u16string& name : names) {
        SCOPED_TRACE(Narrow(name));
        EXPECT_EQ(ClassifyEntryName(name), EntryNameForm::Relative);
    }
}

struct ResolveCase {
    std::u16string folder;
    std::u16string name;
    std::optional<std::u16string> path;
    EntryNameForm form;
};

TEST(ChecksumNamesTest, NamesResolveToLocalPathsWithNothingLeftToParse) {
    using F = EntryNameForm;
    const ResolveCase cases[] = {
        {u"D:\\lists", u"a.txt", u"D:\\lists\\a.txt", F::Relative},
        {u"D:\\lists\\", u"sub/a b.txt", u"D:\\lists\\sub\\a b.txt", F::Relative},
        {u"D:\\lists", u"sub\\校验\\文件.bin", u"D:\\lists\\sub\\校验\\文件.bin", F::Relative},
        {u"D:\\lists", u"./sub//a.txt", u"D:\\lists\\sub\\a.txt", F::Relative},
        {u"D:\\lists", u".hidden", u"D:\\lists\\.hidden", F::Relative},
        {u"D:\\lists", u" lead", u"D:\\lists\\ lead", F::Relative},
        {u"D:\\lists\\deep", u"../other/a.txt", u"D:\\lists\\other\\a.txt", F::Relative},
        {u"D:\\lists", u"../../a.txt", std::nullopt, F::Relative},  // above the drive's root
        {u"D:\\", u"a.txt", u"D:\\a.txt", F::Relative},
        {u"D:\\", u"../a.txt", std::nullopt, F::Relative},
        // Root-relative: the list's own drive (or share), as Windows reads it.
        {u"D:\\lists\\deep", u"\\dir\\a.txt", u"D:\\dir\\a.txt", F::RootRelative},
        {u"D:\\lists", u"/dir/a.txt", u"D:\\dir\\a.txt", F::RootRelative},
        {u"D:\\lists", u"\\..\\a.txt", std::nullopt, F::RootRelative},
        // Absolute names are used as written, on whatever drive.
        {u"D:\\lists", u"E:\\data\\a.txt", u"E:\\data\\a.txt", F::Absolute},
        {u"D:\\lists", u"e:/data/./x/../a.txt", u"e:\\data\\a.txt", F::Absolute},
        {u"D:\\lists", u"E:\\..\\a.txt", std::nullopt, F::Absolute},
        // A list the user opened from a share reads its relative names there.
        {u"\\\\srv\\pub\\iso", u"a.iso", u"\\\\srv\\pub\\iso\\a.iso", F::Relative},
        {u"\\\\srv\\pub\\iso", u"../../a.iso", std::nullopt, F::Relative},
        {u"\\\\srv\\pub", u"\\top.iso", u"\\\\srv\\pub\\top.iso", F::RootRelative},
        // The list's folder as the platform may give it, prefixed.
        {u"\\\\?\\D:\\lists", u"a.txt", u"D:\\lists\\a.txt", F::Relative},
        {u"\\\\?\\UNC\\srv\\pub\\iso", u"a.iso", u"\\\\srv\\pub\\iso\\a.iso", F::Relative},
        // A folder that is no full path resolves nothing.
        {u"lists", u"a.txt", std::nullopt, F::Relative},
        {u"D:lists", u"a.txt", std::nullopt, F::Relative},
        {u"\\\\srv", u"a.txt", std::nullopt, F::Relative},
        {u"", u"a.txt", std::nullopt, F::Relative},
    };
    for (const ResolveCase& c : cases) {
        SCOPED_TRACE(Narrow(c.folder) + " + " + Narrow(c.name));
        EXPECT_EQ(ClassifyEntryName(c.name), c.form);
        EXPECT_EQ(ResolveEntryName(c.folder, c.name), c.path);
    }
}

// Under the extended-length prefix Windows parses nothing, so a long name
// must already be resolved when the prefix goes on: no "..", no "/".
TEST(ChecksumNamesTest, LongResolvedPathsTakeThePrefixAsTheyAre) {
    const std::u16string deep(200, u'd');
    const auto path = ResolveEntryName(u"D:\\lists\\" + deep, u"../" + deep + u"/./sub/" + deep + u".bin");
    ASSERT_TRUE(path);
    EXPECT_EQ(ExtendedLengthPath(*path), u"\\\\?\\D:\\lists\\" + deep + u"\\sub\\" + deep + u".bin");
}

}  // namespace
}  // namespace hv
