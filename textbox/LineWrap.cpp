/*
 * Finds row starts by repeating one step from the start of each row: ask the callback how much
 * fits, look back for a break, then carry the break past any blanks. The word functions share a
 * second, coarser split of characters into blanks, word characters and others, and scan outward or
 * onward while the class stays the same. Nothing is kept between calls, and all offsets count
 * UTF-16 units.
 */
#include "textbox/LineWrap.hpp"

#include <algorithm>

namespace hv {

bool IsBlank(char16_t c) { return c == u' ' || c == u'\t' || c == u'\x3000'; }

bool IsBreakAnywhere(char16_t c) {
    return (c >= 0x2E80 && c <= 0x9FFF) ||  // CJK radicals, kana, ideographs
           (c >= 0xAC00 && c <= 0xD7AF) ||  // Hangul
           (c >= 0xF900 && c <= 0xFAFF) ||  // compatibility ideographs
           (c >= 0xFF00 && c <= 0xFFEF);    // full-width forms
}

namespace {

bool IsHighSurrogate(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool IsLowSurrogate(char16_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

// Needs 0 < p < line.size(), since it reads the characters on both sides of p.
bool MayBreakBefore(std::u16string_view line, std::size_t p) {
    const char16_t before = line[p - 1], at = line[p];
    if (IsBlank(at)) return false;  // blanks stay with the row before
    return IsBlank(before) || IsBreakAnywhere(before) || IsBreakAnywhere(at);
}

}  // namespace

std::vector<std::uint32_t> WrapRows(std::u16string_view line, int width, const FitCount& fit) {
    std::vector<std::uint32_t> rows{0};
    std::size_t start = 0;
    while (true) {
        const std::size_t rest = line.size() - start;
        // The callback's answer is capped at what is left, so a larger count cannot push end past
        // the line.
        const std::size_t fits = std::min(fit(line.substr(start), width), rest);
        if (fits == rest) break;
        std::size_t end = start + fits;  // line[end] overflows
        // Zero can mean "none found" because a break always lies after start and so is at least 1.
        std::size_t best = 0;
        for (std::size_t p = end; p > start; --p)
            if (MayBreakBefore(line, p)) {
                best = p;
                break;
            }
        // With "hello world" and room for 5, the search finds nothing, so best is 5 and the blank
        // skip below moves it to 6.
        if (best == 0 && IsBlank(line[end])) best = end;  // the blank that overflows hangs
        if (best == 0) best = std::max(end, start + 1);   // a word longer than the row
        // Steps back to keep a pair together, or forward over the whole pair when stepping back
        // would leave the row empty.
        if (best < line.size() && IsLowSurrogate(line[best]) && IsHighSurrogate(line[best - 1]))
            best = best - 1 > start ? best - 1 : best + 1;
        while (best < line.size() && IsBlank(line[best])) ++best;
        if (best >= line.size()) break;
        rows.push_back(static_cast<std::uint32_t>(best));
        start = best;
    }
    return rows;
}

namespace {

enum class CharClass { Blank, Word, Other };

CharClass ClassOf(char16_t c) {
    if (IsBlank(c)) return CharClass::Blank;
    // From U+00C0 up a character is a word character unless excluded here, so ideographs and
    // surrogate halves count as word, while the full-width colon U+FF1A does not.
    if ((c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || c == u'_' ||
        (c >= 0x00C0 && c != 0x00D7 && c != 0x00F7 && !(c >= 0x2000 && c <= 0x2BFF) && !(c >= 0x3000 && c <= 0x303F) &&
         !(c >= 0xFF00 && c <= 0xFF0F) && !(c >= 0xFF1A && c <= 0xFF20)))
        return CharClass::Word;
    return CharClass::Other;
}

}  // namespace

std::pair<std::size_t, std::size_t> WordAround(std::u16string_view line, std::size_t offset) {
    if (line.empty()) return {0, 0};
    offset = std::min(offset, line.size() - 1);
    const CharClass kind = ClassOf(line[offset]);
    if (kind == CharClass::Other) return {offset, offset + 1};
    std::size_t begin = offset, end = offset + 1;
    while (begin > 0 && ClassOf(line[begin - 1]) == kind) --begin;
    while (end < line.size() && ClassOf(line[end]) == kind) ++end;
    // A word takes the blanks after it, as a double click in an edit box does.
    if (kind == CharClass::Word)
        while (end < line.size() && IsBlank(line[end])) ++end;
    return {begin, end};
}

std::size_t NextWordStart(std::u16string_view line, std::size_t offset) {
    if (offset >= line.size()) return line.size();
    const CharClass kind = ClassOf(line[offset]);
    std::size_t p = offset + 1;
    if (kind != CharClass::Other)
        while (p < line.size() && ClassOf(line[p]) == kind) ++p;
    while (p < line.size() && IsBlank(line[p])) ++p;
    return p;
}

std::size_t PreviousWordStart(std::u16string_view line, std::size_t offset) {
    std::size_t p = std::min(offset, line.size());
    while (p > 0 && IsBlank(line[p - 1])) --p;
    if (p == 0) return 0;
    const CharClass kind = ClassOf(line[p - 1]);
    --p;
    // A character of class Other is a stop by itself, so "((" takes two steps.
    if (kind != CharClass::Other)
        while (p > 0 && ClassOf(line[p - 1]) == kind) --p;
    return p;
}

}  // namespace hv
