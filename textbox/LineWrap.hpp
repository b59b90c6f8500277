#pragma once
// Word wrap of one logical line into rows, and the word boundaries a
// multi-line box moves and selects by. Platform-free: the width of text comes
// from a callback.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

namespace hv {

// How many leading characters of `text` fit in `width` pixels.
using FitCount = std::function<std::size_t(std::u16string_view text, int width)>;

bool IsBlank(char16_t c);
// Ideographs, kana, Hangul and full-width forms: a row may break before or
// after any of them.
bool IsBreakAnywhere(char16_t c);

// Where each row of `line` starts (the first is 0). A row breaks after the
// last blank that fits, or between two characters either of which breaks
// anywhere; failing both, at the character that overflows. Blanks at the end
// of a row stay on it (they may pass the edge). No row is empty and no
// surrogate pair is split. An empty line is one row.
std::vector<std::uint32_t> WrapRows(std::u16string_view line, int width, const FitCount& fit);

// The word around `offset` (letters and digits, or a run of blanks, or one
// other character) as [begin, end).
std::pair<std::size_t, std::size_t> WordAround(std::u16string_view line, std::size_t offset);
// Where Ctrl+Right and Ctrl+Left go inside a line: the start of the next word,
// the start of this or the previous one.
std::size_t NextWordStart(std::u16string_view line, std::size_t offset);
std::size_t PreviousWordStart(std::u16string_view line, std::size_t offset);

}  // namespace hv
