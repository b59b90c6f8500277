#pragma once
// The editing rules of the result box, apart from the window that shows it:
// the text, the caret and the anchor of the selection, moves by character
// and by word, the single-level undo, and what each key and typed character
// does. The model decides; the host (the window) knows the wrapped rows, the
// clipboard and the read-only style, and is told when it must scroll, place
// the caret or paint again.
#include <cstddef>
#include <string>
#include <string_view>

#include "textbox/TextLines.hpp"

namespace hv {

// The keys the box moves and edits by; any other key is Other.
enum class EditKey { Left, Right, Up, Down, PageUp, PageDown, Home, End, Delete, Insert, Other };

// A row the host has wrapped a line into: [begin, end) without the line end,
// and whether the line goes on in a next row.
struct EditRow {
    std::size_t begin = 0;
    std::size_t end = 0;
    bool wrapsOn = false;
};

class EditHost {
public:
    virtual ~EditHost() = default;

    // The rows, which only the host has laid out.
    virtual EditRow RowOf(std::size_t offset) = 0;
    // The x of `offset` in its row, and the offset nearest to `x` that many
    // rows away (`offset` itself when there is no such row).
    virtual int XOf(std::size_t offset) = 0;
    virtual std::size_t RowsAway(std::size_t offset, long rows, int x) = 0;
    virtual long PageRows() = 0;
    virtual void ScrollRows(long rows) = 0;

    virtual bool ReadOnly() = 0;
    virtual void PutOnClipboard(std::u16string_view text) = 0;
    virtual std::u16string ClipboardText() = 0;

    // The caret or the selection moved: bring the caret into view when
    // `scroll`, paint again when `repaint` (a selection showed or shows).
    virtual void SelectionMoved(bool scroll, bool repaint) = 0;
    // The text changed from `from` on (all of it laid out anew when
    // `everyLine`); the caret is already where the change left it.
    virtual void TextChanged(std::size_t from, bool everyLine) = 0;
};

class EditModel {
public:
    explicit EditModel(EditHost& host) : host_(host) {}
    EditModel(const EditModel&) = delete;
    EditModel& operator=(const EditModel&) = delete;

    const TextLines& Text() const { return text_; }
    std::size_t Anchor() const { return anchor_; }
    std::size_t Caret() const { return caret_; }
    std::size_t SelStart() const { return anchor_ < caret_ ? anchor_ : caret_; }
    std::size_t SelEnd() const { return anchor_ < caret_ ? caret_ : anchor_; }
    bool HasSelection() const { return anchor_ != caret_; }
    bool CanUndo() const { return undo_.CanUndo(); }
    void ForgetUndo() { undo_.Forget(); }
    bool Modified() const { return modified_; }
    void SetModified(bool modified) { modified_ = modified; }

    // The text as created or set: nothing to undo, the caret first. The host
    // lays it out, paints it and says whether it counts as modified.
    void Reset(std::u16string_view text);

    // Both ends are clamped to the text.
    void Select(std::size_t anchor, std::size_t caret, bool scroll = true);
    void SelectAll() { Select(0, text_.Size()); }
    // Replaces the selection by `text`, the caret after it, read-only or not
    // (as EM_REPLACESEL does). A change that cannot be undone forgets the last one.
    void ReplaceSelection(std::u16string_view text, bool undoable, UndoSlot::Kind kind = UndoSlot::Kind::Other);

    // What the edit messages and the keys ask; a read-only box keeps its text.
    void Undo();
    void Copy();
    void Cut();
    void Paste();
    void Clear();

    void KeyDown(EditKey key, bool shift, bool ctrl);
    // A typed character, control characters included (Ctrl+A is 0x01).
    void Char(char16_t c);

    // The mouse: a click puts the caret (Shift extends), a drag moves the
    // caret and keeps the anchor, a double click selects the word.
    void Click(std::size_t offset, bool extend);
    void DragTo(std::size_t offset, bool scroll);
    void SelectWordAt(std::size_t offset);

    // A CR LF is one step, and so is a surrogate pair.
    std::size_t CharBefore(std::size_t offset) const;
    std::size_t CharAfter(std::size_t offset) const;
    // Ctrl+Left and Ctrl+Right; the line end is a word of its own.
    std::size_t WordLeft(std::size_t offset) const;
    std::size_t WordRight(std::size_t offset) const;

private:
    void MoveCaret(std::size_t caret, bool extend) { Select(extend ? anchor_ : caret, caret); }
    // Up and down keep the x the first of them started from.
    std::size_t RowsMoved(std::size_t offset, long rows);
    void DeleteOrBackspace(std::size_t otherEnd);

    EditHost& host_;
    TextLines text_;
    UndoSlot undo_;
    std::size_t anchor_ = 0, caret_ = 0;
    int columnX_ = -1;  // kept while moving up and down
    bool modified_ = false;
};

}  // namespace hv
