#pragma once
// Where the remembered choices live on Windows, and their reading and
// writing there.
#include <string>

#include "app/UserSettings.hpp"

namespace hv {

// %APPDATA%\Hashvane\settings.ini; empty when the profile has no such folder.
std::u16string UserSettingsPath();

// What the file says; the defaults when it is missing or cannot be read.
UserSettings LoadUserSettings(const std::u16string& path);
// Written whole or not at all (its folder made first); false when it failed.
bool StoreUserSettings(const std::u16string& path, const UserSettings& settings);

}  // namespace hv
