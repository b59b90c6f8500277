#include "textbox/ReportTextBox_win.hpp"

#include <imm.h>
#include <windowsx.h>

#include <algorithm>
#include <memory>
#include <string>

#include "runtime/ScopedWin.hpp"
#include "textbox/LineWrap.hpp"
#include "textbox/ReportTextLayout_win.hpp"
#include "textbox/TextLines.hpp"

namespace hv {

namespace {

constexpr UINT_PTR kDragScrollTimer = 1;
// Brings the scroll bar up to date: posted once for any number of changes,
// since drawing the bar costs more than appending a thousand lines.
constexpr UINT kUpdateScrollBar = WM_USER + 0x301;

const wchar_t* Wide(std::u16string_view text) { return reinterpret_cast<const wchar_t*>(text.data()); }

std::u16string_view ViewOf(const wchar_t* text) {
    return text ? std::u16string_view(reinterpret_cast<const char16_t*>(text)) : std::u16string_view();
}

bool KeyDown(int key) { return ::GetKeyState(key) < 0; }

// The clipboard's text, or nothing.
std::u16string ClipboardText(HWND owner) {
    std::u16string text;
    if (!::OpenClipboard(owner)) return text;
    if (HANDLE data = ::GetClipboardData(CF_UNICODETEXT)) {
        if (const auto* chars = static_cast<const char16_t*>(::GlobalLock(data))) {
            const std::size_t bytes = ::GlobalSize(data) / sizeof(char16_t);
            text.assign(chars, std::find(chars, chars + bytes, u'\0'));
            ::GlobalUnlock(data);
        }
    }
    ::CloseClipboard();
    return text;
}

void PutOnClipboard(HWND owner, std::u16string_view text) {
    HGLOBAL memory = ::GlobalAlloc(GMEM_MOVEABLE, (text.size() + 1) * sizeof(char16_t));
    if (!memory) return;
    auto* chars = static_cast<char16_t*>(::GlobalLock(memory));
    std::copy(text.begin(), text.end(), chars);
    chars[text.size()] = u'\0';
    ::GlobalUnlock(memory);
    if (!::OpenClipboard(owner)) {
        ::GlobalFree(memory);
        return;
    }
    ::EmptyClipboard();
    if (!::SetClipboardData(CF_UNICODETEXT, memory)) ::GlobalFree(memory);
    ::CloseClipboard();
}

// A memory DC with a bitmap of the client's size, copied to the screen when it goes.
class BackBuffer {
public:
    BackBuffer(HDC screen, const RECT& area)
        : screen_(screen), area_(area), memory_(screen, area.right - area.left, area.bottom - area.top) {
        ::SetWindowOrgEx(memory_.Get(), area.left, area.top, nullptr);
    }
    ~BackBuffer() {
        ::BitBlt(screen_, area_.left, area_.top, area_.right - area_.left, area_.bottom - area_.top, memory_.Get(),
                 area_.left, area_.top, SRCCOPY);
    }
    BackBuffer(const BackBuffer&) = delete;
    BackBuffer& operator=(const BackBuffer&) = delete;
    HDC Dc() const { return memory_.Get(); }

private:
    HDC screen_;
    RECT area_;
    MemoryDc memory_;
};

}  // namespace

class ReportTextBox {
public:
    explicit ReportTextBox(HWND hwnd) : hwnd_(hwnd), layout_(text_) {}

    static LRESULT CALLBACK Proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);

private:
    LRESULT HandleMessage(UINT msg, WPARAM wp, LPARAM lp);

    // Messages
    LRESULT OnCreate(const CREATESTRUCTW& create);
    LRESULT OnGetText(std::size_t room, wchar_t* into) const;
    LRESULT OnGetSel(DWORD* start, DWORD* end) const;
    void OnSetSel(WPARAM start, LPARAM end);
    void OnPaint();
    void OnSize();
    void OnSetFont(HFONT font, bool redraw);
    void OnFocus(bool gained);
    void OnKeyDown(WPARAM key);
    void OnChar(wchar_t c);
    void OnMouseDown(POINT p, bool shift);
    void OnDoubleClick(POINT p);
    void OnMouseMove(POINT p);
    void OnMouseUp();
    void OnDragTimer();
    void OnVScroll(int code);
    void OnWheel(int delta);
    void OnContextMenu(POINT screen);
    void OnImeStart();
    LRESULT LineIndex(WPARAM line);
    LRESULT LineLength(WPARAM offset);
    LRESULT PosFromChar(WPARAM offset);
    LRESULT CharFromPos(LPARAM point);

    // Painting
    void PaintContent(HDC dc, const RECT& area);
    HBRUSH Colours(HDC dc);
    void Redraw();
    void RedrawFrom(std::size_t offset);

