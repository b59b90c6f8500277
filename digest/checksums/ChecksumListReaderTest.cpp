/*
 * Tests that a list reads the same in each encoding and however it is cut into chunks, and how
 * line ends, cut-off marks, overlong lines and signatures are treated. The helpers build the
 * bytes, feed them to a ChecksumListReader, take the entries, and gather the results into structs
 * that compare as a whole. Most tests then run tables of lists through these helpers with several
 * chunk sizes, one byte among them, so that each possible split occurs.
 */
#include "digest/checksums/ChecksumListReader.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "runtime/Utf8Text.hpp"

namespace hv {
namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes BytesOf(std::string_view s) { return {s.begin(), s.end()}; }

// Writes each UTF-16 unit as two bytes. A character beyond U+FFFF is already two units in `text`,
// so surrogate pairs need no special care.
Bytes Utf16Bytes(std::u16string_view text, bool little, bool mark = true) {
    Bytes out;
    // The mark is U+FEFF in the byte order of the list: FF FE for little-endian, FE FF for
    // big-endian.
    if (mark) out = little ? Bytes{0xFF, 0xFE} : Bytes{0xFE, 0xFF};
    for (const char16_t u : text) {
        const auto hi = static_cast<std::uint8_t>(u >> 8), lo = static_cast<std::uint8_t>(u & 0xFF);
        if (little) out.insert(out.end(), {lo, hi});
        else out.insert(out.end(), {hi, lo});
    }
    return out;
}

// The results that must not depend on the chunk size. Comparing the whole struct also covers
// values, algorithms and line numbers.
struct ListRead {
    std::vector<ChecksumEntry> entries;
    std::size_t unrecognised = 0;
    ListTextEncoding encoding = ListTextEncoding::Undecided;
    friend bool operator==(const ListRead&, const ListRead&) = default;
};

// Reads `bytes` in chunks of `chunk` bytes (0: all at once), taking the
// entries after every chunk as the window does.
ListRead Read(const Bytes& bytes, std::optional<ChecksumAlgorithm> implied, std::size_t chunk = 0,
              AnsiDecoder ansi = {}, UnmarkedText unmarked = UnmarkedText::Utf8) {
    ChecksumListReader reader(implied, std::move(ansi), unmarked);
    ListRead read;
    const auto drain = [&] {
        while (auto e = reader.Next()) read.entries.push_back(std::move(*e));
    };
    // An empty list has size 0, so the step is raised to 1 to stay valid.
    const std::size_t step = chunk == 0 ? std::max<std::size_t>(bytes.size(), 1) : chunk;
    for (std::size_t at = 0; at < bytes.size(); at += step) {
        reader.Feed(std::span(bytes).subspan(at, std::min(step, bytes.size() - at)));
        drain();
    }
    // Finish can complete one more entry, the last line without a line end, so the queue is
    // drained again after it.
    reader.Finish();
    drain();
    // Read after Finish, because the last line is counted only then.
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

// 32 digits, so a list with no implied algorithm is still read as MD5.
const std::u16string kMd5 = u"d41d8cd98f00b204e9800998ecf8427e";

// A list touching every line form and line end, with a comment, a blank
// line, an unrecognised line holding a CR and a last line without its line end.
const std::u16string kMixedList = u"# release 校验\r\n" + kMd5 + u"  a b.txt\r\n\r\n" + kMd5 + u" *数据/文件.bin\n" +
                                  u"non\rsense\n" + u"MD5 (z\u00e9.txt) = " + kMd5 + u"\n" + kMd5 + u"  last\U0001F600";

TEST(ChecksumListReaderTest, EveryEncodingAndEveryChunkingReadsTheSameList) {
    const std::vector<std::u16string> names{u"a b.txt", u"数据/文件.bin", u"z\u00e9.txt", u"last\U0001F600"};
    const std::vector<std::size_t> lines{2, 4, 6, 7};
    const std::string utf8 = *EncodeUtf8Strict(kMixedList);
    // The same text four times; only the bytes and the expected encoding differ, so names and line
    // numbers are shared by all rows.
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
        // Only the line with the CR inside counts here; the comment and the blank line are
        // skipped.
        EXPECT_EQ(whole.unrecognised, 1u);
        // The small sizes cut through marks, multi-byte characters, surrogate pairs and CR LF,
        // each of which the reader has to carry over to the next chunk.
        for (std::size_t chunk : {1u, 2u, 3u, 5u, 7u, 64u}) {
            SCOPED_TRACE(chunk);
            EXPECT_EQ(Read(bytes, ChecksumAlgorithm::Md5, chunk), whole);
        }
    }
}

// Only LF ends a line; a CR is the line end's only just before an LF.
TEST(ChecksumListReaderTest, LineEndsAndTheLastLine) {
    const std::string entry = "d41d8cd98f00b204e9800998ecf8427e  ";
    struct Case {
        const char* what;
        std::string list;
        std::vector<std::u16string> names;
        std::vector<std::size_t> lines;
        std::size_t unrecognised = 0;
    };
    // In "lf cr" the second line begins with a CR, which is no hex digit, so it is unrecognised.
    // In "cr only" there is one line: the first 32 digits are its value and all that follows the
    // two blanks is its name, the second value and both CRs included.
    const Case cases[] = {
        {"lf", entry + "a\n" + entry + "b\n", {u"a", u"b"}, {1, 2}},
        {"cr lf", entry + "a\r\n" + entry + "b\r\n", {u"a", u"b"}, {1, 2}},
        {"a lone cr is the name's", entry + "cr\rname.bin\n" + entry + "b", {u"cr\rname.bin", u"b"}, {1, 2}},
        {"cr cr lf keeps one", entry + "a\r\r\n" + entry + "b", {u"a\r", u"b"}, {1, 2}},
        {"lf cr starts the next line", entry + "a\n\r" + entry + "b", {u"a"}, {1}, 1},
        {"cr only: one line", entry + "a\r" + entry + "b\r", {u"a\r" + std::u16string(kMd5) + u"  b\r"}, {1}},
        {"no last line end", entry + "a\n" + entry + "b", {u"a", u"b"}, {1, 2}},
        {"a last cr is the name's", entry + "a\n" + entry + "b\r", {u"a", u"b\r"}, {1, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // In UTF-16 a CR or LF is two bytes, so the same rules are checked with line ends that can
        // be split in the middle.
        for (const bool utf16 : {false, true}) {
            const Bytes bytes = utf16 ? Utf16Bytes(*DecodeUtf8Strict(c.list), true) : BytesOf(c.list);
            for (std::size_t chunk : {0u, 1u}) {
                const ListRead read = Read(bytes, std::nullopt, chunk);
                EXPECT_EQ(Names(read), c.names);
                EXPECT_EQ(LineNumbers(read), c.lines);
                EXPECT_EQ(read.unrecognised, c.unrecognised);
            }
        }
    }
}

// Without a mark, a list is UTF-8 only when all of it is: otherwise every
// line is text of the ANSI code page, those whose bytes happen to be UTF-8
// too. A mark says UTF-8 for every line.
TEST(ChecksumListReaderTest, AListIsAnsiOrUtf8AsAWhole) {
    // Keeps what the decoder was called with, so the test can tell how often it ran, or that it
    // never did.
    std::vector<std::string> asked;
    // Stands in for code page 936, where "\xCD\xBC\xC6\xAC" is 图片 (and,
    // as UTF-8, "ͼƬ") and "\xCE\xC4\xBC\xFE" is 文件 (and no UTF-8).
    const AnsiDecoder gbk = [&asked](std::string_view bytes) {
        asked.emplace_back(bytes);
        const std::pair<std::string_view, char16_t> pairs[] = {
            {"\xCD\xBC", u'图'}, {"\xC6\xAC", u'片'}, {"\xCE\xC4", u'文'}, {"\xBC\xFE", u'件'}};
        std::u16string text;
        for (std::size_t i = 0; i < bytes.size(); ++i) {
            // Looks at the two bytes from `i` on. At the last byte substr gives only one, which
            // matches no pair.
            const auto pair = std::find_if(std::begin(pairs), std::end(pairs),
                                           [&](const auto& p) { return bytes.substr(i, 2) == p.first; });
            if (pair != std::end(pairs)) {
                text += pair->second;
                // Skips the second byte of the pair; the loop itself steps over the first.
                ++i;
            } else {
                // Bytes outside the pairs become the character of the same value, which keeps the
                // digits and the ASCII parts of the names intact.
                text += static_cast<char16_t>(static_cast<unsigned char>(bytes[i]));
            }
        }
        return text;
    };
    const std::string entry = "d41d8cd98f00b204e9800998ecf8427e  ";
    // The first name happens to be well-formed UTF-8 and the second is not, so a reader deciding
    // line by line would get the first one wrong.
    const std::string gbkList =
        entry + "\xCD\xBC\xC6\xAC/cat.jpg\n" + entry + "\xCE\xC4\xBC\xFE.txt\n" + entry + "plain\n";
    const std::string utf8List = entry + "\xE6\xA0\xA1.txt\n" + entry + "plain\n";
    // Gives the verdict of a separate scan over the list. `chunk` must be at least 1, or the loop
    // would not end.
    const auto scanned = [](const std::string& list, std::size_t chunk) {
        ListEncodingScan scan;
        for (std::size_t at = 0; at < list.size(); at += chunk)
            scan.Feed(
                std::span(reinterpret_cast<const std::uint8_t*>(list.data()) + at, std::min(chunk, list.size() - at)));
        return scan.Unmarked();
    };
    for (std::size_t chunk : {1u, 2u, 1000u}) {
        SCOPED_TRACE(chunk);
        EXPECT_EQ(scanned(gbkList, chunk), UnmarkedText::Ansi);
        EXPECT_EQ(scanned(utf8List, chunk), UnmarkedText::Utf8);
        // A full mark settles the matter: the same bytes that were ANSI without it are now UTF-8,
        // ill-formed or not.
        EXPECT_EQ(scanned("\xEF\xBB\xBF" + gbkList, chunk), UnmarkedText::Utf8);
        EXPECT_EQ(scanned("\xEF\xBBx\n", chunk), UnmarkedText::Ansi) << "half a mark is no mark";
    }
    // Ill-formed UTF-8 of every kind: overlong, a surrogate, above U+10FFFF, cut short.
    for (const std::string bad : {"\xC0\xAF", "\xE0\x80\xAF", "\xED\xA0\x80", "\xF4\x90\x80\x80", "\xE6\xA0\n"}) {
        // One bad sequence after a good line is enough to turn the whole list. Fed byte by byte,
        // the scan has to remember how far into a sequence it is.
        EXPECT_EQ(scanned(entry + bad + "\n", 1), UnmarkedText::Ansi);
    }

    for (std::size_t chunk : {0u, 1u}) {
        asked.clear();
        // The scan's chunk size of 7 differs from the reader's on purpose; the two passes need not
        // be cut alike.
        const ListRead read = Read(BytesOf(gbkList), std::nullopt, chunk, gbk, scanned(gbkList, 7));
        EXPECT_EQ(Names(read), (std::vector<std::u16string>{u"图片/cat.jpg", u"文件.txt", u"plain"}));
        // One call for each of the three lines, the ASCII one included. That holds with one-byte
        // chunks too, so a line is decoded whole and a pair is never split.
        EXPECT_EQ(asked.size(), 3u);
    }

    asked.clear();
    // The decoder is handed over but must not be used, since unmarked text is taken as UTF-8 by
    // default.
    EXPECT_EQ(Names(Read(BytesOf(utf8List), std::nullopt, 0, gbk)), (std::vector<std::u16string>{u"校.txt", u"plain"}));
    EXPECT_TRUE(asked.empty());
    const ListRead marked = Read(BytesOf("\xEF\xBB\xBF" + gbkList), std::nullopt, 0, gbk);
    // CD BC is U+037C and C6 AC is U+01AC. In CE C4 BC FE, CE lacks its second byte and becomes
    // U+FFFD, C4 BC is U+013C, and FE can never occur in UTF-8, so it becomes U+FFFD too.
    EXPECT_EQ(Names(marked),
              (std::vector<std::u16string>{u"\u037C\u01AC/cat.jpg", u"\uFFFD\u013C\uFFFD.txt", u"plain"}));
    EXPECT_TRUE(asked.empty());
}

TEST(ChecksumListReaderTest, MarksCutShortAndOddUtf16Ends) {
    // A complete mark is not text, so alone it leaves no line to count. Half a mark is ordinary
    // text and makes one unrecognised line. In the odd UTF-16 list, "x" and the lone byte after it
    // belong to one last line, so the count is 1 and not 2.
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
            // Holds for the one-byte chunks too, where the reader has to wait for more bytes, or
            // the end, before it can settle on an encoding.
            EXPECT_EQ(read.encoding, c.encoding);
            EXPECT_TRUE(read.entries.empty());
            EXPECT_EQ(read.unrecognised, c.unrecognised);
        }
    }
    // A UTF-16 list's entries are found whatever its mark order.
    const std::u16string list = kMd5 + u"  x\r\n";
    // Big-endian and one byte at a time, so that each unit arrives in two pieces.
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
            // The head is 32 digits and 2 blanks, 34 characters. With `extra` 0 the line fills the
            // limit exactly, which also shows that the CR LF is not counted against it. With
            // `extra` 1 it is over by one character, which is two bytes in UTF-16.
            const std::size_t nameLength = kMaxListLineBytes / unit - head.size() + extra;
            const std::u16string list = head + std::u16string(nameLength, u'n') + u"\r\n" + head + u"next";
            // The text is all ASCII, so in UTF-8 each character is one byte and `unit` holds for
            // the whole line.
            const Bytes bytes = utf16 ? Utf16Bytes(list, true) : BytesOf(*EncodeUtf8Strict(list));
            for (std::size_t chunk : {0u, 1000u}) {
                const ListRead read = Read(bytes, ChecksumAlgorithm::Md5, chunk);
                // Both lines are entries at the limit, and only the second is one past it.
                ASSERT_EQ(read.entries.size(), 2u - extra);
                EXPECT_EQ(read.entries.back().name, u"next");
                EXPECT_EQ(read.entries.back().line, 2u);
                EXPECT_EQ(read.unrecognised, extra);
                // Past the limit the first entry is the "next" line, so the long name can be
                // checked only here.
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
    // All hex digits and no line end: nothing in it lets the reader give up on the line for its
    // content, only for its length.
    const Bytes chunk(256 * 1024, 'a');
    std::size_t most = 0;
    for (int i = 0; i < 128; ++i) {  // 32 MiB
        reader.Feed(chunk);
        // Measured after each Feed, since a peak in the middle would not show in a check at the
        // end.
        most = std::max(most, reader.BufferedBytes());
    }
    EXPECT_LE(most, kMaxListLineBytes);
    // The line feed ends the long line, and the reader has to pick up again with a normal entry
    // right behind it.
    const Bytes tail = BytesOf("\n" + std::string(32, 'a') + "  after");
    reader.Feed(tail);
    reader.Finish();
    const auto entry = reader.Next();
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->name, u"after");
    // The dropped line counts once, not once for each chunk it came in.
    EXPECT_EQ(reader.UnrecognisedLines(), 1u);

    // Here no line end ever comes, so it is Finish that has to close the line, and it must count
    // it just once.
    ChecksumListReader unended(ChecksumAlgorithm::Md5);
    for (int i = 0; i < 4; ++i) unended.Feed(chunk);
    unended.Finish();
    EXPECT_FALSE(unended.Next());
    EXPECT_EQ(unended.UnrecognisedLines(), 1u);
}

TEST(ChecksumListReaderTest, EntriesWaitUntilTakenInTheListsOrder) {
    ChecksumListReader reader(std::nullopt);
    // Two complete lines and the start of a third. The first gets its algorithm from its tag, the
    // second from its 32 digits.
    const Bytes list = BytesOf("CRC32 (one) = CBF43926\nd41d8cd98f00b204e9800998ecf8427e  two\npartial");
    reader.Feed(list);
    // Nothing has been finished yet: complete lines must be ready as soon as Feed returns.
    auto first = reader.Next();
    auto second = reader.Next();
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->algorithm, ChecksumAlgorithm::Crc32);
    EXPECT_EQ(second->name, u"two");
    EXPECT_EQ(second->algorithm, ChecksumAlgorithm::Md5);
    EXPECT_FALSE(reader.Next()) << "the last line may go on in the next chunk";
    reader.Finish();
    EXPECT_FALSE(reader.Next());
    // Finish turns "partial" into a line of its own, which fits no form.
    EXPECT_EQ(reader.UnrecognisedLines(), 1u);
}

