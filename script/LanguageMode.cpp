/*
 * Turns a locale number into a tag and a tag into the shared mode: 0x0804 ends as "CHINESE", while
 * 0x0409 gets a tag that changes no mode.
 */
#include "script/LanguageMode.hpp"

namespace hv {

std::u16string LanguageTagForLcid(std::uint32_t lcid) {
    switch (lcid) {
        case 0x0404: return kTagTraditional;
        case 0x0409: return kTagEnglish;
        case 0x0804: return kTagSimplified;
        default: return {};
    }
}

void ApplyLanguageModeRule(const std::u16string& tag) {
    if (tag == kTagTraditional) {
        LanguageMode = kModeTaiwan;
    } else if (tag == kTagSimplified) {
        LanguageMode = kModeChinese;
    }
}

}  // namespace hv