    // Editing
    std::size_t SelStart() const { return std::min(anchor_, caret_); }
    std::size_t SelEnd() const { return std::max(anchor_, caret_); }
    bool ReadOnly() const { return (::GetWindowLongW(hwnd_, GWL_STYLE) & ES_READONLY) != 0; }
    void Select(std::size_t anchor, std::size_t caret, bool scroll = true);
    void MoveCaret(std::size_t caret, bool extend);
    void ReplaceSelection(std::u16string_view text, bool undoable, UndoSlot::Kind kind = UndoSlot::Kind::Other);
    void SetAllText(std::u16string_view text);
    void Undo();
    void Copy();
    void Cut();
    void Paste();
    void Clear();
    void Notify(WORD code);
    void AfterChange(std::size_t from);

    // Movement
    std::size_t CharBefore(std::size_t offset) const;
    std::size_t CharAfter(std::size_t offset) const;
    std::size_t WordLeft(std::size_t offset) const;
    std::size_t WordRight(std::size_t offset) const;
    std::size_t RowsMoved(std::size_t offset, long rows);
    int ColumnX(std::size_t offset);

    // Scrolling and the caret
    void ScrollTo(RowPos top);
    void ScrollRows(long rows);
    void ScrollCaretIntoView();
    void UpdateScrollBar();
    void SetScrollBar();
    void PlaceCaret();

    HWND hwnd_;
    TextLines text_;
    ReportTextLayout layout_;
    UndoSlot undo_;
    std::size_t anchor_ = 0, caret_ = 0;
    int columnX_ = -1;  // kept while moving up and down
    bool focused_ = false;
    bool redraw_ = true;
    bool modified_ = false;
    bool dragging_ = false;
    bool scrollBarPosted_ = false;
    POINT dragAt_{};
    int wheelRest_ = 0;
};

bool RegisterReportTextBox() {
    WNDCLASSEXW wc{};
    const HINSTANCE instance = ::GetModuleHandleW(nullptr);
    if (::GetClassInfoExW(instance, kReportTextBoxClass, &wc)) return true;
    wc.cbSize = sizeof(wc);
    wc.style = CS_DBLCLKS;
    wc.lpfnWndProc = &ReportTextBox::Proc;
    wc.hInstance = instance;
    wc.hCursor = ::LoadCursorW(nullptr, IDC_IBEAM);
    wc.lpszClassName = kReportTextBoxClass;
    return ::RegisterClassExW(&wc) != 0;
}

LRESULT CALLBACK ReportTextBox::Proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    auto* self = reinterpret_cast<ReportTextBox*>(::GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    if (msg == WM_NCCREATE) {
        try {
            self = new ReportTextBox(hwnd);
        } catch (...) {
            return FALSE;
        }
        ::SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
    }
    if (!self) return ::DefWindowProcW(hwnd, msg, wp, lp);
    LRESULT result = 0;
    try {
        result = self->HandleMessage(msg, wp, lp);
    } catch (...) {
        result = 0;  // an edit that cannot be made (no memory) is skipped
    }
    if (msg == WM_NCDESTROY) {
        ::SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
        delete self;
    }
    return result;
}

