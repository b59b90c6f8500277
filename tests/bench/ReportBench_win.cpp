// report_bench: the main window's reports against the digests they are made
// of, in one run. Prints figures and ratios; asserts nothing.
//   folder: 10,000 files of 4 KiB (or as many as the second argument says),
//           default options; time per file over the first and the last tenth, and the whole report against
//           SHA1 + MD5 of the same files alone.
//   large:  one 1 GiB file in the page cache: the report with CRC32, SHA1 and
//           MD5 on against the slowest of them alone, the default report
//           against the slower of SHA1 and MD5 alone, and the longest time the
//           window went without a paint while a probe asked for one every 20 ms.
#include <windows.h>
#include <psapi.h>
#include <commctrl.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "app/Common_MD5_View.hpp"
#include "digest/BinaryFileStream_Class.hpp"
#include "digest/CRC32_Class.hpp"
#include "digest/MD5_SHA1_View_Module.hpp"
#include "runtime/EventLoop_win.hpp"
#include "runtime/ScopedWin.hpp"
#include "runtime/WideText_win.hpp"

namespace {

using Clock = std::chrono::steady_clock;

double Since(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

std::u16string TempFolder(const wchar_t* name) {
    wchar_t temp[MAX_PATH + 1];
    const DWORD n = ::GetTempPathW(MAX_PATH + 1, temp);
    std::u16string folder = hv::U16(temp, n) + hv::U16(name);
    ::CreateDirectoryW(hv::W(folder), nullptr);
    return folder;
}

void WriteBytes(const std::u16string& path, const std::vector<char>& bytes, long long repeat = 1) {
    hv::ScopedFile f(::CreateFileW(hv::W(path), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr));
    DWORD written = 0;
    for (long long i = 0; i < repeat; ++i)
        ::WriteFile(f.Get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
}

double WorkingSetMiB() {
    PROCESS_MEMORY_COUNTERS c{};
    c.cb = sizeof(c);
    ::GetProcessMemoryInfo(::GetCurrentProcess(), &c, sizeof(c));
    return static_cast<double>(c.WorkingSetSize) / (1024.0 * 1024.0);
}

void DigestsAlone(const std::u16string& path) {
    hv::GetFileHash(path, hv::CALG_SHA1_ID);
    hv::GetFileHash(path, hv::CALG_MD5_ID);
}

void FolderBench(hv::Common_MD5_View& view, int kFiles) {
    const std::u16string folder = TempFolder(L"hv-report-bench-10k");
    std::vector<char> content(4096);
    std::vector<std::u16string> files;
    for (int i = 0; i < kFiles; ++i) {
        for (std::size_t b = 0; b < content.size(); ++b) content[b] = static_cast<char>(i * 31 + static_cast<int>(b));
        const std::u16string path = folder + u"\\f" + hv::U16(std::to_wstring(100000 + i).c_str()) + u".bin";
        WriteBytes(path, content);
        files.push_back(path);
    }
    std::printf("folder: %zu files written\n", files.size());
    auto warmStart = Clock::now();
    for (const auto& f : files) DigestsAlone(f);  // warm the page cache
    std::printf("folder: SHA1+MD5 of every file %.2f s\n", Since(warmStart));

    std::vector<double> at;
    at.reserve(files.size() + 1);
    const double before = WorkingSetMiB();
    view.OnFolderFileReported = [&at, start = Clock::now()] { at.push_back(Since(start)); };
    const auto reportStart = Clock::now();
    view.CurrentFolder = folder;
    view.ReportFolder();
    const double report = Since(reportStart);
    std::printf("folder: report %.2f s, %zu files reported\n", report, at.size());
    view.OnFolderFileReported = nullptr;
    const double after = WorkingSetMiB();
    const std::size_t chars = view.Text1.TextLength();

    const auto aloneStart = Clock::now();
    for (const auto& f : files) DigestsAlone(f);
    const double alone = Since(aloneStart);

    const std::size_t tenth = at.size() / 10;
    const double first = at[tenth - 1] / static_cast<double>(tenth);
    const double last = (at[at.size() - 1] - at[at.size() - 1 - tenth]) / static_cast<double>(tenth);
    std::printf("folder of %zu files: report %.2f s, SHA1+MD5 alone %.2f s, report/alone %.2f\n", at.size(), report,
                alone, report / alone);
    std::printf("  per file: first %zu %.3f ms, last %zu %.3f ms, last/first %.2f\n", tenth, first * 1e3, tenth,
                last * 1e3, last / first);
    std::printf("  result box %zu characters (%.1f MiB as UTF-16); working set grew %.1f MiB\n", chars,
                static_cast<double>(chars) * 2 / (1024.0 * 1024.0), after - before);
    for (const auto& f : files) ::DeleteFileW(hv::W(f));
    ::RemoveDirectoryW(hv::W(folder));
}

// Asks the window to repaint every 20 ms from another thread and records,
// on the window's own thread, each paint it handles: the longest gap between
// two handled paints is how long the window looked frozen.
class PaintProbe {
public:
    explicit PaintProbe(HWND window) : window_(window) {
        ::SetWindowSubclass(window_, &PaintProbe::Proc, 1, reinterpret_cast<DWORD_PTR>(this));
    }
    ~PaintProbe() { ::RemoveWindowSubclass(window_, &PaintProbe::Proc, 1); }

    // Runs `work` on this thread while the probe asks for paints; returns the
    // longest time without a handled paint, in seconds.
    double LongestGapDuring(const std::function<void()>& work) {
        paints_.clear();
        stop_ = false;
        std::thread asker([this] {
            while (!stop_) {
                ::InvalidateRect(window_, nullptr, FALSE);
                ::Sleep(20);
            }
        });
        const auto start = Clock::now();
        work();
        const auto end = Clock::now();
        stop_ = true;
        asker.join();
        double longest = 0;
        auto last = start;
        for (const auto at : paints_) {
            longest = std::max(longest, std::chrono::duration<double>(at - last).count());
            last = at;
        }
        return std::max(longest, std::chrono::duration<double>(end - last).count());
    }

private:
    static LRESULT CALLBACK Proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp, UINT_PTR, DWORD_PTR self) {
        if (msg == WM_PAINT) reinterpret_cast<PaintProbe*>(self)->paints_.push_back(Clock::now());
        return ::DefSubclassProc(hwnd, msg, wp, lp);
    }

    HWND window_;
    std::vector<Clock::time_point> paints_;
    std::atomic<bool> stop_{false};
};

double Best(int rounds, const std::function<void()>& work) {
    double best = 1e30;
    for (int i = 0; i < rounds; ++i) {
        const auto start = Clock::now();
        work();
        best = std::min(best, Since(start));
    }
    return best;
}

void LargeFileBench(hv::Common_MD5_View& view) {
    const std::u16string folder = TempFolder(L"hv-report-bench-1g");
    const std::u16string path = folder + u"\\large.bin";
    std::vector<char> block(1 << 20);
    for (std::size_t i = 0; i < block.size(); ++i) block[i] = static_cast<char>(i * 131 + (i >> 9));
    WriteBytes(path, block, 1024);
    DigestsAlone(path);  // into the page cache

    constexpr int kRounds = 3;
    const double crc = Best(kRounds, [&] {
        hv::BinaryFileStream_Class stream;
        stream.SetFile(path);
        hv::CRC32_Class().GetFileCrc32(stream);
    });
    const double sha1 = Best(kRounds, [&] { hv::GetFileHash(path, hv::CALG_SHA1_ID); });
    const double md5 = Best(kRounds, [&] { hv::GetFileHash(path, hv::CALG_MD5_ID); });
    std::printf("1 GiB file alone: CRC32 %.2f s, SHA1 %.2f s, MD5 %.2f s (sum %.2f s)\n", crc, sha1, md5,
                crc + sha1 + md5);

    // The probe needs a window on the screen: hidden windows are never painted.
    view.Show(SW_SHOWNORMAL);
    hv::DoEvents();
    PaintProbe probe(view.Hwnd());
    auto reportWith = [&](std::int16_t crcOn, double& longestGap) {
        view.Check3.SetValue(crcOn);
        return Best(kRounds, [&] {
            view.Text1.SetText(u"");
            view.CurrentFile = path;
            longestGap = std::max(longestGap, probe.LongestGapDuring([&] { view.ReportFile(); }));
        });
    };
    double allGap = 0, defaultGap = 0;
    const double all = reportWith(1, allGap);
    const double slowest = std::max({crc, sha1, md5});
    std::printf("1 GiB file, CRC32+SHA1+MD5: report %.2f s, slowest alone %.2f s, report/slowest %.3f, "
                "report/sum %.3f; longest paint gap %.0f ms\n",
                all, slowest, all / slowest, all / (crc + sha1 + md5), allGap * 1e3);
    const double standard = reportWith(0, defaultGap);
    const double slower = std::max(sha1, md5);
    std::printf("1 GiB file, default options: report %.2f s, slower of SHA1/MD5 %.2f s, report/slower %.3f; "
                "longest paint gap %.0f ms\n",
                standard, slower, standard / slower, defaultGap * 1e3);
    ::DeleteFileW(hv::W(path));
    ::RemoveDirectoryW(hv::W(folder));
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    std::setvbuf(stdout, nullptr, _IONBF, 0);
    hv::Common_MD5_View view;
    if (!view.Create()) return 1;
    const std::wstring which = argc > 1 ? argv[1] : L"all";
    const int files = argc > 2 ? std::stoi(argv[2]) : 10000;
    if (which == L"all" || which == L"folder") FolderBench(view, files);
    if (which == L"all" || which == L"large") LargeFileBench(view);
    return 0;
}
