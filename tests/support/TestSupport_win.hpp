#pragma once
// What the window tests share beside their scratch files: the locale they run
// under and the files a report names (the clipboard is runtime/Clipboard_win.hpp's).
// A test that holds for one locale alone is registered for it alone: its
// suite's name ends in the locale (see hv_test's LOCALES in cmake/HvTargets.cmake).
#include <string>
#include <vector>

namespace hv::testing {

// LC_ALL, as Wine took the system locale from it ("" when unset).
std::string CurrentLocale();
bool RunningUnder(const char* locale);

// The names of a report's blocks, in their order.
std::vector<std::u16string> NamesIn(const std::u16string& report);

}  // namespace hv::testing
