/*
 * Implements a multi-line text box as its own window class, answering the standard edit control
 * messages. Window messages come in through one procedure, which forwards them to the object
 * stored with the window. Edits go to the model, which calls back through its host interface to
 * measure rows, scroll, use the clipboard and report changes. The layout turns text offsets into
 * rows and points and holds the top row; painting, the caret and the scroll bar are worked out
 * from it. After a text change the layout must be told first, because everything that follows
 * measures with it.
 */
#include "textbox/ReportTextBox_win.hpp"

#include <imm.h>
#include <windowsx.h>

#include <algorithm>
#include <memory>
#include <string>

#include "runtime/Clipboard_win.hpp"
#include "runtime/ScopedWin.hpp"
#include "textbox/EditModel.hpp"
#include "textbox/LineWrap.hpp"
#include "textbox/ReportTextAccessible_win.hpp"
#include "textbox/ReportTextLayout_win.hpp"
#include "textbox/TextLines.hpp"

namespace hv {

namespace {

constexpr UINT_PTR kDragScrollTimer = 1;
// Brings the scroll bar up to date: posted once for any number of changes,
// since drawing the bar costs more than appending a thousand lines.
constexpr UINT kUpdateScrollBar = WM_USER + 0x301;

// The result points into the view and need not end in a zero, so pass it on together with the
// view's size.
const wchar_t* Wide(std::u16string_view text) { return reinterpret_cast<const wchar_t*>(text.data()); }

// A null pointer gives an empty view, so a WM_SETTEXT without text clears the box. Otherwise the
// length is found by looking for the terminating zero.
std::u16string_view ViewOf(const wchar_t* text) {
    return text ? std::u16string_view(reinterpret_cast<const char16_t*>(text)) : std::u16string_view();
}

// The length comes from the caller and no terminator is looked for, so the text may hold zero
// characters and need not end in one.
std::u16string_view CountedView(LPARAM text, WPARAM length) {
    return text ? std::u16string_view(reinterpret_cast<const char16_t*>(text), length) : std::u16string_view();
}

// The high bit of the SHORT marks a key held down, which makes the value negative. The state is
// the one that belongs to the message being handled, not the key's position at this instant.
bool KeyDown(int key) { return ::GetKeyState(key) < 0; }

// A memory DC with a bitmap of the client's size, copied to the screen when it goes.
class BackBuffer {
public:
    // The origin is moved so that drawing uses the same coordinates as on the screen: the point
    // (area.left, area.top) lands on the bitmap's first pixel.
    BackBuffer(HDC screen, const RECT& area)
        : screen_(screen), area_(area), memory_(screen, area.right - area.left, area.bottom - area.top) {
        ::SetWindowOrgEx(memory_.Get(), area.left, area.top, nullptr);
    }
    // Copying in the destructor means the screen gets the finished picture in one step, without
    // flicker. The screen DC must therefore outlive this object.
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
    // Copying is deleted above because a second copy would blit again when destroyed.
    MemoryDc memory_;
};

// Edit key codes as the model knows them.
EditKey EditKeyOf(WPARAM key) {
    switch (key) {
        case VK_LEFT: return EditKey::Left;
        case VK_RIGHT: return EditKey::Right;
        case VK_UP: return EditKey::Up;
        case VK_DOWN: return EditKey::Down;
        case VK_PRIOR: return EditKey::PageUp;
        case VK_NEXT: return EditKey::PageDown;
        case VK_HOME: return EditKey::Home;
        case VK_END: return EditKey::End;
        case VK_DELETE: return EditKey::Delete;
        case VK_INSERT: return EditKey::Insert;
        // Keys without a case still reach the model, as Other.
        default: return EditKey::Other;
    }
}

}  // namespace

// The window of the box: it answers the messages, paints, scrolls and holds
// the mouse; the edit model decides what each edit does.
class ReportTextBox : private EditHost {
public:
    // The layout is built on the model's text, so model_ has to stay declared before layout_:
    // members are initialised in the order of their declaration, not in the order of this list.
    explicit ReportTextBox(HWND hwnd) : hwnd_(hwnd), model_(*this), layout_(model_.Text()) {}

    static LRESULT CALLBACK Proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);

private:
    LRESULT HandleMessage(UINT msg, WPARAM wp, LPARAM lp);

