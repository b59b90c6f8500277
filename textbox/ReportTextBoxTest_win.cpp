// The result box's message contract: what the program, its tests and tools
// reading window text rely on, checked against the real window under Wine.
#include "textbox/ReportTextBox_win.hpp"

#include <windows.h>
#include <imm.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "runtime/Clipboard_win.hpp"
#include "runtime/Controls_win.hpp"
#include "runtime/ScopedWin.hpp"
#include "runtime/WideText_win.hpp"

namespace hv {
namespace {

constexpr int kBoxId = 1001;
// At namespace level because the window procedure is a plain function with no fixture to reach.
// SetUp empties it for each test.
std::vector<WORD> notifications;

// A child reports to its parent by WM_COMMAND, with its id in the low word and the notice code in
// the high word; just the box's notices are kept.
LRESULT CALLBACK ParentProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_COMMAND && LOWORD(wp) == kBoxId) notifications.push_back(HIWORD(wp));
    return ::DefWindowProcW(hwnd, msg, wp, lp);
}

// Six line ends, the last one closing an empty line. A box holding one block therefore has 7
// lines, and each further block adds 6.
const std::u16string kBlock =
    u"文件名称：C:\\Users\\someone\\IMG_0001.JPG\r\n文件大小：4096 字节\r\n修改时间：3/4/2012 5:06:07 AM\r\n"
    u"SHA1值   ：DA39A3EE5E6B4B0D3255BFEF95601890AFD80709\r\nMD5值     ：D41D8CD98F00B204E9800998ECF8427E\r\n\r\n";

// Builds a visible parent with a real box in it for each test, so messages, focus and painting go
// through the system as in a program. The helpers wrap the messages that the tests send most.
class ReportTextBoxTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The registration result is not checked: from the second test in a process on, the class
        // exists already, and creating the window finds it.
        WNDCLASSW wc{};
        wc.lpfnWndProc = ParentProc;
        wc.hInstance = ::GetModuleHandleW(nullptr);
        wc.lpszClassName = L"ReportTextBoxTestParent";
        ::RegisterClassW(&wc);
        parent_ = ::CreateWindowExW(0, wc.lpszClassName, L"", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 600, 400,
                                    nullptr, nullptr, wc.hInstance, nullptr);
        // The class has to be registered before a window of it can be created.
        ASSERT_TRUE(RegisterReportTextBox());
        // For a child window the menu argument carries the control id, which comes back in the
        // parent's WM_COMMAND.
        box_ = ::CreateWindowExW(WS_EX_CLIENTEDGE, kReportTextBoxClass, L"",
                                 WS_CHILD | WS_VISIBLE | ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN | ES_NOHIDESEL |
                                     WS_VSCROLL | WS_TABSTOP,
                                 10, 10, 465, 169, parent_, reinterpret_cast<HMENU>(kBoxId), wc.hInstance, nullptr);
        ASSERT_NE(box_, nullptr);
        font_.Reset(CreateDesignFont());
        ::SendMessageW(box_, WM_SETFONT, reinterpret_cast<WPARAM>(font_.Get()), FALSE);
        // Drops notices sent during creation, so a test counts only its own.
        notifications.clear();
    }
    void TearDown() override {
        ::DestroyWindow(parent_);
        // A window does not own the font set on it, so the font goes only after the parent, and
        // the box with it, is destroyed.
        font_.Reset();
        // The key state belongs to the thread and outlasts the window; clearing it keeps a test
        // that stopped early from leaving Shift or Ctrl down for the next.
        SetModifiers(false, false);
    }

    LRESULT Send(UINT msg, WPARAM wp = 0, LPARAM lp = 0) { return ::SendMessageW(box_, msg, wp, lp); }
    std::u16string Text() { return WindowText(box_); }
    void SetText(const std::u16string& text) { ::SetWindowTextW(box_, W(text)); }
    // Adds text as a program does, by putting the caret at the end and replacing the empty
    // selection. FALSE means that the replacement cannot be undone.
    void Append(const std::u16string& text) {
        const LRESULT end = Send(WM_GETTEXTLENGTH);
        Send(EM_SETSEL, static_cast<WPARAM>(end), end);
        Send(EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(W(text)));
    }
    // Reads through the two pointers, as the message's return value has just 16 bits for each end.
    std::pair<DWORD, DWORD> Selection() {
        DWORD a = 0, b = 0;
        Send(EM_GETSEL, reinterpret_cast<WPARAM>(&a), reinterpret_cast<LPARAM>(&b));
        return {a, b};
    }
    POINT PosOf(std::size_t offset) {
        const LRESULT p = Send(EM_POSFROMCHAR, offset);
        // Both halves are signed 16-bit numbers. Without the cast a position above the visible
        // area, say -16, would read as 65520.
        return POINT{static_cast<short>(LOWORD(p)), static_cast<short>(HIWORD(p))};
    }
    // Sets the state that GetKeyState reads on this thread, where 0x80 is the "down" bit. Sent
    // messages do not change it, so it must be set before the key is.
    static void SetModifiers(bool shift, bool ctrl) {
        BYTE keys[256];
        ::GetKeyboardState(keys);
        keys[VK_SHIFT] = shift ? 0x80 : 0;
        keys[VK_CONTROL] = ctrl ? 0x80 : 0;
        ::SetKeyboardState(keys);
    }
    // Sends the key-down alone. No message loop translates it, so no WM_CHAR follows, and tests
    // that need one send it themselves.
    void Press(WPARAM key, bool shift = false, bool ctrl = false) {
        SetModifiers(shift, ctrl);
        Send(WM_KEYDOWN, key, 1);
        SetModifiers(false, false);
    }
    // Sends characters without key-downs. Control characters stand for the Ctrl shortcuts, as
    // translation would deliver them: 1 for Ctrl+A, 3 for Ctrl+C.
    void Type(const std::u16string& chars) {
        for (char16_t c : chars) Send(WM_CHAR, c, 1);
    }

    HWND parent_ = nullptr;
    HWND box_ = nullptr;
    ScopedFont font_;
};

