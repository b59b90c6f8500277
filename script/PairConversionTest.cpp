#include "script/PairConversion.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>

#include "hanshift/HanScan.hpp"
#include "hanshift/HanTableFiles.hpp"

namespace hv {
namespace {

// A few characters of GB2312 and Big5, enough to exercise every rule.
const std::map<char16_t, BytePair> kGb = {
    {u'国', {0xB9, 0xFA}}, {u'中', {0xD6, 0xD0}}, {u'文', {0xCE, 0xC4}}, {u'\u3000', {0xA1, 0xA1}},
    {u'∈', {0xA1, 0xCA}},  // no Big5 counterpart: filler
    {u'カ', {0xA5, 0xAB}},  // kana: lands in the Big5 rows that decode as private use
};
const std::map<std::uint16_t, char16_t> kBig5 = {
    {0xB0EA, u'國'}, {0xA4A4, u'中'}, {0xA4E5, u'文'}, {0xA140, u'\u3000'},
};

PairCodec TestCodec() {
    return PairCodec{
        [](char16_t c) -> std::optional<BytePair> {
            const auto it = kGb.find(c);
            return it == kGb.end() ? std::nullopt : std::optional(it->second);
        },
        [](BytePair p) -> std::optional<char16_t> {
            const auto it = kBig5.find(static_cast<std::uint16_t>(p.lead << 8 | p.trail));
            if (it != kBig5.end()) return it->second;
            if (p.lead >= 0xC6 && p.lead <= 0xC8) return char16_t{0xE000};  // as code page 950 decodes them
            return std::nullopt;
        },
        BytePair{0xA1, 0x40}, u'\u3000'};
}

class PairConversionTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto table = hanshift::testing::ReadTableFile(HV_GB_TABLE_PATH, hanshift::kGBTableSize);
        if (!table) GTEST_SKIP() << "GB.tbl is not there: " << HV_GB_TABLE_PATH;
        table_ = *table;
    }
    std::u16string Convert(const std::u16string& text) {
        return ConvertThroughPairs(text, TestCodec(), [this](char* bytes) {
            return hanshift::ScanGBToBig5(table_.data(), table_.size(), bytes);
        });
    }
    std::vector<std::uint8_t> table_;
};

TEST_F(PairConversionTest, ConvertsWhatItCanAndGivesBackEverythingElse) {
    const std::pair<std::u16string, std::u16string> cases[] = {
        {u"", u""},
        {u"CRC32", u"CRC32"},
        {u"中国", u"中國"},
        {u"文件 国\r\n", u"文件 國\r\n"},  // 件 is outside the test codec: it stays as written
        {u"\u3000国", u"\u3000國"},        // the ideographic space is the filler's real meaning
        {u"∈国", u"∈國"},                  // a filler result gives the character back
        {u"カ国", u"カ國"},                // private-use results too
        {u"é😀国", u"é😀國"},              // characters GB2312 cannot carry, surrogates included
        {std::u16string(u"国\0国", 3), std::u16string(u"國\0國", 3)},  // an embedded NUL ends nothing
    };
    for (const auto& [in, out] : cases) EXPECT_TRUE(Convert(in) == out);
}

// Bytes the rewrite did not write are never decoded: GB2312 bytes read as
// Big5 would turn every character into another one.
TEST(PairConversionRewriteTest, WhatTheRewriteDidNotWriteIsNeverDecoded) {
    const std::u16string text = u"中国 文";
    struct Case {
        const char* what;
        std::function<std::int32_t(char*)> rewrite;
        std::u16string expected;
    };
    const auto writeAll = [](char* bytes) {  // the real cells of 中, 国 and 文
        const char out[] = "\xA4\xA4\xB0\xEA \xA4\xE5";
        std::copy(out, out + 7, bytes);
    };
    const Case cases[] = {
        {"could not run", [](char*) { return -1; }, text},
        {"declined, bytes left as given", [](char*) { return 0; }, text},
        {"declined after writing", [&](char* b) { writeAll(b); return 0; }, text},
        {"answers for fewer pairs", [&](char* b) { writeAll(b); return 4; }, text},
        {"answers for more bytes than given", [&](char* b) { writeAll(b); return 8; }, text},
        {"claims all, wrote two", [](char* b) { b[0] = '\xA4'; b[1] = '\xA4'; b[2] = '\xB0'; b[3] = '\xEA'; return 6; },
         u"中國 文"},
        {"did its work", [&](char* b) { writeAll(b); return 6; }, u"中國 文"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_TRUE(ConvertThroughPairs(text, TestCodec(), c.rewrite) == c.expected);
    }
}

TEST(PairConversionRewriteTest, TextWithoutPairsNeverReachesTheRewrite) {
    int calls = 0;
    const auto counted = [&calls](char*) { return ++calls, 0; };
    EXPECT_TRUE(ConvertThroughPairs(u"CRC32 é😀", TestCodec(), counted) == u"CRC32 é😀");
    EXPECT_EQ(calls, 0);
}

TEST(PairConversionRewriteTest, TheRewriteSeesGbPairsAndAsciiStandIns) {
    std::string seen;
    ConvertThroughPairs(u"a国é", TestCodec(), [&seen](char* bytes) {
        seen = bytes;
        return 2;
    });
    EXPECT_EQ(seen, "a\xB9\xFA?");
}

}  // namespace
}  // namespace hv
