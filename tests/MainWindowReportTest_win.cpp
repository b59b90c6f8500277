// The file and folder reports as the main window writes them into its result
// box, on real files under Wine.
#include <windows.h>
#include <shlobj.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cwctype>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "app/Common_MD5_View.hpp"
#include "app/MainDesign.hpp"
#include "app/ReportProgress_win.hpp"
#include "digest/Crc32.hpp"
#include "digest/DigestFileOpen_win.hpp"
#include "digest/folderwalk/FolderFiles.hpp"
#include "digest/HexText.hpp"
#include "runtime/EventLoop_win.hpp"
#include "runtime/ScopedWin.hpp"
#include "runtime/WideText_win.hpp"
#include "script/Hanshift_Module.hpp"
#include "script/LanguageMode.hpp"
#include "shell/Shell.hpp"
#include "tests/support/MainWindowFixture_win.hpp"
#include "tests/support/TestFiles_win.hpp"
#include "tests/support/TestSupport_win.hpp"

namespace hv {
namespace {

using testing::BuildTreePath;
using testing::PatternBytes;
using testing::NamesIn;
using testing::RunningUnder;
using testing::ScratchFolder;

// The SHA-1 and MD5 of zero bytes, in the upper-case hex a report prints. With them a test on an
// empty file can compare a whole block without computing a digest itself.
const std::u16string kEmptySha1 = u"DA39A3EE5E6B4B0D3255BFEF95601890AFD80709";
const std::u16string kEmptyMd5 = u"D41D8CD98F00B204E9800998ECF8427E";

// Sets the file's last-write time to a local date and time.
void SetModified(const std::u16string& path, WORD year, WORD month, WORD day, WORD hour, WORD minute, WORD second) {
    // The third field, the day of the week, stays 0 because the conversion to a file time ignores
    // it. File times are kept in UTC while the reports show local time, so the given time is
    // converted with the machine's current zone first. That keeps the expected texts the same in
    // whatever zone the tests run.
    SYSTEMTIME local{year, month, 0, day, hour, minute, second, 0}, utc{};
    ASSERT_TRUE(::TzSpecificLocalTimeToSystemTime(nullptr, &local, &utc));
    FILETIME when{};
    ASSERT_TRUE(::SystemTimeToFileTime(&utc, &when));
    // The right to write attributes is enough to set a file's times; the data is neither read nor
    // written. The handle must close before a report opens the file, and ScopedFile does that at
    // the end of this function.
    ScopedFile file(::CreateFileW(W(path), FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr));
    ASSERT_TRUE(file);
    // The two null pointers leave the creation and access times as they are. A failed ASSERT here
    // returns from this helper only, so the calling test goes on and fails again on the time line.
    ASSERT_TRUE(::SetFileTime(file.Get(), nullptr, nullptr, &when));
}

using MainWindowReportTest = testing::MainWindowFixture;

// Cases that hold under en_US alone.
using MainWindowReportTestEnUS = MainWindowReportTest;

// Compares the whole block, so the order of the lines, the padding of the labels and the closing
// blank line are all fixed here. The defaults give size, time, SHA1 and MD5 but no version and no
// CRC32 line. The hour has no leading zero, while minutes and seconds have two digits.
TEST_F(MainWindowReportTestEnUS, EmptyFileWithTheDefaultOptions) {
    const auto path = scratch_.Write(u"empty.bin", {});
    SetModified(path, 2012, 3, 4, 5, 6, 7);
    EXPECT_EQ(ReportOf(path), u"文件名称：" + path + u"\r\n" u"文件大小：0 字节\r\n" u"修改时间：3/4/2012 5:06:07 AM\r\n" +
                                  u"SHA1值   ：" + kEmptySha1 + u"\r\n" + u"MD5值     ：" + kEmptyMd5 + u"\r\n\r\n");
}

TEST_F(MainWindowReportTestEnUS, MidnightShowsTheDateAlone) {
    const auto path = scratch_.Write(u"midnight.txt", {'x'});
    SetModified(path, 2012, 12, 21, 0, 0, 0);
    // The line break straight after the year is the point of the search: a time such as 12:00:00
    // AM behind the date would make it fail.
    EXPECT_NE(ReportOf(path).find(u"修改时间：12/21/2012\r\n"), std::u16string::npos);
}

TEST_F(MainWindowReportTestEnUS, AllSixOptionsWithAndWithoutAVersionResource) {
    CheckAll();
    const auto plain = scratch_.Write(u"plain.txt", {});
    const std::u16string plainBlock = ReportOf(plain);
    EXPECT_EQ(plainBlock.find(u"文件版本："), std::u16string::npos);
    // Starting the search at a line break and running it into the SHA1 label pins the place of the
    // CRC32 line: directly above SHA1. The CRC32 of no bytes is 0, printed as eight digits.
    EXPECT_NE(plainBlock.find(u"\r\nCRC32值 ：00000000\r\nSHA1值   ："), std::u16string::npos);

    // ReportOf returns the whole text of the box, and reports add to it. Without this the DLL's
    // block would not start at position 0, as the check below demands.
    view_.Text1.SetText(u"");
    const auto dll = BuildTreePath(HV_DIST_DIR "/Librarys/hanshift.dll");
    const std::u16string dllBlock = ReportOf(dll);
    // Position 0 means that the text begins with the name line, followed at once by the version
    // and then the size. The version comes from the build's own macro, so the test follows a
    // version change by itself.
    EXPECT_EQ(dllBlock.find(u"文件名称：" + dll + u"\r\n文件版本：V" HV_HANSHIFT_VERSION_QUAD u"\r\n文件大小："), 0u) << "version line second";
}

TEST_F(MainWindowReportTestEnUS, CrcKeepsItsLeadingZeros) {
    view_.Check3.SetValue(1);
    std::vector<std::uint8_t> bytes(4);
    // The loop is sure to end: CRC32 maps the four-byte contents one to one onto the 32-bit
    // values, so about one content in 4096 has its top twelve bits clear.
    for (std::uint32_t n = 0;; ++n) {  // a content whose CRC is below 0x00100000
        // Writes n with its lowest byte first, so n = 258 gives the bytes 2, 1, 0, 0.
        for (int i = 0; i < 4; ++i) bytes[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(n >> (8 * i));
        if (Crc32Of(bytes) < 0x00100000u) break;
    }
    const auto path = scratch_.Write(u"small-crc", bytes);
    EXPECT_NE(ReportOf(path).find(u"CRC32值 ：" + Crc32Text(Crc32Of(bytes)) + u"\r\n"), std::u16string::npos);
    // Guards the test itself. A value below 0x00100000 needs three leading zeros to fill eight hex
    // digits; were they cut off, the search above would compare two equally short texts and still
    // pass.
    EXPECT_EQ(Crc32Text(Crc32Of(bytes)).substr(0, 3), u"000");
}

// A file that cannot be read has no CRC32 of bytes never read, and its block
// ends with a blank line like every other; in both language modes.
TEST_F(MainWindowReportTest, AFileThatCannotBeReadGivesItsNameAndTheBlankLine) {
    // This test is written for either language mode, so the expected labels are chosen by the
    // locale the process runs under.
    const bool traditional = RunningUnder("zh_TW.UTF-8");
    CheckAll();
    const auto folder = scratch_.MakeFolder(u"数据");
    const auto gone = folder + u"\\gone.bin";
    const auto held = scratch_.Write(u"数据\\held.bin", {1, 2, 3});
    const std::u16string shownFolder = folder;  // a path is never converted
    const std::u16string name = traditional ? u"文件名稱：" : u"文件名称：";
    {
        // Share mode 0 makes other attempts to open the file for reading fail for as long as the
        // handle lives. The inner scope ends the lock before the next part. Size and time can
        // still be reported, as the checks below show.
        ScopedFile holder(::CreateFileW(W(held), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr));
        ASSERT_TRUE(holder);
        const std::u16string heldBlock = ReportOf(held);
        // The file was written just now, so its time cannot be known here. The comparison
        // therefore stops where the time label begins and covers the name and size lines only.
        EXPECT_EQ(heldBlock.substr(0, heldBlock.find(traditional ? u"修改時間：" : u"修改时间：")),
                  name + shownFolder + u"\\held.bin\r\n" + (traditional ? u"文件大小：3 字節\r\n" : u"文件大小：3 字节\r\n"));
        // Together with the search for CRC32 below, this shows that a failed read leaves no digest
        // line with a made-up value, yet the block is still closed by its blank line.
        EXPECT_EQ(heldBlock.substr(heldBlock.size() - 4), u"\r\n\r\n") << "its facts, no digest, the blank line";
        EXPECT_EQ(heldBlock.find(u"CRC32"), std::u16string::npos);
    }
    view_.Text1.SetText(u"");
    const std::u16string missing =
        name + shownFolder + u"\\gone.bin\r\n" + u"文件不存在\r\n\r\n";
    // A missing file has no size or time to show. Its name is followed by one line saying that it
    // does not exist, then the blank line.
    EXPECT_EQ(ReportOf(gone), missing);
    const auto real = scratch_.Write(u"real", {});
    // The box is not cleared before this report, so the missing file's block must still stand in
    // front, and the new block must begin right after its blank line.
    EXPECT_EQ(ReportOf(real).find(missing + name + real + u"\r\n"), 0u) << "the next block after the blank line";
}

TEST_F(MainWindowReportTestEnUS, TwoReportsInARowAndGreyedBoxesCountAsOff) {
    // A check box has three states, and 2 is the greyed one. Only 1 may count as on, so a test for
    // "not zero" in the report would print the SHA1 line here.
    view_.Check2.SetValue(2);  // SHA1 greyed
    // Without the time line the blocks of two empty files differ in their paths alone, so one
    // expected text serves for both.
    view_.Check4.SetValue(0);
    const auto a = scratch_.Write(u"a", {});
    const auto b = scratch_.Write(u"b", {});
    // The returned text is not needed: the second call returns the box with both blocks in it.
    ReportOf(a);
    const std::u16string both = ReportOf(b);
    const std::u16string blockOf = u"文件大小：0 字节\r\nMD5值     ：" + kEmptyMd5 + u"\r\n\r\n";
    EXPECT_EQ(both, u"文件名称：" + a + u"\r\n" + blockOf + u"文件名称：" + b + u"\r\n" + blockOf);
    EXPECT_EQ(view_.Text1.Text().find(u"SHA1"), std::u16string::npos);
}

TEST_F(MainWindowReportTestEnUS, EvenWithItsBoxClearedTheMd5LineIsWritten) {
    // Sets the state directly, without a click, so the box's click handler has no part in the
    // first check. The click sent below then tests that handler.
    view_.Check1.SetValue(0);
    EXPECT_NE(ReportOf(scratch_.Write(u"x", {})).find(u"MD5值     ：" + kEmptyMd5), std::u16string::npos);
    ::SendMessageW(view_.Check1.Hwnd(), BM_CLICK, 0, 0);
    EXPECT_EQ(view_.Check1.Value(), 1) << "a click on the MD5 box leaves it checked";
}

// The labels are converted, the path is not: a copied report must name the
// files it reported, not folders that may not exist.
// Cases that hold under zh_TW alone.
using MainWindowReportTestZhTW = MainWindowReportTest;

TEST_F(MainWindowReportTestZhTW, TraditionalModeConvertsTheLabelsAndKeepsThePath) {
    // If the window did not load in this mode, the labels would be Simplified and the rest would
    // fail for a reason hard to see, so the test ends here instead.
    ASSERT_EQ(LanguageMode, u"TAIWAN") << "set by the window's load on a Taiwan system";
    view_.Check3.SetValue(1);
    view_.Check4.SetValue(0);
    const auto folder = scratch_.MakeFolder(u"数据");
    const auto path = folder + u"\\报告.txt";
    {
        // Creating the file and closing it unwritten leaves it empty, which is why the expected
        // block can use the size 0 and the digests of no bytes.
        ScopedFile f(::CreateFileW(W(path), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr));
        ASSERT_TRUE(f);
    }
    EXPECT_EQ(ReportOf(path), u"文件名稱：" + path + u"\r\n" + u"文件大小：0 字節\r\n"
                              u"CRC32值 ：00000000\r\n" + u"SHA1值   ：" + kEmptySha1 + u"\r\n" +
                              u"MD5值     ：" + kEmptyMd5 + u"\r\n\r\n");
}

// Folder reports. Blocks here are compared by their name lines (NamesIn).

TEST_F(MainWindowReportTestEnUS, FolderReportGoesFolderByFolderAndMatchesSingleFileReports) {
    // Turns on the CRC32 line, so the comparison with the single-file reports covers that digest
    // too.
    view_.Check3.SetValue(1);
    const auto root = scratch_.MakeFolder(u"tree");
    const auto p = scratch_.Write(u"tree\\p", PatternBytes(10));
    // Different contents and sizes give the files different digests, so a block carrying another
    // file's result would show up in the comparison at the end.
    const auto q = scratch_.Write(u"tree\\q", PatternBytes(20000));
    scratch_.MakeFolder(u"tree\\s");
    const auto r = scratch_.Write(u"tree\\s\\r", PatternBytes(3));
    scratch_.Write(u"tree\\.hidden", PatternBytes(3));  // under Wine, dot names are hidden
    const std::u16string folderReport = FolderReportOf(root);
    // The files directly in the root come first, then those of its subfolder; the hidden file is
    // left out.
    EXPECT_EQ(NamesIn(folderReport), (std::vector<std::u16string>{p, q, r}));
    EXPECT_EQ(view_.Command5.Caption(), u"关闭");
    // The list of files is shared state outside the window. It must be empty after a report, or
    // the next folder report would start with leftovers.
    EXPECT_TRUE(FolderFiles.empty());

    view_.Text1.SetText(u"");
    ReportOf(p);
    ReportOf(q);
    ReportOf(r);
    // The three single reports add up in the box without a clear between them, so their sum can be
    // compared with the folder report as one text.
    EXPECT_EQ(view_.Text1.Text(), folderReport) << "the same blocks as single-file reports";
}

TEST_F(MainWindowReportTestEnUS, EmptyTreesReportNothing) {
    const auto root = scratch_.MakeFolder(u"empty");
    scratch_.MakeFolder(u"empty\\a");
    scratch_.MakeFolder(u"empty\\a\\b");
    // Folders that hold only folders write nothing, not even a summary. A path that does not exist
    // ends the same way, and the check below shows that the running state is not left set.
    EXPECT_EQ(FolderReportOf(root), u"");
    EXPECT_EQ(FolderReportOf(scratch_.Join(u"no-such-folder")), u"");
    EXPECT_FALSE(view_.FolderReportRunning());
}

TEST_F(MainWindowReportTestEnUS, StopWhileTheThirdOfTenFilesIsPendingReportsItThenEnds) {
    const auto root = scratch_.MakeFolder(u"ten");
    for (char16_t c = u'0'; c <= u'9'; ++c) scratch_.Write(u"ten\\f" + std::u16string(1, c), PatternBytes(5));
    int reported = 0;
    view_.OnFolderFileReported = [&] {
        // Posting puts the click in the queue instead of running it inside this callback. It is
        // handled when the report next lets messages through, by which time the third file is
        // already due. That file is still reported, so three blocks are expected and not two.
        if (++reported == 2) {  // the click waits in the queue until the third file's turn
            EXPECT_EQ(view_.Command5.Caption(), u"结束");
            EXPECT_EQ(view_.Command5.ToolTipText(), u"结束运行");
            ::PostMessageW(view_.Command5.Hwnd(), BM_CLICK, 0, 0);
        }
    };
    const std::u16string text = FolderReportOf(root);
    EXPECT_EQ(NamesIn(text).size(), 3u);
    const std::u16string stopped = u"已停止：报告了 3 个文件，共 10 个\r\n\r\n";
    ASSERT_GT(text.size(), stopped.size());
    // The stop line must be the very end of the text, after the blank line of the third block, and
    // its two numbers are the files reported and the files found.
    EXPECT_EQ(text.substr(text.size() - stopped.size()), stopped) << "the report says it was stopped, and how far it got";
    // The request must not outlive the report it stopped, or the next folder report would end
    // early.
    EXPECT_FALSE(view_.StopRequested);
    EXPECT_EQ(view_.Command5.Caption(), u"关闭");
    EXPECT_EQ(view_.Command5.ToolTipText(), u"关闭退出");
    EXPECT_TRUE(view_.Command3.Enabled()) << "a stop enables copy and clear";
    EXPECT_TRUE(::IsWindow(view_.Hwnd())) << "the close button stopped the report, it did not close";
}

TEST_F(MainWindowReportTestEnUS, AReportLongerThanTheEditControlsDefaultLimitArrivesWhole) {
    const auto root = scratch_.MakeFolder(u"many");
    for (int i = 0; i < 200; ++i) scratch_.Write(u"many\\file-" + U16(std::to_wstring(1000 + i).c_str()), {});
    const std::u16string text = FolderReportOf(root);
    // Makes sure the text is long enough to test the limit. The checks below then catch a cut:
    // lost blocks by the count, a lost tail by the closing blank line.
    EXPECT_GT(text.size(), 30000u);
    EXPECT_EQ(NamesIn(text).size(), 200u);
    EXPECT_EQ(text.substr(text.size() - 4), u"\r\n\r\n");
}

TEST_F(MainWindowReportTestEnUS, ANulInAReportEndsNothingAfterIt) {
    const auto path = scratch_.Write(u"after.bin", {});
    const std::u16string block = ReportOf(path);
    view_.Text1.SetText(u"");
    // The NUL is added as a single character. Inside one literal it would end the text there,
    // since the string is built from a pointer that is read up to the first NUL.
    const std::u16string withNul = std::u16string(u"正确：a") + u'\0' + u"b.bin\r\n校验结果：1 个正确\r\n\r\n";
    view_.Text1.Append(withNul);
    ::UpdateWindow(view_.Text1.Hwnd());  // painted with the NUL in view
    // The text in front must come back with its NUL, and the new block must land behind the full
    // text. Code that measured the box's text up to the first NUL would lose "b.bin" and what
    // follows it.
    EXPECT_EQ(ReportOf(path), withNul + block);
    EXPECT_EQ(ReportOf(path), withNul + block + block);
    // The first text has 3 lines, counting its blank one. Each of the two blocks has 6: name,
    // size, time, SHA1, MD5 and the blank line. The empty line after the last line break adds 1,
    // which makes 16.
    EXPECT_EQ(::SendMessageW(view_.Text1.Hwnd(), EM_GETLINECOUNT, 0, 0), 3 + 2 * 6 + 1);
}

TEST_F(MainWindowReportTestEnUS, FolderCommandAsksForAFolderAndRefusesASecondReport) {
    const auto root = scratch_.MakeFolder(u"picked");
    scratch_.Write(u"picked\\one", {});
    scratch_.Write(u"picked\\two", {});
    int asked = 0;
    // Stands in for the folder dialog. It checks what the window hands over, and answers with a
    // folder by filling in the path and returning true; returning false would mean a cancel.
    view_.BrowseFolder = [&](HWND owner, std::u16string& path, const std::u16string& prompt, UINT flags) {
        ++asked;
        EXPECT_EQ(owner, view_.Hwnd());
        EXPECT_EQ(prompt, u"请选中文件夹,然后确定.");
        EXPECT_EQ(flags, static_cast<UINT>(BIF_RETURNONLYFSDIRS));
        EXPECT_EQ(view_.Command5.Caption(), u"结束") << "pending while the browser is up";
        path = root;
        return true;
    };
    view_.OnFolderFileReported = [&] {
        // Calls the command from inside a running report, as a click handled during a yield would.
        // If it were not refused, the dialog would be asked for again and the count below would be
        // 2.
        view_.Command2_Click();  // while one runs: ignored, nothing changed
        EXPECT_EQ(view_.Command5.Caption(), u"结束");
    };
    view_.Command2_Click();
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(NamesIn(view_.Text1.Text()).size(), 2u);
    EXPECT_TRUE(view_.Command3.Enabled());
    EXPECT_TRUE(view_.Command4.Enabled());
    EXPECT_EQ(view_.Command5.Caption(), u"关闭");
}

// Folders opened or dropped while a folder report runs wait their turn and
// are reported after it, in the order they came; the stop command drops them.
// Files whose data is in the cloud (each attribute that says so; Wine keeps
// none of them, so the test stands in for the file system's answer) are left
// there by a folder report, a large one too; a file picked on its own is read.
TEST_F(MainWindowReportTestEnUS, AFolderReportLeavesFilesInTheCloudUnread) {
    const auto root = scratch_.MakeFolder(u"cloud");
    const auto here = scratch_.Write(u"cloud\\here", PatternBytes(10));
    const struct {
        std::u16string name;
        std::uint32_t attribute;
        std::size_t size;
    } cases[] = {{u"offline", 0x1000, 10}, {u"recalled on open", 0x40000, 20}, {u"recalled on access", 0x400000, 3 << 20}};
    for (const auto& c : cases) scratch_.Write(u"cloud\\" + c.name, PatternBytes(c.size));
    // The hook gets the path and the attributes really found, and adds the cloud bit for the three
    // listed names only. The other file keeps its own attributes and so is read as usual.
    FoundAttributes = [&](const std::u16string& path, std::uint32_t found) {
        for (const auto& c : cases)
            if (path == root + u"\\" + c.name) return found | c.attribute;
        return found;
    };
    const std::u16string report = FolderReportOf(root);
    const auto blockOf = [&](const std::u16string& path) {
        const std::size_t at = report.find(u"文件名称：" + path + u"\r\n");
        // Cuts one block out of the report: from its name line up to and including the four
        // characters of the next blank line. A file that has no block gives a text that none of
        // the checks below can match.
        return at == std::u16string::npos ? u"<none>" : report.substr(at, report.find(u"\r\n\r\n", at) + 4 - at);
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name.begin(), c.name.end()));
        const std::u16string block = blockOf(root + u"\\" + c.name);
        const std::u16string size = u"\r\n文件大小：" + U16(std::to_wstring(c.size).c_str()) + u" 字节\r\n修改时间：";
        EXPECT_NE(block.find(size), std::u16string::npos) << "its size and time";
        const std::u16string end = u"\r\n文件在云端，未下载\r\n\r\n";  // after the time, no digest
        // The right side is the end of the time line: the first line break after the time label.
        // The cloud notice must start exactly there, which leaves no room for a digest line
        // between them.
        EXPECT_EQ(block.find(end), block.find(u"\r\n", block.find(u"修改时间：")));
    }
    EXPECT_NE(blockOf(here).find(u"MD5值     ："), std::u16string::npos) << "a file on the disk is read";
    view_.Text1.SetText(u"");
    // The same file with the same attribute is read when it is reported alone. The hook is still
    // set at this point, and has to be for this check to mean anything.
    EXPECT_NE(ReportOf(root + u"\\offline").find(u"MD5值     ："), std::u16string::npos) << "picked on its own";
    // The hook is global and refers to this test's local variables, so it must be gone before they
    // are.
    FoundAttributes = nullptr;
}

TEST_F(MainWindowReportTestEnUS, FoldersThatArriveDuringAFolderReportFollowItInOrder) {
    const auto root = scratch_.MakeFolder(u"running");
    const auto one = scratch_.Write(u"running\\one", {});
    const auto two = scratch_.Write(u"running\\two", {});
    const auto opened = scratch_.MakeFolder(u"opened");
    const auto three = scratch_.Write(u"opened\\three", {});
    const auto dropped = scratch_.MakeFolder(u"dropped");
    const auto four = scratch_.Write(u"dropped\\four", {});
    view_.OpenFile = [&](HWND, const std::u16string&, std::u16string& path) {
        path = opened;
        return true;
    };
    // The same tree runs twice on one window, so the second pass also shows that the first left no
    // queue or state behind.
    for (const bool stop : {false, true}) {
        SCOPED_TRACE(stop ? "stopped" : "run to the end");
        view_.Text1.SetText(u"");
        int reported = 0;
        view_.OnFolderFileReported = [&] {
            // Acts on the first file only. Without this, the reports of the queued folders would
            // call the hook again and queue the same folders without end.
            if (++reported != 1) return;
            const std::u16string folder = view_.CurrentFolder;
            view_.Command1_Click();
            view_.Text1_OLEDragDrop({dropped});
            // Both commands bring a folder of their own. Were CurrentFolder changed now, the
            // running report would go on under the wrong folder.
            EXPECT_EQ(view_.CurrentFolder, folder) << "the running report keeps its folder";
            EXPECT_EQ(view_.QueuedReports().size(), 2u);
            // Called directly, the stop takes effect before the second file starts, so only the
            // first is expected. It also empties the queue of the two folders just added.
            if (stop) view_.Command5_Click();
        };
        const auto text = FolderReportOf(root);
        const std::vector<std::u16string> expected =
            stop ? std::vector<std::u16string>{one} : std::vector<std::u16string>{one, two, three, four};
        EXPECT_EQ(NamesIn(text), expected);
        EXPECT_TRUE(view_.QueuedReports().empty());
        EXPECT_FALSE(view_.FolderReportRunning());
        EXPECT_EQ(view_.Command5.Caption(), u"关闭");
    }
}

// A stop drops the reports queued before it; what is dropped after it, in
// the same instant, is reported once the stopped report has ended.
TEST_F(MainWindowReportTestEnUS, ADropRightAfterAStopIsReported) {
    const auto root = scratch_.MakeFolder(u"running");
    const auto one = scratch_.Write(u"running\\one", {});
    scratch_.Write(u"running\\two", {});
    const auto before = scratch_.MakeFolder(u"before");
    scratch_.Write(u"before\\three", {});
    const auto after = scratch_.MakeFolder(u"after");
    const auto four = scratch_.Write(u"after\\four", {});
    const auto five = scratch_.Write(u"five.txt", {'5'});
    int reported = 0;
    view_.OnFolderFileReported = [&] {
        // The hook runs for the files of later folder reports too, so the drops must be made once
        // only.
        if (++reported != 1) return;
        view_.Text1_OLEDragDrop({before});
        view_.Command5_Click();
        // Arrives after the stop but while the stopped report is still on the stack. The stop may
        // drop only what was queued before it, so this folder has to stay in the queue.
        view_.Text1_OLEDragDrop({after});
        view_.Text1_OLEDragDrop({five});  // a single file is reported at once, in the yield
    };
    const std::u16string text = FolderReportOf(root);
    // The single file comes before the folder dropped earlier: it is reported inside the hook,
    // while the folder waits until the stopped report has returned. "three" is missing because the
    // stop dropped its folder.
    EXPECT_EQ(NamesIn(text), (std::vector<std::u16string>{one, five, four}));
    EXPECT_NE(text.find(u"已停止：报告了 1 个文件，共 2 个\r\n"), std::u16string::npos);
    EXPECT_TRUE(view_.QueuedReports().empty());
    // Two folder reports and a nested file report have run by now, and the state must be back at
    // idle after the last of them.
    EXPECT_EQ(view_.CurrentState(), Common_MD5_View::State::Idle);
    EXPECT_EQ(view_.Command5.Caption(), u"关闭");
}

TEST_F(MainWindowReportTestEnUS, CancellingTheFolderBrowserChangesNothing) {
    // Returning false is the dialog's cancel. The caption was changed while the dialog was up, so
    // the checks below test that it is put back on this path too, and that copy stays disabled
    // with nothing to copy.
    view_.BrowseFolder = [](HWND, std::u16string&, const std::u16string&, UINT) { return false; };
    view_.Command2_Click();
    EXPECT_EQ(view_.Text1.Text(), u"");
    EXPECT_FALSE(view_.Command3.Enabled());
    EXPECT_EQ(view_.Command5.Caption(), u"关闭");
    EXPECT_EQ(view_.Command5.ToolTipText(), u"关闭退出");
}

TEST_F(MainWindowReportTestEnUS, ClosingDuringAFolderReportEndsTheReportFirst) {
    const auto root = scratch_.MakeFolder(u"closing");
    for (int i = 0; i < 5; ++i) scratch_.Write(u"closing\\f" + U16(std::to_wstring(i).c_str()), {});
    int reported = 0;
    view_.OnFolderFileReported = [&] {
        // The close is posted, so it waits in the queue until the report lets messages through.
        // The window must still exist in the hook, because the report goes on using its controls.
        if (++reported == 1) ::PostMessageW(view_.Hwnd(), WM_CLOSE, 0, 0);
        EXPECT_TRUE(::IsWindow(view_.Hwnd()));
    };
    view_.CurrentFolder = root;
    view_.ReportFolder();
    EXPECT_EQ(reported, 1) << "the close is seen in the yield before the second file, which does not start";
    // The report may have left the actual closing to a message. This loop handles what is still
    // queued and stops at the quit message or when the queue is empty.
    MSG msg;
    while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE) && msg.message != WM_QUIT) ::DispatchMessageW(&msg);
    EXPECT_EQ(view_.Hwnd(), nullptr) << "the window closes once the report has ended";
}

