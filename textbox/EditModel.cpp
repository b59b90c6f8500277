/*
 * Turns keys, typed characters and mouse positions into changes of the text and of the two
 * selection ends. Moves end in Select and edits in ReplaceSelection or Undo, and these update
 * anchor_ and caret_ before they tell the host, so the host sees the new state. An empty selection
 * is anchor_ equal to caret_, and a deletion is a replacement by an empty text. Reset changes the
 * same state but calls no host method.
 */
#include "textbox/EditModel.hpp"

#include <algorithm>

#include "textbox/LineWrap.hpp"

namespace hv {

namespace {

bool IsHighSurrogate(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool IsLowSurrogate(char16_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

constexpr char16_t kCtrlA = 0x01, kCtrlC = 0x03, kCtrlV = 0x16, kCtrlX = 0x18, kCtrlZ = 0x1A;
constexpr char16_t kCtrlBackspace = 0x7F;

}  // namespace

void EditModel::Reset(std::u16string_view text) {
    text_.Assign(text);
    undo_.Forget();
    anchor_ = caret_ = 0;
}

void EditModel::Select(std::size_t anchor, std::size_t caret, bool scroll) {
    const bool changed = anchor != anchor_ || caret != caret_;
    // Has to be read before the ends are overwritten: a selection that vanishes, as 1..3 becoming
    // 2..2, still needs a repaint, while a caret moving alone does not.
    const bool hadSelection = HasSelection();
    anchor_ = std::min(anchor, text_.Size());
    caret_ = std::min(caret, text_.Size());
    host_.SelectionMoved(scroll, changed && (hadSelection || HasSelection()));
}

void EditModel::ReplaceSelection(std::u16string_view text, bool undoable, UndoSlot::Kind kind) {
    const std::size_t begin = SelStart(), end = SelEnd();
    // The undo gets the outgoing text before the replacement below removes it.
    if (undoable) {
        undo_.Record(begin, text_.Slice(begin, end), text.size(), kind);
    } else {
        undo_.Forget();
    }
    // Appending costs only what is appended.
    if (end == text_.Size() && begin == end) {
        text_.Append(text);
    } else {
        text_.Replace(begin, end, text);
    }
    anchor_ = caret_ = begin + text.size();
    modified_ = true;
    host_.TextChanged(begin, false);
}

void EditModel::Undo() {
    if (!undo_.CanUndo() || host_.ReadOnly()) return;
    const auto [begin, end] = undo_.Undo(text_);
    anchor_ = begin;
    caret_ = end;
    modified_ = true;
    host_.TextChanged(begin, true);
}

void EditModel::Copy() {
    if (HasSelection()) host_.PutOnClipboard(text_.Slice(SelStart(), SelEnd()));
}

void EditModel::Cut() {
    if (host_.ReadOnly() || !HasSelection()) return;
    // Copy comes first, as Clear removes the selection it reads.
    Copy();
    Clear();
}

void EditModel::Paste() {
    if (host_.ReadOnly()) return;
    const std::u16string text = host_.ClipboardText();
    if (!text.empty()) ReplaceSelection(text, true);
}

void EditModel::Clear() {
    if (host_.ReadOnly() || !HasSelection()) return;
    ReplaceSelection(u"", true);
}

std::size_t EditModel::CharBefore(std::size_t offset) const {
    if (offset == 0) return 0;
    const std::u16string_view t = text_.Text();
    // In "ab\r\n" offset 4 gives 2, while a lone LF is one step.
    if (offset >= 2 && t[offset - 1] == u'\n' && t[offset - 2] == u'\r') return offset - 2;
    if (offset >= 2 && IsLowSurrogate(t[offset - 1]) && IsHighSurrogate(t[offset - 2])) return offset - 2;
    return offset - 1;
}

std::size_t EditModel::CharAfter(std::size_t offset) const {
    const std::u16string_view t = text_.Text();
    if (offset >= t.size()) return t.size();
    if (offset + 1 < t.size() && t[offset] == u'\r' && t[offset + 1] == u'\n') return offset + 2;
    if (offset + 1 < t.size() && IsHighSurrogate(t[offset]) && IsLowSurrogate(t[offset + 1])) return offset + 2;
    return offset + 1;
}

std::size_t EditModel::WordLeft(std::size_t offset) const {
    const std::size_t line = text_.LineOf(offset);
    const std::size_t start = text_.LineStart(line);
    // Lands before the line end of the line above: in "one two\r\nthree" offset 9 gives 7. At the
    // start of the text it stays at 0.
    if (offset == start) return line == 0 ? 0 : text_.LineStart(line - 1) + text_.LineLength(line - 1);
    return start + PreviousWordStart(text_.Line(line), offset - start);
}

std::size_t EditModel::WordRight(std::size_t offset) const {
    const std::size_t line = text_.LineOf(offset);
    const std::size_t start = text_.LineStart(line);
    // An offset at the line's end, or between its CR and LF, goes on to the next line; on the last
    // line it stays.
    if (offset >= start + text_.LineLength(line)) return line + 1 < text_.LineCount() ? text_.LineStart(line + 1) : offset;
    return start + NextWordStart(text_.Line(line), offset - start);
}

std::size_t EditModel::RowsMoved(std::size_t offset, long rows) {
    // A negative value means no column is held, so only the first of a run of vertical moves
    // measures x.
    if (columnX_ < 0) columnX_ = host_.XOf(offset);
    return host_.RowsAway(offset, rows, columnX_);
}

void EditModel::KeyDown(EditKey key, bool shift, bool ctrl) {
    const bool vertical = key == EditKey::Up || key == EditKey::Down || key == EditKey::PageUp || key == EditKey::PageDown;
    if (!vertical) columnX_ = -1;
    switch (key) {
        // With a selection and no Shift the key only collapses it, whether Ctrl is held or not.
        case EditKey::Left:
            if (!shift && HasSelection()) MoveCaret(SelStart(), false);
            else MoveCaret(ctrl ? WordLeft(caret_) : CharBefore(caret_), shift);
            break;
        case EditKey::Right:
            if (!shift && HasSelection()) MoveCaret(SelEnd(), false);
            else MoveCaret(ctrl ? WordRight(caret_) : CharAfter(caret_), shift);
            break;
        case EditKey::Up: MoveCaret(RowsMoved(caret_, -1), shift); break;
        case EditKey::Down: MoveCaret(RowsMoved(caret_, 1), shift); break;
        case EditKey::PageUp:
        case EditKey::PageDown: {
            // The page scrolls first, then the caret follows it.
            const long page = key == EditKey::PageUp ? -host_.PageRows() : host_.PageRows();
            host_.ScrollRows(page);
            MoveCaret(RowsMoved(caret_, page), shift);
            break;
        }
        case EditKey::Home: MoveCaret(ctrl ? 0 : host_.RowOf(caret_).begin, shift); break;
        case EditKey::End: {
            if (ctrl) {
                MoveCaret(text_.Size(), shift);
                break;
            }
            // A row the line goes on from ends before its last character,
            // or the caret would show at the start of the next row.
            const EditRow row = host_.RowOf(caret_);
            // For a wrapped row 4..8 this gives 7. The second test keeps an empty row from ending
            // before it starts.
            MoveCaret(row.wrapsOn && row.end > row.begin ? row.end - 1 : row.end, shift);
            break;
        }
        case EditKey::Delete:
            if (host_.ReadOnly()) break;
            if (shift) Cut();
            else if (!HasSelection()) DeleteOrBackspace(CharAfter(caret_));
            else Clear();
            break;
        case EditKey::Insert:
            if (shift) Paste();
            else if (ctrl) Copy();
            break;
        case EditKey::Other: break;
    }
}

// Removes from the caret to `otherEnd`, joining a run of deletes in the undo.
void EditModel::DeleteOrBackspace(std::size_t otherEnd) {
    // Set directly and not through Select, so the host hears of the text change alone and not of a
    // passing selection. The caller must have no selection, since its anchor is lost here. At
    // either end of the text otherEnd can equal the caret, and then nothing happens.
    anchor_ = otherEnd;
    if (HasSelection()) ReplaceSelection(u"", true, UndoSlot::Kind::Deleting);
}

void EditModel::Char(char16_t c) {
    // These come before the read-only test because selecting and copying work in a read-only box;
    // Cut, Paste and Undo test it themselves.
    switch (c) {
        case kCtrlA: SelectAll(); return;
        case kCtrlC: Copy(); return;
        case kCtrlX: Cut(); return;
        case kCtrlV: Paste(); return;
        case kCtrlZ: Undo(); return;
        default: break;
    }
    if (host_.ReadOnly()) return;
    if (c == u'\b' || c == kCtrlBackspace) {
        if (!HasSelection()) DeleteOrBackspace(c == u'\b' ? CharBefore(caret_) : WordLeft(caret_));
        else ReplaceSelection(u"", true, UndoSlot::Kind::Deleting);
        return;
    }
    if (c == u'\r' || c == u'\n') {
        ReplaceSelection(u"\r\n", true, UndoSlot::Kind::Typing);
        return;
    }
    if (c < 0x20 && c != u'\t') return;
    // HasSelection is asked while the old selection still stands: a character that replaces one is
    // recorded as Other, not as Typing.
    ReplaceSelection(std::u16string_view(&c, 1), true, HasSelection() ? UndoSlot::Kind::Other : UndoSlot::Kind::Typing);
    columnX_ = -1;
}

void EditModel::Click(std::size_t offset, bool extend) {
    columnX_ = -1;
    MoveCaret(offset, extend);
}

void EditModel::DragTo(std::size_t offset, bool scroll) { Select(anchor_, offset, scroll); }

void EditModel::SelectWordAt(std::size_t offset) {
    const std::size_t line = text_.LineOf(offset);
    const std::size_t start = text_.LineStart(line);
    const auto [begin, end] = WordAround(text_.Line(line), offset - start);
    // WordAround works in columns of the line, so the line's start is taken off before and added
    // back here: offset 11 in a line starting at 9 is column 2.
    Select(start + begin, start + end);
}

}  // namespace hv
