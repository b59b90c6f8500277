#pragma once
// The program-wide language mode. Texts are written in Simplified Chinese and
// are converted to Traditional Chinese exactly when the mode is "TAIWAN".
#include <cstdint>
#include <string>

namespace hv {

// Empty at start; set by each window's load from the system locale.
inline std::u16string LanguageMode;

inline constexpr char16_t kModeTaiwan[] = u"TAIWAN";
inline constexpr char16_t kModeChinese[] = u"CHINESE";
inline constexpr char16_t kTagTraditional[] = u"System_Chinese_FanTi";
inline constexpr char16_t kTagSimplified[] = u"System_Chinese_JianTi";
inline constexpr char16_t kTagEnglish[] = u"System_English";

// The language tag of a system locale: Taiwan 0x0404, United States 0x0409,
// PRC 0x0804; every other locale (Hong Kong, Singapore, Macao too) gives "".
std::u16string LanguageTagForLcid(std::uint32_t lcid);

// Taiwan's tag sets "TAIWAN", the PRC's "CHINESE"; any other tag leaves the
// mode as it was.
void ApplyLanguageModeRule(const std::u16string& tag);

inline bool InTraditionalChineseMode() { return LanguageMode == kModeTaiwan; }

}  // namespace hv