// As an empty EDIT's: the bar shows no thumb until there is something to scroll.
TEST_F(ReportTextBoxTest, AnEmptyBoxHasNothingToScroll) {
    SCROLLINFO info{};
    info.cbSize = sizeof(info);
    info.fMask = SIF_ALL;
    ASSERT_TRUE(::GetScrollInfo(box_, SB_VERT, &info));
    // A range from nMin to nMax holds nMax - nMin + 1 positions; a page at least that large leaves
    // nothing to scroll.
    EXPECT_GE(static_cast<int>(info.nPage), info.nMax - info.nMin + 1) << "range " << info.nMin << ".." << info.nMax;
}

TEST_F(ReportTextBoxTest, TextRoundTripsAndCountsItsLines) {
    struct Case {
        const char* what;
        std::u16string text;
        std::size_t lines;
    };
    // The line count is the number of line ends plus one. In the third case CR, LF and the CR LF
    // pair each end one line, which gives 3 + 1 = 4.
    const Case cases[] = {
        {"empty", u"", 1},
        {"a report block", kBlock, 7},
        {"lone CR and LF end lines too", u"a\rb\nc\r\n", 4},
        {"surrogate pairs and NUL-free Chinese", u"\xD83D\xDE00 汉字 \xD840\xDC00", 1},
        {"longer than an edit box's default limit", std::u16string(100000, u'x') + u"\r\nend", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetText(c.text);
        EXPECT_EQ(Text(), c.text);
        EXPECT_EQ(static_cast<std::size_t>(Send(WM_GETTEXTLENGTH)), c.text.size());
        EXPECT_EQ(static_cast<std::size_t>(Send(EM_GETLINECOUNT)), c.lines);
        EXPECT_EQ(Selection(), (std::pair<DWORD, DWORD>{0, 0})) << "setting the text puts the caret first";
        EXPECT_FALSE(Send(EM_CANUNDO));
    }
    SetText(u"abcdef");
    wchar_t small[4] = {};
    // Room for 4 includes the ending null, so 3 characters are copied and the return value leaves
    // the null out.
    EXPECT_EQ(Send(WM_GETTEXT, 4, reinterpret_cast<LPARAM>(small)), 3);
    EXPECT_EQ(std::wstring(small), L"abc") << "a short buffer gets what fits, ended";
    EXPECT_EQ(Send(EM_LINEINDEX, 0), 0);
    SetText(kBlock);
    // The second line begins after both characters of the CR LF, hence the 2.
    EXPECT_EQ(Send(EM_LINEINDEX, 1), static_cast<LRESULT>(kBlock.find(u"\r\n") + 2));
    // An index past the last line gives -1, which cannot be mistaken for an offset.
    EXPECT_EQ(Send(EM_LINEINDEX, 99), -1);
    EXPECT_EQ(Send(EM_LINEFROMCHAR, kBlock.find(u"MD5")), 4);
}

TEST_F(ReportTextBoxTest, AppendsKeepEveryCharacterAndTheCaretLineShows) {
    std::u16string expected;
    for (int i = 0; i < 3000; ++i) {
        Append(kBlock);
        expected += kBlock;
    }
    EXPECT_TRUE(Text() == expected) << "byte for byte what was appended";
    // Each block ends its last line, so the blocks share a single final empty line: 3000 * 6 + 1.
    EXPECT_EQ(static_cast<std::size_t>(Send(EM_GETLINECOUNT)), 3000u * 6 + 1);
    const LRESULT end = Send(WM_GETTEXTLENGTH);
    // Setting the selection and scrolling to it are separate messages; the checks below depend on
    // the second.
    Send(EM_SETSEL, static_cast<WPARAM>(end), end);
    Send(EM_SCROLLCARET);
    RECT client;
    ::GetClientRect(box_, &client);
    const POINT last = PosOf(static_cast<std::size_t>(end));
    // The last line has index 18000, and a box 169 pixels high shows fewer than 20 lines, so the
    // first visible one must be above 17980.
    EXPECT_GT(Send(EM_GETFIRSTVISIBLELINE), 3000 * 6 - 20);
    EXPECT_GE(last.y, 0);
    EXPECT_LT(last.y, client.bottom) << "the last line is on the screen";
    EXPECT_LT(PosOf(0).y, 0) << "the first is scrolled away";
    int changes = 0;
    // Other notices may arrive as well, so only EN_CHANGE is counted.
    for (WORD code : notifications) changes += code == EN_CHANGE;
    EXPECT_EQ(changes, 3000) << "one change notice an append";

    Send(EM_SETSEL, 0, 0);
    Send(EM_SCROLLCARET);
    EXPECT_EQ(Send(EM_GETFIRSTVISIBLELINE), 0);
}

TEST_F(ReportTextBoxTest, ReplaceInTheMiddleAndUndoIt) {
    SetText(u"one\r\ntwo\r\nthree");
    // "one" and its CR LF take offsets 0 to 4, so "two" is 5 to 8. The new text is 5 characters
    // long and leaves the caret at 5 + 5 = 10.
    Send(EM_SETSEL, 5, 8);  // "two"
    Send(EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(L"2\r\n2b"));
    EXPECT_EQ(Text(), u"one\r\n2\r\n2b\r\nthree");
    EXPECT_EQ(Selection(), (std::pair<DWORD, DWORD>{10, 10})) << "the caret follows the new text";
    EXPECT_EQ(Send(EM_GETLINECOUNT), 4);
    ASSERT_TRUE(Send(EM_CANUNDO));
    Send(EM_UNDO);
    EXPECT_EQ(Text(), u"one\r\ntwo\r\nthree");
    // There is one level of undo, and undoing swaps the two states, so a second undo brings the
    // replacement back.
    Send(EM_UNDO);
    EXPECT_EQ(Text(), u"one\r\n2\r\n2b\r\nthree") << "a second undo redoes";

    Send(EM_SETSEL, 0, 3);
    Send(EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(L"1"));
    EXPECT_FALSE(Send(EM_CANUNDO)) << "a replacement that cannot be undone empties the undo";
    // The ends may be given in either order: the first is the anchor and the second the caret.
    // EM_GETSEL still reports the smaller one first.
    Send(EM_SETSEL, 7, 3);  // anchor after the caret
    EXPECT_EQ(Selection(), (std::pair<DWORD, DWORD>{3, 7}));
    // An end of -1 means the end of the text.
    Send(EM_SETSEL, 2, -1);
    EXPECT_EQ(Selection(), (std::pair<DWORD, DWORD>{2, static_cast<DWORD>(Text().size())}));
}

TEST_F(ReportTextBoxTest, KeyboardSelectionIsWhatTheCopyTakes) {
    // The second line starts at 12, after 10 characters and the CR LF, and ends at 28; the third
    // starts at 30.
    SetText(u"first line\r\nsecond line here\r\nthird");
    ::SetFocus(box_);
    // Going to the end and back puts the caret at 0 whatever came before, so Down lands on 12.
    Press(VK_END, false, true);
    Press(VK_HOME, false, true);
    Press(VK_DOWN);
    Press(VK_RIGHT, true, true);  // Shift+Ctrl+Right: "second "
    Send(WM_COPY);
    EXPECT_EQ(ClipboardText(nullptr), u"second ");
    // The anchor stays at 12 from the first shifted key on, so each shifted move changes just the
    // other end: 19, then 28, 30 and 31.
    Press(VK_END, true);
    Send(WM_COPY);
    EXPECT_EQ(ClipboardText(nullptr), u"second line here");
    Press(VK_RIGHT, true);  // the line end is one step
    Press(VK_RIGHT, true);
    Send(WM_COPY);
    EXPECT_EQ(ClipboardText(nullptr), u"second line here\r\nt");
    Press(VK_LEFT);  // collapses to the start
    EXPECT_EQ(Selection(), (std::pair<DWORD, DWORD>{12, 12}));
    // The collapse made 12 the new anchor. Shift+Up moves the caret to 0, so the selection now
    // runs backwards.
    Press(VK_UP, true);
    EXPECT_EQ(Selection(), (std::pair<DWORD, DWORD>{0, 12}));
    Type(u"\x01");  // Ctrl+A
    EXPECT_EQ(Selection(), (std::pair<DWORD, DWORD>{0, static_cast<DWORD>(Text().size())}));
    Type(u"\x03");  // Ctrl+C
    EXPECT_EQ(ClipboardText(nullptr), Text());
}

TEST_F(ReportTextBoxTest, TypingEditsAndUndoTakesItBack) {
    SetText(u"ab");
    ::SetFocus(box_);
    Press(VK_END);
    // The backspace removes the "d", and the return goes in as a CR LF pair, not as a lone CR.
    Type(u"cd\b\re");
    EXPECT_EQ(Text(), u"abc\r\ne");
    EXPECT_TRUE(Send(EM_GETMODIFY));
    Press(VK_HOME, false, true);
    Press(VK_DELETE);
    EXPECT_EQ(Text(), u"bc\r\ne");
    // The undo takes back the deletion alone and leaves the typing before it.
    Type(u"\x1A");  // Ctrl+Z
    EXPECT_EQ(Text(), u"abc\r\ne");
    Type(u"\x01\x18");  // Ctrl+A, Ctrl+X
    EXPECT_EQ(Text(), u"");
    EXPECT_EQ(ClipboardText(nullptr), u"abc\r\ne");
    // The cut left the box empty, and the first paste leaves the caret after its text, so the
    // second copy follows the first.
    Type(u"\x16\x16");  // Ctrl+V twice
    EXPECT_EQ(Text(), u"abc\r\neabc\r\ne");

    Send(EM_SETREADONLY, TRUE);
    // A backspace is included because a deletion is an edit too; the paste message is tried
    // separately as it does not come through the keyboard.
    Type(u"xyz\b");
    Send(WM_PASTE);
    EXPECT_EQ(Text(), u"abc\r\neabc\r\ne") << "a read-only box takes no edits";
    // The state must show in the window style as well, since that is where the accessible object
    // reads it.
    EXPECT_NE(::GetWindowLongW(box_, GWL_STYLE) & ES_READONLY, 0);
}

TEST_F(ReportTextBoxTest, PositionsAndHitsAgreeUnderWrap) {
    std::u16string line;
    // Forty words of five letters and a blank make 240 characters, too many for one row of this
    // box.
    for (int i = 0; i < 40; ++i) line += u"word" + std::u16string(1, static_cast<char16_t>(u'a' + i % 26)) + u" ";
    SetText(line + u"\r\n文件名称：" + std::u16string(60, u'汉'));
    RECT format{};
    Send(EM_GETRECT, 0, reinterpret_cast<LPARAM>(&format));
    const std::size_t second = line.size() + 2;  // where the second logical line starts
    // Both start at one because a row is counted only when a later offset sits lower than the one
    // before.
    int rows[2] = {1, 1};                          // rows of each logical line
    POINT previous = PosOf(0);
    for (std::size_t offset = 0; offset < Text().size(); ++offset) {
        SCOPED_TRACE(offset);
        const POINT p = PosOf(offset);
        EXPECT_GE(p.x, format.left);
        EXPECT_LE(p.x, format.right);
        // The first character of the second logical line also sits lower, but through a line end
        // and not a wrap, so it is left out.
        if (p.y > previous.y && offset != second) ++rows[offset < second ? 0 : 1];
        EXPECT_GE(p.y, previous.y) << "offsets never go up";
        previous = p;
        // The LF has no place of its own, so a hit test cannot be expected to return its offset.
        if (Text()[offset] == u'\n') continue;  // inside a CR LF
        // One pixel right and down puts the point inside the character, off the border it shares
        // with its neighbours. The answer holds the character in the low word and the line in the
        // high word.
        const LRESULT hit = Send(EM_CHARFROMPOS, 0, MAKELPARAM(p.x + 1, p.y + 1));
        EXPECT_EQ(LOWORD(hit), offset);
        EXPECT_EQ(HIWORD(hit), Send(EM_LINEFROMCHAR, offset));
    }
    EXPECT_GE(rows[0], 2) << "the line of words wraps";
    EXPECT_GE(rows[1], 2) << "the Chinese line wraps";
    EXPECT_EQ(Send(EM_GETLINECOUNT), 2) << "lines are logical lines";
}

TEST_F(ReportTextBoxTest, AResizeWrapsOnlyTheLinesThatShow) {
    std::u16string text;
    // Makes 120001 lines, so wrapping all of them at a new width would stand out in the count.
    for (int i = 0; i < 20000; ++i) text += kBlock;
    SetText(text);
    const LRESULT end = Send(WM_GETTEXTLENGTH);
    Send(EM_SETSEL, static_cast<WPARAM>(end), end);
    Send(EM_SCROLLCARET);
    // The counter has already counted the work of setting the text, so only its growth from here
    // on is judged.
    const LRESULT before = Send(kTextBoxWrappedLines);
    for (int width : {200, 465, 320}) {
        ::MoveWindow(box_, 10, 10, width, 169, TRUE);
        ::UpdateWindow(box_);
    }
    // Three widths with a forced paint after each may together wrap fewer than 200 lines, which
    // holds only if lines out of view are left alone.
    const LRESULT wrapped = Send(kTextBoxWrappedLines) - before;
    EXPECT_LT(wrapped, 200) << "of " << Send(EM_GETLINECOUNT) << " lines";
    EXPECT_TRUE(Text() == text);
    RECT client;
    ::GetClientRect(box_, &client);
    EXPECT_LT(PosOf(static_cast<std::size_t>(end)).y, client.bottom) << "the caret's line still shows";
}

// What the box paints: the parent's colours, and the selection in the
// system's highlight even when the box has no focus.
TEST_F(ReportTextBoxTest, PaintsTheSelectionInTheHighlightColours) {
    SetText(u"MMMMMMMM\r\nsecond");
    // The selection covers the first line's eight letters and nothing of the second line, which
    // gives one sample of each colour.
    Send(EM_SETSEL, 0, 8);
    ::SetFocus(parent_);
    RECT client;
    ::GetClientRect(box_, &client);
    const ScopedWindowDc screen(box_);
    const MemoryDc memory(screen.Get(), client.right, client.bottom);
    // Drawing into a memory bitmap keeps the result independent of other windows that may cover
    // the box on the screen.
    Send(WM_PRINTCLIENT, reinterpret_cast<WPARAM>(memory.Get()), PRF_CLIENT);
    // Offset 14 is in "second", which starts at 10. Only its height is used; the sample is taken
    // near the right edge, past the text.
    const POINT inSelection = PosOf(2), pastText = PosOf(14);
    EXPECT_EQ(::GetPixel(memory.Get(), inSelection.x, inSelection.y + 1), ::GetSysColor(COLOR_HIGHLIGHT));
    EXPECT_EQ(::GetPixel(memory.Get(), client.right - 3, pastText.y + 1), ::GetSysColor(COLOR_WINDOW));
}

// The line messages readers and magnifiers use, answered as a standard edit
// box answers them when it holds the same text, lines too short to wrap.
TEST_F(ReportTextBoxTest, LineMessagesAnswerAsTheStandardEditBox) {
    // The reference box has the same size, edge style and font, and lies below the other one so
    // that the two do not overlap.
    const HWND edit = ::CreateWindowExW(
        WS_EX_CLIENTEDGE, L"EDIT", L"",
        WS_CHILD | WS_VISIBLE | ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN | ES_NOHIDESEL | WS_VSCROLL, 10, 190, 465,
        169, parent_, nullptr, ::GetModuleHandleW(nullptr), nullptr);
    ASSERT_NE(edit, nullptr);
    ::SendMessageW(edit, WM_SETFONT, reinterpret_cast<WPARAM>(font_.Get()), FALSE);
    const std::u16string text = u"文件名称：a.txt\r\n\r\nMD5值：D41D8CD9\r\nlast";
    SetText(text);
    ::SetWindowTextW(edit, W(text));
    // Remembers the last message so that a failed comparison can name it.
    UINT asked = 0;
    // The standard box's answer comes first and ours second; the comparison below relies on that
    // order.
    const auto both = [&](UINT msg, WPARAM wp, LPARAM lp = 0) {
        asked = msg;
        return std::pair{::SendMessageW(edit, msg, wp, lp), Send(msg, wp, lp)};
    };
    const auto same = [&](std::pair<LRESULT, LRESULT> answers) {
        EXPECT_EQ(answers.second, answers.first) << "message " << std::hex << asked;
    };
    // EM_GETLINE takes the room from the first word of the buffer and writes no ending null. The
    // length therefore comes from the return value, capped at the room given.
    const auto line = [](HWND window, WPARAM index) {
        wchar_t buffer[64] = {};
        *reinterpret_cast<WORD*>(buffer) = 63;
        const auto n =
            static_cast<std::size_t>(::SendMessageW(window, EM_GETLINE, index, reinterpret_cast<LPARAM>(buffer)));
        return std::u16string(reinterpret_cast<const char16_t*>(buffer), std::min<std::size_t>(n, 63));
    };
    same(both(EM_GETLINECOUNT, 0));
    for (WPARAM i = 0; i <= 5; ++i) {
        SCOPED_TRACE(i);
        same(both(EM_LINEINDEX, i));
        EXPECT_EQ(line(box_, i), line(edit, i));
    }
    {
        wchar_t small[4] = {};
        *reinterpret_cast<WORD*>(small) = 3;
        EXPECT_EQ(Send(EM_GETLINE, 0, reinterpret_cast<LPARAM>(small)), 3) << "no more than the room";
    }
    // Runs past the end of the text, where both boxes must still agree.
    for (WPARAM offset = 0; offset <= text.size() + 2; ++offset) {
        SCOPED_TRACE(offset);
        same(both(EM_LINEFROMCHAR, offset));
        same(both(EM_LINELENGTH, offset));
    }
    // -1: the caret's line, or the selection's first; and what the selected
    // lines hold outside the selection.
    const struct {
        WPARAM start;
        LPARAM end;
    } selections[] = {{3, 3}, {3, 8}, {8, 3}, {4, 20}, {0, -1}, {20, 20}};
    for (const auto& sel : selections) {
        SCOPED_TRACE(::testing::Message() << sel.start << ".." << sel.end);
        // The answers to setting the selection are not compared; only the state it leaves is.
        both(EM_SETSEL, sel.start, sel.end);
        DWORD a[2] = {}, b[2] = {};
        same({::SendMessageW(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&a[0]), reinterpret_cast<LPARAM>(&b[0])),
              Send(EM_GETSEL, reinterpret_cast<WPARAM>(&a[1]), reinterpret_cast<LPARAM>(&b[1]))});
        EXPECT_EQ(a[1], a[0]);
        EXPECT_EQ(b[1], b[0]);
        same(both(EM_LINEFROMCHAR, static_cast<WPARAM>(-1)));
        same(both(EM_LINEINDEX, static_cast<WPARAM>(-1)));
        // Wine's edit box counts from the anchor, not the selection's start,
        // when the anchor is after the caret; the documented count is ours.
        if (sel.end < 0 || sel.start <= static_cast<WPARAM>(sel.end))
            same(both(EM_LINELENGTH, static_cast<WPARAM>(-1)));
    }
    Send(EM_SETSEL, 8, 3);
    EXPECT_EQ(Send(EM_LINELENGTH, static_cast<WPARAM>(-1)), 3 + 2) << "before 3 and after 8 on the 10 of line 0";
    // Positions depend on each box's margins; a position maps back to its
    // character and line as the standard box's do.
    for (WPARAM offset = 0; offset < text.size(); ++offset) {
        if (text[offset] == u'\n') continue;
        SCOPED_TRACE(offset);
        for (HWND window : {edit, box_}) {
            const LRESULT p = ::SendMessageW(window, EM_POSFROMCHAR, offset, 0);
            // An offset with no position gives -1, and splitting that into coordinates would make
            // the hit test meaningless.
            ASSERT_NE(p, -1);
            const LRESULT hit = ::SendMessageW(window, EM_CHARFROMPOS, 0, MAKELPARAM(LOWORD(p) + 1, HIWORD(p) + 1));
            EXPECT_EQ(LOWORD(hit), offset);
            EXPECT_EQ(HIWORD(hit), ::SendMessageW(window, EM_LINEFROMCHAR, offset, 0));
        }
    }
    // Past the end there may be no position at all, so the raw answers are compared instead of
    // being mapped back.
    EXPECT_EQ(Send(EM_POSFROMCHAR, text.size() + 1), ::SendMessageW(edit, EM_POSFROMCHAR, text.size() + 1, 0));
    ::DestroyWindow(edit);
}

