#include "script/Hanshift_Module.hpp"

#include <windows.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>

#include "hanshift/DamagedHanshift_win.hpp"
#include "runtime/ScopedWin.hpp"
#include "runtime/WideText_win.hpp"
#include "script/LanguageMode.hpp"
#include "script/Public_Functions_Module.hpp"
#include "tests/support/TestFiles_win.hpp"

namespace hv {
namespace {

using testing::BuildTreePath;
using testing::CopyFileTo;
using testing::RunProgram;
using testing::ScratchFolder;

std::string Utf8(const std::u16string& s) {
    std::string out(static_cast<std::size_t>(s.size() * 4 + 1), '\0');
    const int n = ::WideCharToMultiByte(CP_UTF8, 0, W(s), static_cast<int>(s.size()), out.data(),
                                        static_cast<int>(out.size()), nullptr, nullptr);
    out.resize(static_cast<std::size_t>(n));
    return out;
}

// The locale the test runs under, as Wine derives it from LC_ALL.
std::string UnixLocale() {
    const char* lc = std::getenv("LC_ALL");
    return lc ? lc : "";
}

TEST(SystemLanguageTest, FollowsTheSystemLocale) {
    struct Case {
        const char* locale;
        LCID lcid;
        std::u16string tag, mode;
    };
    const Case cases[] = {
        {"zh_TW.UTF-8", 0x0404, u"System_Chinese_FanTi", u"TAIWAN"},
        {"zh_CN.UTF-8", 0x0804, u"System_Chinese_JianTi", u"CHINESE"},
        {"en_US.UTF-8", 0x0409, u"System_English", u""},
        {"zh_HK.UTF-8", 0x0C04, u"", u""},
    };
    for (const auto& c : cases) {
        if (UnixLocale() != c.locale) continue;
        EXPECT_EQ(::GetSystemDefaultLCID(), c.lcid);
        EXPECT_EQ(GetSystemLanguage(), c.tag);
        LanguageMode.clear();
        ApplyLanguageModeRule();
        EXPECT_EQ(LanguageMode, c.mode);
        LanguageMode.clear();
        return;
    }
    GTEST_SKIP() << "no expectation for LC_ALL=" << UnixLocale();
}

TEST(ConvertGbToBig5Test, ConvertsThroughTheLibraryWhateverTheCodePage) {
    ASSERT_NE(::GetFileAttributesW(W(HanshiftLibraryPath())), INVALID_FILE_ATTRIBUTES)
        << "the test program lies in the distribution tree, beside Librarys";
    const std::pair<std::u16string, std::u16string> cases[] = {
        {u"", u""},
        {u"CRC32", u"CRC32"},
        {u"文件名称：", u"文件名稱："},
        {u"中国", u"中國"},
        {u"这是龙", u"這是龍"},
        {u"修改时间：2012-1-1 8:05:09", u"修改時間：2012-1-1 8:05:09"},
        {u"C:\\数据\\é😀\\报告.txt", u"C:\\數據\\é😀\\報告.txt"},  // what GB2312 cannot carry stays
        {u"\u3000", u"\u3000"},
        {u"∈", u"∈"},              // no Big5 counterpart: kept, not blanked
        {u"カタカナ", u"カタカナ"},  // Big5's kana rows decode only as private use: kept
        {u"Ж", u"Ж"},
        {u"臺灣", u"臺灣"},  // already Traditional
    };
    for (const auto& [in, out] : cases) {
        SCOPED_TRACE(Utf8(in));
        EXPECT_EQ(Utf8(ConvertGbToBig5(in)), Utf8(out));
    }
}

// Where the library is looked for depends on where the program lies, so the
// probe program is copied into folder layouts and run there.
class LibraryLayoutTest : public ::testing::Test {
protected:
    static std::u16string Probe() { return BuildTreePath(HV_PROBE_EXE); }
    static std::u16string RealLibrary() { return BuildTreePath(HV_DIST_DIR "/Librarys/hanshift.dll"); }
    static std::u16string PlantedLibrary() { return BuildTreePath(HV_PLANTED_DLL); }

