#include "tests/support/TestSupport_win.hpp"

#include <cstdlib>

namespace hv::testing {

std::string CurrentLocale() {
    const char* lc = std::getenv("LC_ALL");
    return lc ? lc : "";
}

bool RunningUnder(const char* locale) { return CurrentLocale() == locale; }

std::vector<std::u16string> NamesIn(const std::u16string& report) {
    std::vector<std::u16string> names;
    const std::u16string label = u"文件名称：";
    for (std::size_t at = report.find(label); at != std::u16string::npos; at = report.find(label, at + 1)) {
        const std::size_t start = at + label.size();
        names.push_back(report.substr(start, report.find(u"\r\n", start) - start));
    }
    return names;
}

}  // namespace hv::testing