TEST_F(MainWindowReportTestZhTW, TraditionalModeShowsTheConvertedStopAndCloseCaptions) {
    ASSERT_EQ(LanguageMode, u"TAIWAN");
    const auto root = scratch_.MakeFolder(u"tw");
    scratch_.Write(u"tw\\a", {});
    view_.OnFolderFileReported = [&] {
        EXPECT_EQ(view_.Command5.Caption(), u"結束");
        EXPECT_EQ(view_.Command5.ToolTipText(), u"結束運行");
    };
    FolderReportOf(root);
    EXPECT_EQ(view_.Command5.Caption(), u"關閉");
    EXPECT_EQ(view_.Command5.ToolTipText(), u"關閉退出");
}

std::u16string TitleOf(HWND window) {
    // Titles are cut at 255 characters. The zeroed buffer yields an empty text if there is no
    // title to get.
    wchar_t title[256] = {};
    ::GetWindowTextW(window, title, 256);
    return U16(title);
}

// Polls `ready` for up to ten seconds.
template <class Ready>
bool Within10s(Ready ready) {
    // 2000 waits of 5 ms make ten seconds, or somewhat more where a sleep runs long. The condition
    // is asked once more for the result, so it must stay true once it has become true.
    for (int i = 0; i < 2000 && !ready(); ++i) ::Sleep(5);
    return ready();
}

