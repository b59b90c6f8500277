#pragma once
// A multi-line edit box of our own for texts of millions of lines: it keeps
// the text and its line starts (TextLines), wraps only the lines it paints or
// hit-tests, and answers the edit control's messages the program and its
// tests use. The scroll bar counts logical lines, and so do the line
// messages (EM_GETLINECOUNT, EM_LINEINDEX, EM_LINEFROMCHAR,
// EM_GETFIRSTVISIBLELINE).
#include <windows.h>

namespace hv {

inline constexpr wchar_t kReportTextBoxClass[] = L"HashvaneReportText";

// How many logical lines the box has wrapped since it was created: what a
// resize or a scroll costs, for tests and benchmarks.
inline constexpr UINT kTextBoxWrappedLines = WM_USER + 0x300;

// EM_REPLACESEL with the text's length in `wParam`: a text that holds a NUL
// is put in whole (a zero-ended one would end there), the NUL shown as any
// unprintable character is.
inline constexpr UINT kTextBoxReplaceSelCounted = WM_USER + 0x304;

// Registers the window class once per process.
bool RegisterReportTextBox();

}  // namespace hv
