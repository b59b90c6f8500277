/*
 * Shows the progress of long work on a window and takes it away again at the end. SetFiles and the
 * wait from FileWait store figures in progress_, and Show writes them out. Two clocks decide when:
 * one runs from construction, the other starts anew for each file waited on.
 */
#include "app/ReportProgress_win.hpp"

#include <shobjidl.h>

#include "runtime/Controls_win.hpp"
#include "runtime/EventLoop_win.hpp"
#include "runtime/WideText_win.hpp"

namespace hv {

ReportProgress::ReportProgress(HWND window, ULONGLONG showAfterMs)
    : window_(window), title_(WindowText(window)), showAfter_(showAfterMs), started_(::GetTickCount64()) {}

ReportProgress::~ReportProgress() {
    if (shown_ && ::IsWindow(window_)) {
        ::SetWindowTextW(window_, W(title_));
        if (taskbar_) taskbar_->SetProgressState(window_, TBPF_NOPROGRESS);
    }
}

void ReportProgress::SetFiles(std::size_t done, std::size_t listed, double listedShare) {
    progress_.filesDone = done;
    progress_.filesListed = listed;
    progress_.listedShare = listedShare;
    ShowIfDue();
}

WorkWait ReportProgress::FileWait() {
    // The returned function holds this, so it must not be called after the ReportProgress is gone.
    return [this](HANDLE done, const std::function<double()>& fraction) {
        const ULONGLONG fileStarted = ::GetTickCount64();
        WaitWhilePainting(done, [&] {
            NoteIfLong(::GetTickCount64());
            if (::GetTickCount64() - fileStarted >= showAfter_) {
                progress_.fileFraction = fraction();
                Show();
            } else {
                ShowIfDue();
            }
        });
        // Without this reset the finished file's percentage would stay in the title and in the
        // share while the next file is read.
        if (progress_.fileFraction >= 0) {
            progress_.fileFraction = -1;
            Show();
        }
    };
}

void ReportProgress::NoteIfLong(ULONGLONG now) {
    if (!becameLong_ || now - started_ < showAfter_) return;
    // Taken out of the member before the call, so that a callback which comes back here finds
    // nothing to run a second time.
    const auto once = std::move(becameLong_);
    becameLong_ = nullptr;
    once();
}

void ReportProgress::ShowIfDue() {
    const ULONGLONG now = ::GetTickCount64();
    NoteIfLong(now);
    if (now - started_ >= showAfter_ && now - shownAt_ >= kShowEveryMs) Show();
}

void ReportProgress::Show() {
    shownAt_ = ::GetTickCount64();
    if (!::IsWindow(window_)) return;
    const std::u16string title = ProgressTitle(title_, progress_);
    // While shown_ is false the destructor leaves the title alone. Once figures have been shown,
    // the plain title is written too, which clears an old percentage.
    if (!shown_ && title == title_) return;  // nothing to show yet
    if (title != WindowText(window_)) ::SetWindowTextW(window_, W(title));
    shown_ = true;

    // The taskbar button, where the shell has one to offer.
    if (!taskbarTried_) {
        // Set before the attempt, so a failure is not tried again at every show.
        taskbarTried_ = true;
        ScopedCom<ITaskbarList3> list;
        if (SUCCEEDED(::CoCreateInstance(CLSID_TaskbarList, nullptr, CLSCTX_INPROC_SERVER, IID_ITaskbarList3,
                                         reinterpret_cast<void**>(list.Out()))) &&
            SUCCEEDED(list->HrInit()))
            taskbar_ = std::move(list);
    }
    if (taskbar_) {
        constexpr ULONGLONG kWhole = 10000;
        taskbar_->SetProgressState(window_, TBPF_NORMAL);
        taskbar_->SetProgressValue(window_, ProgressShare(progress_), kWhole);
    }
}

}  // namespace hv