// While a file is read the window's thread waits, painting; a command another
// thread sends meanwhile runs only once the file is done, like a click.
TEST_F(MainWindowReportTestEnUS, CommandsSentWhileAFileIsReadRunOnceItIsDone) {
    // SendMessage does not return in the sender until the window's thread has answered, and only
    // then is `done` set. The wait below therefore ends only if the message is answered while
    // waiting. A wait that left it unanswered would hang here.
    const auto sendDuringAFile = [&](UINT msg, WPARAM wp, LPARAM lp) {
        ScopedKernelHandle done(::CreateEventW(nullptr, TRUE, FALSE, nullptr));
        std::thread sender([&] {
            ::SendMessageW(view_.Hwnd(), msg, wp, lp);
            ::SetEvent(done.Get());
        });
        WaitWhilePainting(done.Get(), {});
        // The thread refers to `done` and to the message's values, so it has to end before this
        // call returns.
        sender.join();
    };

    view_.Text1.SetText(u"report so far");
    sendDuringAFile(WM_COMMAND, MAKEWPARAM(main_design::kCommand4, BN_CLICKED),
                    reinterpret_cast<LPARAM>(view_.Command4.Hwnd()));
    // The message has been answered but the command has not run: the answer came at once and the
    // work was put off. A handler that ran it right away would have emptied the box under a report
    // still being written.
    EXPECT_EQ(view_.Text1.Text(), u"report so far");
    DoEvents();
    EXPECT_EQ(view_.Text1.Text(), u"") << "the clear ran at the next yield";

    sendDuringAFile(WM_CLOSE, 0, 0);
    // The same holds for a close: the sender already has its answer, yet the window must live
    // until the file is done.
    EXPECT_TRUE(::IsWindow(view_.Hwnd()));
    DoEvents();
    EXPECT_EQ(view_.Hwnd(), nullptr) << "the close ran at the next yield";
}

