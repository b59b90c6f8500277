// Our lists against GNU coreutils' md5sum, sha1sum and sha256sum: we read the
// lists they write (plain and --tag) to the exact names and values, and they
// accept the lists we write (-c --strict). Skipped where a tool is missing.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "digest/checksums/ChecksumListReader.hpp"
#include "digest/checksums/ChecksumWrite.hpp"
#include "runtime/Utf8Text.hpp"

namespace hv {
namespace {

namespace fs = std::filesystem;

struct Tool {
    const char* program;
    const char* listName;
    ChecksumAlgorithm algorithm;
};

constexpr Tool kTools[] = {
    {"md5sum", "MD5SUMS", ChecksumAlgorithm::Md5},
    {"sha1sum", "SHA1SUMS", ChecksumAlgorithm::Sha1},
    {"sha256sum", "SHA256SUMS", ChecksumAlgorithm::Sha256},
};

// Names as a POSIX file system holds them (UTF-8 bytes), with the blanks,
// scripts and characters that need the escaped form.
const std::vector<std::string> kNames = {
    "a b.txt",
    "\xE6\xA0\xA1\xE9\xAA\x8C \xE6\x96\x87\xE4\xBB\xB6.txt",  // 校验 文件.txt
    "\xC3\xBC-\xC3\xA9 \xCE\xB1\xCE\xB2.bin",                  // ü-é αβ.bin
    "sub dir/\xE6\xB7\xB1 deep.dat",
    "back\\slash",
    "new\nline",
    "carriage\rreturn",
    " lead and trail ",
    "*star",
};

std::string Quoted(const std::string& s) {
    std::string out = "'";
    for (const char c : s) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

struct ShellRun {
    int status = -1;
    std::string output;
};

ShellRun Shell(const std::string& command) {
    ShellRun run;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return run;
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) run.output.append(buffer, n);
    run.status = pclose(pipe);
    return run;
}

bool HasProgram(const char* program) { return Shell(std::string("command -v ") + program + " >/dev/null 2>&1").status == 0; }

std::u16string Upper(std::string hex) {
    std::u16string out;
    for (const char c : hex) out += static_cast<char16_t>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
    return out;
}

class ChecksumToolsTest : public testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "hv-checksums-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        fs::create_directory(dir_ / "sub dir");
        for (std::size_t i = 0; i < kNames.size(); ++i) {
            std::ofstream(dir_ / kNames[i], std::ios::binary) << "content " << i << std::string(i * 100, 'x');
        }
    }
    void TearDown() override { fs::remove_all(dir_); }

    ShellRun InDir(const std::string& command) const { return Shell("cd " + Quoted(dir_.string()) + " && " + command); }

    // The tool's value of each file, read from standard input so that no
    // name is involved.
    std::vector<std::u16string> Values(const Tool& tool) const {
        std::vector<std::u16string> values;
        for (const std::string& name : kNames) {
            const ShellRun run = InDir(std::string(tool.program) + " < " + Quoted(name));
            EXPECT_EQ(run.status, 0);
            values.push_back(Upper(run.output.substr(0, run.output.find(' '))));
        }
        return values;
    }

    std::string AllNames() const {
        std::string names;
        for (const std::string& name : kNames) names += " " + Quoted(name);
        return names;
    }

    fs::path dir_;
};

std::vector<ChecksumEntry> ReadList(const std::string& bytes, std::optional<ChecksumAlgorithm> implied,
                                    std::size_t& unrecognised) {
    ChecksumListReader reader(implied);
    std::vector<ChecksumEntry> entries;
    // Chunks of 7 bytes cut lines, escapes and UTF-8 sequences everywhere.
    for (std::size_t at = 0; at < bytes.size(); at += 7) {
        const std::string_view chunk = std::string_view(bytes).substr(at, 7);
        reader.Feed(std::span(reinterpret_cast<const std::uint8_t*>(chunk.data()), chunk.size()));
        while (auto e = reader.Next()) entries.push_back(std::move(*e));
    }
    reader.Finish();
    while (auto e = reader.Next()) entries.push_back(std::move(*e));
    unrecognised = reader.UnrecognisedLines();
    return entries;
}

TEST_F(ChecksumToolsTest, ListsTheToolsWriteReadToTheExactNamesAndValues) {
    for (const Tool& tool : kTools) {
        SCOPED_TRACE(tool.program);
        if (!HasProgram(tool.program)) GTEST_SKIP() << tool.program << " is not installed";
        const std::vector<std::u16string> values = Values(tool);
        for (const char* form : {"", " --tag"}) {
            SCOPED_TRACE(form);
            const ShellRun list = InDir(std::string(tool.program) + form + " --" + AllNames());
            ASSERT_EQ(list.status, 0);
            for (const std::optional<ChecksumAlgorithm> implied : {std::optional(tool.algorithm), std::optional<ChecksumAlgorithm>()}) {
                std::size_t unrecognised = 0;
                const std::vector<ChecksumEntry> entries = ReadList(list.output, implied, unrecognised);
                EXPECT_EQ(unrecognised, 0u);
                ASSERT_EQ(entries.size(), kNames.size());
                for (std::size_t i = 0; i < kNames.size(); ++i) {
                    EXPECT_EQ(entries[i].name, DecodeUtf8Strict(kNames[i]));
                    EXPECT_EQ(entries[i].hex, values[i]);
                    EXPECT_EQ(entries[i].algorithm, tool.algorithm);
                    EXPECT_EQ(entries[i].line, i + 1);
                }
            }
        }
    }
}

TEST_F(ChecksumToolsTest, TheToolsAcceptTheListsWeWrite) {
    for (const Tool& tool : kTools) {
        SCOPED_TRACE(tool.program);
        if (!HasProgram(tool.program)) GTEST_SKIP() << tool.program << " is not installed";
        const std::vector<std::u16string> values = Values(tool);
        std::string list;
        for (std::size_t i = 0; i < kNames.size(); ++i) {
            const auto line = GnuListLine(values[i], *DecodeUtf8Strict(kNames[i]));
            ASSERT_TRUE(line);
            list += *line;
        }
        std::ofstream(dir_ / tool.listName, std::ios::binary) << list;
        const ShellRun check = InDir(std::string(tool.program) + " -c --strict " + tool.listName + " 2>&1");
        EXPECT_EQ(check.status, 0) << check.output;

        // One value changed: the tool really compared every line we wrote.
        std::string wrong = list;
        const std::size_t at = wrong.find('\n', wrong.size() / 2) + 1;
        wrong[at + (wrong[at] == '\\' ? 1 : 0)] ^= 1;
        std::ofstream(dir_ / tool.listName, std::ios::binary) << wrong;
        const ShellRun fails = InDir(std::string(tool.program) + " -c --strict " + tool.listName + " 2>&1");
        EXPECT_NE(fails.status, 0) << fails.output;
    }
}

}  // namespace
}  // namespace hv