LRESULT ReportTextBox::HandleMessage(UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
        case WM_NCCREATE: return OnCreate(*reinterpret_cast<CREATESTRUCTW*>(lp));
        // An empty box's bar is disabled from the start, not at the first change.
        case WM_CREATE: SetScrollBar(); return 0;
        case WM_SETTEXT: SetAllText(ViewOf(reinterpret_cast<const wchar_t*>(lp))); return TRUE;
        case WM_GETTEXT: return OnGetText(wp, reinterpret_cast<wchar_t*>(lp));
        case WM_GETTEXTLENGTH: return static_cast<LRESULT>(text_.Size());
        case WM_SETFONT: OnSetFont(reinterpret_cast<HFONT>(wp), LOWORD(lp) != 0); return 0;
        case WM_GETFONT: return reinterpret_cast<LRESULT>(layout_.Font());
        case WM_GETDLGCODE: return DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS | DLGC_WANTALLKEYS;
        case WM_SETREDRAW: redraw_ = wp != 0; if (redraw_) UpdateScrollBar(), Redraw(); return 0;
        case WM_PAINT: OnPaint(); return 0;
        case WM_PRINTCLIENT: { RECT r; ::GetClientRect(hwnd_, &r); PaintContent(reinterpret_cast<HDC>(wp), r); return 0; }
        case WM_ERASEBKGND: return 1;
        case WM_SIZE: OnSize(); return 0;
        case WM_SETFOCUS: OnFocus(true); return 0;
        case WM_KILLFOCUS: OnFocus(false); return 0;
        case WM_ENABLE:
        case WM_STYLECHANGED: Redraw(); return 0;
        case WM_KEYDOWN: OnKeyDown(wp); return 0;
        case WM_CHAR: OnChar(static_cast<wchar_t>(wp)); return 0;
        case WM_IME_STARTCOMPOSITION: OnImeStart(); return ::DefWindowProcW(hwnd_, msg, wp, lp);
        case WM_LBUTTONDOWN: OnMouseDown(POINT{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)}, (wp & MK_SHIFT) != 0); return 0;
        case WM_LBUTTONDBLCLK: OnDoubleClick(POINT{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)}); return 0;
        case WM_MOUSEMOVE: OnMouseMove(POINT{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)}); return 0;
        case WM_LBUTTONUP: OnMouseUp(); return 0;
        case WM_CAPTURECHANGED: dragging_ = false; ::KillTimer(hwnd_, kDragScrollTimer); return 0;
        case WM_TIMER: if (wp == kDragScrollTimer) OnDragTimer(); return 0;
        case WM_VSCROLL: OnVScroll(LOWORD(wp)); return 0;
        case WM_MOUSEWHEEL: OnWheel(GET_WHEEL_DELTA_WPARAM(wp)); return 0;
        case WM_CONTEXTMENU: OnContextMenu(POINT{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)}); return 0;
        case WM_UNDO:
        case EM_UNDO: Undo(); return TRUE;
        case WM_CUT: Cut(); return 0;
        case WM_COPY: Copy(); return 0;
        case WM_PASTE: Paste(); return 0;
        case WM_CLEAR: Clear(); return 0;
        case EM_CANUNDO: return undo_.CanUndo() ? TRUE : FALSE;
        case EM_EMPTYUNDOBUFFER: undo_.Forget(); return 0;
        case EM_GETSEL: return OnGetSel(reinterpret_cast<DWORD*>(wp), reinterpret_cast<DWORD*>(lp));
        case EM_SETSEL: OnSetSel(wp, lp); return 0;
        case EM_REPLACESEL: ReplaceSelection(ViewOf(reinterpret_cast<const wchar_t*>(lp)), wp != 0); return 0;
        case EM_SCROLLCARET: ScrollCaretIntoView(); return TRUE;
        case EM_SETLIMITTEXT: return 0;  // the box holds any amount of text
        case EM_GETLIMITTEXT: return 0x7FFFFFFE;
        case EM_GETLINECOUNT: return static_cast<LRESULT>(text_.LineCount());
        case EM_LINEINDEX: return LineIndex(wp);
        case EM_LINELENGTH: return LineLength(wp);
        case EM_LINEFROMCHAR:
            return static_cast<LRESULT>(text_.LineOf(static_cast<int>(wp) < 0 ? SelStart() : wp));
        case EM_GETFIRSTVISIBLELINE: return static_cast<LRESULT>(layout_.Top().line);
        case EM_LINESCROLL: ScrollTo(RowPos{static_cast<std::size_t>(std::max<long long>(0, static_cast<long long>(layout_.Top().line) + static_cast<int>(lp))), 0}); return TRUE;
        case EM_SCROLL: OnVScroll(static_cast<int>(wp)); return TRUE;
        case EM_POSFROMCHAR: return PosFromChar(wp);
        case EM_CHARFROMPOS: return CharFromPos(lp);
        case EM_GETMODIFY: return modified_ ? TRUE : FALSE;
        case EM_SETMODIFY: modified_ = wp != 0; return 0;
        case EM_SETREADONLY: {
            const LONG style = ::GetWindowLongW(hwnd_, GWL_STYLE);
            ::SetWindowLongW(hwnd_, GWL_STYLE, wp ? style | ES_READONLY : style & ~ES_READONLY);
            Redraw();
            return TRUE;
        }
        case EM_GETRECT: *reinterpret_cast<RECT*>(lp) = layout_.FormatRect(); return 0;
        case EM_SETMARGINS:
            layout_.SetMargins(wp & EC_LEFTMARGIN ? LOWORD(lp) : layout_.LeftMargin(),
                               wp & EC_RIGHTMARGIN ? HIWORD(lp) : layout_.RightMargin());
            Redraw();
            return 0;
        case EM_GETMARGINS: return MAKELONG(layout_.LeftMargin(), layout_.RightMargin());
        case kUpdateScrollBar: SetScrollBar(); return 0;
        case kTextBoxWrappedLines: return static_cast<LRESULT>(layout_.WrappedLines());
        default: return ::DefWindowProcW(hwnd_, msg, wp, lp);
    }
}

LRESULT ReportTextBox::OnCreate(const CREATESTRUCTW& create) {
    CREATESTRUCTW untitled = create;
    untitled.lpszName = nullptr;  // the text lives here, not in the window's caption
    if (!::DefWindowProcW(hwnd_, WM_NCCREATE, 0, reinterpret_cast<LPARAM>(&untitled))) return FALSE;
    layout_.SetFont(nullptr);
    text_.Assign(ViewOf(create.lpszName));
    return TRUE;
}

LRESULT ReportTextBox::OnGetText(std::size_t room, wchar_t* into) const {
    if (!into || room == 0) return 0;
    const std::size_t n = std::min(room - 1, text_.Size());
    std::copy_n(text_.Text().data(), n, reinterpret_cast<char16_t*>(into));
    into[n] = L'\0';
    return static_cast<LRESULT>(n);
}

LRESULT ReportTextBox::OnGetSel(DWORD* start, DWORD* end) const {
    if (start) *start = static_cast<DWORD>(SelStart());
    if (end) *end = static_cast<DWORD>(SelEnd());
    const bool fits = SelEnd() <= 0xFFFF;
    return fits ? MAKELRESULT(SelStart(), SelEnd()) : -1;
}

