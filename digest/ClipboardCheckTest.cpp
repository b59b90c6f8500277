/*
 * Pins down how clipboard text is read as expected hash values and which verdict line a file, a
 * folder or a pair of files then gets. The parsing tests compare the values and the message that
 * come out of a text; the verdict tests pass parsed or hand-built values, along with the
 * FileValues from Values(), to the functions that word the result. No file is opened: digests are
 * constants, and a test copies and alters them to get a mismatch or a gap. Verdicts are compared
 * as whole strings, so a change of wording, spacing or order shows up here, and std::nullopt
 * stands for no line at all.
 */
#include "digest/ClipboardCheck.hpp"

#include <gtest/gtest.h>

namespace hv {
namespace {

// Digits are kept in upper case because that is the form the parser is expected to return,
// whatever the case of the text. The lengths are what tell bare values apart: 40 digits here, 32
// for MD5 and 64 for SHA-256.
const std::u16string kSha1 = u"DA39A3EE5E6B4B0D3255BFEF95601890AFD80709";
const std::u16string kMd5 = u"D41D8CD98F00B204E9800998ECF8427E";
const std::u16string kSha256 = u"E3B0C44298FC1C149AFBF4C8996FB92427AE41E4649B934CA495991B7852B855";

// Takes its argument by value, so the shared constants stay as they are. A to F are the letters it
// changes, which is enough for hexadecimal digits but not for labels or names.
std::u16string Lower(std::u16string text) {
    for (char16_t& c : text)
        if (c >= u'A' && c <= u'F') c = static_cast<char16_t>(c - u'A' + u'a');
    return text;
}

// Made-up digits, since parsing looks at length and alphabet alone. This one is in lower case and
// must come back as 96 times `A`; kSha512 is in upper case already and must come back unchanged.
const std::u16string kSha384 = std::u16string(96, u'a');
const std::u16string kSha512 = std::u16string(128, u'B');

// The same digits but the last.
std::u16string Other(std::u16string digits) {
    // Gives a value of the same length that still parses but cannot match: a final `0` becomes
    // `1`, and whatever else stands there becomes `0`, so kMd5 ends in `0` instead of `E`. The
    // text must not be empty, as back() has no meaning then.
    digits.back() = digits.back() == u'0' ? u'1' : u'0';
    return digits;
}

// The empty third member means that the value names no checksum list, so verdicts speak of the
// clipboard.
ExpectedValue Value(DigestKind kind, const std::u16string& digits) { return ExpectedValue{kind, digits, {}}; }

// For texts known to hold a value: at(0) throws when parsing found none, so a broken parser fails
// the test instead of handing on an invalid reference.
ExpectedValue Parsed(const std::u16string& text) { return ParseExpectedValues(text).values.at(0); }

// One text and its outcome, of which there are three: values to check, a message saying why the
// text is unusable, or neither. The table never fills both `values` and `unusable`.
struct ParseCase {
    const char* what;
    std::u16string text;
    std::vector<ExpectedValue> values;      // none, and no `unusable`: ordinary text
    std::u16string unusable = {};           // the line saying why nothing is checked
};

// The line between unusable and ordinary text is whether something marks the digits as a hash. 31
// digits after `MD5:` earn a message, while 39 bare digits are passed over in silence. Several
// lines count when each names its digest; two bare hashes on two lines, or a labelled one followed
// by prose, give nothing.
TEST(ClipboardCheckTest, WhichTextHoldsExpectedValues) {
    const ExpectedValue md5 = Value(DigestKind::Md5, kMd5);
    const ExpectedValue sha1 = Value(DigestKind::Sha1, kSha1);
    const ExpectedValue sha256 = Value(DigestKind::Sha256, kSha256);
    // Values are compared as a vector, so their order matters: SHA256 before MD5 in the text must
    // stay so in the result. A digest repeated with the same digits, even in another case, is
    // listed once, whereas different digits for it make the whole text unusable and leave no
    // values.
    const ParseCase cases[] = {
        // One value alone, as today.
        {"CRC32", u"0ABCDEF1", {Value(DigestKind::Crc32, u"0ABCDEF1")}},
        {"MD5", kMd5, {md5}},
        {"SHA1", kSha1, {sha1}},
        {"SHA-256", kSha256, {sha256}},
        {"96 digits are SHA-384", kSha384, {Value(DigestKind::Sha384, std::u16string(96, u'A'))}},
        {"128 digits are SHA-512", kSha512, {Value(DigestKind::Sha512, kSha512)}},
        {"lower case", Lower(kSha1), {sha1}},
        {"blanks, tabs and line ends around it", u" \t" + kMd5 + u"\r\n\r\n", {md5}},
        {"no-break and ideographic spaces around it", u"\u00A0" + kMd5 + u"\u00A0\u3000", {md5}},
        {"a line of a checksum list", kSha256 + u"  ubuntu-24.04.iso\r\n", {sha256}},
        {"a binary-mode line", kMd5 + u" *setup.exe", {md5}},
        {"a name with blanks", kSha1 + u"\tMy Documents/a b.txt", {sha1}},
        // Labels, in either script and with either colon.
        {"MD5:", u"MD5: " + kMd5, {md5}},
        {"SHA-256 and a full-width colon", u"SHA-256：" + kSha256, {sha256}},
        {"lower case, no blank", u"sha256:" + Lower(kSha256), {sha256}},
        {"an equals sign", u"sha1 = " + kSha1, {sha1}},
        {"a label of no digest: the length decides", u"校验码：" + kMd5, {md5}},
        {"Traditional script", u"校驗碼： " + kSha1, {sha1}},
        {"a line of our own report", u"SHA1值   ：" + kSha1, {sha1}},
        {"a label and a trailing no-break space", u"MD5 checksum: " + kMd5 + u"\u00A0", {md5}},
        {"a value followed by a note", u"SHA256: " + kSha256 + u"  (ubuntu.iso)", {sha256}},
        {"SHA-512 labelled", u"SHA512: " + kSha512, {Value(DigestKind::Sha512, kSha512)}},
        // Lines that name their digest.
        {"a tagged line", u"SHA1 (a.txt) = " + kSha1, {sha1}},
        {"a tagged line as openssl writes it", u"MD5(a b.txt)= " + Lower(kMd5), {md5}},
        {"a padded tag", u"SHA256  (x.iso) = " + kSha256, {sha256}},
        {"an SFV line", u"episode 01.mkv BC5B1138", {Value(DigestKind::Crc32, u"BC5B1138")}},
        // Several values, one per digest, each kept in the text's order.
        {"a download page's block", u"MD5: " + kMd5 + u"\r\nSHA1: " + kSha1 + u"\r\nSHA256: " + kSha256 + u"\r\n",
         {md5, sha1, sha256}},
        {"our own digest lines", u"SHA1值   ：" + kSha1 + u"\r\nMD5值     ：" + kMd5, {sha1, md5}},
        {"tagged lines of one file", u"SHA256 (a) = " + kSha256 + u"\nMD5 (a) = " + kMd5, {sha256, md5}},
        {"one digest said twice alike", u"MD5: " + kMd5 + u"\nmd5 = " + Lower(kMd5), {md5}},
        // Plainly meant as a hash, and unusable.
        {"a label and a length its digest has not", u"MD5: " + kMd5.substr(1), {},
         u"校验结果：未校验，剪贴板中的MD5值应有 32 位，这里有 31 位"},
        {"a label of no digest and a length no digest has", u"校验码：ABCDEF", {},
         u"校验结果：未校验，剪贴板中的值有 6 位，没有这种长度的校验值"},
        {"a tag and the wrong length", u"SHA256 (a) = " + kSha1, {},
         u"校验结果：未校验，剪贴板中的SHA256值应有 64 位，这里有 40 位"},
        {"two different values of one digest", u"MD5: " + kMd5 + u"\r\nMD5: " + Other(kMd5), {},
         u"校验结果：未校验，剪贴板中有两个不同的MD5值"},
        {"one of several unusable", u"MD5: " + kMd5 + u"\r\nSHA1: " + kSha1 + u"0", {},
         u"校验结果：未校验，剪贴板中的SHA1值应有 40 位，这里有 41 位"},
        // Ordinary text: nothing.
        {"empty", u"", {}},
        {"blanks only", u" \r\n\t", {}},
        {"39 digits", kSha1.substr(1), {}},
        {"41 digits", kSha1 + u"0", {}},
        {"a digit that is not hexadecimal", kMd5.substr(1) + u"G", {}},
        {"two hashes on a line", kMd5 + u" " + kSha1, {}},
        {"two bare hashes on two lines", kMd5 + u"\r\n" + kSha1, {}},
        {"a name, then a second line", kMd5 + u"  a.txt\r\n" + kSha1 + u"  b.txt", {}},
        {"a whole copied report", u"文件名称：C:\\a.txt\r\nMD5值     ：" + kMd5 + u"\r\n", {}},
        {"a label and a line of other text", u"MD5: " + kMd5 + u"\r\nDownload it now", {}},
        {"a label that names no hash", u"Size: 12345678", {}},
        {"a label and a word", u"MD5: unknown", {}},
        {"digits run into a name", kMd5 + u"a.txt", {}},
        {"a label and digits run into a word", u"MD5: " + kMd5 + u"x", {}},
        {"a sentence ending in eight digits", u"call 12345678", {}},
        {"a time", u"12:30", {}},
        {"an address", u"https://example.com/" + kMd5, {}},
        {"far longer than any hash line", kMd5 + u"  " + std::u16string(kExpectedValueMaxChars, u'a'), {}},
    };
    for (const ParseCase& c : cases) {
        // Adds the case's name to a failure, which would otherwise point at the same few lines for
        // the whole table.
        SCOPED_TRACE(c.what);
        const ExpectedValues parsed = ParseExpectedValues(c.text);
        EXPECT_EQ(parsed.values, c.values);
        // An absent message is read as an empty one, so cases that leave `unusable` out expect no
        // message.
        EXPECT_EQ(parsed.unusable.value_or(u""), c.unusable);
        // Any() must also be true for unusable text, or the user would never be told why nothing
        // was checked.
        EXPECT_EQ(parsed.Any(), !c.values.empty() || !c.unusable.empty());
    }
}

TEST(ClipboardCheckTest, TheDigestsToComputeAreThoseTheValuesName) {
    // Kinds() decides which digests get computed, so it must hold what the text names and nothing
    // else: MD5 is absent here.
    const DigestKinds kinds = ParseExpectedValues(u"CRC32: 0ABCDEF1\nSHA256: " + kSha256).Kinds();
    EXPECT_TRUE(kinds.Has(DigestKind::Crc32));
    EXPECT_TRUE(kinds.Has(DigestKind::Sha256));
    EXPECT_FALSE(kinds.Has(DigestKind::Md5));
    // Three digits after the label, where MD5 has 32, give a message and no values, hence an empty
    // set.
    EXPECT_TRUE(ParseExpectedValues(u"MD5: 123").Kinds().Empty()) << "an unusable text computes nothing more";
}

// A CRC32 counts when exactly eight hexadecimal digits stand between a matching pair of square or
// round brackets in the last path component. Seven digits, nine digits, a `G` among them, a pair
// such as `(` with `]`, or no brackets at all give nothing.
TEST(ClipboardCheckTest, TheCrc32InAFileName) {
    const struct {
        const char* path;
        std::optional<std::uint32_t> crc;
    } cases[] = {
        {"C:\\dl\\[Group] Show - 01 [1080p][BC5B1138].mkv", 0xBC5B1138u},
        {"Show - 01 (bc5b1138).mkv", 0xBC5B1138u},
        {"a[00000000]b[0000000F].bin", 0x0000000Fu},  // the last one
        {"C:\\[BC5B1138]\\plain.mkv", std::nullopt},  // a folder's name is not the file's
        {"[BC5B113].mkv", std::nullopt},
        {"[BC5B11380].mkv", std::nullopt},
        {"[BC5B113G].mkv", std::nullopt},
        {"(BC5B1138].mkv", std::nullopt},
        {"BC5B1138.mkv", std::nullopt},
    };
    for (const auto& c : cases) {
        const std::string path = c.path;
        // Widens the path one char at a time, which is correct for ASCII only; a path with other
        // characters would have to be written as a u"" literal.
        EXPECT_EQ(CrcInName(std::u16string(path.begin(), path.end())), c.crc) << c.path;
    }
}

// A file read to its end with all five values present. Tests start from a fresh copy and change
// one thing, so the changed field is what explains the verdict.
FileValues Values() {
    FileValues v;
    v.path = u"C:\\a.bin";
    v.size = 0;
    v.crc32 = 0x0ABCDEF1u;
    v.sha1 = kSha1;
    v.md5 = kMd5;
    v.sha256 = kSha256;
    return v;
}

// A clipboard text and the line a matching file gets; the line for a mismatch is derived from
// `same` in the test.
struct VerdictCase {
    std::u16string expected;
    std::u16string same;
};

TEST(ClipboardCheckTest, AFileMatchesOrNotInEveryDigestAndCase) {
    const VerdictCase cases[] = {
        {u"0abcdef1", u"校验结果：与剪贴板中的CRC32值一致"},
        {Lower(kMd5), u"校验结果：与剪贴板中的MD5值一致"},
        {kSha1, u"校验结果：与剪贴板中的SHA1值一致"},
        {Lower(kSha256), u"校验结果：与剪贴板中的SHA256值一致"},
    };
    for (const VerdictCase& c : cases) {
        // Going through the parser ties the two halves together: lower-case text must end up equal
        // to the upper-case digits, or for CRC32 the number, held in the FileValues.
        const ExpectedValue expected = Parsed(c.expected);
        EXPECT_EQ(SingleFileVerdict(Values(), expected), c.same);
        EXPECT_EQ(FolderFileVerdict(Values(), expected), c.same) << "a matching file in a folder has it too";

        ExpectedValue other = expected;
        // Changes the last digit after parsing, so the kind and the length stay valid and the
        // comparison alone can fail.
        other.digits.back() = other.digits.back() == u'0' ? u'1' : u'0';
        std::u16string differs = c.same;
        // `same` ends in the two characters 一致, which give way to 不一致. A verdict ending in
        // anything else would make this replacement produce nonsense.
        differs.replace(differs.size() - 2, 2, u"不一致");
        EXPECT_EQ(SingleFileVerdict(Values(), other), differs);
        // A single file is told of a mismatch, but in a folder that would put a line under nearly
        // each file, so a mismatch there yields nothing.
        EXPECT_EQ(FolderFileVerdict(Values(), other), std::nullopt) << "only matching files of a folder";
    }
}

TEST(ClipboardCheckTest, AFileWithoutTheDigestCannotBeChecked) {
    const ExpectedValue sha1 = Parsed(kSha1);
    FileValues unreadable = Values();
    // The other digests are still present: it is the absence of the digest asked for that makes
    // the file count as unreadable. The folder form stays silent here too.
    unreadable.sha1.reset();
    EXPECT_EQ(SingleFileVerdict(unreadable, sha1), u"校验结果：无法读取文件，未能校验");
    EXPECT_EQ(FolderFileVerdict(unreadable, sha1), std::nullopt);

    FileValues stopped;
    stopped.path = u"C:\\a.bin";
    // This file lacks its SHA1 as well, so the test shows that `stopped` is looked at before the
    // missing digest; otherwise it would be reported as unreadable.
    stopped.stopped = true;
    EXPECT_EQ(SingleFileVerdict(stopped, sha1), std::nullopt) << "a stopped file was not read to its end";
}

TEST(ClipboardCheckTest, SeveralValuesGetALineEachInTheirOrder) {
    // The middle value is wrong on purpose: one mismatch must neither end the list nor affect its
    // neighbours, and the lines follow the text's order, not that of the digest kinds.
    const ExpectedValues three = ParseExpectedValues(u"SHA256: " + kSha256 + u"\nMD5: " + Other(kMd5) + u"\nCRC32: 0ABCDEF1");
    EXPECT_EQ(SingleFileVerdicts(Values(), three),
              (std::vector<std::u16string>{u"校验结果：与剪贴板中的SHA256值一致", u"校验结果：与剪贴板中的MD5值不一致",
                                           u"校验结果：与剪贴板中的CRC32值一致"}));

    // Has no digest at all, so each of the three values would give the same sentence; the result
    // must hold it once.
    FileValues unreadable;
    unreadable.path = u"C:\\a.bin";
    EXPECT_EQ(SingleFileVerdicts(unreadable, three), std::vector<std::u16string>{u"校验结果：无法读取文件，未能校验"})
        << "said once";

    // Unusable text has no values to loop over, so its message has to be passed on as the one
    // line. Ordinary text, as in the last check, gives an empty list instead.
    const ExpectedValues unusable = ParseExpectedValues(u"MD5: " + kMd5 + u"\nMD5: " + Other(kMd5));
    EXPECT_EQ(SingleFileVerdicts(Values(), unusable),
              std::vector<std::u16string>{u"校验结果：未校验，剪贴板中有两个不同的MD5值"});
    EXPECT_TRUE(SingleFileVerdicts(Values(), ParseExpectedValues(u"hello")).empty());
}

TEST(ClipboardCheckTest, AValueFromAListNamesTheList) {
    // The third member is the list's file name. When set, it takes the place of the clipboard in
    // the sentence, with a space on either side, in single-file and folder verdicts alike.
    const ExpectedValue fromList{DigestKind::Sha256, kSha256, u"SHA256SUMS"};
    EXPECT_EQ(SingleFileVerdict(Values(), fromList), u"校验结果：与 SHA256SUMS 中的SHA256值一致");
    EXPECT_EQ(SingleFileVerdict(Values(), ExpectedValue{DigestKind::Sha256, Other(kSha256), u"a.iso.sha256"}),
              u"校验结果：与 a.iso.sha256 中的SHA256值不一致");
    EXPECT_EQ(FolderVerdict(2, fromList), u"校验结果：共 2 个文件与 SHA256SUMS 中的SHA256值一致");
}

TEST(ClipboardCheckTest, TheCrc32InTheNameIsCheckedWhenTheFileWasRead) {
    FileValues named = Values();
    // The digits in the brackets equal the crc32 that Values() sets, so the first verdict is a
    // match and changing crc32 alone turns it into a mismatch.
    named.path = u"C:\\[G] ep [0ABCDEF1].mkv";
    EXPECT_EQ(NameCrcVerdict(named), u"校验结果：与文件名中的CRC32值一致");
    named.crc32 = 0x0ABCDEF2u;
    EXPECT_EQ(NameCrcVerdict(named), u"校验结果：与文件名中的CRC32值不一致");
    EXPECT_EQ(NameCrcVerdict(Values()), std::nullopt) << "no CRC32 in the name";
    named.crc32.reset();
    EXPECT_EQ(NameCrcVerdict(named), std::nullopt) << "not read";
    // The matching CRC32 is put back so that `stopped` is the one remaining reason for no verdict.
    named.crc32 = 0x0ABCDEF1u;
    named.stopped = true;
    EXPECT_EQ(NameCrcVerdict(named), std::nullopt) << "stopped";
    // The first number counts the files that match their name, the second those that do not.
    EXPECT_EQ(FolderNameCrcVerdict(3, 1), u"校验结果：文件名中带CRC32值的文件，3 个一致，1 个不一致");
}

TEST(ClipboardCheckTest, FolderVerdictCountsTheMatchingFiles) {
    const ExpectedValue md5 = Parsed(kMd5);
    // Zero has a sentence of its own rather than a count of 0, and large counts are written
    // without digit grouping.
    EXPECT_EQ(FolderVerdict(0, md5), u"校验结果：没有文件与剪贴板中的MD5值一致");
    EXPECT_EQ(FolderVerdict(1, md5), u"校验结果：共 1 个文件与剪贴板中的MD5值一致");
    EXPECT_EQ(FolderVerdict(12345, md5), u"校验结果：共 12345 个文件与剪贴板中的MD5值一致");
}

TEST(ClipboardCheckTest, CompareVerdict) {
    const FileValues a = Values();
    EXPECT_EQ(CompareVerdict(a, a), u"比较结果：两个文件相同");

    FileValues otherSize = a;
    otherSize.size = 1;
    FileValues otherSha256 = a;
    // Dropping the first digit and adding a `0` keeps the length at 64, so the values differ in
    // content and not in form.
    otherSha256.sha256 = kSha256.substr(1) + u"0";
    FileValues otherMd5 = a;
    otherMd5.md5 = kMd5.substr(1) + u"0";
    // Each copy differs from `a` in one field, so size, SHA-256 and MD5 must each suffice to tell
    // files apart. Both argument orders are tried, as the verdict must not depend on which file
    // comes first.
    for (const FileValues& b : {otherSize, otherSha256, otherMd5}) {
        EXPECT_EQ(CompareVerdict(a, b), u"比较结果：两个文件不同");
        EXPECT_EQ(CompareVerdict(b, a), u"比较结果：两个文件不同");
    }

    FileValues fewer = a;  // a value only one block carries is not compared
    fewer.crc32.reset();
    fewer.sha256.reset();
    EXPECT_EQ(CompareVerdict(a, fewer), u"比较结果：两个文件相同");

    FileValues unreadable = a;
    // MD5 is treated unlike the CRC32 and SHA-256 dropped above: without it on either side the
    // file counts as unreadable, even though the remaining values agree.
    unreadable.md5.reset();
    EXPECT_EQ(CompareVerdict(a, unreadable), u"比较结果：无法比较，文件无法读取");
    EXPECT_EQ(CompareVerdict(unreadable, a), u"比较结果：无法比较，文件无法读取");
}

}  // namespace
}  // namespace hv
