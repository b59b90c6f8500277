/*
 * Checks GetFileHash end to end: known bytes go into a scratch file, and the text that comes back
 * must equal a digest known beforehand. Success cases compare MD5, SHA-1 and SHA-256 results as
 * uppercase hex without separators. Failure cases go through ErrorOf, which turns the thrown
 * NumberedError into a number to compare. Each test has its own ScratchFolder, so no test relies
 * on another's files or on the order they run in.
 */
#include "digest/MD5_SHA1_View_Module.hpp"

#include <windows.h>

#include <gtest/gtest.h>

#include <string_view>
#include <vector>

#include "runtime/NumberedError.hpp"
#include "runtime/ScopedWin.hpp"
#include "runtime/WideText_win.hpp"
#include "tests/support/TestFiles_win.hpp"

namespace hv {
namespace {

using testing::PatternBytes;
using testing::ScratchFolder;

std::vector<std::uint8_t> Ascii(std::string_view s) { return {s.begin(), s.end()}; }

// Widens char by char, which is right for the plain ASCII hex digits used here but would not
// decode UTF-8.
std::u16string Text(std::string_view s) { return {s.begin(), s.end()}; }

// Gives the number of the NumberedError thrown, or 0 when the hash succeeds, so a call that
// wrongly succeeds shows up as a mismatch. An exception of another type is not caught and fails
// the test.
std::int32_t ErrorOf(const std::u16string& path, std::int32_t algorithm) {
    try {
        GetFileHash(path, algorithm);
    } catch (const NumberedError& e) {
        return e.Number();
    }
    return 0;
}

// Both views point at string literals, which outlive the tables that hold them.
struct Vector {
    std::string_view message;
    std::string_view digest;
};

TEST(GetFileHashTest, Rfc1321Md5Suite) {
    const Vector suite[] = {
        {"", "D41D8CD98F00B204E9800998ECF8427E"},
        {"a", "0CC175B9C0F1B6A831C399E269772661"},
        {"abc", "900150983CD24FB0D6963F7D28E17F72"},
        {"message digest", "F96B697D7CB7938D525A2F31AAF161D0"},
        {"abcdefghijklmnopqrstuvwxyz", "C3FCD3D76192E4007DFB496CCA67E13B"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", "D174AB98D277D9F5A5611C2C9F419D9F"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57EDF4A22BE3C955AC49DA2E2107B67A"},
    };
    ScratchFolder folder;
    for (const auto& v : suite) {
        SCOPED_TRACE(v.message);
        EXPECT_EQ(GetFileHash(folder.Write(u"m", Ascii(v.message)), CALG_MD5_ID), Text(v.digest));
    }
}

TEST(GetFileHashTest, Fips180Sha1Vectors) {
    ScratchFolder folder;
    EXPECT_EQ(GetFileHash(folder.Write(u"abc", Ascii("abc")), CALG_SHA1_ID),
              u"A9993E364706816ABA3E25717850C26C9CD0D89D");
    // These 56 bytes leave no room in a 64-byte block for the padding byte and the 8-byte length
    // (56 + 1 + 8 = 65), so the padding spills into a second block.
    EXPECT_EQ(GetFileHash(folder.Write(u"two", Ascii("abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq")),
                          CALG_SHA1_ID),
              u"84983E441C3BD26EBAAE4AA1F95129E5E54670F1");
    // A million bytes is exactly 15625 blocks of 64, so the padding gets a block of its own.
    const auto million = folder.Write(u"million", std::vector<std::uint8_t>(1000000, 'a'));
    EXPECT_EQ(GetFileHash(million, CALG_SHA1_ID), u"34AA973CD4C4DAA4F61EEB2BDBAD27316534016F");
    EXPECT_EQ(GetFileHash(million, CALG_MD5_ID), u"7707D6AE4E027C70EEA2A935C2296F21");
}

// SHA-256 comes from the AES provider, through the same read and hash calls.
TEST(GetFileHashTest, Fips180Sha256Vectors) {
    ScratchFolder folder;
    const Vector vectors[] = {
        {"", "E3B0C44298FC1C149AFBF4C8996FB92427AE41E4649B934CA495991B7852B855"},
        {"abc", "BA7816BF8F01CFEA414140DE5DAE2223B00361A396177A9CB410FF61F20015AD"},
        {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
         "248D6A61D20638B8E5C026930C3E6039A33CE45964FF2167F6ECEDD419DB06C1"},
    };
    for (const auto& v : vectors) {
        SCOPED_TRACE(v.message);
        EXPECT_EQ(GetFileHash(folder.Write(u"m", Ascii(v.message)), CALG_SHA256_ID), Text(v.digest));
    }
    const auto million = folder.Write(u"million", std::vector<std::uint8_t>(1000000, 'a'));
    EXPECT_EQ(GetFileHash(million, CALG_SHA256_ID), u"CDC76E5C9914FB9281A1C7E284D73E67F1809A48A497200E046D39CCC7112CD0");
}

TEST(GetFileHashTest, BlockBoundaries) {
    // Expected digests from Python's hashlib over the same pattern.
    struct Case {
        std::size_t size;
        std::string_view md5, sha1;
    };
    // The sizes are zero, one byte either side of 8 KiB, 32 KiB with both its neighbours, and 64
    // KiB plus 5. A byte dropped or read twice at such an edge changes the digest.
    const Case cases[] = {
        {0, "D41D8CD98F00B204E9800998ECF8427E", "DA39A3EE5E6B4B0D3255BFEF95601890AFD80709"},
        {8191, "CDA63C5FBB989862D2BABA68DCB5CEDE", "B4EE8664893F0CCB4CF69EB3C21C66664FB70FD0"},
        {8193, "C57F110A5179F1B4A7149BC773230F9A", "3F294444EC6E7092E3B7B11DEC41790D02133128"},
        {32767, "955F9E4D32C3B952AF6393436AF85A5B", "D97FF6C1E5D3A4D8D6FCD953072412D688C436BD"},
        {32768, "792EC4C7D6280C1CAA601B997BEE5FCF", "1000EC791BB937BD414F2FE9FD83DC38B88AF9DD"},
        {32769, "5B9848AC3811009907394B4B0D76CEC9", "7C50E87456529E3ED91E701E0B5BC8C26814775D"},
        {65541, "A29A6E44C29AD1F3C95E2C2E88E6C33F", "26988E1B72DFA99537012F7E4E5F75059D6F11EC"},
    };
    ScratchFolder folder;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.size);
        const auto path = folder.Write(u"b", PatternBytes(c.size));
        EXPECT_EQ(GetFileHash(path, CALG_MD5_ID), Text(c.md5));
        EXPECT_EQ(GetFileHash(path, CALG_SHA1_ID), Text(c.sha1));
    }
}

