/*
 * Runs one table of progress values through both ProgressTitle and ProgressShare, so each row
 * fixes the title and the share for the same input.
 */
#include "app/ProgressTitle.hpp"

#include <gtest/gtest.h>

namespace hv {
namespace {

struct TitleCase {
    const char* what;
    WorkProgress progress;
    std::u16string title;
    std::uint64_t share;
};

TEST(ProgressTitleTest, ShowsTheFigures) {
    // Fields a row leaves out keep their defaults, so listedShare is 1 except in the last row,
    // where 100 / 200 * 0.25 = 0.125 gives 1250.
    const TitleCase cases[] = {
        {"nothing to show", {}, u"Hashvane2012", 0},
        {"a file starting", {0, 0, 0.0}, u"0% - Hashvane2012", 0},
        {"a file, rounded down", {0, 0, 0.379}, u"37% - Hashvane2012", 3790},
        {"a file nearly done is not yet 100%", {0, 0, 0.999}, u"99% - Hashvane2012", 9990},
        {"a file done", {0, 0, 1.0}, u"100% - Hashvane2012", 10000},
        {"a fraction out of range is clamped", {0, 0, 1.5}, u"100% - Hashvane2012", 10000},
        {"a folder", {120, 10000, -1}, u"120/10000 - Hashvane2012", 120},
        {"a folder and its long file", {1, 4, 0.5}, u"1/4 50% - Hashvane2012", 3750},
        {"a folder done", {4, 4, -1}, u"4/4 - Hashvane2012", 10000},
        {"more done than listed never shows past the end", {5, 4, 0.5}, u"4/4 50% - Hashvane2012", 10000},
        {"a list a quarter read, half of its entries so far done", {100, 200, -1, 0.25}, u"100/200 - Hashvane2012", 1250},
    };
    for (const TitleCase& c : cases) {
        // EXPECT_TRUE prints neither title when it fails, so the trace is what tells which row it
        // was.
        SCOPED_TRACE(c.what);
        EXPECT_TRUE(ProgressTitle(u"Hashvane2012", c.progress) == c.title);
        EXPECT_EQ(ProgressShare(c.progress), c.share);
    }
}

}  // namespace
}  // namespace hv
