#include "about/Common_About_Form.hpp"

#include <commctrl.h>
#include <shellapi.h>
#include <windowsx.h>

#include "about/AboutDesign.hpp"
#include "about/MailLink.hpp"
#include "runtime/EventLoop_win.hpp"
#include "runtime/FileSystem_win.hpp"
#include "runtime/LongPath.hpp"
#include "runtime/PathText.hpp"
#include "runtime/ScopedWin.hpp"
#include "runtime/SystemColours_win.hpp"
#include "runtime/Twips.hpp"
#include "runtime/WideText_win.hpp"
#include "script/Hanshift_Module.hpp"
#include "script/LanguageMode.hpp"
#include "script/Public_Functions_Module.hpp"
#include "shell/Settings.hpp"
#include "shell/Shell.hpp"
#include "skin/SkinFrame.hpp"
#include "skin/SkinUse.hpp"

namespace hv {

using namespace about_design;

namespace {

void ShellMail(const std::u16string& link) {
    if (!link.empty()) ::ShellExecuteW(nullptr, nullptr, W(link), nullptr, nullptr, SW_SHOWNORMAL);
}

SYSTEMTIME LocalToday() {
    SYSTEMTIME now{};
    ::GetLocalTime(&now);
    return now;
}

bool IsLabel(int id) { return id >= kLabel1 && id <= kLabel6; }
// The labels that open something when clicked (Label_Click).
bool IsLinkLabel(int id) { return id == kLabel1 || id == kLabel2 || id == kLabel4 || id == kLabel5; }

}  // namespace

Common_About_Form::Common_About_Form(HWND mainWindow)
    : Launch(StartProgram), OpenMail(ShellMail), Today(LocalToday), main_(mainWindow) {}

bool Common_About_Form::Create() { return CreateForm(kForm); }

void Common_About_Form::Show() {
    ::ShowWindow(hwnd_, SW_SHOW);
    ::SetForegroundWindow(hwnd_);
    RestoreFocus();
}

LRESULT Common_About_Form::HandleMessage(UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
        case WM_CREATE: return OnCreate();
        case WM_SIZE: Form_Resize(); return 0;
        case WM_COMMAND:
            switch (LOWORD(wp)) {
                case kCommand1: Command1_Click(); break;
                case kCommand2:
                case IDCANCEL: Command2_Click(); break;  // Esc goes back, as 返回 does
                case kCommand3: Command3_Click(); break;
                case kCheck100: Check100_Click(); break;
                default: break;
            }
            return 0;
        case WM_ACTIVATE: OnActivate(LOWORD(wp) != WA_INACTIVE); return 0;
        case WM_SETFOCUS: RestoreFocus(); return 0;
        case DM_GETDEFID: return DefaultCommand();
        case WM_NEXTDLGCTL: NextControl(wp, LOWORD(lp) != 0); return 0;
        case WM_DESTROY: StopNavigatingLikeADialog(hwnd_); return FormMessage(msg, wp, lp);
        case WM_LBUTTONDOWN: DragByBackground(); return 0;
        case WM_LBUTTONDBLCLK: ::PostMessageW(hwnd_, WM_CLOSE, 0, 0); return 0;
        case WM_MOUSEMOVE: ResetLabels(); return 0;
        case WM_CTLCOLORSTATIC: return LabelColour(reinterpret_cast<HWND>(lp), reinterpret_cast<HDC>(wp));
        case WM_DRAWITEM: {
            const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lp);
            if (item->CtlID == kCodeUsedGIF2) PaintToolbox(item->hDC, item->rcItem);
            return TRUE;
        }
        case WM_CLOSE: Form_QueryUnload(); return 0;
        case WM_QUERYENDSESSION: ::ShowWindow(main_, SW_SHOW); return TRUE;
        default: return FormMessage(msg, wp, lp);
    }
}