    // Messages
    LRESULT OnCreate(const CREATESTRUCTW& create);
    LRESULT OnGetText(std::size_t room, wchar_t* into) const;
    static LRESULT CopyOut(std::u16string_view text, std::size_t room, wchar_t* into);
    LRESULT DialogCode(const MSG* asked) const;
    LRESULT OnGetObject(WPARAM wp, LPARAM lp);
    void OnKeyDown(WPARAM key);
    void OnChar(char16_t c);
    LRESULT GetLine(WPARAM line, wchar_t* into) const;
    LRESULT OnGetSel(DWORD* start, DWORD* end) const;
    void OnSetSel(WPARAM start, LPARAM end);
    void OnPaint();
    void OnSize();
    void OnSetFont(HFONT font, bool redraw);
    void OnFocus(bool gained);
    LRESULT OnKeyUp(WPARAM key, LPARAM lp);
    void OnMouseDown(POINT p, bool shift);
    void OnMouseMove(POINT p);
    void OnMouseUp();
    void OnDragTimer();
    void OnVScroll(int code);
    void OnWheel(int delta);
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

    // Changes
    const TextLines& Text() const { return model_.Text(); }
    void SetAllText(std::u16string_view text);
    void Notify(WORD code);
    void AfterChange(std::size_t from);

    // What the model asks of the window
    EditRow RowOf(std::size_t offset) override;
    int XOf(std::size_t offset) override { return layout_.PointOf(offset).x; }
    std::size_t RowsAway(std::size_t offset, long rows, int x) override;
    long PageRows() override { return static_cast<long>(layout_.PageRows()); }
    void ScrollRows(long rows) override;
    // The window style is the only record of the read-only state. It is read afresh each time, so
    // a style changed from outside takes effect too.
    bool ReadOnly() override { return (::GetWindowLongW(hwnd_, GWL_STYLE) & ES_READONLY) != 0; }
    void PutOnClipboard(std::u16string_view text) override { PutTextOnClipboard(hwnd_, text); }
    std::u16string ClipboardText() override { return hv::ClipboardText(hwnd_); }
    void SelectionMoved(bool scroll, bool repaint) override;
    void TextChanged(std::size_t from, bool everyLine) override;

    // Scrolling and the caret
    void ScrollTo(RowPos top);
    void ScrollCaretIntoView();
    void UpdateScrollBar();
    void SetScrollBar();
    void PlaceCaret();

    HWND hwnd_;
    EditModel model_;
    ReportTextLayout layout_;
    // The system caret exists only while this is true; OnFocus creates and destroys it.
    bool focused_ = false;
    // Cleared by WM_SETREDRAW. While false, nothing is invalidated and the scroll bar is left
    // alone; switching it on again brings both up to date.
    bool redraw_ = true;
    bool dragging_ = false;
    // True while a kUpdateScrollBar message is waiting in the queue, so that further changes post
    // no second one.
    bool scrollBarPosted_ = false;
    // Last mouse point of the drag. The timer needs it because a mouse held still outside the
    // window sends no moves.
    POINT dragAt_{};
    // Wheel movement not yet turned into a whole step, with its sign; it stays between
    // -WHEEL_DELTA and WHEEL_DELTA, both excluded.
    int wheelRest_ = 0;
    bool tabTyped_ = false;  // Ctrl+Tab typed its tab: the character that may follow is not typed again
    std::u16string accessibleName_;
};

bool RegisterReportTextBox() {
    WNDCLASSEXW wc{};
    const HINSTANCE instance = ::GetModuleHandleW(nullptr);
    // Registering the same class twice fails, so a repeated call reports success here instead.
    if (::GetClassInfoExW(instance, kReportTextBoxClass, &wc)) return true;
    wc.cbSize = sizeof(wc);
    // Without CS_DBLCLKS the window would get no WM_LBUTTONDBLCLK, and a double click would not
    // select a word.
    wc.style = CS_DBLCLKS;
    wc.lpfnWndProc = &ReportTextBox::Proc;
    wc.hInstance = instance;
    wc.hCursor = ::LoadCursorW(nullptr, IDC_IBEAM);
    wc.lpszClassName = kReportTextBoxClass;
    return ::RegisterClassExW(&wc) != 0;
}

