#pragma once
// The main window's RunScope: shared by the units that start runs.
#include <algorithm>

#include "app/Common_MD5_View.hpp"
#include "app/ReportRun_win.hpp"

namespace hv {

// While a run lives it is among those a stop or a close reaches, and the
// window is in its kind's state, unless a longer run's it is nested in; a
// run that starts while the window closes is closing from the start.
class Common_MD5_View::RunScope {
public:
    RunScope(Common_MD5_View& view, ReportRun& run) : view_(view), run_(run), before_(view.state_) {
        if (view_.state_ == State::Idle) view_.state_ = StateOf(run.GetKind());
        if (view_.Closing()) run_.Close();
        view_.runs_.push_back(&run_);
        view_.ShowCommand5();
    }
    ~RunScope() {
        view_.runs_.erase(std::find(view_.runs_.begin(), view_.runs_.end(), &run_));
        if (!view_.Closing()) view_.state_ = before_;
        if (view_.runs_.empty()) view_.StopRequested = false;  // a stop is spent with the runs it reached
        if (!view_.hwnd_) return;
        view_.ShowCommand5();
        if (view_.Closing() && view_.runs_.empty()) ::PostMessageW(view_.hwnd_, WM_CLOSE, 0, 0);
    }
    RunScope(const RunScope&) = delete;
    RunScope& operator=(const RunScope&) = delete;

private:
    static State StateOf(ReportRun::Kind kind) {
        switch (kind) {
            case ReportRun::Kind::OneFile: return State::OneFile;
            case ReportRun::Kind::Folder: return State::Folder;
            case ReportRun::Kind::List: return State::List;
        }
        return State::OneFile;
    }

    Common_MD5_View& view_;
    ReportRun& run_;
    const State before_;
};

}  // namespace hv