TEST_F(MainWindowReportTestEnUS, LongWorkShowsItsProgressOnTheTitleAndPutsItBack) {
    const std::u16string title = TitleOf(view_.Hwnd());
    ASSERT_EQ(title, u"Hashvane2012");
    {
        // Uses the default delay. The title is read straight after the count is set, well within
        // that delay, so short work must not make the title flicker.
        ReportProgress quick(view_.Hwnd());
        quick.SetFiles(1, 4);
        EXPECT_EQ(TitleOf(view_.Hwnd()), title) << "nothing shows in the first half second";
    }
    {
        // A delay of 0 shows the progress at once, so the test need not wait for it.
        ReportProgress progress(view_.Hwnd(), 0);
        progress.SetFiles(1, 4);
        EXPECT_EQ(TitleOf(view_.Hwnd()), u"1/4 - " + title);

        // The second file is long: its share joins the count until it is done.
        ScopedKernelHandle done(::CreateEventW(nullptr, TRUE, FALSE, nullptr));
        // Written by the watcher and read here after the join.
        std::atomic<bool> shown{false};
        std::thread watcher([&] {
            // The title is read from another thread, which sends a message to the window's thread;
            // that thread is inside the wait below and must answer it there. The event is set even
            // if the text never comes, so a failure ends the test instead of hanging it.
            shown = Within10s([&] { return TitleOf(view_.Hwnd()) == u"1/4 50% - " + title; });
            ::SetEvent(done.Get());
        });
        // The second argument tells how much of the current file is done; 0.5 appears as 50%. The
        // call returns once the watcher sets the event.
        progress.FileWait()(done.Get(), [] { return 0.5; });
        watcher.join();
        EXPECT_TRUE(shown);
        // With the file's wait over, its share leaves the title and the plain count stands again.
        EXPECT_EQ(TitleOf(view_.Hwnd()), u"1/4 - " + title);
    }
    EXPECT_EQ(TitleOf(view_.Hwnd()), title) << "the title is put back when the work ends";
}

