#include "digest/ReportBlock.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace hv {
namespace {

const std::u16string kEmptySha1 = u"DA39A3EE5E6B4B0D3255BFEF95601890AFD80709";
const std::u16string kEmptyMd5 = u"D41D8CD98F00B204E9800998ECF8427E";

FileValues EveryValue() {
    FileValues v;
    v.path = u"C:\\数据\\hanshift.dll";
    v.version = u"3.0.0.0";
    v.size = 52736;
    v.modified = u"2012/3/4 5:06:07";
    v.crc32 = 0x0ABCDEF1u;
    v.sha1 = kEmptySha1;
    v.md5 = kEmptyMd5;
    return v;
}

TEST(ReportBlockTest, DefaultOptionsOnAnEmptyFile) {
    FileValues v;
    v.path = u"C:\\t\\empty.bin";
    v.size = 0;
    v.modified = u"2012/3/4 5:06:07";
    v.crc32 = 0;  // known, but its line is off by default
    v.sha1 = kEmptySha1;
    v.md5 = kEmptyMd5;
    EXPECT_EQ(BuildReportBlock(ReportOptions{}, v),
              u"文件名称：C:\\t\\empty.bin\r\n"
              u"文件大小：0 字节\r\n"
              u"修改时间：2012/3/4 5:06:07\r\n"
              u"SHA1值   ：DA39A3EE5E6B4B0D3255BFEF95601890AFD80709\r\n"
              u"MD5值     ：D41D8CD98F00B204E9800998ECF8427E\r\n"
              u"\r\n");
}

TEST(ReportBlockTest, EveryLineWithItsExactLabel) {
    const ReportOptions all{1, 1, 1, 1, 1, 1};
    EXPECT_EQ(BuildReportBlock(all, EveryValue()),
              u"文件名称：C:\\数据\\hanshift.dll\r\n"
              u"文件版本：V3.0.0.0\r\n"
              u"文件大小：52736 字节\r\n"
              u"修改时间：2012/3/4 5:06:07\r\n"
              u"CRC32值 ：0ABCDEF1\r\n"
              u"SHA1值   ：DA39A3EE5E6B4B0D3255BFEF95601890AFD80709\r\n"
              u"MD5值     ：D41D8CD98F00B204E9800998ECF8427E\r\n"
              u"\r\n");
}

// Every combination of the six states 0, 1 and 2 (greyed): a line is there
// exactly when its box is checked and its value known, MD5 always, in order.
TEST(ReportBlockTest, EachLineFollowsItsOwnBoxInEveryCombination) {
    const std::u16string labels[] = {kNameLabel, kVersionLabel, kSizeLabel, kTimeLabel,
                                     kCrc32Label, kSha1Label,   kMd5Label};
    const FileValues values = EveryValue();
    for (int code = 0; code < 729; ++code) {
        std::int16_t s[6];
        for (int i = 0, c = code; i < 6; ++i, c /= 3) s[i] = static_cast<std::int16_t>(c % 3);
        const ReportOptions o{s[0], s[1], s[2], s[3], s[4], s[5]};
        const std::u16string block = BuildReportBlock(o, values);
        const bool expected[] = {true,         IsOn(o.ShowVersion), IsOn(o.ShowSize), IsOn(o.ShowTime),
                                 IsOn(o.ShowCRC32), IsOn(o.ShowSHA1), true};
        std::size_t last = 0;
        for (int line = 0; line < 7; ++line) {
            const std::size_t at = block.find(labels[line]);
            ASSERT_EQ(at != std::u16string::npos, expected[line]) << "options " << code << " line " << line + 1;
            if (at == std::u16string::npos) continue;
            EXPECT_GE(at, last);
            last = at;
        }
        EXPECT_EQ(block.substr(block.size() - 4), u"\r\n\r\n");
    }
}

TEST(ReportBlockTest, ValuesThatCouldNotBeHadLeaveTheirLinesOut) {
    // A file that could not be read: its name alone, with no CRC32 of bytes
    // never read, and the blank line that keeps the next block apart.
    FileValues missing;
    missing.path = u"C:\\gone.txt";
    const ReportOptions all{1, 1, 1, 1, 1, 1};
    EXPECT_EQ(BuildReportBlock(all, missing), u"文件名称：C:\\gone.txt\r\n\r\n");
    EXPECT_EQ(BuildReportBlock(ReportOptions{}, missing), u"文件名称：C:\\gone.txt\r\n\r\n");

    // Readable facts, unreadable bytes: the facts, then the blank line.
    FileValues locked = EveryValue();
    locked.crc32.reset();
    locked.sha1.reset();
    locked.md5.reset();
    EXPECT_EQ(BuildReportBlock(all, locked),
              u"文件名称：C:\\数据\\hanshift.dll\r\n"
              u"文件版本：V3.0.0.0\r\n"
              u"文件大小：52736 字节\r\n"
              u"修改时间：2012/3/4 5:06:07\r\n"
              u"\r\n");

    FileValues noVersion = EveryValue();
    noVersion.version.clear();
    EXPECT_EQ(BuildReportBlock(all, noVersion).find(kVersionLabel), std::u16string::npos);
}

// A file whose reading was stopped keeps the lines that needed no reading
// and says so in place of its digests, in both language modes.
TEST(ReportBlockTest, AStoppedFileEndsWithTheStoppedLine) {
    FileValues stopped = EveryValue();
    stopped.crc32.reset();
    stopped.sha1.reset();
    stopped.md5.reset();
    stopped.stopped = true;
    const ReportOptions all{1, 1, 1, 1, 1, 1};
    EXPECT_EQ(BuildReportBlock(all, stopped),
              u"文件名称：C:\\数据\\hanshift.dll\r\n"
              u"文件版本：V3.0.0.0\r\n"
              u"文件大小：52736 字节\r\n"
              u"修改时间：2012/3/4 5:06:07\r\n"
              u"已停止，文件未读完\r\n"
              u"\r\n");
    const TextConverter mark = [](const std::u16string& text) { return u"<" + text + u">"; };
    EXPECT_EQ(BuildReportBlock(ReportOptions{1, 1, 1, 0, 0, 0}, stopped, mark),
              u"<文件名称：>C:\\数据\\hanshift.dll\r\n"
              u"<已停止，文件未读完>\r\n"
              u"\r\n");
}

// A file left in the cloud: the lines its entry gives, then the in-cloud line
// in place of its digests.
TEST(ReportBlockTest, AFileLeftInTheCloudSaysSo) {
    FileValues inCloud = EveryValue();
    inCloud.version.clear();
    inCloud.crc32.reset();
    inCloud.sha1.reset();
    inCloud.md5.reset();
    inCloud.inCloud = true;
    EXPECT_EQ(BuildReportBlock(ReportOptions{1, 1, 1, 1, 1, 1}, inCloud),
              u"文件名称：C:\\数据\\hanshift.dll\r\n"
              u"文件大小：52736 字节\r\n"
              u"修改时间：2012/3/4 5:06:07\r\n"
              u"文件在云端，未下载\r\n"
              u"\r\n");
    const TextConverter mark = [](const std::u16string& text) { return u"<" + text + u">"; };
    EXPECT_EQ(BuildReportBlock(ReportOptions{1, 1, 0, 0, 0, 0}, inCloud, mark),
              u"<文件名称：>C:\\数据\\hanshift.dll\r\n"
              u"<文件在云端，未下载>\r\n"
              u"\r\n");
}

// A block says what happened where its values would be, before its
// verdicts: the reason is the system's text and stays as it is.
TEST(ReportBlockTest, AMissingOrUnreadableFileSaysSo) {
    FileValues missing;
    missing.path = u"C:\\gone.bin";
    missing.missing = true;
    const TextConverter mark = [](const std::u16string& text) { return u"<" + text + u">"; };
    EXPECT_EQ(BuildReportBlock(ReportOptions{}, missing, mark, std::vector<std::u16string>{u"校验结果：无法读取文件，未能校验"}),
              u"<文件名称：>C:\\gone.bin\r\n"
              u"<文件不存在>\r\n"
              u"<校验结果：无法读取文件，未能校验>\r\n"
              u"\r\n");

    FileValues locked;
    locked.path = u"C:\\locked.bin";
    locked.size = 12;
    locked.unreadable = u"The process cannot access the file.";
    EXPECT_EQ(BuildReportBlock(ReportOptions{}, locked, mark),
              u"<文件名称：>C:\\locked.bin\r\n"
              u"<文件大小：>12< 字节>\r\n"
              u"<无法读取文件：>The process cannot access the file.\r\n"
              u"\r\n");
}

TEST(ReportBlockTest, SizesAreTrueBeyondFourGigabytes) {
    FileValues v = EveryValue();
    v.size = 5368709120LL;
    const ReportOptions sizeOnly{1, 0, 0, 0, 1, 0};
    EXPECT_NE(BuildReportBlock(sizeOnly, v).find(u"文件大小：5368709120 字节\r\n"), std::u16string::npos);
}

// A path, a version, a number or a time is never converted: a file in
// C:\游戏\ is not in C:\遊戲\, a folder that may not exist.
TEST(ReportBlockTest, TraditionalModeConvertsOnlyTheLabels) {
    std::vector<std::u16string> seen;
    const TextConverter mark = [&seen](const std::u16string& text) {
        seen.push_back(text);
        return u"<" + text + u">";
    };
    const ReportOptions all{1, 1, 1, 1, 1, 1};
    EXPECT_EQ(BuildReportBlock(all, EveryValue(), mark),
              u"<文件名称：>C:\\数据\\hanshift.dll\r\n"
              u"<文件版本：V>3.0.0.0\r\n"
              u"<文件大小：>52736< 字节>\r\n"
              u"<修改时间：>2012/3/4 5:06:07\r\n"
              u"<CRC32值 ：>0ABCDEF1\r\n"
              u"<SHA1值   ：>DA39A3EE5E6B4B0D3255BFEF95601890AFD80709\r\n"
              u"<MD5值     ：>D41D8CD98F00B204E9800998ECF8427E\r\n"
              u"\r\n");
    EXPECT_EQ(seen.size(), 8u) << "one conversion per label, line ends never converted";
}

// An expected value of 64 digits brings the SHA-256 line after the MD5 line;
// a verdict goes last, before the blank line, in both language modes.
TEST(ReportBlockTest, Sha256AndVerdictLinesCloseTheBlock) {
    FileValues v = EveryValue();
    v.sha256 = u"E3B0C44298FC1C149AFBF4C8996FB92427AE41E4649B934CA495991B7852B855";
    const ReportOptions standard{1, 1, 0, 0, 0, 0};
    EXPECT_EQ(BuildReportBlock(standard, v, {}, u"校验结果：与剪贴板中的SHA256值一致"),
              u"文件名称：C:\\数据\\hanshift.dll\r\n"
              u"SHA1值   ：DA39A3EE5E6B4B0D3255BFEF95601890AFD80709\r\n"
              u"MD5值     ：D41D8CD98F00B204E9800998ECF8427E\r\n"
              u"SHA256值：E3B0C44298FC1C149AFBF4C8996FB92427AE41E4649B934CA495991B7852B855\r\n"
              u"校验结果：与剪贴板中的SHA256值一致\r\n"
              u"\r\n");
    const TextConverter mark = [](const std::u16string& text) { return u"<" + text + u">"; };
    v.sha256.reset();
    EXPECT_EQ(BuildReportBlock(ReportOptions{0, 0, 0, 0, 0, 0}, v, mark, u"校验结果：无法读取文件，未能校验"),
              u"<文件名称：>C:\\数据\\hanshift.dll\r\n"
              u"<MD5值     ：>D41D8CD98F00B204E9800998ECF8427E\r\n"
              u"<校验结果：无法读取文件，未能校验>\r\n"
              u"\r\n");
}

TEST(ReportBlockTest, GeneralDateDropsAMidnightTime) {
    EXPECT_EQ(GeneralDateText(u"3/4/2012", u"5:06:07 AM", false), u"3/4/2012 5:06:07 AM");
    EXPECT_EQ(GeneralDateText(u"3/4/2012", u"12:00:00 AM", true), u"3/4/2012");
}

}  // namespace
}  // namespace hv