// Owns the object's whole life: it is created at WM_NCCREATE, kept in the window's user data and
// deleted after WM_NCDESTROY has been handled. No exception may pass through the system's calling
// code, so all of them stop here. If WM_NCCREATE throws, the result 0 is FALSE and the window is
// not created.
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
    // Some messages, such as WM_GETMINMAXINFO, arrive before WM_NCCREATE, when there is no object
    // yet. The same path serves whatever comes after the pointer was cleared.
    if (!self) return ::DefWindowProcW(hwnd, msg, wp, lp);
    LRESULT result = 0;
    try {
        result = self->HandleMessage(msg, wp, lp);
    } catch (...) {
        result = 0;  // an edit that cannot be made (no memory) is skipped
    }
    if (msg == WM_NCDESTROY) {
        ::SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
        // The pointer is cleared first, so a message arriving during the deletion cannot reach a
        // half-destroyed object.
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
        case WM_GETTEXTLENGTH: return static_cast<LRESULT>(Text().Size());
        case WM_SETFONT: OnSetFont(reinterpret_cast<HFONT>(wp), LOWORD(lp) != 0); return 0;
        case WM_GETFONT: return reinterpret_cast<LRESULT>(layout_.Font());
        case WM_GETDLGCODE: return DialogCode(reinterpret_cast<const MSG*>(lp));
        case WM_GETOBJECT: return OnGetObject(wp, lp);
        case kTextBoxSetAccessibleName: accessibleName_ = ViewOf(reinterpret_cast<const wchar_t*>(lp)); return TRUE;
        case kTextBoxGetAccessibleName:
            // Called without a buffer, it answers with the length, so a caller can ask once for
            // the size and then again with room for one more character, the terminating zero.
            if (!lp) return static_cast<LRESULT>(accessibleName_.size());
            return CopyOut(accessibleName_, wp, reinterpret_cast<wchar_t*>(lp));
        // Updates asked for while drawing was off were dropped, so switching it on refreshes the
        // bar and the whole client.
        case WM_SETREDRAW: redraw_ = wp != 0; if (redraw_) UpdateScrollBar(), Redraw(); return 0;
        case WM_PAINT: OnPaint(); return 0;
        case WM_PRINTCLIENT: { RECT r; ::GetClientRect(hwnd_, &r); PaintContent(reinterpret_cast<HDC>(wp), r); return 0; }
        // Claims the erasing as done: the paint fills the whole client itself, and erasing first
        // would only flicker.
        case WM_ERASEBKGND: return 1;
        case WM_SIZE: OnSize(); return 0;
        case WM_SETFOCUS: OnFocus(true); return 0;
        case WM_KILLFOCUS: OnFocus(false); return 0;
        case WM_ENABLE:
        case WM_STYLECHANGED: Redraw(); return 0;
        case WM_KEYDOWN: OnKeyDown(wp); return 0;
        case WM_KEYUP: return OnKeyUp(wp, lp);
        case WM_CHAR: OnChar(static_cast<char16_t>(wp)); return 0;
        // The position and font are set before the default procedure opens the composition window.
        case WM_IME_STARTCOMPOSITION: OnImeStart(); return ::DefWindowProcW(hwnd_, msg, wp, lp);
        case WM_LBUTTONDOWN: OnMouseDown(POINT{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)}, (wp & MK_SHIFT) != 0); return 0;
        // The second press of a double click comes as this message instead of WM_LBUTTONDOWN, so
        // it starts no drag and the word stays selected while the button is held.
        case WM_LBUTTONDBLCLK: model_.SelectWordAt(layout_.OffsetAt(POINT{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)})); return 0;
        case WM_MOUSEMOVE: OnMouseMove(POINT{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)}); return 0;
        case WM_LBUTTONUP: OnMouseUp(); return 0;
        // Also ends a drag when another window takes the capture, in which case no button release
        // arrives here.
        case WM_CAPTURECHANGED: dragging_ = false; ::KillTimer(hwnd_, kDragScrollTimer); return 0;
        case WM_TIMER: if (wp == kDragScrollTimer) OnDragTimer(); return 0;
        case WM_VSCROLL: OnVScroll(LOWORD(wp)); return 0;
        case WM_MOUSEWHEEL: OnWheel(GET_WHEEL_DELTA_WPARAM(wp)); return 0;
        case WM_UNDO:
        case EM_UNDO: model_.Undo(); return TRUE;
        case WM_CUT: model_.Cut(); return 0;
        case WM_COPY: model_.Copy(); return 0;
        case WM_PASTE: model_.Paste(); return 0;
        case WM_CLEAR: model_.Clear(); return 0;
        case EM_CANUNDO: return model_.CanUndo() ? TRUE : FALSE;
        case EM_EMPTYUNDOBUFFER: model_.ForgetUndo(); return 0;
        case EM_GETSEL: return OnGetSel(reinterpret_cast<DWORD*>(wp), reinterpret_cast<DWORD*>(lp));
        case EM_SETSEL: OnSetSel(wp, lp); return 0;
        case EM_REPLACESEL: model_.ReplaceSelection(ViewOf(reinterpret_cast<const wchar_t*>(lp)), wp != 0); return 0;
        // Here wp is the length and lp the text, the reverse of the order in which CountedView
        // names them in a message.
        case kTextBoxReplaceSelCounted: model_.ReplaceSelection(CountedView(lp, wp), false); return 0;
        case EM_SCROLLCARET: ScrollCaretIntoView(); return TRUE;
        case EM_SETLIMITTEXT: return 0;  // the box holds any amount of text
        case EM_GETLIMITTEXT: return 0x7FFFFFFE;
        // Line numbers in these messages are those of the text itself: a wrapped line counts once,
        // however many rows it takes.
        case EM_GETLINECOUNT: return static_cast<LRESULT>(Text().LineCount());
        case EM_LINEINDEX: return LineIndex(wp);
        case EM_LINELENGTH: return LineLength(wp);
        case EM_GETLINE: return GetLine(wp, reinterpret_cast<wchar_t*>(lp));
        case EM_LINEFROMCHAR:
            // An offset of -1 asks for the line where the selection starts.
            return static_cast<LRESULT>(Text().LineOf(static_cast<int>(wp) < 0 ? model_.SelStart() : wp));
        case EM_GETFIRSTVISIBLELINE: return static_cast<LRESULT>(layout_.Top().line);
        case EM_LINESCROLL: ScrollTo(RowPos{static_cast<std::size_t>(std::max<long long>(0, static_cast<long long>(layout_.Top().line) + static_cast<int>(lp))), 0}); return TRUE;
        case EM_SCROLL: OnVScroll(static_cast<int>(wp)); return TRUE;
        case EM_POSFROMCHAR: return PosFromChar(wp);
        case EM_CHARFROMPOS: return CharFromPos(lp);
        case EM_GETMODIFY: return model_.Modified() ? TRUE : FALSE;
        case EM_SETMODIFY: model_.SetModified(wp != 0); return 0;
        case EM_SETREADONLY: {
            const LONG style = ::GetWindowLongW(hwnd_, GWL_STYLE);
            ::SetWindowLongW(hwnd_, GWL_STYLE, wp ? style | ES_READONLY : style & ~ES_READONLY);
            Redraw();
            return TRUE;
        }
        case EM_GETRECT: *reinterpret_cast<RECT*>(lp) = layout_.FormatRect(); return 0;
        case EM_SETMARGINS:
            // Only the margins flagged in wp change; the other is passed back with its present
            // value.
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
    // The default procedure still has to see WM_NCCREATE, and its refusal is passed on so that
    // creation stops. The font is then set before the text, so rows can be measured from the
    // start.
    if (!::DefWindowProcW(hwnd_, WM_NCCREATE, 0, reinterpret_cast<LPARAM>(&untitled))) return FALSE;
    layout_.SetFont(nullptr);
    model_.Reset(ViewOf(create.lpszName));
    return TRUE;
}

