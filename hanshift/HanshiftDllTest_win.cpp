// hanshift.dll from the outside, as the program and any other caller see it:
// loaded by full path from the distribution tree, its exports called by name
// and by ordinal, its resources and version record read back. Nothing of the
// library's own sources is used here.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "hanshift/DamagedHanshift_win.hpp"
#include "tests/support/TestFiles_win.hpp"

namespace {

using hv::testing::VersionString;
using Convert = int(__stdcall*)(char*);

constexpr std::size_t kGBSize = 17672;
constexpr std::size_t kBig5Size = 29516;

// The build passes Unix paths; Wine shows the Unix root as drive Z:.
std::wstring WindowsPath(const std::string& path) {
    std::wstring out = path.size() > 0 && path[0] == '/' ? L"Z:" : L"";
    for (char c : path) out += c == '/' ? L'\\' : static_cast<wchar_t>(c);
    return out;
}

const std::wstring& DllPath() {
    static const std::wstring path = WindowsPath(HV_DIST_DIR "/Librarys/hanshift.dll");
    return path;
}

std::vector<std::uint8_t> ReadTable(const char* name) {
    std::ifstream in(std::filesystem::path(WindowsPath(std::string(HV_HANTABLE_DIR "/") + name)), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string Hex(const std::string& bytes) {
    std::string out;
    char buf[4];
    for (char c : bytes) {
        std::snprintf(buf, sizeof buf, "%02X ", static_cast<unsigned char>(c));
        out += buf;
    }
    return out;
}

class Library {
public:
    explicit Library(const std::wstring& path)
        : module_(LoadLibraryExW(path.c_str(), nullptr,
                                 LOAD_LIBRARY_SEARCH_DLL_LOAD_DIR | LOAD_LIBRARY_SEARCH_SYSTEM32)) {}
    ~Library() {
        if (module_ != nullptr) FreeLibrary(module_);
    }
    Library(const Library&) = delete;
    Library& operator=(const Library&) = delete;

    HMODULE Get() const { return module_; }
    Convert Export(LPCSTR nameOrOrdinal) const {
        return reinterpret_cast<Convert>(reinterpret_cast<void*>(GetProcAddress(module_, nameOrOrdinal)));
    }

private:
    HMODULE module_;
};

class HanshiftDllTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(dll_.Get(), nullptr) << "cannot load hanshift.dll, error " << GetLastError();
        gbToBig5_ = dll_.Export("GBToBig5");
        big5ToGB_ = dll_.Export("Big5ToGB");
        ASSERT_NE(gbToBig5_, nullptr);
        ASSERT_NE(big5ToGB_, nullptr);
    }

    Library dll_{DllPath()};
    Convert gbToBig5_ = nullptr;
    Convert big5ToGB_ = nullptr;
};

struct Result {
    std::string text;
    int count;
};

Result Call(Convert fn, std::string text) {
    const int count = fn(text.data());
    return {text, count};
}

TEST_F(HanshiftDllTest, ExportsByNameAndOrdinal) {
    EXPECT_EQ(dll_.Export(MAKEINTRESOURCEA(1)), big5ToGB_);
    EXPECT_EQ(dll_.Export(MAKEINTRESOURCEA(2)), gbToBig5_);
    EXPECT_EQ(dll_.Export(MAKEINTRESOURCEA(3)), nullptr);
    EXPECT_EQ(dll_.Export("_GBToBig5@4"), nullptr);
}

// Pushes the argument by hand, calls, and reports how far ESP moved: a
// stdcall callee removes its 4-byte argument, so the drift is 0. `before`
// lives in a register the callee must preserve, so a callee that does not
// also shows here.
int EspDriftAcrossCall(Convert fn, char* text, int& result) {
    std::uintptr_t before;
    int drift;
    asm volatile(
        "movl %%esp, %[before]\n\t"
        "pushl %[text]\n\t"
        "call *%[fn]\n\t"
        "movl %%esp, %%ecx\n\t"
        "subl %[before], %%ecx\n\t"
        "movl %[before], %%esp"
        : [before] "=&r"(before), "=a"(result), "=c"(drift)
        : [text] "r"(text), [fn] "r"(fn)
        : "edx", "memory", "cc");
    return drift;
}

TEST_F(HanshiftDllTest, CalleePopsItsArgument) {
    for (Convert fn : {gbToBig5_, big5ToGB_, dll_.Export(MAKEINTRESOURCEA(1)), dll_.Export(MAKEINTRESOURCEA(2))}) {
        std::string text = "A\xB0\xA1";  // a pair in both code sets
        int result = -1;
        EXPECT_EQ(EspDriftAcrossCall(fn, text.data(), result), 0);
        EXPECT_EQ(result, 2);
    }
}

// Every pair the scan takes, in one text, against the cells of the table
// files the DLL was built from: the embedded tables are those files, byte for
// byte, and each pair finds its own cell.
TEST_F(HanshiftDllTest, EveryPairTakesItsCellFromTheEmbeddedTable) {
    const auto gb = ReadTable("GB.tbl");
    const auto big5 = ReadTable("BIG5.tbl");
    ASSERT_EQ(gb.size(), kGBSize);
    ASSERT_EQ(big5.size(), kBig5Size);

    std::string gbText, gbExpected;
    for (int lead = 0xA1; lead <= 0xF7; ++lead) {
        for (int trail = 0xA1; trail <= 0xFE; ++trail) {
            const std::size_t index = static_cast<std::size_t>((lead - 0xA1) * 94 + (trail - 0xA1));
            gbText += {static_cast<char>(lead), static_cast<char>(trail)};
            gbExpected += {static_cast<char>(gb[2 * index]), static_cast<char>(gb[2 * index + 1])};
        }
    }
    const Result gbOut = Call(dll_.Export(MAKEINTRESOURCEA(2)), gbText);
    EXPECT_EQ(gbOut.count, static_cast<int>(gbText.size()));
    EXPECT_TRUE(gbOut.text == gbExpected);

    std::string big5Text, big5Expected;
    for (int lead = 0xA1; lead <= 0xFE; ++lead) {
        for (int trail = 0x40; trail <= 0xFE; ++trail) {
            if (trail > 0x7E && trail < 0xA1) continue;
            const int column = trail <= 0x7E ? trail - 0x40 : 63 + trail - 0xA1;
            const std::size_t index = static_cast<std::size_t>((lead - 0xA1) * 157 + column);
            big5Text += {static_cast<char>(lead), static_cast<char>(trail)};
            big5Expected += {static_cast<char>(big5[2 * index]), static_cast<char>(big5[2 * index + 1])};
        }
    }
    const Result big5Out = Call(dll_.Export(MAKEINTRESOURCEA(1)), big5Text);
    EXPECT_EQ(big5Out.count, static_cast<int>(big5Text.size()));
    EXPECT_TRUE(big5Out.text == big5Expected);
}

struct Case {
    bool gbToBig5;
    std::string input;
    std::string expected;
    int count;
};

TEST_F(HanshiftDllTest, ConvertsChineseText) {
    if (!HV_DLL_HAS_COMMITTED_TABLES) GTEST_SKIP() << "this DLL embeds tables from " HV_HANTABLE_DIR;
    const Case cases[] = {
        {true, "", "", 0},
        {true, "CRC32", "CRC32", 0},
        {true, "A\xB9\xFA", "A\xB0\xEA", 2},                // A国 -> A國
        {true, "\xD6\xD0\xB9\xFA", "\xA4\xA4\xB0\xEA", 4},  // 中国 -> 中國
        {true, "\xA1\xCA\xAA\xA1", "\xA1\x40\xA1\x40", 4},  // no counterpart: filler
        {true, "\xD6\xD0\xB9", "\xA4\xA4\xB9", 2},
        {true, "\xF8\xB0\xA1", "\xF8\xB0\xDA", 2},
        {false, "\xA4\xA4\xB0\xEA", "\xD6\xD0\xB9\xFA", 4},  // 中國 -> 中国
        {false, "\xA1\x7F\xA4\xA4", "\xA1\x7F\xD6\xD0", 2},
        {false, "\xFF\xA4\xA4", "\xFF\xD6\xD0", 2},
        {false, "", "", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(Hex(c.input));
        const Result out = Call(c.gbToBig5 ? gbToBig5_ : big5ToGB_, c.input);
        EXPECT_EQ(Hex(out.text), Hex(c.expected));
        EXPECT_EQ(out.count, c.count);
    }
}

// Each call holds its own table, so calls on several threads do not meet.
TEST_F(HanshiftDllTest, CallsRunOnSeveralThreadsAtOnce) {
    const std::string ascii(2000, 'A');
    std::string mixed;
    for (int i = 0; i < 500; ++i) mixed += "\xB0\xA1x";
    const Result once = Call(gbToBig5_, mixed);
    std::vector<int> failures(4, 0);
    std::vector<std::thread> threads;
    for (std::size_t t = 0; t < failures.size(); ++t) {
        threads.emplace_back([&, t] {
            for (int i = 0; i < 200; ++i) {
                const Result r = Call(t % 2 == 0 ? gbToBig5_ : big5ToGB_, t % 2 == 0 ? mixed : ascii);
                if (t % 2 == 0 ? (r.text != once.text || r.count != once.count) : (r.text != ascii || r.count != 0)) {
                    ++failures[t];
                }
            }
        });
    }
    for (auto& th : threads) th.join();
    EXPECT_EQ(once.count, 1000);
    EXPECT_EQ(failures, std::vector<int>(4, 0));
}

TEST_F(HanshiftDllTest, TablesAreLanguageNeutralResources) {
    const struct {
        const wchar_t* name;
        DWORD size;
    } tables[] = {{L"GB", kGBSize}, {L"BIG5", kBig5Size}};
    for (const auto& t : tables) {
        SCOPED_TRACE(testing::Message() << static_cast<char>(t.name[0]) << static_cast<char>(t.name[1]));
        const HRSRC found =
            FindResourceExW(dll_.Get(), L"HANTABLE", t.name, MAKELANGID(LANG_NEUTRAL, SUBLANG_NEUTRAL));
        ASSERT_NE(found, nullptr);
        EXPECT_EQ(SizeofResource(dll_.Get(), found), t.size);
    }
}

// Its version numbers are its own (tests/ReleaseTest_win.cpp).
TEST_F(HanshiftDllTest, VersionRecordNamesTheProduct) {
    DWORD ignored = 0;
    const DWORD size = GetFileVersionInfoSizeW(DllPath().c_str(), &ignored);
    ASSERT_GT(size, 0u);
    std::vector<BYTE> info(size);
    ASSERT_TRUE(GetFileVersionInfoW(DllPath().c_str(), 0, size, info.data()));
    EXPECT_TRUE(VersionString(info, L"ProductName") == L"Hashvane");
    EXPECT_TRUE(VersionString(info, L"FileVersion") == L"3.0.0.0");
    EXPECT_TRUE(VersionString(info, L"ProductVersion") == L"3.0.0.0");
    EXPECT_FALSE(VersionString(info, L"CompanyName").empty());
    EXPECT_FALSE(VersionString(info, L"FileDescription").empty());
}

// A copy of the DLL that holds the BIG5 table only: GBToBig5 finds nothing
// and leaves the text alone, Big5ToGB still converts. (The copy is written
// afresh with BIG5 alone: Wine's UpdateResource does not delete a resource.)
TEST(HanshiftDllMissingTableTest, CallReturnsZeroAndLeavesTheTextAlone) {
    hv::testing::ScratchFolder folder;
    const std::u16string copy16 = folder.Join(u"hanshift.dll");
    const std::wstring copy(copy16.begin(), copy16.end());
    ASSERT_TRUE(CopyFileW(DllPath().c_str(), copy.c_str(), TRUE));
    {
        const HMODULE original = LoadLibraryExW(DllPath().c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
        ASSERT_NE(original, nullptr);
        const HRSRC big5 = FindResourceW(original, L"BIG5", L"HANTABLE");
        ASSERT_NE(big5, nullptr);
        const HANDLE update = BeginUpdateResourceW(copy.c_str(), TRUE);
        ASSERT_NE(update, nullptr);
        EXPECT_TRUE(UpdateResourceW(update, L"HANTABLE", L"BIG5", MAKELANGID(LANG_NEUTRAL, SUBLANG_NEUTRAL),
                                    LockResource(LoadResource(original, big5)), SizeofResource(original, big5)));
        EXPECT_TRUE(EndUpdateResourceW(update, FALSE));
        FreeLibrary(original);
    }

    Result gb, big5;
    {
        Library stripped(copy);
        ASSERT_NE(stripped.Get(), nullptr);
        ASSERT_EQ(FindResourceW(stripped.Get(), L"GB", L"HANTABLE"), nullptr);
        gb = Call(stripped.Export("GBToBig5"), "A\xB9\xFA\xD6\xD0");
        big5 = Call(stripped.Export("Big5ToGB"), "A\xB0\xEA");
    }
    EXPECT_EQ(Hex(gb.text), Hex("A\xB9\xFA\xD6\xD0"));
    EXPECT_EQ(gb.count, 0);
    EXPECT_EQ(big5.count, 2);
}

// A table the library cannot trust is one it does not have: a renamed or
// shortened one, and one whose recorded place lies wholly or partly outside
// the mapped image (reading it would fault inside the scan). Each copy is
// loaded and called here, in this process, with no barrier around the call.
TEST(HanshiftDllDamagedTableTest, GBToBig5ReturnsZeroAndLeavesTheTextAlone) {
    using hv::testing::TableDamage;
    const std::pair<TableDamage, const char*> damages[] = {
        {TableDamage::Renamed, "renamed"},
        {TableDamage::Shortened, "one byte short"},
        {TableDamage::AddressPastImage, "address past the image"},
        {TableDamage::SizePastImage, "size past the image"},
    };
    const std::u16string real(DllPath().begin(), DllPath().end());
    for (const auto& [damage, what] : damages) {
        SCOPED_TRACE(what);
        hv::testing::ScratchFolder folder;
        const std::u16string copy16 = folder.Join(u"hanshift.dll");
        hv::testing::WriteDamagedCopy(real, copy16, damage);
        Library damaged(std::wstring(copy16.begin(), copy16.end()));
        ASSERT_NE(damaged.Get(), nullptr);
        const Result gb = Call(damaged.Export("GBToBig5"), "A\xB9\xFA\xD6\xD0");
        EXPECT_EQ(Hex(gb.text), Hex("A\xB9\xFA\xD6\xD0"));
        EXPECT_EQ(gb.count, 0);
        EXPECT_EQ(Call(damaged.Export("Big5ToGB"), "A\xB0\xEA").count, 2) << "the other table is whole";
    }
}

}  // namespace
