#include "about/Common_About_Form.hpp"

#include <commctrl.h>
#include <shellapi.h>
#include <windowsx.h>

#include "about/MailLink.hpp"
#include "app/Settings.hpp"
#include "app/Shell.hpp"
#include "skin/SkinFrame.hpp"
#include "skin/SkinUse.hpp"
#include "runtime/FileSystem_win.hpp"
#include "runtime/LongPath.hpp"
#include "runtime/PathText.hpp"
#include "runtime/ScopedWin.hpp"
#include "runtime/Twips.hpp"
#include "runtime/WideText_win.hpp"
#include "script/Hanshift_Module.hpp"
#include "script/LanguageMode.hpp"
#include "script/Public_Functions_Module.hpp"

namespace hv {
namespace {

enum Id : int {
    kCaption = 2001, kBorder1, kBorder2, kBorder3,
    kFrame1 = 2011, kLabel1, kLabel2, kLabel3, kLabel4, kLabel5, kLabel6, kPicture, kPicture1,
    kCommand1 = 2031, kCommand2, kCommand3, kCheck100, kImage1, kImage2, kImage3, kImage4,
};

constexpr DWORD kButton = BS_PUSHBUTTON | WS_TABSTOP;
constexpr DWORD kLabel = SS_LEFT | SS_NOTIFY;
// The frame's children are placed in the form, at the frame's own offset.
constexpr int kFrameLeft = 180, kFrameTop = 420;

void ShellMail(const std::u16string& link) {
    if (!link.empty()) ::ShellExecuteW(nullptr, nullptr, W(link), nullptr, nullptr, SW_SHOWNORMAL);
}

void DragByCaption(HWND hwnd) { ::SendMessageW(hwnd, WM_NCLBUTTONDOWN, HTCAPTION, 0); }

SYSTEMTIME LocalToday() {
    SYSTEMTIME now{};
    ::GetLocalTime(&now);
    return now;
}

}  // namespace

Common_About_Form::Common_About_Form(HWND mainWindow)
    : Launch(StartProgram), OpenMail(ShellMail), StartWindowDrag(DragByCaption), Today(LocalToday), main_(mainWindow) {}

Common_About_Form::~Common_About_Form() {
    if (hwnd_) {
        ::DestroyWindow(hwnd_);
        hwnd_ = nullptr;
    }
    if (font_) ::DeleteObject(font_);
    if (boldFont_) ::DeleteObject(boldFont_);
}

bool Common_About_Form::Create() {
    if (!RegisterClassOnce(kClassName)) return false;
    const int tpp = ScreenTwipsPerPixel();
    const int width = TwipsToPixels(6495, tpp), height = TwipsToPixels(4245, tpp);
    const int x = (::GetSystemMetrics(SM_CXSCREEN) - width) / 2;
    const int y = (::GetSystemMetrics(SM_CYSCREEN) - height) / 2;
    // No frame and no taskbar button of its own.
    return ::CreateWindowExW(WS_EX_TOOLWINDOW, kClassName, L"Oakhollow", WS_POPUP | WS_CLIPCHILDREN, x, y, width,
                             height, nullptr, nullptr, ::GetModuleHandleW(nullptr), this) != nullptr;
}

LRESULT Common_About_Form::HandleMessage(UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
        case WM_CREATE: return CreateControls() ? (Form_Load(), 0) : -1;
        case WM_SIZE: Form_Resize(); return 0;
        case WM_COMMAND:
            switch (LOWORD(wp)) {
                case kCommand1: Command1_Click(); break;
                case kCommand2: Command2_Click(); break;
                case kCommand3: Command3_Click(); break;
                case kCheck100: Check100_Click(); break;
                default: break;
            }
            return 0;
        case WM_LBUTTONDOWN:
            ::ReleaseCapture();
            if (StartWindowDrag) StartWindowDrag(hwnd_);
            return 0;
        case WM_LBUTTONDBLCLK: ::PostMessageW(hwnd_, WM_CLOSE, 0, 0); return 0;
        case WM_MOUSEMOVE: ResetLabels(); return 0;
        case WM_CTLCOLORSTATIC: {
            const int id = ::GetDlgCtrlID(reinterpret_cast<HWND>(lp));
            HDC dc = reinterpret_cast<HDC>(wp);
            ::SetBkMode(dc, TRANSPARENT);
            const bool lit = id >= kLabel1 && id <= kLabel6 && highlighted_[id - kLabel1];
            ::SetTextColor(dc, lit ? RGB(0, 0, 0xFF) : ::GetSysColor(COLOR_BTNTEXT));
            return reinterpret_cast<LRESULT>(background_.Brush() ? background_.Brush() : ::GetSysColorBrush(COLOR_BTNFACE));
        }
        case WM_CTLCOLORBTN:
            if (HBRUSH brush = background_.ForControl(reinterpret_cast<HDC>(wp))) return reinterpret_cast<LRESULT>(brush);
            return Default(msg, wp, lp);
        case WM_ERASEBKGND: return background_.Erase(hwnd_, reinterpret_cast<HDC>(wp)) ? 1 : Default(msg, wp, lp);
        case WM_DRAWITEM: {
            const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lp);
            if (item->CtlID == kPicture) PaintToolbox(item->hDC, item->rcItem);
            return TRUE;
        }
        case WM_CLOSE: Form_QueryUnload(); return 0;
        case WM_QUERYENDSESSION: ::ShowWindow(main_, SW_SHOW); return TRUE;
        default:
            if (background_.Take(msg, wp)) return 0;
            return Default(msg, wp, lp);
    }
}

