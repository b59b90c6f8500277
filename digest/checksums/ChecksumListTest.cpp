/*
 * Checks how a checksum list is recognised and read, from the file's name down to single values.
 * The name tests settle whether a path is a list and which algorithm it implies; the line tests
 * pass such an algorithm to ParseChecksumLine as a hint and compare the kind, algorithm, value and
 * name that come back. Rows are parsed independently except in the test of list forms, where one
 * GnuLineForm is carried from line to line and their order matters. The tables are the
 * specification: a change to the parser shows up as a named row through SCOPED_TRACE.
 */
#include "digest/checksums/ChecksumList.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace hv {
namespace {

using Alg = ChecksumAlgorithm;
using Kind = ChecksumLineKind;

std::string Narrow(std::u16string_view s) {
    std::string out;
    for (const char16_t c : s) out += c < 0x80 ? static_cast<char>(c) : '?';
    return out;
}

// Lines are mostly built from the lower-case value and expected back as kMd5Upper, which shows
// that the parser folds hex digits to upper case.
const std::u16string kMd5 = u"d41d8cd98f00b204e9800998ecf8427e";
const std::u16string kMd5Upper = u"D41D8CD98F00B204E9800998ECF8427E";
// The longer values are already upper case, so the same constant serves as input and as expected
// result. Their lengths matter as well: without a tag or an implied algorithm, 40 digits mean
// SHA-1, 64 SHA-256, 96 SHA-384 and 128 SHA-512.
const std::u16string kSha1 = u"DA39A3EE5E6B4B0D3255BFEF95601890AFD80709";
const std::u16string kSha256 = u"E3B0C44298FC1C149AFBF4C8996FB92427AE41E4649B934CA495991B7852B855";
const std::u16string kSha384 =
    u"38B060A751AC96384CD9327EB1B1E36A21FDB71114BE07434C0CC7BF63F6E1DA274EDEBFE76F65FBD51AD2F14898B95B";
// The two literals join into one value of 128 digits. Losing a digit at the seam would leave a
// length no algorithm has, and the SHA-512 rows would come back unrecognised.
const std::u16string kSha512 =
    u"CF83E1357EEFB8BDF1542850D66D8007D620E4050B5715DC83F4A921D36CE9CE47D0D13C5D85F2B0FF8318D2877EEC2F63B931BD47417A81A"
    u"538327AF927DA3E";

TEST(ChecksumListTest, ListNamesAndTheAlgorithmTheyImply) {
    // Only the part after the last slash or backslash counts, compared without regard to case. It
    // must be a whole known name or end in a known extension: MD5SUMS2 has a character too many,
    // and notes.md5.txt ends in .txt. The dot in the folder a.b does not disturb SETUP.SHA1. No
    // algorithm in this table means that the path is not a list at all.
    const std::pair<std::u16string, std::optional<Alg>> cases[] = {
        {u"MD5SUMS", Alg::Md5},
        {u"md5sums", Alg::Md5},
        {u"D:\\release\\SHA1SUMS", Alg::Sha1},
        {u"D:/release/Sha256Sums", Alg::Sha256},
        {u"SHA384SUMS", Alg::Sha384},
        {u"sha512sums", Alg::Sha512},
        {u"setup.md5", Alg::Md5},
        {u"C:\\a.b\\SETUP.SHA1", Alg::Sha1},
        {u"x.Sha256", Alg::Sha256},
        {u"x.sha384", Alg::Sha384},
        {u"x.SHA512", Alg::Sha512},
        {u"disc.SFV", Alg::Crc32},
        {u"文件.sfv", Alg::Crc32},
        {u"MD5SUMS.txt", std::nullopt},
        {u"MD5SUMS2", std::nullopt},
        {u"notes.md5.txt", std::nullopt},
        {u"setup.md", std::nullopt},
        {u"x.sha224", std::nullopt},
        {u"D:\\MD5SUMS\\readme", std::nullopt},  // the folder's name says nothing
        {u"", std::nullopt},
    };
    for (const auto& [path, algorithm] : cases) {
        SCOPED_TRACE(Narrow(path));
        EXPECT_EQ(ChecksumListAlgorithm(path), algorithm);
        EXPECT_EQ(IsChecksumListName(path), algorithm.has_value());
        // Names in this table that imply an algorithm are lists on the strength of the name alone,
        // so nothing has to be read from the file to confirm them.
        if (algorithm) {
            EXPECT_FALSE(ChecksumListNameOf(path)->onlyWhenItHoldsLines);
        }
    }
    // The way back from algorithm to extension gives a lower-case extension with its dot. CRC32 is
    // the odd one, with .sfv instead of an extension made from the algorithm's name.
    EXPECT_EQ(ChecksumListExtension(Alg::Crc32), u".sfv");
    EXPECT_EQ(ChecksumListExtension(Alg::Sha256), u".sha256");
    EXPECT_EQ(ChecksumListExtension(Alg::Sha512), u".sha512");
}

// The names projects publish their lists under, which plain text files may
// also have: lists only when they hold a checksum line.
TEST(ChecksumListTest, PublishedNamesAreListsWhenTheyHoldLines) {
    // Here a missing algorithm does not mean "not a list": CHECKSUMS or tool_1.2_checksums.txt are
    // accepted but say nothing about the kind of value, so each line has to show it by its tag or
    // its length. Both sum and sums endings are covered, and the CHECKSUM.SHA256- form takes free
    // text after the dash.
    const std::pair<std::u16string, std::optional<Alg>> cases[] = {
        {u"hashvane-1.0.zip.sha256sum", Alg::Sha256},
        {u"X.SHA512SUM", Alg::Sha512},
        {u"a.sha1sum", Alg::Sha1},
        {u"a.md5sum", Alg::Md5},
        {u"D:\\debian\\pkg.md5sums", Alg::Md5},
        {u"sha256sum.txt", Alg::Sha256},
        {u"SHA256SUMS.txt", Alg::Sha256},
        {u"Sha256Sums.TXT", Alg::Sha256},
        {u"md5sum.txt", Alg::Md5},
        {u"SHASUMS256.txt", Alg::Sha256},
        {u"CHECKSUM.SHA256-FreeBSD-14.0-amd64", Alg::Sha256},
        {u"checksum.sha512-x", Alg::Sha512},
        {u"CHECKSUMS", std::nullopt},
        {u"checksums.txt", std::nullopt},
        {u"tool_1.2_checksums.txt", std::nullopt},
        {u"Fedora-39-x86_64-CHECKSUM", std::nullopt},
    };
    for (const auto& [path, algorithm] : cases) {
        SCOPED_TRACE(Narrow(path));
        const auto name = ChecksumListNameOf(path);
        // Has to be an ASSERT, because the checks below dereference the result. The first row that
        // yields no name ends the whole test.
        ASSERT_TRUE(name);
        EXPECT_EQ(name->algorithm, algorithm);
        EXPECT_TRUE(name->onlyWhenItHoldsLines);
        EXPECT_TRUE(name->unreadFormat.empty());
    }
    // Near misses that must stay ordinary files: nothing after the dash, a further extension
    // behind .txt, an extension other than .txt, and the bare singular word.
    for (const std::u16string path : {u"CHECKSUM.SHA256-", u"checksums.txt.bak", u"CHECKSUMS.md", u"checksum"}) {
        SCOPED_TRACE(Narrow(path));
        EXPECT_FALSE(IsChecksumListName(path));
    }
    // Lists of these kinds are recognised by name although their values are not read; unreadFormat
    // carries the format's name, so a caller can tell them from files that are no lists.
    EXPECT_EQ(ChecksumListNameOf(u"B2SUMS")->unreadFormat, u"BLAKE2");
    EXPECT_EQ(ChecksumListNameOf(u"D:\\x\\b3sums")->unreadFormat, u"BLAKE3");
}

// One line and what parsing it must give. Rows for skipped and unrecognised lines stop after the
// kind, since nothing else is compared for them.
struct LineCase {
    const char* what;
    std::u16string line;
    // The algorithm the list's name would imply, or none when the name leaves it open.
    std::optional<Alg> implied;
    Kind kind;
    // The default is only a filler; it is compared for entries alone, and those rows state their
    // algorithm.
    Alg algorithm = Alg::Md5;
    std::u16string hex = {};
    // For an entry, the file name after escapes are undone; for an unread line, the name of the
    // format instead.
    std::u16string name = {};
};

TEST(ChecksumListTest, EachLineIsAnEntrySkippedOrUnrecognised) {
    // Eight digits mean CRC32 when nothing else is implied, so this value followed by a name is a
    // GNU entry in a list of no kind. In a CRC32 list the same line is unrecognised, because the
    // SFV form puts the name first and the value last.
    const std::u16string crcLower = u"cbf43926";
    // The GNU marker is two characters, a blank and then a blank or star, and the rest is the
    // name: " **x" gives "*x", and three blanks give a name that starts with one. A leading
    // backslash turns on the escapes for backslash, LF and CR; any other escape, such as \t,
    // spoils the line. A tagged name runs to the last ") = ", so "MD5 (a) = b) = " names "a) = b".
    // A value must fit the algorithm in force: 32 digits in a SHA-256 list, or 31 digits anywhere,
    // are unrecognised.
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
        {"tagged escaped", u"\\MD5 (a\\nb\\\\c) = " + kMd5, std::nullopt, Kind::Entry, Alg::Md5, kMd5Upper, u"a\nb\\c"},
        {"tagged value of the wrong length", u"SHA1 (x) = " + kMd5, std::nullopt, Kind::Unrecognised},
        {"tagged empty name", u"MD5 () = " + kMd5, std::nullopt, Kind::Unrecognised},
        {"tagged sha512 of an md5's length", u"SHA512 (x) = " + kMd5, Alg::Md5, Kind::Unrecognised},
        {"padded tag", u"MD5   (a b) = " + kMd5, Alg::Sha1, Kind::Entry, Alg::Md5, kMd5Upper, u"a b"},
        {"padded sha1 tag", u"SHA1  (x) = " + kSha1, std::nullopt, Kind::Entry, Alg::Sha1, kSha1, u"x"},
        {"openssl md5", u"MD5(f)= " + kMd5, std::nullopt, Kind::Entry, Alg::Md5, kMd5Upper, u"f"},
        {"openssl sha1", u"SHA1(a (1).txt)= " + kSha1, Alg::Sha1, Kind::Entry, Alg::Sha1, kSha1, u"a (1).txt"},
        {"openssl sha2-256", u"SHA2-256(f)= " + kSha256, std::nullopt, Kind::Entry, Alg::Sha256, kSha256, u"f"},
        {"openssl without the blank", u"MD5(f)=" + kMd5, std::nullopt, Kind::Unrecognised},
        {"tagged sha384", u"SHA384 (x) = " + kSha384, std::nullopt, Kind::Entry, Alg::Sha384, kSha384, u"x"},
        {"tagged sha-512", u"SHA-512 (x) = " + kSha512, Alg::Sha256, Kind::Entry, Alg::Sha512, kSha512, u"x"},
        {"gnu sha384 by length", kSha384 + u"  x", std::nullopt, Kind::Entry, Alg::Sha384, kSha384, u"x"},
        {"gnu sha512 by length", kSha512 + u" *x", std::nullopt, Kind::Entry, Alg::Sha512, kSha512, u"x"},
        {"gnu sha512 list", kSha512 + u"  x", Alg::Sha512, Kind::Entry, Alg::Sha512, kSha512, u"x"},
        {"gnu sha384 in a sha512 list", kSha384 + u"  x", Alg::Sha512, Kind::Unrecognised},
        // Formats known and not read.
        {"blake2 tag", u"BLAKE2b (x) = " + kSha512, std::nullopt, Kind::Unread, Alg::Md5, {}, u"BLAKE2"},
        {"blake2b-256 tag", u"BLAKE2b-256 (x) = " + kSha256, Alg::Sha256, Kind::Unread, Alg::Md5, {}, u"BLAKE2"},
        {"blake3 tag", u"BLAKE3 (x) = " + kSha256, std::nullopt, Kind::Unread, Alg::Md5, {}, u"BLAKE3"},
        {"sha3 tag", u"SHA3-256 (x) = " + kSha256, std::nullopt, Kind::Unread, Alg::Md5, {}, u"SHA3-256"},
        {"hashdeep header", u"%%%% HASHDEEP-1.0", std::nullopt, Kind::Unread, Alg::Md5, {}, u"hashdeep"},
        {"hashdeep columns", u"%%%% size,md5,sha256,filename", Alg::Md5, Kind::Unread, Alg::Md5, {}, u"hashdeep"},
        {"tag-like prose", u"Note (see below) = soon", std::nullopt, Kind::Unrecognised},
        {"gnu name in brackets", u"CBF43926  (x) = CBF43926", std::nullopt, Kind::Entry, Alg::Crc32, u"CBF43926",
         u"(x) = CBF43926"},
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
        // The kind decides which other fields have a meaning, so a wrong kind stops the test
        // before they are compared.
        ASSERT_EQ(line.kind, c.kind);
        // Unread rows keep the expected format in the name column, hence the comparison across two
        // differently named fields.
        if (c.kind == Kind::Unread) {
            EXPECT_EQ(line.format, c.name);
        }
        if (c.kind != Kind::Entry) continue;
        EXPECT_EQ(line.entry.algorithm, c.algorithm);
        EXPECT_EQ(line.entry.hex, c.hex);
        EXPECT_EQ(line.entry.name, c.name);
    }
}