// A file of 20 GiB that is all holes: reading it takes long, storing it nothing.
std::u16string LongFile(const ScratchFolder& scratch) {
    // 20 times 2^30 is 21474836480 bytes, the number the stop test expects in the size line. The
    // LL matters: the shift would overflow a 32-bit int.
    return scratch.WriteSparse(u"long.bin", 20LL << 30);
}

// Runs `act` on another thread once the close command has turned into the
// stop command, which it does when a file has been read for half a second.
class WhenTheStopShows {
public:
    // The thread starts inside the initialiser and keeps references to the view and to this
    // object, so both must outlive it. It calls `act` even if the stop caption never showed, so
    // the report is still ended; `shown` then stays false and fails the test.
    WhenTheStopShows(const Common_MD5_View& view, std::function<void()> act)
        : thread_([&view, act = std::move(act), this] {
              shown = Within10s([&] { return WindowText(view.Command5.Hwnd()) == u"结束"; });
              act();
          }) {}
    // Waiting here means that leaving the scope is enough: no watcher is left to touch the window
    // or the test's variables later.
    ~WhenTheStopShows() { thread_.join(); }
    // Declared before the thread, so it is initialised before the thread can write to it. Moving
    // it below would let the initialiser overwrite the result.
    std::atomic<bool> shown{false};

private:
    // Must stay the last member, since it starts to run while the object is still being built.
    std::thread thread_;
};

