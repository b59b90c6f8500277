#pragma once
// What the window tests share beside their scratch files: the locale they run
// under and the files a report names (the clipboard is runtime/Clipboard_win.hpp's).
// A test that holds for one locale alone is registered for it alone: its
// suite's name ends in the locale (see hv_test's LOCALES in cmake/HvTargets.cmake).
#include <windows.h>

#include <string>
#include <vector>

namespace hv::testing {

// LC_ALL, as Wine took the system locale from it ("" when unset).
std::string CurrentLocale();
bool RunningUnder(const char* locale);

// The names of a report's blocks, in their order.
std::vector<std::u16string> NamesIn(const std::u16string& report);

// The lParam bits of a key's release: it was down, and is going up.
inline constexpr LPARAM kKeyUpBits = (1 << 30) | static_cast<LPARAM>(1u << 31);

// Shift and Ctrl as the thread's keyboard state has them, for the keys
// posted after.
void SetModifiers(bool shift, bool ctrl);
// A key pressed and released on `to` (the control that has the focus), as
// the keyboard posts it there; the program's loop takes it from the queue.
void PostKey(HWND to, WPARAM key, bool alt = false);

}  // namespace hv::testing
