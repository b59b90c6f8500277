// "Is my download right?" through the real window: the expected values
// wherever the user has them (the clipboard as people copy it, the CRC32 in
// a file's name), each checked on the one read of the file.
#include <windows.h>

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "app/Common_MD5_View.hpp"
#include "runtime/Clipboard_win.hpp"
#include "runtime/FileSystem_win.hpp"
#include "runtime/NumberText.hpp"
#include "runtime/ScopedWin.hpp"
#include "runtime/WideText_win.hpp"
#include "script/Hanshift_Module.hpp"
#include "tests/support/MainWindowFixture_win.hpp"
#include "tests/support/TestFiles_win.hpp"
#include "tests/support/TestSupport_win.hpp"

namespace hv {
namespace {

using testing::PatternBytes;
using testing::RunningUnder;

// Folds only A to F, so digits pass unchanged: u'B' becomes u'b'. The text is taken by value,
// which leaves the constants below in capitals for the expected blocks.
std::u16string Lower(std::u16string text) {
    for (char16_t& c : text)
        if (c >= u'A' && c <= u'F') c = static_cast<char16_t>(c - u'A' + u'a');
    return text;
}

// The digests of zero bytes, so a test can write an empty file and know every answer beforehand.
// They are in capitals because the blocks are compared character by character with what the report
// writes.
const std::u16string kEmptyCrc = u"00000000";
const std::u16string kEmptySha1 = u"DA39A3EE5E6B4B0D3255BFEF95601890AFD80709";
const std::u16string kEmptyMd5 = u"D41D8CD98F00B204E9800998ECF8427E";
const std::u16string kEmptySha256 = u"E3B0C44298FC1C149AFBF4C8996FB92427AE41E4649B934CA495991B7852B855";
const std::u16string kEmptySha384 =
    u"38B060A751AC96384CD9327EB1B1E36A21FDB71114BE07434C0CC7BF63F6E1DA274EDEBFE76F65FBD51AD2F14898B95B";
const std::u16string kEmptySha512 =
    u"CF83E1357EEFB8BDF1542850D66D8007D620E4050B5715DC83F4A921D36CE9CE"
    u"47D0D13C5D85F2B0FF8318D2877EEC2F63B931BD47417A81A538327AF927DA3E";

// The same digits but the last.
std::u16string Other(std::u16string digits) {
    // A final 0 becomes 1 and any other digit becomes 0, so the result differs from the input yet
    // keeps its length and stays hexadecimal: kEmptyCrc gives 00000001, and kEmptySha1, which ends
    // in 9, ends in 0. It thus earns a "differs" verdict and not a wrong-length one. The text must
    // not be empty, since back() needs a last character.
    digits.back() = digits.back() == u'0' ? u'1' : u'0';
    return digits;
}

// Holds the expected side of the comparisons: Shown gives a label in the language of the run, and
// EmptyBlock puts together the whole report of an empty file. The window, the scratch folder and
// the report helpers come from the base fixture.
class DownloadCheckTest : public testing::MainWindowFixture {
protected:
    void SetUp() override {
        MainWindowFixture::SetUp();
        view_.Check4.SetValue(0);  // no time line: whole blocks compare
    }
    // Simplified, or as the box shows it in Traditional Chinese mode.
    static std::u16string Shown(const std::u16string& text) {
        // The tests write their labels once, in simplified form, and this converts them when the
        // run is under zh_TW.UTF-8. A file's path must not pass through here; EmptyBlock joins it
        // as it stands.
        return RunningUnder("zh_TW.UTF-8") ? ConvertGbToBig5(text) : text;
    }
    // An empty file's block with the default lines, then `extra` lines
    // (labels throughout) before its blank line.
    // `crcLine` before the default lines, when the CRC32 line is on.
    static std::u16string EmptyBlock(const std::u16string& path, const std::vector<std::u16string>& extra = {},
                                     const std::u16string& digestLines = {}, const std::u16string& crcLine = {}) {
        // The order is part of what is tested: name, size, CRC32 line, SHA1, MD5, further digest
        // lines, then verdicts. `crcLine` and `digestLines` go in untouched, so the caller must
        // already have converted them and ended them with a line break.
        std::u16string block = Shown(u"文件名称：") + path + u"\r\n" + Shown(u"文件大小：") + u"0" + Shown(u" 字节") +
                               u"\r\n" + crcLine + Shown(u"SHA1值   ：") + kEmptySha1 + u"\r\n" +
                               Shown(u"MD5值     ：") + kEmptyMd5 + u"\r\n" + digestLines;
        // Unlike `digestLines`, these come without a line break and unconverted; both are added
        // here. The whole line is converted, any file name in it included, so a verdict with a
        // Chinese list name can't be passed this way.
        for (const std::u16string& line : extra) block += Shown(line) + u"\r\n";
        return block + u"\r\n";
    }
};

// One empty file is reported once for each clipboard text. A label that names no digest leaves the
// length to decide, as 40 digits do for SHA1, and so does a bare value of 128 digits for SHA512.
// Two different MD5 values give one "not checked" verdict in place of two results.
TEST_F(DownloadCheckTest, TheClipboardAsPeopleCopyIt) {
    const auto path = scratch_.Write(u"空.bin", {});
    // Expected wherever a SHA256 value is checked, as that digest then gets its own line in the
    // block. CRC32, SHA384 and SHA512 values add a verdict but no digest line, so their rows leave
    // `digestLines` empty.
    const std::u16string sha256Line = Shown(u"SHA256值：") + kEmptySha256 + u"\r\n";
    // The wrong-length row drops two digits of a SHA1, hence 40 wanted and 38 found. The last two
    // rows expect no verdict: in the final one a good MD5 is followed by a line of plain text, and
    // that is enough for the clipboard to be passed over.
    const struct {
        const char* what;
        std::u16string clipboard;
        std::vector<std::u16string> verdicts;
        std::u16string digestLines = {};  // beyond the default ones
    } cases[] = {
        {"a label", u"MD5: " + kEmptyMd5, {u"校验结果：与剪贴板中的MD5值一致"}},
        {"a full-width colon and SHA-256", u"SHA-256：" + kEmptySha256 + u"\u00A0",
         {u"校验结果：与剪贴板中的SHA256值一致"}, sha256Line},
        {"a label of no digest, Traditional", u"校驗碼：" + Other(kEmptySha1), {u"校验结果：与剪贴板中的SHA1值不一致"}},
        {"a line of our own report", u"CRC32值 ：" + kEmptyCrc, {u"校验结果：与剪贴板中的CRC32值一致"}},
        {"a tagged line", u"SHA256 (空.bin) = " + kEmptySha256, {u"校验结果：与剪贴板中的SHA256值一致"}, sha256Line},
        {"an SFV line", u"空.bin " + Other(kEmptyCrc), {u"校验结果：与剪贴板中的CRC32值不一致"}},
        {"a download page's block, all on one read",
         u"MD5: " + kEmptyMd5 + u"\r\nSHA1: " + Other(kEmptySha1) + u"\r\nSHA256: " + kEmptySha256 + u"\r\nCRC32: " +
             kEmptyCrc + u"\r\n",
         {u"校验结果：与剪贴板中的MD5值一致", u"校验结果：与剪贴板中的SHA1值不一致", u"校验结果：与剪贴板中的SHA256值一致",
          u"校验结果：与剪贴板中的CRC32值一致"},
         sha256Line},
        {"two values of one digest that differ", u"MD5: " + kEmptyMd5 + u"\r\nMD5: " + Other(kEmptyMd5),
         {u"校验结果：未校验，剪贴板中有两个不同的MD5值"}},
        {"a label and a length no digest has", u"SHA1: " + kEmptySha1.substr(2),
         {u"校验结果：未校验，剪贴板中的SHA1值应有 40 位，这里有 38 位"}},
        {"SHA-384, lower case", u"SHA384: " + Lower(kEmptySha384), {u"校验结果：与剪贴板中的SHA384值一致"}},
        {"SHA-512, bare", kEmptySha512, {u"校验结果：与剪贴板中的SHA512值一致"}},
        {"SHA-512 that differs", u"sha512 = " + Other(kEmptySha512), {u"校验结果：与剪贴板中的SHA512值不一致"}},
        {"a sentence", u"Is my download right?", {}},
        {"a label and other text", u"MD5: " + kEmptyMd5 + u"\r\nThanks for downloading", {}},
    };
    for (const auto& c : cases) {
        // A failed row doesn't stop the loop, so the message has to say which row it was.
        EXPECT_EQ(ReportWithClipboard(c.clipboard, path), EmptyBlock(path, c.verdicts, c.digestLines)) << c.what;
    }
}

// In a folder report a file that matches a clipboard value gets a verdict in its block, while one
// that doesn't gets none. The totals at the end tell of the values nobody matched.
TEST_F(DownloadCheckTest, AFolderCountsEachValueOfTheClipboard) {
    scratch_.MakeFolder(u"tree");
    const auto empty = scratch_.Write(u"tree\\a.bin", {});
    const auto other = scratch_.Write(u"tree\\b.bin", PatternBytes(10));
    view_.Text1.SetText(u"");
    // Taken before the clipboard is filled, so it is the plain block of b.bin. The folder report
    // must contain it unchanged, although the file's MD5 differs from the one on the clipboard.
    const std::u16string otherBlock = ReportOf(other);
    ASSERT_TRUE(PutTextOnClipboard(nullptr, u"MD5: " + kEmptyMd5 + u"\r\nSHA1: " + Other(kEmptySha1)));
    view_.Text1.SetText(u"");
    // Only a.bin is empty, so the MD5 counts one file. The SHA1 has its last digit changed and
    // matches neither file. Each value has a closing line of its own, followed by a blank line.
    EXPECT_EQ(FolderReportOf(scratch_.Join(u"tree")),
              EmptyBlock(empty, {u"校验结果：与剪贴板中的MD5值一致"}) + otherBlock +
                  Shown(u"校验结果：共 1 个文件与剪贴板中的MD5值一致") + u"\r\n\r\n" +
                  Shown(u"校验结果：没有文件与剪贴板中的SHA1值一致") + u"\r\n\r\n");

    // Four digits can't be an MD5, so the complaint comes once, after the blocks, and not in each
    // of them.
    ASSERT_TRUE(PutTextOnClipboard(nullptr, u"MD5: 1234"));
    view_.Text1.SetText(u"");
    EXPECT_EQ(FolderReportOf(scratch_.Join(u"tree")),
              EmptyBlock(empty) + otherBlock + Shown(u"校验结果：未校验，剪贴板中的MD5值应有 32 位，这里有 4 位") +
                  u"\r\n\r\n");
}

// The CRC32 is computed on the same read even when its line is off.
TEST_F(DownloadCheckTest, TheCrc32InTheName) {
    // Eight hexadecimal digits in brackets or parentheses count as a CRC32. 0000000A qualifies and
    // differs from the empty file's 00000000; seven digits don't qualify and bring no verdict.
    const struct {
        const char* what;
        std::u16string name;
        std::vector<std::u16string> verdicts;
    } cases[] = {
        {"brackets, matching", u"[G] ep 01 [00000000].mkv", {u"校验结果：与文件名中的CRC32值一致"}},
        {"parentheses, differing", u"ep 01 (0000000A).mkv", {u"校验结果：与文件名中的CRC32值不一致"}},
        {"seven digits", u"ep [0000000].mkv", {}},
    };
    for (const auto& c : cases) {
        const auto path = scratch_.Write(c.name, {});
        // Reports add to what the box already holds, so it is emptied before each one for the
        // whole text to compare.
        view_.Text1.SetText(u"");
        EXPECT_EQ(ReportOf(path), EmptyBlock(path, c.verdicts)) << c.what;
    }
    // With the clipboard's value as well: the clipboard's line first.
    const auto named = scratch_.Join(u"[G] ep 01 [00000000].mkv");
    EXPECT_EQ(ReportWithClipboard(kEmptyMd5, named),
              EmptyBlock(named, {u"校验结果：与剪贴板中的MD5值一致", u"校验结果：与文件名中的CRC32值一致"}));
}

// Here a mismatch does show in the file's own block, unlike a clipboard value in a folder report,
// because the name speaks of that one file. c.bin carries no value and is left out of the totals:
// three files, but one match and one mismatch.
TEST_F(DownloadCheckTest, AFolderCountsTheCrc32sInItsNames) {
    scratch_.MakeFolder(u"tree");
    const auto same = scratch_.Write(u"tree\\a [00000000].bin", {});
    const auto differs = scratch_.Write(u"tree\\b [00000001].bin", {});
    const auto plain = scratch_.Write(u"tree\\c.bin", {});
    view_.Text1.SetText(u"");
    EXPECT_EQ(FolderReportOf(scratch_.Join(u"tree")),
              EmptyBlock(same, {u"校验结果：与文件名中的CRC32值一致"}) +
                  EmptyBlock(differs, {u"校验结果：与文件名中的CRC32值不一致"}) + EmptyBlock(plain) +
                  Shown(u"校验结果：文件名中带CRC32值的文件，1 个一致，1 个不一致") + u"\r\n\r\n");
}

// A block says what happened where its digest lines would be.
TEST_F(DownloadCheckTest, ABlockSaysWhenTheFileIsMissingOrCannotBeRead) {
    // Join only forms the path and nothing is written there. The block then has neither a size nor
    // digest lines.
    const auto missing = scratch_.Join(u"gone.bin");
    view_.Text1.SetText(u"");
    EXPECT_EQ(ReportOf(missing), Shown(u"文件名称：") + missing + u"\r\n" + Shown(u"文件不存在") + u"\r\n\r\n");

    const auto locked = scratch_.Write(u"locked.bin", PatternBytes(10));
    // Share mode 0 refuses every other open while this handle lives, so the report's read fails
    // with a sharing violation. The size, 10, is still expected in the block.
    ScopedFile holder(::CreateFileW(W(locked), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr));
    ASSERT_TRUE(holder);
    view_.Check3.SetValue(1);  // the CRC32's own open fails alike
    const std::u16string expected = Shown(u"文件名称：") + locked + u"\r\n" + Shown(u"文件大小：") + u"10" +
                                    Shown(u" 字节") + u"\r\n" + Shown(u"无法读取文件：") +
                                    SystemErrorText(ERROR_SHARING_VIOLATION) + u"\r\n";
    EXPECT_EQ(ReportWithClipboard(kEmptyMd5, locked),
              expected + Shown(u"校验结果：无法读取文件，未能校验") + u"\r\n\r\n")
        << "the reason, then the verdict";
    // Assigning an empty holder closes the handle, after which the same file must be readable.
    holder = ScopedFile();
    view_.Text1.SetText(u"");
    EXPECT_EQ(ReportOf(locked).find(Shown(u"无法读取文件：")), std::u16string::npos) << "once let go";
}

// Two files dropped together get the compare command's verdict after their
// blocks; one file, three, or a path that names nothing, none.
TEST_F(DownloadCheckTest, TwoFilesGivenTogetherAreCompared) {
    const auto a = scratch_.Write(u"a.bin", PatternBytes(100));
    const auto same = scratch_.Write(u"same.bin", PatternBytes(100));
    std::vector<std::uint8_t> changed = PatternBytes(100);
    // One bit changes in the middle and the size stays 100, so only the contents can tell the two
    // files apart.
    changed[50] ^= 1;
    const auto other = scratch_.Write(u"other.bin", changed);
    const auto dropped = [&](const std::vector<std::u16string>& paths) {
        view_.Text1.SetText(u"");
        view_.Text1_OLEDragDrop(paths);
        return view_.Text1.Text();
    };
    // The expected text is built by reporting each file alone and joining the blocks. Whatever the
    // drop adds beyond them can only be the comparison's verdict.
    const auto blocks = [&](const std::vector<std::u16string>& paths) {
        std::u16string text;
        for (const auto& path : paths) {
            view_.Text1.SetText(u"");
            text += ReportOf(path);
        }
        return text;
    };
    EXPECT_EQ(dropped({a, same}), blocks({a, same}) + Shown(u"比较结果：两个文件相同") + u"\r\n\r\n");
    EXPECT_EQ(dropped({a, other}), blocks({a, other}) + Shown(u"比较结果：两个文件不同") + u"\r\n\r\n");
    EXPECT_EQ(dropped({a}), blocks({a}));
    EXPECT_EQ(dropped({a, same, other}), blocks({a, same, other}));
    const auto gone = scratch_.Join(u"gone.bin");
    // Two paths were given, but one names no file: its block says so, and no comparison follows.
    EXPECT_EQ(dropped({a, gone}), blocks({a, gone}));
}

// Makes one byte of each character, so the text must be ASCII; a higher character would lose its
// upper half. The list files are therefore plain bytes with no byte order mark.
std::vector<std::uint8_t> Bytes(const std::u16string& ascii) { return {ascii.begin(), ascii.end()}; }

// What the lists beside a file say of it; the digest a list names is read
// even when its line is off.
TEST_F(DownloadCheckTest, TheListsBesideTheFile) {
    const std::u16string sha256Line = Shown(u"SHA256值：") + kEmptySha256 + u"\r\n";
    const std::u16string crcLine = Shown(u"CRC32值 ：") + kEmptyCrc + u"\r\n";
    struct ListFile {
        std::u16string name;
        std::u16string content;
    };
    // Letter case in a list's name and in its entries doesn't matter, and a leading "./" is
    // ignored, but "sub/a.iso" is another file. The too-large list has the right name and value,
    // followed by 5,242,880 spaces, so its size alone keeps it from being used.
    const struct {
        const char* what;
        std::vector<ListFile> lists;
        std::vector<std::u16string> verdicts;
        std::u16string digestLines = {};
    } cases[] = {
        {"its own list holding just the value", {{u"a.iso.sha256", Lower(kEmptySha256) + u"\n"}},
         {u"校验结果：与 a.iso.sha256 中的SHA256值一致"}, sha256Line},
        {"its own list, a GNU line in another case", {{u"A.ISO.MD5", Other(kEmptyMd5) + u" *A.iso\r\n"}},
         {u"校验结果：与 A.ISO.MD5 中的MD5值不一致"}},
        {"a published list naming it among others",
         {{u"SHA256SUMS", Other(kEmptySha256) + u"  b.iso\n" + kEmptySha256 + u"  ./a.iso\n"}},
         {u"校验结果：与 SHA256SUMS 中的SHA256值一致"}, sha256Line},
        {"an SFV list", {{u"a.iso.sfv", u"; made by hand\r\na.iso " + kEmptyCrc + u"\r\n"}},
         {u"校验结果：与 a.iso.sfv 中的CRC32值一致"}},
        {"two lists, its own first",
         {{u"SHA1SUMS", kEmptySha1 + u"  a.iso\n"}, {u"a.iso.md5", kEmptyMd5}},
         {u"校验结果：与 a.iso.md5 中的MD5值一致", u"校验结果：与 SHA1SUMS 中的SHA1值一致"}},
        {"a list naming other files only", {{u"MD5SUMS", kEmptyMd5 + u"  b.iso\n"}}, {}},
        {"a list naming it in a subfolder", {{u"MD5SUMS", kEmptyMd5 + u"  sub/a.iso\n"}}, {}},
        {"a file of another kind", {{u"a.iso.txt", kEmptyMd5}}, {}},
        {"a list too large to be read", {{u"a.iso.md5", kEmptyMd5 + std::u16string(5 << 20, u' ')}}, {}},
    };
    // Numbers the folders case0, case1 and so on, one for each row, so that no row sees another's
    // lists. The end of this test uses case3, the SFV row, so moving rows about breaks it.
    std::size_t n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::u16string folder = u"case" + Decimal(n++);
        scratch_.MakeFolder(folder);
        const auto path = scratch_.Write(folder + u"\\a.iso", {});
        for (const ListFile& list : c.lists) scratch_.Write(folder + u"\\" + list.name, Bytes(list.content));
        view_.Text1.SetText(u"");
        EXPECT_EQ(ReportOf(path), EmptyBlock(path, c.verdicts, c.digestLines));
    }
    // A list's name is a file's: never converted.
    scratch_.MakeFolder(u"chinese");
    const auto inChinese = scratch_.Write(u"chinese\\a.iso", {});
    scratch_.Write(u"chinese\\数据.md5", Bytes(kEmptyMd5 + u"  a.iso\n"));
    view_.Text1.SetText(u"");
    const std::u16string block = ReportOf(inChinese);
    // Put together by hand, as EmptyBlock would convert the list's name along with the words
    // around it.
    const std::u16string line = Shown(u"校验结果：与") + u" 数据.md5 " + Shown(u"中的MD5值一致") + u"\r\n\r\n";
    EXPECT_TRUE(block.ends_with(line)) << "its verdict names the list as it is named";

