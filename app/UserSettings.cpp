/*
 * Turns settings text into the choices and back; the reader goes line by line and lets the last
 * valid line win, whatever section it stands in.
 */
#include "app/UserSettings.hpp"

namespace hv {
namespace {

constexpr std::string_view kSha256Key = "WriteSHA256";

std::string_view Trimmed(std::string_view text) {
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    return text;
}

}  // namespace

UserSettings ParseUserSettings(std::string_view text) {
    UserSettings settings;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        const std::string_view line = Trimmed(text.substr(0, end));
        const std::size_t equals = line.find('=');
        if (equals != std::string_view::npos && Trimmed(line.substr(0, equals)) == kSha256Key) {
            const std::string_view value = Trimmed(line.substr(equals + 1));
            // Any other value, such as "yes", leaves what stood before: the default or an earlier
            // line's choice.
            if (value == "1") settings.writeSha256 = true;
            if (value == "0") settings.writeSha256 = false;
        }
        // Without this stop, npos + 1 would wrap to 0, remove nothing and read the last line
        // forever.
        if (end == std::string_view::npos) break;
        text.remove_prefix(end + 1);
    }
    return settings;
}

std::string UserSettingsText(const UserSettings& settings) {
    return "[Report]\r\n" + std::string(kSha256Key) + "=" + (settings.writeSha256 ? "1" : "0") + "\r\n";
}

}  // namespace hv