    // "中国" through the probe at `program`, run in `currentFolder`.
    static std::string ConvertedBy(const std::u16string& program, const std::u16string& currentFolder) {
        const auto run = RunProgram(program, u"4E2D56FD", currentFolder);
        return run.output.substr(0, run.output.find_first_of("\r\n"));
    }

    ScratchFolder scratch_;
};

constexpr const char* kConverted = "4E2D570B";  // 中國
constexpr const char* kUnchanged = "4E2D56FD";  // 中国

// Both hold as well on Windows 7 without its 2011 loader update, where the
// older search rules stand in for the flags it lacks.
class OldLoader {
public:
    explicit OldLoader(bool old) : old_(old) {
        if (old_) ::SetEnvironmentVariableW(L"HV_PROBE_OLD_LOADER", L"1");
    }
    ~OldLoader() {
        if (old_) ::SetEnvironmentVariableW(L"HV_PROBE_OLD_LOADER", nullptr);
    }
    OldLoader(const OldLoader&) = delete;
    OldLoader& operator=(const OldLoader&) = delete;

private:
    bool old_;
};

TEST_F(LibraryLayoutTest, FindsTheLibraryInLibrarysBesideTheProgramFolder) {
    scratch_.MakeFolder(u"Tools");
    scratch_.MakeFolder(u"Tools\\Hashvane");
    scratch_.MakeFolder(u"Tools\\Librarys");
    CopyFileTo(Probe(), scratch_.Join(u"Tools\\Hashvane\\probe.exe"));
    CopyFileTo(RealLibrary(), scratch_.Join(u"Tools\\Librarys\\hanshift.dll"));
    for (const bool old : {false, true}) {
        SCOPED_TRACE(old ? "old loader" : "updated loader");
        const OldLoader loader(old);
        const std::string out = ConvertedBy(scratch_.Join(u"Tools\\Hashvane\\probe.exe"), scratch_.Path());
        EXPECT_EQ(out.substr(0, 8), kConverted) << out;
    }
}

TEST_F(LibraryLayoutTest, APlantedNamesakeIsNeverLoaded) {
    scratch_.MakeFolder(u"Hashvane");
    scratch_.MakeFolder(u"Elsewhere");
    const auto program = scratch_.Join(u"Hashvane\\probe.exe");
    CopyFileTo(Probe(), program);
    // No Librarys folder; namesakes in the current folder and beside the program.
    CopyFileTo(PlantedLibrary(), scratch_.Join(u"Elsewhere\\hanshift.dll"));
    CopyFileTo(PlantedLibrary(), scratch_.Join(u"Hashvane\\hanshift.dll"));
    for (const bool old : {false, true}) {
        SCOPED_TRACE(old ? "old loader" : "updated loader");
        const OldLoader loader(old);
        EXPECT_EQ(ConvertedBy(program, scratch_.Join(u"Elsewhere")), std::string(kUnchanged) + " -");
    }
}

TEST_F(LibraryLayoutTest, MissingLibraryLeavesTheTextUnchanged) {
    scratch_.MakeFolder(u"Hashvane");
    const auto program = scratch_.Join(u"Hashvane\\probe.exe");
    CopyFileTo(Probe(), program);
    EXPECT_EQ(ConvertedBy(program, scratch_.Path()), std::string(kUnchanged) + " -");
}

// A label and a path, in UTF-16 hex as the probe takes them, before and
// after a conversion that works: 打开 文件名称：C:\数据
constexpr const char* kSimplifiedLabels = "62535F00" "0020" "65874EF6540D79F0FF1A" "0043003A005C6570636E";
constexpr const char* kTraditionalLabels = "6253958B" "0020" "65874EF6540D7A31FF1A" "0043003A005C657864DA";

class BrokenLibraryTest : public LibraryLayoutTest {
protected:
    // The probe's output for two texts, with the library `placeLibrary`
    // writes in Librarys beside it; every layout in a folder of its own.
    static std::string ConvertedTwiceWith(const std::function<void(const std::u16string&)>& placeLibrary) {
        ScratchFolder layout;
        layout.MakeFolder(u"Tools");
        layout.MakeFolder(u"Tools\\Hashvane");
        layout.MakeFolder(u"Tools\\Librarys");
        const auto program = layout.Join(u"Tools\\Hashvane\\probe.exe");
        CopyFileTo(Probe(), program);
        placeLibrary(layout.Join(u"Tools\\Librarys\\hanshift.dll"));
        const std::u16string twice = U16(kSimplifiedLabels) + u" " + U16(kSimplifiedLabels);
        const auto run = RunProgram(program, twice, layout.Path());
        EXPECT_EQ(run.exitCode, 0u) << run.output;
        return run.output.substr(0, run.output.find_last_of(' '));
    }
    static std::u16string U16(const char* ascii) { return std::u16string(ascii, ascii + std::strlen(ascii)); }
};

TEST_F(BrokenLibraryTest, TheWholeLibraryConvertsBothTexts) {
    EXPECT_EQ(ConvertedTwiceWith([](const std::u16string& to) { CopyFileTo(RealLibrary(), to); }),
              std::string(kTraditionalLabels) + " " + kTraditionalLabels);
}

// A library that loads but cannot convert answers 0 and leaves the GB2312
// bytes as they were: read as Big5 they would be other characters altogether.
TEST_F(BrokenLibraryTest, ALibraryThatCannotConvertLeavesTheTextsExactlySimplified) {
    using testing::TableDamage;
    for (const TableDamage damage : {TableDamage::Renamed, TableDamage::Shortened, TableDamage::AddressPastImage,
                                     TableDamage::SizePastImage}) {
        SCOPED_TRACE(static_cast<int>(damage));
        EXPECT_EQ(ConvertedTwiceWith([damage](const std::u16string& to) {
                      testing::WriteDamagedCopy(RealLibrary(), to, damage);
                  }),
                  std::string(kSimplifiedLabels) + " " + kSimplifiedLabels);
    }
}

// A fault inside the library ends neither the program nor its texts, which
// stay as they were, also the next time.
TEST_F(BrokenLibraryTest, ALibraryThatFaultsLeavesTheProgramRunningAndTheTextsAlone) {
    EXPECT_EQ(ConvertedTwiceWith([](const std::u16string& to) { CopyFileTo(BuildTreePath(HV_FAULTING_DLL), to); }),
              std::string(kSimplifiedLabels) + " " + kSimplifiedLabels);
}

// The build's test drive Q: shows the program one level below a drive root
// (Q:\Tools gives Q:\Librarys) and at the root itself.
TEST_F(LibraryLayoutTest, ProgramNearADriveRoot) {
    if (::GetDriveTypeW(L"Q:\\") == DRIVE_NO_ROOT_DIR) GTEST_SKIP() << "no test drive Q:";
    // The drive root is shared by every test process: one at a time.
    ScopedFile guard(::CreateMutexW(nullptr, FALSE, L"Hashvane.TestDriveQ"));
    ::WaitForSingleObject(guard.Get(), 60000);
    const std::u16string tools = u"Q:\\Tools-" + U16(std::to_wstring(::GetCurrentProcessId()).c_str());
    const std::u16string atRoot = tools + u".exe";
    ::CreateDirectoryW(L"Q:\\Librarys", nullptr);
    ::CreateDirectoryW(W(tools), nullptr);
    CopyFileTo(RealLibrary(), u"Q:\\Librarys\\hanshift.dll");
    CopyFileTo(Probe(), tools + u"\\probe.exe");
    CopyFileTo(Probe(), atRoot);
    EXPECT_EQ(ConvertedBy(tools + u"\\probe.exe", u"Q:\\").substr(0, 8), kConverted);
    EXPECT_EQ(ConvertedBy(atRoot, u"Q:\\").substr(0, 8), kConverted);
    ::DeleteFileW(W(tools + u"\\probe.exe"));
    ::RemoveDirectoryW(W(tools));
    ::DeleteFileW(W(atRoot));
    ::DeleteFileW(L"Q:\\Librarys\\hanshift.dll");
    ::RemoveDirectoryW(L"Q:\\Librarys");
    ::ReleaseMutex(guard.Get());
}

}  // namespace
}  // namespace hv
