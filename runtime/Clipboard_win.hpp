#pragma once
// The clipboard's Unicode text, for the result box, the main window and the
// tests alike. Each failure is reported as false or an empty text, never shown.
#include <windows.h>

#include <cstddef>
#include <string>
#include <string_view>

namespace hv {

// Replaces the clipboard's content by `text` as Unicode text.
bool PutTextOnClipboard(HWND owner, std::u16string_view text);

// The clipboard's Unicode text when it is at most `maxChars` long; empty when
// it holds none, holds more, or stays locked by another program for about
// `patienceMs` (it is tried a few times meanwhile).
std::u16string ClipboardTextUpTo(HWND owner, std::size_t maxChars, DWORD patienceMs);

// All of the clipboard's Unicode text, as a paste takes it: at once, with no
// wait for another program that holds the clipboard.
std::u16string ClipboardText(HWND owner);

// Leaves nothing on the clipboard.
bool EmptyTheClipboard(HWND owner);

}  // namespace hv