void ReportTextBox::OnSetSel(WPARAM start, LPARAM end) {
    const std::size_t size = text_.Size();
    if (static_cast<int>(start) < 0) {  // no selection, the caret stays
        Select(caret_, caret_, false);
        return;
    }
    const std::size_t a = std::min<std::size_t>(start, size);
    const std::size_t c = end < 0 ? size : std::min<std::size_t>(static_cast<std::size_t>(end), size);
    Select(a, c, false);
}

LRESULT ReportTextBox::LineIndex(WPARAM line) {
    const std::size_t wanted = static_cast<int>(line) < 0 ? text_.LineOf(caret_) : line;
    return wanted < text_.LineCount() ? static_cast<LRESULT>(text_.LineStart(wanted)) : -1;
}

LRESULT ReportTextBox::LineLength(WPARAM offset) {
    const std::size_t at = static_cast<int>(offset) < 0 ? caret_ : std::min<std::size_t>(offset, text_.Size());
    return static_cast<LRESULT>(text_.LineLength(text_.LineOf(at)));
}

LRESULT ReportTextBox::PosFromChar(WPARAM offset) {
    if (offset > text_.Size()) return -1;
    const POINT p = layout_.PointOf(offset);
    return MAKELRESULT(static_cast<WORD>(static_cast<short>(p.x)), static_cast<WORD>(static_cast<short>(p.y)));
}

LRESULT ReportTextBox::CharFromPos(LPARAM point) {
    const POINT p{GET_X_LPARAM(point), GET_Y_LPARAM(point)};
    const std::size_t offset = layout_.OffsetAt(p);
    return MAKELRESULT(static_cast<WORD>(offset), static_cast<WORD>(text_.LineOf(offset)));
}

// A caret that showed before the resize shows after it.
void ReportTextBox::OnSize() {
    RECT client;
    ::GetClientRect(hwnd_, &client);
    const long down = layout_.RowsFromTop(layout_.RowOf(caret_), static_cast<long>(layout_.PageRows()) + 1);
    const bool caretShowed = down >= 0 && down < static_cast<long>(layout_.PageRows());
    layout_.SetClient(client);
    if (caretShowed) ScrollCaretIntoView();
    UpdateScrollBar();
    PlaceCaret();
    Redraw();
}

void ReportTextBox::OnSetFont(HFONT font, bool redraw) {
    layout_.SetFont(font);
    if (focused_) {
        ::DestroyCaret();
        OnFocus(true);
    }
    UpdateScrollBar();
    if (redraw) Redraw();
}

void ReportTextBox::OnFocus(bool gained) {
    const bool was = focused_;
    focused_ = gained;
    if (gained) {
        DWORD width = 1;
        ::SystemParametersInfoW(SPI_GETCARETWIDTH, 0, &width, 0);
        ::CreateCaret(hwnd_, nullptr, static_cast<int>(std::max<DWORD>(1, width)), layout_.LineHeight());
        PlaceCaret();
        ::ShowCaret(hwnd_);
    } else {
        ::DestroyCaret();
    }
    if ((::GetWindowLongW(hwnd_, GWL_STYLE) & ES_NOHIDESEL) == 0) Redraw();
    if (was != gained) Notify(gained ? EN_SETFOCUS : EN_KILLFOCUS);
}

// Painting

HBRUSH ReportTextBox::Colours(HDC dc) {
    const bool plain = ReadOnly() || !::IsWindowEnabled(hwnd_);
    const UINT ask = plain ? WM_CTLCOLORSTATIC : WM_CTLCOLOREDIT;
    ::SetTextColor(dc, ::GetSysColor(::IsWindowEnabled(hwnd_) ? COLOR_WINDOWTEXT : COLOR_GRAYTEXT));
    ::SetBkColor(dc, ::GetSysColor(plain ? COLOR_BTNFACE : COLOR_WINDOW));
    HWND parent = ::GetParent(hwnd_);
    auto brush = parent ? reinterpret_cast<HBRUSH>(::SendMessageW(parent, ask, reinterpret_cast<WPARAM>(dc),
                                                                 reinterpret_cast<LPARAM>(hwnd_)))
                        : nullptr;
    return brush ? brush : ::GetSysColorBrush(plain ? COLOR_BTNFACE : COLOR_WINDOW);
}

void ReportTextBox::OnPaint() {
    const ScopedPaint paint(hwnd_);
    if (!paint.Dc()) return;
    RECT client;
    ::GetClientRect(hwnd_, &client);
    const BackBuffer buffer(paint.Dc(), client);  // copied to the screen before the paint ends
    PaintContent(buffer.Dc(), client);
}

