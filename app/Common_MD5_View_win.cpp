#include "app/Common_MD5_View.hpp"

#include <commctrl.h>
#include <shellapi.h>
#include <windowsx.h>

#include <map>
#include <memory>

#include "about/Common_About_Form.hpp"
#include "app/MainDesign.hpp"
#include "app/ReportRun_win.hpp"
#include "app/WorkingQuery.hpp"
#include "runtime/EventLoop_win.hpp"
#include "runtime/FileSystem_win.hpp"
#include "runtime/LongPath.hpp"
#include "runtime/PathText.hpp"
#include "runtime/ScopedWin.hpp"
#include "runtime/Twips.hpp"
#include "runtime/WideText_win.hpp"
#include "script/Hanshift_Module.hpp"
#include "script/LanguageMode.hpp"
#include "script/Public_Functions_Module.hpp"
#include "shell/Public_BrowseFolder_Module.hpp"
#include "shell/Shell.hpp"
#include "skin/SkinFrame.hpp"
#include "skin/SkinUse.hpp"
#include "textbox/ReportTextAccessible_win.hpp"

namespace hv {

using namespace main_design;

Common_MD5_View::Common_MD5_View()
    : BrowseFolder(BrowseForFolder), OpenFile(ShowOpenFileDialog), SaveFile(ShowSaveFileDialog), Launch(StartProgram) {}

// The window goes while the form still answers: its unload ends the message loop.
Common_MD5_View::~Common_MD5_View() { DestroyForm(); }

bool Common_MD5_View::Create() { return CreateForm(kForm); }

void Common_MD5_View::Show(int showCommand) {
    ::ShowWindow(hwnd_, showCommand);
    ::UpdateWindow(hwnd_);
    RestoreFocus();
}

LRESULT Common_MD5_View::HandleMessage(UINT msg, WPARAM wp, LPARAM lp) {
    // While a file is being read, the close command and a close request act
    // at once: they stop the file. Any other command runs once the file is
    // done, like one clicked meanwhile.
    if ((msg == WM_COMMAND || msg == WM_CLOSE || (msg == WM_SYSCOMMAND && HeldDuringWaits(wp))) && InPaintingWait()) {
        if (msg == WM_CLOSE && ReportRunning()) return Form_QueryUnload(), 0;
        // Alt+F4 and the window menu's close are a close request.
        if (msg == WM_SYSCOMMAND && (wp & 0xFFF0) == SC_CLOSE && ReportRunning()) return Form_QueryUnload(), 0;
        if (msg == WM_COMMAND && LOWORD(wp) == kCommand5) return OnCommand(LOWORD(wp), HIWORD(wp)), 0;
        PostAfterWait(hwnd_, msg, wp, lp);
        return 0;
    }
    switch (msg) {
        case WM_CREATE: return OnCreate();
        case WM_COMMAND: OnCommand(LOWORD(wp), HIWORD(wp)); return 0;
        case WM_LBUTTONDOWN: Form_MouseDown(1); return 0;
        case WM_RBUTTONDOWN: Form_MouseDown(2); return 0;
        case WM_LBUTTONDBLCLK: Form_DblClick(); return 0;
        case WM_DROPFILES: ::DragFinish(reinterpret_cast<HDROP>(wp)); return 0;  // the form takes drops and ignores them
        case WM_CLOSE: Form_QueryUnload(); return 0;
        case WM_DESTROY: Form_Unload(); return 0;
        case WM_SIZE: LayoutFrame(); return 0;
        case WM_ACTIVATE: OnActivate(LOWORD(wp) != WA_INACTIVE); return 0;
        case WM_SETFOCUS: RestoreFocus(); return 0;
        case DM_GETDEFID: return DefaultCommand();
        case WM_NEXTDLGCTL: NextControl(wp, LOWORD(lp) != 0); return 0;
        case kReportPathsOnceRunning: ReportPathsWaiting(); return 0;
        case WM_SETTEXT: {
            // The skinned bar prints the window's title.
            const LRESULT set = Default(msg, wp, lp);
            if (Skin_Caption1.Hwnd()) Skin_Caption1.REDRAW();
            return set;
        }
        default:
            if (msg == WorkingQueryMessage()) return Working() ? 1 : 0;
            return FormMessage(msg, wp, lp);
    }
}

// The result box takes drops and has our context menu; the buttons and check boxes show hints on hover.
std::optional<LRESULT> Common_MD5_View::ControlMessage(HWND control, int id, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_DROPFILES && id == kText1) {
        if (InPaintingWait())
            PostAfterWait(control, msg, wp, lp);  // after the file being read
        else
            OnTextDrop(reinterpret_cast<HDROP>(wp));
        return 0;
    }
    // Our own menu, whichever control the result box is.
    if (msg == WM_CONTEXTMENU && id == kText1) {
        if (InPaintingWait())
            PostAfterWait(control, msg, wp, lp);
        else
            Text1_ContextMenu(lp);
        return 0;
    }
    if (msg == WM_MOUSEMOVE) OnControlMouseMove(id);
    if (id == kCommand5) return Command5Message(control, msg, wp, lp);
    if (id == kText1 && InPaintingWait() && ChangesTheBox(msg, wp)) {
        PostAfterWait(control, msg, wp, lp);  // typing waits for the file being read
        return 0;
    }
    return std::nullopt;
}

