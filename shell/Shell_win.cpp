#include "shell/Shell.hpp"

#include <commdlg.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "runtime/PathText.hpp"
#include "runtime/ScopedWin.hpp"
#include "runtime/WideText_win.hpp"

namespace hv {

std::u16string DialogFilter(const std::u16string& designFilter) {
    std::u16string filter = designFilter;
    for (char16_t& c : filter)
        if (c == u'|') c = u'\0';
    filter.push_back(u'\0');
    filter.push_back(u'\0');
    return filter;
}

bool ShowOpenFileDialog(HWND owner, const std::u16string& designFilter, std::u16string& path) {
    const std::u16string filter = DialogFilter(designFilter);
    std::vector<wchar_t> name(32768, L'\0');  // long paths fit
    OPENFILENAMEW ofn{};
    ofn.lStructSize = sizeof(ofn);
    ofn.hwndOwner = owner;
    ofn.lpstrFilter = W(filter);
    ofn.nFilterIndex = 1;
    ofn.lpstrFile = name.data();
    ofn.nMaxFile = static_cast<DWORD>(name.size());
    ofn.Flags = OFN_EXPLORER;
    if (!::GetOpenFileNameW(&ofn)) return false;
    path = U16(name.data());
    return !path.empty();
}

bool ShowSaveFileDialog(HWND owner, const std::u16string& designFilter, const std::u16string& defaultName,
                        const std::u16string& initialFolder, std::u16string& path, int& filterIndex) {
    const std::u16string filter = DialogFilter(designFilter);
    std::vector<wchar_t> name(32768, L'\0');
    const std::size_t copied = std::min(defaultName.size(), name.size() - 1);
    std::memcpy(name.data(), defaultName.data(), copied * sizeof(wchar_t));
    OPENFILENAMEW ofn{};
    ofn.lStructSize = sizeof(ofn);
    ofn.hwndOwner = owner;
    ofn.lpstrFilter = W(filter);
    ofn.nFilterIndex = static_cast<DWORD>(std::max(filterIndex, 1));
    ofn.lpstrFile = name.data();
    ofn.nMaxFile = static_cast<DWORD>(name.size());
    ofn.lpstrInitialDir = initialFolder.empty() ? nullptr : W(initialFolder);
    ofn.Flags = OFN_EXPLORER | OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST | OFN_NOREADONLYRETURN | OFN_HIDEREADONLY;
    if (!::GetSaveFileNameW(&ofn)) return false;
    path = U16(name.data());
    filterIndex = static_cast<int>(ofn.nFilterIndex);
    return !path.empty();
}

bool PutTextOnClipboard(HWND owner, const std::u16string& text) {
    if (!::OpenClipboard(owner)) return false;
    bool done = false;
    if (::EmptyClipboard()) {
        const SIZE_T bytes = (text.size() + 1) * sizeof(char16_t);
        if (HGLOBAL memory = ::GlobalAlloc(GMEM_MOVEABLE, bytes)) {
            if (void* p = ::GlobalLock(memory)) {
                std::memcpy(p, text.c_str(), bytes);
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
        if (::GetTickCount64() >= until) return {};
        ::Sleep(10);
    }
    std::u16string text;
    if (HANDLE data = ::GetClipboardData(CF_UNICODETEXT)) {
        // Only as much as the limit is ever copied, and nothing when there is more.
        const SIZE_T bytes = ::GlobalSize(data);
        if (const auto* p = static_cast<const char16_t*>(::GlobalLock(data))) {
            const std::size_t units = bytes / sizeof(char16_t);
            std::size_t length = 0;
            while (length < units && length <= maxChars && p[length] != u'\0') ++length;
            if (length <= maxChars) text.assign(p, length);
            ::GlobalUnlock(data);
        }
    }
    ::CloseClipboard();
    return text;
}

bool StartProgram(const std::u16string& application, const std::u16string& commandLine) {
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    startup.dwFlags = STARTF_USESHOWWINDOW;
    startup.wShowWindow = SW_SHOWNORMAL;
    std::u16string line = commandLine;  // CreateProcessW may write into it
    PROCESS_INFORMATION process{};
    if (!::CreateProcessW(W(application), reinterpret_cast<wchar_t*>(line.data()), nullptr, nullptr, FALSE, 0,
                          nullptr, nullptr, &startup, &process))
        return false;
    ::CloseHandle(process.hThread);
    ::CloseHandle(process.hProcess);
    return true;
}

std::u16string ExplorerPath() {
    wchar_t folder[MAX_PATH + 1];
    const UINT n = ::GetWindowsDirectoryW(folder, MAX_PATH + 1);
    if (n == 0 || n > MAX_PATH) return {};
    return JoinPath(U16(folder, n), u"explorer.exe");
}

}  // namespace hv