void ReportTextBox::PaintContent(HDC dc, const RECT& area) {
    const HBRUSH background = Colours(dc);
    ::FillRect(dc, &area, background);
    const ScopedSelection font(dc, layout_.Font() ? static_cast<HGDIOBJ>(layout_.Font())
                                                  : ::GetStockObject(SYSTEM_FONT));
    const COLORREF text = ::GetTextColor(dc), back = ::GetBkColor(dc);
    ::SetBkMode(dc, TRANSPARENT);
    const bool showSelection = focused_ || (::GetWindowLongW(hwnd_, GWL_STYLE) & ES_NOHIDESEL) != 0;
    const std::size_t selBegin = showSelection ? SelStart() : 0, selEnd = showSelection ? SelEnd() : 0;
    const RECT format = layout_.FormatRect();
    // Rows are clipped at the client's edges, as an edit box clips its format rectangle.
    const ScopedRegion clip(::CreateRectRgn(area.left + 1, area.top + 1, area.right - 1, area.bottom));
    ::SelectClipRgn(dc, clip.Get());
    RowPos row = layout_.Top();
    for (int y = format.top; y < area.bottom; y += layout_.LineHeight()) {
        const auto [begin, end] = layout_.RowRange(row);
        int x = format.left;
        const auto draw = [&](std::size_t from, std::size_t to, bool selected) {
            if (from >= to) return;
            const std::u16string_view part = text_.Slice(from, to);
            const int width = layout_.Width(part);
            if (selected) {
                const RECT box{x, y, x + width, y + layout_.LineHeight()};
                ::FillRect(dc, &box, ::GetSysColorBrush(COLOR_HIGHLIGHT));
                ::SetTextColor(dc, ::GetSysColor(COLOR_HIGHLIGHTTEXT));
            } else {
                ::SetTextColor(dc, text);
            }
            ::ExtTextOutW(dc, x, y, 0, nullptr, Wide(part), static_cast<UINT>(part.size()), nullptr);
            x += width;
        };
        const std::size_t a = std::clamp(selBegin, begin, end), b = std::clamp(selEnd, begin, end);
        draw(begin, a, false);
        draw(a, b, true);
        draw(b, end, false);
        if (!layout_.Next(row)) break;
    }
    ::SetTextColor(dc, text);
    ::SetBkColor(dc, back);
    ::SelectClipRgn(dc, nullptr);
}

void ReportTextBox::Redraw() {
    if (redraw_) ::InvalidateRect(hwnd_, nullptr, FALSE);
}

// Text from `offset` on changed: only what the client shows of it is painted again.
void ReportTextBox::RedrawFrom(std::size_t offset) {
    if (!redraw_) return;
    const RowPos row = layout_.RowOf(offset);
    const long down = layout_.RowsFromTop(row, static_cast<long>(layout_.PageRows()) + 1);
    if (down > static_cast<long>(layout_.PageRows())) return;
    Redraw();
}

// Editing

void ReportTextBox::Select(std::size_t anchor, std::size_t caret, bool scroll) {
    const bool changed = anchor != anchor_ || caret != caret_;
    const bool hadSelection = anchor_ != caret_;
    anchor_ = std::min(anchor, text_.Size());
    caret_ = std::min(caret, text_.Size());
    if (scroll) ScrollCaretIntoView();
    PlaceCaret();
    if (changed && (hadSelection || anchor_ != caret_)) Redraw();
}

void ReportTextBox::MoveCaret(std::size_t caret, bool extend) { Select(extend ? anchor_ : caret, caret); }

void ReportTextBox::Notify(WORD code) {
    HWND parent = ::GetParent(hwnd_);
    if (!parent) return;
    const auto id = static_cast<WORD>(::GetDlgCtrlID(hwnd_));
    ::SendMessageW(parent, WM_COMMAND, MAKEWPARAM(id, code), reinterpret_cast<LPARAM>(hwnd_));
}

void ReportTextBox::AfterChange(std::size_t from) {
    modified_ = true;
    layout_.Changed(text_.LineOf(from));
    Notify(EN_UPDATE);
    UpdateScrollBar();
    RedrawFrom(from);
    Notify(EN_CHANGE);
}

void ReportTextBox::ReplaceSelection(std::u16string_view text, bool undoable, UndoSlot::Kind kind) {
    const std::size_t begin = SelStart(), end = SelEnd();
    if (undoable) {
        undo_.Record(begin, text_.Slice(begin, end), text.size(), kind);
    } else {
        undo_.Forget();
    }
    if (end == text_.Size() && begin == end) {
        text_.Append(text);
    } else {
        text_.Replace(begin, end, text);
    }
    anchor_ = caret_ = begin + text.size();
    AfterChange(begin);
    ScrollCaretIntoView();
    PlaceCaret();
}

void ReportTextBox::SetAllText(std::u16string_view text) {
    text_.Assign(text);
    undo_.Forget();
    anchor_ = caret_ = 0;
    layout_.Forget();
    layout_.SetTop(RowPos{});
    AfterChange(0);
    modified_ = false;
    Redraw();
    PlaceCaret();
}

void ReportTextBox::Undo() {
    if (!undo_.CanUndo() || ReadOnly()) return;
    const auto [begin, end] = undo_.Undo(text_);
    layout_.Forget();
    anchor_ = begin;
    caret_ = end;
    AfterChange(begin);
    Redraw();
    ScrollCaretIntoView();
    PlaceCaret();
}

void ReportTextBox::Copy() {
    if (SelStart() < SelEnd()) PutOnClipboard(hwnd_, text_.Slice(SelStart(), SelEnd()));
}

