/*
 * Checks EditModel without a window. FakeHost answers the model's questions about rows, clipboard
 * and read-only state from plain fields, and logs the scrolls, selection moves and text changes it
 * is told of. Start builds a new model and points the host at its text, Do feeds it steps, and Run
 * compares the text and both selection ends with what a Case expects. Host settings made in a test
 * hold for all its cases, as Start clears only the log of moves.
 */
#include "textbox/EditModel.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "runtime/Utf8Text.hpp"

namespace hv {
namespace {

// Texts compared as UTF-8, so a failure shows them.
std::string Utf8(std::u16string_view text) { return EncodeUtf8Lenient(text); }

// A host whose rows are every `width` units of a line, x counted in units,
// with a clipboard of its own; it writes down what the model told it.
class FakeHost : public EditHost {
public:
    // Wide enough that a short line is one row; the test of wrapped rows sets 4.
    std::size_t width = 100;
    long pageRows = 3;
    bool readOnly = false;
    std::u16string clipboard;
    std::vector<long> scrolled;
    std::vector<std::pair<bool, bool>> moves;              // scroll, repaint
    std::vector<std::pair<std::size_t, bool>> changes;     // from, every line
    // Points into the model under test, so it must be set before a key asks for a row, and again
    // whenever that model is replaced.
    const TextLines* text = nullptr;

    EditRow RowOf(std::size_t offset) override {
        const auto [line, row] = Locate(offset);
        return Row(line, row);
    }
    int XOf(std::size_t offset) override { return static_cast<int>(offset - RowOf(offset).begin); }
    std::size_t RowsAway(std::size_t offset, long rows, int x) override {
        std::vector<std::pair<std::size_t, std::size_t>> all;  // every row, as line and row
        for (std::size_t line = 0; line < text->LineCount(); ++line)
            for (std::size_t row = 0; row < RowCount(line); ++row) all.emplace_back(line, row);
        // The rows of all lines are numbered through, so a move crosses from one line to the next.
        const auto at = std::find(all.begin(), all.end(), Locate(offset)) - all.begin();
        // A move past either end stops at the first or last row, so a page longer than the text
        // still moves.
        const long to = std::clamp<long>(static_cast<long>(at) + rows, 0, static_cast<long>(all.size()) - 1);
        if (to == at) return offset;
        const EditRow row = Row(all[static_cast<std::size_t>(to)].first, all[static_cast<std::size_t>(to)].second);
        // A wrapped row's end shows at the start of the next: the row ends before it.
        const std::size_t last = row.wrapsOn ? row.end - 1 : row.end;
        // An x past the row's end stops there: x 5 in a row 8..10 gives 10.
        return std::min(row.begin + static_cast<std::size_t>(x), last);
    }
    long PageRows() override { return pageRows; }
    void ScrollRows(long rows) override { scrolled.push_back(rows); }
    bool ReadOnly() override { return readOnly; }
    void PutOnClipboard(std::u16string_view t) override { clipboard = t; }
    std::u16string ClipboardText() override { return clipboard; }
    void SelectionMoved(bool scroll, bool repaint) override { moves.emplace_back(scroll, repaint); }
    void TextChanged(std::size_t from, bool everyLine) override { changes.emplace_back(from, everyLine); }

private:
    std::size_t RowCount(std::size_t line) const {
        // Rounds up: 10 units in rows of 4 are 3 rows. An empty line still has one row for the
        // caret.
        return std::max<std::size_t>(1, (text->LineLength(line) + width - 1) / width);
    }
    std::pair<std::size_t, std::size_t> Locate(std::size_t offset) const {
        const std::size_t line = text->LineOf(offset);
        // An offset inside the line end counts as the end of the line.
        const std::size_t column = std::min(offset - text->LineStart(line), text->LineLength(line));
        // The last row keeps the offset at its end: with 8 units in rows of 4, offset 8 would
        // divide to row 2, which does not exist, and is held at row 1. Offset 4 belongs to row 1,
        // not to the end of row 0.
        return {line, std::min(column / width, RowCount(line) - 1)};
    }
    EditRow Row(std::size_t line, std::size_t row) const {
        const std::size_t start = text->LineStart(line), length = text->LineLength(line);
        const std::size_t begin = row * width;
        return EditRow{start + begin, start + std::min(begin + width, length), row + 1 < RowCount(line)};
    }
};

constexpr unsigned kShift = 1, kCtrl = 2;

// A key pressed with modifiers, or characters typed.
struct Step {
    EditKey key = EditKey::Other;
    unsigned mods = 0;
    // When not empty, these are sent and the key is not.
    std::u16string typed;
};
Step Press(EditKey key, unsigned mods = 0) { return Step{key, mods, {}}; }
Step Type(std::u16string chars) { return Step{EditKey::Other, 0, std::move(chars)}; }

struct Case {
    const char* what;
    std::u16string text;
    std::size_t anchor, caret;
    std::vector<Step> steps;
    std::u16string wantText;
    std::size_t wantAnchor, wantCaret;
};

class EditModelTest : public ::testing::Test {
protected:
    EditModelTest() { Start(u"", 0, 0); }