// The press of a user's mouse on a button, as the window receives it.
void PostClick(const Control& button) {
    ::PostMessageW(button.Hwnd(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(4, 4));
    ::PostMessageW(button.Hwnd(), WM_LBUTTONUP, 0, MAKELPARAM(4, 4));
}

TEST_F(MainWindowReportTestEnUS, TheStopCommandStopsALongFile) {
    const auto path = LongFile(scratch_);
    SetModified(path, 2012, 3, 4, 5, 6, 7);
    std::u16string block;
    {
        // ReportOf keeps this thread busy until the file is done or stopped, so the click has to
        // come from another one. It is posted as mouse input, and the report has to pick it up
        // while it is still reading.
        WhenTheStopShows stop(view_, [&] { PostClick(view_.Command5); });
        block = ReportOf(path);
        // Can be read before the join: the watcher stores it before it clicks, and the click is
        // what made the report return.
        EXPECT_TRUE(stop.shown);
    }
    // The size and time were known before the reading began, so they stay. In place of the digests
    // stands one line saying that the file was not read to its end.
    EXPECT_EQ(block, u"文件名称：" + path + u"\r\n" u"文件大小：21474836480 字节\r\n"
                     u"修改时间：3/4/2012 5:06:07 AM\r\n" u"已停止，文件未读完\r\n\r\n");
    EXPECT_TRUE(::IsWindow(view_.Hwnd())) << "the stop stopped the file, it did not close";
    EXPECT_EQ(view_.Command5.Caption(), u"关闭");
    EXPECT_EQ(view_.Command5.ToolTipText(), u"关闭退出");
    EXPECT_TRUE(view_.Command3.Enabled()) << "a stop enables copy and clear";
    EXPECT_FALSE(view_.StopRequested) << "spent on the file: no later folder report sees it";
}

// Closing (the caption bar's close posts the window a close request) stops
// the file and closes at once; the compare's second pick never comes.
TEST_F(MainWindowReportTestEnUS, ClosingDuringALongFileStopsItAndClosesAtOnce) {
    const auto path = LongFile(scratch_);
    int dialogs = 0;
    // Gives the same long file for whichever pick is asked and counts the questions. The compare
    // would ask a second time if the close did not end it.
    view_.OpenFile = [&](HWND, const std::u16string&, std::u16string& chosen) {
        ++dialogs;
        chosen = path;
        return true;
    };
    {
        WhenTheStopShows close(view_, [&] { ::PostMessageW(view_.Hwnd(), WM_CLOSE, 0, 0); });
        // The compare asks for its first file and starts to read it, so the close arrives while a
        // command with a step still to come is on the stack.
        view_.Command6_Click();
        EXPECT_TRUE(close.shown);
    }
    EXPECT_EQ(dialogs, 1);
    MSG msg;
    while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE) && msg.message != WM_QUIT) ::DispatchMessageW(&msg);
    EXPECT_EQ(view_.Hwnd(), nullptr) << "the window closed once the file let go";
}

// Clicks that waited for a report are replayed after it; each dialog's own
// loop replays the rest, which must not open a dialog on top of it.
TEST_F(MainWindowReportTestEnUS, ClicksThatWaitedForAReportOpenOneDialogAtATime) {
    const auto large = scratch_.Write(u"large", PatternBytes(8 << 20));
    int dialogs = 0, open = 0, mostOpen = 0;
    // Stands in for both dialogs. `open` goes up on entry and down on exit, so `mostOpen` exceeds
    // 1 exactly when a dialog was opened from inside another one's loop.
    const auto modal = [&] {
        ++dialogs;
        mostOpen = std::max(mostOpen, ++open);
        MSG msg;  // a modal dialog's loop: whatever waits in the queue runs in it
        while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) ::DispatchMessageW(&msg);
        --open;
        // Cancels, so no file is picked and no further report mixes with the counts.
        return false;
    };
    view_.OpenFile = [&](HWND, const std::u16string&, std::u16string&) { return modal(); };
    view_.BrowseFolder = [&](HWND, std::u16string&, const std::u16string&, UINT) { return modal(); };
    const struct {
        const char* what;
        Control* command;
        // The expected number of dialogs for ten clicks. The first click opens one, and its loop
        // takes the other nine out of the queue, where they must do nothing. The compare asks
        // again after a cancelled first pick, hence its 2.
        int dialogs;  // the compare asks twice, one dialog after the other
    } cases[] = {{"open", &view_.Command1, 1}, {"compare", &view_.Command6, 2}, {"folder", &view_.Command2, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        dialogs = mostOpen = 0;
        for (int i = 0; i < 10; ++i) ::PostMessageW(c.command->Hwnd(), BM_CLICK, 0, 0);
        // Reading 8 MiB gives the queued clicks a report to wait for; the loop below then runs
        // them as the window's own loop would.
        ReportOf(large);  // the clicks wait meanwhile
        MSG msg;
        while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) ::DispatchMessageW(&msg);
        EXPECT_EQ(dialogs, c.dialogs);
        EXPECT_EQ(mostOpen, 1);
    }
}

// A tree many windows of work ahead long, with files of every kind: the
// folder report is exactly the single-file reports of its files, in order,
// none missing and none twice, in both language modes.
TEST_F(MainWindowReportTest, ALargeTreeReportsAsItsFilesDoOneByOne) {
    CheckAll();
    const auto root = scratch_.MakeFolder(u"大树");
    // Kept in the order the folder report must follow. Three folders of 60 files make 180, and the
    // large one is put in at index 120, right behind the second folder's last file, f159.
    std::vector<std::u16string> files;
    for (int d = 0; d < 3; ++d) {
        const std::u16string sub = u"大树\\目录" + U16(std::to_wstring(d).c_str());
        scratch_.MakeFolder(sub);
        // Sizes grow in steps of 331, from an empty file to 19529 bytes.
        for (int i = 0; i < 60; ++i)
            files.push_back(scratch_.Write(sub + u"\\f" + U16(std::to_wstring(100 + i).c_str()),
                                           PatternBytes(static_cast<std::size_t>(i * 331 % 20000))));
    }
    // Large, and last of its folder by name.
    files.insert(files.begin() + 120, scratch_.Write(u"大树\\目录1\\f159x", PatternBytes(3 << 20)));
    const std::u16string folderReport = FolderReportOf(root);
    view_.Text1.SetText(u"");
    // Single-file reports made one after the other are the standard here: nothing is worked on
    // ahead of its turn.
    for (const auto& f : files) ReportOf(f);
    std::size_t blocks = 0;  // each ends with its blank line
    // Steps over the four characters just found, so one blank line is not counted twice.
    for (std::size_t at = folderReport.find(u"\r\n\r\n"); at != std::u16string::npos;
         at = folderReport.find(u"\r\n\r\n", at + 4))
        ++blocks;
    EXPECT_EQ(blocks, files.size());
    // Compares inside EXPECT_TRUE, so a failure does not print two very long texts.
    EXPECT_TRUE(folderReport == view_.Text1.Text()) << "the same blocks, in the same order";
}

// A single-file report run in a yield changes the options the rest of the
// folder report uses, as it always has, also for files worked on ahead.
TEST_F(MainWindowReportTestEnUS, OptionsChangedInAYieldHoldForTheRestOfTheFolder) {
    const auto root = scratch_.MakeFolder(u"opts");
    for (int i = 0; i < 40; ++i) scratch_.Write(u"opts\\f" + U16(std::to_wstring(100 + i).c_str()), PatternBytes(50));
    const auto single = scratch_.Write(u"single", PatternBytes(7));
    int reported = 0;
    view_.OnFolderFileReported = [&] {
        // By the tenth file, later ones may already have been worked on with the old options.
        // Those results must not be used as they are, since they lack the CRC32.
        if (++reported != 10) return;
        view_.Check3.SetValue(1);  // CRC32 on, read by the next report to start
        view_.CurrentFile = single;
        // Runs a whole single-file report inside the folder report's callback. Both write to the
        // same box, so the ten blocks before it must already be there or be put there first.
        view_.ReportFile();
    };
    const std::u16string text = FolderReportOf(root);
    const std::size_t singleAt = text.find(u"文件名称：" + single);
    ASSERT_NE(singleAt, std::u16string::npos);
    EXPECT_EQ(text.substr(0, singleAt).find(u"CRC32"), std::u16string::npos) << "ten blocks before, without";
    // If finished folder blocks were held back and written only later, the single file's block
    // would land too early and this count would be below ten.
    EXPECT_EQ(NamesIn(text.substr(0, singleAt)).size(), 10u) << "after the blocks reported before it, held back or not";
    const std::u16string after = text.substr(singleAt);
    std::size_t crcLines = 0;
    for (std::size_t at = after.find(u"CRC32值"); at != std::u16string::npos; at = after.find(u"CRC32值", at + 1))
        ++crcLines;
    // One line for the single file, and one for each of the 40 - 10 = 30 files still to come.
    EXPECT_EQ(crcLines, 1u + 30u) << "the single file and the thirty after it";
}

