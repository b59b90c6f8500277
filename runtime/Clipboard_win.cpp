/*
 * Opens the clipboard, moves Unicode text in or out and closes it again, since other programs are
 * shut out while it is open. Text written goes into global memory that passes to the system once
 * SetClipboardData takes it; text read is copied out before closing, because the handle stays the
 * clipboard's. ClipboardText is the same read with no practical limit and no wait.
 */
#include "runtime/Clipboard_win.hpp"

#include <algorithm>

namespace hv {

bool PutTextOnClipboard(HWND owner, std::u16string_view text) {
    if (!::OpenClipboard(owner)) return false;
    bool done = false;
    if (::EmptyClipboard()) {
        // One more unit for the closing NUL: 3 characters take 8 bytes.
        const SIZE_T bytes = (text.size() + 1) * sizeof(char16_t);
        if (HGLOBAL memory = ::GlobalAlloc(GMEM_MOVEABLE, bytes)) {
            if (auto* p = static_cast<char16_t*>(::GlobalLock(memory))) {
                std::copy(text.begin(), text.end(), p);
                p[text.size()] = u'\0';
                ::GlobalUnlock(memory);
                done = ::SetClipboardData(CF_UNICODETEXT, memory) != nullptr;
            }
            if (!done) ::GlobalFree(memory);  // the clipboard owns it only once taken
        }
    }
    ::CloseClipboard();
    return done;
}

std::u16string ClipboardTextUpTo(HWND owner, std::size_t maxChars, DWORD patienceMs) {
    if (!::IsClipboardFormatAvailable(CF_UNICODETEXT)) return {};
    // Another program may hold the clipboard for a moment.
    const ULONGLONG until = ::GetTickCount64() + patienceMs;
    while (!::OpenClipboard(owner)) {
        // Checked after a failed try, so a patience of 0 still gives one attempt.
        if (::GetTickCount64() >= until) return {};
        ::Sleep(10);
    }
    std::u16string text;
    if (HANDLE data = ::GetClipboardData(CF_UNICODETEXT)) {
        // Only as much as the limit is ever copied, and nothing when there is more.
        const SIZE_T bytes = ::GlobalSize(data);
        if (const auto* p = static_cast<const char16_t*>(::GlobalLock(data))) {
            const std::size_t units = bytes / sizeof(char16_t);
            // Counts to maxChars + 1 at most: with a limit of 5, a longer text stops at 6 and is
            // refused. `units` bounds the walk when no NUL closes the block.
            std::size_t length = 0;
            while (length < units && length <= maxChars && p[length] != u'\0') ++length;
            if (length <= maxChars) text.assign(p, length);
            ::GlobalUnlock(data);
        }
    }
    ::CloseClipboard();
    return text;
}

std::u16string ClipboardText(HWND owner) { return ClipboardTextUpTo(owner, std::u16string::npos - 1, 0); }

bool EmptyTheClipboard(HWND owner) {
    if (!::OpenClipboard(owner)) return false;
    const bool emptied = ::EmptyClipboard() != FALSE;
    ::CloseClipboard();
    return emptied;
}

}  // namespace hv