LRESULT ReportTextBox::OnGetText(std::size_t room, wchar_t* into) const { return CopyOut(Text().Text(), room, into); }

// The room includes the terminating zero, and the result does not: with room 5, "abcdefg" is cut
// to "abcd" and 4 is returned. Without a buffer or room nothing is written.
LRESULT ReportTextBox::CopyOut(std::u16string_view text, std::size_t room, wchar_t* into) {
    if (!into || room == 0) return 0;
    const std::size_t n = std::min(room - 1, text.size());
    std::copy_n(text.data(), n, reinterpret_cast<char16_t*>(into));
    into[n] = L'\0';
    return static_cast<LRESULT>(n);
}

// In a window that navigates as a dialog, Tab and Shift+Tab leave the box
// and Ctrl+Tab types a tab; Enter starts a new line (the box wants returns).
LRESULT ReportTextBox::DialogCode(const MSG* asked) const {
    LRESULT code = DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;
    // Without a message the question is general, and the answer is the fixed set of codes.
    // DLGC_HASSETSEL lets a dialog select the text when focus arrives by Tab.
    if (!asked || asked->message != WM_KEYDOWN) return code;
    switch (asked->wParam) {
        case VK_TAB: return KeyDown(VK_CONTROL) ? code | DLGC_WANTTAB | DLGC_WANTMESSAGE : code;
        // Escape is left to the dialog, which can then cancel.
        case VK_ESCAPE: return code;
        case VK_RETURN:
            // Without ES_WANTRETURN, Enter is left to the dialog and its default button.
            return (::GetWindowLongW(hwnd_, GWL_STYLE) & ES_WANTRETURN) != 0 ? code | DLGC_WANTMESSAGE : code;
        default: return code | DLGC_WANTMESSAGE;
    }
}

LRESULT ReportTextBox::OnGetObject(WPARAM wp, LPARAM lp) {
    // A zero answer means the request was not met here, and the default procedure gets it.
    if (const LRESULT object = AnswerAccessibleObject(hwnd_, wp, lp)) return object;
    return ::DefWindowProcW(hwnd_, WM_GETOBJECT, wp, lp);
}

