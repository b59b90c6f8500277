/*
 * Creates child windows from designs measured in twips and reads and writes their state through
 * the window itself, so captions, check marks and text have no second copy here. Tip text is the
 * exception: the Control keeps it, and ToolTips sends it to the tip window. ToolTips::Add links
 * the two and hooks the control's messages, so that mouse events reach the tip window; later
 * changes of the text travel over that link to Update. The font functions make a new GDI font at
 * each call, which the caller has to delete.
 */
#include "runtime/Controls_win.hpp"

#include <commctrl.h>

#include <algorithm>
#include <string>
#include <vector>

#include "runtime/ControlHooks_win.hpp"
#include "runtime/ScopedWin.hpp"
#include "runtime/Twips.hpp"
#include "runtime/WideText_win.hpp"
#include "textbox/ReportTextBox_win.hpp"

namespace hv {

bool Control::Create(HWND parent, const ControlDesign& d, int twipsPerPixel, HFONT font) {
    id_ = d.id;
    // For a child window the menu parameter carries the control's id, the one its WM_COMMAND
    // messages name.
    hwnd_ = ::CreateWindowExW(d.exStyle, d.windowClass, W(d.caption), WS_CHILD | WS_VISIBLE | d.style,
                              TwipsToPixels(d.left, twipsPerPixel), TwipsToPixels(d.top, twipsPerPixel),
                              TwipsToPixels(d.width, twipsPerPixel), TwipsToPixels(d.height, twipsPerPixel), parent,
                              reinterpret_cast<HMENU>(static_cast<INT_PTR>(d.id)), ::GetModuleHandleW(nullptr),
                              nullptr);
    // The window only borrows the font, which must stay alive as long as the control uses it.
    if (hwnd_ && font) ::SendMessageW(hwnd_, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    return hwnd_ != nullptr;
}

std::u16string WindowText(HWND hwnd) {
    const int n = ::GetWindowTextLengthW(hwnd);
    std::vector<wchar_t> text(static_cast<std::size_t>(n) + 1);
    const int got = ::GetWindowTextW(hwnd, text.data(), n + 1);
    // Takes the count really copied, since GetWindowTextLengthW may report more than the text
    // holds. Passing a length also keeps any NUL inside the text.
    return U16(text.data(), static_cast<std::size_t>(got > 0 ? got : 0));
}

std::u16string Control::Caption() const { return WindowText(hwnd_); }

void Control::SetCaption(const std::u16string& caption) { ::SetWindowTextW(hwnd_, W(caption)); }

bool Control::Enabled() const { return ::IsWindowEnabled(hwnd_) != FALSE; }

void Control::SetEnabled(bool enabled) { ::EnableWindow(hwnd_, enabled ? TRUE : FALSE); }

// Reads the control's own style bit. IsWindowVisible would also say no while the parent is hidden.
bool Control::Visible() const { return (::GetWindowLongW(hwnd_, GWL_STYLE) & WS_VISIBLE) != 0; }

void Control::SetVisible(bool visible) { ::ShowWindow(hwnd_, visible ? SW_SHOWNA : SW_HIDE); }

void Control::SetToolTipText(const std::u16string& text) {
    // Stored before Update runs, because ToolInfo reads the text back from the control.
    toolTip_ = text;
    if (tips_) tips_->Update(*this);
}

std::int16_t CheckBox::Value() const {
    switch (::SendMessageW(hwnd_, BM_GETCHECK, 0, 0)) {
        case BST_CHECKED: return 1;
        case BST_INDETERMINATE: return 2;
        default: return 0;
    }
}

void CheckBox::SetValue(std::int16_t value) {
    // Values other than 1 and 2 clear the box, so -1 does not check it.
    const WPARAM state = value == 1 ? BST_CHECKED : value == 2 ? BST_INDETERMINATE : BST_UNCHECKED;
    ::SendMessageW(hwnd_, BM_SETCHECK, state, 0);
}

bool TextBox::Create(HWND parent, const ControlDesign& design, int twipsPerPixel, HFONT font) {
    // The window class has to be registered before a window of it can be created.
    if (!RegisterReportTextBox() || !Control::Create(parent, design, twipsPerPixel, font)) return false;
    // A system edit box would cut long reports at its default limit (about
    // 30,000 characters); ours has none, and says so.
    ::SendMessageW(hwnd_, EM_SETLIMITTEXT, 0, 0);
    return true;
}

std::u16string TextBox::Text() const { return Caption(); }

// SetWindowTextW stops at the first NUL; Append is the way to add text that may hold one.
void TextBox::SetText(const std::u16string& text) { ::SetWindowTextW(hwnd_, W(text)); }

std::size_t TextBox::TextLength() const { return static_cast<std::size_t>(::GetWindowTextLengthW(hwnd_)); }

void TextBox::Append(const std::u16string& text) {
    // An empty selection at the end makes the replacement an insertion there and moves the caret
    // from wherever the user left it.
    const auto end = static_cast<WPARAM>(TextLength());
    ::SendMessageW(hwnd_, EM_SETSEL, end, static_cast<LPARAM>(end));
    // With its length: a NUL in a report (a list's name may hold one) must
    // not end the text there.
    ::SendMessageW(hwnd_, kTextBoxReplaceSelCounted, static_cast<WPARAM>(text.size()),
                   reinterpret_cast<LPARAM>(W(text)));
}

void TextBox::MoveCaretToEnd() {
    const auto end = static_cast<WPARAM>(TextLength());
    ::SendMessageW(hwnd_, EM_SETSEL, end, static_cast<LPARAM>(end));
    ::SendMessageW(hwnd_, EM_SCROLLCARET, 0, 0);
}

void TextBox::SelectAll() { ::SendMessageW(hwnd_, EM_SETSEL, 0, static_cast<LPARAM>(TextLength())); }

bool ToolTips::Create(HWND owner) {
    owner_ = owner;
    hwnd_ = ::CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX,
                              CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, owner, nullptr,
                              ::GetModuleHandleW(nullptr), nullptr);
    // With a maximum width set, in pixels, long tips wrap and line breaks in them take effect.
    if (hwnd_) ::SendMessageW(hwnd_, TTM_SETMAXTIPWIDTH, 0, 400);
    return hwnd_ != nullptr;
}

namespace {

TTTOOLINFOW ToolInfo(HWND owner, const Control& control) {
    TTTOOLINFOW info{};
    info.cbSize = sizeof(info);
    // TTF_SUBCLASS is left out, so the tip window sees the control's mouse messages only through
    // RelayToTips.
    info.uFlags = TTF_IDISHWND;
    info.hwnd = owner;
    // Together with `hwnd` this identifies the tool: Update must build the same pair that Add
    // registered, or the new text finds no tool.
    info.uId = reinterpret_cast<UINT_PTR>(control.Hwnd());
    info.lpszText = const_cast<wchar_t*>(W(control.ToolTipText()));
    return info;
}

// The mouse's messages to a control with a tip, handed to the tooltip control
// as its own subclass would hand them; ours costs no lookup of a window
// property at each of the control's messages.
LRESULT CALLBACK RelayToTips(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp, UINT_PTR, DWORD_PTR tips) {
    switch (msg) {
        case WM_MOUSEMOVE:
        case WM_LBUTTONDOWN:
        case WM_LBUTTONUP:
        case WM_MBUTTONDOWN:
        case WM_MBUTTONUP:
        case WM_RBUTTONDOWN:
        case WM_RBUTTONUP:
            // The hook holds a bare handle, which may outlive the tip window.
            if (::IsWindow(reinterpret_cast<HWND>(tips))) {
                MSG relayed{hwnd, msg, wp, lp, 0, {}};
                ::SendMessageW(reinterpret_cast<HWND>(tips), TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&relayed));
            }
            break;
        default:
            break;
    }
    // Relayed or not, the message goes on, so the control still gets its clicks.
    return NextControlHook(hwnd, msg, wp, lp);
}

constexpr UINT_PTR kTipsHookId = 0x54495053;

}  // namespace