LRESULT CALLBACK Common_About_Form::LabelProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp, UINT_PTR id, DWORD_PTR self) {
    auto* form = reinterpret_cast<Common_About_Form*>(self);
    const int label = static_cast<int>(id) - kLabel1 + 1;
    try {
        if (msg == WM_MOUSEMOVE && label >= 1 && label <= 6) form->Highlight(label, true);
        if (msg == WM_MOUSEMOVE && static_cast<int>(id) == kCommand1) form->ButtonHint(form->Command1, u"官方网站");
        if (msg == WM_MOUSEMOVE && static_cast<int>(id) == kCommand2) form->ButtonHint(form->Command2, u"返回主窗体");
        if (msg == WM_MOUSEMOVE && static_cast<int>(id) == kCommand3) form->ButtonHint(form->Command3, u"下载工具箱");
        if (msg == WM_LBUTTONUP && label >= 1 && label <= 6) {
            if (!form->skipNextUp_) form->Label_Click(label);
            form->skipNextUp_ = false;
        }
        if (msg == WM_LBUTTONDBLCLK && label >= 1 && label <= 6) {
            form->skipNextUp_ = true;
            if (label == 4) form->Label4_Click();  // a double-click runs the mail once more
        }
    } catch (...) {
    }
    if (msg == WM_NCHITTEST && label >= 1 && label <= 6) return HTCLIENT;  // labels take the mouse
    if (msg == WM_NCDESTROY) ::RemoveWindowSubclass(hwnd, &LabelProc, id);
    return ::DefSubclassProc(hwnd, msg, wp, lp);
}

