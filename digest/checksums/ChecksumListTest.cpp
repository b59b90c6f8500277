#include "digest/checksums/ChecksumList.hpp"

#include <gtest/gtest.h>

namespace hv {
namespace {

using Alg = ChecksumAlgorithm;
using Kind = ChecksumLineKind;

std::string Narrow(std::u16string_view s) {
    std::string out;
    for (const char16_t c : s) out += c < 0x80 ? static_cast<char>(c) : '?';
    return out;
}

const std::u16string kMd5 = u"d41d8cd98f00b204e9800998ecf8427e";
const std::u16string kMd5Upper = u"D41D8CD98F00B204E9800998ECF8427E";
const std::u16string kSha1 = u"DA39A3EE5E6B4B0D3255BFEF95601890AFD80709";
const std::u16string kSha256 = u"E3B0C44298FC1C149AFBF4C8996FB92427AE41E4649B934CA495991B7852B855";

TEST(ChecksumListTest, ListNamesAndTheAlgorithmTheyImply) {
    const std::pair<std::u16string, std::optional<Alg>> cases[] = {
        {u"MD5SUMS", Alg::Md5},
        {u"md5sums", Alg::Md5},
        {u"D:\\release\\SHA1SUMS", Alg::Sha1},
        {u"D:/release/Sha256Sums", Alg::Sha256},
        {u"setup.md5", Alg::Md5},
        {u"C:\\a.b\\SETUP.SHA1", Alg::Sha1},
        {u"x.Sha256", Alg::Sha256},
        {u"disc.SFV", Alg::Crc32},
        {u"文件.sfv", Alg::Crc32},
        {u"MD5SUMS.txt", std::nullopt},
        {u"MD5SUMS2", std::nullopt},
        {u"notes.md5.txt", std::nullopt},
        {u"setup.md", std::nullopt},
        {u"x.sha512", std::nullopt},
        {u"D:\\MD5SUMS\\readme", std::nullopt},  // the folder's name says nothing
        {u"", std::nullopt},
    };
    for (const auto& [path, algorithm] : cases) {
        SCOPED_TRACE(Narrow(path));
        EXPECT_EQ(ChecksumListAlgorithm(path), algorithm);
        EXPECT_EQ(IsChecksumListName(path), algorithm.has_value());
    }
    EXPECT_EQ(ChecksumListExtension(Alg::Crc32), u".sfv");
    EXPECT_EQ(ChecksumListExtension(Alg::Sha256), u".sha256");
}

struct LineCase {
    const char* what;
    std::u16string line;
    std::optional<Alg> implied;
    Kind kind;
    Alg algorithm = Alg::Md5;
    std::u16string hex = {};
    std::u16string name = {};
};

TEST(ChecksumListTest, EachLineIsAnEntrySkippedOrUnrecognised) {
    const std::u16string crcLower = u"cbf43926";
    const LineCase cases[] = {
        // GNU form: text and binary markers, names kept exactly.
        {"gnu text", kMd5 + u"  a b.txt", std::nullopt, Kind::Entry, Alg::Md5, kMd5Upper, u"a b.txt"},
        {"gnu binary", kMd5 + u" *sub/a.txt", Alg::Md5, Kind::Entry, Alg::Md5, kMd5Upper, u"sub/a.txt"},
        {"gnu keeps blanks in names", kMd5 + u"   lead and trail  ", std::nullopt, Kind::Entry, Alg::Md5, kMd5Upper,
         u" lead and trail  "},
        {"gnu star kept after the marker", kMd5 + u" **x", std::nullopt, Kind::Entry, Alg::Md5, kMd5Upper, u"*x"},
        {"reversed bsd form", kMd5 + u" plain", std::nullopt, Kind::Entry, Alg::Md5, kMd5Upper, u"plain"},
        {"gnu windows path", kMd5 + u" *dir\\f.txt", Alg::Md5, Kind::Entry, Alg::Md5, kMd5Upper, u"dir\\f.txt"},
        {"gnu chinese", kSha1 + u"  校验 文件.txt", std::nullopt, Kind::Entry, Alg::Sha1, kSha1, u"校验 文件.txt"},
        {"gnu sha256", kSha256 + u"  x", Alg::Sha256, Kind::Entry, Alg::Sha256, kSha256, u"x"},
        {"gnu crc32 by length", crcLower + u"  x", std::nullopt, Kind::Entry, Alg::Crc32, u"CBF43926", u"x"},
        {"gnu escaped", u"\\" + kMd5 + u"  a\\\\b\\nc\\rd", std::nullopt, Kind::Entry, Alg::Md5, kMd5Upper,
         u"a\\b\nc\rd"},
        {"gnu bad escape", u"\\" + kMd5 + u"  a\\tb", std::nullopt, Kind::Unrecognised},
        {"gnu escape cut short", u"\\" + kMd5 + u"  ab\\", std::nullopt, Kind::Unrecognised},
        {"gnu no name", kMd5 + u"  ", std::nullopt, Kind::Unrecognised},
        {"gnu marker only", kMd5 + u" *", std::nullopt, Kind::Unrecognised},
        {"gnu no separator", kMd5 + u"x", std::nullopt, Kind::Unrecognised},
        {"gnu value of no known length", kMd5.substr(1) + u"  x", std::nullopt, Kind::Unrecognised},
        {"gnu value too long for the list", kSha1 + u"  x", Alg::Md5, Kind::Unrecognised},
        {"gnu value too short for the list", kMd5 + u"  x", Alg::Sha256, Kind::Unrecognised},
        {"gnu non-hex digit", u"g" + kMd5.substr(1) + u"  x", std::nullopt, Kind::Unrecognised},
        // Tagged form: the tag decides, whatever the list's name says.
        {"tagged md5", u"MD5 (a b.txt) = " + kMd5, std::nullopt, Kind::Entry, Alg::Md5, kMd5Upper, u"a b.txt"},
        {"tagged sha1 in an md5 list", u"SHA1 (x) = " + kSha1, Alg::Md5, Kind::Entry, Alg::Sha1, kSha1, u"x"},
        {"tagged sha-256", u"SHA-256 (x) = " + kSha256, std::nullopt, Kind::Entry, Alg::Sha256, kSha256, u"x"},
        {"tagged sha-1", u"SHA-1 (x) = " + kSha1, std::nullopt, Kind::Entry, Alg::Sha1, kSha1, u"x"},
        {"tagged crc32 in an sfv list", u"CRC32 (x) = CBF43926", Alg::Crc32, Kind::Entry, Alg::Crc32, u"CBF43926",
         u"x"},
        {"tagged name holding ) = ", u"MD5 (a) = b) = " + kMd5, std::nullopt, Kind::Entry, Alg::Md5, kMd5Upper,
         u"a) = b"},
        {"tagged escaped", u"\\MD5 (a\\nb\\\\c) = " + kMd5, std::nullopt, Kind::Entry, Alg::Md5, kMd5Upper,
         u"a\nb\\c"},
        {"tagged value of the wrong length", u"SHA1 (x) = " + kMd5, std::nullopt, Kind::Unrecognised},
        {"tagged empty name", u"MD5 () = " + kMd5, std::nullopt, Kind::Unrecognised},
        {"tagged unknown", u"SHA512 (x) = " + kMd5, Alg::Md5, Kind::Unrecognised},
        {"tagged lower-case tag", u"md5 (x) = " + kMd5, Alg::Md5, Kind::Unrecognised},
        // SFV form.
        {"sfv", u"disc 1.iso  cbf43926", Alg::Crc32, Kind::Entry, Alg::Crc32, u"CBF43926", u"disc 1.iso"},
        {"sfv tab", u"a.bin\tCBF43926 ", Alg::Crc32, Kind::Entry, Alg::Crc32, u"CBF43926", u"a.bin"},
        {"sfv in a list of no kind", u"a.bin CBF43926", std::nullopt, Kind::Entry, Alg::Crc32, u"CBF43926", u"a.bin"},
        {"sfv not in an md5 list", u"a.bin CBF43926", Alg::Md5, Kind::Unrecognised},
        {"sfv value too long", u"a.bin CBF439260", Alg::Crc32, Kind::Unrecognised},
        {"sfv no name", u"CBF43926", Alg::Crc32, Kind::Unrecognised},
        {"sfv gnu line is not sfv", crcLower + u"  a.bin", Alg::Crc32, Kind::Unrecognised},
        {"sfv comment", u"; made by a tool 1.0", Alg::Crc32, Kind::Skipped},
        {"semicolon in an md5 list", u"; note", Alg::Md5, Kind::Unrecognised},
        // Everywhere.
        {"comment", u"# " + kMd5 + u"  x", Alg::Md5, Kind::Skipped},
        {"blank", u"", Alg::Md5, Kind::Skipped},
        {"blanks", u" \t ", std::nullopt, Kind::Skipped},
        {"prose", u"Checksums of the release", std::nullopt, Kind::Unrecognised},
    };
    for (const LineCase& c : cases) {
        SCOPED_TRACE(c.what);
        const ChecksumLine line = ParseChecksumLine(c.line, c.implied);
        ASSERT_EQ(line.kind, c.kind);
        if (c.kind != Kind::Entry) continue;
        EXPECT_EQ(line.entry.algorithm, c.algorithm);
        EXPECT_EQ(line.entry.hex, c.hex);
        EXPECT_EQ(line.entry.name, c.name);
    }
}

TEST(ChecksumListTest, ValuesCompareIgnoringCase) {
    EXPECT_TRUE(SameHexValue(kMd5, kMd5Upper));
    EXPECT_FALSE(SameHexValue(kMd5, kMd5.substr(1)));
    EXPECT_FALSE(SameHexValue(u"cbf43926", u"cbf43927"));
}

}  // namespace
}  // namespace hv
