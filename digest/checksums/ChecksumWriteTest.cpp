/*
 * Pins the exact bytes of list lines and reports, then feeds written lists to ChecksumListReader
 * to show that names and values survive the round trip. The byte tests catch a change of form, and
 * the round trip catches a form our own reader would take differently.
 */
#include "digest/checksums/ChecksumWrite.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "digest/checksums/ChecksumListReader.hpp"

namespace hv {
namespace {

// Upper case on purpose: GnuListLine must lower it, and the reader must give it back in upper
// case.
const std::u16string kMd5 = u"D41D8CD98F00B204E9800998ECF8427E";

// The escaped cases open with one backslash before the value and double the one in the name. A
// leading blank or star needs no escape, because the name starts right after the " *" mark.
TEST(ChecksumWriteTest, GnuLinesAreLowerCaseBinaryAndEscapedOnlyWhenNeeded) {
    const std::pair<std::u16string, std::string> cases[] = {
        {u"a b.txt", "d41d8cd98f00b204e9800998ecf8427e *a b.txt\n"},
        {u"数据/文件.bin", "d41d8cd98f00b204e9800998ecf8427e *\xE6\x95\xB0\xE6\x8D\xAE/\xE6\x96\x87\xE4\xBB\xB6.bin\n"},
        {u"a\\b", "\\d41d8cd98f00b204e9800998ecf8427e *a\\\\b\n"},
        {u"a\nb\rc", "\\d41d8cd98f00b204e9800998ecf8427e *a\\nb\\rc\n"},
        {u" *lead", "d41d8cd98f00b204e9800998ecf8427e * *lead\n"},
    };
    for (const auto& [name, line] : cases) EXPECT_EQ(GnuListLine(kMd5, name), line);
    EXPECT_FALSE(GnuListLine(kMd5, u""));
    // An unpaired surrogate has no strict UTF-8 form, so the line is refused.
    EXPECT_FALSE(GnuListLine(kMd5, u"bad\xD800name"));
}

TEST(ChecksumWriteTest, SfvLinesAreUpperCaseAndRefuseWhatSfvCannotHold) {
    EXPECT_EQ(SfvListLine(u"disc 1/a b.iso", u"cbf43926"), "disc 1/a b.iso CBF43926\n");
    EXPECT_EQ(SfvListLine(u"校验.bin", u"00ABCDEF"), "\xE6\xA0\xA1\xE9\xAA\x8C.bin 00ABCDEF\n");
    // Each name fails for its own reason: empty, a line end inside, a comment sign first, a blank
    // last, an unpaired surrogate, a text that reads as another form, and a leading mark.
    for (const std::u16string& name : {std::u16string(u""), std::u16string(u"a\nb"), std::u16string(u"a\rb"),
                                      std::u16string(u";x"), std::u16string(u"#x"), std::u16string(u"x "),
                                      std::u16string(u"x\t"), std::u16string(u"\xDC00"),
                                      std::u16string(u"CRC32 (x) ="), std::u16string(u"\uFEFFx")})
        EXPECT_FALSE(SfvListLine(name, u"CBF43926"));
}

// What we write reads back to the same names and values, in both forms.
TEST(ChecksumWriteTest, WrittenListsReadBack) {
    const std::vector<std::u16string> names{u"a b.txt", u"数据/文件 2.bin", u"a\\b", u"new\nline\r", u"\U0001F600",
                                            u" lead", u"*star", u"x) = y"};
    std::string gnu, sfv;
    for (const auto& name : names) {
        gnu += *GnuListLine(kMd5, name);
        // "new\nline\r" has no SFV form, so the SFV list holds seven of the eight names and the
        // expected list below leaves it out.
        if (auto line = SfvListLine(name, u"cbf43926")) sfv += *line;
    }
    const auto read = [](const std::string& bytes, ChecksumAlgorithm algorithm) {
        ChecksumListReader reader(algorithm);
        reader.Feed(std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
        reader.Finish();
        std::vector<ChecksumEntry> entries;
        while (auto e = reader.Next()) entries.push_back(*e);
        // Every line must be understood; a lost line would otherwise show only as a missing entry.
        EXPECT_EQ(reader.UnrecognisedLines(), 0u);
        return entries;
    };
    const auto gnuEntries = read(gnu, ChecksumAlgorithm::Md5);
    ASSERT_EQ(gnuEntries.size(), names.size());
    for (std::size_t i = 0; i < names.size(); ++i) {
        EXPECT_EQ(gnuEntries[i].name, names[i]);
        // The value was written in lower case, so this also checks that the reader raises it.
        EXPECT_EQ(gnuEntries[i].hex, kMd5);
    }
    const auto sfvEntries = read(sfv, ChecksumAlgorithm::Crc32);
    std::vector<std::u16string> sfvNames;
    for (const auto& e : sfvEntries) sfvNames.push_back(e.name);
    EXPECT_EQ(sfvNames, (std::vector<std::u16string>{u"a b.txt", u"数据/文件 2.bin", u"a\\b", u"\U0001F600", u" lead",
                                                     u"*star", u"x) = y"}));
}

TEST(ChecksumWriteTest, RelativeNamesUseSlashes) {
    EXPECT_EQ(RelativeListName(u"D:\\data", u"D:\\data\\sub\\a.txt"), u"sub/a.txt");
    EXPECT_EQ(RelativeListName(u"D:\\data\\", u"D:\\data\\a.txt"), u"a.txt");
    EXPECT_EQ(RelativeListName(u"D:\\", u"D:\\a.txt"), u"a.txt");
    // The folder's text is a prefix of this path, but no separator follows it, so the file lies in
    // another folder.
    EXPECT_FALSE(RelativeListName(u"D:\\data", u"D:\\database\\a.txt"));
    EXPECT_FALSE(RelativeListName(u"D:\\data", u"D:\\data"));
    EXPECT_FALSE(RelativeListName(u"D:\\data", u"D:\\data\\"));
}

TEST(ChecksumWriteTest, SavedReportsAreUtf8WithAMarkAndCrLf) {
    // "\r\r\n\n" holds three line ends (CR, CR LF, LF) and "\n\r" two. The unpaired surrogate in
    // the last case becomes U+FFFD, bytes EF BF BD, instead of failing the report.
    const std::pair<std::u16string, std::string> cases[] = {
        {u"", "\xEF\xBB\xBF"},
        {u"校验文件：x\r\n\r\n", "\xEF\xBB\xBF\xE6\xA0\xA1\xE9\xAA\x8C\xE6\x96\x87\xE4\xBB\xB6\xEF\xBC\x9Ax\r\n\r\n"},
        {u"a\nb\rc\r\nd\n\re", "\xEF\xBB\xBF" "a\r\nb\r\nc\r\nd\r\n\r\ne"},
        {u"\r\r\n\n", "\xEF\xBB\xBF\r\n\r\n\r\n"},
        {u"\U0001F600 \xD800", "\xEF\xBB\xBF\xF0\x9F\x98\x80 \xEF\xBF\xBD"},
    };
    for (const auto& [text, bytes] : cases) EXPECT_EQ(ReportFileBytes(text), bytes);
}

}  // namespace
}  // namespace hv
