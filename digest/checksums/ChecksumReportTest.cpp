/*
 * Checks the report's exact wording, the escaping of names and the reach of the converter. Most
 * tests walk a table of inputs and expected text; Tally, Signed and withCloud build the tallies
 * for the summary cases. Two tests put together a whole block as a caller would, heading first,
 * then entries, then the summary, because only the joined text shows whether a name can add a
 * line.
 */
#include "digest/checksums/ChecksumReport.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace hv {
namespace {

using R = EntryResult;

// The arguments follow the order of the summary's counts. InCloud has no argument here; the test
// that needs it adds those entries itself.
ChecksumTally Tally(std::size_t correct, std::size_t wrong, std::size_t missing, std::size_t unreadable,
                    std::size_t refused, std::size_t unrecognised = 0, bool stopped = false) {
    ChecksumTally t;
    const std::pair<R, std::size_t> counts[] = {
        {R::Correct, correct}, {R::Wrong, wrong}, {R::Missing, missing}, {R::Unreadable, unreadable}, {R::Refused, refused}};
    // Results can only be counted one at a time through Add, hence the inner loop.
    for (const auto& [result, n] : counts)
        for (std::size_t i = 0; i < n; ++i) t.Add(result);
    t.unrecognisedLines = unrecognised;
    t.stopped = stopped;
    return t;
}

TEST(ChecksumReportTest, SummaryNamesCountsThatAreNotZeroInTheirOrder) {
    // No case here has a missing file, so the correct count is always printed, even as 0, and no
    // opening words come before it.
    const std::pair<ChecksumTally, std::u16string> cases[] = {
        {Tally(8, 1, 0, 0, 0), u"校验结果：8 个正确，1 个错误"},
        {Tally(0, 0, 0, 0, 0), u"校验结果：0 个正确"},
        {Tally(0, 3, 0, 0, 0), u"校验结果：0 个正确，3 个错误"},
        {Tally(2, 0, 0, 0, 0), u"校验结果：2 个正确"},
        {Tally(1, 2, 0, 4, 5), u"校验结果：1 个正确，2 个错误，4 个无法读取，5 个拒绝"},
        {Tally(1, 0, 0, 0, 12), u"校验结果：1 个正确，12 个拒绝"},
        {Tally(4, 0, 0, 1, 0, 2), u"校验结果：4 个正确，1 个无法读取，2 行无法识别"},
        {Tally(0, 0, 0, 0, 0, 7), u"校验结果：0 个正确，7 行无法识别"},
        {Tally(3, 0, 0, 1, 0, 0, true), u"校验结果：3 个正确，1 个无法读取（已停止）"},
        {Tally(3, 0, 0, 0, 0, 1, true), u"校验结果：3 个正确，1 行无法识别（已停止）"},
    };
    for (const auto& [tally, line] : cases) {
        SCOPED_TRACE(testing::PrintToString(line.size()));
        EXPECT_EQ(ChecksumSummaryLines(tally), line + u"\r\n\r\n");
    }
}

// Works on a copy, so a tally can be wrapped in place inside a table.
ChecksumTally Signed(ChecksumTally tally) {
    tally.signatureUnchecked = true;
    return tally;
}

// With files missing (one or two fetched of a list of twenty), the first
// words say whether every file that is there is right, and a list none of
// whose files is there says nothing was checked.
TEST(ChecksumReportTest, SummaryOfAPartialDownloadSaysFirstHowThePresentFilesFared) {
    // Present files are the correct, wrong and unreadable ones: Tally(1, 2, 3, 4, 5) has 1 + 2 + 4
    // = 7. In Tally(2, 0, 18, 0, 3, 1) the 3 refused entries do not spoil "全部正确", while in
    // Tally(0, 0, 2, 1, 0) a single unreadable file does, and the zero correct count is printed.
    const std::pair<ChecksumTally, std::u16string> cases[] = {
        {Tally(1, 0, 19, 0, 0), u"校验结果：现有的 1 个文件全部正确，19 个缺失"},
        {Tally(2, 0, 18, 0, 3, 1), u"校验结果：现有的 2 个文件全部正确，18 个缺失，3 个拒绝，1 行无法识别"},
        {Tally(8, 1, 1, 0, 0), u"校验结果：现有的 9 个文件并非全部正确：8 个正确，1 个错误，1 个缺失"},
        {Tally(1, 2, 3, 4, 5),
         u"校验结果：现有的 7 个文件并非全部正确：1 个正确，2 个错误，3 个缺失，4 个无法读取，5 个拒绝"},
        {Tally(0, 0, 2, 1, 0), u"校验结果：现有的 1 个文件并非全部正确：0 个正确，2 个缺失，1 个无法读取"},
        {Tally(0, 0, 20, 0, 0), u"校验结果：未核对任何文件，20 个缺失"},
        {Tally(0, 0, 2, 0, 3, 1), u"校验结果：未核对任何文件，2 个缺失，3 个拒绝，1 行无法识别"},
        {Tally(3, 0, 1, 0, 0, 0, true), u"校验结果：现有的 3 个文件全部正确，1 个缺失（已停止）"},
        // A signed list: never anything that reads as if its signature were checked.
        {Signed(Tally(2, 0, 0, 0, 0)), u"校验结果：2 个正确，签名未核对"},
        {Signed(Tally(1, 0, 4, 0, 0, 0, true)), u"校验结果：现有的 1 个文件全部正确，4 个缺失，签名未核对（已停止）"},
    };
    for (const auto& [tally, line] : cases) {
        SCOPED_TRACE(testing::PrintToString(line.size()));
        EXPECT_EQ(ChecksumSummaryLines(tally), line + u"\r\n\r\n");
    }
}

// Files left in the cloud are counted last, and like missing ones they are
// not among the files checked.
TEST(ChecksumReportTest, FilesLeftInTheCloudAreNotChecked) {
    const auto withCloud = [](ChecksumTally tally, std::size_t inCloud) {
        for (std::size_t i = 0; i < inCloud; ++i) tally.Add(R::InCloud);
        return tally;
    };
    // In the second case the 1 missing and 2 cloud files together select the opening words, yet
    // each keeps its own count at the end; present is 3 + 1 = 4.
    const std::pair<ChecksumTally, std::u16string> cases[] = {
        {withCloud(Tally(3, 0, 0, 0, 0), 2), u"校验结果：现有的 3 个文件全部正确，2 个在云端未下载"},
        {withCloud(Tally(3, 1, 1, 0, 0), 2),
         u"校验结果：现有的 4 个文件并非全部正确：3 个正确，1 个错误，1 个缺失，2 个在云端未下载"},
        {withCloud(Tally(0, 0, 0, 0, 0), 4), u"校验结果：未核对任何文件，4 个在云端未下载"},
    };
    for (const auto& [tally, line] : cases) {
        SCOPED_TRACE(testing::PrintToString(line.size()));
        EXPECT_EQ(ChecksumSummaryLines(tally), line + u"\r\n\r\n");
    }
    // The backslash stays single because nothing in this name needs an escape.
    EXPECT_EQ(EntryResultLine(R::InCloud, u"photos\\2012.jpg"), u"在云端：photos\\2012.jpg\r\n");
}

TEST(ChecksumReportTest, AListWithoutAUsableLineSaysSoInOneLine) {
    EXPECT_EQ(NoUsableLineSummary(u"", 0), u"校验结果：没有可用的校验行，未核对任何文件\r\n\r\n");
    EXPECT_EQ(NoUsableLineSummary(u"", 7), u"校验结果：没有可用的校验行（7 行无法识别），未核对任何文件\r\n\r\n");
    EXPECT_EQ(NoUsableLineSummary(u"BLAKE2", 3),
              u"校验结果：这是 BLAKE2 格式的校验文件，本程序不读这种格式（3 行无法识别），未核对任何文件\r\n\r\n");
    // The brackets mark what passed through the converter: the whole sentence, format name
    // included, but not the line ends.
    const TextConverter mark = [](const std::u16string& text) { return u"<" + text + u">"; };
    EXPECT_EQ(NoUsableLineSummary(u"hashdeep", 0, mark),
              u"<校验结果：这是 hashdeep 格式的校验文件，本程序不读这种格式，未核对任何文件>\r\n\r\n");
}

// Every character that could break a line or turn its text around is
// escaped; backslashes are doubled once anything is, so an escape reads back
// as one. Other names stay exactly as written.
TEST(ChecksumReportTest, NamesThatCouldBreakOrDisguiseALineAreEscaped) {
    // Names that must stay unchanged are listed beside those that must not, so escaping too much
    // fails as well. The name with a NUL is built with its length, 3 + 1 + 4 = 8 units, because a
    // plain literal would end at the NUL.
    const std::pair<std::u16string, std::u16string> cases[] = {
        {u"a b.txt", u"a b.txt"},
        {u"dir\\f.txt", u"dir\\f.txt"},
        {u"数据\u00A0\u200B文件", u"数据\u00A0\u200B文件"},  // no break, no direction change
        {u"evil\n正确：setup.exe", u"evil\\n正确：setup.exe"},
        {u"cr\rname.bin", u"cr\\rname.bin"},
        {u"back\\slash\nline", u"back\\\\slash\\nline"},
        {std::u16string(u"nul\0here", 8), u"nul\\u0000here"},
        {u"tab\there", u"tab\\u0009here"},
        {u"esc\x1B[2J", u"esc\\u001B[2J"},
        {u"del\x7F", u"del\\u007F"},
        {u"c1\u0085next\u009B", u"c1\\u0085next\\u009B"},
        {u"ls\u2028ps\u2029", u"ls\\u2028ps\\u2029"},
        {u"invoice\u202Efdp.exe", u"invoice\\u202Efdp.exe"},
        {u"\u202A\u202B\u202C\u202D", u"\\u202A\\u202B\\u202C\\u202D"},
        {u"\u2066\u2067\u2068\u2069", u"\\u2066\\u2067\\u2068\\u2069"},
        {u"\u200Ex\u200F", u"\\u200Ex\\u200F"},
    };
    for (const auto& [name, shown] : cases) {
        SCOPED_TRACE(testing::PrintToString(shown.size()));
        EXPECT_EQ(ShownEntryName(name), shown);
        // The same name is checked inside an entry's line, which shows that EntryResultLine
        // applies the escaping itself.
        EXPECT_EQ(EntryResultLine(R::Missing, name), u"缺失：" + shown + u"\r\n");
    }
}

// A list whose names try to forge result lines or a summary, or to end the
// box's text with a NUL: one line per entry, and the summary last.
TEST(ChecksumReportTest, ForgedLinesAndNulsLeaveOneLinePerEntryAndTheSummaryLast) {
    // The second name carries real CR LF pairs and a copy of the summary's label, so without
    // escaping it would split into several lines that look genuine.
    const std::vector<std::u16string> names = {
        u"evil\n正确：setup.exe",
        u"x\r\n校验结果：20 个正确\r\n\r\n校验文件：D:\\fake",
        std::u16string(u"nul\0正确：y", 8),
        u"a\u2028正确：b\u2029",
        u"\u202E正确：exe.txt",
        u"\x85\x0B\x0C",
    };
    std::u16string block = ChecksumListLine(u"D:\\下载\\SHA256SUMS");
    ChecksumTally tally;
    for (const std::u16string& name : names) {
        block += EntryResultLine(R::Missing, name);
        tally.Add(R::Missing);
    }
    block += ChecksumSummaryLines(tally);
    std::vector<std::u16string> lines;
    // Splits at CR LF only. Text left over without a line end fails the assertion, and a lone CR
    // or LF stays inside its line, where the character check below finds it.
    for (std::size_t at = 0; at < block.size();) {
        const std::size_t end = block.find(u"\r\n", at);
        ASSERT_NE(end, std::u16string::npos);
        lines.push_back(block.substr(at, end - at));
        at = end + 2;
    }
    // The three extra lines are the heading, the summary and the blank line. With 6 names that
    // makes 9, and a line end let through from a name would raise the count.
    ASSERT_EQ(lines.size(), names.size() + 3);
    for (const std::u16string& line : lines) {
        for (const char16_t c : line)
            EXPECT_FALSE(c < 0x20 || (c >= 0x7F && c <= 0x9F) || (c >= 0x2028 && c <= 0x202E));
    }
    // Index 0 is the heading, so the entry for name i is at i + 1.
    for (std::size_t i = 0; i < names.size(); ++i) EXPECT_TRUE(lines[i + 1].starts_with(u"缺失：")) << i;
    // All 6 entries were added as Missing, so nothing is present and the summary opens by saying
    // that no file was checked.
    EXPECT_EQ(lines[names.size() + 1], u"校验结果：未核对任何文件，6 个缺失");
    EXPECT_EQ(lines.back(), u"");
}

TEST(ChecksumReportTest, ABlockOfEveryResult) {
    std::u16string block = ChecksumListLine(u"D:\\发布\\SHA256SUMS");
    // InCloud is left out here and has its own test above. The refused share name holds no
    // character to escape, so its backslashes are expected as written.
    const std::pair<R, std::u16string> entries[] = {
        {R::Correct, u"a b.txt"}, {R::Wrong, u"数据/文件.bin"}, {R::Missing, u"gone"},
        {R::Unreadable, u"locked"}, {R::Refused, u"\\\\server\\share\\x"}};
    ChecksumTally tally;
    for (const auto& [result, name] : entries) {
        block += EntryResultLine(result, name);
        tally.Add(result);
    }
    block += ChecksumSummaryLines(tally);
    // Of the 5 entries, 3 count as present: correct, wrong and unreadable. The missing one brings
    // in the opening words, and the refused one appears only as a count.
    EXPECT_EQ(block,
              u"校验文件：D:\\发布\\SHA256SUMS\r\n"
              u"正确：a b.txt\r\n"
              u"错误：数据/文件.bin\r\n"
              u"缺失：gone\r\n"
              u"无法读取：locked\r\n"
              u"拒绝：\\\\server\\share\\x\r\n"
              u"校验结果：现有的 3 个文件并非全部正确：1 个正确，1 个错误，1 个缺失，1 个无法读取，1 个拒绝\r\n"
              u"\r\n");
}

// In Traditional Chinese mode only the labels and the summary go through
// the converter: the list's path and the names stay as written.
TEST(ChecksumReportTest, TheConverterSeesLabelsNeverNamesOrPaths) {
    std::vector<std::u16string> seen;
    // Records each text it is given as well as marking it, so the test can check both the output
    // and what the converter was handed.
    const TextConverter mark = [&seen](const std::u16string& text) {
        seen.push_back(text);
        return u"<" + text + u">";
    };
    EXPECT_EQ(ChecksumListLine(u"D:\\发布\\x.md5", mark), u"<校验文件：>D:\\发布\\x.md5\r\n");
    EXPECT_EQ(EntryResultLine(R::Missing, u"数据.bin", mark), u"<缺失：>数据.bin\r\n");
    // The stopped note lies inside the brackets, since it is part of the line when that is
    // converted.
    EXPECT_EQ(ChecksumSummaryLines(Tally(1, 0, 0, 0, 0, 0, true), mark), u"<校验结果：1 个正确（已停止）>\r\n\r\n");
    // Comparing the full record also proves that there was one call for each function and that no
    // name or path was passed in a call whose result was dropped.
    EXPECT_EQ(seen, (std::vector<std::u16string>{u"校验文件：", u"缺失：", u"校验结果：1 个正确（已停止）"}));
}

TEST(ChecksumReportTest, ValuesAreCorrectWhateverTheirCase) {
    EXPECT_EQ(CompareEntryValue(u"CBF43926", u"cbf43926"), R::Correct);
    EXPECT_EQ(CompareEntryValue(u"CBF43926", u"CBF43927"), R::Wrong);
    // An empty actual value must count as wrong, not as a match with a shorter text.
    EXPECT_EQ(CompareEntryValue(u"CBF43926", u""), R::Wrong);
}

}  // namespace
}  // namespace hv