// 40 and 64 digits, the lengths of SHA-1 and SHA-256.
const std::u16string kSha1 = u"da39a3ee5e6b4b0d3255bfef95601890afd80709";
const std::u16string kSha256 = u"e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855";

// Wider than ListRead: it adds the unread format, whether the list is signed, and what the scan
// found. The rows below fill it by position, so the order of the members matters.
struct ListOutcome {
    std::vector<std::u16string> names;
    std::vector<ChecksumAlgorithm> algorithms;
    std::size_t unrecognised = 0;
    std::u16string unreadFormat;
    bool signedList = false;
    bool holdsLines = false;
    friend bool operator==(const ListOutcome&, const ListOutcome&) = default;
};

// Unlike Read, this takes the entries only after Finish, so they all wait in the queue and must
// still come out in order. `chunk` must not be 0.
ListOutcome OutcomeOf(const std::u16string& list, std::optional<ChecksumAlgorithm> implied, std::size_t chunk) {
    const std::string bytes = *EncodeUtf8Strict(list);
    const auto span = std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
    ChecksumListScan scan(implied);
    // The scan's verdict on the encoding is not passed on, since the text is always UTF-8 here,
    // which is the reader's default.
    ChecksumListReader reader(implied);
    ListOutcome outcome;
    for (std::size_t at = 0; at < span.size(); at += chunk) {
        scan.Feed(span.subspan(at, std::min(chunk, span.size() - at)));
        reader.Feed(span.subspan(at, std::min(chunk, span.size() - at)));
    }
    scan.Finish();
    reader.Finish();
    while (auto e = reader.Next()) {
        outcome.names.push_back(e->name);
        outcome.algorithms.push_back(e->algorithm);
    }
    // Entries already taken must still be counted.
    EXPECT_EQ(reader.EntriesRead(), outcome.names.size());
    outcome.unrecognised = reader.UnrecognisedLines();
    outcome.unreadFormat = reader.UnreadFormat();
    outcome.signedList = reader.Signed();
    outcome.holdsLines = scan.HoldsChecksumLines();
    return outcome;
}

