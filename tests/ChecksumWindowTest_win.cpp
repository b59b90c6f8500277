// Checksum lists through the real window: lists opened or dropped are
// verified after their block, the result box's menu saves the report and the
// last folder report as lists, and what we save verifies as correct.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "app/Common_MD5_View.hpp"
#include "app/SaveFileAtomically_win.hpp"
#include "digest/checksums/ChecksumWrite.hpp"
#include "digest/DigestFileOpen_win.hpp"
#include "digest/folderwalk/FolderFiles.hpp"
#include "runtime/EventLoop_win.hpp"
#include "runtime/ScopedWin.hpp"
#include "runtime/Utf8Text.hpp"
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
using testing::ScratchFolder;

const std::string kEmptyMd5 = "d41d8cd98f00b204e9800998ecf8427e";
const std::string kAbcMd5 = "900150983cd24fb0d6963f7d28e17f72";
const std::string kAbcSha1 = "a9993e364706816aba3e25717850c26c9cd0d89d";
const std::u16string kAbcSha256 = u"BA7816BF8F01CFEA414140DE5DAE2223B00361A396177A9CB410FF61F20015AD";

bool Traditional() { return testing::RunningUnder("zh_TW.UTF-8"); }

// A label as the box shows it: converted in Traditional Chinese mode.
std::u16string Shown(const std::u16string& text) { return Traditional() ? ConvertGbToBig5(text) : text; }

std::vector<std::uint8_t> Bytes(const std::string& text) { return {text.begin(), text.end()}; }
std::string Utf8(const std::u16string& text) { return EncodeUtf8Lenient(text); }

std::string ReadWhole(const std::u16string& path) {
    ScopedFile file(::CreateFileW(W(path), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr));
    if (!file) return "<none>";
    std::string bytes(1 << 20, '\0');
    DWORD got = 0;
    ::ReadFile(file.Get(), bytes.data(), static_cast<DWORD>(bytes.size()), &got, nullptr);
    bytes.resize(got);
    return bytes;
}

std::vector<std::u16string> FilesIn(const std::u16string& folder, const std::u16string& pattern) {
    std::vector<std::u16string> names;
    WIN32_FIND_DATAW found{};
    HANDLE find = ::FindFirstFileW(W(folder + u"\\" + pattern), &found);
    if (find == INVALID_HANDLE_VALUE) return names;
    do names.push_back(U16(found.cFileName));
    while (::FindNextFileW(find, &found));
    ::FindClose(find);
    return names;
}


// One entry's line of a verification.
struct Line {
    const char16_t* label;  // "正确：", ...
    std::u16string name;
};

class ChecksumWindowTest : public testing::MainWindowFixture {
protected:
    void SetUp() override {
        MainWindowFixture::SetUp();
        view_.OpenFile = nullptr;
        view_.SaveFile = [this](HWND, const std::u16string& filter, const std::u16string& name,
                                const std::u16string& folder, std::u16string& path, int& index) {
            offered_ = {filter, name, folder};
            if (saveAs_.empty()) return false;
            path = saveAs_;
            index = saveIndex_;
            return true;
        };
    }
    void TearDown() override {
        MainWindowFixture::TearDown();
        EmptyTheClipboard(nullptr);
    }

    // The box's text from the verification of `list` on, after a drop of it.
    std::u16string VerificationOf(const std::u16string& list) {
        view_.Text1.SetText(u"");
        view_.Text1_OLEDragDrop({list});
        const std::u16string text = view_.Text1.Text();
        const std::size_t at = text.find(Shown(u"校验文件："));
        return at == std::u16string::npos ? u"<no verification>\r\n" + text : text.substr(at);
    }
    static std::u16string Verification(const std::u16string& list, const std::vector<Line>& lines,
                                       const std::u16string& summary) {
        std::u16string text = Shown(u"校验文件：") + list + u"\r\n";
        for (const Line& line : lines) text += Shown(line.label) + line.name + u"\r\n";
        return text + Shown(u"校验结果：" + summary) + u"\r\n\r\n";
    }
    // Saves through the context menu's command, as `path` with filter `index`.
    void SaveThroughMenu(int command, const std::u16string& path, int index = 1) {
        saveAs_ = path;
        saveIndex_ = index;
        view_.OnContextCommand(command);
    }

    struct Offered {
        std::u16string filter, name, folder;
    } offered_;
    std::u16string saveAs_;
    int saveIndex_ = 1;
};