    // A model of its own for each case: nothing a case did carries over.
    void Start(const std::u16string& text, std::size_t anchor, std::size_t caret) {
        // The old model goes first, and its undo and kept column with it.
        model_.emplace(host_);
        host_.text = &model_->Text();
        model_->Reset(text);
        model_->Select(anchor, caret);
        // The Select above reports a move of its own, which must not count in a test's log.
        host_.moves.clear();
    }
    void Do(const std::vector<Step>& steps) {
        for (const Step& step : steps) {
            if (step.typed.empty()) model_->KeyDown(step.key, (step.mods & kShift) != 0, (step.mods & kCtrl) != 0);
            for (char16_t c : step.typed) model_->Char(c);
        }
    }
    void Run(const Case& c) {
        SCOPED_TRACE(c.what);
        Start(c.text, c.anchor, c.caret);
        Do(c.steps);
        EXPECT_EQ(Utf8(model_->Text().Text()), Utf8(c.wantText));
        EXPECT_EQ(model_->Anchor(), c.wantAnchor);
        EXPECT_EQ(model_->Caret(), c.wantCaret);
    }

    // Declared before model_, which holds a reference to it and so has to be destroyed first.
    FakeHost host_;
    std::optional<EditModel> model_;
};

const char16_t kSmiley[] = u"\xD83D\xDE00";  // one character, two units

TEST_F(EditModelTest, KeysMoveAndExtendTheSelection) {
    using K = EditKey;
    const std::u16string pair = kSmiley;
    // The anchor comes before the caret, so 4, 1 is a selection made backwards. The Ctrl+Right
    // case goes 0, 4, 7, 9: the second word, the end of the line, then the start of the next one
    // past the CR LF.
    const Case cases[] = {
        {"a CR LF is one step either way", u"ab\r\ncd", 2, 2, {Press(K::Right)}, u"ab\r\ncd", 4, 4},
        {"back over a CR LF", u"ab\r\ncd", 4, 4, {Press(K::Left)}, u"ab\r\ncd", 2, 2},
        {"a surrogate pair is one step", u"a" + pair + u"b", 1, 1, {Press(K::Right)}, u"a" + pair + u"b", 3, 3},
        {"Shift+Left takes the pair whole", u"a" + pair + u"b", 3, 3, {Press(K::Left, kShift)}, u"a" + pair + u"b", 3, 1},
        {"Left collapses a selection to its start", u"abcdef", 4, 1, {Press(K::Left)}, u"abcdef", 1, 1},
        {"Right collapses it to its end", u"abcdef", 1, 4, {Press(K::Right)}, u"abcdef", 4, 4},
        {"Shift+Right keeps the anchor", u"abcdef", 1, 1, {Press(K::Right, kShift), Press(K::Right, kShift)}, u"abcdef", 1, 3},
        {"Ctrl+Right goes to the next word, then the line end, then the next line",
         u"one two\r\nthree", 0, 0, {Press(K::Right, kCtrl), Press(K::Right, kCtrl), Press(K::Right, kCtrl)},
         u"one two\r\nthree", 9, 9},
        {"Ctrl+Right at the very end stays", u"one", 3, 3, {Press(K::Right, kCtrl)}, u"one", 3, 3},
        {"Ctrl+Left from a line's start goes to the end of the line before",
         u"one two\r\nthree", 9, 9, {Press(K::Left, kCtrl), Press(K::Left, kCtrl)}, u"one two\r\nthree", 4, 4},
        {"Shift+Ctrl+End selects to the end", u"ab\r\ncd", 1, 1, {Press(K::End, kShift | kCtrl)}, u"ab\r\ncd", 1, 6},
        {"Ctrl+Home goes first", u"ab\r\ncd", 5, 5, {Press(K::Home, kCtrl)}, u"ab\r\ncd", 0, 0},
        {"Home and End stay in the logical line", u"ab\r\ncdef", 5, 5, {Press(K::Home), Press(K::End, kShift)},
         u"ab\r\ncdef", 4, 8},
        {"a key of no edit moves nothing", u"abc", 1, 2, {Press(K::Other), Press(K::Insert)}, u"abc", 1, 2},
    };
    for (const Case& c : cases) Run(c);
}

// Home, End, Up and Down go by the rows the host wrapped: "abcd|efgh|ij".
TEST_F(EditModelTest, RowKeysFollowTheHostsRows) {
    using K = EditKey;
    // Ten letters make the rows 0..4, 4..8 and 8..10. End from 5 gives 7, because offset 8 already
    // belongs to the next row; from 8 it gives 10, as the last row does not wrap on.
    host_.width = 4;
    const Case cases[] = {
        {"Home goes to the row's start", u"abcdefghij", 6, 6, {Press(K::Home)}, u"abcdefghij", 4, 4},
        {"End stops before a wrapped row's last character", u"abcdefghij", 5, 5, {Press(K::End)}, u"abcdefghij", 7, 7},
        {"End of the line's last row is the line end", u"abcdefghij", 8, 8, {Press(K::End)}, u"abcdefghij", 10, 10},
        {"Down and Up go a row at a time", u"abcdefghij", 1, 1, {Press(K::Down), Press(K::Down, kShift)},
         u"abcdefghij", 5, 9},
        {"Up on the first row stays", u"abcdefghij", 2, 2, {Press(K::Up)}, u"abcdefghij", 2, 2},
        {"Down on the last row stays", u"abcdefghij", 9, 9, {Press(K::Down)}, u"abcdefghij", 9, 9},
    };
    for (const Case& c : cases) Run(c);
}

TEST_F(EditModelTest, UpAndDownKeepTheColumnTheyStartedFrom) {
    using K = EditKey;
    const std::u16string text = u"abcdef\r\nab\r\nabcdef";  // lines start at 0, 8 and 12
    // From 5 the first Down stops at 10, the end of "ab", but keeps x 5, so the second reaches 12
    // + 5 = 17. A Left in between moves to 9 and drops the held column: the next Down starts from
    // x 1 and reaches 13. After typing "x" the caret is at x 3 and the last line starts at 13,
    // which gives 16.
    const Case cases[] = {
        {"a short line does not shorten the column", text, 5, 5, {Press(K::Down), Press(K::Down)}, text, 17, 17},
        {"and back up", text, 17, 17, {Press(K::Up), Press(K::Up)}, text, 5, 5},
        {"through the short line it stops at its end", text, 5, 5, {Press(K::Down)}, text, 10, 10},
        {"another key takes the column anew", text, 5, 5, {Press(K::Down), Press(K::Left), Press(K::Down)}, text, 13,
         13},
        {"typing takes it anew", text, 5, 5, {Press(K::Down), Type(u"x"), Press(K::Down)}, u"abcdef\r\nabx\r\nabcdef",
         16, 16},
    };
    for (const Case& c : cases) Run(c);
}

TEST_F(EditModelTest, PageKeysScrollThePageThenMoveTheCaretAsFar) {
    // The lines below start at 0, 3, 6, 9 and 12, so a page of two rows moves the caret by 6.
    host_.pageRows = 2;
    Start(u"0\r\n1\r\n2\r\n3\r\n4", 0, 0);
    model_->KeyDown(EditKey::PageDown, false, false);
    EXPECT_EQ(model_->Caret(), 6u);
    model_->KeyDown(EditKey::PageDown, true, false);
    EXPECT_EQ(model_->Anchor(), 6u);
    EXPECT_EQ(model_->Caret(), 12u);
    // Without Shift the move starts from the caret at 12, not from the selection's start, and
    // drops the selection.
    model_->KeyDown(EditKey::PageUp, false, false);
    EXPECT_EQ(model_->Caret(), 6u);
    EXPECT_EQ(host_.scrolled, (std::vector<long>{2, 2, -2}));
}

TEST_F(EditModelTest, TypingAndDeletingEditTheText) {
    using K = EditKey;
    const std::u16string pair = kSmiley;
    // In the first case the backspace takes the "d" and Enter adds two units, so "abc", CR LF and
    // "e" end at 6. The tab passes the control character test, while 0x02 and 0x1B do not.
    const Case cases[] = {
        {"characters, a backspace and Enter", u"ab", 2, 2, {Type(u"cd\b\re")}, u"abc\r\ne", 6, 6},
        {"a typed line end is CR LF", u"ab", 1, 1, {Type(u"\n")}, u"a\r\nb", 3, 3},
        {"typing replaces the selection", u"abcdef", 1, 4, {Type(u"X")}, u"aXef", 2, 2},
        {"a backspace takes a CR LF whole", u"ab\r\ncd", 4, 4, {Type(u"\b")}, u"abcd", 2, 2},
        {"and a surrogate pair whole", u"a" + pair, 3, 3, {Type(u"\b")}, u"a", 1, 1},
        {"Delete takes the pair after the caret", pair + u"b", 0, 0, {Press(K::Delete)}, u"b", 0, 0},
        {"Delete takes the selection", u"abcdef", 4, 1, {Press(K::Delete)}, u"aef", 1, 1},
        {"Delete at the end does nothing", u"ab", 2, 2, {Press(K::Delete)}, u"ab", 2, 2},
        {"a backspace at the start does nothing", u"ab", 0, 0, {Type(u"\b")}, u"ab", 0, 0},
        {"Ctrl+Backspace takes the word before", u"one two", 7, 7, {Type(u"\x7F")}, u"one ", 4, 4},
        {"a tab is typed, other control characters are not", u"", 0, 0, {Type(u"\t\x02\x1B")}, u"\t", 1, 1},
    };
    for (const Case& c : cases) Run(c);
}

TEST_F(EditModelTest, ClipboardKeysCopyCutAndPaste) {
    using K = EditKey;
    struct ClipCase {
        const char* what;
        std::vector<Step> steps;
        std::u16string wantText, wantClipboard;
    };
    // The caret starts between "a" and "b". Shift+End selects "b" alone, as the line end is not
    // part of the row.
    const ClipCase cases[] = {
        {"Ctrl+A, Ctrl+C copies all", {Type(u"\x01\x03")}, u"ab\r\ncd", u"ab\r\ncd"},
        {"Ctrl+A, Ctrl+X cuts all", {Type(u"\x01\x18")}, u"", u"ab\r\ncd"},
        {"Ctrl+V pastes at the caret", {Type(u"\x16\x16")}, u"a[][]b\r\ncd", u"[]"},
        {"Shift+Delete cuts", {Press(K::Right, kShift), Press(K::Delete, kShift)}, u"a\r\ncd", u"b"},
        {"Ctrl+Insert copies", {Press(K::End, kShift), Press(K::Insert, kCtrl)}, u"ab\r\ncd", u"b"},
        {"Shift+Insert pastes over the selection", {Press(K::End, kShift), Press(K::Insert, kShift)}, u"a[]\r\ncd",
         u"[]"},
        {"copying nothing keeps the clipboard", {Type(u"\x03\x18")}, u"ab\r\ncd", u"[]"},
    };
    for (const ClipCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Set anew for each case, since a cut or copy in the case before may have changed it.
        host_.clipboard = u"[]";
        Start(u"ab\r\ncd", 1, 1);
        Do(c.steps);
        EXPECT_EQ(Utf8(model_->Text().Text()), Utf8(c.wantText));
        EXPECT_EQ(Utf8(host_.clipboard), Utf8(c.wantClipboard));
    }
}

TEST_F(EditModelTest, AReadOnlyBoxCopiesAndSelectsButKeepsItsText) {
    using K = EditKey;
    host_.readOnly = true;
    host_.clipboard = u"pasted";
    Start(u"abc", 0, 0);
    // No edit has been made yet, so Ctrl+Z has nothing to undo here; the last steps below try it
    // after a real edit.
    Do({Type(u"x\b\x7F\r\x16\x1A"), Press(K::Delete), Press(K::Insert, kShift)});
    EXPECT_EQ(Utf8(model_->Text().Text()), "abc");
    // The cut has to stop before it copies, or the clipboard would no longer hold "pasted".
    Do({Type(u"\x01\x18"), Press(K::Delete, kShift)});
    EXPECT_EQ(Utf8(model_->Text().Text()), "abc") << "a cut copies nothing away";
    EXPECT_EQ(Utf8(host_.clipboard), "pasted");
    Do({Type(u"\x03")});
    EXPECT_EQ(Utf8(host_.clipboard), "abc");
    EXPECT_EQ(model_->SelEnd(), 3u);
    EXPECT_FALSE(model_->Modified());

    // Everything is still selected, so the typed "z" replaces "abc" and leaves an undo step.
    // Ctrl+Z must then be refused for the read-only state alone.
    host_.readOnly = false;
    Do({Type(u"z")});
    host_.readOnly = true;
    Do({Type(u"\x1A")});
    EXPECT_EQ(Utf8(model_->Text().Text()), "z") << "nor is an edit made before undone";
}

// Ctrl+Z undoes the last run of typing or of deleting, and a second Ctrl+Z redoes it.
TEST_F(EditModelTest, UndoTakesBackTheLastRunOfEdits) {
    using K = EditKey;
    // Text that an undo or redo puts back is selected: the second Ctrl+Z restores "cde" at 2 and
    // selects 2..5. Taking typed text out leaves a bare caret. In the typing after a delete, one
    // Ctrl+Z removes "xy" but not the deletion, so the text is "ab" and not "abc".
    const Case cases[] = {
        {"a run of typing", u"ab", 2, 2, {Type(u"cde\x1A")}, u"ab", 2, 2},
        {"and again redoes it", u"ab", 2, 2, {Type(u"cde\x1A\x1A")}, u"abcde", 2, 5},
        {"a run of backspaces", u"abcde", 5, 5, {Type(u"\b\b\b\x1A")}, u"abcde", 2, 5},
        {"a run of deletes", u"abcde", 1, 1, {Press(K::Delete), Press(K::Delete), Type(u"\x1A")}, u"abcde", 1, 3},
        {"a deleted selection comes back selected", u"hello world", 6, 11, {Press(K::Delete), Type(u"\x1A")},
         u"hello world", 6, 11},
        {"typing after a delete is a change of its own", u"abc", 3, 3, {Type(u"\bxy\x1A")}, u"ab", 2, 2},
        {"a paste", u"ab", 1, 1, {Type(u"\x16\x1A")}, u"ab", 1, 1},
    };
    host_.clipboard = u"12";
    for (const Case& c : cases) Run(c);
}

TEST_F(EditModelTest, ReplacementsAreUndoableOrForgetTheUndo) {
    Start(u"one\r\ntwo", 5, 8);
    model_->ReplaceSelection(u"2", true);
    EXPECT_TRUE(model_->CanUndo());
    EXPECT_TRUE(model_->Modified());
    EXPECT_EQ(host_.changes.back(), (std::pair<std::size_t, bool>{5, false}));
    model_->Undo();
    EXPECT_EQ(Utf8(model_->Text().Text()), "one\r\ntwo");
    EXPECT_EQ(host_.changes.back(), (std::pair<std::size_t, bool>{5, true})) << "an undo lays every line out anew";

    // With a bare caret at the end of the text the replacement is an append. Seven units join the
    // eight there, hence the caret at 15.
    model_->Select(8, 8);
    model_->ReplaceSelection(u"\r\nthree", false);
    EXPECT_EQ(Utf8(model_->Text().Text()), "one\r\ntwo\r\nthree");
    EXPECT_EQ(model_->Caret(), 15u);
    EXPECT_FALSE(model_->CanUndo()) << "a replacement that cannot be undone empties the undo";
    model_->Undo();
    EXPECT_EQ(Utf8(model_->Text().Text()), "one\r\ntwo\r\nthree");

    model_->Reset(u"new");
    EXPECT_FALSE(model_->CanUndo());
    EXPECT_EQ(model_->Caret(), 0u);
}

// The host paints again only when a selection showed or shows, and scrolls
// the caret into view unless told not to.
TEST_F(EditModelTest, TheHostHearsWhatASelectionMoveNeeds) {
    struct MoveCase {
        const char* what;
        std::size_t fromAnchor, fromCaret, anchor, caret;
        bool scroll;
        std::pair<bool, bool> heard;
    };
    // Each case lists the old ends, the new ends, the scroll asked for and the pair heard. Setting
    // 1..3 again asks for no repaint since nothing changed, and 99 becomes a bare caret at 4,
    // which needs none either.
    const MoveCase cases[] = {
        {"a caret moving alone", 1, 1, 2, 2, true, {true, false}},
        {"a selection made", 1, 1, 1, 3, true, {true, true}},
        {"a selection gone", 1, 3, 2, 2, true, {true, true}},
        {"the same selection again", 1, 3, 1, 3, true, {true, false}},
        {"without a scroll", 1, 1, 0, 4, false, {false, true}},
        {"clamped to the text", 0, 0, 99, 99, true, {true, false}},
    };
    for (const MoveCase& c : cases) {
        SCOPED_TRACE(c.what);
        Start(u"abcd", c.fromAnchor, c.fromCaret);
        model_->Select(c.anchor, c.caret, c.scroll);
        // Ends the test here when nothing was heard, as the next line indexes the log.
        ASSERT_EQ(host_.moves.size(), 1u);
        EXPECT_EQ(host_.moves[0], c.heard);
        EXPECT_LE(model_->SelEnd(), 4u);
    }
}

TEST_F(EditModelTest, TheMouseClicksDragsAndSelectsWords) {
    Start(u"one two\r\nthree four", 0, 0);
    model_->Click(5, false);
    model_->DragTo(12, true);
    EXPECT_EQ(model_->Anchor(), 5u);
    EXPECT_EQ(model_->Caret(), 12u);
    // The caret crosses to the other side of the anchor, so SelStart is now the caret.
    model_->Click(2, true);
    EXPECT_EQ(model_->Anchor(), 5u) << "Shift+click extends";
    EXPECT_EQ(model_->Caret(), 2u);
    // Offset 11 is column 2 of the line starting at 9; "three " is columns 0..6, so the selection
    // is 9..15.
    model_->SelectWordAt(11);
    EXPECT_EQ(model_->Anchor(), 9u);
    EXPECT_EQ(model_->Caret(), 15u) << "the word and the blank after it";
}

}  // namespace
}  // namespace hv
