// Our lists against GNU coreutils' md5sum, sha1sum, sha256sum, sha384sum and
// sha512sum: we read the lists they write (plain and --tag) to the exact
// names and values, they accept the lists we write (-c --strict), and where
// a tool checks a list of another form or with hostile names, we read the
// entries it checks. Skipped where a tool is missing.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "digest/checksums/ChecksumListReader.hpp"
#include "digest/checksums/ChecksumReport.hpp"
#include "digest/checksums/ChecksumWrite.hpp"
#include "runtime/Utf8Text.hpp"

namespace hv {
namespace {

namespace fs = std::filesystem;

// Ties a program to the algorithm our reader must report for its lists. The tests that have a tool
// check our own list write it under listName in the test's directory.
struct Tool {
    const char* program;
    const char* listName;
    ChecksumAlgorithm algorithm;
};

constexpr Tool kTools[] = {
    {"md5sum", "MD5SUMS", ChecksumAlgorithm::Md5},          {"sha1sum", "SHA1SUMS", ChecksumAlgorithm::Sha1},
    {"sha256sum", "SHA256SUMS", ChecksumAlgorithm::Sha256}, {"sha384sum", "SHA384SUMS", ChecksumAlgorithm::Sha384},
    {"sha512sum", "SHA512SUMS", ChecksumAlgorithm::Sha512},
};

// An algorithm without a row, such as Crc32, gets the md5sum row, so the reference is valid for
// any argument and lives as long as the program.
const Tool& ToolFor(ChecksumAlgorithm algorithm) {
    for (const Tool& tool : kTools)
        if (tool.algorithm == algorithm) return tool;
    return kTools[0];
}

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

// Inside single quotes the shell takes every byte as it is, line feeds and backslashes included.
// Only a quote needs care: it closes the text, adds an escaped quote and opens the text again, so
// a'b becomes 'a'\''b'.
std::string Quoted(const std::string& s) {
    std::string out = "'";
    for (const char c : s) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

// The status stays -1 when the command could not be started, so a failed start is not taken for
// success.
struct ShellRun {
    int status = -1;
    std::string output;
};

// Gathers standard output only; a caller that wants the messages too adds 2>&1 to the command. The
// status is what pclose gives, a wait status and not the plain exit code, so the tests compare it
// with zero and nothing else.
ShellRun Shell(const std::string& command) {
    ShellRun run;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return run;
    char buffer[4096];
    // Reads to the end before pclose, so a command with much output can finish writing. The buffer
    // has no terminator, hence the append by count.
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) run.output.append(buffer, n);
    run.status = pclose(pipe);
    return run;
}

// "command -v" is the shell's own lookup and fails for a program it cannot find. Its output is
// thrown away, as the status alone answers the question.
bool HasProgram(const char* program) { return Shell(std::string("command -v ") + program + " >/dev/null 2>&1").status == 0; }

// The tools print lower-case digits while our reader gives upper-case ones, so the tools' values
// are raised before the two are compared.
std::u16string Upper(std::string hex) {
    std::u16string out;
    for (const char c : hex) out += static_cast<char16_t>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
    return out;
}

// Gives each test a fresh directory with one file per entry of kNames. The tools run inside it, so
// the names in their lists are the very strings of kNames, without a path before them.
class ChecksumToolsTest : public testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "hv-checksums-XXXXXX").string();
        // mkdtemp writes the real name over the X's in place, so it needs a string it may change,
        // and `pattern` is the directory's path only after this call.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        // One of kNames lies in this folder, and an ofstream does not create missing folders, so
        // it must exist before the loop.
        fs::create_directory(dir_ / "sub dir");
        for (std::size_t i = 0; i < kNames.size(); ++i) {
            // Number and length differ from file to file (file 0 has no x, file 3 has 300), so a
            // value paired with the wrong name shows up. The temporary stream closes at the end of
            // the statement, before a tool reads the file.
            std::ofstream(dir_ / kNames[i], std::ios::binary) << "content " << i << std::string(i * 100, 'x');
        }
    }
    void TearDown() override { fs::remove_all(dir_); }

    // The "&&" keeps the command from running in another directory when the cd fails.
    ShellRun InDir(const std::string& command) const { return Shell("cd " + Quoted(dir_.string()) + " && " + command); }

    // The tool's value of each file, read from standard input so that no
    // name is involved.
    std::vector<std::u16string> Values(const Tool& tool) const {
        std::vector<std::u16string> values;
        for (const std::string& name : kNames) {
            const ShellRun run = InDir(std::string(tool.program) + " < " + Quoted(name));
            EXPECT_EQ(run.status, 0);
            // For standard input a tool prints the value, blanks and "-", so everything before the
            // first blank is the value. No name is printed that could bring in the escaped form's
            // leading backslash.
            values.push_back(Upper(run.output.substr(0, run.output.find(' '))));
        }
        return values;
    }

    // Each name brings its own leading blank, so the result can be put straight after "--". The
    // order is that of kNames, which lets the tests match entries to names by index.
    std::string AllNames() const {
        std::string names;
        for (const std::string& name : kNames) names += " " + Quoted(name);
        return names;
    }

    fs::path dir_;
};