bool Common_About_Form::CreateControls() {
    const int tpp = ScreenTwipsPerPixel();
    font_ = CreateDesignFont();
    LOGFONTW bold{};
    ::GetObjectW(font_, sizeof(bold), &bold);
    bold.lfWeight = FW_BOLD;
    boldFont_ = ::CreateFontIndirectW(&bold);
    tips_.Create(hwnd_);
    const auto hook = [this](Control& c) {
        ::SetWindowSubclass(c.Hwnd(), &LabelProc, static_cast<UINT_PTR>(c.Id()), reinterpret_cast<DWORD_PTR>(this));
    };

    if (!Skin_Caption1.Create(hwnd_, kCaption)) return false;
    PropertyBag captionSettings;
    captionSettings.Write<std::int32_t>(u"style", 0, 1);
    captionSettings.Write(u"font", FontDescription{u"Tahoma", 825, false}, FontDescription{});
    captionSettings.Write(u"backcolor", Colour{14450266}, Colour{0x80000012});
    Skin_Caption1.ReadProperties(captionSettings);
    Skin_Border* strips[] = {&Skin_Border1, &Skin_Border2, &Skin_Border3};
    for (int i = 0; i < 3; ++i) {
        if (!strips[i]->Create(hwnd_, kBorder1 + i)) return false;
        strips[i]->SetBORDERTYPE(i + 1);
    }

    // A frame without caption: a sunken panel under the labels and pictures
    // (which stand above it); the mouse passes through it to the window.
    Frame1.Create(hwnd_, {kFrame1, L"STATIC", u"", kFrameLeft, kFrameTop, 6135, 3015, SS_LEFT | WS_CLIPSIBLINGS,
                          WS_EX_STATICEDGE},
                  tpp, font_);
    const std::u16string texts[6] = {u"Oakhollow2013 V12.6",
                                     std::u16string(u"作者: ") + settings::kAuthorName,
                                     settings::kRightsNotice,
                                     std::u16string(u"Email: ") + settings::kAuthorMail,
                                     u"一键下载 Oakhollow.",
                                     u"Hashvane只是Oakhollow2013的一个组件."};
    const int places[6][2] = {{165, 240}, {160, 600}, {165, 960}, {160, 1320}, {240, 1920}, {240, 2400}};
    Control* labels[] = {&Label1, &Label2, &Label3, &Label4, &Label5, &Label6};
    for (int i = 0; i < 6; ++i) {
        if (!labels[i]->Create(hwnd_,
                               {kLabel1 + i, L"STATIC", texts[i], kFrameLeft + places[i][0], kFrameTop + places[i][1],
                                3800, 255, kLabel},
                               tpp, font_))
            return false;
        hook(*labels[i]);
    }
    CodeUsedGIF2.Create(hwnd_, {kPicture, L"STATIC", u"", kFrameLeft + 4155, kFrameTop + 240, 1635, 1935, SS_OWNERDRAW},
                        tpp, nullptr);
    Picture1.Create(hwnd_, {kPicture1, L"STATIC", u"", kFrameLeft + 4320, kFrameTop + 240, 1695, 1935, SS_LEFT}, tpp,
                    nullptr);
    const ControlDesign buttons[] = {{kCommand1, L"BUTTON", u"官方网站", 360, 3660, 990, 360, kButton},
                                     {kCommand3, L"BUTTON", u"工具箱", 2780, 3660, 990, 360, kButton},
                                     {kCommand2, L"BUTTON", u"返回", 5160, 3660, 990, 360, kButton}};
    Control* commands[] = {&Command1, &Command3, &Command2};
    for (int i = 0; i < 3; ++i) {
        if (!commands[i]->Create(hwnd_, buttons[i], tpp, font_)) return false;
        tips_.Add(*commands[i]);
        hook(*commands[i]);
    }
    Check100.Create(hwnd_, {kCheck100, L"BUTTON", u"", 4320, 3720, 255, 255, BS_AUTOCHECKBOX}, tpp, font_);
    Check100.SetValue(1);
    tips_.Add(Check100);
    Check100.SetToolTipText(u"Used For Close Me");
    const ControlDesign images[] = {{kImage1, L"STATIC", u"", 1440, 3480, 240, 240, SS_ICON},
                                    {kImage2, L"STATIC", u"", 1680, 3480, 480, 480, SS_ICON},
                                    {kImage3, L"STATIC", u"", 2040, 3480, 240, 240, SS_ICON},
                                    {kImage4, L"STATIC", u"", 2280, 3480, 255, 255, SS_ICON}};
    Control* pictures[] = {&Image1, &Image2, &Image3, &Image4};
    for (int i = 0; i < 4; ++i) pictures[i]->Create(hwnd_, images[i], tpp, nullptr);
    icon_ = static_cast<HICON>(::LoadImageW(::GetModuleHandleW(nullptr), MAKEINTRESOURCEW(3), IMAGE_ICON, 16, 16, LR_SHARED));
    if (icon_) ::SendMessageW(Image3.Hwnd(), STM_SETICON, reinterpret_cast<WPARAM>(icon_), 0);
    return true;
}

void Common_About_Form::Form_Load() {
    ApplyLanguageModeRule();
    if (InTraditionalChineseMode()) {
        ::SetWindowTextW(hwnd_, W(ConvertGbToBig5(u"Oakhollow")));
        for (Control* c : {&Command1, &Command2, &Command3, &Label1, &Label2, &Label3, &Label4, &Label5, &Label6})
            c->SetCaption(ConvertGbToBig5(c->Caption()));
    }
    // Labels size themselves to their text.
    HDC dc = ::GetDC(hwnd_);
    for (Control* label : {&Label1, &Label2, &Label3, &Label4, &Label5, &Label6}) {
        const HGDIOBJ old = ::SelectObject(dc, boldFont_);
        const std::u16string text = label->Caption();
        SIZE extent{};
        ::GetTextExtentPoint32W(dc, W(text), static_cast<int>(text.size()), &extent);
        ::SelectObject(dc, old);
        ::SetWindowPos(label->Hwnd(), nullptr, 0, 0, extent.cx + 2, extent.cy, SWP_NOMOVE | SWP_NOZORDER);
    }
    ::ReleaseDC(hwnd_, dc);
    for (Control* image : {&Image1, &Image2, &Image3}) image->SetVisible(false);
    if (icon_) ::SendMessageW(hwnd_, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icon_));
    Check100.SetVisible(false);
    Picture1.SetVisible(false);
    const int tpp = ScreenTwipsPerPixel();
    ::SetWindowPos(CodeUsedGIF2.Hwnd(), nullptr, TwipsToPixels(kFrameLeft + 4320, tpp),
                   TwipsToPixels(kFrameTop + 240, tpp), 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    ApplySkin();
}

