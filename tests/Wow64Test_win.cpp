// System32 as a 32-bit program on 64-bit Windows must see it: the files the
// user named, not the SysWOW64 copies the system would redirect it to. Runs in
// the build's WoW64 prefix (tests/wow64-check.sh), which hands over the MD5
// of every file concerned as Linux reads it in the prefix.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cwctype>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "app/Common_MD5_View.hpp"
#include "runtime/WideText_win.hpp"
#include "tests/support/MainWindowFixture_win.hpp"
#include "tests/support/TestSupport_win.hpp"

namespace hv {
namespace {

using testing::NamesIn;

std::u16string Lower(std::u16string text) {
    for (char16_t& c : text) c = static_cast<char16_t>(std::towlower(c));
    return text;
}

std::string Ascii(const std::u16string& text) { return {text.begin(), text.end()}; }

std::u16string Upper(std::u16string text) {
    for (char16_t& c : text) c = static_cast<char16_t>(std::towupper(c));
    return text;
}

// "md5  windows/system32/x.dll" lines (md5sum's, names relative to drive C)
// as MD5 by lowercase Windows path.
std::map<std::u16string, std::u16string> DigestsFromLinux() {
    std::map<std::u16string, std::u16string> digests;
    const char* file = std::getenv("HV_WOW64_DIGESTS");
    if (!file) return digests;
    std::ifstream lines(file);
    for (std::string line; std::getline(lines, line);) {
        if (line.size() < 35) continue;
        std::string name = line.substr(34);
        std::replace(name.begin(), name.end(), '/', '\\');
        digests[Lower(u"c:\\" + std::u16string(name.begin(), name.end()))] =
            Upper(std::u16string(line.begin(), line.begin() + 32));
    }
    return digests;
}

// The MD5 line's value of each block, by the block's lowercase name.
std::map<std::u16string, std::u16string> Md5sIn(const std::u16string& report) {
    std::map<std::u16string, std::u16string> md5s;
    const std::u16string label = u"MD5值     ：";
    std::size_t start = 0;
    for (std::size_t end; (end = report.find(u"\r\n\r\n", start)) != std::u16string::npos; start = end + 4) {
        const std::u16string block = report.substr(start, end - start + 2);
        const std::vector<std::u16string> names = NamesIn(block);
        const std::size_t at = block.find(label);
        if (names.size() == 1) md5s[Lower(names[0])] = at == std::u16string::npos ? u"" : block.substr(at + label.size(), 32);
    }
    return md5s;
}

class Wow64Test : public testing::MainWindowFixture {
protected:
    void SetUp() override {
        digests_ = DigestsFromLinux();
        if (digests_.empty()) GTEST_SKIP() << "run by tests/wow64-check.sh in the WoW64 prefix";
        MainWindowFixture::SetUp();
        wchar_t windows[MAX_PATH];
        const UINT n = ::GetWindowsDirectoryW(windows, MAX_PATH);
        ASSERT_GT(n, 0u);
        system32_ = U16(windows, n) + u"\\system32";
    }
    // Linux's MD5 of a file of the prefix, by its Windows path.
    std::u16string LinuxMd5(const std::u16string& path) const {
        const auto found = digests_.find(Lower(path));
        return found == digests_.end() ? u"<not given>" : found->second;
    }

    std::map<std::u16string, std::u16string> digests_;
    std::u16string system32_;
};

// kernel32.dll lies in both folders with different bytes; services.exe only
// in the 64-bit one, which the redirection would make look missing.
TEST_F(Wow64Test, FilesNamedUnderSystem32AreTheSystem32Copies) {
    const std::u16string kernel = system32_ + u"\\kernel32.dll";
    const std::u16string wowKernel = Lower(kernel).replace(Lower(kernel).find(u"system32"), 8, u"syswow64");
    ASSERT_NE(LinuxMd5(kernel), LinuxMd5(wowKernel)) << "the two copies must differ for the case to tell";
    for (const std::u16string& path : {kernel, system32_ + u"\\services.exe"}) {
        SCOPED_TRACE(Ascii(path));
        view_.Text1.SetText(u"");
        const std::u16string block = ReportOf(path);
        EXPECT_NE(block.find(u"文件名称：" + path + u"\r\n文件大小："), std::u16string::npos) << "found, not missing";
        EXPECT_EQ(Md5sIn(block)[Lower(path)], LinuxMd5(path));
    }
    CheckAll();  // the version line read from the 64-bit file too
    view_.Text1.SetText(u"");
    const std::u16string versioned = ReportOf(kernel);
    EXPECT_NE(versioned.find(u"\r\n文件版本：V"), std::u16string::npos) << Ascii(versioned);
}

// A System32 folder has no SysWOW64 twin here: every one of its files, read
// from the folder named.
TEST_F(Wow64Test, AFolderReportOfASystem32FolderHasEveryFile) {
    const std::u16string drivers = Lower(system32_ + u"\\drivers\\");
    std::map<std::u16string, std::u16string> expected;
    for (const auto& [path, md5] : digests_)
        if (path.rfind(drivers, 0) == 0) expected[path] = md5;
    ASSERT_GE(expected.size(), 5u);
    EXPECT_EQ(Md5sIn(FolderReportOf(system32_ + u"\\drivers")), expected);
}

// A list naming System32 files verifies against the 64-bit files.
TEST_F(Wow64Test, AChecksumListNamingSystem32FilesVerifies) {
    const std::u16string kernel = system32_ + u"\\kernel32.dll";
    const std::u16string services = system32_ + u"\\services.exe";
    std::string lines;
    for (const std::u16string& path : {kernel, services}) {
        const std::u16string md5 = Lower(LinuxMd5(path));
        lines += Ascii(md5) + " *" + Ascii(path) + "\n";
    }
    const std::u16string list = scratch_.Write(u"system.md5", std::vector<std::uint8_t>(lines.begin(), lines.end()));
    view_.Text1_OLEDragDrop({list});
    const std::u16string text = view_.Text1.Text();
    EXPECT_NE(text.find(u"校验文件：" + list + u"\r\n正确：" + kernel + u"\r\n正确：" + services +
                        u"\r\n校验结果：2 个正确\r\n"),
              std::u16string::npos);
}

}  // namespace
}  // namespace hv