// Takes out the ready entries after each chunk and once more after Finish. The count of
// unrecognised lines is read last, when the whole list has been through the reader.
std::vector<ChecksumEntry> ReadList(const std::string& bytes, std::optional<ChecksumAlgorithm> implied,
                                    std::size_t& unrecognised) {
    ChecksumListReader reader(implied);
    std::vector<ChecksumEntry> entries;
    // Chunks of 7 bytes cut lines, escapes and UTF-8 sequences everywhere.
    for (std::size_t at = 0; at < bytes.size(); at += 7) {
        // substr stops at the end of the text, so the last chunk may be shorter: 16 bytes go in as
        // 7, 7 and 2.
        const std::string_view chunk = std::string_view(bytes).substr(at, 7);
        reader.Feed(std::span(reinterpret_cast<const std::uint8_t*>(chunk.data()), chunk.size()));
        while (auto e = reader.Next()) entries.push_back(std::move(*e));
    }
    // Tells the reader that no more bytes follow. A last line without a line feed, as in the "a
    // lone cr" case below, must still give its entry.
    reader.Finish();
    while (auto e = reader.Next()) entries.push_back(std::move(*e));
    unrecognised = reader.UnrecognisedLines();
    return entries;
}

// Each list is read twice, with the algorithm implied and without. In the second reading a plain
// line offers only its value to tell the algorithm by, 32 digits for MD5 or 64 for SHA-256, while
// a --tag line names it.
TEST_F(ChecksumToolsTest, ListsTheToolsWriteReadToTheExactNamesAndValues) {
    for (const Tool& tool : kTools) {
        SCOPED_TRACE(tool.program);
        // The skip leaves the whole test, so the tools after a missing one in kTools are not tried
        // either.
        if (!HasProgram(tool.program)) GTEST_SKIP() << tool.program << " is not installed";
        const std::vector<std::u16string> values = Values(tool);
        for (const char* form : {"", " --tag"}) {
            SCOPED_TRACE(form);
            // The "--" ends the options, so what follows can only be taken as file names.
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
                    // Lines count from 1. A name with a line feed is written escaped and takes one
                    // line like the others, so entry i stands on line i + 1.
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
            // Decoding cannot fail here, as kNames holds valid UTF-8. The upper-case value is
            // lowered again by GnuListLine.
            const auto line = GnuListLine(values[i], *DecodeUtf8Strict(kNames[i]));
            ASSERT_TRUE(line);
            list += *line;
        }
        std::ofstream(dir_ / tool.listName, std::ios::binary) << list;
        // Without --strict a badly formed line only brings a warning, and the exit status could
        // still be 0.
        const ShellRun check = InDir(std::string(tool.program) + " -c --strict " + tool.listName + " 2>&1");
        EXPECT_EQ(check.status, 0) << check.output;

        // One value changed: the tool really compared every line we wrote.
        std::string wrong = list;
        // A line feed inside a name is escaped, so each raw one ends a line. The first one from
        // the middle on is therefore followed by the start of a later line, whose value comes
        // first.
        const std::size_t at = wrong.find('\n', wrong.size() / 2) + 1;
        // Steps over the backslash that opens an escaped line, then flips the lowest bit of the
        // first digit. '8' becomes '9', another value; 'a' becomes a backtick, which is no digit,
        // and then --strict fails the line instead.
        wrong[at + (wrong[at] == '\\' ? 1 : 0)] ^= 1;
        std::ofstream(dir_ / tool.listName, std::ios::binary) << wrong;
        const ShellRun fails = InDir(std::string(tool.program) + " -c --strict " + tool.listName + " 2>&1");
        EXPECT_NE(fails.status, 0) << fails.output;
    }
}