void ReportTextBox::OnKeyDown(WPARAM key) {
    // Each new key press ends the wait for Ctrl+Tab's character, so a later tab is typed normally.
    tabTyped_ = false;
    if (key == VK_TAB && KeyDown(VK_CONTROL)) {
        model_.Char(u'\t');
        tabTyped_ = true;
        return;
    }
    model_.KeyDown(EditKeyOf(key), KeyDown(VK_SHIFT), KeyDown(VK_CONTROL));
}

void ReportTextBox::OnChar(char16_t c) {
    const bool typedAlready = tabTyped_ && c == u'\t';
    // Cleared on the first character whatever it is: only a tab directly after Ctrl+Tab is
    // dropped.
    tabTyped_ = false;
    if (!typedAlready) model_.Char(c);
}

// Each pointer may be null. The packed result has 16 bits for each end, so a selection ending past
// 65535 returns -1: for 10 to 70000 the caller has to read the two DWORDs, which hold the full
// values.
LRESULT ReportTextBox::OnGetSel(DWORD* start, DWORD* end) const {
    const std::size_t selStart = model_.SelStart(), selEnd = model_.SelEnd();
    if (start) *start = static_cast<DWORD>(selStart);
    if (end) *end = static_cast<DWORD>(selEnd);
    const bool fits = selEnd <= 0xFFFF;
    return fits ? MAKELRESULT(selStart, selEnd) : -1;
}

void ReportTextBox::OnSetSel(WPARAM start, LPARAM end) {
    const std::size_t size = Text().Size();
    // The cast to int also catches a -1 that was widened from 32 bits without its sign,
    // 0xFFFFFFFF.
    if (static_cast<int>(start) < 0) {  // no selection, the caret stays
        model_.Select(model_.Caret(), model_.Caret(), false);
        return;
    }
    const std::size_t a = std::min<std::size_t>(start, size);
    // Both ends are cut to the text, and a negative end means the end of the text, so 0 and -1
    // select everything. The two are not sorted: 8 and 3 go to the model in that order.
    const std::size_t c = end < 0 ? size : std::min<std::size_t>(static_cast<std::size_t>(end), size);
    model_.Select(a, c, false);
}

// A line of -1 means the caret's line; a line past the last one gives -1.
LRESULT ReportTextBox::LineIndex(WPARAM line) {
    const std::size_t wanted = static_cast<int>(line) < 0 ? Text().LineOf(model_.Caret()) : line;
    return wanted < Text().LineCount() ? static_cast<LRESULT>(Text().LineStart(wanted)) : -1;
}

// -1: what the lines the selection touches hold outside it.
LRESULT ReportTextBox::LineLength(WPARAM offset) {
    if (static_cast<int>(offset) < 0) {
        const std::size_t first = Text().LineOf(model_.SelStart()), last = Text().LineOf(model_.SelEnd());
        const std::size_t lastEnd = Text().LineStart(last) + Text().LineLength(last);
        // Adds what lies before the selection on its first line to what lies after it on its last.
        // In an 11-character line starting at 0, with 2 to 5 selected, that is 2 + 6 = 8.
        return static_cast<LRESULT>((model_.SelStart() - Text().LineStart(first)) + (lastEnd - model_.SelEnd()));
    }
    const std::size_t at = std::min<std::size_t>(offset, Text().Size());
    return static_cast<LRESULT>(Text().LineLength(Text().LineOf(at)));
}

// The room is the buffer's first word, as the edit box has it; the line is
// copied without its line end and without a terminating zero.
LRESULT ReportTextBox::GetLine(WPARAM line, wchar_t* into) const {
    if (!into || line >= Text().LineCount()) return 0;
    // Must be read before the copy, which overwrites this word with the first character.
    const std::size_t room = *reinterpret_cast<const WORD*>(into);
    const std::size_t start = Text().LineStart(line);
    const std::size_t n = std::min(room, Text().LineLength(line));
    const std::u16string_view text = Text().Slice(start, start + n);
    std::copy_n(text.data(), n, reinterpret_cast<char16_t*>(into));
    return static_cast<LRESULT>(n);
}

LRESULT ReportTextBox::PosFromChar(WPARAM offset) {
    // An offset equal to the size is allowed: it is the place after the last character.
    if (offset > Text().Size()) return -1;
    const POINT p = layout_.PointOf(offset);
    // The casts through short keep the sign of points outside the client: a row at y = -16 is
    // packed as 0xFFF0, and the caller reads it back as a signed word.
    return MAKELRESULT(static_cast<WORD>(static_cast<short>(p.x)), static_cast<WORD>(static_cast<short>(p.y)));
}

