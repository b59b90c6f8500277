#include "digest/ClipboardCheck.hpp"

#include <gtest/gtest.h>

namespace hv {
namespace {

const std::u16string kSha1 = u"DA39A3EE5E6B4B0D3255BFEF95601890AFD80709";
const std::u16string kMd5 = u"D41D8CD98F00B204E9800998ECF8427E";
const std::u16string kSha256 = u"E3B0C44298FC1C149AFBF4C8996FB92427AE41E4649B934CA495991B7852B855";

std::u16string Lower(std::u16string text) {
    for (char16_t& c : text)
        if (c >= u'A' && c <= u'F') c = static_cast<char16_t>(c - u'A' + u'a');
    return text;
}

struct ParseCase {
    const char* what;
    std::u16string text;
    std::optional<DigestKind> kind;  // none: no expected value
};

TEST(ClipboardCheckTest, WhichTextIsAnExpectedValue) {
    const ParseCase cases[] = {
        {"CRC32", u"0ABCDEF1", DigestKind::Crc32},
        {"MD5", kMd5, DigestKind::Md5},
        {"SHA1", kSha1, DigestKind::Sha1},
        {"SHA-256", kSha256, DigestKind::Sha256},
        {"lower case", Lower(kSha1), DigestKind::Sha1},
        {"blanks, tabs and line ends around it", u" \t" + kMd5 + u"\r\n\r\n", DigestKind::Md5},
        {"a line of a checksum list", kSha256 + u"  ubuntu-24.04.iso\r\n", DigestKind::Sha256},
        {"a binary-mode line", kMd5 + u" *setup.exe", DigestKind::Md5},
        {"a name with blanks", kSha1 + u"\tMy Documents/a b.txt", DigestKind::Sha1},
        {"empty", u"", std::nullopt},
        {"blanks only", u" \r\n\t", std::nullopt},
        {"39 digits", kSha1.substr(1), std::nullopt},
        {"41 digits", kSha1 + u"0", std::nullopt},
        {"a digit that is not hexadecimal", kMd5.substr(1) + u"G", std::nullopt},
        {"two hashes on a line", kMd5 + u" " + kSha1, std::nullopt},
        {"two hashes on two lines", kMd5 + u"\r\n" + kSha1, std::nullopt},
        {"a name, then a second line", kMd5 + u"  a.txt\r\n" + kSha1 + u"  b.txt", std::nullopt},
        {"a whole copied report", u"文件名称：C:\\a.txt\r\nMD5值     ：" + kMd5 + u"\r\n", std::nullopt},
        {"a label before the digits", u"MD5: " + kMd5, std::nullopt},
        {"digits run into a name", kMd5 + u"a.txt", std::nullopt},
        {"a tagged line", u"SHA1 (a.txt) = " + kSha1, std::nullopt},
        {"far longer than any hash line", kMd5 + u"  " + std::u16string(kExpectedValueMaxChars, u'a'), std::nullopt},
    };
    for (const ParseCase& c : cases) {
        const std::optional<ExpectedValue> parsed = ParseExpectedValue(c.text);
        ASSERT_EQ(parsed.has_value(), c.kind.has_value()) << c.what;
        if (parsed) {
            EXPECT_EQ(parsed->kind, *c.kind) << c.what;
        }
    }
    EXPECT_EQ(ParseExpectedValue(u"  " + Lower(kSha1) + u"  x")->digits, kSha1) << "kept in upper case";
}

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
        const ExpectedValue expected = *ParseExpectedValue(c.expected);
        EXPECT_EQ(SingleFileVerdict(Values(), expected), c.same);
        EXPECT_EQ(FolderFileVerdict(Values(), expected), c.same) << "a matching file in a folder has it too";

        ExpectedValue other = expected;
        other.digits.back() = other.digits.back() == u'0' ? u'1' : u'0';
        std::u16string differs = c.same;
        differs.replace(differs.size() - 2, 2, u"不一致");
        EXPECT_EQ(SingleFileVerdict(Values(), other), differs);
        EXPECT_EQ(FolderFileVerdict(Values(), other), std::nullopt) << "only matching files of a folder";
    }
}

TEST(ClipboardCheckTest, AFileWithoutTheDigestCannotBeChecked) {
    const ExpectedValue sha1 = *ParseExpectedValue(kSha1);
    FileValues unreadable = Values();
    unreadable.sha1.reset();
    EXPECT_EQ(SingleFileVerdict(unreadable, sha1), u"校验结果：无法读取文件，未能校验");
    EXPECT_EQ(FolderFileVerdict(unreadable, sha1), std::nullopt);

    FileValues stopped;
    stopped.path = u"C:\\a.bin";
    stopped.stopped = true;
    EXPECT_EQ(SingleFileVerdict(stopped, sha1), std::nullopt) << "a stopped file was not read to its end";
}

TEST(ClipboardCheckTest, FolderVerdictCountsTheMatchingFiles) {
    const ExpectedValue md5 = *ParseExpectedValue(kMd5);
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
    otherSha256.sha256 = kSha256.substr(1) + u"0";
    FileValues otherMd5 = a;
    otherMd5.md5 = kMd5.substr(1) + u"0";
    for (const FileValues& b : {otherSize, otherSha256, otherMd5}) {
        EXPECT_EQ(CompareVerdict(a, b), u"比较结果：两个文件不同");
        EXPECT_EQ(CompareVerdict(b, a), u"比较结果：两个文件不同");
    }

    FileValues fewer = a;  // a value only one block carries is not compared
    fewer.crc32.reset();
    fewer.sha256.reset();
    EXPECT_EQ(CompareVerdict(a, fewer), u"比较结果：两个文件相同");

    FileValues unreadable = a;
    unreadable.md5.reset();
    EXPECT_EQ(CompareVerdict(a, unreadable), u"比较结果：无法比较，文件无法读取");
    EXPECT_EQ(CompareVerdict(unreadable, a), u"比较结果：无法比较，文件无法读取");
}

}  // namespace
}  // namespace hv