    // In a folder above: nowhere but the file's own folder is looked in.
    scratch_.MakeFolder(u"up");
    scratch_.MakeFolder(u"up\\down");
    // The entry is right for the file as seen from "up", so the missing verdict can come only from
    // where the list lies.
    scratch_.Write(u"up\\MD5SUMS", Bytes(kEmptyMd5 + u"  down/a.iso\n"));
    const auto below = scratch_.Write(u"up\\down\\a.iso", {});
    view_.Text1.SetText(u"");
    EXPECT_EQ(ReportOf(below), EmptyBlock(below));
    // With the clipboard's value too, and the CRC32 line on.
    view_.Check3.SetValue(1);
    // The clipboard's verdict comes before the list's, and the CRC32 line stands ahead of the SHA1
    // line.
    EXPECT_EQ(ReportWithClipboard(u"MD5: " + kEmptyMd5, scratch_.Join(u"case3\\a.iso")),
              EmptyBlock(scratch_.Join(u"case3\\a.iso"),
                         {u"校验结果：与剪贴板中的MD5值一致", u"校验结果：与 a.iso.sfv 中的CRC32值一致"}, {}, crcLine));
}

// The menu's SHA-256 choice: every block gets the line, a folder report can
// be saved as a .sha256 list, and the next run remembers it.
TEST_F(DownloadCheckTest, TheSha256ChoiceIsAMenuItemRememberedBetweenRuns) {
    // Empty when the menu lacks the command or its caption is not the expected one, otherwise 0 or
    // MF_CHECKED. Comparing with 0u therefore also proves that the item is there. The menu is
    // built afresh for each call and must be destroyed here.
    const auto itemState = [&](Common_MD5_View& view) -> std::optional<UINT> {
        HMENU menu = view.BuildResultBoxMenu();
        std::optional<UINT> state;
        wchar_t text[64] = {};
        if (::GetMenuStringW(menu, Common_MD5_View::kWriteSha256Command, text, 64, MF_BYCOMMAND) > 0 &&
            U16(text) == Shown(u"写出SHA256值"))
            state = ::GetMenuState(menu, Common_MD5_View::kWriteSha256Command, MF_BYCOMMAND) & MF_CHECKED;
        ::DestroyMenu(menu);
        return state;
    };
    scratch_.MakeFolder(u"tree");
    const auto path = scratch_.Write(u"tree\\a.bin", {});
    EXPECT_EQ(itemState(view_), 0u) << "off by default";
    EXPECT_EQ(ReportOf(path), EmptyBlock(path));

    view_.OnContextCommand(Common_MD5_View::kWriteSha256Command);
    EXPECT_EQ(itemState(view_), static_cast<UINT>(MF_CHECKED));
    view_.Text1.SetText(u"");
    const std::u16string withSha256 = EmptyBlock(path, {}, Shown(u"SHA256值：") + kEmptySha256 + u"\r\n");
    EXPECT_EQ(ReportOf(path), withSha256);
    view_.Text1.SetText(u"");
    // With one file and nothing to check it against, a folder report is just that file's block,
    // with no closing line.
    EXPECT_EQ(FolderReportOf(scratch_.Join(u"tree")), withSha256);
    ASSERT_NE(view_.FolderToSave(), nullptr);
    EXPECT_TRUE(view_.FolderToSave()->Has(ChecksumAlgorithm::Sha256)) << "a .sha256 list is offered";

    {
        Common_MD5_View next;
        // Set before Create, so that the new window starts from the settings view_ has stored.
        next.SettingsFile = view_.SettingsFile;
        ASSERT_TRUE(next.Create());
        EXPECT_TRUE(next.WritesSha256()) << "remembered";
        EXPECT_EQ(itemState(next), static_cast<UINT>(MF_CHECKED));
        // Turns the choice off in this window while view_ still has it on. The third window must
        // follow the settings file, where the later change counts.
        next.OnContextCommand(Common_MD5_View::kWriteSha256Command);
        ::DestroyWindow(next.Hwnd());
        testing::PumpMessages();
    }
    Common_MD5_View third;
    third.SettingsFile = view_.SettingsFile;
    ASSERT_TRUE(third.Create());
    EXPECT_FALSE(third.WritesSha256()) << "and off again";
    ::DestroyWindow(third.Hwnd());
    testing::PumpMessages();
}

}  // namespace
}  // namespace hv
