// The main window's commands, its background and the drop on the result box.
#include "app/Common_MD5_View.hpp"

#include "about/Common_About_Form.hpp"
#include "app/MainDesign.hpp"
#include "app/UnshownBlocks_win.hpp"
#include "runtime/FileRedirection_win.hpp"
#include "runtime/LongPath.hpp"
#include "runtime/WideText_win.hpp"
#include "shell/Settings.hpp"
#include "shell/Shell.hpp"

namespace hv {

using namespace main_design;

namespace {

bool NamesAFolder(const std::u16string& path) {
    const DWORD attributes = AsNamed([&] { return ::GetFileAttributesW(W(ExtendedLengthPath(path))); });
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

std::u16string TrimBlanks(const std::u16string& text) {
    const std::size_t first = text.find_first_not_of(u' ');
    if (first == std::u16string::npos) return {};
    return text.substr(first, text.find_last_not_of(u' ') - first + 1);
}

}  // namespace

void Common_MD5_View::EnableCopyAndClear() {
    Command3.SetEnabled(true);
    Command4.SetEnabled(true);
}

// Pressing on the window's own background moves the window.
void Common_MD5_View::Form_MouseDown(int button) {
    if (button == 1) DragByBackground();
}

void Common_MD5_View::Form_DblClick() { ::PostMessageW(hwnd_, WM_CLOSE, 0, 0); }

// A checksum list opened gets its block, then its verification.
void Common_MD5_View::Command1_Click() {
    const std::optional<FileValues> values = PickAndReport(true);
    if (values && values->md5 && IsChecksumListName(values->path) && hwnd_ && !Closing())
        VerifyChecksumList(values->path);
}

std::optional<FileValues> Common_MD5_View::PickAndReport(bool listsWaitTheirTurn) {
    if (dialogOpen_ || Closing()) return std::nullopt;
    std::u16string chosen;
    if (!InDialog([&] { return OpenFile && OpenFile(hwnd_, kOpenFilter, chosen); }) || chosen.empty())
        return std::nullopt;
    if (!hwnd_ || Closing()) return std::nullopt;
    if (NamesAFolder(chosen)) {
        const bool running = LongRunRunning();
        ReportOrQueueFolder(chosen);
        if (!running) EnableCopyAndClear();
        return std::nullopt;
    }
    if (listsWaitTheirTurn && IsChecksumListName(chosen) && LongRunRunning()) {
        queued_.push_back({chosen, true});  // block and verification wait their turn
        return std::nullopt;
    }
    CurrentFile = chosen;
    ::ShowWindow(hwnd_, SW_SHOW);
    ::BringWindowToTop(hwnd_);
    FileValues values = ReportFile();
    EnableCopyAndClear();
    return values;
}

void Common_MD5_View::Command3_Click() {
    Text1.SelectAll();
    PutTextOnClipboard(hwnd_, Text1.Text());
}

void Common_MD5_View::Command4_Click() {
    Text1.SetText(u"");
    folderToSave_.reset();  // its report is gone from the box
    Command3.SetEnabled(false);
    Command4.SetEnabled(false);
}

// Compare: two files picked one after the other; a cancelled first pick does
// not skip the second. Two files reported get the verdict after their blocks.
void Common_MD5_View::Command6_Click() {
    if (dialogOpen_) return;
    const std::optional<FileValues> first = PickAndReport();
    const std::optional<FileValues> second = PickAndReport();
    if (!first || !second || !hwnd_ || Closing()) return;
    AppendAfterPending(Text1, unshown_, Shown(CompareVerdict(*first, *second)) + kLineEnd + kLineEnd);
}

// More tools: this window steps aside for the more-tools window, which shows
// it again when it closes.
void Common_MD5_View::Command7_Click() {
    if (!about_ || !about_->Hwnd()) {
        about_ = std::make_unique<Common_About_Form>(hwnd_);
        if (!about_->Create()) return;
    }
    ::ShowWindow(hwnd_, SW_HIDE);
    about_->Show();
}

Common_About_Form* Common_MD5_View::AboutForm() const { return about_ && about_->Hwnd() ? about_.get() : nullptr; }

void Common_MD5_View::Command8_Click() {
    if (Launch) Launch(ExplorerPath(), std::u16string(u"explorer  ") + settings::kMakerSiteAddress);
}

void Common_MD5_View::Check1_Click() { Check1.SetValue(1); }

void Common_MD5_View::OnTextDrop(HDROP drop) {
    std::vector<std::u16string> paths;
    const UINT count = ::DragQueryFileW(drop, 0xFFFFFFFF, nullptr, 0);
    for (UINT i = 0; i < count; ++i) {
        const UINT length = ::DragQueryFileW(drop, i, nullptr, 0);
        std::u16string path(length, u'\0');
        ::DragQueryFileW(drop, i, reinterpret_cast<wchar_t*>(path.data()), length + 1);
        paths.push_back(path);
    }
    ::DragFinish(drop);
    Text1_OLEDragDrop(paths);
}

void Common_MD5_View::Text1_OLEDragDrop(const std::vector<std::u16string>& paths) { ReportPathsGiven(paths); }

// One report per item, in the order given. A folder given while a folder
// report runs is reported after it. Exactly two files given together are
// compared after their blocks, as the compare command compares them.
void Common_MD5_View::ReportPathsGiven(const std::vector<std::u16string>& paths) {
    std::size_t queued = 0;
    std::vector<FileValues> files;  // the plain files reported, while they may be two
    for (const std::u16string& dropped : paths) {
        if (!hwnd_ || Closing()) return;
        const std::u16string path = TrimBlanks(dropped);
        if (NamesAFolder(path)) {
            if (LongRunRunning()) ++queued;
            ReportOrQueueFolder(path);
        } else if (IsChecksumListName(path) && LongRunRunning()) {
            // A list is a long report of its own: block and verification wait their turn.
            queued_.push_back({path, true});
            ++queued;
        } else {
            CurrentFile = path;
            FileValues values = ReportFile();
            // A checksum list that could be read is verified after its block.
            if (values.md5 && IsChecksumListName(path) && hwnd_ && !Closing()) VerifyChecksumList(path);
            else if (paths.size() == 2 && !values.missing && !IsChecksumListName(path)) files.push_back(std::move(values));
        }
    }
    if (files.size() == 2 && hwnd_ && !Closing())
        AppendAfterPending(Text1, unshown_, Shown(CompareVerdict(files[0], files[1])) + kLineEnd + kLineEnd);
    if (hwnd_ && (paths.empty() || queued < paths.size())) EnableCopyAndClear();
}

void Common_MD5_View::ReportPathsOnceRunning(std::vector<std::u16string> paths) {
    if (paths.empty() || !hwnd_) return;
    pathsOnceRunning_ = std::move(paths);
    ::PostMessageW(hwnd_, kReportPathsOnceRunning, 0, 0);
}

void Common_MD5_View::ReportPathsWaiting() {
    // Still counted as waiting until the last of them is reported, so that a
    // program asking whether the window is at work never sees a gap.
    const std::vector<std::u16string> paths = pathsOnceRunning_;
    ReportPathsGiven(paths);
    pathsOnceRunning_.clear();
}

}  // namespace hv