// The labels light up under the mouse and open their links when clicked;
// the buttons show their hints.
std::optional<LRESULT> Common_About_Form::ControlMessage(HWND, int id, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_MOUSEMOVE) {
        if (IsLabel(id)) Highlight(id - kLabel1 + 1, true);
        Control* commands[] = {&Command1, &Command3, &Command2};  // as kCommandDesigns
        for (int i = 0; i < 3; ++i)
            if (kCommandDesigns[i].control.id == id) ShowHint(*commands[i], kCommandDesigns[i].hint);
        return std::nullopt;
    }
    if (!IsLabel(id)) return std::nullopt;
    const int label = id - kLabel1 + 1;
    if (IsLinkLabel(id)) {
        // A link reached with the keyboard is lit as under the pointer, and
        // Enter or Space opens it.
        if (msg == WM_SETFOCUS || msg == WM_KILLFOCUS) Highlight(label, msg == WM_SETFOCUS);
        const auto* key = reinterpret_cast<const MSG*>(lp);
        if (msg == WM_GETDLGCODE && key && key->message == WM_KEYDOWN && key->wParam == VK_RETURN)
            return DLGC_STATIC | DLGC_WANTMESSAGE;
        if (msg == WM_KEYDOWN && (wp == VK_RETURN || wp == VK_SPACE) && (lp & (1 << 30)) == 0) {
            Label_Click(label);
            return 0;
        }
    }
    if (msg == WM_LBUTTONUP) {
        if (!skipNextUp_) Label_Click(label);
        skipNextUp_ = false;
    }
    if (msg == WM_LBUTTONDBLCLK) {
        skipNextUp_ = true;
        if (label == 4) Label4_Click();  // a double-click runs the mail once more
    }
    if (msg == WM_NCHITTEST) return HTCLIENT;  // labels take the mouse
    return std::nullopt;
}

bool Common_About_Form::CreateControls() {
    LOGFONTW bold{};
    ::GetObjectW(Font(), sizeof(bold), &bold);
    bold.lfWeight = FW_BOLD;
    boldFont_.Reset(::CreateFontIndirectW(&bold));

    if (!CreateFrame(kSkinCaption1, kCaptionStyle)) return false;
    NavigateLikeADialog(hwnd_);
    Place(Frame1, kFrame1Design);
    Control* labels[] = {&Label1, &Label2, &Label3, &Label4, &Label5, &Label6};
    for (int i = 0; i < 6; ++i) {
        if (!Place(*labels[i], kLabelDesigns[i])) return false;
        Hook(*labels[i]);
    }
    PlaceWithoutFont(CodeUsedGIF2, kCodeUsedGIF2Design);
    PlaceWithoutFont(Picture1, kPicture1Design);
    Control* commands[] = {&Command1, &Command3, &Command2};
    for (int i = 0; i < 3; ++i) {
        if (!Place(*commands[i], kCommandDesigns[i].control)) return false;
        AddTip(*commands[i]);
        Hook(*commands[i]);
    }
    Place(Check100, kCheck100Design);
    Check100.SetValue(1);
    AddTip(Check100);
    Check100.SetToolTipText(kCheck100ToolTip);
    Control* pictures[] = {&Image1, &Image2, &Image3, &Image4};
    for (int i = 0; i < 4; ++i) PlaceWithoutFont(*pictures[i], kImageDesigns[i]);
    icon_ = OwnIcon(kIconImage3, 16);
    if (icon_) ::SendMessageW(Image3.Hwnd(), STM_SETICON, reinterpret_cast<WPARAM>(icon_), 0);
    return true;
}

void Common_About_Form::Form_Load() {
    ShowInLanguageMode(
        {&Command1, &Command2, &Command3, &Label1, &Label2, &Label3, &Label4, &Label5, &Label6, &CodeUsedGIF2});
    // Labels size themselves to their text.
    {
        ScopedWindowDc dc(hwnd_);
        for (Control* label : {&Label1, &Label2, &Label3, &Label4, &Label5, &Label6}) {
            ScopedSelection bold(dc.Get(), boldFont_.Get());
            const std::u16string text = label->Caption();
            SIZE extent{};
            ::GetTextExtentPoint32W(dc.Get(), W(text), static_cast<int>(text.size()), &extent);
            ::SetWindowPos(label->Hwnd(), nullptr, 0, 0, extent.cx + 2, extent.cy, SWP_NOMOVE | SWP_NOZORDER);
        }
    }
    for (Control* image : {&Image1, &Image2, &Image3}) image->SetVisible(false);
    if (icon_) ::SendMessageW(hwnd_, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icon_));
    Check100.SetVisible(false);
    Picture1.SetVisible(false);
    const int tpp = ScreenTwipsPerPixel();
    ::SetWindowPos(CodeUsedGIF2.Hwnd(), nullptr, TwipsToPixels(kPicture1Design.left, tpp),
                   TwipsToPixels(kPicture1Design.top, tpp), 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    ApplySkin();
}

