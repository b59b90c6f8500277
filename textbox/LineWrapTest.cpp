/*
 * Checks wrapping and word boundaries with a made-up font, so the expected rows follow from
 * arithmetic and need no window. Fixed cases go through a helper that turns row starts back into
 * row texts, and a seeded random run then checks the general rules on many lines. The word
 * boundary checks use one mixed line of Latin, ideographs, blanks and punctuation.
 */
#include "textbox/LineWrap.hpp"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace hv {
namespace {

// Every character is 10 pixels wide, an ideograph 20.
std::size_t FixedFit(std::u16string_view text, int width) {
    int used = 0;
    std::size_t n = 0;
    for (char16_t c : text) {
        used += IsBreakAnywhere(c) ? 20 : 10;
        // A character that would pass the width is not counted, while one that ends exactly on it
        // is: five letters fit in 50.
        if (used > width) break;
        ++n;
    }
    return n;
}

// Each row runs up to the next start and the last one to the line's end, so the blanks that hang
// past the edge are part of the row texts compared.
std::vector<std::u16string> Rows(std::u16string_view line, int width) {
    const std::vector<std::uint32_t> starts = WrapRows(line, width, FixedFit);
    std::vector<std::u16string> rows;
    for (std::size_t i = 0; i < starts.size(); ++i) {
        const std::size_t end = i + 1 < starts.size() ? starts[i + 1] : line.size();
        rows.emplace_back(line.substr(starts[i], end - starts[i]));
    }
    return rows;
}

struct WrapCase {
    const char* what;
    std::u16string line;
    int width;
    std::vector<std::u16string> rows;
};

TEST(WrapRows, BreaksAsAnEditBoxDoes) {
    const WrapCase cases[] = {
        {"fits", u"hello world", 200, {u"hello world"}},
        {"empty line", u"", 50, {u""}},
        {"after the last blank that fits", u"hello big world", 100, {u"hello big ", u"world"}},
        {"word exactly fills, blank overflows", u"hello world", 50, {u"hello ", u"world"}},
        {"trailing blanks stay on the row", u"ab      cd", 30, {u"ab      ", u"cd"}},
        {"a word longer than the row", u"abcdefghij", 40, {u"abcd", u"efgh", u"ij"}},
        {"long word after a short one", u"ab cdefghij", 40, {u"ab ", u"cdef", u"ghij"}},
        {"ideographs break anywhere", u"文件名称：大小", 60, {u"文件名", u"称：大", u"小"}},
        {"latin before ideographs", u"MD5值值", 50, {u"MD5值", u"值"}},
        {"no room at all still one character", u"abc", 5, {u"a", u"b", u"c"}},
        {"surrogate pair kept whole", u"a\xD83D\xDE00" u"b", 20, {u"a", u"\xD83D\xDE00", u"b"}},
    };
    for (const WrapCase& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Rows(c.line, c.width), c.rows);
    }
}

// Random lines: the rows always give back the line, none is empty, and each
// fits unless it is one unbreakable piece or ends in blanks.
TEST(WrapRows, RowsCoverTheLineAndFit) {
    // The fixed seed gives the same lines on each run, so a failure can be repeated.
    std::mt19937 random(7);
    const char16_t alphabet[] = {u'a', u'b', u' ', u'中', u'x', u' '};
    for (int round = 0; round < 2000; ++round) {
        // Lengths run from 0 to 39, so the empty line, whose single row is empty, comes up too.
        std::u16string line(random() % 40, u'a');
        for (auto& c : line) c = alphabet[random() % std::size(alphabet)];
        // Widths run from 5 to 124; the smallest is narrower than any character and forces rows of
        // one.
        const int width = 5 + static_cast<int>(random() % 120);
        const std::vector<std::u16string> rows = Rows(line, width);
        std::u16string joined;
        for (const auto& row : rows) {
            if (!line.empty()) {
                ASSERT_FALSE(row.empty());
            }
            std::u16string_view shown = row;
            while (!shown.empty() && IsBlank(shown.back())) shown.remove_suffix(1);
            // A single character is exempt because a row takes one even when it does not fit.
            // Longer rows must fit once their trailing blanks are off.
            if (shown.size() > 1) {
                ASSERT_EQ(FixedFit(shown, width), shown.size()) << "row too wide";
            }
            joined += row;
        }
        ASSERT_EQ(joined, line);
    }
}

TEST(WordBoundaries, WordsBlanksAndPunctuation) {
    // Offsets: "MD5值" is 0 to 3, the blank 4, the colon 5, "D41D8" 6 to 10, the blank 11 and the
    // bracket 12.
    const std::u16string_view line = u"MD5值 ：D41D8 (x)";
    EXPECT_EQ(WordAround(line, 1), (std::pair<std::size_t, std::size_t>{0, 5})) << "a word takes its blanks";
    EXPECT_EQ(WordAround(line, 5), (std::pair<std::size_t, std::size_t>{5, 6}) ) << "a full-width colon is alone";
    EXPECT_EQ(WordAround(line, 8), (std::pair<std::size_t, std::size_t>{6, 12}));
    EXPECT_EQ(WordAround(line, 12), (std::pair<std::size_t, std::size_t>{12, 13}));
    EXPECT_EQ(WordAround(u"", 0), (std::pair<std::size_t, std::size_t>{0, 0}));
    EXPECT_EQ(NextWordStart(line, 0), 5u);
    EXPECT_EQ(NextWordStart(line, 5), 6u);
    EXPECT_EQ(NextWordStart(line, 6), 12u);
    EXPECT_EQ(NextWordStart(line, line.size()), line.size());
    EXPECT_EQ(PreviousWordStart(line, 12), 6u);
    EXPECT_EQ(PreviousWordStart(line, 8), 6u);
    // From 6 the character before is the colon, which is a stop of its own, so the step is one and
    // does not reach the word at 0.
    EXPECT_EQ(PreviousWordStart(line, 6), 5u);
    EXPECT_EQ(PreviousWordStart(line, 3), 0u);
    EXPECT_EQ(PreviousWordStart(line, 0), 0u);
}

}  // namespace
}  // namespace hv