LRESULT ReportTextBox::CharFromPos(LPARAM point) {
    const POINT p{GET_X_LPARAM(point), GET_Y_LPARAM(point)};
    const std::size_t offset = layout_.OffsetAt(p);
    return MAKELRESULT(static_cast<WORD>(offset), static_cast<WORD>(Text().LineOf(offset)));
}

// A caret that showed before the resize shows after it.
void ReportTextBox::OnSize() {
    RECT client;
    ::GetClientRect(hwnd_, &client);
    // Measured before SetClient, while the layout still has the old size; afterwards the old rows
    // could no longer be asked. A negative distance means the caret's row is above the top, and
    // one of a page or more that it is not wholly in view.
    const long down = layout_.RowsFromTop(layout_.RowOf(model_.Caret()), static_cast<long>(layout_.PageRows()) + 1);
    const bool caretShowed = down >= 0 && down < static_cast<long>(layout_.PageRows());
    layout_.SetClient(client);
    if (caretShowed) ScrollCaretIntoView();
    UpdateScrollBar();
    PlaceCaret();
    Redraw();
}

void ReportTextBox::OnSetFont(HFONT font, bool redraw) {
    layout_.SetFont(font);
    // The system caret keeps the height it was created with, so it is made again for the new line
    // height. OnFocus sends no notification here, since the focus has not changed.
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
    // Without ES_NOHIDESEL the selection shows only with the focus, so gaining or losing it
    // changes the picture.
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
    // Locals are destroyed in reverse order, so the buffer has to be declared after the paint
    // object, whose DC it copies to.
    const BackBuffer buffer(paint.Dc(), client);  // copied to the screen before the paint ends
    PaintContent(buffer.Dc(), client);
}

