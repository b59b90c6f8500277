/*
 * Checks the two steps by which a file's neighbours become expected values: sorting names into own
 * lists, published lists and neither, then reading a list's text for one file. The second test
 * takes its kind from SiblingListKind instead of stating it, so a case there depends on both
 * functions. Both tests run through tables of cases and share one ASCII name comparison.
 */
#include "digest/checksums/SiblingLists.hpp"

#include <gtest/gtest.h>

#include <string>

namespace hv {
namespace {

// Upper case, as the values come back, whatever case the list wrote its digits in.
const std::u16string kMd5 = u"D41D8CD98F00B204E9800998ECF8427E";
const std::u16string kSha256 = u"E3B0C44298FC1C149AFBF4C8996FB92427AE41E4649B934CA495991B7852B855";

// Names compare as Windows compares them: case aside (ASCII is enough here).
bool SameIgnoringCase(std::u16string_view a, std::u16string_view b) {
    const auto lower = [](char16_t c) { return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c + 32) : c; };
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [&](char16_t x, char16_t y) { return lower(x) == lower(y); });
}

std::vector<std::uint8_t> Utf8(const std::string& text) { return {text.begin(), text.end()}; }
// Keeps one byte of each unit, so it is fit for ASCII text alone.
std::string Narrow(const std::u16string& ascii) { return {ascii.begin(), ascii.end()}; }

// "other.iso.sha256" has an own-list ending but another file's name before it, so it falls through
// to the general list names. "ubuntu.iso.txt" starts with the file's name yet has no list ending.
TEST(SiblingListsTest, WhichNamesBesideAFileAreItsLists) {
    const struct {
        const char16_t* list;
        SiblingKind kind;
    } cases[] = {
        {u"ubuntu.iso.sha256", SiblingKind::OwnList},
        {u"UBUNTU.ISO.SHA512", SiblingKind::OwnList},
        {u"ubuntu.iso.md5", SiblingKind::OwnList},
        {u"ubuntu.iso.sfv", SiblingKind::OwnList},
        {u"ubuntu.iso.sha256sum", SiblingKind::OwnList},
        {u"SHA256SUMS", SiblingKind::PublishedList},
        {u"md5sums", SiblingKind::PublishedList},
        {u"other.iso.sha256", SiblingKind::PublishedList},  // may name it too
        {u"ubuntu.iso", SiblingKind::None},
        {u"ubuntu.iso.txt", SiblingKind::None},
        {u"readme", SiblingKind::None},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SiblingListKind(c.list, u"ubuntu.iso", SameIgnoringCase), c.kind) << Narrow(c.list);
}

TEST(SiblingListsTest, WhatAListSaysOfTheFile) {
    const std::string md5 = Narrow(kMd5);
    const std::string sha256 = Narrow(kSha256);
    // Lower-case digits in the list against upper-case ones in the expected value show that the
    // reading changes the case.
    const std::string lowerSha256 = [&] {
        std::string s = sha256;
        for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return s;
    }();
    // Where a list has two lines, one digest has its last digit replaced by 0 (63 digits kept of
    // 64, or 31 of 32), so the result shows which line was taken. An empty set of values means
    // that the list says nothing of the file.
    const struct {
        const char* what;
        const char16_t* list;
        std::string content;
        std::vector<ExpectedValue> values;
    } cases[] = {
        {"just the value", u"a.iso.sha256", lowerSha256 + "\r\n", {{DigestKind::Sha256, kSha256, u"a.iso.sha256"}}},
        {"just a value of another length than a SHA-512 name says", u"a.iso.sha512", md5, {}},
        {"just a value of another length than the name says", u"a.iso.sha256", md5, {}},
        {"a GNU line naming the file", u"a.iso.sha256", sha256 + " *a.iso\n", {{DigestKind::Sha256, kSha256, u"a.iso.sha256"}}},
        {"a line naming another file", u"a.iso.md5", md5 + "  b.iso\n", {}},
        {"a published list, the name in another case", u"SHA256SUMS",
         sha256 + "  b.iso\n" + sha256.substr(0, 63) + "0  A.ISO\n", {{DigestKind::Sha256, kSha256.substr(0, 63) + u"0", u"SHA256SUMS"}}},
        {"the name as ./X", u"MD5SUMS", md5 + "  ./a.iso\n", {{DigestKind::Md5, kMd5, u"MD5SUMS"}}},
        {"the same name in a subfolder is another file", u"MD5SUMS", md5 + "  sub/a.iso\n", {}},
        {"an absolute name is not read", u"MD5SUMS", md5 + "  C:\\dl\\a.iso\n", {}},
        {"tagged lines of two digests", u"CHECKSUMS.md5",
         "MD5 (a.iso) = " + md5 + "\nSHA256 (a.iso) = " + sha256 + "\n",
         {{DigestKind::Md5, kMd5, u"CHECKSUMS.md5"}, {DigestKind::Sha256, kSha256, u"CHECKSUMS.md5"}}},
        {"the first line of a digest counts", u"MD5SUMS", md5 + "  a.iso\n" + md5.substr(0, 31) + "0  a.iso\n",
         {{DigestKind::Md5, kMd5, u"MD5SUMS"}}},
        {"an SFV line", u"a.iso.sfv", "; made by a tool\na.iso BC5B1138\n", {{DigestKind::Crc32, u"BC5B1138", u"a.iso.sfv"}}},
        {"a published list never holds just a value", u"SHA256SUMS", sha256, {}},
        {"text of another kind", u"a.iso.sha256", "Checksums are on the web site.\n", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The kind matters for the bare values: "a.iso.sha256" may hold one as the file's own
        // list, while the same digits in "SHA256SUMS" give nothing.
        const SiblingKind kind = SiblingListKind(c.list, u"a.iso", SameIgnoringCase);
        EXPECT_EQ(ValuesInSiblingList(Utf8(c.content), c.list, u"a.iso", kind, SameIgnoringCase), c.values);
    }
}

}  // namespace
}  // namespace hv