// The one-blank form and the marked form are told apart by a list's first
// GNU line; the other form is then unrecognised, or its marker is the name's.
TEST(ChecksumListTest, TheFirstGnuLineDecidesTheListsForm) {
    // Lines and names run in parallel, one expected result per line. In the first list " a"
    // settles on one blank, so "  b" yields " b" and " *c" yields "*c". In the second, "  a"
    // settles on the marked form, so " b" lacks its marker and is no entry, while " *c" yields
    // "c".
    const struct {
        const char* what;
        std::vector<std::u16string> lines;
        std::vector<std::optional<std::u16string>> names;  // none: not an entry
    } cases[] = {
        {"one blank first", {kMd5 + u" a", kMd5 + u"  b", kMd5 + u" *c"}, {u"a", u" b", u"*c"}},
        {"marked first", {kMd5 + u"  a", kMd5 + u" b", kMd5 + u" *c"}, {u"a", std::nullopt, u"c"}},
        {"comments and tags decide nothing",
         {u"# x", u"MD5 (t) = " + kMd5, kMd5 + u" a", kMd5 + u"  b"},
         {std::nullopt, u"t", u"a", u" b"}},
        {"an unreadable line decides nothing",
         {kMd5.substr(2) + u" a", kMd5 + u"  b", kMd5 + u" c"},
         {std::nullopt, u"b", std::nullopt}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Starts afresh for each list and lives outside the inner loop, because the parser records
        // its decision here for the lines that follow. The 30-digit line in the last list must
        // leave it undecided, or "  b" would keep a blank in its name.
        GnuLineForm form = GnuLineForm::Undecided;
        for (std::size_t i = 0; i < c.lines.size(); ++i) {
            const ChecksumLine line = ParseChecksumLine(c.lines[i], Alg::Md5, form);
            // Folding "not an entry" into an empty optional lets one comparison catch both a wrong
            // name and a wrong kind. The index printed on failure counts from 0.
            EXPECT_EQ(line.kind == Kind::Entry ? std::optional(line.entry.name) : std::nullopt, c.names[i]) << i;
        }
    }
}

// Case is ignored but length is not: 31 digits never equal 32, even where they are the tail of the
// same value. The last pair differs in its final digit only, so the comparison has to reach the
// end.
TEST(ChecksumListTest, ValuesCompareIgnoringCase) {
    EXPECT_TRUE(SameHexValue(kMd5, kMd5Upper));
    EXPECT_FALSE(SameHexValue(kMd5, kMd5.substr(1)));
    EXPECT_FALSE(SameHexValue(u"cbf43926", u"cbf43927"));
}

}  // namespace
}  // namespace hv
