#pragma once
// How another program asks the main window whether it is still at work: the
// window answers this registered message with 1 while a report runs or the
// paths it was started with wait for theirs, and with 0 once all of them are
// reported. tools/run reads the result box of a window it cannot see so.
#include <windows.h>

namespace hv {

inline UINT WorkingQueryMessage() {
    static const UINT message = ::RegisterWindowMessageW(L"Hashvane.Working");
    return message;
}

}  // namespace hv
