/*
 * Turns offsets in a text into wrapped rows and client points, and back again. Rows wraps a line
 * when first asked and caches the breaks; the walking, hit-testing and scrolling code reaches them
 * through it. Changes of font, width or margins empty that cache before SetTop clamps the top row,
 * and Changed does the same for the lines from the edit on. Points are worked out by walking rows
 * from the top row, so no total row count is kept.
 */
#include "textbox/ReportTextLayout_win.hpp"

#include <algorithm>

#include "textbox/LineWrap.hpp"

namespace hv {

namespace {

// Enough characters to fill any row; a very long line is measured a row at a time.
std::size_t MeasuredLength(std::u16string_view text, int width) {
    // A width of 300 measures at most 600 characters; the floor of 256 serves narrow and even
    // negative widths.
    return std::min<std::size_t>(text.size(), static_cast<std::size_t>(std::max(256, width * 2)));
}

bool Before(const RowPos& a, const RowPos& b) { return a.line < b.line || (a.line == b.line && a.row < b.row); }

// A miss at this size empties the whole map, so a reference from Rows must not be held across a
// call for another line.
constexpr std::size_t kCachedLines = 8192;

}  // namespace

ReportTextLayout::~ReportTextLayout() = default;

void ReportTextLayout::SetFont(HFONT font) {
    // Until the first call here Fit takes a whole text as fitting and Width gives 0.
    if (!measure_) measure_.emplace();
    font_ = font;
    measure_->UseFont(font ? static_cast<HGDIOBJ>(font) : ::GetStockObject(SYSTEM_FONT));
    TEXTMETRICW metrics{};
    ::GetTextMetricsW(measure_->Get(), &metrics);
    // PageRows and OffsetAt divide by this, so it must not be 0; zeroed metrics give 1.
    lineHeight_ = std::max<int>(1, metrics.tmHeight);
    // An edit box's margins for the font: a pixel for the usual UI sizes, more for wide faces.
    leftMargin_ = rightMargin_ = std::max<int>(1, metrics.tmAveCharWidth / 4);
    // Must come before SetTop, which would otherwise clamp against breaks measured with the old
    // font.
    rows_.clear();
    SetTop(top_);
}

void ReportTextLayout::SetClient(const RECT& client) {
    const bool widthChanged = client.right - client.left != client_.right - client_.left;
    client_ = client;
    if (widthChanged) rows_.clear();
    // Needed even when the width stays the same: a new height changes PageRows, and with it the
    // lowest top allowed.
    SetTop(top_);
}

void ReportTextLayout::SetMargins(int left, int right) {
    leftMargin_ = std::max(0, left);
    rightMargin_ = std::max(0, right);
    rows_.clear();
    SetTop(top_);
}

// An edit box lays its text out a pixel inside the client area, less its margins.
RECT ReportTextLayout::FormatRect() const {
    return RECT{client_.left + 1 + leftMargin_, client_.top + 1, client_.right - 1 - rightMargin_, client_.bottom};
}

std::size_t ReportTextLayout::PageRows() const {
    // With rows of 16 pixels, a client 100 high gives 99 / 16 = 6; a row cut off at the bottom
    // isn't counted.
    return static_cast<std::size_t>(std::max<long>(1, (client_.bottom - client_.top - 1) / lineHeight_));
}

std::size_t ReportTextLayout::Fit(std::u16string_view text, int width) const {
    if (!measure_ || text.empty()) return text.size();
    int fit = 0;
    SIZE size{};
    const int n = static_cast<int>(MeasuredLength(text, width));
    ::GetTextExtentExPointW(measure_->Get(), reinterpret_cast<const wchar_t*>(text.data()), n, std::max(0, width), &fit,
                            nullptr, &size);
    return static_cast<std::size_t>(std::max(0, fit));
}

int ReportTextLayout::Width(std::u16string_view text) const {
    if (!measure_ || text.empty()) return 0;
    SIZE size{};
    ::GetTextExtentPoint32W(measure_->Get(), reinterpret_cast<const wchar_t*>(text.data()), static_cast<int>(text.size()),
                            &size);
    return size.cx;
}

const std::vector<std::uint32_t>& ReportTextLayout::Rows(std::size_t line) {
    if (auto found = rows_.find(line); found != rows_.end()) return found->second;
    if (rows_.size() >= kCachedLines) rows_.clear();
    const RECT format = FormatRect();
    ++wrapped_;
    return rows_[line] = WrapRows(text_.Line(line), format.right - format.left,
                                  [this](std::u16string_view t, int width) { return Fit(t, width); });
}

void ReportTextLayout::Changed(std::size_t fromLine) {
    // Lines after an edit may have new numbers, so their cached rows could belong to other lines;
    // those before `fromLine` must be unchanged.
    std::erase_if(rows_, [fromLine](const auto& entry) { return entry.first >= fromLine; });
    if (top_.line >= text_.LineCount()) top_ = RowPos{};
    SetTop(top_);
}

std::pair<std::size_t, std::size_t> ReportTextLayout::RowRange(const RowPos& at) {
    const std::size_t start = text_.LineStart(at.line);
    const auto& rows = Rows(at.line);
    const std::size_t end =
        at.row + 1 < rows.size() ? start + rows[at.row + 1] : start + text_.LineLength(at.line);
    return {start + rows[at.row], end};
}

bool ReportTextLayout::Next(RowPos& at) {
    // At the last row `at` is left as it was, which lets Advance stop there.
    if (at.row + 1 < Rows(at.line).size()) {
        ++at.row;
        return true;
    }
    if (at.line + 1 >= text_.LineCount()) return false;
    at = RowPos{at.line + 1, 0};
    return true;
}

bool ReportTextLayout::Previous(RowPos& at) {
    if (at.row > 0) {
        --at.row;
        return true;
    }
    if (at.line == 0) return false;
    at.line -= 1;
    // Counts on Rows giving at least one entry, for an empty line too; Last and SetTop do the
    // same.
    at.row = Rows(at.line).size() - 1;
    return true;
}

RowPos ReportTextLayout::Last() {
    const std::size_t line = text_.LineCount() - 1;
    return RowPos{line, Rows(line).size() - 1};
}

RowPos ReportTextLayout::RowOf(std::size_t offset) {
    offset = std::min(offset, text_.Size());
    const std::size_t line = text_.LineOf(offset);
    // An offset inside the line end counts as the end of the line's characters.
    const std::size_t inside = std::min(offset - text_.LineStart(line), text_.LineLength(line));
    const auto& rows = Rows(line);
    // With rows starting at 0, 10 and 20, an `inside` of 10 finds index 2, less one is row 1: a
    // break belongs to the row it starts.
    const auto after = std::upper_bound(rows.begin(), rows.end(), static_cast<std::uint32_t>(inside));
    return RowPos{line, static_cast<std::size_t>(after - rows.begin()) - 1};
}

RowPos ReportTextLayout::Advance(RowPos from, long rows) {
    for (; rows > 0 && Next(from); --rows) {
    }
    for (; rows < 0 && Previous(from); ++rows) {
    }
    return from;
}

// A page of 6 rows goes 5 back from the last; a shorter text stops at its first row.
RowPos ReportTextLayout::MaxTop() { return Advance(Last(), -static_cast<long>(PageRows() - 1)); }

bool ReportTextLayout::SetTop(RowPos top) {
    if (top.line >= text_.LineCount()) top = Last();
    // After a rewrap the old row may be gone: row 7 of a line that now has 3 becomes row 2.
    top.row = std::min(top.row, Rows(top.line).size() - 1);
    const RowPos highest = MaxTop();
    if (Before(highest, top)) top = highest;
    const bool moved = !(top == top_);
    top_ = top;
    return moved;
}

long ReportTextLayout::RowsFromTop(const RowPos& at, long limit) {
    RowPos walk = top_;
    long n = 0;
    if (Before(at, top_)) {
        while (n > -limit && !(walk == at) && Previous(walk)) --n;
    } else {
        while (n < limit && !(walk == at) && Next(walk)) ++n;
    }
    return n;
}

POINT ReportTextLayout::PointOf(std::size_t offset) {
    const RowPos row = RowOf(offset);
    // The limit spares a long walk to a far offset; its y is then merely outside the client, not
    // its true distance.
    const long down = RowsFromTop(row, static_cast<long>(PageRows()) + 2);
    const auto [begin, end] = RowRange(row);
    const RECT format = FormatRect();
    return POINT{format.left + Width(text_.Slice(begin, std::min(std::max(offset, begin), end))),
                 format.top + static_cast<LONG>(down) * lineHeight_};
}

std::size_t ReportTextLayout::OffsetAt(POINT p) {
    const RECT format = FormatRect();
    const long dy = p.y - format.top;
    // Rounds away from zero above the top: with rows of 16, a dy of -1 or -16 gives -1 and -17
    // gives -2, where plain division would take -1 for the top row.
    const long rows = dy >= 0 ? dy / lineHeight_ : -((-dy + lineHeight_ - 1) / lineHeight_);
    return OffsetInRowAt(Advance(top_, rows), p.x);
}

std::size_t ReportTextLayout::OffsetInRowAt(const RowPos& row, int x) {
    const auto [begin, end] = RowRange(row);
    const std::u16string_view text = text_.Slice(begin, end);
    const bool wrapsOn = row.row + 1 < Rows(row.line).size();
    const int from = x - FormatRect().left;
    // Stays at the row's end if the row is empty or no font has been set.
    std::size_t inside = text.size();
    if (!text.empty() && measure_) {
        std::vector<int> ends(text.size());
        int fit = 0;
        SIZE size{};
        ::GetTextExtentExPointW(measure_->Get(), reinterpret_cast<const wchar_t*>(text.data()), static_cast<int>(text.size()),
                                0, &fit, ends.data(), &size);
        inside = 0;
        int left = 0;
        while (inside < text.size() && from > left + (ends[inside] - left) / 2) left = ends[inside++];
    }
    // The end of a wrapped row is the next row's start: a click past a
    // wrapped row stays on it.
    if (wrapsOn && inside == text.size() && inside > 0) --inside;
    return begin + inside;
}

}  // namespace hv
