// report_bench: the main window's reports against references of our own,
// in one run and one Wine prefix. Prints figures and ratios; asserts nothing.
//   small:  10,000 files of 4 KiB, default options, against the reference
//           walk (one thread, one verify-context provider, SHA1 + MD5): five
//           rounds, each report right after its reference walk, the median
//           ratio and the lowest and highest; 100 files a folder
//           (small1000: 1,000, where each lookup of a file costs Wine more).
//   medium: 2,000 files of 256 KiB, as for small: files whose digests, not
//           their opens, take the time.
//   many:   100,000 files of 1 KiB, 100 a folder (many1000: 1,000), three
//           rounds in turn as for small; of the median round the time per
//           file over the first and the last tenth, working-set growth
//           against the size of the box's text, and, in a second run, how
//           long the report takes to end once the stop command is pressed
//           half way.
//   shipped: the shipped program (Hashvane/Hashvane.exe beside this
//           program's folder) started with a folder of 10,000 files of
//           4 KiB, 100 a folder (shipped1000: 1,000), timed from outside
//           until its window says it is done, against the reference walk:
//           five rounds in turn, the ratio whole and less its start-up;
//           with a third argument, another build's Hashvane.exe timed in
//           the same rounds and compared round by round. shippedmany (100
//           a folder) and shippedmany1000: the same with 100,000 files of
//           1 KiB.
//   empty:  50,000 empty files, as for small.
//   large:  one 1 GiB file in the page cache: the report with CRC32, SHA1 and
//           MD5 on against the slowest of them alone, the default report
//           against the slower of SHA1 and MD5 alone.
//   box:    1,000-block batches appended to the result box up to `files`
//           blocks (100,000 by default; 1,000,000 for the large case):
//           cost per batch near 10,000, 100,000 and 1,000,000 blocks,
//           working set against the text, and a resize with the full box.
//   verify: a list of 10,000 files of 4 KiB, saved by the window from the
//           folder report of them, verified against that folder report; then
//           the working-set growth of verifying 10,000 and 100,000 entries
//           (all of one small file, so the box's text is all that grows
//           with them besides the list), against the box's text.
// Folder runs are timed alone; a second run of each, with a probe asking for
// a paint every 20 ms, records the longest time the window went without one.
//   stoplisting: a stop and a close during the listing of 300,000 files
//           (tests/bench/ListingStopBench_win.cpp).
//   lists:  a list of 200,000 entries of which none is there, and a SHA-256
//           list of 31,000 present files of 1 KiB (`files`; 0 skips them), verified by the
//           window and through the shipped program, each against a plain
//           loop of our own over the same entries in the same run (an
//           attribute query for a missing file; open, read and SHA-256 for a
//           present one); the working set of the 200,000 against the box.
//   report_bench [all|small|small1000|medium|many|many1000|shipped|shipped1000|shippedmany|shippedmany1000|empty|large|steps|box|
//                 clipboard|verify|stoplisting|lists] [files] [other Hashvane.exe, for shipped]
#include <windows.h>
#include <commctrl.h>
#include <psapi.h>
#include <shellapi.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <functional>
#include <span>
#include <string>
#include <thread>
#include <vector>

#include "app/Common_MD5_View.hpp"
#include "app/MainDesign.hpp"
#include "digest/BinaryFileStream_Class.hpp"
#include "digest/CRC32_Class.hpp"
#include "digest/FileDigests_win.hpp"
#include "digest/FileFacts.hpp"
#include "digest/FileReport.hpp"
#include "digest/FilesAhead_win.hpp"
#include "digest/folderwalk/FolderFiles.hpp"
#include "digest/folderwalk/ListFolderFiles.hpp"
#include "digest/MD5_SHA1_View_Module.hpp"
#include "digest/ProviderHash_win.hpp"
#include "runtime/EventLoop_win.hpp"
#include "runtime/FileSystem_win.hpp"
#include "runtime/ScopedWin.hpp"
#include "runtime/WideText_win.hpp"
#include "shell/Shell.hpp"
#include "tests/bench/ListingStopBench_win.hpp"
#include "tests/bench/ReferenceWalk_win.hpp"
#include "tests/bench/ShippedProgram_win.hpp"