void ReportTextBox::Cut() {
    if (ReadOnly() || SelStart() == SelEnd()) return;
    Copy();
    Clear();
}

void ReportTextBox::Paste() {
    if (ReadOnly()) return;
    const std::u16string text = ClipboardText(hwnd_);
    if (!text.empty()) ReplaceSelection(text, true);
}

void ReportTextBox::Clear() {
    if (ReadOnly() || SelStart() == SelEnd()) return;
    ReplaceSelection(u"", true);
}

// Movement: a CR LF is one step, and so is a surrogate pair.

std::size_t ReportTextBox::CharBefore(std::size_t offset) const {
    if (offset == 0) return 0;
    const std::u16string_view t = text_.Text();
    if (offset >= 2 && t[offset - 1] == u'\n' && t[offset - 2] == u'\r') return offset - 2;
    if (offset >= 2 && t[offset - 1] >= 0xDC00 && t[offset - 1] <= 0xDFFF && t[offset - 2] >= 0xD800 &&
        t[offset - 2] <= 0xDBFF)
        return offset - 2;
    return offset - 1;
}

std::size_t ReportTextBox::CharAfter(std::size_t offset) const {
    const std::u16string_view t = text_.Text();
    if (offset >= t.size()) return t.size();
    if (offset + 1 < t.size() && t[offset] == u'\r' && t[offset + 1] == u'\n') return offset + 2;
    if (offset + 1 < t.size() && t[offset] >= 0xD800 && t[offset] <= 0xDBFF && t[offset + 1] >= 0xDC00 &&
        t[offset + 1] <= 0xDFFF)
        return offset + 2;
    return offset + 1;
}

std::size_t ReportTextBox::WordLeft(std::size_t offset) const {
    const std::size_t line = text_.LineOf(offset);
    const std::size_t start = text_.LineStart(line);
    if (offset == start) return line == 0 ? 0 : text_.LineStart(line - 1) + text_.LineLength(line - 1);
    return start + PreviousWordStart(text_.Line(line), offset - start);
}

std::size_t ReportTextBox::WordRight(std::size_t offset) const {
    const std::size_t line = text_.LineOf(offset);
    const std::size_t start = text_.LineStart(line);
    if (offset >= start + text_.LineLength(line)) return line + 1 < text_.LineCount() ? text_.LineStart(line + 1) : offset;
    return start + NextWordStart(text_.Line(line), offset - start);
}

int ReportTextBox::ColumnX(std::size_t offset) {
    if (columnX_ < 0) columnX_ = layout_.PointOf(offset).x;
    return columnX_;
}

std::size_t ReportTextBox::RowsMoved(std::size_t offset, long rows) {
    const int x = ColumnX(offset);
    RowPos row = layout_.RowOf(offset);
    const RowPos moved = layout_.Advance(row, rows);
    if (moved == row) return offset;  // already on the first or the last row
    return layout_.OffsetInRowAt(moved, x);
}

void ReportTextBox::OnKeyDown(WPARAM key) {
    const bool shift = KeyDown(VK_SHIFT), ctrl = KeyDown(VK_CONTROL);
    const bool vertical = key == VK_UP || key == VK_DOWN || key == VK_PRIOR || key == VK_NEXT;
    if (!vertical) columnX_ = -1;
    const std::size_t page = layout_.PageRows();
    switch (key) {
        case VK_LEFT:
            if (!shift && anchor_ != caret_) MoveCaret(SelStart(), false);
            else MoveCaret(ctrl ? WordLeft(caret_) : CharBefore(caret_), shift);
            break;
        case VK_RIGHT:
            if (!shift && anchor_ != caret_) MoveCaret(SelEnd(), false);
            else MoveCaret(ctrl ? WordRight(caret_) : CharAfter(caret_), shift);
            break;
        case VK_UP: MoveCaret(RowsMoved(caret_, -1), shift); break;
        case VK_DOWN: MoveCaret(RowsMoved(caret_, 1), shift); break;
        case VK_PRIOR:
            ScrollRows(-static_cast<long>(page));
            MoveCaret(RowsMoved(caret_, -static_cast<long>(page)), shift);
            break;
        case VK_NEXT:
            ScrollRows(static_cast<long>(page));
            MoveCaret(RowsMoved(caret_, static_cast<long>(page)), shift);
            break;
        case VK_HOME: MoveCaret(ctrl ? 0 : layout_.RowRange(layout_.RowOf(caret_)).first, shift); break;
        case VK_END: {
            if (ctrl) {
                MoveCaret(text_.Size(), shift);
                break;
            }
            const RowPos row = layout_.RowOf(caret_);
            const auto [begin, end] = layout_.RowRange(row);
            const bool wrapsOn = row.row + 1 < layout_.Rows(row.line).size();
            MoveCaret(wrapsOn && end > begin ? end - 1 : end, shift);
            break;
        }
        case VK_DELETE:
            if (ReadOnly()) break;
            if (shift) {
                Cut();
            } else if (anchor_ == caret_) {
                anchor_ = CharAfter(caret_);
                if (anchor_ != caret_) ReplaceSelection(u"", true, UndoSlot::Kind::Deleting);
            } else {
                Clear();
            }
            break;
        case VK_INSERT:
            if (shift) Paste();
            else if (ctrl) Copy();
            break;
        default: break;
    }
}