// The skin test, as the main window's, but first by the path written as one
// literal, as the window always has.
void Common_About_Form::ApplySkin() {
    if (!SkinFileUsableAt(ProgramFolder() + u"\\Skins\\Skin20.dll")) {
        ::InvalidateRect(Frame1.Hwnd(), nullptr, TRUE);
        return;
    }
    SkinPath = JoinPath(ProgramFolder(), u"Skins\\Skin") + u"20.dll";
    if (!SkinFileUsableAt(SkinPath)) {
        ::InvalidateRect(Frame1.Hwnd(), nullptr, TRUE);
        return;
    }
    SkinFrame{Skin_Caption1, Skin_Border1, Skin_Border2, Skin_Border3}.Apply(SkinPath);
    skinApplied_ = true;
    ::InvalidateRect(Frame1.Hwnd(), nullptr, TRUE);
    ::InvalidateRect(hwnd_, nullptr, TRUE);
    const int tpp = ScreenTwipsPerPixel();
    ::SetWindowPos(hwnd_, nullptr, 0, 0, TwipsToPixels(6540, tpp), TwipsToPixels(4755, tpp),
                   SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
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

void Common_About_Form::LayoutFrame() {
    if (skinApplied_) SkinFrame{Skin_Caption1, Skin_Border1, Skin_Border2, Skin_Border3}.Layout(hwnd_);
}

// Every way of closing shows the main window again, and the close goes on.
void Common_About_Form::Form_QueryUnload() {
    if (main_) ::ShowWindow(main_, SW_SHOW);
    ::DestroyWindow(hwnd_);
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
    ::SendMessageW(labels[label - 1]->Hwnd(), WM_SETFONT, reinterpret_cast<WPARAM>(on ? boldFont_ : font_), TRUE);
    ::InvalidateRect(labels[label - 1]->Hwnd(), nullptr, TRUE);
}

void Common_About_Form::ResetLabels() {
    for (int label = 1; label <= 6; ++label) Highlight(label, false);
}

void Common_About_Form::ButtonHint(Control& button, const std::u16string& hint) {
    if (LanguageMode == kModeChinese) {
        button.SetToolTipText(hint);
    } else if (LanguageMode == kModeTaiwan) {
        button.SetToolTipText(ConvertGbToBig5(hint));
    }
}

// The toolbox's picture, drawn by us: a toolbox in the project's blue.
void Common_About_Form::PaintToolbox(HDC dc, const RECT& area) {
    ::FillRect(dc, &area, ::GetSysColorBrush(COLOR_BTNFACE));
    const int w = 120, h = 142;
    const int x = area.left + (area.right - area.left - w) / 2, y = area.top + (area.bottom - area.top - h) / 2;
    HBRUSH body = ::CreateSolidBrush(RGB(0x5A, 0x7E, 0xDC));
    HBRUSH lid = ::CreateSolidBrush(RGB(0x3E, 0x5F, 0xB8));
    HBRUSH white = ::CreateSolidBrush(RGB(0xFF, 0xFF, 0xFF));
    HPEN pen = ::CreatePen(PS_SOLID, 3, RGB(0x2E, 0x4A, 0x96));
    const HGDIOBJ oldPen = ::SelectObject(dc, pen);
    const HGDIOBJ oldBrush = ::SelectObject(dc, ::GetStockObject(NULL_BRUSH));
    ::RoundRect(dc, x + 38, y + 22, x + 82, y + 52, 10, 10);  // the handle
    ::SelectObject(dc, body);
    ::RoundRect(dc, x + 6, y + 48, x + 114, y + 136, 12, 12);
    ::SelectObject(dc, lid);
    ::RoundRect(dc, x + 6, y + 48, x + 114, y + 74, 12, 12);
    ::SelectObject(dc, white);
    ::RoundRect(dc, x + 50, y + 68, x + 70, y + 84, 4, 4);  // the clasp
    ::SelectObject(dc, oldBrush);
    ::SelectObject(dc, oldPen);
    ::DeleteObject(pen);
    ::DeleteObject(white);
    ::DeleteObject(lid);
    ::DeleteObject(body);
}

}  // namespace hv