// The hash on the clipboard. An empty file's values are known; its block is
// written without a time, so that whole blocks can be compared.
const std::u16string kEmptyCrc = u"00000000";
// The SHA-256 of no bytes. The default options have no such line; the tests below expect it only
// when the clipboard holds a value of this kind.
const std::u16string kEmptySha256 = u"E3B0C44298FC1C149AFBF4C8996FB92427AE41E4649B934CA495991B7852B855";

std::u16string Lower(std::u16string text) {
    // Enough for the hex digits it is given, which are plain ASCII.
    for (char16_t& c : text) c = static_cast<char16_t>(std::towlower(c));
    return text;
}

// Either digit changed: same length, another value.
std::u16string Other(std::u16string digits) {
    // Changes the last digit only: a final 9 becomes 0, and a final 0 becomes 1. The result is
    // still a hex value of the same length, so it is taken as the same kind of digest and must be
    // reported as different. The text must not be empty.
    digits.back() = digits.back() == u'0' ? u'1' : u'0';
    return digits;
}

class ClipboardCheckTest : public MainWindowReportTest {
protected:
    void SetUp() override {
        MainWindowReportTest::SetUp();
        // The tests write their files as they run, so a time line could not be part of a fixed
        // expected block.
        view_.Check4.SetValue(0);  // no time line
    }
    // Simplified, or as the box shows it in Traditional Chinese mode.
    static std::u16string Shown(const std::u16string& text) {
        // Lets the tests state their texts once, in Simplified. Under the Taiwan locale the
        // expectation is converted just as the window converts its labels.
        return RunningUnder("zh_TW.UTF-8") ? ConvertGbToBig5(text) : text;
    }
    // Builds the expected block for an empty file; the size 0 is fixed. The path is added outside
    // Shown because reports do not convert it. An empty verdict adds no line at all, rather than
    // an empty one.
    std::u16string Block(const std::u16string& path, const std::u16string& digestLines,
                         const std::u16string& verdict = {}) {
        return Shown(u"文件名称：") + path + u"\r\n" + Shown(u"文件大小：") + u"0" + Shown(u" 字节") + u"\r\n" +
               digestLines + (verdict.empty() ? u"" : Shown(verdict) + u"\r\n") + u"\r\n";
    }
    // A function and not a constant, because the labels depend on the locale the process runs
    // under.
    static std::u16string DefaultDigestLines() {
        return Shown(u"SHA1值   ：") + kEmptySha1 + u"\r\n" + Shown(u"MD5值     ：") + kEmptyMd5 + u"\r\n";
    }
};

TEST_F(ClipboardCheckTest, EachDigestMatchingAndNotInEitherCase) {
    const auto path = scratch_.Write(u"空.bin", {});
    // This line has no part in the default block. It is expected only in the case whose clipboard
    // holds a SHA-256, which brings its own line with it.
    const std::u16string sha256Line = Shown(u"SHA256值：") + kEmptySha256 + u"\r\n";
    const struct {
        const char* what;
        std::u16string digits;
        std::u16string name;
        std::u16string extraLines;  // beyond the default digest lines
    } cases[] = {
        {"CRC32, its line off", kEmptyCrc, u"CRC32值", u""},
        {"MD5", kEmptyMd5, u"MD5值", u""},
        {"SHA1", kEmptySha1, u"SHA1值", u""},
        {"SHA-256, with its own line", kEmptySha256, u"SHA256值", sha256Line},
    };
    // The four values have 8, 32, 40 and 64 digits, and each must be compared with the digest of
    // its own length. The verdict names that digest, so a mix-up would show in the text.
    for (const auto& c : cases) {
        const std::u16string lines = DefaultDigestLines() + c.extraLines;
        const std::u16string same = u"校验结果：与剪贴板中的" + c.name + u"一致";
        const std::u16string differs = u"校验结果：与剪贴板中的" + c.name + u"不一致";
        EXPECT_EQ(ReportWithClipboard(c.digits, path), Block(path, lines, same)) << c.what;
        EXPECT_EQ(ReportWithClipboard(Lower(c.digits), path), Block(path, lines, same)) << c.what << ", lower case";
        // The form checksum tools write: the digits, two spaces and the file name. Only the digits
        // may count, and the name and line break behind them must not spoil the match.
        EXPECT_EQ(ReportWithClipboard(c.digits + u"  空.bin\r\n", path), Block(path, lines, same))
            << c.what << ", a line of a checksum list";
        EXPECT_EQ(ReportWithClipboard(Other(c.digits), path), Block(path, lines, differs)) << c.what;
    }
}

TEST_F(ClipboardCheckTest, TextThatIsNoExpectedValueChangesNothing) {
    const auto path = scratch_.Write(u"a.bin", {});
    // The block without a verdict. The texts below must all leave it just as it is.
    const std::u16string plain = Block(path, DefaultDigestLines());
    const std::u16string copiedReport = ReportOf(path);
    // In order: a whole report copied earlier, a SHA1 one digit short, two digests on one line,
    // two on two lines, and no text at all. The last starts with a good MD5 but has an x behind
    // four million blanks, so it is no lone value either.
    const std::u16string cases[] = {
        copiedReport, kEmptySha1.substr(1), kEmptyMd5 + u" " + kEmptySha1, kEmptyMd5 + u"\r\n" + kEmptySha1, u"",
        kEmptyMd5 + std::u16string(4 << 20, u' ') + u"x",  // megabytes: not read at all
    };
    for (const auto& text : cases) EXPECT_EQ(ReportWithClipboard(text, path), plain) << text.size() << " characters";

    EmptyTheClipboard(nullptr);
    view_.Text1.SetText(u"");
    EXPECT_EQ(ReportOf(path), plain) << "an empty clipboard";

    // Only a format that is not text.
    ASSERT_TRUE(::OpenClipboard(nullptr));
    ::EmptyClipboard();
    const UINT mine = ::RegisterClipboardFormatW(L"Hashvane test bytes");
    // Once SetClipboardData has taken the memory it belongs to the system, so the test must not
    // free it.
    HGLOBAL bytes = ::GlobalAlloc(GMEM_MOVEABLE, 40);
    ::SetClipboardData(mine, bytes);
    ::CloseClipboard();
    view_.Text1.SetText(u"");
    EXPECT_EQ(ReportOf(path), plain) << "no text on the clipboard";
}

// Another program holds the clipboard open: the report goes on without an
// expected value.
TEST_F(ClipboardCheckTest, ALockedClipboardIsNoExpectedValue) {
    const auto path = scratch_.Write(u"a.bin", {});
    ASSERT_TRUE(PutTextOnClipboard(nullptr, kEmptyMd5));
    // Manual-reset events: once set they stay set, so it does not matter which side reaches its
    // wait first.
    HANDLE opened = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
    HANDLE release = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
    std::thread holder([&] {
        // A window that only receives messages, made on this thread so that the clipboard is held
        // by another window than the one writing the report.
        HWND owner = ::CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
        // Remembered so that the clipboard is closed only if it was really opened here. The wait
        // after it has a limit of ten seconds, so a failing test cannot leave the clipboard locked
        // for good.
        const bool held = ::OpenClipboard(owner);
        ::SetEvent(opened);
        ::WaitForSingleObject(release, 10000);
        if (held) ::CloseClipboard();
        ::DestroyWindow(owner);
    });
    ::WaitForSingleObject(opened, 10000);
    view_.Text1.SetText(u"");
    const std::u16string text = ReportOf(path);
    ::SetEvent(release);
    // The thread must have ended before the two events are closed, as it still uses them.
    holder.join();
    ::CloseHandle(opened);
    ::CloseHandle(release);
    EXPECT_EQ(text, Block(path, DefaultDigestLines()));
    view_.Text1.SetText(u"");
    // The clipboard kept its MD5 through the lock, so the same file now gets its verdict. This
    // shows that the missing verdict above came from the lock and not from the text.
    EXPECT_EQ(ReportOf(path), Block(path, DefaultDigestLines(), u"校验结果：与剪贴板中的MD5值一致")) << "once let go";
}