void ReportTextBox::PaintContent(HDC dc, const RECT& area) {
    // Has to come first: it sets the colours that are read back from the DC below.
    const HBRUSH background = Colours(dc);
    ::FillRect(dc, &area, background);
    const ScopedSelection font(dc, layout_.Font() ? static_cast<HGDIOBJ>(layout_.Font())
                                                  : ::GetStockObject(SYSTEM_FONT));
    const COLORREF text = ::GetTextColor(dc), back = ::GetBkColor(dc);
    ::SetBkMode(dc, TRANSPARENT);
    const bool showSelection = focused_ || (::GetWindowLongW(hwnd_, GWL_STYLE) & ES_NOHIDESEL) != 0;
    // A hidden selection becomes the empty range 0 to 0, so the loop needs no case of its own for
    // it.
    const std::size_t selBegin = showSelection ? model_.SelStart() : 0, selEnd = showSelection ? model_.SelEnd() : 0;
    const RECT format = layout_.FormatRect();
    // Rows are clipped at the client's edges, as an edit box clips its format rectangle.
    const ScopedRegion clip(::CreateRectRgn(area.left + 1, area.top + 1, area.right - 1, area.bottom));
    ::SelectClipRgn(dc, clip.Get());
    RowPos row = layout_.Top();
    // Starts at the top row and goes on while a row begins inside the area, so a last row that
    // fits only in part is drawn and cut by the clip.
    for (int y = format.top; y < area.bottom; y += layout_.LineHeight()) {
        const auto [begin, end] = layout_.RowRange(row);
        int x = format.left;
        // Draws one piece at x and moves x past it, so a row's pieces must be drawn from left to
        // right. An empty piece is skipped and leaves x alone.
        const auto draw = [&](std::size_t from, std::size_t to, bool selected) {
            if (from >= to) return;
            const std::u16string_view part = Text().Slice(from, to);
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
        // Clamping the selection to the row splits it into up to three pieces. For a row of 10 to
        // 20 and a selection of 13 to 17, they are 10-13, 13-17 and 17-20. A selection of 30 to 40
        // gives a = b = 20, and the first call draws the whole row.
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
    // A distance equal to the page is the row that may show in part at the bottom, so it still
    // counts. A change above the top gives a negative distance and is painted too, since it can
    // shift the rows below.
    if (down > static_cast<long>(layout_.PageRows())) return;
    Redraw();
}

// Changes

void ReportTextBox::Notify(WORD code) {
    HWND parent = ::GetParent(hwnd_);
    if (!parent) return;
    const auto id = static_cast<WORD>(::GetDlgCtrlID(hwnd_));
    ::SendMessageW(parent, WM_COMMAND, MAKEWPARAM(id, code), reinterpret_cast<LPARAM>(hwnd_));
}

void ReportTextBox::AfterChange(std::size_t from) {
    // The layout learns of the change before the parent does, because a handler of EN_UPDATE may
    // ask for lines or positions. EN_UPDATE goes out before the repaint is requested and EN_CHANGE
    // after it.
    layout_.Changed(Text().LineOf(from));
    Notify(EN_UPDATE);
    UpdateScrollBar();
    RedrawFrom(from);
    Notify(EN_CHANGE);
    ::NotifyWinEvent(EVENT_OBJECT_VALUECHANGE, hwnd_, OBJID_CLIENT, CHILDID_SELF);
}

// A text set is a change while the parent hears of it, and no change after.
void ReportTextBox::SetAllText(std::u16string_view text) {
    model_.Reset(text);
    model_.SetModified(true);
    // What the layout knows, and its top row, belong to the old text; both are dropped before
    // AfterChange measures anything.
    layout_.Forget();
    layout_.SetTop(RowPos{});
    AfterChange(0);
    model_.SetModified(false);
    Redraw();
    PlaceCaret();
}

// What the model asks of the window

EditRow ReportTextBox::RowOf(std::size_t offset) {
    const RowPos row = layout_.RowOf(offset);
    const auto [begin, end] = layout_.RowRange(row);
    // The last value tells whether the same line goes on in another row: for a line wrapped into
    // three rows it is true, true, false.
    return EditRow{begin, end, row.row + 1 < layout_.Rows(row.line).size()};
}

// Finds the offset's row, moves by the given number of rows and takes the character at x there.
// The caller supplies x, so it need not be the offset's own.
std::size_t ReportTextBox::RowsAway(std::size_t offset, long rows, int x) {
    const RowPos row = layout_.RowOf(offset);
    const RowPos moved = layout_.Advance(row, rows);
    if (moved == row) return offset;  // already on the first or the last row
    return layout_.OffsetInRowAt(moved, x);
}

void ReportTextBox::SelectionMoved(bool scroll, bool repaint) {
    // Scrolling comes first because the caret's point depends on the top row. PlaceCaret is still
    // needed after it: ScrollTo returns early when the top does not move.
    if (scroll) ScrollCaretIntoView();
    PlaceCaret();
    if (repaint) Redraw();
    ::NotifyWinEvent(EVENT_OBJECT_TEXTSELECTIONCHANGED, hwnd_, OBJID_CLIENT, CHILDID_SELF);
}

void ReportTextBox::TextChanged(std::size_t from, bool everyLine) {
    if (everyLine) layout_.Forget();
    AfterChange(from);
    // RedrawFrom may have skipped a change below the client, but here every line is affected, so
    // the client is painted regardless.
    if (everyLine) Redraw();
    ScrollCaretIntoView();
    PlaceCaret();
}

// The menu key asks for the context menu, from the keyboard, when it is
// released, as Windows' default procedure has it; Wine's does not, so the
// box asks itself (and the main window, which hooks the box, shows its menu).
LRESULT ReportTextBox::OnKeyUp(WPARAM key, LPARAM lp) {
    // The point (-1, -1) sent below is the usual sign that the menu was asked for from the
    // keyboard and not at a mouse position.
    if (key != VK_APPS) return ::DefWindowProcW(hwnd_, WM_KEYUP, key, lp);
    ::SendMessageW(hwnd_, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(hwnd_), MAKELPARAM(-1, -1));
    return 0;
}

// The composition window opens at the caret, in the box's font. The input
// method library is taken only when the system has loaded it already (it
// does when input methods are on), so the program imports nothing more.
void ReportTextBox::OnImeStart() {
    // GetModuleHandleW adds no reference to the library, so there is nothing to free afterwards.
    HMODULE imm = ::GetModuleHandleW(L"imm32.dll");
    if (!imm) return;
    const auto entry = [imm](const char* name) { return reinterpret_cast<void*>(::GetProcAddress(imm, name)); };
    // The functions are named only inside decltype, which takes their type without calling them
    // and so creates no import.
    const auto get = reinterpret_cast<decltype(&::ImmGetContext)>(entry("ImmGetContext"));
    const auto setWindow = reinterpret_cast<decltype(&::ImmSetCompositionWindow)>(entry("ImmSetCompositionWindow"));
    const auto setFont = reinterpret_cast<decltype(&::ImmSetCompositionFontW)>(entry("ImmSetCompositionFontW"));
    const auto release = reinterpret_cast<decltype(&::ImmReleaseContext)>(entry("ImmReleaseContext"));
    // The font function is optional, and without it only the position is set. The release function
    // is required, since a context that was taken must be given back.
    if (!get || !setWindow || !release) return;
    HIMC context = get(hwnd_);
    if (!context) return;
    COMPOSITIONFORM form{};
    form.dwStyle = CFS_POINT;
    form.ptCurrentPos = layout_.PointOf(model_.Caret());
    setWindow(context, &form);
    LOGFONTW font{};
    if (setFont && layout_.Font() && ::GetObjectW(layout_.Font(), sizeof(font), &font) == sizeof(font))
        setFont(context, &font);
    release(hwnd_, context);
}

// The mouse

void ReportTextBox::OnMouseDown(POINT p, bool shift) {
    ::SetFocus(hwnd_);
    // The focus is taken first, so the caret exists by the time the click moves it.
    model_.Click(layout_.OffsetAt(p), shift);
    dragging_ = true;
    dragAt_ = p;
    ::SetCapture(hwnd_);
    ::SetTimer(hwnd_, kDragScrollTimer, 50, nullptr);
}

void ReportTextBox::OnMouseMove(POINT p) {
    if (!dragging_) return;
    dragAt_ = p;
    model_.DragTo(layout_.OffsetAt(p), true);
}

void ReportTextBox::OnMouseUp() {
    if (!dragging_) return;
    // Cleared before ReleaseCapture, which sends WM_CAPTURECHANGED to this window at once; that
    // handler then only repeats what is already done.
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
    // Read after the scroll: the same point now lies over another row, and that is how the
    // selection grows while the mouse stands still.
    model_.DragTo(layout_.OffsetAt(dragAt_), false);
}

void ReportTextBox::OnWheel(int delta) {
    UINT lines = 3;
    ::SystemParametersInfoW(SPI_GETWHEELSCROLLLINES, 0, &lines, 0);
    // Fine wheels send less than a full step at a time, so the rest is carried over: three deltas
    // of 40 give 40, 80 and then 120, which is one step with nothing left.
    wheelRest_ += delta;
    const int steps = wheelRest_ / WHEEL_DELTA;
    wheelRest_ -= steps * WHEEL_DELTA;
    if (steps == 0) return;
    const long rows = lines == WHEEL_PAGESCROLL ? static_cast<long>(layout_.PageRows()) : static_cast<long>(lines);
    // A positive delta means the wheel was turned forward, which scrolls up, hence the minus. A
    // delta of -240 at 3 lines gives -2 steps and so 6 rows down.
    ScrollRows(-steps * rows);
}

// Scrolling and the caret

void ReportTextBox::ScrollTo(RowPos top) {
    // When the top stays where it was, the bar, the caret and the picture are still right, and
    // nothing is repainted.
    if (!layout_.SetTop(top)) return;
    UpdateScrollBar();
    PlaceCaret();
    Redraw();
}

void ReportTextBox::ScrollRows(long rows) { ScrollTo(layout_.Advance(layout_.Top(), rows)); }

void ReportTextBox::ScrollCaretIntoView() {
    const RowPos row = layout_.RowOf(model_.Caret());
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
            // The position in the message has only 16 bits; asking the bar gives all 32, so lines
            // past 65535 can be reached by dragging. Positions are lines, so the top is set to the
            // line's first row.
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
    // If the message cannot be posted, for instance because the queue is full, the bar is set at
    // once.
    if (!scrollBarPosted_) SetScrollBar();
}

void ReportTextBox::SetScrollBar() {
    // Cleared even when the function returns early below; otherwise no later change could post an
    // update again.
    scrollBarPosted_ = false;
    if (!redraw_ || (::GetWindowLongW(hwnd_, GWL_STYLE) & WS_VSCROLL) == 0) return;
    const std::size_t page = layout_.PageRows();
    SCROLLINFO info{};
    info.cbSize = sizeof(info);
    // SIF_DISABLENOSCROLL greys out a bar that is not needed instead of removing it, so the client
    // keeps its width and the text its wrapping.
    info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS | SIF_DISABLENOSCROLL;
    info.nMin = 0;
    info.nPage = static_cast<UINT>(page);
    const RowPos highest = layout_.MaxTop();
    const bool scrolls = highest.line > 0 || highest.row > 0;
    info.nMax = scrolls ? static_cast<int>(highest.line + page - 1 + (highest.row > 0 ? 1 : 0)) : 0;
    info.nPos = static_cast<int>(layout_.Top().line);
    ::SetScrollInfo(hwnd_, SB_VERT, &info, TRUE);
}

// Magnifiers and readers follow the system caret.
void ReportTextBox::PlaceCaret() {
    // Without the focus the box has no caret of its own, and the system's one caret may belong to
    // another window.
    if (!focused_) return;
    const POINT p = layout_.PointOf(model_.Caret());
    ::SetCaretPos(p.x, p.y);
    ::NotifyWinEvent(EVENT_OBJECT_LOCATIONCHANGE, hwnd_, OBJID_CARET, CHILDID_SELF);
}

}  // namespace hv