TEST(GetFileHashTest, MissingFilesAndFoldersFailWith53AndCreateNothing) {
    ScratchFolder folder;
    const auto absent = folder.Join(u"absent.txt");
    EXPECT_EQ(ErrorOf(absent, CALG_MD5_ID), NumberedError::FileNotFound);
    // A folder, and below it a file whose parent is absent, must give the same number as a plain
    // missing file, though Windows itself reports these cases with different codes.
    EXPECT_EQ(ErrorOf(folder.MakeFolder(u"dir"), CALG_SHA1_ID), NumberedError::FileNotFound);
    EXPECT_EQ(ErrorOf(folder.Join(u"nope\\x"), CALG_SHA1_ID), NumberedError::FileNotFound);
    // Fails if hashing the absent path left an empty file behind, as an open that creates would.
    EXPECT_EQ(::GetFileAttributesW(W(absent)), INVALID_FILE_ATTRIBUTES);
}

TEST(GetFileHashTest, ExclusivelyHeldFileFailsWithTheOpensErrorAndReleasesEverything) {
    ScratchFolder folder;
    const auto path = folder.Write(u"held", Ascii("abc"));
    {
        // Share mode 0 refuses other opens until this handle closes at the end of the block, which
        // is what lets the hash after it succeed.
        ScopedFile exclusive(::CreateFileW(W(path), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr));
        ASSERT_TRUE(exclusive);
        EXPECT_EQ(ErrorOf(path, CALG_MD5_ID), ERROR_SHARING_VIOLATION);
    }
    EXPECT_EQ(GetFileHash(path, CALG_MD5_ID), u"900150983CD24FB0D6963F7D28E17F72");
    // Nothing of ours stays open: an exclusive open succeeds right after.
    ScopedFile exclusiveAfter(::CreateFileW(W(path), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr));
    EXPECT_TRUE(exclusiveAfter);
}

TEST(GetFileHashTest, FilesBeingWrittenByOthersCanBeHashed) {
    ScratchFolder folder;
    const auto path = folder.Write(u"log", Ascii("abc"));
    // The writer shares reading, but that is half of it: the hash's own open must also share
    // writing, or Windows refuses it while this handle is held.
    ScopedFile writer(::CreateFileW(W(path), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                    OPEN_EXISTING, 0, nullptr));
    ASSERT_TRUE(writer);
    EXPECT_EQ(GetFileHash(path, CALG_MD5_ID), u"900150983CD24FB0D6963F7D28E17F72");
}

TEST(GetFileHashTest, AnAlgorithmTheProviderDoesNotKnowFails) {
    ScratchFolder folder;
    const auto path = folder.Write(u"x", Ascii("abc"));
    // The code has its top bit set, so it is negative as a signed number; both sides are cast to
    // unsigned to compare the same 32 bits.
    EXPECT_EQ(static_cast<std::uint32_t>(ErrorOf(path, 0x7777)), static_cast<std::uint32_t>(NTE_BAD_ALGID));
}

}  // namespace
}  // namespace hv
