#pragma once
// The text of a large multi-line box: UTF-16 units plus where each logical
// line starts (4 bytes a line). A line ends at CR LF, or at a lone CR or LF.
// Appending costs in proportion to what is appended; a replacement in the
// middle moves the text and the line starts after it.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace hv {

class TextLines {
public:
    TextLines();

    std::u16string_view Text() const { return {text_.data(), text_.size()}; }
    std::size_t Size() const { return text_.size(); }
    // Units held for the text, its size included.
    std::size_t Capacity() const { return text_.capacity(); }
    std::u16string_view Slice(std::size_t begin, std::size_t end) const;

    // Puts `text` after the end.
    void Append(std::u16string_view text);
    // Replaces [begin, end) (clamped to the text) with `text`.
    void Replace(std::size_t begin, std::size_t end, std::u16string_view text);
    void Assign(std::u16string_view text) { Replace(0, Size(), text); }

    std::size_t LineCount() const { return starts_.size(); }
    std::size_t LineStart(std::size_t line) const { return starts_[line]; }
    // The line's characters, without the line end.
    std::size_t LineLength(std::size_t line) const;
    std::u16string_view Line(std::size_t line) const { return Slice(LineStart(line), LineStart(line) + LineLength(line)); }
    // Where the next line starts (the text's size for the last line).
    std::size_t LineEnd(std::size_t line) const;
    // The line holding `offset`; an offset inside a CR LF belongs to its line.
    std::size_t LineOf(std::size_t offset) const;

private:
    void Reserve(std::size_t wanted);
    void GiveBackIfMostlyUnused();
    bool StartsLineAt(std::size_t offset) const;

    // A vector rather than a string: its capacity grows by half, not by the
    // doubling a string's reserve forces, which keeps the peak of a move
    // of several hundred MiB inside a 32-bit address space.
    std::vector<char16_t> text_;
    std::vector<std::uint32_t> starts_;
};

// The last change, as an edit box keeps it: undoing it puts the removed text
// back, and undoing again redoes it. Typing and deleting next to the last
// change of the same kind join it.
class UndoSlot {
public:
    enum class Kind { Other, Typing, Deleting };

    // Records that [offset, offset + removed.size()) became `inserted` characters.
    void Record(std::size_t offset, std::u16string_view removed, std::size_t inserted, Kind kind = Kind::Other);
    void Forget();
    bool CanUndo() const { return held_; }
    // Undoes the last change in `text`, keeping its inverse; returns the
    // range [begin, end) the undo put in.
    std::pair<std::size_t, std::size_t> Undo(TextLines& text);

private:
    bool held_ = false;
    Kind kind_ = Kind::Other;
    std::size_t offset_ = 0;
    std::u16string removed_;
    std::size_t inserted_ = 0;
};

}  // namespace hv
