#pragma once
// Where a multi-line box's text lies on its client area: the rows of the
// lines it shows, wrapped at the client width on demand and kept in a small
// cache, the top row, and the conversions between offsets and points.
#include <windows.h>

#include <cstdint>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "runtime/ScopedWin.hpp"
#include "textbox/TextLines.hpp"

namespace hv {

// One row of a wrapped logical line.
struct RowPos {
    std::size_t line = 0;
    std::size_t row = 0;
    bool operator==(const RowPos&) const = default;
};

class ReportTextLayout {
public:
    explicit ReportTextLayout(const TextLines& text) : text_(text) {}
    ~ReportTextLayout();
    ReportTextLayout(const ReportTextLayout&) = delete;
    ReportTextLayout& operator=(const ReportTextLayout&) = delete;

    void SetFont(HFONT font);
    HFONT Font() const { return font_; }
    // The client area; the text is laid out inside it, less the margins.
    void SetClient(const RECT& client);
    void SetMargins(int left, int right);
    int LeftMargin() const { return leftMargin_; }
    int RightMargin() const { return rightMargin_; }
    RECT FormatRect() const;
    int LineHeight() const { return lineHeight_; }
    // Whole rows the client shows (at least one).
    std::size_t PageRows() const;

    // The rows of `line`, as starts inside it.
    const std::vector<std::uint32_t>& Rows(std::size_t line);
    std::size_t WrappedLines() const { return wrapped_; }
    // The text changed from `offset` on; every line if it changed before the last.
    void Changed(std::size_t fromLine);
    void Forget() { rows_.clear(); }

    // Offsets [begin, end) of a row (end leaves out the line end).
    std::pair<std::size_t, std::size_t> RowRange(const RowPos& at);
    bool Next(RowPos& at);
    bool Previous(RowPos& at);
    RowPos Last();
    // The row showing `offset` (a row's end shows at the start of the next).
    RowPos RowOf(std::size_t offset);

    const RowPos& Top() const { return top_; }
    // Sets the top row, kept between the first row and the top that shows the last row at the bottom.
    bool SetTop(RowPos top);
    RowPos MaxTop();
    // Rows from the top to `at`: negative above it; only counted up to `limit` either way.
    long RowsFromTop(const RowPos& at, long limit);
    RowPos Advance(RowPos from, long rows);

    // The client point of `offset`'s left edge (top of its row); y may lie outside the client.
    POINT PointOf(std::size_t offset);
    // The offset nearest to a client point; y above or below the client picks the row there.
    std::size_t OffsetAt(POINT p);
    // The x of `offset` inside its row, for keeping a column when moving up and down.
    std::size_t OffsetInRowAt(const RowPos& row, int x);
    int Width(std::u16string_view text) const;

private:
    std::size_t Fit(std::u16string_view text, int width) const;

    const TextLines& text_;
    std::optional<MeasuringDc> measure_;
    HFONT font_ = nullptr;
    int lineHeight_ = 16;
    int leftMargin_ = 1, rightMargin_ = 1;
    RECT client_{};
    RowPos top_;
    std::unordered_map<std::size_t, std::vector<std::uint32_t>> rows_;
    std::size_t wrapped_ = 0;
};

}  // namespace hv
