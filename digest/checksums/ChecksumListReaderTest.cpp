#include "digest/checksums/ChecksumListReader.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "runtime/Utf8Text.hpp"

namespace hv {
namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes BytesOf(std::string_view s) { return {s.begin(), s.end()}; }

Bytes Utf16Bytes(std::u16string_view text, bool little, bool mark = true) {
    Bytes out;
    if (mark) out = little ? Bytes{0xFF, 0xFE} : Bytes{0xFE, 0xFF};
    for (const char16_t u : text) {
        const auto hi = static_cast<std::uint8_t>(u >> 8), lo = static_cast<std::uint8_t>(u & 0xFF);
        if (little) out.insert(out.end(), {lo, hi});
        else out.insert(out.end(), {hi, lo});
    }
    return out;
}

struct ListRead {
    std::vector<ChecksumEntry> entries;
    std::size_t unrecognised = 0;
    ListTextEncoding encoding = ListTextEncoding::Undecided;
    friend bool operator==(const ListRead&, const ListRead&) = default;
};

// Reads `bytes` in chunks of `chunk` bytes (0: all at once), taking the
// entries after every chunk as the window does.
ListRead Read(const Bytes& bytes, std::optional<ChecksumAlgorithm> implied, std::size_t chunk = 0,
              AnsiDecoder ansi = {}) {
    ChecksumListReader reader(implied, std::move(ansi));
    ListRead read;
    const auto drain = [&] {
        while (auto e = reader.Next()) read.entries.push_back(std::move(*e));
    };
    const std::size_t step = chunk == 0 ? std::max<std::size_t>(bytes.size(), 1) : chunk;
    for (std::size_t at = 0; at < bytes.size(); at += step) {
        reader.Feed(std::span(bytes).subspan(at, std::min(step, bytes.size() - at)));
        drain();
    }
    reader.Finish();
    drain();
    read.unrecognised = reader.UnrecognisedLines();
    read.encoding = reader.Encoding();
    return read;
}

std::vector<std::u16string> Names(const ListRead& read) {
    std::vector<std::u16string> names;
    for (const auto& e : read.entries) names.push_back(e.name);
    return names;
}

std::vector<std::size_t> LineNumbers(const ListRead& read) {
    std::vector<std::size_t> lines;
    for (const auto& e : read.entries) lines.push_back(e.line);
    return lines;
}

const std::u16string kMd5 = u"d41d8cd98f00b204e9800998ecf8427e";

// A list touching every line form and line end, with a comment, a blank
// line, an unrecognised line and a last line without its line end.
const std::u16string kMixedList = u"# release 校验\r\n" + kMd5 + u"  a b.txt\r\n\r\n" + kMd5 + u" *数据/文件.bin\n" +
                                  u"nonsense\r" + u"MD5 (z\u00e9.txt) = " + kMd5 + u"\n" + kMd5 + u"  last\U0001F600";

TEST(ChecksumListReaderTest, EveryEncodingAndEveryChunkingReadsTheSameList) {
    const std::vector<std::u16string> names{u"a b.txt", u"数据/文件.bin", u"z\u00e9.txt", u"last\U0001F600"};
    const std::vector<std::size_t> lines{2, 4, 6, 7};
    const std::string utf8 = *EncodeUtf8Strict(kMixedList);
    const std::pair<Bytes, ListTextEncoding> lists[] = {
        {BytesOf(utf8), ListTextEncoding::Unmarked},
        {BytesOf("\xEF\xBB\xBF" + utf8), ListTextEncoding::Utf8},
        {Utf16Bytes(kMixedList, true), ListTextEncoding::Utf16Le},
        {Utf16Bytes(kMixedList, false), ListTextEncoding::Utf16Be},
    };
    for (const auto& [bytes, encoding] : lists) {
        SCOPED_TRACE(static_cast<int>(encoding));
        const ListRead whole = Read(bytes, ChecksumAlgorithm::Md5);
        EXPECT_EQ(whole.encoding, encoding);
        EXPECT_EQ(Names(whole), names);
        EXPECT_EQ(LineNumbers(whole), lines) << "a CR LF is one line end, however it is split";
        EXPECT_EQ(whole.unrecognised, 1u);
        for (std::size_t chunk : {1u, 2u, 3u, 5u, 7u, 64u}) {
            SCOPED_TRACE(chunk);
            EXPECT_EQ(Read(bytes, ChecksumAlgorithm::Md5, chunk), whole);
        }
    }
}

TEST(ChecksumListReaderTest, LineEndsAndTheLastLine) {
    const std::string entry = "d41d8cd98f00b204e9800998ecf8427e  ";
    struct Case {
        const char* what;
        std::string list;
        std::vector<std::size_t> lines;
    };
    const Case cases[] = {
        {"lf", entry + "a\n" + entry + "b\n", {1, 2}},
        {"cr lf", entry + "a\r\n" + entry + "b\r\n", {1, 2}},
        {"cr", entry + "a\r" + entry + "b\r", {1, 2}},
        {"cr cr lf is a blank line between", entry + "a\r\r\n" + entry + "b", {1, 3}},
        {"lf cr is two line ends", entry + "a\n\r" + entry + "b", {1, 3}},
        {"no last line end", entry + "a\n" + entry + "b", {1, 2}},
        {"a last cr", entry + "a\n" + entry + "b\r", {1, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (std::size_t chunk : {0u, 1u}) {
            const ListRead read = Read(BytesOf(c.list), std::nullopt, chunk);
            EXPECT_EQ(Names(read), (std::vector<std::u16string>{u"a", u"b"}));
            EXPECT_EQ(LineNumbers(read), c.lines);
            EXPECT_EQ(read.unrecognised, 0u);
        }
    }
}

// Without a mark, a line that is not UTF-8 is text of the ANSI code page,
// decided line by line; a mark says UTF-8 for every line.
TEST(ChecksumListReaderTest, LinesThatAreNotUtf8GoThroughTheAnsiDecoder) {
    std::vector<std::string> asked;
    // Stands in for code page 936, where "\xCE\xC4\xBC\xFE" is 文件.
    const AnsiDecoder gbk = [&asked](std::string_view bytes) {
        asked.emplace_back(bytes);
        std::u16string text;
        for (std::size_t i = 0; i < bytes.size(); ++i) {
            if (bytes.substr(i, 2) == "\xCE\xC4" || bytes.substr(i, 2) == "\xBC\xFE") {
                text += bytes[i] == '\xCE' ? u'文' : u'件';
                ++i;
            } else {
                text += static_cast<char16_t>(static_cast<unsigned char>(bytes[i]));
            }
        }
        return text;
    };
    const std::string entry = "d41d8cd98f00b204e9800998ecf8427e  ";
    // 校.txt in UTF-8, 文件.txt in code page 936, ASCII.
    const std::string list = entry + "\xE6\xA0\xA1.txt\n" + entry + "\xCE\xC4\xBC\xFE.txt\n" + entry + "plain\n";
    for (std::size_t chunk : {0u, 1u}) {
        asked.clear();
        const ListRead read = Read(BytesOf(list), std::nullopt, chunk, gbk);
        EXPECT_EQ(Names(read), (std::vector<std::u16string>{u"校.txt", u"文件.txt", u"plain"}));
        EXPECT_EQ(asked, std::vector<std::string>{entry + "\xCE\xC4\xBC\xFE.txt"});
    }

    asked.clear();
    const ListRead marked = Read(BytesOf("\xEF\xBB\xBF" + list), std::nullopt, 0, gbk);
    EXPECT_EQ(Names(marked), (std::vector<std::u16string>{u"校.txt", u"\uFFFD\u013C\uFFFD.txt", u"plain"}));
    EXPECT_TRUE(asked.empty());

    // With no decoder, the bytes that are not UTF-8 stay visible as U+FFFD.
    EXPECT_EQ(Names(Read(BytesOf(list), std::nullopt)),
              (std::vector<std::u16string>{u"校.txt", u"\uFFFD\u013C\uFFFD.txt", u"plain"}));
}

TEST(ChecksumListReaderTest, MarksCutShortAndOddUtf16Ends) {
    const struct {
        const char* what;
        Bytes bytes;
        ListTextEncoding encoding;
        std::size_t unrecognised;
    } cases[] = {
        {"empty", {}, ListTextEncoding::Unmarked, 0},
        {"half a utf-8 mark", {0xEF, 0xBB}, ListTextEncoding::Unmarked, 1},
        {"a utf-8 mark alone", {0xEF, 0xBB, 0xBF}, ListTextEncoding::Utf8, 0},
        {"a utf-16 mark alone", {0xFF, 0xFE}, ListTextEncoding::Utf16Le, 0},
        {"half a utf-16 mark", {0xFE}, ListTextEncoding::Unmarked, 1},
        {"mark-like start", {0xEF, 0xBB, 'x', '\n'}, ListTextEncoding::Unmarked, 1},
        {"utf-16 with an odd last byte", {0xFF, 0xFE, 'x', 0, 'y'}, ListTextEncoding::Utf16Le, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        for (std::size_t chunk : {0u, 1u}) {
            const ListRead read = Read(c.bytes, ChecksumAlgorithm::Md5, chunk);
            EXPECT_EQ(read.encoding, c.encoding);
            EXPECT_TRUE(read.entries.empty());
            EXPECT_EQ(read.unrecognised, c.unrecognised);
        }
    }
    // A UTF-16 list's entries are found whatever its mark order.
    const std::u16string list = kMd5 + u"  x\r\n";
    EXPECT_EQ(Names(Read(Utf16Bytes(list, false), ChecksumAlgorithm::Md5, 1)), std::vector<std::u16string>{u"x"});
}

// The limit counts the bytes of the list, so a UTF-16 line has half as many
// characters; one byte more and the line is unrecognised, and the next line
// is read as usual.
TEST(ChecksumListReaderTest, ALineOverTheLimitIsUnrecognisedAndTheNextIsRead) {
    const std::u16string head = kMd5 + u"  ";
    for (const bool utf16 : {false, true}) {
        SCOPED_TRACE(utf16 ? "utf-16" : "utf-8");
        const std::size_t unit = utf16 ? 2 : 1;
        for (const std::size_t extra : {0u, 1u}) {
            const std::size_t nameLength = kMaxListLineBytes / unit - head.size() + extra;
            const std::u16string list = head + std::u16string(nameLength, u'n') + u"\r\n" + head + u"next";
            const Bytes bytes = utf16 ? Utf16Bytes(list, true) : BytesOf(*EncodeUtf8Strict(list));
            for (std::size_t chunk : {0u, 1000u}) {
                const ListRead read = Read(bytes, ChecksumAlgorithm::Md5, chunk);
                ASSERT_EQ(read.entries.size(), 2u - extra);
                EXPECT_EQ(read.entries.back().name, u"next");
                EXPECT_EQ(read.entries.back().line, 2u);
                EXPECT_EQ(read.unrecognised, extra);
                if (extra == 0) {
                    EXPECT_EQ(read.entries.front().name.size(), nameLength);
                }
            }
        }
    }
}

// A list with no line end at all (a 2 GB file of one "line") is read in
// bounded memory: what is held never grows past the limit.
TEST(ChecksumListReaderTest, AnEndlessLineIsDroppedAsItComes) {
    ChecksumListReader reader(ChecksumAlgorithm::Md5);
    const Bytes chunk(256 * 1024, 'a');
    std::size_t most = 0;
    for (int i = 0; i < 128; ++i) {  // 32 MiB
        reader.Feed(chunk);
        most = std::max(most, reader.BufferedBytes());
    }
    EXPECT_LE(most, kMaxListLineBytes);
    const Bytes tail = BytesOf("\n" + std::string(32, 'a') + "  after");
    reader.Feed(tail);
    reader.Finish();
    const auto entry = reader.Next();
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->name, u"after");
    EXPECT_EQ(reader.UnrecognisedLines(), 1u);

    ChecksumListReader unended(ChecksumAlgorithm::Md5);
    for (int i = 0; i < 4; ++i) unended.Feed(chunk);
    unended.Finish();
    EXPECT_FALSE(unended.Next());
    EXPECT_EQ(unended.UnrecognisedLines(), 1u);
}

TEST(ChecksumListReaderTest, EntriesWaitUntilTakenInTheListsOrder) {
    ChecksumListReader reader(std::nullopt);
    const Bytes list = BytesOf("CRC32 (one) = CBF43926\nd41d8cd98f00b204e9800998ecf8427e  two\npartial");
    reader.Feed(list);
    auto first = reader.Next();
    auto second = reader.Next();
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->algorithm, ChecksumAlgorithm::Crc32);
    EXPECT_EQ(second->name, u"two");
    EXPECT_EQ(second->algorithm, ChecksumAlgorithm::Md5);
    EXPECT_FALSE(reader.Next()) << "the last line may go on in the next chunk";
    reader.Finish();
    EXPECT_FALSE(reader.Next());
    EXPECT_EQ(reader.UnrecognisedLines(), 1u);
}

}  // namespace
}  // namespace hv