void ReportTextBox::OnChar(wchar_t c) {
    switch (c) {
        case 0x01: Select(0, text_.Size()); return;  // Ctrl+A
        case 0x03: Copy(); return;                   // Ctrl+C
        case 0x18: Cut(); return;                    // Ctrl+X
        case 0x16: Paste(); return;                  // Ctrl+V
        case 0x1A: Undo(); return;                   // Ctrl+Z
        default: break;
    }
    if (ReadOnly()) return;
    if (c == L'\b' || c == 0x7F) {  // Backspace, Ctrl+Backspace
        if (anchor_ == caret_) anchor_ = c == L'\b' ? CharBefore(caret_) : WordLeft(caret_);
        if (anchor_ != caret_) ReplaceSelection(u"", true, UndoSlot::Kind::Deleting);
        return;
    }
    if (c == L'\r' || c == L'\n') {
        ReplaceSelection(u"\r\n", true, UndoSlot::Kind::Typing);
        return;
    }
    if (c < 0x20 && c != L'\t') return;
    const char16_t typed = static_cast<char16_t>(c);
    ReplaceSelection(std::u16string_view(&typed, 1), true,
                     anchor_ == caret_ ? UndoSlot::Kind::Typing : UndoSlot::Kind::Other);
    columnX_ = -1;
}

// The composition window opens at the caret. The input method library is
// taken only when the system has loaded it already (it does when input
// methods are on), so the program imports nothing more.
void ReportTextBox::OnImeStart() {
    HMODULE imm = ::GetModuleHandleW(L"imm32.dll");
    if (!imm) return;
    using GetContext = HIMC(WINAPI*)(HWND);
    using SetWindow = BOOL(WINAPI*)(HIMC, COMPOSITIONFORM*);
    using ReleaseContext = BOOL(WINAPI*)(HWND, HIMC);
    const auto get = reinterpret_cast<GetContext>(reinterpret_cast<void*>(::GetProcAddress(imm, "ImmGetContext")));
    const auto set =
        reinterpret_cast<SetWindow>(reinterpret_cast<void*>(::GetProcAddress(imm, "ImmSetCompositionWindow")));
    const auto release =
        reinterpret_cast<ReleaseContext>(reinterpret_cast<void*>(::GetProcAddress(imm, "ImmReleaseContext")));
    if (!get || !set || !release) return;
    HIMC context = get(hwnd_);
    if (!context) return;
    COMPOSITIONFORM form{};
    form.dwStyle = CFS_POINT;
    form.ptCurrentPos = layout_.PointOf(caret_);
    set(context, &form);
    release(hwnd_, context);
}

// The mouse

void ReportTextBox::OnMouseDown(POINT p, bool shift) {
    ::SetFocus(hwnd_);
    columnX_ = -1;
    MoveCaret(layout_.OffsetAt(p), shift);
    dragging_ = true;
    dragAt_ = p;
    ::SetCapture(hwnd_);
    ::SetTimer(hwnd_, kDragScrollTimer, 50, nullptr);
}

void ReportTextBox::OnDoubleClick(POINT p) {
    const std::size_t offset = layout_.OffsetAt(p);
    const std::size_t line = text_.LineOf(offset);
    const std::size_t start = text_.LineStart(line);
    const auto [begin, end] = WordAround(text_.Line(line), offset - start);
    Select(start + begin, start + end);
}

void ReportTextBox::OnMouseMove(POINT p) {
    if (!dragging_) return;
    dragAt_ = p;
    Select(anchor_, layout_.OffsetAt(p));
}

void ReportTextBox::OnMouseUp() {
    if (!dragging_) return;
    dragging_ = false;
    ::KillTimer(hwnd_, kDragScrollTimer);
    ::ReleaseCapture();
}

// Held past the top or the bottom, a drag scrolls a row at a time.
void ReportTextBox::OnDragTimer() {
    if (!dragging_) return;
    RECT client;
    ::GetClientRect(hwnd_, &client);
    if (dragAt_.y < client.top) ScrollRows(-1);
    else if (dragAt_.y >= client.bottom) ScrollRows(1);
    else return;
    Select(anchor_, layout_.OffsetAt(dragAt_), false);
}

void ReportTextBox::OnWheel(int delta) {
    UINT lines = 3;
    ::SystemParametersInfoW(SPI_GETWHEELSCROLLLINES, 0, &lines, 0);
    wheelRest_ += delta;
    const int steps = wheelRest_ / WHEEL_DELTA;
    wheelRest_ -= steps * WHEEL_DELTA;
    if (steps == 0) return;
    const long rows = lines == WHEEL_PAGESCROLL ? static_cast<long>(layout_.PageRows()) : static_cast<long>(lines);
    ScrollRows(-steps * rows);
}

