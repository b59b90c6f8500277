/*
 * Reads the locale and a report's file names for the window tests, and gives a control its
 * modifier state and key messages through the thread's keyboard state and the window's queue.
 */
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
        // With no CR LF after the name the count wraps to a huge value, and substr takes the rest
        // of the report.
        names.push_back(report.substr(start, report.find(u"\r\n", start) - start));
    }
    return names;
}

void SetModifiers(bool shift, bool ctrl) {
    // The whole table is read first, since SetKeyboardState writes all 256 keys back.
    BYTE keys[256];
    ::GetKeyboardState(keys);
    keys[VK_SHIFT] = shift ? 0x80 : 0;
    keys[VK_CONTROL] = ctrl ? 0x80 : 0;
    ::SetKeyboardState(keys);
}

void PostKey(HWND to, WPARAM key, bool alt) {
    constexpr LPARAM kAltDown = 1 << 29;
    const UINT down = alt ? WM_SYSKEYDOWN : WM_KEYDOWN, up = alt ? WM_SYSKEYUP : WM_KEYUP;
    ::PostMessageW(to, down, key, 1 | (alt ? kAltDown : 0));
    ::PostMessageW(to, up, key, 1 | kKeyUpBits | (alt ? kAltDown : 0));
}

}  // namespace hv::testing