// Tab and Shift+Tab leave the box to the dialog keys; Ctrl+Tab types a tab.
TEST_F(ReportTextBoxTest, TabLeavesTheBoxAndCtrlTabTypesOne) {
    // The dialog code query carries the key message in lParam, which lets the box answer
    // differently for each key.
    MSG tab{box_, WM_KEYDOWN, VK_TAB, 1, 0, {}};
    MSG enter{box_, WM_KEYDOWN, VK_RETURN, 1, 0, {}};
    MSG left{box_, WM_KEYDOWN, VK_LEFT, 1, 0, {}};
    // With neither flag set the dialog keeps the key and moves the focus.
    EXPECT_EQ(Send(WM_GETDLGCODE, 0, reinterpret_cast<LPARAM>(&tab)) & (DLGC_WANTTAB | DLGC_WANTMESSAGE), 0);
    SetModifiers(true, false);
    EXPECT_EQ(Send(WM_GETDLGCODE, 0, reinterpret_cast<LPARAM>(&tab)) & (DLGC_WANTTAB | DLGC_WANTMESSAGE), 0);
    SetModifiers(false, true);
    // The message is the same as before; what changes the answer is the Ctrl state, read when the
    // question is asked.
    EXPECT_NE(Send(WM_GETDLGCODE, 0, reinterpret_cast<LPARAM>(&tab)) & DLGC_WANTMESSAGE, 0);
    SetModifiers(false, false);
    EXPECT_NE(Send(WM_GETDLGCODE, 0, reinterpret_cast<LPARAM>(&enter)) & DLGC_WANTMESSAGE, 0) << "returns are typed";
    EXPECT_NE(Send(WM_GETDLGCODE, 0, reinterpret_cast<LPARAM>(&left)) & DLGC_WANTARROWS, 0);

    SetText(u"ab");
    Send(EM_SETSEL, 1, 1);
    Press(VK_TAB, false, true);
    // The key-down has already typed the tab, so this character has to be swallowed. The "c" after
    // it shows that only that one is.
    Send(WM_CHAR, u'\t', 1);  // what the key's translation may bring after it
    Type(u"c");
    EXPECT_EQ(Text(), u"a\tcb") << "one tab for one Ctrl+Tab";
}

