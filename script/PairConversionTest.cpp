#include "script/PairConversion.hpp"

#include <gtest/gtest.h>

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
            hanshift::ScanGBToBig5(table_.data(), table_.size(), bytes);
            return true;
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

TEST(PairConversionRewriteTest, ARewriteThatCannotRunLeavesTheTextAlone) {
    const std::u16string text = u"中国";
    EXPECT_EQ(ConvertThroughPairs(text, TestCodec(), [](char*) { return false; }), text);
}

TEST(PairConversionRewriteTest, TheRewriteSeesGbPairsAndAsciiStandIns) {
    std::string seen;
    ConvertThroughPairs(u"a国é", TestCodec(), [&seen](char* bytes) {
        seen = bytes;
        return true;
    });
    EXPECT_EQ(seen, "a\xB9\xFA?");
}

}  // namespace
}  // namespace hv