TEST_F(ClipboardCheckTest, AFileThatCannotBeReadCannotBeChecked) {
    const auto missing = scratch_.Join(u"gone.bin");
    // A good expected value is on the clipboard, so the report must say that it could not check,
    // and not claim that the file differs.
    ASSERT_TRUE(PutTextOnClipboard(nullptr, kEmptySha1));
    view_.Text1.SetText(u"");
    EXPECT_EQ(ReportOf(missing),
              Shown(u"文件名称：") + missing + u"\r\n" + Shown(u"文件不存在") + u"\r\n" +
                  Shown(u"校验结果：无法读取文件，未能校验") + u"\r\n\r\n");
}

TEST_F(ClipboardCheckTest, AFolderReportMarksTheMatchingFilesAndCountsThem) {
    const auto root = scratch_.MakeFolder(u"tree");
    std::vector<std::u16string> files;
    for (int i = 0; i < 30; ++i) {
        std::vector<std::uint8_t> content;
        // Each other file holds the single byte i, so only the file at index 15 is empty and has
        // the known digest.
        if (i != 15) content.push_back(static_cast<std::uint8_t>(i));  // f115 is the one match
        files.push_back(scratch_.Write(u"tree\\f" + U16(std::to_wstring(100 + i).c_str()), content));
    }
    const auto empty = files[15];
    std::u16string expected;
    for (const auto& f : files) {
        if (f == empty) {
            expected += Block(f, DefaultDigestLines(), u"校验结果：与剪贴板中的MD5值一致");
            continue;
        }
        view_.Text1.SetText(u"");
        // With nothing to compare, the other files' blocks carry no verdict. That is what the
        // folder report must show for them too: it marks the matches and stays silent on the rest.
        EmptyTheClipboard(nullptr);
        expected += ReportOf(f);
    }
    ASSERT_TRUE(PutTextOnClipboard(nullptr, Lower(kEmptyMd5)));
    view_.Text1.SetText(u"");
    // The summary closes the report after the last block, followed by a blank line of its own.
    EXPECT_EQ(FolderReportOf(root), expected + Shown(u"校验结果：共 1 个文件与剪贴板中的MD5值一致") + u"\r\n\r\n");

    ASSERT_TRUE(PutTextOnClipboard(nullptr, Other(kEmptyMd5)));
    view_.Text1.SetText(u"");
    const std::u16string none = FolderReportOf(root);
    // No single block may carry a verdict. The search ends in the word for the clipboard, so it
    // does not hit the summary, which is worded differently.
    EXPECT_EQ(none.find(Shown(u"校验结果：与剪贴板")), std::u16string::npos);
    EXPECT_TRUE(none.ends_with(u"\r\n\r\n" + Shown(u"校验结果：没有文件与剪贴板中的MD5值一致") + u"\r\n\r\n"));

    // Stopped after the match: the count is of the files reported.
    ASSERT_TRUE(PutTextOnClipboard(nullptr, kEmptyMd5));
    view_.Text1.SetText(u"");
    int reported = 0;
    view_.OnFolderFileReported = [&] {
        // Called directly, so the stop is in force before the next file starts and exactly 20 are
        // reported. The match is the 16th file and so lies within them.
        if (++reported == 20) view_.Command5_Click();
    };
    const std::u16string stopped = FolderReportOf(root);
    std::size_t blocks = 0;
    for (std::size_t at = stopped.find(Shown(u"文件名称：")); at != std::u16string::npos;
         at = stopped.find(Shown(u"文件名称："), at + 1))
        ++blocks;
    EXPECT_EQ(blocks, 20u);
    // Both closing lines must appear: first the count of matches among the files reported, then
    // the line saying how far the report got.
    EXPECT_TRUE(stopped.ends_with(u"\r\n\r\n" + Shown(u"校验结果：共 1 个文件与剪贴板中的MD5值一致") + u"\r\n\r\n" +
                                  Shown(u"已停止：报告了 20 个文件，共 30 个") + u"\r\n\r\n"));
}

TEST_F(ClipboardCheckTest, CompareSaysWhetherTheTwoFilesAreTheSame) {
    const auto a = scratch_.Write(u"a.bin", PatternBytes(1000));
    const auto same = scratch_.Write(u"same.bin", PatternBytes(1000));
    std::vector<std::uint8_t> changed = PatternBytes(1000);
    // Flips one bit in the middle, so the two files have the same size and only their contents
    // tell them apart.
    changed[500] ^= 1;
    const auto other = scratch_.Write(u"other.bin", changed);
    const auto missing = scratch_.Join(u"gone.bin");
    std::vector<std::u16string> picks;
    view_.OpenFile = [&](HWND, const std::u16string&, std::u16string& path) {
        // Takes the next pick from the front. The list must hold one entry for each time the
        // window asks, so a cancel needs an empty entry and not a missing one.
        path = picks.front();
        picks.erase(picks.begin());
        return !path.empty();  // an empty pick is a cancel
    };
    // Clears the box, runs the compare command with two picks and returns what it wrote. The
    // reportOf helper below clears the box as well, so the two can be mixed in one expression
    // whatever the order in which they run.
    const auto compare = [&](std::u16string first, std::u16string second) {
        picks = {first, second};
        view_.Text1.SetText(u"");
        view_.Command6_Click();
        return view_.Text1.Text();
    };
    const auto reportOf = [&](const std::u16string& path) {
        view_.Text1.SetText(u"");
        return ReportOf(path);
    };
    const struct {
        std::u16string first, second, verdict;
    } cases[] = {
        {a, same, u"比较结果：两个文件相同"},
        {a, other, u"比较结果：两个文件不同"},
        {a, missing, u"比较结果：无法比较，文件无法读取"},
        {missing, a, u"比较结果：无法比较，文件无法读取"},
    };
    // A compare writes the two ordinary reports and one verdict line behind them. An unreadable
    // file on either side must give "cannot compare", never "different".
    for (const auto& c : cases)
        EXPECT_EQ(compare(c.first, c.second), reportOf(c.first) + reportOf(c.second) + Shown(c.verdict) + u"\r\n\r\n");
    // Cancelling the first pick does not end the command: the second file is still asked for and
    // reported. With one file there is nothing to compare, so no verdict follows.
    EXPECT_EQ(compare(u"", a), reportOf(a)) << "a cancelled pick: no verdict";
    EXPECT_EQ(compare(a, u""), reportOf(a)) << "a cancelled pick: no verdict";
    EXPECT_EQ(compare(scratch_.Path(), a).find(u"比较结果"), std::u16string::npos) << "a folder: no verdict";
}

}  // namespace
}  // namespace hv