bool Common_MD5_View::CreateControls() {
    // TextBox::Create is not Control's: the box is placed by its own.
    if (!Text1.Create(hwnd_, kText1Design, ScreenTwipsPerPixel(), Font())) return false;
    Hook(Text1);
    for (const CheckRow& row : kCheckRows) {
        CheckBox& check = this->*row.check;
        if (!Place(check, row.control)) return false;
        check.SetValue(row.initial);
        AddTip(check);
        Hook(check);
    }
    for (const CommandRow& row : kCommandRows) {
        Control& command = this->*row.command;
        if (!Place(command, row.control)) return false;
        AddTip(command);
        command.SetToolTipText(row.toolTip);
        Hook(command);
    }
    Control* images[] = {&Image1, &Image2, &Image3, &Image4};
    for (int i = 0; i < 4; ++i)
        if (!PlaceWithoutFont(*images[i], kImageDesigns[i])) return false;
    // What a user can do while a file is read: stop it, or close the window.
    HandleDuringWaits(Command5.Hwnd(), WM_MOUSEFIRST, WM_MOUSELAST);
    HandleDuringWaits(hwnd_, WM_CLOSE, WM_CLOSE);
    // Keys move the focus as in a dialog, during waits too; the commands
    // they press wait as clicked ones do, all but the stop and the close.
    NavigateLikeADialog(hwnd_);
    HandleDuringWaits(hwnd_, WM_KEYFIRST, WM_KEYLAST);
    HandleDuringWaits(hwnd_, WM_SYSCOMMAND, WM_SYSCOMMAND);
    // The frame: a caption bar of Style 3 and three border strips; they get
    // the skin at load.
    if (!CreateFrame(kSkinCaption1, kCaptionStyle)) return false;
    HandleDuringWaits(Skin_Caption1.Hwnd(), WM_MOUSEFIRST, WM_MOUSELAST);  // its close button

    icon_ = OwnIcon(kIconMain, 32);
    smallIcon_ = OwnIcon(kIconMain, 16);
    const std::pair<Control*, HICON> pictures[] = {
        {&Image1, OwnIcon(kIconImage1, 16)}, {&Image2, icon_}, {&Image3, OwnIcon(kIconImage3, 16)}};
    for (const auto& [image, picture] : pictures)
        if (picture) ::SendMessageW(image->Hwnd(), STM_SETICON, reinterpret_cast<WPARAM>(picture), 0);
    // An image without a picture draws nothing: it covers no part of the
    // window, or Image4 would hide the corner of the button it overlaps.
    for (Control* image : images)
        if (!::SendMessageW(image->Hwnd(), STM_GETICON, 0, 0)) ::SetWindowRgn(image->Hwnd(), ::CreateRectRgn(0, 0, 0, 0), FALSE);
    return true;
}

