// Paths on the command line: the real Hashvane.exe of the distribution tree,
// started with arguments as a user types them (or Explorer's "Send To" passes
// them), against the same items dropped on a main window of this process. The
// program's result box is read by report_reader, as tools/run reads it.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/Common_MD5_View.hpp"
#include "digest/folderwalk/FolderFiles.hpp"
#include "runtime/WideText_win.hpp"
#include "script/LanguageMode.hpp"
#include "tests/support/MainWindowFixture_win.hpp"
#include "tests/support/TestFiles_win.hpp"

namespace hv {
namespace {

using testing::BuildTreePath;
using testing::PatternBytes;
using testing::ScratchFolder;

std::u16string FromUtf8(const std::string& bytes) {
    if (bytes.empty()) return {};
    const int size = ::MultiByteToWideChar(CP_UTF8, 0, bytes.data(), static_cast<int>(bytes.size()), nullptr, 0);
    std::wstring text(static_cast<std::size_t>(size), L'\0');
    ::MultiByteToWideChar(CP_UTF8, 0, bytes.data(), static_cast<int>(bytes.size()), text.data(), size);
    return U16(text.c_str(), text.size());
}

class CommandLineTest : public testing::MainWindowFixture {
protected:
    void SetUp() override {
        MainWindowFixture::SetUp();
        scratch_.Write(u"a.txt", {'a'});
        scratch_.Write(u"b.bin", PatternBytes(5000));
        scratch_.MakeFolder(u"folder");
        scratch_.Write(u"folder\\1", {});
        scratch_.Write(u"folder\\2", PatternBytes(10));
        scratch_.MakeFolder(u"数据 文件");
        scratch_.Write(u"数据 文件\\报告 一.txt", PatternBytes(3));
    }

    // The result box of Hashvane.exe started in the scratch folder with `typed`.
    std::u16string ProgramReportOf(const std::u16string& typed) {
        const auto program = BuildTreePath(HV_DIST_DIR "/Hashvane/Hashvane.exe");
        const testing::ProgramRun run =
            testing::RunProgram(BuildTreePath(HV_REPORT_READER), u"\"" + program + u"\" " + typed, scratch_.Path());
        EXPECT_EQ(run.exitCode, 0u) << run.output;
        return FromUtf8(run.output);
    }
    // The result box after `paths` were dropped on it.
    std::u16string DropReportOf(const std::vector<std::u16string>& paths) {
        view_.Text1.SetText(u"");
        ::PostMessageW(view_.Text1.Hwnd(), WM_DROPFILES, reinterpret_cast<WPARAM>(testing::ShellDrop(paths)), 0);
        testing::PumpMessages();
        return view_.Text1.Text();
    }
};

TEST_F(CommandLineTest, EachArgumentIsReportedAsADropOfItWouldBe) {
    struct Case {
        const char* what;
        std::u16string typed;                 // relative paths are taken from the scratch folder
        std::vector<std::u16string> dropped;  // inside the scratch folder
        std::vector<std::u16string> named;    // the files the blocks name, in order
    };
    const std::u16string whole = scratch_.Path() + u"\\";
    const Case cases[] = {
        {"a file, relative", u"a.txt", {u"a.txt"}, {u"a.txt"}},
        {"a folder, relative", u"folder", {u"folder"}, {u"folder\\1", u"folder\\2"}},
        {"two files, one of them whole", u"a.txt \"" + whole + u"b.bin\"", {u"a.txt", u"b.bin"}, {u"a.txt", u"b.bin"}},
        {"a path that names nothing", u"names-nothing", {u"names-nothing"}, {u"names-nothing"}},
        {"blanks and Chinese, quoted", u"\"数据 文件\\报告 一.txt\"", {u"数据 文件\\报告 一.txt"},
         {u"数据 文件\\报告 一.txt"}},
        {"a quoted folder ending in a backslash", u"\"folder\\\"", {u"folder"}, {u"folder\\1", u"folder\\2"}},
        {"the same, blanks and Chinese", u"\"数据 文件\\\"", {u"数据 文件"}, {u"数据 文件\\报告 一.txt"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::u16string> dropped;
        for (const auto& name : c.dropped) dropped.push_back(whole + name);
        const std::u16string expected = DropReportOf(dropped);
        std::size_t at = 0;
        for (const auto& name : c.named) {
            at = expected.find(u"文件名称：" + whole + name + u"\r\n", at);
            ASSERT_NE(at, std::u16string::npos);
        }
        EXPECT_EQ(ProgramReportOf(c.typed), expected);
    }
}

}  // namespace
}  // namespace hv