void ReportTextBox::OnContextMenu(POINT screen) {
    if (screen.x == -1 && screen.y == -1) {  // from the keyboard: at the caret
        screen = layout_.PointOf(caret_);
        ::ClientToScreen(hwnd_, &screen);
    }
    ::SetFocus(hwnd_);
    HMENU menu = ::CreatePopupMenu();
    if (!menu) return;
    const bool selected = anchor_ != caret_, editable = !ReadOnly();
    const auto flags = [](bool enabled) { return static_cast<UINT>(MF_STRING | (enabled ? MF_ENABLED : MF_GRAYED)); };
    bool clipboardText = ::IsClipboardFormatAvailable(CF_UNICODETEXT) != FALSE;
    ::AppendMenuW(menu, flags(undo_.CanUndo() && editable), WM_UNDO, L"&Undo");
    ::AppendMenuW(menu, static_cast<UINT>(MF_SEPARATOR), 0, nullptr);
    ::AppendMenuW(menu, flags(selected && editable), WM_CUT, L"Cu&t");
    ::AppendMenuW(menu, flags(selected), WM_COPY, L"&Copy");
    ::AppendMenuW(menu, flags(clipboardText && editable), WM_PASTE, L"&Paste");
    ::AppendMenuW(menu, flags(selected && editable), WM_CLEAR, L"&Delete");
    ::AppendMenuW(menu, static_cast<UINT>(MF_SEPARATOR), 0, nullptr);
    ::AppendMenuW(menu, flags(text_.Size() > 0 && (SelStart() > 0 || SelEnd() < text_.Size())), EM_SETSEL,
                  L"Select &All");
    const UINT chosen = static_cast<UINT>(::TrackPopupMenu(menu, TPM_RETURNCMD | TPM_RIGHTBUTTON | TPM_NONOTIFY,
                                                           screen.x, screen.y, 0, hwnd_, nullptr));
    ::DestroyMenu(menu);
    if (chosen == EM_SETSEL) Select(0, text_.Size());
    else if (chosen != 0) ::SendMessageW(hwnd_, chosen, 0, 0);
}

// Scrolling and the caret

void ReportTextBox::ScrollTo(RowPos top) {
    if (!layout_.SetTop(top)) return;
    UpdateScrollBar();
    PlaceCaret();
    Redraw();
}

void ReportTextBox::ScrollRows(long rows) { ScrollTo(layout_.Advance(layout_.Top(), rows)); }

void ReportTextBox::ScrollCaretIntoView() {
    const RowPos row = layout_.RowOf(caret_);
    const long page = static_cast<long>(layout_.PageRows());
    const long down = layout_.RowsFromTop(row, page + 1);
    if (down < 0) ScrollTo(row);
    else if (down >= page) ScrollTo(layout_.Advance(row, -(page - 1)));
}

void ReportTextBox::OnVScroll(int code) {
    const long page = static_cast<long>(layout_.PageRows());
    switch (code) {
        case SB_LINEUP: ScrollRows(-1); break;
        case SB_LINEDOWN: ScrollRows(1); break;
        case SB_PAGEUP: ScrollRows(-page); break;
        case SB_PAGEDOWN: ScrollRows(page); break;
        case SB_TOP: ScrollTo(RowPos{}); break;
        case SB_BOTTOM: ScrollTo(layout_.MaxTop()); break;
        case SB_THUMBTRACK:
        case SB_THUMBPOSITION: {
            SCROLLINFO info{};
            info.cbSize = sizeof(info);
            info.fMask = SIF_TRACKPOS;
            ::GetScrollInfo(hwnd_, SB_VERT, &info);
            ScrollTo(RowPos{static_cast<std::size_t>(std::max(0, info.nTrackPos)), 0});
            break;
        }
        default: break;
    }
}

// The bar counts logical lines: its page is the client's rows, its end the
// line on the top when the last row shows at the bottom.
void ReportTextBox::UpdateScrollBar() {
    if (scrollBarPosted_ || !redraw_) return;
    scrollBarPosted_ = ::PostMessageW(hwnd_, kUpdateScrollBar, 0, 0) != FALSE;
    if (!scrollBarPosted_) SetScrollBar();
}

void ReportTextBox::SetScrollBar() {
    scrollBarPosted_ = false;
    if (!redraw_ || (::GetWindowLongW(hwnd_, GWL_STYLE) & WS_VSCROLL) == 0) return;
    const std::size_t page = layout_.PageRows();
    SCROLLINFO info{};
    info.cbSize = sizeof(info);
    info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS | SIF_DISABLENOSCROLL;
    info.nMin = 0;
    info.nPage = static_cast<UINT>(page);
    const RowPos highest = layout_.MaxTop();
    const bool scrolls = highest.line > 0 || highest.row > 0;
    info.nMax = scrolls ? static_cast<int>(highest.line + page - 1 + (highest.row > 0 ? 1 : 0)) : 0;
    info.nPos = static_cast<int>(layout_.Top().line);
    ::SetScrollInfo(hwnd_, SB_VERT, &info, TRUE);
}

void ReportTextBox::PlaceCaret() {
    if (!focused_) return;
    const POINT p = layout_.PointOf(caret_);
    ::SetCaretPos(p.x, p.y);
}

}  // namespace hv