// A folder report saved in each format the dialog offers verifies as all
// correct, from inside the folder and from the folder above it.
TEST_F(ChecksumWindowTest, SavedListsOfEachFormatVerifyAsCorrect) {
    const auto root = scratch_.MakeFolder(u"报告树");
    scratch_.MakeFolder(u"报告树\\子 目录");
    scratch_.Write(u"报告树\\a b.txt", Bytes("abc"));
    scratch_.Write(u"报告树\\empty", {});
    scratch_.Write(u"报告树\\large.bin", PatternBytes(3 << 20));  // read on the window's turn
    scratch_.Write(u"报告树\\子 目录\\文件 ü.bin", PatternBytes(5000));
    const std::vector<std::u16string> names = {u"a b.txt", u"empty", u"large.bin", u"子 目录/文件 ü.bin"};
    view_.Check3.SetValue(1);  // CRC32
    ASSERT_TRUE(PutTextOnClipboard(nullptr, kAbcSha256));  // SHA-256 computed for every file
    FolderReportOf(root);
    EmptyTheClipboard(nullptr);

    const struct {
        const char* what;
        int filterIndex;
        std::u16string listName;
        std::u16string prefix;  // of the names, when saved above the folder
    } cases[] = {
        {"md5", 1, u"报告树\\报告树.md5", u""},      {"sha1", 2, u"报告树\\list.sha1", u""},
        {"sfv", 3, u"报告树\\list.sfv", u""},        {"sha256", 4, u"报告树\\list.sha256", u""},
        {"md5 above", 1, u"above.md5", u"报告树/"}, {"sfv above", 3, u"above.sfv", u"报告树/"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::u16string list = scratch_.Join(c.listName);
        SaveThroughMenu(Common_MD5_View::kSaveChecksumListCommand, list, c.filterIndex);
        EXPECT_EQ(offered_.filter, Shown(u"MD5 校验文件 (*.md5)|*.md5|SHA1 校验文件 (*.sha1)|*.sha1|") +
                                       Shown(u"SFV (CRC32) 校验文件 (*.sfv)|*.sfv|SHA-256 校验文件 (*.sha256)|*.sha256"));
        EXPECT_EQ(offered_.name, u"报告树.md5");
        EXPECT_EQ(offered_.folder, root);
        std::vector<Line> lines;
        for (const auto& name : names) lines.push_back({u"正确：", c.prefix + name});
        EXPECT_EQ(VerificationOf(list), Verification(list, lines, u"4 个正确"));
    }
    const std::string md5 = ReadWhole(scratch_.Join(u"报告树\\报告树.md5"));
    EXPECT_EQ(md5.substr(0, md5.find('\n', md5.find('\n') + 1) + 1),
              kAbcMd5 + " *a b.txt\n" + kEmptyMd5 + " *empty\n") << "GNU lines, LF, no mark";
    EXPECT_EQ(ReadWhole(scratch_.Join(u"报告树\\list.sfv")).substr(0, 17), "a b.txt 352441C2\n");
}

// Only the digests the report had are offered; the list to save is the last
// folder report's until the box is cleared.
TEST_F(ChecksumWindowTest, TheFormatsOfferedFollowTheReport) {
    const auto root = scratch_.MakeFolder(u"简单");
    scratch_.Write(u"简单\\x", Bytes("abc"));
    const auto saveListEnabled = [&] {
        HMENU menu = view_.BuildResultBoxMenu();
        const UINT state = ::GetMenuState(menu, Common_MD5_View::kSaveChecksumListCommand, MF_BYCOMMAND);
        ::DestroyMenu(menu);
        return (state & MF_GRAYED) == 0;
    };
    EXPECT_FALSE(saveListEnabled()) << "no folder report yet";
    view_.Check2.SetValue(0);  // SHA1 off: MD5 alone
    FolderReportOf(root);
    EXPECT_TRUE(saveListEnabled());
    SaveThroughMenu(Common_MD5_View::kSaveChecksumListCommand, {});
    EXPECT_EQ(offered_.filter, Shown(u"MD5 校验文件 (*.md5)|*.md5"));
    const std::u16string typed = scratch_.Join(u"typed");
    SaveThroughMenu(Common_MD5_View::kSaveChecksumListCommand, typed);
    EXPECT_EQ(ReadWhole(typed + u".md5"), kAbcMd5 + " *简单/x\n") << "the format's extension added, names from above";

    view_.Check2.SetValue(1);
    FolderReportOf(root);
    SaveThroughMenu(Common_MD5_View::kSaveChecksumListCommand, {});
    EXPECT_EQ(offered_.filter, Shown(u"MD5 校验文件 (*.md5)|*.md5|SHA1 校验文件 (*.sha1)|*.sha1")) << "the later report's";
    view_.Command4_Click();
    EXPECT_FALSE(saveListEnabled()) << "cleared with the box";
}

// The name typed and the lines written agree: a name that says its format
// decides the lines whatever the type box says, one whose format the report
// lacks is not saved (and the box says why), any other name takes the chosen
// format's extension.
TEST_F(ChecksumWindowTest, ASavedListsNameAndLinesAgree) {
    const auto root = scratch_.MakeFolder(u"agree");
    scratch_.Write(u"agree\\x", Bytes("abc"));
    FolderReportOf(root);  // MD5 and SHA1
    const std::string md5 = kAbcMd5 + " *x\n", sha1 = kAbcSha1 + " *x\n";
    const struct {
        const char16_t* typed;
        int filterIndex;  // 1 MD5, 2 SHA1
        const char16_t* written;  // none: refused
        std::string lines;
    } cases[] = {
        {u"typed.sha1", 1, u"typed.sha1", sha1},
        {u"TYPED.MD5", 2, u"TYPED.MD5", md5},
        {u"SHA1SUMS", 1, u"SHA1SUMS", sha1},
        {u"other.txt", 2, u"other.txt.sha1", sha1},
        {u"plain", 1, u"plain.md5", md5},
        {u"lacking.sha256", 1, nullptr, {}},
        {u"lacking.sfv", 2, nullptr, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(Utf8(c.typed));
        view_.Text1.SetText(u"");
        const std::u16string typed = scratch_.Join(u"agree\\" + std::u16string(c.typed));
        SaveThroughMenu(Common_MD5_View::kSaveChecksumListCommand, typed, c.filterIndex);
        std::vector<std::u16string> lists = FilesIn(root, u"*");
        std::erase_if(lists, [](const std::u16string& name) { return name == u"x" || name == u"." || name == u".."; });
        if (!c.written) {
            EXPECT_TRUE(lists.empty()) << "nothing saved";
            EXPECT_NE(view_.Text1.Text().find(Shown(u"校验文件未保存：")), std::u16string::npos);
            continue;
        }
        ASSERT_EQ(lists, std::vector<std::u16string>{c.written});
        EXPECT_EQ(ReadWhole(scratch_.Join(u"agree\\" + std::u16string(c.written))), c.lines);
        EXPECT_EQ(view_.Text1.Text(), u"") << "no note";
        ASSERT_TRUE(::DeleteFileW(W(scratch_.Join(u"agree\\" + std::u16string(c.written)))));
    }
}

// A list saved from a stopped report holds the files reported before the
// stop, and the box says so, whole, in both language modes.
TEST_F(ChecksumWindowTest, AListSavedAfterAStopSaysItCoversTheFilesReported) {
    const auto root = scratch_.MakeFolder(u"stopped");
    scratch_.Write(u"stopped\\a", Bytes("abc"));
    scratch_.Write(u"stopped\\b", {});
    scratch_.Write(u"stopped\\c", {});
    view_.OnFolderFileReported = [&] { view_.Command5_Click(); };
    FolderReportOf(root);
    view_.OnFolderFileReported = nullptr;
    view_.Text1.SetText(u"");
    const std::u16string list = scratch_.Join(u"stopped.md5");
    SaveThroughMenu(Common_MD5_View::kSaveChecksumListCommand, list);
    EXPECT_EQ(ReadWhole(list), kAbcMd5 + " *stopped/a\n");
    EXPECT_EQ(view_.Text1.Text(), Shown(u"此校验文件只含停止前报告的 1 个文件，共 3 个") + u"\r\n\r\n");
}

TEST_F(ChecksumWindowTest, TheReportIsSavedAsUtf8WithAMarkAndCrLf) {
    view_.Text1.SetText(u"文件名称：C:\\报告\\x\r\n\r\nlone\nend");
    const std::u16string saved = scratch_.Join(u"report.txt");
    SaveThroughMenu(Common_MD5_View::kSaveReportCommand, saved);
    EXPECT_EQ(offered_.name, Shown(u"Hashvane报告.txt"));
    EXPECT_EQ(offered_.filter, Shown(u"文本文件 (*.txt)|*.txt|所有文件 (*.*)|*.*"));
    EXPECT_EQ(ReadWhole(saved), "\xEF\xBB\xBF" + Utf8(u"文件名称：C:\\报告\\x\r\n\r\nlone\r\nend"));
}

// A save that fails leaves the file it would have replaced as it was, no
// temporary behind, and says why after the report.
TEST_F(ChecksumWindowTest, AFailedSaveLeavesTheOldFileAndSaysWhy) {
    const std::u16string readOnly = scratch_.Write(u"read-only.txt", Bytes("old"));
    ASSERT_TRUE(::SetFileAttributesW(W(readOnly), FILE_ATTRIBUTE_READONLY));
    const std::u16string folder = scratch_.MakeFolder(u"a folder.txt");
    const struct {
        const char* what;
        std::u16string target;
        DWORD error;
    } cases[] = {
        {"a read-only file", readOnly, ERROR_ACCESS_DENIED},
        {"a folder", folder, ERROR_ACCESS_DENIED},
        {"a folder that is not there", scratch_.Join(u"nowhere\\x.txt"), ERROR_PATH_NOT_FOUND},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        view_.Text1.SetText(u"报告\r\n\r\n");
        SaveThroughMenu(Common_MD5_View::kSaveReportCommand, c.target);
        EXPECT_EQ(view_.Text1.Text(), u"报告\r\n\r\n" + Shown(u"保存失败：") + SystemErrorText(c.error) + u"\r\n\r\n");
        EXPECT_EQ(FilesIn(scratch_.Path(), u"~hashvane-*"), std::vector<std::u16string>{});
    }
    EXPECT_EQ(ReadWhole(readOnly), "old");
    EXPECT_NE(::GetFileAttributesW(W(folder)) & FILE_ATTRIBUTE_DIRECTORY, 0u);
    EXPECT_FALSE(SystemErrorText(ERROR_ACCESS_DENIED).ends_with(u"\n"));
    ::SetFileAttributesW(W(readOnly), FILE_ATTRIBUTE_NORMAL);
}

// A file another program holds for a moment (a scanner looking at it) is
// replaced once the hold ends, and the save succeeds.
TEST_F(ChecksumWindowTest, ASaveOverAFileHeldForAMomentWaitsTheHoldOut) {
    const std::u16string target = scratch_.Write(u"held.txt", Bytes("old"));
    ScopedFile holder(::CreateFileW(W(target), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr));
    ASSERT_TRUE(holder);
    std::thread release([&] {
        ::Sleep(300);
        holder = ScopedFile();
    });
    const DWORD saved = SaveFileAtomically(target, "new");
    release.join();
    EXPECT_EQ(saved, 0u) << Utf8(SystemErrorText(saved));
    EXPECT_EQ(ReadWhole(target), "new");
    EXPECT_EQ(FilesIn(scratch_.Path(), u"~hashvane-*"), std::vector<std::u16string>{});
}

// Lists that are broken, hostile or written every way a list is written.
TEST_F(ChecksumWindowTest, MalformedAndHostileLists) {
    scratch_.Write(u"abc.txt", Bytes("abc"));
    scratch_.Write(u"trail", Bytes("abc"));  // what "trail." and "trail " would open
    scratch_.MakeFolder(u"folder");
    const std::string hash = kAbcMd5 + "  ";
    // Every form of name the core refuses: none is opened, so none can be correct.
    const std::vector<std::u16string> refused = {
        u"\\\\server\\share\\abc.txt", u"//server/share/abc.txt", u"\\\\?\\" + scratch_.Join(u"abc.txt"),
        u"\\\\.\\pipe\\x",             u"\\\\.\\C:",               u"C:abc.txt",
        u"abc.txt:stream",             u"CON",                     u"nul.txt",
        u"sub\\COM1.txt",              u"trail.",                  u"trail ",
        u"a<b",                        u"a|b",                     u"dir\\",
        u"..",                         u"..\\..\\..\\..\\..\\..\\..\\..\\..\\..\\..\\..\\..\\..\\..\\abc.txt",
    };
    std::string list;
    std::vector<Line> lines;
    for (const auto& name : refused) {
        list += hash + Utf8(name) + "\n";
        lines.push_back({u"拒绝：", name});
    }
    list += hash + "folder\r\n";  // a folder, CR LF
    lines.push_back({u"无法读取：", u"folder"});
    list += hash + "Z:\\dev\\zero\n";  // a device under Wine
    lines.push_back({u"无法读取：", u"Z:\\dev\\zero"});
    // A lone CR is the name's: "cr", another file, is never checked. Names
    // that would forge a result line or hold a NUL are shown escaped.
    list += hash + "cr\rabc.txt\n";
    lines.push_back({u"拒绝：", u"cr\\rabc.txt"});
    list += "\\" + hash + "evil\\n正确：abc.txt\n";
    lines.push_back({u"拒绝：", u"evil\\n正确：abc.txt"});
    list += hash + std::string("nul\0abc.txt\n", 12);
    lines.push_back({u"拒绝：", u"nul\\u0000abc.txt"});
    list += hash + "gone.txt\n" + hash + "nodir\\gone.txt\n";
    lines.push_back({u"缺失：", u"gone.txt"});
    lines.push_back({u"缺失：", u"nodir\\gone.txt"});
    list += kAbcMd5.substr(1) + "  abc.txt\n";  // a digit short
    list += "# a comment\n\n";
    list += hash + "./abc.txt\n";
    lines.push_back({u"正确：", u"./abc.txt"});
    list += std::string(40, '0') + "  abc.txt\n";  // a SHA1's length in an MD5 list
    list += "900150983cd24fb0d6963f7d28e17f7";    // cut in its middle, at the end
    const std::u16string path = scratch_.Write(u"hostile.md5", Bytes(list));
    EXPECT_EQ(VerificationOf(path),
              Verification(path, lines,
                           u"现有的 3 个文件并非全部正确：1 个正确，2 个缺失，2 个无法读取，20 个拒绝，3 行无法识别"));

    // A last line without its line end still counts.
    const std::u16string unended = scratch_.Write(u"unended.md5", Bytes(hash + "abc.txt"));
    EXPECT_EQ(VerificationOf(unended), Verification(unended, {{u"正确：", u"abc.txt"}}, u"1 个正确"));
}

// A list of 2 GiB without a single line end (a disk image renamed, say) is
// read through as it comes: one line, too long to be an entry.
// A file a list names whose data is in the cloud stays there, as in a folder
// report, and its line says so (Wine keeps no cloud attribute: the test
// stands in for the file system's answer).
TEST_F(ChecksumWindowTest, AFileInTheCloudIsLeftThereAndSaidSo) {
    scratch_.Write(u"abc.txt", Bytes("abc"));
    const std::u16string photo = scratch_.Write(u"photo.jpg", Bytes("abc"));
    const std::u16string list =
        scratch_.Write(u"cloud.md5", Bytes(kAbcMd5 + "  abc.txt\n" + kAbcMd5 + "  photo.jpg\n"));
    FoundAttributes = [&](const std::u16string& path, std::uint32_t found) {
        return path == photo ? found | 0x400000 : found;  // recalled on data access
    };
    const std::u16string verification = VerificationOf(list);
    FoundAttributes = nullptr;
    EXPECT_EQ(verification, Verification(list, {{u"正确：", u"abc.txt"}, {u"在云端：", u"photo.jpg"}},
                                         u"现有的 1 个文件全部正确，1 个在云端未下载"));
}

TEST_F(ChecksumWindowTest, AHugeListWithoutLineEndsIsOneUnrecognisedLine) {
    const std::u16string path = scratch_.Join(u"image.sha256");
    {
        ScopedFile file(::CreateFileW(W(path), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr));
        ASSERT_TRUE(file);
        LARGE_INTEGER size{};
        size.QuadPart = 2LL << 30;  // sparse: zeros, never written
        ASSERT_TRUE(::SetFilePointerEx(file.Get(), size, nullptr, FILE_BEGIN));
        ASSERT_TRUE(::SetEndOfFile(file.Get()));
    }
    EXPECT_EQ(VerificationOf(path), Verification(path, {}, u"没有可用的校验行（1 行无法识别），未核对任何文件"));
}

// Lists as projects publish them: names of their own, tags padded and mixing
// algorithms, clear-signed, partly downloaded; files with a list's name that
// hold no checksum line, and lists of formats not read.
TEST_F(ChecksumWindowTest, PublishedLists) {
    scratch_.Write(u"abc.txt", Bytes("abc"));
    const std::string sha256 = Utf8(kAbcSha256);
    const std::string padded = "MD5   (abc.txt) = " + kAbcMd5 + "\nSHA1  (abc.txt) = " + kAbcSha1 + "\n";
    const std::string signedList = "-----BEGIN PGP SIGNED MESSAGE-----\nHash: SHA256\n\nSHA256 (abc.txt) = " + sha256 +
                                   "\n-----BEGIN PGP SIGNATURE-----\n\niQEzBAEBCAAd\n-----END PGP SIGNATURE-----\n";
    std::string partial = sha256 + "  abc.txt\n";
    for (int i = 0; i < 19; ++i) partial += sha256 + "  part" + std::to_string(i) + ".iso\n";
    std::vector<Line> partialLines{{u"正确：", u"abc.txt"}};
    for (int i = 0; i < 19; ++i)
        partialLines.push_back({u"缺失：", u"part" + U16(std::to_wstring(i).c_str()) + u".iso"});
    const struct {
        const char16_t* name;
        std::string bytes;
        std::vector<Line> lines;
        std::u16string summary;  // empty: no verification at all
    } cases[] = {
        {u"rhash.md5sum", padded, {{u"正确：", u"abc.txt"}, {u"正确：", u"abc.txt"}}, u"2 个正确"},
        {u"openssl_checksums.txt", "MD5(abc.txt)= " + kAbcMd5 + "\n", {{u"正确：", u"abc.txt"}}, u"1 个正确"},
        {u"Fedora-39-x86_64-CHECKSUM", signedList, {{u"正确：", u"abc.txt"}}, u"1 个正确，签名未核对"},
        {u"SHA256SUMS.txt", partial, partialLines, u"现有的 1 个文件全部正确，19 个缺失"},
        {u"SHA256SUMS", sha256 + "  gone.iso\n", {{u"缺失：", u"gone.iso"}}, u"未核对任何文件，1 个缺失"},
        {u"release.sha256", "Nothing to see.\n", {}, u"没有可用的校验行（1 行无法识别），未核对任何文件"},
        {u"tool_checksums.txt",
         "BLAKE2b (abc.txt) = " + sha256 + sha256 + "\n",
         {},
         u"这是 BLAKE2 格式的校验文件，本程序不读这种格式（1 行无法识别），未核对任何文件"},
        {u"B2SUMS",
         sha256 + sha256 + "  abc.txt\n",
         {},
         u"这是 BLAKE2 格式的校验文件，本程序不读这种格式，未核对任何文件"},
        {u"checksums.txt", "Release notes: nothing here.\n", {}, u""},
        {u"CHECKSUMS", "", {}, u""},
    };
    for (const auto& c : cases) {
        const std::u16string path = scratch_.Write(c.name, Bytes(c.bytes));
        SCOPED_TRACE(Utf8(path));
        if (c.summary.empty()) {
            EXPECT_TRUE(VerificationOf(path).starts_with(u"<no verification>")) << "an ordinary file's block alone";
        } else {
            EXPECT_EQ(VerificationOf(path), Verification(path, c.lines, c.summary));
        }
    }
}

// The same entries in each encoding a list comes in, tagged lines mixing
// algorithms among them.
TEST_F(ChecksumWindowTest, EachEncodingOfAList) {
    scratch_.Write(u"abc.txt", Bytes("abc"));
    // A name the ANSI code page holds: Latin in 1252, Chinese in 950.
    const std::u16string ansiName = ::GetACP() == 1252 ? u"café.txt" : u"中文.txt";
    scratch_.Write(ansiName, Bytes("abc"));
    const std::u16string text = u"MD5 (abc.txt) = " + U16(std::wstring(kAbcMd5.begin(), kAbcMd5.end()).c_str()) +
                                u"\r\nSHA1 (" + ansiName + u") = " +
                                U16(std::wstring(kAbcSha1.begin(), kAbcSha1.end()).c_str()) + u"\r\n";
    const auto utf16 = [&](bool bigEndian) {
        std::string bytes = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
        for (const char16_t c : text) {
            const char high = static_cast<char>(c >> 8), low = static_cast<char>(c & 0xFF);
            bytes += bigEndian ? std::string{high, low} : std::string{low, high};
        }
        return bytes;
    };
    std::string ansi(text.size() * 2, '\0');
    ansi.resize(static_cast<std::size_t>(::WideCharToMultiByte(CP_ACP, 0, W(text), static_cast<int>(text.size()),
                                                                ansi.data(), static_cast<int>(ansi.size()), nullptr, nullptr)));
    const struct {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"UTF-8", Utf8(text)},       {"UTF-8 with a mark", "\xEF\xBB\xBF" + Utf8(text)},
        {"UTF-16 LE", utf16(false)}, {"UTF-16 BE", utf16(true)},
        {"ANSI", ansi},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::u16string list = scratch_.Write(u"list.sha1", Bytes(c.bytes));
        EXPECT_EQ(VerificationOf(list),
                  Verification(list, {{u"正确：", u"abc.txt"}, {u"正确：", ansiName}}, u"2 个正确"));
    }
}

// Cases that hold under zh_TW alone.
using ChecksumWindowTestZhTW = ChecksumWindowTest;

// A name as the list wrote it is never converted; labels are.
TEST_F(ChecksumWindowTestZhTW, TraditionalModeConvertsTheLabelsOnly) {
    scratch_.Write(u"报告.txt", Bytes("abc"));
    const std::u16string list = scratch_.Write(u"简体.md5", Bytes(kAbcMd5 + "  报告.txt\n" + kEmptyMd5 + "  报告.txt\n"));
    EXPECT_EQ(VerificationOf(list), u"校驗文件：" + list + u"\r\n正確：报告.txt\r\n錯誤：报告.txt\r\n"
                                    u"校驗結果：1 個正確，1 個錯誤\r\n\r\n");
}

// A list of ten: the stop after the third ends the verification there; a
// folder and a list that came meanwhile wait their turn and follow in order
// unless it was stopped.
TEST_F(ChecksumWindowTest, StopAndQueueDuringAVerification) {
    std::string entries;
    std::vector<Line> all;
    for (int i = 0; i < 10; ++i) {
        const std::u16string name = u"f" + U16(std::to_wstring(i).c_str());
        scratch_.Write(name, Bytes("abc"));
        entries += kAbcMd5 + "  " + Utf8(name) + "\n";
        all.push_back({u"正确：", name});
    }
    const std::u16string list = scratch_.Write(u"ten.md5", Bytes(entries));
    const std::u16string folder = scratch_.MakeFolder(u"later");
    const std::u16string inFolder = scratch_.Write(u"later\\x", {});
    const std::u16string second = scratch_.Write(u"second.md5", Bytes(kAbcMd5 + "  f0\n"));
    for (const bool stop : {true, false}) {
        SCOPED_TRACE(stop ? "stopped" : "run to the end");
        int verified = 0;
        view_.OnChecksumEntryVerified = [&] {
            if (++verified != 3) return;
            EXPECT_EQ(view_.Command5.Caption(), Shown(u"结束"));
            view_.Text1_OLEDragDrop({folder, second});
            EXPECT_EQ(view_.QueuedReports().size(), 2u);
            if (stop) view_.Command5_Click();
        };
        const std::u16string text = VerificationOf(list);
        if (stop) {
            EXPECT_EQ(text, Verification(list, {all[0], all[1], all[2]}, u"3 个正确（已停止）"));
        } else {
            const std::u16string first = Verification(list, all, u"10 个正确");
            ASSERT_EQ(text.substr(0, first.size()), first);
            const std::u16string rest = text.substr(first.size());
            const std::size_t folderAt = rest.find(Shown(u"文件名称：") + inFolder);
            const std::size_t secondAt = rest.find(Verification(second, {{u"正确：", u"f0"}}, u"1 个正确"));
            EXPECT_EQ(folderAt, 0u) << "the folder first";
            EXPECT_NE(secondAt, std::u16string::npos);
            EXPECT_LT(folderAt, secondAt);
        }
        EXPECT_TRUE(view_.QueuedReports().empty());
        EXPECT_FALSE(view_.FolderReportRunning());
        EXPECT_EQ(view_.Command5.Caption(), Shown(u"关闭"));
        view_.OnChecksumEntryVerified = nullptr;
    }
}

// A list opened while a folder report runs is verified after it; one met
// inside a folder report is only reported.
TEST_F(ChecksumWindowTest, AListOpenedDuringAFolderReportWaitsForIt) {
    const std::u16string root = scratch_.MakeFolder(u"tree");
    scratch_.Write(u"tree\\a", Bytes("abc"));
    scratch_.Write(u"tree\\b", Bytes("abc"));
    const std::u16string inside = scratch_.Write(u"tree\\inside.md5", Bytes(kAbcMd5 + "  a\n"));
    const std::u16string opened = scratch_.Write(u"opened.md5", Bytes(kAbcMd5 + "  tree/a\n"));
    view_.OpenFile = [&](HWND, const std::u16string&, std::u16string& path) {
        path = opened;
        return true;
    };
    int reported = 0;
    view_.OnFolderFileReported = [&] {
        if (++reported == 1) view_.Command1_Click();
    };
    const std::u16string text = FolderReportOf(root);
    EXPECT_EQ(text.find(Shown(u"校验文件：") + inside), std::u16string::npos);
    EXPECT_TRUE(text.ends_with(Verification(opened, {{u"正确：", u"tree/a"}}, u"1 个正确"))) << "after the folder";
}

// The menu holds the edit control's commands, in the system's words where
// it has them, enabled as the box allows, then ours.
TEST_F(ChecksumWindowTest, TheContextMenuDrivesTheBoxThroughItsMessages) {
    const HWND box = view_.Text1.Hwnd();
    constexpr UINT sep = 0;  // a separator's id; whether it counts as enabled is the system's affair
    const auto itemsOf = [&](bool withPaste) {
        EmptyTheClipboard(nullptr);
        if (withPaste) PutTextOnClipboard(nullptr, u"pasted");
        HMENU menu = view_.BuildResultBoxMenu();
        std::vector<std::pair<UINT, bool>> items;
        for (int i = 0; i < ::GetMenuItemCount(menu); ++i)
        {
            const UINT id = ::GetMenuItemID(menu, i);
            const bool enabled = (::GetMenuState(menu, static_cast<UINT>(i), MF_BYPOSITION) & MF_GRAYED) == 0;
            items.push_back({id, id != sep && enabled});
        }
        ::DestroyMenu(menu);
        return items;
    };
    using Items = std::vector<std::pair<UINT, bool>>;
    const UINT save = Common_MD5_View::kSaveReportCommand, list = Common_MD5_View::kSaveChecksumListCommand;
    const UINT sha256 = Common_MD5_View::kWriteSha256Command;  // a choice, always offered
    EXPECT_EQ(itemsOf(false), (Items{{WM_UNDO, false}, {sep, false}, {WM_CUT, false}, {WM_COPY, false}, {WM_PASTE, false},
                                     {WM_CLEAR, false}, {sep, false}, {EM_SETSEL, false}, {sep, false}, {save, false}, {list, false},
                                     {sep, false}, {sha256, true}}));
    view_.Text1.SetText(u"一二三四");
    ::SendMessageW(box, EM_SETSEL, 1, 3);
    EXPECT_EQ(itemsOf(true), (Items{{WM_UNDO, false}, {sep, false}, {WM_CUT, true}, {WM_COPY, true}, {WM_PASTE, true},
                                    {WM_CLEAR, true}, {sep, false}, {EM_SETSEL, true}, {sep, false}, {save, true}, {list, false},
                                    {sep, false}, {sha256, true}}));

    view_.OnContextCommand(WM_COPY);
    EXPECT_EQ(ClipboardTextUpTo(nullptr, 100, 100), u"二三");
    view_.OnContextCommand(WM_CLEAR);
    EXPECT_EQ(view_.Text1.Text(), u"一四");
    view_.OnContextCommand(WM_UNDO);
    EXPECT_EQ(view_.Text1.Text(), u"一二三四");
    view_.OnContextCommand(EM_SETSEL);
    DWORD start = 0, end = 0;
    ::SendMessageW(box, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    EXPECT_EQ(start, 0u);
    EXPECT_EQ(end, 4u);
    view_.OnContextCommand(WM_CUT);
    EXPECT_EQ(view_.Text1.Text(), u"");
    view_.OnContextCommand(WM_PASTE);
    EXPECT_EQ(view_.Text1.Text(), u"一二三四");

    // The texts: the system's edit menu's where it has one (Wine names it), ours otherwise.
    HMENU system = ::LoadMenuW(::GetModuleHandleW(L"user32.dll"), MAKEINTRESOURCEW(1));
    if (!system) system = ::LoadMenuW(::GetModuleHandleW(L"user32.dll"), L"EDITMENU");
    HMENU menu = view_.BuildResultBoxMenu();
    const auto textOf = [](HMENU m, UINT id) {
        wchar_t text[128] = {};
        ::GetMenuStringW(m, id, text, 128, MF_BYCOMMAND);
        return U16(text);
    };
    const std::pair<UINT, UINT> ids[] = {{WM_UNDO, EM_UNDO}, {WM_CUT, WM_CUT}, {WM_COPY, WM_COPY},
                                         {WM_PASTE, WM_PASTE}, {WM_CLEAR, WM_CLEAR}, {EM_SETSEL, EM_SETSEL}};
    for (const auto& [ours, systems] : ids) {
        if (system) {
            const std::u16string expected = textOf(::GetSubMenu(system, 0), systems).empty()
                                                ? textOf(::GetSubMenu(system, 0), ours)
                                                : textOf(::GetSubMenu(system, 0), systems);
            EXPECT_EQ(textOf(menu, ours), expected) << ours;
        }
        EXPECT_FALSE(textOf(menu, ours).empty()) << ours;
    }
    EXPECT_EQ(textOf(menu, save), Shown(u"保存报告…"));
    EXPECT_EQ(textOf(menu, list), Shown(u"保存校验文件…"));
    ::DestroyMenu(menu);
    if (system) ::DestroyMenu(system);
}

bool menuWasOurs = false;

// Runs in the menu's own loop: looks at the menu shown, then closes it.
void CALLBACK LookAtTheMenuAndEndIt(HWND, UINT, UINT_PTR, DWORD) {
    if (HWND popup = ::FindWindowW(L"#32768", nullptr)) {
        HMENU menu = reinterpret_cast<HMENU>(::SendMessageW(popup, MN_GETHMENU, 0, 0));
        menuWasOurs =
            menu && ::GetMenuState(menu, Common_MD5_View::kSaveReportCommand, MF_BYCOMMAND) != static_cast<UINT>(-1);
    }
    ::EndMenu();
}

// A right click on the box shows our menu, not the edit control's own.
TEST_F(ChecksumWindowTest, ARightClickShowsOurMenu) {
    view_.Show(SW_SHOWNORMAL);
    menuWasOurs = false;
    const UINT_PTR timer = ::SetTimer(nullptr, 0, 200, LookAtTheMenuAndEndIt);
    POINT at{10, 10};
    ::ClientToScreen(view_.Text1.Hwnd(), &at);
    ::SendMessageW(view_.Text1.Hwnd(), WM_CONTEXTMENU, reinterpret_cast<WPARAM>(view_.Text1.Hwnd()), MAKELPARAM(at.x, at.y));
    ::KillTimer(nullptr, timer);
    EXPECT_TRUE(menuWasOurs);
}

// The box has no menu of its own: what the default procedure makes of a
// released right button, Shift+F10 and the menu key reaches the main window's.
TEST_F(ChecksumWindowTest, TheMenuKeysAndTheRightButtonShowOurMenu) {
    struct Message {
        UINT msg;
        WPARAM wp;
        LPARAM lp;
    };
    struct Route {
        const char* what;
        bool shift;
        std::vector<Message> messages;
    };
    const LPARAM inBox = MAKELPARAM(10, 10);
    const Route routes[] = {
        {"right button", false, {{WM_RBUTTONDOWN, MK_RBUTTON, inBox}, {WM_RBUTTONUP, 0, inBox}}},
        {"Shift+F10", true, {{WM_SYSKEYDOWN, VK_F10, 1}, {WM_SYSKEYUP, VK_F10, static_cast<LPARAM>(0xC0000001)}}},
        {"menu key", false, {{WM_KEYDOWN, VK_APPS, 1}, {WM_KEYUP, VK_APPS, static_cast<LPARAM>(0xC0000001)}}},
    };
    view_.Show(SW_SHOWNORMAL);
    const HWND box = view_.Text1.Hwnd();
    for (const Route& route : routes) {
        SCOPED_TRACE(route.what);
        BYTE keys[256];
        ::GetKeyboardState(keys);
        keys[VK_SHIFT] = route.shift ? 0x80 : 0;
        ::SetKeyboardState(keys);
        menuWasOurs = false;
        const UINT_PTR timer = ::SetTimer(nullptr, 0, 200, LookAtTheMenuAndEndIt);
        for (const Message& m : route.messages) ::SendMessageW(box, m.msg, m.wp, m.lp);
        ::KillTimer(nullptr, timer);
        keys[VK_SHIFT] = 0;
        ::SetKeyboardState(keys);
        EXPECT_TRUE(menuWasOurs);
        EXPECT_EQ(view_.Text1.Text(), u"") << "the keys edit nothing";
    }
}

// With Debian's tools (tests/checksum-tools-check.sh): lists the tools wrote
// verify as correct through the window, and the lists we save of the same
// files are left for the tools to check.
TEST(ChecksumToolsWindowTest, ListsOfDebiansToolsAndOurs) {
    const char* made = std::getenv("HV_TOOLS_LISTS");
    const char* ours = std::getenv("HV_OUR_LISTS");
    if (!made || !ours) GTEST_SKIP() << "run by checksum-tools-check.sh";
    LanguageMode.clear();
    Common_MD5_View view;
    ASSERT_TRUE(view.Create());
    const std::u16string tools = BuildTreePath(made);
    // The names the script gave its files, as the tools' lists name them.
    const std::vector<std::u16string> names = {u"a b.txt", u"back\\slash.txt", u"sub dir/深 deep.dat",
                                               u"ü-é αβ.bin", u"校验 文件.txt"};
    for (const char16_t* listName : {u"MD5SUMS", u"tagged.sha1", u"SHA256SUMS"}) {
        SCOPED_TRACE(Utf8(listName));
        const std::u16string list = tools + u"\\" + listName;
        view.Text1.SetText(u"");
        view.Text1_OLEDragDrop({list});
        const std::u16string text = view.Text1.Text();
        std::u16string expected = Shown(u"校验文件：") + list + u"\r\n";
        for (const auto& name : names) expected += Shown(u"正确：") + name + u"\r\n";
        expected += Shown(u"校验结果：5 个正确") + u"\r\n\r\n";
        const std::size_t at = text.find(Shown(u"校验文件："));
        EXPECT_EQ(at == std::u16string::npos ? text : text.substr(at), expected);
    }

    // The same files reported and saved in every format, in the folder above them.
    const std::u16string folder = tools;
    view.Check3.SetValue(1);
    ASSERT_TRUE(PutTextOnClipboard(nullptr, kAbcSha256));
    view.CurrentFolder = folder;
    view.ReportFolder();
    EmptyTheClipboard(nullptr);
    int index = 0;
    view.SaveFile = [&](HWND, const std::u16string&, const std::u16string&, const std::u16string&, std::u16string& path,
                        int& filter) {
        filter = index;
        path = BuildTreePath(ours) + u"\\ours";
        return true;
    };
    for (index = 1; index <= 4; ++index) view.OnContextCommand(Common_MD5_View::kSaveChecksumListCommand);
    const std::u16string text = view.Text1.Text();
    EXPECT_EQ(text.find(Shown(u"保存失败")), std::u16string::npos) << Utf8(text);
    ::DestroyWindow(view.Hwnd());
    testing::PumpMessages();
}

}  // namespace
}  // namespace hv
