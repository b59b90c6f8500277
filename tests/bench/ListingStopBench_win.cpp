// report_bench stoplisting: how soon a folder report lets go when it is
// stopped, or its window closed, while it is still listing a large tree.
//   stop:  the stop command clicked, as a user clicks it, some way into the
//          listing, and a file dropped on the result box right after: the
//          time from the click to the dropped file's block in the box.
//   close: the window asked to close some way into the listing: the time
//          to the window's end, against a close of the idle window.
#include "tests/bench/ListingStopBench_win.hpp"

#include <windows.h>
#include <shellapi.h>
#include <shlobj.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "runtime/EventLoop_win.hpp"
#include "runtime/ScopedWin.hpp"
#include "runtime/WideText_win.hpp"

namespace hv::bench {
namespace {

using Clock = std::chrono::steady_clock;

double MsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count() * 1e3;
}

std::u16string TempPath(const wchar_t* name) {
    wchar_t temp[MAX_PATH + 1];
    const DWORD n = ::GetTempPathW(MAX_PATH + 1, temp);
    return U16(temp, n) + U16(name);
}

void RemoveTree(const std::u16string& folder) {
    std::u16string from = folder + u'\0';  // a list of one path, ended by a second null
    SHFILEOPSTRUCTW remove{};
    remove.wFunc = FO_DELETE;
    remove.pFrom = W(from);
    remove.fFlags = FOF_NO_UI;
    ::SHFileOperationW(&remove);
}

// `count` empty files, a thousand to a subfolder (Wine looks through a whole
// folder for every file created in it): what is timed is the listing.
std::u16string MakeTree(int count) {
    const std::u16string root = TempPath(L"hv-bench-listing");
    RemoveTree(root);
    ::CreateDirectoryW(W(root), nullptr);
    std::u16string folder;
    for (int i = 0; i < count; ++i) {
        if (i % 1000 == 0) {
            folder = root + u"\\d" + U16(std::to_wstring(1000 + i / 1000).c_str());
            ::CreateDirectoryW(W(folder), nullptr);
        }
        const std::u16string file = folder + u"\\f" + U16(std::to_wstring(1000000 + i).c_str());
        ScopedFile f(::CreateFileW(W(file), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr));
    }
    return root;
}

HGLOBAL DropOf(const std::u16string& path) {
    const std::size_t chars = path.size() + 2;
    HGLOBAL memory = ::GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, sizeof(DROPFILES) + chars * sizeof(wchar_t));
    auto* drop = static_cast<DROPFILES*>(::GlobalLock(memory));
    drop->pFiles = sizeof(DROPFILES);
    drop->fWide = TRUE;
    std::memcpy(reinterpret_cast<char*>(drop) + sizeof(DROPFILES), path.c_str(), (path.size() + 1) * sizeof(char16_t));
    ::GlobalUnlock(memory);
    return memory;
}

// A click on a button as the mouse gives it, from another thread.
void PostClick(HWND button) {
    ::PostMessageW(button, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
    ::PostMessageW(button, WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
}

// Pumps this thread's messages until `done`, for at most ten seconds.
template <class Done>
void PumpUntil(Done done) {
    const auto start = Clock::now();
    MSG msg;
    while (!done() && MsSince(start) < 10000) {
        while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (msg.message == WM_QUIT) continue;
            ::TranslateMessage(&msg);
            ::DispatchMessageW(&msg);
        }
        ::Sleep(1);
    }
}

// How long the listing of the tree takes alone: when to step in.
double ListingMs(Common_MD5_View& view, const std::u16string& root) {
    view.Text1.SetText(u"");
    // A report of nothing but the listing: the first file's turn stops it.
    view.OnFolderFileReported = [&] { view.Command5_Click(); };
    const auto start = Clock::now();
    view.CurrentFolder = root;
    view.ReportFolder();
    view.OnFolderFileReported = nullptr;
    return MsSince(start);
}

double IdleCloseMs() {
    Common_MD5_View view;
    if (!view.Create()) return -1;
    view.Show(SW_SHOWNORMAL);
    DoEvents();
    const auto start = Clock::now();
    ::PostMessageW(view.Hwnd(), WM_CLOSE, 0, 0);
    PumpUntil([&] { return view.Hwnd() == nullptr; });
    return MsSince(start);
}

}  // namespace

void ListingStopBench(int count) {
    const std::u16string root = MakeTree(count);
    const std::u16string dropped = TempPath(L"hv-bench-dropped.txt");
    {
        ScopedFile f(::CreateFileW(W(dropped), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr));
        DWORD written = 0;
        ::WriteFile(f.Get(), "dropped", 7, &written, nullptr);
    }

    Common_MD5_View view;
    if (!view.Create()) return;
    view.Show(SW_SHOWNORMAL);
    DoEvents();
    ListingMs(view, root);  // the tree's entries in the system's caches
    const double listing = ListingMs(view, root);
    const DWORD stepIn = static_cast<DWORD>(std::max(50.0, listing / 4));
    std::printf("stop or close during the listing of %d files (the listing alone takes %.0f ms; each steps in "
                "%lu ms into it)\n",
                count, listing, static_cast<unsigned long>(stepIn));

    std::vector<double> stops;
    for (int round = 0; round < 5; ++round) {
        view.Text1.SetText(u"");
        Clock::time_point clicked{};
        std::thread user([&] {
            ::Sleep(stepIn);
            clicked = Clock::now();
            PostClick(view.Command5.Hwnd());
            ::PostMessageW(view.Text1.Hwnd(), WM_DROPFILES, reinterpret_cast<WPARAM>(DropOf(dropped)), 0);
        });
        view.CurrentFolder = root;
        view.ReportFolder();
        PumpUntil([&] { return view.Text1.Text().find(dropped) != std::u16string::npos; });
        user.join();
        stops.push_back(MsSince(clicked));
    }
    std::sort(stops.begin(), stops.end());
    std::printf("  stop, then a file dropped: its block in the box %.0f ms after the click (median of five; %.0f to "
                "%.0f)\n",
                stops[2], stops.front(), stops.back());

    std::vector<double> closes, idle;
    for (int round = 0; round < 5; ++round) {
        idle.push_back(IdleCloseMs());
        Common_MD5_View closing;
        if (!closing.Create()) return;
        closing.Show(SW_SHOWNORMAL);
        DoEvents();
        Clock::time_point asked{};
        std::thread user([&] {
            ::Sleep(stepIn);
            asked = Clock::now();
            ::PostMessageW(closing.Hwnd(), WM_CLOSE, 0, 0);
        });
        closing.CurrentFolder = root;
        closing.ReportFolder();
        PumpUntil([&] { return closing.Hwnd() == nullptr; });
        user.join();
        closes.push_back(MsSince(asked));
    }
    std::sort(closes.begin(), closes.end());
    std::sort(idle.begin(), idle.end());
    std::printf("  close: the window gone %.0f ms after it was asked (median of five; %.0f to %.0f); an idle "
                "window's close %.0f ms; the difference %.0f ms\n",
                closes[2], closes.front(), closes.back(), idle[2], closes[2] - idle[2]);
    ::DeleteFileW(W(dropped));
    RemoveTree(root);
}

}  // namespace hv::bench