void ToolTips::Add(Control& control) {
    // Linked even without a tip window; a later SetToolTipText then reaches Update, which returns
    // at once.
    control.AttachToolTips(this);
    if (!hwnd_) return;
    TTTOOLINFOW info = ToolInfo(owner_, control);
    if (::SendMessageW(hwnd_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&info)))
        SetControlHook(control.Hwnd(), &RelayToTips, kTipsHookId, reinterpret_cast<DWORD_PTR>(hwnd_));
}

void ToolTips::Update(const Control& control) {
    if (!hwnd_) return;
    TTTOOLINFOW info = ToolInfo(owner_, control);
    ::SendMessageW(hwnd_, TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&info));
}

namespace {

// 8.25 points, as the form designer stores Tahoma's default size.
int DesignFontHeight() {
    const ScopedWindowDc screen;
    const int dpi = screen ? ::GetDeviceCaps(screen.Get(), LOGPIXELSY) : 96;
    // 825 is hundredths of a point and 7200 hundredths of a point make an inch: 96 dpi gives 11,
    // 120 dpi gives 13.75, rounded to 14. The minus sign asks for that character height rather
    // than the height of the whole cell.
    return -::MulDiv(825, dpi, 7200);
}

HFONT FontOf(const wchar_t* face, BYTE charset) {
    return ::CreateFontW(DesignFontHeight(), 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, charset, OUT_DEFAULT_PRECIS,
                         CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, face);
}

int CALLBACK CollectFace(const LOGFONTW* font, const TEXTMETRICW*, DWORD, LPARAM faces) {
    if (font->lfFaceName[0] != L'@')  // vertical writing
        reinterpret_cast<std::vector<std::wstring>*>(faces)->push_back(font->lfFaceName);
    // Any value but 0 keeps the enumeration going.
    return 1;
}

}  // namespace

HFONT CreateDesignFont() { return FontOf(L"Tahoma", DEFAULT_CHARSET); }

// Null when no installed face covers the character set or the screen cannot be asked, so the
// caller needs a font to fall back on.
HFONT CreateChineseTextFont(bool traditional) {
    const BYTE charset = traditional ? CHINESEBIG5_CHARSET : GB2312_CHARSET;
    std::vector<std::wstring> faces;
    if (const ScopedWindowDc screen; screen) {
        LOGFONTW wanted{};
        wanted.lfCharSet = charset;
        ::EnumFontFamiliesExW(screen.Get(), &wanted, CollectFace, reinterpret_cast<LPARAM>(&faces), 0);
    }
    if (faces.empty()) return nullptr;
    // The faces Windows itself shows such text in, then those of other systems.
    const wchar_t* const preferred[] = {traditional ? L"Microsoft JhengHei" : L"Microsoft YaHei",
                                        traditional ? L"PMingLiU" : L"SimSun",
                                        L"WenQuanYi Zen Hei", L"WenQuanYi Micro Hei", L"Noto Sans CJK SC"};
    // The order of this list decides, not that of the enumeration. Each name is looked up first
    // because CreateFontW would quietly substitute another face for a missing one.
    for (const wchar_t* face : preferred)
        if (std::find(faces.begin(), faces.end(), face) != faces.end()) return FontOf(face, charset);
    // None of the preferred faces is installed, but this one at least reports the character set.
    return FontOf(faces.front().c_str(), charset);
}

}  // namespace hv
