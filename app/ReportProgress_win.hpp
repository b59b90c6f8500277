#pragma once
// ReportProgress: while a report runs long, its window's title and taskbar
// button show how far it has come; both are put back exactly as they were
// when the report ends. Nothing is shown for work that ends within half a
// second, so short reports never make the title flicker.
#include <windows.h>

#include <cstddef>
#include <functional>
#include <string>

#include "app/ProgressTitle.hpp"
#include "digest/DigestFanOut_win.hpp"
#include "runtime/ScopedWin.hpp"

struct ITaskbarList3;

namespace hv {

class ReportProgress {
public:
    static constexpr ULONGLONG kShowAfterMs = 500;
    static constexpr ULONGLONG kShowEveryMs = 100;

    // `showAfterMs`: how long the work runs before anything is shown.
    explicit ReportProgress(HWND window, ULONGLONG showAfterMs = kShowAfterMs);
    ReportProgress(const ReportProgress&) = delete;
    ReportProgress& operator=(const ReportProgress&) = delete;
    ~ReportProgress();

    // A folder report's count of files done of files listed; `listedShare`:
    // the share of the whole work the listed files are, when more may follow.
    void SetFiles(std::size_t done, std::size_t listed, double listedShare = 1);

    // Runs `becameLong` once, when the work has run as long as it takes for
    // its progress to show.
    void WhenLong(std::function<void()> becameLong) { becameLong_ = std::move(becameLong); }

    // How the window's thread waits while a file is digested on workers: the
    // windows go on painting, and once the file has taken half a second its
    // share is shown, until it is done.
    WorkWait FileWait();

private:
    void ShowIfDue();
    void Show();
    void NoteIfLong(ULONGLONG now);

    HWND window_;
    std::u16string title_;  // as it was before the report
    ULONGLONG showAfter_;
    ULONGLONG started_;
    ULONGLONG shownAt_ = 0;
    bool shown_ = false;
    WorkProgress progress_;
    ScopedCom<ITaskbarList3> taskbar_;
    bool taskbarTried_ = false;
    std::function<void()> becameLong_;
};

}  // namespace hv
