#pragma once
// The few choices remembered between runs, in a small settings file in the
// user's profile. The six check boxes are not among them: they keep the
// design's defaults.
#include <string>
#include <string_view>

namespace hv {

struct UserSettings {
    bool writeSha256 = false;  // every block carries its SHA-256 line
    friend bool operator==(const UserSettings&, const UserSettings&) = default;
};

// The file's text, as written: "[Report]" and one "Name=0|1" line a choice.
// A file of another program's making, or damaged, reads as what it holds of
// ours; the rest is the defaults.
UserSettings ParseUserSettings(std::string_view text);
std::string UserSettingsText(const UserSettings& settings);

}  // namespace hv