void Common_MD5_View::Form_Load() {
    Image1.SetVisible(false);
    Image2.SetVisible(false);
    Image3.SetVisible(false);
    if (icon_) ::SendMessageW(hwnd_, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon_));
    if (smallIcon_) ::SendMessageW(hwnd_, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(smallIcon_));
    ::ShowWindow(hwnd_, SW_HIDE);
    Command3.SetEnabled(false);
    Command4.SetEnabled(false);
    settings_ = LoadUserSettings(SettingsFile);
    ShowInLanguageMode({&Command1, &Command2, &Command3, &Command4, &Command5, &Command6, &Command7, &Command8,
                               &Check1, &Check2, &Check3, &Check4, &Check5, &Check6});
    // The report is mostly Chinese: the box shows it in a face that has the
    // glyphs itself, at the design size.
    reportFont_.Reset(CreateChineseTextFont(InTraditionalChineseMode()));
    if (reportFont_) ::SendMessageW(Text1.Hwnd(), WM_SETFONT, reinterpret_cast<WPARAM>(reportFont_.Get()), FALSE);
    // What a screen reader calls the box.
    ::SendMessageW(Text1.Hwnd(), kTextBoxSetAccessibleName, 0,
                   reinterpret_cast<LPARAM>(InTraditionalChineseMode() ? L"結果" : L"结果"));
    StopRequested = false;
    ::DragAcceptFiles(Text1.Hwnd(), TRUE);
    ::DragAcceptFiles(hwnd_, TRUE);
    ApplySkin();
}

// The skin beside the program gives the window its frame and shows it.
void Common_MD5_View::ApplySkin() {
    if (!SkinnedForm::ApplySkin(kSkinnedWidthTwips, kSkinnedHeightTwips)) return;
    LayoutFrame();
    ::ShowWindow(hwnd_, SW_SHOW);
}

// Closing while a report runs ends the report first (the file being read is
// left unread); the window goes when the report has let go of it.
void Common_MD5_View::Form_QueryUnload() {
    if (ReportRunning()) {
        state_ = State::Closing;
        StopRequested = true;
        for (ReportRun* run : runs_) run->Close();
        queued_.clear();
        return;
    }
    ::DestroyWindow(hwnd_);
}

void Common_MD5_View::Form_Unload() {
    for (HWND handled : {Command5.Hwnd(), hwnd_, Skin_Caption1.Hwnd()}) StopHandlingDuringWaits(handled);
    StopNavigatingLikeADialog(hwnd_);
    ::PostQuitMessage(0);
}

void Common_MD5_View::OnCommand(int id, int code) {
    if (code != BN_CLICKED) return;
    if (const CommandRow* command = RowOf(kCommandRows, id)) {
        (this->*command->click)();
    } else if (const CheckRow* check = RowOf(kCheckRows, id)) {
        if (check->click)
            (this->*check->click)();
        else
            (this->*check->check).Toggle();
    }
}

std::u16string Common_MD5_View::Shown(const std::u16string& text) {
    return InTraditionalChineseMode() ? ConvertGbToBig5(text) : text;
}

TextConverter Common_MD5_View::ShownConverter() {
    if (!InTraditionalChineseMode()) return {};
    // A block converts its labels alone, and they are the same in every
    // block: each is converted once for the whole report.
    auto labels = std::make_shared<std::map<std::u16string, std::u16string>>();
    return [labels](const std::u16string& text) {
        auto found = labels->find(text);
        if (found == labels->end()) found = labels->emplace(text, ConvertGbToBig5(text)).first;
        return found->second;
    };
}

}  // namespace hv