// Whole lists as projects and tools publish them: what is verified, what is
// not a line of the list, and whether the list holds checksum lines at all.
TEST(ChecksumListReaderTest, PublishedListsAsAWhole) {
    using A = ChecksumAlgorithm;
    // Neither the hash header, the blank line after it nor the signature may count as lines of the
    // list, so its outcome has 0 unrecognised lines. The second entry is dash-escaped: only the
    // first "- " goes, and the dash of its name stays.
    const std::u16string signedList =
        u"-----BEGIN PGP SIGNED MESSAGE-----\r\nHash: SHA256\r\n\r\n"
        u"# SHA256 checksums\r\n"
        u"SHA256 (one.iso) = " +
        kSha256 + u"\r\n" + u"- " + kSha256 + u"  -dashed\r\n" +
        u"-----BEGIN PGP SIGNATURE-----\r\n\r\niQIzBAEBCAAdFiEE\r\n=a1b2\r\n"
        u"-----END PGP SIGNATURE-----\r\n";
    // A signature marker with no signed message before it is one unrecognised line and does not
    // swallow the entry after it. In the hashdeep list the two "%%%%" lines and the data line make
    // 3, while the "##" line is a comment. Prose and blank lists differ in their counts, but
    // neither holds checksum lines.
    const struct {
        const char* what;
        std::u16string list;
        std::optional<ChecksumAlgorithm> implied;
        ListOutcome outcome;
    } cases[] = {
        {"rhash --bsd mixing algorithms line by line",
         u"MD5   (a) = " + kMd5 + u"\nSHA1  (a) = " + kSha1 + u"\nSHA-256 (a) = " + kSha256 + u"\n",
         std::nullopt,
         {{u"a", u"a", u"a"}, {A::Md5, A::Sha1, A::Sha256}, 0, u"", false, true}},
        {"a clear-signed list",
         signedList,
         A::Sha256,
         {{u"one.iso", u"-dashed"}, {A::Sha256, A::Sha256}, 0, u"", true, true}},
        {"armour-like lines of an unsigned list",
         u"-----BEGIN PGP SIGNATURE-----\n" + kMd5 + u"  a\n",
         std::nullopt,
         {{u"a"}, {A::Md5}, 1, u"", false, true}},
        {"b2sum --tag",
         u"BLAKE2b (a) = " + kSha256 + kSha256 + u"\n",
         std::nullopt,
         {{}, {}, 1, u"BLAKE2", false, true}},
        {"hashdeep",
         u"%%%% HASHDEEP-1.0\n%%%% size,md5,filename\n## comment\n3," + kMd5 + u",a\n",
         std::nullopt,
         {{}, {}, 3, u"hashdeep", false, true}},
        {"prose", u"Release notes\n\nNothing here.\n", std::nullopt, {{}, {}, 2, u"", false, false}},
        {"blank", u"\n\n", std::nullopt, {{}, {}, 0, u"", false, false}},
        {"one-blank list keeps names' blanks and stars",
         kMd5 + u" a\n" + kMd5 + u"  b\n" + kMd5 + u" *c\n",
         std::nullopt,
         {{u"a", u" b", u"*c"}, {A::Md5, A::Md5, A::Md5}, 0, u"", false, true}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // 4096 is longer than each of these lists, so the last round feeds them whole.
        for (std::size_t chunk : {1u, 5u, 4096u}) {
            SCOPED_TRACE(chunk);
            EXPECT_EQ(OutcomeOf(c.list, c.implied, chunk), c.outcome);
        }
    }
}

}  // namespace
}  // namespace hv
