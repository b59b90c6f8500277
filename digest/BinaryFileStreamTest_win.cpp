/*
 * Runs the file stream against real files in a scratch folder. The tests pin down how a file is
 * cut into chunks, what state a failed or repeated assignment leaves, which other opens the stream
 * tolerates, and that long and non-ASCII paths work. Several of them read through the CRC class,
 * which borrows the stream's chunks with ReadView, while the chunk tests call Read and so cover
 * the copying route too.
 */
#include "digest/BinaryFileStream_Class.hpp"

#include <windows.h>

#include <gtest/gtest.h>

#include <vector>

#include "digest/CRC32_Class.hpp"
#include "runtime/NumberedError.hpp"
#include "runtime/ScopedWin.hpp"
#include "runtime/WideText_win.hpp"
#include "tests/support/TestFiles_win.hpp"

namespace hv {
namespace {

using testing::PatternBytes;
using testing::ScratchFolder;

// Reads until a call gives 0 and keeps that 0 as the last count, so a case also shows that the end
// is reported by a call of its own. A read error leaves the loop as an exception.
std::vector<std::int32_t> ReadCounts(BinaryFileStream_Class& stream) {
    std::vector<std::uint8_t> buffer(8192);
    std::vector<std::int32_t> counts;
    for (;;) {
        const std::int32_t n = stream.Read(buffer, 8192);
        counts.push_back(n);
        if (n == 0) return counts;
    }
}

// Gives the number of the error SetFile raised, or 0 when it raised none. The source is written
// only on failure, so a caller's string stays as it was after a success.
std::int32_t ErrorOfAssigning(BinaryFileStream_Class& stream, const std::u16string& path,
                              std::u16string* source = nullptr) {
    try {
        stream.SetFile(path);
    } catch (const NumberedError& e) {
        if (source) *source = e.Source();
        return e.Number();
    }
    return 0;
}

// A file size and the counts ReadCounts must give for it, the closing 0 included.
struct ChunkCase {
    std::size_t size;
    std::vector<std::int32_t> counts;
};

TEST(BinaryFileStreamTest, HandsOutChunksByTheChunkRules) {
    // The sizes sit on and beside the chunk borders. For 16384 the first read gives 8192 because
    // more remains; the second finds exactly 8192 left and takes them as the rest; the third gives
    // 0.
    const ChunkCase cases[] = {
        {0, {0}},
        {1, {1, 0}},
        {8191, {8191, 0}},
        {8192, {8192, 0}},  // the last full chunk goes out through the "rest" rule
        {8193, {8192, 1, 0}},
        {16384, {8192, 8192, 0}},
        {32769, {8192, 8192, 8192, 8192, 1, 0}},
    };
    ScratchFolder folder;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.size);
        const auto path = folder.Write(u"f" + U16(std::to_wstring(c.size).c_str()), PatternBytes(c.size));
        BinaryFileStream_Class stream;
        stream.SetFile(path);
        EXPECT_EQ(stream.Length(), static_cast<std::int64_t>(c.size));
        EXPECT_EQ(ReadCounts(stream), c.counts);
        EXPECT_FALSE(stream.IsOpen()) << "the read that returns 0 closes the file";
        // A further read after the close still gives 0 and does not raise, since length and
        // position outlive the closed file.
        std::vector<std::uint8_t> buffer(8192);
        EXPECT_EQ(stream.Read(buffer, 8192), 0);
    }
}

TEST(BinaryFileStreamTest, PartialChunkLeavesTheRestOfTheBufferAlone) {
    ScratchFolder folder;
    BinaryFileStream_Class stream;
    stream.SetFile(folder.Write(u"three", {1, 2, 3}));
    // The 0xEE filling shows which bytes were written: only the first three may change, because
    // Read copies the chunk's own size and not the whole count.
    std::vector<std::uint8_t> buffer(8192, 0xEE);
    ASSERT_EQ(stream.Read(buffer, 8192), 3);
    EXPECT_EQ(buffer[0], 1);
    EXPECT_EQ(buffer[2], 3);
    EXPECT_EQ(buffer[3], 0xEE);
    EXPECT_EQ(buffer[8191], 0xEE);
}

TEST(BinaryFileStreamTest, CrcOfTheStreamMatchesAnIndependentCrc) {
    // Expected values from zlib's crc32 over the same pattern.
    const std::pair<std::size_t, std::uint32_t> cases[] = {
        {0, 0x00000000u},    {1, 0x4B0BBE37u},     {8191, 0xC3A31F35u}, {8192, 0xBD713B73u},
        {8193, 0xB9D4CF42u}, {32767, 0x8BA3CE1Du}, {32768, 0xC53EF200u}, {32769, 0xA67603E5u},
    };
    ScratchFolder folder;
    const CRC32_Class crc;
    // The cast compares the CRC as an unsigned value, since GetFileCrc32 returns the same 32 bits
    // signed and the larger values would come out negative.
    for (const auto& [size, expected] : cases) {
        SCOPED_TRACE(size);
        BinaryFileStream_Class stream;
        stream.SetFile(folder.Write(u"p" + U16(std::to_wstring(size).c_str()), PatternBytes(size)));
        EXPECT_EQ(static_cast<std::uint32_t>(crc.GetFileCrc32(stream)), expected);
    }
}

