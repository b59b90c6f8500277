#include "digest/checksums/ReportedFolder.hpp"

#include <gtest/gtest.h>

namespace hv {
namespace {

const std::u16string kMd5 = u"D41D8CD98F00B204E9800998ECF8427E";
const std::u16string kSha1 = u"DA39A3EE5E6B4B0D3255BFEF95601890AFD80709";

FileValues Values(std::u16string path, std::optional<std::uint32_t> crc, std::optional<std::u16string> sha1,
                  std::optional<std::u16string> md5) {
    FileValues v;
    v.path = std::move(path);
    v.crc32 = crc;
    v.sha1 = std::move(sha1);
    v.md5 = std::move(md5);
    return v;
}

// Each list holds the files that have its value, named from the list's
// folder; what a list cannot hold is counted, not written.
TEST(ReportedFolderTest, ListsOfEachAlgorithmFromTheKeptValues) {
    ReportedFolder folder(u"C:\\data\\");
    folder.Add(Values(u"C:\\data\\a b.txt", 0x0000ABCDu, kSha1, kMd5));
    folder.Add(Values(u"C:\\data\\子\\文件.bin", 0xFFFFFFFFu, std::nullopt, kMd5));  // SHA1 turned off part way
    folder.Add(Values(u"C:\\data\\none", std::nullopt, std::nullopt, std::nullopt));   // could not be read
    folder.Add(Values(u"C:\\data\\;comment", 1u, std::nullopt, kMd5));                 // SFV cannot name it
    folder.Add(Values(u"C:\\elsewhere\\x", 2u, std::nullopt, kMd5));                   // outside the folder
    folder.Add(Values(std::u16string(u"C:\\data\\bad") + char16_t(0xD800), 3u, std::nullopt, kMd5));
    FileValues stopped = Values(u"C:\\data\\stopped", std::nullopt, std::nullopt, std::nullopt);
    stopped.stopped = true;
    folder.Add(stopped);
    EXPECT_EQ(folder.Files(), 7u);
    EXPECT_EQ(folder.Folder(), u"C:\\data");
    EXPECT_EQ(ReportedFolder(u"C:\\").Folder(), u"C:\\");
    EXPECT_TRUE(folder.Has(ChecksumAlgorithm::Md5));
    EXPECT_TRUE(folder.Has(ChecksumAlgorithm::Sha1));
    EXPECT_TRUE(folder.Has(ChecksumAlgorithm::Crc32));
    EXPECT_FALSE(folder.Has(ChecksumAlgorithm::Sha256));

    const ReportedFolder::List md5 = folder.ListOf(ChecksumAlgorithm::Md5);
    EXPECT_EQ(md5.bytes, "d41d8cd98f00b204e9800998ecf8427e *a b.txt\n"
                         "d41d8cd98f00b204e9800998ecf8427e *\xE5\xAD\x90/\xE6\x96\x87\xE4\xBB\xB6.bin\n"
                         "d41d8cd98f00b204e9800998ecf8427e *;comment\n");
    EXPECT_EQ(md5.written, 3u);
    EXPECT_EQ(md5.unnamed, 2u);
    EXPECT_EQ(md5.valueless, 2u);

    const ReportedFolder::List sha1 = folder.ListOf(ChecksumAlgorithm::Sha1, u"data/");
    EXPECT_EQ(sha1.bytes, "da39a3ee5e6b4b0d3255bfef95601890afd80709 *data/a b.txt\n");
    EXPECT_EQ(sha1.valueless, 6u);

    const ReportedFolder::List sfv = folder.ListOf(ChecksumAlgorithm::Crc32);
    EXPECT_EQ(sfv.bytes, "a b.txt 0000ABCD\n\xE5\xAD\x90/\xE6\x96\x87\xE4\xBB\xB6.bin FFFFFFFF\n");
    EXPECT_EQ(sfv.unnamed, 3u);
    EXPECT_EQ(sfv.valueless, 2u);
}

// Names of any length keep their values: the lengths around the points where
// a length takes another byte to hold, long ones, and a name that is the start
// of the one before it.
TEST(ReportedFolderTest, NamesOfEveryLengthKeepTheirValues) {
    ReportedFolder folder(u"C:\\data");
    std::string expected;
    for (const std::size_t length : {1u, 127u, 128u, 129u, 300u, 16384u, 3u}) {
        const std::u16string name(length, u'n');
        folder.Add(Values(u"C:\\data\\" + name, length, kSha1, kMd5));
        expected += "d41d8cd98f00b204e9800998ecf8427e *" + std::string(length, 'n') + "\n";
    }
    EXPECT_EQ(folder.ListOf(ChecksumAlgorithm::Md5).bytes, expected);
    EXPECT_EQ(folder.ListOf(ChecksumAlgorithm::Sha1).written, 7u);
}

}  // namespace
}  // namespace hv
