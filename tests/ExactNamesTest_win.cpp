// Names the system would rewrite on the way ("trail." to "trail", "sp " to
// "sp", "CON" and "aux.txt" to devices) each reach their own file in a folder
// report. Such names cannot be made through Windows' own calls without the
// prefix under test, so tests/exact-names-check.sh makes them from Linux and
// hands over their sizes and MD5 as Linux reads them.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <map>
#include <string>

#include "app/Common_MD5_View.hpp"
#include "tests/support/MainWindowFixture_win.hpp"
#include "tests/support/TestFiles_win.hpp"
#include "tests/support/TestSupport_win.hpp"

namespace hv {
namespace {

std::u16string Wide(const std::string& text) { return {text.begin(), text.end()}; }

struct Facts {
    std::u16string size, md5;
    bool operator==(const Facts&) const = default;
};

void PrintTo(const Facts& facts, std::ostream* out) {
    *out << std::string(facts.size.begin(), facts.size.end()) << " " << std::string(facts.md5.begin(), facts.md5.end());
}

// A block's text between `label` and the line's end.
std::u16string LineValue(const std::u16string& block, const std::u16string& label) {
    const std::size_t at = block.find(label);
    if (at == std::u16string::npos) return u"<none>";
    const std::size_t start = at + label.size();
    return block.substr(start, block.find(u"\r\n", start) - start);
}

using ExactNamesTest = testing::MainWindowFixture;

TEST_F(ExactNamesTest, EachFileOfANameTheSystemWouldRewriteHasItsOwnSizeAndDigests) {
    const char* folder = std::getenv("HV_EXACT_NAMES");
    const char* facts = std::getenv("HV_EXACT_NAMES_FACTS");
    if (!folder || !facts) GTEST_SKIP() << "run by tests/exact-names-check.sh";
    const std::u16string root = testing::BuildTreePath(folder);
    // "<md5> <size> <name relative to the folder>" lines.
    std::map<std::u16string, Facts> expected;
    std::ifstream lines(facts);
    for (std::string md5, size, name; lines >> md5 >> size && std::getline(lines, name);) {
        std::replace(name.begin(), name.end(), '/', '\\');
        std::transform(md5.begin(), md5.end(), md5.begin(), [](char c) { return static_cast<char>(std::toupper(c)); });
        expected[root + u"\\" + Wide(name.substr(1))] = {Wide(size) + u" 字节", Wide(md5)};
    }
    ASSERT_EQ(expected.size(), 8u);

    const std::u16string report = FolderReportOf(root);
    std::map<std::u16string, Facts> reported;
    std::size_t start = 0;
    for (std::size_t end; (end = report.find(u"\r\n\r\n", start)) != std::u16string::npos; start = end + 4) {
        const std::u16string block = report.substr(start, end - start + 2);
        reported[LineValue(block, u"文件名称：")] = {LineValue(block, u"文件大小："), LineValue(block, u"MD5值     ：")};
    }
    EXPECT_EQ(reported, expected);
}

}  // namespace
}  // namespace hv