// The names `program -c` checked in the list at `listPath`, in its order,
// from its report lines ("<name>: OK", "<name>: FAILED open or read"; a
// name it escaped starts its line with "\\").
std::vector<std::string> ToolChecked(const ShellRun& run) {
    std::vector<std::string> names;
    std::size_t at = 0;
    while (at < run.output.size()) {
        // A last line without a line feed ends at the end of the output; `at` then lands past the
        // end and the loop stops.
        const std::size_t end = std::min(run.output.find('\n', at), run.output.size());
        std::string line = run.output.substr(at, end - at);
        at = end + 1;
        // At most one verdict is cut off, and only from the end, so a file named "x: OK" keeps its
        // own ": OK". A line without a verdict stays whole and shows up as a wrong name in the
        // comparison.
        for (const char* verdict : {": OK", ": FAILED open or read", ": FAILED"}) {
            if (line.ends_with(verdict)) {
                line.resize(line.size() - std::string_view(verdict).size());
                break;
            }
        }
        // Undoes the escapes after the verdict is gone. "n" and "r" behind a backslash become LF
        // and CR, another character stands for itself, and a backslash at the very end is kept.
        if (line.starts_with('\\')) {
            std::string plain;
            for (std::size_t i = 1; i < line.size(); ++i) {
                if (line[i] == '\\' && i + 1 < line.size()) {
                    ++i;
                    plain += line[i] == 'n' ? '\n' : line[i] == 'r' ? '\r' : line[i];
                } else {
                    plain += line[i];
                }
            }
            line = plain;
        }
        names.push_back(line);
    }
    return names;
}

// Names go back to UTF-8 to be compared with the tool's bytes. The unrecognised count is dropped,
// because the clear-signed list has lines that are no entries.
std::vector<std::string> OurNames(const std::string& list, std::optional<ChecksumAlgorithm> implied) {
    std::size_t unrecognised = 0;
    std::vector<std::string> names;
    for (const ChecksumEntry& e : ReadList(list, implied, unrecognised)) names.push_back(*EncodeUtf8Strict(e.name));
    return names;
}

// These five have the right length for their algorithm: 32, 40, 64, 96 and 128 digits. Whether
// they match a file plays no part, as the lists below are compared by name only.
const std::string kMd5Hex = "d41d8cd98f00b204e9800998ecf8427e";
const std::string kSha1Hex = "da39a3ee5e6b4b0d3255bfef95601890afd80709";
const std::string kSha256Hex = "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855";
const std::string kSha384Hex =
    "38b060a751ac96384cd9327eb1b1e36a21fdb71114be07434c0cc7bf63f6e1da274edebfe76f65fbd51ad2f14898b95b";
const std::string kSha512Hex =
    "cf83e1357eefb8bdf1542850d66d8007d620e4050b5715dc83f4a921d36ce9ce47d0d13c5d85f2b0ff8318d2877eec2f63b931bd47417a81a5"
    "38327af927da3e";

