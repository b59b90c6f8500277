/*
 * Feeds the system locale through the tag lookup into the overload that sets the shared mode.
 */
#include "script/Public_Functions_Module.hpp"

#include <windows.h>

#include "script/LanguageMode.hpp"

namespace hv {

std::u16string GetSystemLanguage() { return LanguageTagForLcid(::GetSystemDefaultLCID()); }

void ApplyLanguageModeRule() { ApplyLanguageModeRule(GetSystemLanguage()); }

}  // namespace hv
