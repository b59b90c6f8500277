#include "digest/checksums/ChecksumReport.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace hv {
namespace {

using R = EntryResult;

ChecksumTally Tally(std::size_t correct, std::size_t wrong, std::size_t missing, std::size_t unreadable,
                    std::size_t refused, std::size_t unrecognised = 0, bool stopped = false) {
    ChecksumTally t;
    const std::pair<R, std::size_t> counts[] = {
        {R::Correct, correct}, {R::Wrong, wrong}, {R::Missing, missing}, {R::Unreadable, unreadable}, {R::Refused, refused}};
    for (const auto& [result, n] : counts)
        for (std::size_t i = 0; i < n; ++i) t.Add(result);
    t.unrecognisedLines = unrecognised;
    t.stopped = stopped;
    return t;
}

TEST(ChecksumReportTest, SummaryNamesCountsThatAreNotZeroInTheirOrder) {
    const std::pair<ChecksumTally, std::u16string> cases[] = {
        {Tally(8, 1, 1, 0, 0), u"校验结果：8 个正确，1 个错误，1 个缺失"},
        {Tally(0, 0, 0, 0, 0), u"校验结果：0 个正确"},
        {Tally(0, 3, 0, 0, 0), u"校验结果：0 个正确，3 个错误"},
        {Tally(2, 0, 0, 0, 0), u"校验结果：2 个正确"},
        {Tally(1, 2, 3, 4, 5), u"校验结果：1 个正确，2 个错误，3 个缺失，4 个无法读取，5 个拒绝"},
        {Tally(1, 0, 0, 0, 12), u"校验结果：1 个正确，12 个拒绝"},
        {Tally(4, 0, 0, 1, 0, 2), u"校验结果：4 个正确，1 个无法读取，2 行无法识别"},
        {Tally(0, 0, 0, 0, 0, 7), u"校验结果：0 个正确，7 行无法识别"},
        {Tally(3, 0, 1, 0, 0, 0, true), u"校验结果：3 个正确，1 个缺失（已停止）"},
        {Tally(3, 0, 0, 0, 0, 1, true), u"校验结果：3 个正确，1 行无法识别（已停止）"},
    };
    for (const auto& [tally, line] : cases) {
        SCOPED_TRACE(testing::PrintToString(line.size()));
        EXPECT_EQ(ChecksumSummaryLines(tally), line + u"\r\n\r\n");
    }
}

TEST(ChecksumReportTest, ABlockOfEveryResult) {
    std::u16string block = ChecksumListLine(u"D:\\发布\\SHA256SUMS");
    const std::pair<R, std::u16string> entries[] = {
        {R::Correct, u"a b.txt"}, {R::Wrong, u"数据/文件.bin"}, {R::Missing, u"gone"},
        {R::Unreadable, u"locked"}, {R::Refused, u"\\\\server\\share\\x"}};
    ChecksumTally tally;
    for (const auto& [result, name] : entries) {
        block += EntryResultLine(result, name);
        tally.Add(result);
    }
    block += ChecksumSummaryLines(tally);
    EXPECT_EQ(block,
              u"校验文件：D:\\发布\\SHA256SUMS\r\n"
              u"正确：a b.txt\r\n"
              u"错误：数据/文件.bin\r\n"
              u"缺失：gone\r\n"
              u"无法读取：locked\r\n"
              u"拒绝：\\\\server\\share\\x\r\n"
              u"校验结果：1 个正确，1 个错误，1 个缺失，1 个无法读取，1 个拒绝\r\n"
              u"\r\n");
}

// In Traditional Chinese mode only the labels and the summary go through
// the converter: the list's path and the names stay as written.
TEST(ChecksumReportTest, TheConverterSeesLabelsNeverNamesOrPaths) {
    std::vector<std::u16string> seen;
    const TextConverter mark = [&seen](const std::u16string& text) {
        seen.push_back(text);
        return u"<" + text + u">";
    };
    EXPECT_EQ(ChecksumListLine(u"D:\\发布\\x.md5", mark), u"<校验文件：>D:\\发布\\x.md5\r\n");
    EXPECT_EQ(EntryResultLine(R::Missing, u"数据.bin", mark), u"<缺失：>数据.bin\r\n");
    EXPECT_EQ(ChecksumSummaryLines(Tally(1, 0, 0, 0, 0, 0, true), mark), u"<校验结果：1 个正确（已停止）>\r\n\r\n");
    EXPECT_EQ(seen, (std::vector<std::u16string>{u"校验文件：", u"缺失：", u"校验结果：1 个正确（已停止）"}));
}

TEST(ChecksumReportTest, ValuesAreCorrectWhateverTheirCase) {
    EXPECT_EQ(CompareEntryValue(u"CBF43926", u"cbf43926"), R::Correct);
    EXPECT_EQ(CompareEntryValue(u"CBF43926", u"CBF43927"), R::Wrong);
    EXPECT_EQ(CompareEntryValue(u"CBF43926", u""), R::Wrong);
}

}  // namespace
}  // namespace hv
