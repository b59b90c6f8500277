#pragma once
// The result box as assistive technology sees it: an accessible object of
// its own (editable text, its name, its text as the value, its state and
// place), since a window class of ours has no standard proxy. The object
// reads the box through the box's own messages each time it is asked, so a
// reader that holds it past the box's end gets "disconnected", never a
// dangling box.
#include <windows.h>

namespace hv {

// The box's accessible name: set with lParam a wide string, read as
// WM_GETTEXT reads (wParam the room, lParam the buffer; returns the length
// copied, or with no buffer the whole length).
// The box's own messages: 0x300 and 0x304 in ReportTextBox_win.hpp, 0x301 inside it.
inline constexpr UINT kTextBoxSetAccessibleName = WM_USER + 0x302;
inline constexpr UINT kTextBoxGetAccessibleName = WM_USER + 0x303;

// WM_GETOBJECT for the box: its object for OBJID_CLIENT, else 0 (the
// system's own answer). 0 too where the accessibility library is missing.
LRESULT AnswerAccessibleObject(HWND box, WPARAM wp, LPARAM lp);

}  // namespace hv