TEST(BinaryFileStreamTest, OneStreamServesFilesInTurn) {
    ScratchFolder folder;
    const auto a = folder.Write(u"a", PatternBytes(20000));
    const auto b = folder.Write(u"b", {'1', '2', '3', '4', '5', '6', '7', '8', '9'});
    const CRC32_Class crc;
    BinaryFileStream_Class stream;
    stream.SetFile(a);
    std::vector<std::uint8_t> buffer(8192);
    ASSERT_EQ(stream.Read(buffer, 8192), 8192);  // leave a half read
    // The first file still has 11808 of its 20000 bytes unread here; assigning the second must
    // drop them, or they would run into its CRC.
    stream.SetFile(b);
    EXPECT_EQ(stream.Position(), 0);
    EXPECT_EQ(stream.Length(), 9);
    // -873187034 is 0xCBF43926 read as a signed number, the well-known CRC-32 check value of the
    // text "123456789".
    EXPECT_EQ(crc.GetFileCrc32(stream), -873187034);
    stream.SetFile(a);
    // The first file is read again from its start, so the CRC must cover all 20000 bytes and not
    // just those left over earlier.
    EXPECT_EQ(static_cast<std::uint32_t>(crc.GetFileCrc32(stream)), Crc32Of(PatternBytes(20000)));
}

TEST(BinaryFileStreamTest, MissingFilesAndFoldersRaise53AndDeliverNothing) {
    ScratchFolder folder;
    // An absent file, a folder, a file in an absent folder and an empty path must all end in the
    // same error.
    const std::u16string paths[] = {folder.Join(u"absent.bin"), folder.MakeFolder(u"sub"),
                                    folder.Join(u"no-such-folder\\x.bin"), u""};
    const CRC32_Class crc;
    for (const auto& path : paths) {
        BinaryFileStream_Class stream;
        std::u16string source;
        EXPECT_EQ(ErrorOfAssigning(stream, path, &source), NumberedError::FileNotFound);
        // The source begins with the running program's name, so this text depends on the test
        // program being called digest_win_tests.
        EXPECT_EQ(source, u"digest_win_tests.File");
        EXPECT_EQ(stream.File(), path);
        EXPECT_FALSE(stream.IsOpen());
        // With length and position both 0 the first chunk is empty, and the CRC's start value
        // 0xFFFFFFFF inverted gives 0.
        EXPECT_EQ(crc.GetFileCrc32(stream), 0);
    }
}

TEST(BinaryFileStreamTest, AssigningAfterAFailureStartsClean) {
    ScratchFolder folder;
    const auto real = folder.Write(u"real", PatternBytes(100));
    BinaryFileStream_Class stream;
    stream.SetFile(real);
    // The stream still holds a good file of 100 bytes here, so a length or handle kept from it
    // would show in the checks below.
    EXPECT_EQ(ErrorOfAssigning(stream, folder.Join(u"gone")), NumberedError::FileNotFound);
    EXPECT_EQ(stream.Length(), 0);
    EXPECT_FALSE(stream.IsOpen());
}

TEST(BinaryFileStreamTest, SharingRulesOfTheOpenFile) {
    ScratchFolder folder;
    const auto path = folder.Write(u"locked", PatternBytes(10));

    {  // A file held exclusively elsewhere cannot be assigned; the error is the open's.
        // Share mode 0 refuses every later open for reading or writing while this handle lives, so
        // it stays in scope during the assignment.
        ScopedFile exclusive(::CreateFileW(W(path), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr));
        ASSERT_TRUE(exclusive);
        BinaryFileStream_Class stream;
        EXPECT_EQ(ErrorOfAssigning(stream, path), ERROR_SHARING_VIOLATION);
        EXPECT_FALSE(stream.IsOpen());
    }
    {  // While the stream holds it, others may read but not write.
        BinaryFileStream_Class stream;
        stream.SetFile(path);
        ScopedFile reader(::CreateFileW(W(path), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr));
        EXPECT_TRUE(reader);
        // This open itself shares reading, so the read handles already open do not stand in its
        // way; it is refused because they do not share writing.
        ScopedFile writer(::CreateFileW(W(path), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                        OPEN_EXISTING, 0, nullptr));
        EXPECT_FALSE(writer);
        // The reader must go first: it does not share writing either and would keep refusing the
        // writer after Dispose.
        reader.Reset();
        stream.Dispose();
        EXPECT_FALSE(stream.IsOpen());
        ScopedFile writerAfter(::CreateFileW(W(path), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                             OPEN_EXISTING, 0, nullptr));
        EXPECT_TRUE(writerAfter) << "Dispose releases the file";
    }
}

TEST(BinaryFileStreamTest, PathsBeyondMaxPathAndNonAsciiNames) {
    ScratchFolder folder;
    std::u16string deep = folder.Path();
    for (int i = 0; i < 6; ++i) {
        deep += u"\\" + std::u16string(50, static_cast<char16_t>(u'a' + i));
        ASSERT_TRUE(::CreateDirectoryW(W(u"\\\\?\\" + deep), nullptr));
    }
    // The name mixes Chinese, an accented letter and a character beyond 16 bits, which takes two
    // UTF-16 units.
    const std::u16string name = u"\\\u6587\u4EF6-\u00E9\U0001F600.bin";
    const std::u16string longPath = deep + name;
    ASSERT_GT(longPath.size(), 300u);
    {
        // The inner scope closes this unshared write handle before the stream opens the file;
        // otherwise the assignment would fail with a sharing violation.
        ScopedFile f(::CreateFileW(W(u"\\\\?\\" + longPath), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr));
        ASSERT_TRUE(f);
        DWORD written = 0;
        ASSERT_TRUE(::WriteFile(f.Get(), "123456789", 9, &written, nullptr));
    }
    BinaryFileStream_Class stream;
    stream.SetFile(longPath);
    EXPECT_EQ(CRC32_Class().GetFileCrc32(stream), -873187034);
}

}  // namespace
}  // namespace hv
