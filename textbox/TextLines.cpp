#include "textbox/TextLines.hpp"

#include <algorithm>

namespace hv {

TextLines::TextLines() : starts_{0} {}

std::u16string_view TextLines::Slice(std::size_t begin, std::size_t end) const {
    end = std::min(end, text_.size());
    begin = std::min(begin, end);
    return {text_.data() + begin, end - begin};
}

std::size_t TextLines::LineEnd(std::size_t line) const {
    return line + 1 < starts_.size() ? starts_[line + 1] : text_.size();
}

std::size_t TextLines::LineLength(std::size_t line) const {
    const std::size_t begin = starts_[line];
    std::size_t end = LineEnd(line);
    if (end > begin && text_[end - 1] == u'\n') --end;
    if (end > begin && text_[end - 1] == u'\r') --end;
    return end - begin;
}

std::size_t TextLines::LineOf(std::size_t offset) const {
    const auto after = std::upper_bound(starts_.begin(), starts_.end(), static_cast<std::uint32_t>(offset));
    return static_cast<std::size_t>(after - starts_.begin()) - 1;
}

// A line starts after an LF, and after a CR that no LF follows.
bool TextLines::StartsLineAt(std::size_t offset) const {
    if (offset == 0 || offset > text_.size()) return offset == 0;
    const char16_t before = text_[offset - 1];
    if (before == u'\n') return true;
    return before == u'\r' && (offset == text_.size() || text_[offset] != u'\n');
}

void TextLines::Reserve(std::size_t wanted) {
    if (wanted <= text_.capacity()) return;
    text_.reserve(std::max(wanted, text_.capacity() + text_.capacity() / 2));
}

// A box cleared after a report of a million files holds a few hundred MiB it
// no longer needs: what a much smaller text leaves unused goes back.
void TextLines::GiveBackIfMostlyUnused() {
    constexpr std::size_t kAlwaysKept = std::size_t{1} << 19;  // 1 MiB of text
    if (text_.capacity() > kAlwaysKept && text_.size() < text_.capacity() / 4) text_.shrink_to_fit();
    if (starts_.capacity() > kAlwaysKept / 8 && starts_.size() < starts_.capacity() / 4) starts_.shrink_to_fit();
}

void TextLines::Append(std::u16string_view text) { Replace(text_.size(), text_.size(), text); }

void TextLines::Replace(std::size_t begin, std::size_t end, std::u16string_view text) {
    end = std::min(end, text_.size());
    begin = std::min(begin, end);
    Reserve(text_.size() - (end - begin) + text.size());
    // A line start at p depends on the characters at p - 1 and p alone, so
    // the starts in [begin, end + 1] are found anew and those after move.
    const auto first = std::lower_bound(starts_.begin() + 1, starts_.end(), static_cast<std::uint32_t>(begin));
    const auto last = std::upper_bound(first, starts_.end(), static_cast<std::uint32_t>(end + 1));
    std::vector<std::uint32_t> after(last, starts_.end());
    starts_.erase(first, starts_.end());
    if (end == text_.size()) {
        text_.erase(text_.begin() + static_cast<std::ptrdiff_t>(begin), text_.end());
        text_.insert(text_.end(), text.begin(), text.end());
    } else {
        text_.erase(text_.begin() + static_cast<std::ptrdiff_t>(begin), text_.begin() + static_cast<std::ptrdiff_t>(end));
        text_.insert(text_.begin() + static_cast<std::ptrdiff_t>(begin), text.begin(), text.end());
    }
    const std::size_t newEnd = begin + text.size();
    for (std::size_t p = std::max<std::size_t>(begin, 1); p <= std::min(newEnd + 1, text_.size()); ++p)
        if (StartsLineAt(p)) starts_.push_back(static_cast<std::uint32_t>(p));
    const std::uint32_t shift = static_cast<std::uint32_t>(newEnd - end);  // wraps when the text shrinks
    for (std::uint32_t s : after) starts_.push_back(s + shift);
    if (newEnd < end) GiveBackIfMostlyUnused();
}

void UndoSlot::Record(std::size_t offset, std::u16string_view removed, std::size_t inserted, Kind kind) {
    if (held_ && kind != Kind::Other && kind == kind_) {
        if (kind == Kind::Typing && removed.empty() && offset == offset_ + inserted_) {
            inserted_ += inserted;
            return;
        }
        if (kind == Kind::Deleting && inserted == 0 && inserted_ == 0) {
            if (offset == offset_) {  // Delete, again at the same place
                removed_.append(removed);
                return;
            }
            if (offset + removed.size() == offset_) {  // Backspace, going left
                removed_.insert(0, removed);
                offset_ = offset;
                return;
            }
        }
    }
    held_ = true;
    kind_ = kind;
    offset_ = offset;
    removed_.assign(removed);
    inserted_ = inserted;
}

void UndoSlot::Forget() {
    held_ = false;
    removed_.clear();
    removed_.shrink_to_fit();
}

std::pair<std::size_t, std::size_t> UndoSlot::Undo(TextLines& text) {
    if (!held_) return {0, 0};
    std::u16string current(text.Slice(offset_, offset_ + inserted_));
    text.Replace(offset_, offset_ + inserted_, removed_);
    inserted_ = removed_.size();
    removed_ = std::move(current);
    kind_ = Kind::Other;  // what follows an undo never joins it
    return {offset_, offset_ + inserted_};
}

}  // namespace hv