namespace {

using Clock = std::chrono::steady_clock;

double Since(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

std::u16string TempFolder(const std::wstring& name) {
    wchar_t temp[MAX_PATH + 1];
    const DWORD n = ::GetTempPathW(MAX_PATH + 1, temp);
    std::u16string folder = hv::U16(temp, n) + hv::U16(name.c_str());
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

// Asks the window to repaint every 20 ms from another thread and records,
// on the window's own thread, each paint it handles: the longest gap between
// two handled paints is how long the window looked frozen.
class PaintProbe {
public:
    explicit PaintProbe(HWND window) : window_(window) {}

    // Runs `work` on this thread while the probe asks for paints; returns the
    // longest time without a handled paint, in seconds. The probe hooks the
    // window only meanwhile: a hook costs every message, and runs timed
    // alone are not to pay for it.
    double LongestGapDuring(const std::function<void()>& work) {
        paints_.clear();
        stop_ = false;
        ::SetWindowSubclass(window_, &PaintProbe::Proc, 1, reinterpret_cast<DWORD_PTR>(this));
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
        ::RemoveWindowSubclass(window_, &PaintProbe::Proc, 1);
        double longest = 0;
        auto last = start;
        paints_.push_back(end);
        for (const auto at : paints_) {
            const double gap = std::chrono::duration<double>(at - last).count();
            if (gap > longest) {
                longest = gap;
                longestEndedAt_ = std::chrono::duration<double>(at - start).count();
            }
            last = at;
        }
        return longest;
    }
    // When the longest gap of the last run ended, in seconds from its start.
    double LongestGapEndedAt() const { return longestEndedAt_; }

private:
    static LRESULT CALLBACK Proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp, UINT_PTR, DWORD_PTR self) {
        if (msg == WM_PAINT) reinterpret_cast<PaintProbe*>(self)->paints_.push_back(Clock::now());
        return ::DefSubclassProc(hwnd, msg, wp, lp);
    }

    HWND window_;
    std::vector<Clock::time_point> paints_;
    double longestEndedAt_ = 0;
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

// An empty folder: whatever a run that was killed left in it goes first, or
// it would be reported with this run's files.
std::u16string FreshTempFolder(const wchar_t* name) {
    std::u16string folder = TempFolder(name);
    std::u16string from = folder + u'\0';  // a list of one path, ended by a second null
    SHFILEOPSTRUCTW remove{};
    remove.wFunc = FO_DELETE;
    remove.pFrom = hv::W(from);
    remove.fFlags = FOF_NO_UI;
    ::SHFileOperationW(&remove);
    return TempFolder(name);
}

// A folder of `count` files of `size` bytes, each with its own content,
// `perFolder` to a subfolder as in a real tree (and because Wine looks
// through a whole folder for every file created in it: one folder of 100,000
// new files takes it most of an hour). `files` is in listing order. Under
// Wine a file's lookup costs more the more files its folder holds, so runs
// come with 100 and with 1,000 files a folder.
struct TestFolder {
    TestFolder(const std::wstring& name, int count, std::size_t size, int perFolder = 1000)
        : path(FreshTempFolder((name + L"-" + std::to_wstring(perFolder)).c_str())) {
        std::vector<char> content(size);
        files.reserve(static_cast<std::size_t>(count));
        for (int i = 0; i < count; ++i) {
            if (i % perFolder == 0) {
                folders.push_back(path + u"\\d" + hv::U16(std::to_wstring(100000 + i / perFolder).c_str()));
                ::CreateDirectoryW(hv::W(folders.back()), nullptr);
            }
            for (std::size_t b = 0; b < content.size(); ++b) content[b] = static_cast<char>(i * 31 + static_cast<int>(b));
            const std::u16string file = folders.back() + u"\\f" + hv::U16(std::to_wstring(1000000 + i).c_str()) + u".bin";
            WriteBytes(file, content);
            files.push_back(file);
        }
    }
    ~TestFolder() {
        for (const auto& f : files) ::DeleteFileW(hv::W(f));
        for (const auto& f : folders) ::RemoveDirectoryW(hv::W(f));
        ::RemoveDirectoryW(hv::W(path));
    }
    std::u16string path;
    std::vector<std::u16string> folders;
    std::vector<std::u16string> files;
};

struct FolderRun {
    double seconds = 0;
    double longestGap = 0;
    std::vector<double> at;  // when each block was reported
    double workingSetGrowth = 0;
    std::size_t boxChars = 0;
    Clock::time_point ended;
};

// With a probe, the window is asked for a paint every 20 ms meanwhile (far
// more than a report needs), and the run records the longest gap; without
// one the run is timed alone.
// One run of `work` on a cleared box. `hook` is the view's callback after
// each item (a block, a verified entry), pointed at the run while it lasts.
FolderRun TimedRun(hv::Common_MD5_View& view, PaintProbe* probe, std::function<void()>& hook,
                   const std::function<void()>& work, const std::function<void(std::size_t)>& afterEach = {}) {
    FolderRun run;
    view.Text1.SetText(u"");
    hv::DoEvents();
    // The bench's own record of the run is not the window's memory: its
    // pages are in the working set before the run starts.
    run.at.assign(200000, 0.0);
    run.at.clear();
    const double before = WorkingSetMiB();
    const auto start = Clock::now();
    hook = [&] {
        run.at.push_back(Since(start));
        if (afterEach) afterEach(run.at.size());
    };
    const auto timed = [&] {
        work();
        run.ended = Clock::now();
    };
    if (probe)
        run.longestGap = probe->LongestGapDuring(timed);
    else
        timed();
    run.seconds = std::chrono::duration<double>(run.ended - start).count();
    hook = nullptr;
    run.workingSetGrowth = WorkingSetMiB() - before;
    run.boxChars = view.Text1.TextLength();
    return run;
}

FolderRun ReportFolderOnce(hv::Common_MD5_View& view, PaintProbe* probe, const std::u16string& folder,
                           const std::function<void(std::size_t)>& afterEach = {}) {
    return TimedRun(
        view, probe, view.OnFolderFileReported,
        [&] {
            view.CurrentFolder = folder;
            view.ReportFolder();
        },
        afterEach);
}

double ReferenceTime(const std::u16string& folder) {
    return Best(3, [&] { hv::bench::ReferenceWalk(folder); });
}

// The reference walk and the folder report of `folder`, five rounds (or
// `rounds`), each report right after its reference walk so the two see the
// same machine; the ratio is the median of the rounds', with the lowest and
// highest beside it.
struct InTurn {
    std::vector<double> ratios;  // sorted
    double reference = 0;        // of the median round
    FolderRun report;            // of the median round
};

InTurn RoundsInTurn(hv::Common_MD5_View& view, const std::u16string& folder, int count = 5) {
    struct Round {
        double reference;
        FolderRun report;
        double Ratio() const { return report.seconds / reference; }
    };
    std::vector<Round> rounds;
    for (int round = 0; round < count; ++round) {
        const auto start = Clock::now();
        hv::bench::ReferenceWalk(folder);
        const double reference = Since(start);
        rounds.push_back({reference, ReportFolderOnce(view, nullptr, folder)});
    }
    std::sort(rounds.begin(), rounds.end(), [](const Round& a, const Round& b) { return a.Ratio() < b.Ratio(); });
    InTurn result;
    for (const Round& r : rounds) result.ratios.push_back(r.Ratio());
    result.reference = rounds[rounds.size() / 2].reference;
    result.report = std::move(rounds[rounds.size() / 2].report);
    return result;
}

void PrintRatios(const char* what, std::size_t rounds, const std::vector<double>& sorted) {
    std::printf("%s, %zu rounds in turn: report/reference %.2f (median; %.2f to %.2f)", what, rounds,
                sorted[sorted.size() / 2], sorted.front(), sorted.back());
}

void PrintInTurn(const char* what, const InTurn& run, const FolderRun& painted) {
    PrintRatios(what, run.ratios.size(), run.ratios);
    std::printf(", median round: report %.2f s (%zu blocks), reference walk %.2f s; asked for paints every 20 ms: "
                "report %.2f s, longest paint gap %.0f ms\n",
                run.report.seconds, run.report.at.size(), run.reference, painted.seconds, painted.longestGap * 1e3);
}

std::string FilesAFolder(const char* what, int perFolder) {
    return std::string(what) + ", " + std::to_string(perFolder) + " files a folder";
}

void SmallFilesBench(hv::Common_MD5_View& view, PaintProbe& probe, int count, int perFolder) {
    TestFolder folder(L"hv-bench-small", count, 4096, perFolder);
    hv::bench::ReferenceWalk(folder.path);  // into the page cache
    const InTurn run = RoundsInTurn(view, folder.path);
    PrintInTurn(FilesAFolder("small files (4 KiB), default options", perFolder).c_str(), run,
                ReportFolderOnce(view, &probe, folder.path));
}

// Files whose digests, not their opens, take the time: the workers' share.
void MediumFilesBench(hv::Common_MD5_View& view, PaintProbe& probe, int count) {
    TestFolder folder(L"hv-bench-medium", count, 256 * 1024);
    hv::bench::ReferenceWalk(folder.path);
    const InTurn run = RoundsInTurn(view, folder.path);
    PrintInTurn("medium files (256 KiB), default options", run, ReportFolderOnce(view, &probe, folder.path));
}

void EmptyFilesBench(hv::Common_MD5_View& view, PaintProbe& probe, int count) {
    TestFolder folder(L"hv-bench-empty", count, 0);
    hv::bench::ReferenceWalk(folder.path);
    const InTurn run = RoundsInTurn(view, folder.path);
    PrintInTurn("empty files, default options", run, ReportFolderOnce(view, &probe, folder.path));
}

void ManyFilesBench(hv::Common_MD5_View& view, PaintProbe& probe, int count, int perFolder) {
    TestFolder folder(L"hv-bench-many", count, 1024, perFolder);
    hv::bench::ReferenceWalk(folder.path);
    // What the first report of a process pays once (the workers' first
    // start, about 4 MiB under Wine) is not a cost per file: a report of one
    // subfolder comes first.
    ReportFolderOnce(view, nullptr, folder.folders.front());
    const InTurn turns = RoundsInTurn(view, folder.path, 3);
    const FolderRun& run = turns.report;
    PrintRatios(FilesAFolder("many files (1 KiB), default options", perFolder).c_str(), turns.ratios.size(),
                turns.ratios);
    std::printf(", median round: report %.2f s (%zu blocks), reference walk %.2f s\n", run.seconds, run.at.size(),
                turns.reference);
    const std::size_t tenth = run.at.size() / 10;
    const double first = run.at[tenth - 1] / static_cast<double>(tenth);
    const double last = (run.at.back() - run.at[run.at.size() - 1 - tenth]) / static_cast<double>(tenth);
    const double textMiB = static_cast<double>(run.boxChars) * 2 / (1024.0 * 1024.0);
    std::printf("  per file: first tenth %.3f ms, last tenth %.3f ms, last/first %.2f\n", first * 1e3, last * 1e3,
                last / first);
    std::printf("  box text %zu characters (%.1f MiB as UTF-16), working set grew %.1f MiB, growth/text %.2f\n",
                run.boxChars, textMiB, run.workingSetGrowth, run.workingSetGrowth / textMiB);

    // The stop command, pressed as a user presses it, half way through.
    Clock::time_point pressed{};
    const FolderRun stopped = ReportFolderOnce(view, &probe, folder.path, [&](std::size_t done) {
        if (done != folder.files.size() / 2) return;
        pressed = Clock::now();
        ::PostMessageW(view.Command5.Hwnd(), BM_CLICK, 0, 0);
    });
    std::printf("  stop pressed after %zu of %zu files: the report ended %.0f ms later, %zu blocks shown; "
                "longest paint gap %.0f ms, ending %.2f s into the run of %.2f s\n",
                folder.files.size() / 2, folder.files.size(),
                std::chrono::duration<double>(stopped.ended - pressed).count() * 1e3, stopped.at.size(),
                stopped.longestGap * 1e3, probe.LongestGapEndedAt(), stopped.seconds);
}

// The shipped program, started with the folder on its command line and
// timed from outside until its window says it is done, against the
// reference walk, in turn. Its start-up alone (started with no path) is
// timed in each round too, so the ratio comes with and without it. A
// second program (another build's Hashvane.exe) is timed in the same
// rounds, and the two compared round by round.
void ShippedBench(int count, std::size_t size, int perFolder, const std::wstring& other) {
    TestFolder folder(L"hv-bench-shipped", count, size, perFolder);
    std::vector<std::wstring> programs{hv::bench::ShippedProgramPath()};
    if (!other.empty()) programs.push_back(other);
    hv::bench::ReferenceWalk(folder.path);
    for (const auto& program : programs)  // the program's own files into the page cache
        if (!hv::bench::RunShippedProgram(program, {folder.folders.front()})) {
            std::printf("shipped program: %ls does not start or report\n", program.c_str());
            return;
        }
    struct Run {
        double report, startUp;
        std::size_t boxChars;
    };
    struct Round {
        double reference;
        std::vector<Run> runs;  // one for each program
    };
    std::vector<Round> rounds;
    for (int round = 0; round < 5; ++round) {
        const auto start = Clock::now();
        hv::bench::ReferenceWalk(folder.path);
        Round r{Since(start), {}};
        for (const auto& program : programs) {
            const auto report = hv::bench::RunShippedProgram(program, {folder.path});
            const auto startUp = hv::bench::RunShippedProgram(program, {});
            if (!report || !startUp) {
                std::printf("shipped program: a run of %ls did not end with its reports done\n", program.c_str());
                return;
            }
            r.runs.push_back({report->seconds, startUp->seconds, report->boxChars});
        }
        rounds.push_back(std::move(r));
    }
    const auto sorted = [&](const std::function<double(const Round&)>& of) {
        std::vector<double> values;
        for (const Round& r : rounds) values.push_back(of(r));
        std::sort(values.begin(), values.end());
        return values;
    };
    for (std::size_t p = 0; p < programs.size(); ++p) {
        const auto whole = sorted([&](const Round& r) { return r.runs[p].report / r.reference; });
        const auto less = sorted([&](const Round& r) { return (r.runs[p].report - r.runs[p].startUp) / r.reference; });
        std::vector<const Round*> byRatio;
        for (const Round& r : rounds) byRatio.push_back(&r);
        std::sort(byRatio.begin(), byRatio.end(), [&](const Round* a, const Round* b) {
            return a->runs[p].report / a->reference < b->runs[p].report / b->reference;
        });
        const Round& mid = *byRatio[byRatio.size() / 2];
        std::printf("%ls\n  ", programs[p].c_str());
        const std::string what = "shipped program, " + std::to_string(count) + " files of " +
                                 std::to_string(size / 1024) + " KiB, started with the folder";
        PrintRatios(FilesAFolder(what.c_str(), perFolder).c_str(), whole.size(), whole);
        std::printf("; less its start-up %.2f (median; %.2f to %.2f); median round: program %.2f s (start-up "
                    "alone %.2f s, box %zu characters), reference walk %.2f s\n",
                    less[less.size() / 2], less.front(), less.back(), mid.runs[p].report, mid.runs[p].startUp,
                    mid.runs[p].boxChars, mid.reference);
    }
    if (programs.size() < 2) return;
    const auto against = sorted([](const Round& r) {
        return (r.runs[0].report - r.runs[0].startUp) / (r.runs[1].report - r.runs[1].startUp);
    });
    std::printf("  this program against the other, less start-ups, round by round: %.2f (median; %.2f to %.2f)\n",
                against[against.size() / 2], against.front(), against.back());
}

// Where a small file's time goes: each step of its report alone, per file.
void StepsBench(hv::Common_MD5_View& view, int count) {
    TestFolder folder(L"hv-bench-steps", count, 4096);
    hv::bench::ReferenceWalk(folder.path);
    const auto perFile = [&](const char* what, const std::function<void(const std::u16string&)>& step) {
        const double seconds = Best(3, [&] {
            for (const auto& f : folder.files) step(f);
        });
        std::printf("  %-28s %.1f us a file\n", what, seconds / static_cast<double>(count) * 1e6);
    };
    std::printf("steps of a 4 KiB file's report (%d files):\n", count);
    perFile("reference walk", [&](const std::u16string&) {});
    std::printf("  %-28s %.1f us a file\n", "  (whole walk)",
                ReferenceTime(folder.path) / static_cast<double>(count) * 1e6);
    perFile("look at the file", [](const std::u16string& f) { hv::LookAtFile(f); });
    perFile("SHA1 + MD5, one read", [](const std::u16string& f) { hv::DigestFile(f, {false, true, true}); });
    const hv::FileLook look = hv::LookAtFile(folder.files[0]);
    perFile("time text", [&](const std::u16string&) { hv::ModifiedTimeText(look.lastWrite); });
    perFile("whole block", [](const std::u16string& f) { hv::ComposeFileReport(hv::ReportOptions{}, f, {}); });
    perFile("yield (DoEvents)", [](const std::u16string&) { hv::DoEvents(); });
    // The listing alone: the whole tree walked before the first block.
    const double listing = Best(3, [&] {
        hv::FolderFiles.clear();
        std::u16string root = folder.path;
        hv::ListFolderFiles(root, true, false);
        hv::FolderFiles.clear();
    });
    std::printf("  %-28s %.1f us a file\n", "listing the tree", listing / static_cast<double>(count) * 1e6);
    // The workers alone: every file's values taken in order, no block built or shown.
    const double ahead = Best(3, [&] {
        const hv::FileList list(folder.files);
        hv::FilesAhead files(list, hv::ReportOptions{});
        for (std::size_t i = 0; i < folder.files.size(); ++i)
            files.Take(i, [](HANDLE ready) { ::WaitForSingleObject(ready, INFINITE); });
    });
    std::printf("  %-28s %.1f us a file\n", "files ahead, taken in order", ahead / static_cast<double>(count) * 1e6);
    perFile("queue status", [](const std::u16string&) { ::GetQueueStatus(QS_ALLINPUT); });
    (void)view;
}

// What showing blocks in the result box costs as its text grows: batches of
// 1,000 blocks appended the way a folder report shows them, each timed; the
// figures of the batches just before each checkpoint, the working set's
// growth against the text (UTF-16), and resizes of the window with the full box.
void BoxBench(hv::Common_MD5_View& view, int blocks) {
    const std::u16string block =
        u"文件名称：C:\\Users\\someone\\Documents\\photos\\2012\\IMG_0001.JPG\r\n文件大小：4096 字节\r\n"
        u"修改时间：3/4/2012 5:06:07 AM\r\nSHA1值   ：DA39A3EE5E6B4B0D3255BFEF95601890AFD80709\r\n"
        u"MD5值     ：D41D8CD98F00B204E9800998ECF8427E\r\n\r\n";
    view.Text1.SetText(u"");
    hv::DoEvents();
    constexpr int kBatch = 1000;
    std::u16string batch;
    for (int i = 0; i < kBatch; ++i) batch += block;
    const double before = WorkingSetMiB();
    std::vector<int> checkpoints{kBatch * 10, 100000, 1000000, blocks};
    std::sort(checkpoints.begin(), checkpoints.end());
    checkpoints.erase(std::unique(checkpoints.begin(), checkpoints.end()), checkpoints.end());
    std::erase_if(checkpoints, [&](int at) { return at > blocks; });
    double append = 0, caret = 0, events = 0;
    int since = 0;
    for (int done = kBatch; done <= blocks; done += kBatch) {
        auto t = Clock::now();
        {
            hv::WindowUpdateLock locked(view.Text1.Hwnd());
            view.Text1.Append(batch);
            append += Since(t);
            t = Clock::now();
            view.Text1.MoveCaretToEnd();
            caret += Since(t);
        }
        t = Clock::now();
        hv::DoEvents();  // the box paints its last rows
        events += Since(t);
        ++since;
        if (std::find(checkpoints.begin(), checkpoints.end(), done) == checkpoints.end()) continue;
        const double textMiB = static_cast<double>(view.Text1.TextLength()) * 2 / (1024.0 * 1024.0);
        const double grew = WorkingSetMiB() - before;
        std::printf("box at %d blocks (%zu chars, %.1f MiB as UTF-16): per batch of %d blocks over the last %d: "
                    "append %.2f ms, caret %.2f ms, paint %.2f ms; working set grew %.1f MiB, growth/text %.2f\n",
                    done, view.Text1.TextLength(), textMiB, kBatch, since, append * 1e3 / since,
                    caret * 1e3 / since, events * 1e3 / since, grew, grew / textMiB);
        append = caret = events = 0;
        since = 0;
    }
    RECT frame;
    ::GetWindowRect(view.Hwnd(), &frame);
    const int width = frame.right - frame.left, height = frame.bottom - frame.top;
    const auto resizeTo = [&](int w) {
        const auto t = Clock::now();
        ::SetWindowPos(view.Text1.Hwnd(), nullptr, 0, 0, w, 169, SWP_NOMOVE | SWP_NOZORDER);
        ::UpdateWindow(view.Text1.Hwnd());
        hv::DoEvents();
        return Since(t);
    };
    RECT box;
    ::GetWindowRect(view.Text1.Hwnd(), &box);
    const int boxWidth = box.right - box.left;
    const double narrower = resizeTo(boxWidth - 120), back = resizeTo(boxWidth);
    std::printf("resize of the full box (%zu chars): narrower %.1f ms, back %.1f ms\n", view.Text1.TextLength(),
                narrower * 1e3, back * 1e3);
    const auto t = Clock::now();
    ::SetWindowPos(view.Hwnd(), nullptr, 0, 0, width + 100, height + 60, SWP_NOMOVE | SWP_NOZORDER);
    ::UpdateWindow(view.Hwnd());
    hv::DoEvents();
    std::printf("resize of the window with the full box: %.1f ms\n", Since(t) * 1e3);
}

void LargeFileBench(hv::Common_MD5_View& view, PaintProbe& probe) {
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

    struct Gap {
        double longest = 0;
        double endedAt = 0;  // into its run, in seconds
    };
    auto reportWith = [&](std::int16_t crcOn, Gap& gap) {
        view.Check3.SetValue(crcOn);
        return Best(kRounds, [&] {
            view.Text1.SetText(u"");
            view.CurrentFile = path;
            const double longest = probe.LongestGapDuring([&] { view.ReportFile(); });
            if (longest > gap.longest) gap = {longest, probe.LongestGapEndedAt()};
        });
    };
    Gap allGap, defaultGap;
    const double all = reportWith(1, allGap);
    const double slowest = std::max({crc, sha1, md5});
    std::printf("1 GiB file, CRC32+SHA1+MD5: report %.2f s, slowest alone %.2f s, report/slowest %.3f, "
                "report/sum %.3f; longest paint gap %.0f ms, ending %.2f s into its run\n",
                all, slowest, all / slowest, all / (crc + sha1 + md5), allGap.longest * 1e3, allGap.endedAt);
    const double standard = reportWith(0, defaultGap);
    const double slower = std::max(sha1, md5);
    std::printf("1 GiB file, default options: report %.2f s, slower of SHA1/MD5 %.2f s, report/slower %.3f; "
                "longest paint gap %.0f ms, ending %.2f s into its run\n",
                standard, slower, standard / slower, defaultGap.longest * 1e3, defaultGap.endedAt);
    ::DeleteFileW(hv::W(path));
    ::RemoveDirectoryW(hv::W(folder));
}

// A hash on the clipboard: a 64-digit one brings SHA-256 into the one read of
// a large file; a 40-digit one costs a folder of small files only its check.
void ClipboardBench(hv::Common_MD5_View& view, PaintProbe& probe, int count) {
    const std::u16string folder = TempFolder(L"hv-report-bench-clip");
    const std::u16string path = folder + u"\\large.bin";
    std::vector<char> block(1 << 20);
    for (std::size_t i = 0; i < block.size(); ++i) block[i] = static_cast<char>(i * 131 + (i >> 9));
    WriteBytes(path, block, 1024);
    DigestsAlone(path);

    constexpr int kRounds = 3;
    const double sha1 = Best(kRounds, [&] { hv::GetFileHash(path, hv::CALG_SHA1_ID); });
    const double md5 = Best(kRounds, [&] { hv::GetFileHash(path, hv::CALG_MD5_ID); });
    const double sha256 = Best(kRounds, [&] { hv::GetFileHash(path, hv::CALG_SHA256_ID); });
    hv::PutTextOnClipboard(nullptr, std::u16string(64, u'a'));
    double gap = 0;
    const double report = Best(kRounds, [&] {
        view.Text1.SetText(u"");
        view.CurrentFile = path;
        gap = std::max(gap, probe.LongestGapDuring([&] { view.ReportFile(); }));
    });
    const double slowest = std::max({sha1, md5, sha256});
    std::printf("1 GiB file alone: SHA1 %.2f s, MD5 %.2f s, SHA-256 %.2f s\n", sha1, md5, sha256);
    std::printf("1 GiB file, default options, 64 digits on the clipboard: report %.2f s, slowest alone %.2f s, "
                "report/slowest %.3f; longest paint gap %.0f ms\n",
                report, slowest, report / slowest, gap * 1e3);
    ::DeleteFileW(hv::W(path));
    ::RemoveDirectoryW(hv::W(folder));

    TestFolder small(L"hv-bench-clip-small", count, 4096);
    hv::bench::ReferenceWalk(small.path);
    double without = 1e9, with = 1e9;
    for (int round = 0; round < kRounds; ++round) {  // alternating, so both see the same machine
        hv::EmptyTheClipboard(nullptr);
        without = std::min(without, ReportFolderOnce(view, nullptr, small.path).seconds);
        hv::PutTextOnClipboard(nullptr, std::u16string(40, u'b'));
        with = std::min(with, ReportFolderOnce(view, nullptr, small.path).seconds);
    }
    hv::EmptyTheClipboard(nullptr);
    std::printf("%d files of 4 KiB: report %.2f s without a hash on the clipboard, %.2f s with 40 digits; "
                "with/without %.3f\n",
                count, without, with, with / without);
}

// The time of a verification of `list` dropped on the box, from the drop on.
FolderRun VerifyOnce(hv::Common_MD5_View& view, PaintProbe* probe, const std::u16string& list) {
    return TimedRun(view, probe, view.OnChecksumEntryVerified, [&] { view.Text1_OLEDragDrop({list}); });
}

void VerifyBench(hv::Common_MD5_View& view, PaintProbe& probe, int count) {
    TestFolder folder(L"hv-bench-verify", count, 4096);
    hv::bench::ReferenceWalk(folder.path);
    // The list as the window saves it, of the folder report of the same files.
    const std::u16string list = folder.path + u".md5";
    view.SaveFile = [&](HWND, const std::u16string&, const std::u16string&, const std::u16string&, std::u16string& path,
                        int& index) {
        path = list;
        index = 1;
        return true;
    };
    double report = 1e30, verify = 1e30;
    FolderRun reported, verified;
    for (int round = 0; round < 3; ++round) {
        reported = ReportFolderOnce(view, nullptr, folder.path);
        report = std::min(report, reported.seconds);
        if (round == 0) view.OnContextCommand(hv::Common_MD5_View::kSaveChecksumListCommand);
        verified = VerifyOnce(view, nullptr, list);
        verify = std::min(verify, verified.seconds);
    }
    verified.longestGap = VerifyOnce(view, &probe, list).longestGap;
    const std::u16string text = view.Text1.Text();
    std::printf("verify %d files (4 KiB): verification %.2f s (%zu entries), folder report %.2f s, "
                "verification/report %.2f; longest paint gap %.0f ms; all correct: %s\n",
                count, verify, verified.at.size(), report, verify / report, verified.longestGap * 1e3,
                text.find(u"校验结果：" + hv::U16(std::to_wstring(count).c_str()) + u" 个正确\r\n") != std::u16string::npos
                    ? "yes" : "NO");
    ::DeleteFileW(hv::W(list));

    // Memory: lists of one file named over and over, so only the list's length differs.
    std::u16string name = folder.files[0].substr(folder.path.size() + 1);
    std::replace(name.begin(), name.end(), u'\\', u'/');
    const std::string line = "e3b0c44298fc1c149afbf4c8996fb924 *hv-bench-verify/" +
                             std::string(name.begin(), name.end()) + "\n";  // wrong on purpose: every entry is read
    for (const int entries : {10000, 100000}) {
        const std::u16string big = folder.path + u"-" + hv::U16(std::to_wstring(entries).c_str()) + u".md5";
        std::string bytes;
        for (int i = 0; i < entries; ++i) bytes += line;
        WriteBytes(big, std::vector<char>(bytes.begin(), bytes.end()));
        const FolderRun run = VerifyOnce(view, nullptr, big);
        const double textMiB = static_cast<double>(run.boxChars) * 2 / (1024.0 * 1024.0);
        std::printf("verify a list of %d entries (%.1f MiB): %.2f s; box text %.1f MiB as UTF-16, working set grew "
                    "%.1f MiB, growth less the text %.1f MiB\n",
                    entries, static_cast<double>(bytes.size()) / (1024.0 * 1024.0), run.seconds, textMiB,
                    run.workingSetGrowth, run.workingSetGrowth - textMiB);
        view.Text1.SetText(u"");
        ::DeleteFileW(hv::W(big));
    }
}

// The plain loop over a list's present files: open, read, SHA-256; the
// values, for the list.
std::vector<std::u16string> PlainSha256Loop(const std::vector<std::u16string>& files) {
    std::vector<std::u16string> values;
    values.reserve(files.size());
    std::vector<std::uint8_t> buffer(64 * 1024);
    for (const std::u16string& file : files) {
        hv::ScopedFile f(::CreateFileW(hv::W(file), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr));
        hv::ProviderHash hash(hv::CALG_SHA256_ID);
        DWORD got = 0;
        while (::ReadFile(f.Get(), buffer.data(), static_cast<DWORD>(buffer.size()), &got, nullptr) && got > 0)
            hash.Update(std::span(buffer.data(), got));
        values.push_back(hash.HexValue());
    }
    return values;
}

// Verifications of `list` by the window and by the shipped program, each in
// turn with `loop`; the best of each, and their ratios.
void ListAgainstLoop(hv::Common_MD5_View& view, const char* what, const std::u16string& list, std::size_t entries,
                     const std::function<void()>& loop) {
    const std::wstring program = hv::bench::ShippedProgramPath();
    double plain = 1e30, window = 1e30, shipped = 1e30, startUp = 1e30;
    FolderRun run;
    for (int round = 0; round < 3; ++round) {
        const auto start = Clock::now();
        loop();
        plain = std::min(plain, Since(start));
        run = VerifyOnce(view, nullptr, list);
        window = std::min(window, run.seconds);
        if (const auto whole = hv::bench::RunShippedProgram(program, {list})) shipped = std::min(shipped, whole->seconds);
        if (const auto none = hv::bench::RunShippedProgram(program, {})) startUp = std::min(startUp, none->seconds);
    }
    const double textMiB = static_cast<double>(run.boxChars) * 2 / (1024.0 * 1024.0);
    std::printf("%s: plain loop %.2f s (%.1f us an entry), window %.2f s (%zu entries), window/loop %.2f; "
                "shipped program %.2f s, less its start-up %.2f s, (shipped - start-up)/loop %.2f; "
                "working set grew %.1f MiB, less the box's text (%.1f MiB) %.1f MiB\n",
                what, plain, plain / static_cast<double>(entries) * 1e6, window, run.at.size(), window / plain, shipped,
                startUp, (shipped - startUp) / plain, run.workingSetGrowth, textMiB, run.workingSetGrowth - textMiB);
}

void ListsBench(hv::Common_MD5_View& view, int present) {
    const std::u16string root = FreshTempFolder(L"hv-bench-lists");
    {
        // Entries whose files are nowhere, in folders that are there and not.
        constexpr std::size_t kMissing = 200000;
        const std::u16string list = root + u"\\missing.md5";
        std::string bytes;
        std::vector<std::u16string> paths;
        paths.reserve(kMissing);
        for (std::size_t i = 0; i < kMissing; ++i) {
            const std::string name = (i % 2 ? "gone/f" : "f") + std::to_string(1000000 + i) + ".bin";
            bytes += "d41d8cd98f00b204e9800998ecf8427e  " + name + "\n";
            std::u16string path = root + u"\\" + std::u16string(name.begin(), name.end());
            std::replace(path.begin(), path.end(), u'/', u'\\');
            paths.push_back(std::move(path));
        }
        WriteBytes(list, std::vector<char>(bytes.begin(), bytes.end()));
        ListAgainstLoop(view, "200,000 missing entries", list, kMissing, [&] {
            for (const std::u16string& path : paths) ::GetFileAttributesW(hv::W(path));
        });
        view.Text1.SetText(u"");
        ::DeleteFileW(hv::W(list));
    }
    if (present > 0) {
        TestFolder folder(L"hv-bench-lists-present", present, 1024);
        const std::vector<std::u16string> values = PlainSha256Loop(folder.files);
        const std::u16string list = folder.path + u"\\present.sha256";
        std::string bytes;
        for (std::size_t i = 0; i < folder.files.size(); ++i) {
            std::u16string name = folder.files[i].substr(folder.path.size() + 1);
            std::replace(name.begin(), name.end(), u'\\', u'/');
            bytes += std::string(values[i].begin(), values[i].end()) + "  " + std::string(name.begin(), name.end()) + "\n";
        }
        WriteBytes(list, std::vector<char>(bytes.begin(), bytes.end()));
        const std::string what = std::to_string(present) + " present files of 1 KiB (SHA-256)";
        ListAgainstLoop(view, what.c_str(), list, folder.files.size(), [&] { PlainSha256Loop(folder.files); });
        const std::u16string text = view.Text1.Text();
        std::printf("  all correct: %s\n",
                    text.find(u"校验结果：" + hv::U16(std::to_wstring(present).c_str()) + u" 个正确\r\n") != std::u16string::npos
                        ? "yes" : "NO");
        view.Text1.SetText(u"");
        ::DeleteFileW(hv::W(list));
    }
    ::RemoveDirectoryW(hv::W(root));
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    std::setvbuf(stdout, nullptr, _IONBF, 0);
    hv::Common_MD5_View view;
    if (!view.Create()) return 1;
    // The probe needs a window on the screen: hidden windows are never painted.
    view.Show(SW_SHOWNORMAL);
    hv::DoEvents();
    PaintProbe probe(view.Hwnd());
    hv::EmptyTheClipboard(nullptr);  // no hash left there by anyone checks the files here
    const std::wstring which = argc > 1 ? argv[1] : L"all";
    const auto files = [&](int otherwise) { return argc > 2 ? std::stoi(argv[2]) : otherwise; };
    if (which == L"all" || which == L"small") SmallFilesBench(view, probe, files(10000), 100);
    if (which == L"all" || which == L"small1000") SmallFilesBench(view, probe, files(10000), 1000);
    if (which == L"all" || which == L"many") ManyFilesBench(view, probe, files(100000), 100);
    if (which == L"all" || which == L"many1000") ManyFilesBench(view, probe, files(100000), 1000);
    // A third argument names another build's Hashvane.exe to time beside this one's.
    const std::wstring other = argc > 3 ? argv[3] : L"";
    if (which == L"all" || which == L"shipped") ShippedBench(files(10000), 4096, 100, other);
    if (which == L"all" || which == L"shipped1000") ShippedBench(files(10000), 4096, 1000, other);
    if (which == L"all" || which == L"shippedmany") ShippedBench(files(100000), 1024, 100, other);
    if (which == L"all" || which == L"shippedmany1000") ShippedBench(files(100000), 1024, 1000, other);
    if (which == L"all" || which == L"medium") MediumFilesBench(view, probe, files(2000));
    if (which == L"all" || which == L"empty") EmptyFilesBench(view, probe, files(50000));
    if (which == L"all" || which == L"large") LargeFileBench(view, probe);
    if (which == L"all" || which == L"verify") VerifyBench(view, probe, files(10000));
    if (which == L"steps") StepsBench(view, files(2000));
    if (which == L"box") BoxBench(view, files(100000));
    if (which == L"clipboard") ClipboardBench(view, probe, files(10000));
    if (which == L"stoplisting") hv::bench::ListingStopBench(files(300000));
    if (which == L"lists") ListsBench(view, files(31000));
    return 0;
}
