/*
 * Checks TextLines against a plain string edited the same way, and UndoSlot against the text and
 * ranges an undo leaves. ExpectSameAsNaive compares the text, line starts, line contents and the
 * line of each offset with what NaiveStarts finds by scanning from the beginning. Chosen edits
 * around CR and LF, appends and random edits all go through it. The undo tests make the edit first
 * and then record it, as UndoSlot doesn't change the text until Undo.
 */
#include "textbox/TextLines.hpp"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace hv {
namespace {

// The line starts of `text`, found the plain way.
std::vector<std::size_t> NaiveStarts(const std::u16string& text) {
    std::vector<std::size_t> starts{0};
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Steps onto the LF so that a pair gives one start: "a\r\nb" gives 0 and 3. A line end at
        // the very end still starts an empty last line.
        if (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') ++i;
        if (text[i] == u'\r' || text[i] == u'\n') starts.push_back(i + 1);
    }
    return starts;
}

// A failed ASSERT leaves just this helper; the calling test goes on.
void ExpectSameAsNaive(const TextLines& lines, const std::u16string& model) {
    ASSERT_EQ(std::u16string(lines.Text()), model);
    const std::vector<std::size_t> starts = NaiveStarts(model);
    ASSERT_EQ(lines.LineCount(), starts.size());
    for (std::size_t i = 0; i < starts.size(); ++i) {
        ASSERT_EQ(lines.LineStart(i), starts[i]) << "line " << i;
        const std::size_t next = i + 1 < starts.size() ? starts[i + 1] : model.size();
        // Holds one line end at most, as a further CR or LF would have started another line, so
        // stripping them all below removes just that one.
        std::u16string content = model.substr(starts[i], next - starts[i]);
        while (!content.empty() && (content.back() == u'\n' || content.back() == u'\r')) content.pop_back();
        ASSERT_EQ(std::u16string(lines.Line(i)), content) << "line " << i;
    }
    for (std::size_t offset = 0; offset <= model.size(); ++offset) {
        std::size_t line = 0;
        while (line + 1 < starts.size() && starts[line + 1] <= offset) ++line;
        ASSERT_EQ(lines.LineOf(offset), line) << "offset " << offset;
    }
}

struct ReplaceCase {
    // Also becomes the test's name, so it must stay distinct once its punctuation and spaces are
    // replaced.
    const char* what;
    std::u16string before;
    // Must lie inside `before`, with begin <= end: the model's replace throws on a begin past the
    // end, while TextLines clamps.
    std::size_t begin, end;
    std::u16string text;
};

class TextLinesReplace : public ::testing::TestWithParam<ReplaceCase> {};

TEST_P(TextLinesReplace, KeepsTheTextAndItsLineStarts) {
    const ReplaceCase& c = GetParam();
    TextLines lines;
    lines.Assign(c.before);
    lines.Replace(c.begin, c.end, c.text);
    std::u16string model = c.before;
    model.replace(c.begin, c.end - c.begin, c.text);
    ExpectSameAsNaive(lines, model);
}

// Most edits touch a CR or LF, where a start can appear or vanish beside the change. Appending
// "\nb" to "a\r" must drop the start at 2 for one at 3; putting "x" into "a\r\nb" at 2 gives
// starts 0, 2 and 4.
INSTANTIATE_TEST_SUITE_P(
    Cases, TextLinesReplace,
    ::testing::Values(ReplaceCase{"into empty", u"", 0, 0, u"a\r\nb"},
                      ReplaceCase{"append after a CR joins an LF to it", u"a\r", 2, 2, u"\nb"},
                      ReplaceCase{"insert between CR and LF splits them", u"a\r\nb", 2, 2, u"x"},
                      ReplaceCase{"remove what stood between CR and LF", u"a\rx\nb", 2, 3, u""},
                      ReplaceCase{"remove a CR LF joins two lines", u"ab\r\ncd\r\nef", 2, 4, u""},
                      ReplaceCase{"lone LF and lone CR end lines", u"x", 0, 1, u"a\nb\rc\r\n\n\r"},
                      ReplaceCase{"replace across lines", u"one\r\ntwo\r\nthree\r\nfour", 2, 12, u"X\rY"},
                      ReplaceCase{"remove all", u"a\r\nb\r\n", 0, 6, u""},
                      ReplaceCase{"remove the LF of a CR LF", u"a\r\nb", 2, 3, u""},
                      ReplaceCase{"text after the change keeps its lines", u"a\r\nb\r\nc\r\nd", 0, 1, u"long\r\nr"}),
    [](const ::testing::TestParamInfo<ReplaceCase>& param) {
        std::string name;
        // GoogleTest takes only letters, digits and underscores here; the cast keeps a negative
        // char out of isalnum.
        for (const char* p = param.param.what; *p; ++p) name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
        return name;
    });

TEST(TextLines, AppendKeepsEveryCharacterAndCountsLines) {
    TextLines lines;
    std::u16string model;
    const std::u16string block = u"文件名称：C:\\a.txt\r\nMD5值：D41D8CD98F00B204E9800998ECF8427E\r\n\r\n";
    for (int i = 0; i < 200; ++i) {
        lines.Append(block);
        model += block;
    }
    // The pair arrives in two appends: the line the CR starts must go again when the LF joins it.
    lines.Append(u"\r");
    model += u"\r";
    lines.Append(u"\n");
    model += u"\n";
    ExpectSameAsNaive(lines, model);
    // Three line ends in each of 200 blocks make 600, the last pair one more, and the text's first
    // line makes 602.
    EXPECT_EQ(lines.LineCount(), 601u + 1u);
}

// A large text cleared, or cut down to a little of it, gives its memory back
// and keeps what is left; a small box keeps its room for the next report.
TEST(TextLines, ALargeTextCutDownGivesItsMemoryBack) {
    const std::u16string block = u"MD5值：D41D8CD98F00B204E9800998ECF8427E\r\n\r\n";
    TextLines lines;
    for (int i = 0; i < 100000; ++i) lines.Append(block);
    const std::size_t full = lines.Capacity();
    ASSERT_GE(full, 100000 * block.size());

    lines.Replace(block.size(), lines.Size(), u"");
    ExpectSameAsNaive(lines, block);
    // Relies on the library acting on shrink_to_fit, which the standard leaves as a request.
    EXPECT_LT(lines.Capacity(), full / 100);

    for (int i = 0; i < 100000; ++i) lines.Append(block);
    lines.Assign(u"");
    ExpectSameAsNaive(lines, u"");
    EXPECT_LT(lines.Capacity(), full / 100);

    // 1000 blocks of 41 units are 41000, far below the 524288 units kept in any case, so clearing
    // must leave the capacity alone.
    for (int i = 0; i < 1000; ++i) lines.Append(block);
    const std::size_t small = lines.Capacity();
    lines.Assign(u"");
    EXPECT_EQ(lines.Capacity(), small);
}

// Random edits of a text made mostly of line ends, against the plain model.
TEST(TextLines, RandomEditsMatchThePlainModel) {
    // A fixed seed and plain remainders repeat the same edits on each run, so a failing step can
    // be found again.
    std::mt19937 random(20240611);
    const char16_t alphabet[] = {u'a', u'b', u' ', u'\r', u'\n', u'\r', u'\n', u'中'};
    TextLines lines;
    std::u16string model;
    for (int step = 0; step < 3000; ++step) {
        std::u16string text(random() % 5, u'a');
        for (auto& c : text) c = alphabet[random() % std::size(alphabet)];
        std::size_t begin = model.empty() ? 0 : random() % (model.size() + 1);
        std::size_t end = std::min(model.size(), begin + random() % 4);
        if (random() % 4 == 0) begin = end = model.size();  // appends, as reports do
        lines.Replace(begin, end, text);
        model.replace(begin, end - begin, text);
        // Keeps the naive scans short, and moves all later line starts down by an edit at the
        // front.
        if (model.size() > 300) {
            lines.Replace(0, 150, u"");
            model.erase(0, 150);
        }
        if (step % 50 == 0) ExpectSameAsNaive(lines, model);
        ASSERT_EQ(lines.LineCount(), NaiveStarts(model).size()) << "step " << step;
    }
    ExpectSameAsNaive(lines, model);
}

TEST(UndoSlot, UndoPutsBackAndASecondUndoRedoes) {
    TextLines lines;
    lines.Assign(u"hello world");
    UndoSlot undo;
    EXPECT_FALSE(undo.CanUndo());
    // "world" replaced by "there\r\nfriend"
    const std::u16string removed(lines.Slice(6, 11));
    // `removed` is a copy made beforehand, since a view from Slice would not survive this change
    // to the text.
    lines.Replace(6, 11, u"there\r\nfriend");
    undo.Record(6, removed, 13);
    ASSERT_TRUE(undo.CanUndo());
    EXPECT_EQ(undo.Undo(lines), (std::pair<std::size_t, std::size_t>{6, 11}));
    EXPECT_EQ(lines.Text(), u"hello world");
    EXPECT_EQ(lines.LineCount(), 1u);
    // The first undo kept "there\r\nfriend" as its inverse, so this one puts back 13 characters: 6
    // to 19.
    EXPECT_EQ(undo.Undo(lines), (std::pair<std::size_t, std::size_t>{6, 19}));
    EXPECT_EQ(lines.Text(), u"hello there\r\nfriend");
    EXPECT_EQ(lines.LineCount(), 2u);
    undo.Forget();
    EXPECT_FALSE(undo.CanUndo());
}

TEST(UndoSlot, TypingAndDeletingJoinTheLastChangeOfTheirKind) {
    TextLines lines;
    lines.Assign(u"ab");
    UndoSlot undo;
    const char16_t typed[] = u"xyz";
    for (std::size_t i = 0; i < 3; ++i) {  // "xyz" typed after "a"
        lines.Replace(1 + i, 1 + i, std::u16string(1, typed[i]));
        // Joins because it starts where the last typing ended: 1 + 1 = 2, then 1 + 2 = 3.
        undo.Record(1 + i, u"", 1, UndoSlot::Kind::Typing);
    }
    undo.Undo(lines);
    EXPECT_EQ(lines.Text(), u"ab") << "the typing is one change";

    lines.Assign(u"abcdef");
    undo.Forget();
    for (std::size_t at : {4u, 3u}) {  // Backspace twice after "abcde"
        const std::u16string gone(lines.Slice(at, at + 1));
        lines.Replace(at, at + 1, u"");
        // The second removal ends where the first began, 3 + 1 = 4, so the slot holds "de" at 3.
        undo.Record(at, gone, 0, UndoSlot::Kind::Deleting);
    }
    lines.Replace(1, 2, u"");  // Delete elsewhere starts a new change
    // 1 + 1 is not 3, so this replaces the held "de"; the undo brings back "b" alone.
    undo.Record(1, u"b", 0, UndoSlot::Kind::Deleting);
    undo.Undo(lines);
    EXPECT_EQ(lines.Text(), u"abcf");
    lines.Assign(u"abcf");
    undo.Forget();
    for (int i = 0; i < 2; ++i) {  // Delete twice at "c"
        const std::u16string gone(lines.Slice(2, 3));
        lines.Replace(2, 3, u"");
        // The offset stays at 2 while the text closes up, so "c" and then "f" are held as "cf".
        undo.Record(2, gone, 0, UndoSlot::Kind::Deleting);
    }
    undo.Undo(lines);
    EXPECT_EQ(lines.Text(), u"abcf");
}

}  // namespace
}  // namespace hv