// Lists of each form a tool checks: we read the very entries it checks,
// whether the list's name implies the algorithm or not.
TEST_F(ChecksumToolsTest, WeReadTheEntriesTheToolsCheckInEachForm) {
    using A = ChecksumAlgorithm;
    // `names` is what both the tool and our reader must give. In the first case the opening line
    // has one blank before its name, which sets the form for the rest: in "  b" the second blank
    // belongs to the name, and so does the star in " *c". In the second case the opening line is
    // marked, so "  b" is just "b".
    const struct {
        const char* what;
        A algorithm;
        std::string list;
        std::vector<std::string> names;
    } cases[] = {
        {"one blank first, then names with a blank and a star",
         A::Md5,
         kMd5Hex + " a\n" + kMd5Hex + "  b\n" + kMd5Hex + " *c\n",
         {"a", " b", "*c"}},
        {"marked first", A::Md5, kMd5Hex + " *a\n" + kMd5Hex + "  b\n", {"a", "b"}},
        {"openssl md5", A::Md5, "MD5(f)= " + kMd5Hex + "\nMD5(g h)= " + kMd5Hex + "\n", {"f", "g h"}},
        {"openssl sha1", A::Sha1, "SHA1(f)= " + kSha1Hex + "\n", {"f"}},
        {"openssl sha256", A::Sha256, "SHA256(f)= " + kSha256Hex + "\n", {"f"}},
        {"openssl sha512", A::Sha512, "SHA512(f)= " + kSha512Hex + "\n", {"f"}},
        {"gnu sha384", A::Sha384, kSha384Hex + "  x.iso\n", {"x.iso"}},
        {"bsd sha512", A::Sha512, "SHA512 (x.iso) = " + kSha512Hex + "\n", {"x.iso"}},
        {"cr lf line ends", A::Md5, kMd5Hex + "  a\r\n" + kMd5Hex + "  b\r\n", {"a", "b"}},
        {"a lone cr is the name's", A::Md5, kMd5Hex + "  cr\rname.bin\n" + kMd5Hex + "  cr", {"cr\rname.bin", "cr"}},
        {"a forged result line",
         A::Sha256,
         "\\" + kSha256Hex + "  evil\\n\xE6\xAD\xA3\xE7\xA1\xAE\xEF\xBC\x9Asetup.exe\n",
         {"evil\n\xE6\xAD\xA3\xE7\xA1\xAE\xEF\xBC\x9Asetup.exe"}},
        {"a clear-signed list",
         A::Sha256,
         "-----BEGIN PGP SIGNED MESSAGE-----\nHash: SHA256\n\n" + kSha256Hex + "  one.iso\nSHA256 (two.iso) = " +
             kSha256Hex + "\n-----BEGIN PGP SIGNATURE-----\n\niQEzBAEBCAAdFiEE\n-----END PGP SIGNATURE-----\n",
         {"one.iso", "two.iso"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Tool& tool = ToolFor(c.algorithm);
        if (!HasProgram(tool.program)) GTEST_SKIP() << tool.program << " is not installed";
        std::ofstream(dir_ / "list", std::ios::binary) << c.list;
        // The listed files do not exist, so the tool reports them as failed and its status is of
        // no use. Its messages go to standard error and are dropped, which leaves the report lines
        // to take names from.
        EXPECT_EQ(ToolChecked(InDir(std::string(tool.program) + " -c list 2>/dev/null")), c.names);
        EXPECT_EQ(OurNames(c.list, c.algorithm), c.names);
        EXPECT_EQ(OurNames(c.list, std::nullopt), c.names);
    }
}

// Files whose names hold what could break or disguise a line: the tool and
// we check the same files, and each of our result lines is one line.
TEST_F(ChecksumToolsTest, HostileNamesAreTheToolsAndOneLineEach) {
    const Tool& tool = ToolFor(ChecksumAlgorithm::Sha256);
    if (!HasProgram(tool.program)) GTEST_SKIP() << tool.program << " is not installed";
    const std::vector<std::string> names = {
        "evil\n\xE6\xAD\xA3\xE7\xA1\xAE\xEF\xBC\x9Asetup.exe",    // evil LF 正确：setup.exe
        "x\r\n\xE6\xA0\xA1\xE9\xAA\x8C\xE7\xBB\x93\xE6\x9E\x9C",  // x CR LF 校验结果
        "invoice\xE2\x80\xAE"
        "fdp.exe",              // U+202E
        "line\xE2\x80\xA8sep",  // U+2028
        "tab\tesc\x1B[2Jdel\x7F",
        "c1\xC2\x85next",                    // U+0085
        "isolate\xE2\x81\xA6x\xE2\x81\xA9",  // U+2066, U+2069
        "back\\slash\nline",
    };
    std::string list;
    for (const std::string& name : names) {
        // All files have the same content, so their values are equal and only the names can tell
        // the entries apart.
        std::ofstream(dir_ / name, std::ios::binary) << "same";
        // The first 64 characters of the output are the SHA-256 value.
        list += *GnuListLine(Upper(InDir(std::string(tool.program) + " < " + Quoted(name)).output.substr(0, 64)),
                             *DecodeUtf8Strict(name));
    }
    std::ofstream(dir_ / tool.listName, std::ios::binary) << list;
    const ShellRun check = InDir(std::string(tool.program) + " -c --strict " + tool.listName + " 2>/dev/null");
    // Success means that each name in our list led the tool to an existing file.
    EXPECT_EQ(check.status, 0);
    EXPECT_EQ(ToolChecked(check), names);
    EXPECT_EQ(OurNames(list, tool.algorithm), names);

    std::size_t unrecognised = 0;
    for (const ChecksumEntry& e : ReadList(list, tool.algorithm, unrecognised)) {
        const std::u16string line = EntryResultLine(EntryResult::Correct, e.name);
        SCOPED_TRACE(*EncodeUtf8Strict(line));
        // The first of these characters must be the CR of the line's own CR LF, two places before
        // the end. If one from the name came through raw, it would be found earlier.
        EXPECT_EQ(line.find_first_of(u"\r\n\t\x1B\x7F\u0085\u2028\u202E\u2066\u2069"), line.size() - 2);
    }
}

}  // namespace
}  // namespace hv
