#pragma once
// Public_Functions_Module: what the windows ask of the system.
#include <string>

namespace hv {

// The language tag of the system's default locale (not the user's), asked
// afresh on every call.
std::u16string GetSystemLanguage();

// The language-mode rule every window applies at the start of its load.
void ApplyLanguageModeRule();

}  // namespace hv