// The skin test, as the main window's, but first by the path written as one
// literal, as the window always has.
void Common_About_Form::ApplySkin() {
    const bool applied = SkinFileUsableAt(ProgramFolder() + u"\\Skins\\Skin20.dll") &&
                         SkinnedForm::ApplySkin(kSkinnedWidthTwips, kSkinnedHeightTwips);
    ::InvalidateRect(Frame1.Hwnd(), nullptr, TRUE);
    if (applied) ::InvalidateRect(hwnd_, nullptr, TRUE);
}

// Every resize ends at exactly 6500 x 4290 twips.
void Common_About_Form::Form_Resize() {
    const int tpp = ScreenTwipsPerPixel();
    RECT r{};
    ::GetWindowRect(hwnd_, &r);
    const int want_w = TwipsToPixels(kHeldWidthTwips, tpp), want_h = TwipsToPixels(kHeldHeightTwips, tpp);
    if (r.right - r.left != want_w || r.bottom - r.top != want_h) {
        ::SetWindowPos(hwnd_, nullptr, 0, 0, want_w, want_h, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        return;
    }
    LayoutFrame();
}

// Every way of closing shows the main window again, and the close goes on.
void Common_About_Form::Form_QueryUnload() {
    if (main_) ::ShowWindow(main_, SW_SHOW);
    ::DestroyWindow(hwnd_);
}

// The labels stand transparent on the background; a lit one is blue, or
// with high contrast on the system's link colour on the system's background.
LRESULT Common_About_Form::LabelColour(HWND label, HDC dc) const {
    const int id = ::GetDlgCtrlID(label);
    ::SetBkMode(dc, TRANSPARENT);
    const bool lit = IsLabel(id) && highlighted_[id - kLabel1];
    const bool contrast = HighContrastOn();
    const COLORREF litColour = contrast ? ::GetSysColor(COLOR_HOTLIGHT) : RGB(0, 0, 0xFF);
    ::SetTextColor(dc, lit ? litColour : ::GetSysColor(COLOR_BTNTEXT));
    const HBRUSH skinned = contrast ? nullptr : Background().Brush();
    return reinterpret_cast<LRESULT>(skinned ? skinned : ::GetSysColorBrush(COLOR_BTNFACE));
}

void Common_About_Form::OpenLink(const std::u16string& address, bool twoBlanks) {
    if (Launch) Launch(ExplorerPath(), (twoBlanks ? u"explorer  " : u"explorer ") + address);
}

// A forum link that cannot be started is ignored like every other link.
void Common_About_Form::Command1_Click() { OpenLink(settings::kForumAddress); }
void Common_About_Form::Command2_Click() { ::PostMessageW(hwnd_, WM_CLOSE, 0, 0); }
void Common_About_Form::Command3_Click() { OpenLink(settings::kDownloadAddress); }

void Common_About_Form::Label_Click(int label) {
    if (label == 1 || label == 2) OpenLink(settings::kShopAddress);
    if (label == 5) OpenLink(settings::kDownloadAddress);
    if (label == 4) Label4_Click();
}

// The suggestion mail: the system's language tag (not the mode) decides.
void Common_About_Form::Label4_Click() {
    const std::u16string tag = GetSystemLanguage();
    std::u16string link;
    if (tag == kTagSimplified || tag == kTagTraditional) {
        const SYSTEMTIME today = Today ? Today() : LocalToday();
        link = SuggestionMailLink(settings::kAuthorMail, {today.wYear, today.wMonth, today.wDay});
        if (tag == kTagTraditional) link = ConvertGbToBig5(link);
    }
    if (OpenMail && !link.empty()) OpenMail(link);
    OpenLink(settings::kForumAddress, false);
}

void Common_About_Form::Check100_Click() {
    if (Check100.Value() == 0) ::PostMessageW(hwnd_, WM_CLOSE, 0, 0);
}

void Common_About_Form::Highlight(int label, bool on) {
    Control* labels[] = {&Label1, &Label2, &Label3, &Label4, &Label5, &Label6};
    if (highlighted_[label - 1] == on) return;
    highlighted_[label - 1] = on;
    ::SendMessageW(labels[label - 1]->Hwnd(), WM_SETFONT, reinterpret_cast<WPARAM>(on ? boldFont_.Get() : Font()),
                   TRUE);
    ::InvalidateRect(labels[label - 1]->Hwnd(), nullptr, TRUE);
}

void Common_About_Form::ResetLabels() {
    // The link that has the keyboard's focus stays lit.
    const int focused = ::GetDlgCtrlID(::GetFocus());
    for (int label = 1; label <= 6; ++label)
        if (label != focused - kLabel1 + 1 || !IsLinkLabel(focused)) Highlight(label, false);
}

// The window's keys are a dialog's: Tab and Shift+Tab go round the links and
// the commands, Enter presses the focused command, Esc goes back. The window
// opens with the focus on 返回, and a window that comes back to the front
// gives the focus back to the control that had it.
void Common_About_Form::OnActivate(bool active) {
    const HWND focus = ::GetFocus();
    if (!active) {
        if (focus && ::IsChild(hwnd_, focus)) lastFocus_ = focus;
        return;
    }
    RestoreFocus();
}

// The focus given to the window itself goes on to a control, as a dialog's does.
void Common_About_Form::RestoreFocus() {
    if (!hwnd_ || !::IsWindowVisible(hwnd_)) return;
    HWND to = lastFocus_;
    if (!to || !::IsWindow(to) || !::IsWindowVisible(to)) to = Command2.Hwnd();
    if (to) ::SetFocus(to);
}

LRESULT Common_About_Form::DefaultCommand() const {
    const HWND focus = ::GetFocus();
    for (const Control* command : {&Command1, &Command2, &Command3})
        if (command->Hwnd() == focus) return MAKELRESULT(::GetDlgCtrlID(focus), DC_HASDEFID);
    return 0;
}

void Common_About_Form::NextControl(WPARAM to, bool isControl) {
    const HWND next = isControl ? reinterpret_cast<HWND>(to) : ::GetNextDlgTabItem(hwnd_, ::GetFocus(), to != 0);
    if (next) ::SetFocus(next);
}

// The toolbox's picture, drawn by us: a toolbox in the project's blue.
void Common_About_Form::PaintToolbox(HDC dc, const RECT& area) {
    ::FillRect(dc, &area, ::GetSysColorBrush(COLOR_BTNFACE));
    const int w = 120, h = 142;
    const int x = area.left + (area.right - area.left - w) / 2, y = area.top + (area.bottom - area.top - h) / 2;
    const ScopedBrush body(::CreateSolidBrush(RGB(0x5A, 0x7E, 0xDC)));
    const ScopedBrush lid(::CreateSolidBrush(RGB(0x3E, 0x5F, 0xB8)));
    const ScopedBrush white(::CreateSolidBrush(RGB(0xFF, 0xFF, 0xFF)));
    const ScopedPen pen(::CreatePen(PS_SOLID, 3, RGB(0x2E, 0x4A, 0x96)));
    const ScopedSelection outline(dc, pen.Get());
    const auto shape = [dc](HGDIOBJ fill, int left, int top, int right, int bottom, int round) {
        const ScopedSelection filled(dc, fill);
        ::RoundRect(dc, left, top, right, bottom, round, round);
    };
    shape(::GetStockObject(NULL_BRUSH), x + 38, y + 22, x + 82, y + 52, 10);  // the handle
    shape(body.Get(), x + 6, y + 48, x + 114, y + 136, 12);
    shape(lid.Get(), x + 6, y + 48, x + 114, y + 74, 12);
    shape(white.Get(), x + 50, y + 68, x + 70, y + 84, 4);  // the clasp
}

}  // namespace hv
