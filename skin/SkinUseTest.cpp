#include "skin/SkinUse.hpp"

#include <gtest/gtest.h>

namespace hv {
namespace {

TEST(SkinUseTest, FoundNormalAndLongEnough) {
    struct Case {
        bool found;
        std::uint32_t attributes;
        std::uint64_t length;
        bool usable;
    };
    const Case cases[] = {
        {true, 0x20, 30720, true},   {true, 0x20, 30719, false},  // length div 1024 at least 30
        {true, 0x01, 40000, true},                                 // read-only is normal enough
        {true, 0x22, 40000, false},  {true, 0x24, 40000, false},  // hidden or system: missing
        {true, 0x10, 40000, false},  {false, 0, 40000, false},
    };
    for (const auto& c : cases) EXPECT_EQ(SkinFileUsable(c.found, c.attributes, c.length), c.usable);
}

}  // namespace
}  // namespace hv