// The composition window opens at the caret, in the box's font.
TEST_F(ReportTextBoxTest, TheCompositionWindowOpensAtTheCaretInTheBoxsFont) {
    SetText(u"first\r\nsecond");
    ::SetFocus(box_);
    // "second" starts at 7, so offset 10 lies inside a row, where a window left at the row's start
    // would be noticed.
    Send(EM_SETSEL, 10, 10);
    Send(WM_IME_STARTCOMPOSITION);
    // The context is borrowed from the window and has to be given back at the end.
    HIMC context = ::ImmGetContext(box_);
    ASSERT_NE(context, nullptr);
    COMPOSITIONFORM form{};
    ASSERT_TRUE(::ImmGetCompositionWindow(context, &form));
    EXPECT_EQ(form.ptCurrentPos.x, PosOf(10).x);
    EXPECT_EQ(form.ptCurrentPos.y, PosOf(10).y);
    LOGFONTW used{}, boxFont{};
    ASSERT_TRUE(::ImmGetCompositionFontW(context, &used));
    ::GetObjectW(font_.Get(), sizeof(boxFont), &boxFont);
    // Building strings from the arrays compares the names up to the null and ignores whatever
    // follows it.
    EXPECT_EQ(std::wstring(used.lfFaceName), std::wstring(boxFont.lfFaceName));
    // The height is compared as well, as the face name alone would match at a wrong size.
    EXPECT_EQ(used.lfHeight, boxFont.lfHeight);
    ::ImmReleaseContext(box_, context);
}

}  // namespace
}  // namespace hv
