/*
 * Turns names and values into the bytes of saved lists and reports. Names stay UTF-16 until the
 * last step, where list lines use the strict encoding and give none for an unpaired surrogate,
 * while a report uses the lenient one and has no failure result. The functions share no state, so
 * lines can be made in any order and joined by the caller.
 */
#include "digest/checksums/ChecksumWrite.hpp"

#include <algorithm>

#include "digest/checksums/ChecksumList.hpp"
#include "runtime/Utf8Text.hpp"

namespace hv {
namespace {

bool IsSlash(char16_t c) { return c == u'\\' || c == u'/'; }

std::string AsciiBytes(std::u16string_view hex, bool upper) {
    std::string out;
    out.reserve(hex.size());
    for (char16_t c : hex) {
        if (upper && c >= u'a' && c <= u'z') c = static_cast<char16_t>(c - u'a' + u'A');
        if (!upper && c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c - u'A' + u'a');
        out.push_back(static_cast<char>(c & 0x7F));
    }
    return out;
}

// Must name the same characters as the cases in Escaped, since the leading backslash is written
// only when this holds.
bool NeedsEscapes(std::u16string_view name) { return name.find_first_of(u"\\\n\r") != std::u16string_view::npos; }

std::u16string Escaped(std::u16string_view name) {
    std::u16string out;
    for (const char16_t c : name) {
        switch (c) {
            case u'\\': out += u"\\\\"; break;
            case u'\n': out += u"\\n"; break;
            case u'\r': out += u"\\r"; break;
            default: out.push_back(c);
        }
    }
    return out;
}

}  // namespace

std::optional<std::u16string> RelativeListName(std::u16string_view folder, std::u16string_view path) {
    while (!folder.empty() && IsSlash(folder.back())) folder.remove_suffix(1);
    // Asks for a separator right after the folder and at least one character behind it, so
    // "D:\data" takes neither "D:\database\a.txt" nor "D:\data\".
    if (path.size() <= folder.size() + 1 || !path.starts_with(folder) || !IsSlash(path[folder.size()]))
        return std::nullopt;
    std::u16string name(path.substr(folder.size() + 1));
    std::replace(name.begin(), name.end(), u'\\', u'/');
    return name;
}

std::optional<std::string> GnuListLine(std::u16string_view hex, std::u16string_view name) {
    if (name.empty()) return std::nullopt;
    const bool escape = NeedsEscapes(name);
    const auto bytes = EncodeUtf8Strict(escape ? Escaped(name) : std::u16string(name));
    if (!bytes) return std::nullopt;
    // Appended in turn: a text put before a temporary makes GCC 12 warn of
    // overlapping copies that cannot happen.
    std::string line = escape ? "\\" : "";
    line += AsciiBytes(hex, false);
    line += " *";
    line += *bytes;
    line += '\n';
    return line;
}

std::optional<std::string> SfvListLine(std::u16string_view name, std::u16string_view hex) {
    if (name.empty() || name.find_first_of(u"\n\r") != std::u16string_view::npos || name.front() == u';' ||
        name.front() == u'#' || name.front() == u'\uFEFF' || name.back() == u' ' || name.back() == u'\t')
        return std::nullopt;
    // Names such as "CRC32 (x) =" would read back as another line form.
    const std::u16string line = std::u16string(name) + u" " + std::u16string(hex);
    // The name is compared too, as a line can read as an entry and still give another name.
    const ChecksumLine back = ParseChecksumLine(line, ChecksumAlgorithm::Crc32);
    if (back.kind != ChecksumLineKind::Entry || back.entry.name != name) return std::nullopt;
    const auto bytes = EncodeUtf8Strict(name);
    if (!bytes) return std::nullopt;
    return *bytes + " " + AsciiBytes(hex, true) + "\n";
}

std::string ReportFileBytes(std::u16string_view text) {
    std::u16string lines;
    lines.reserve(text.size() + text.size() / 16);
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        if (c == u'\r' || c == u'\n') {
            lines += u"\r\n";
            // CR LF is one line end, so its LF is skipped; "\n\r" stays two.
            if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') ++i;
        } else {
            lines.push_back(c);
        }
    }
    return "\xEF\xBB\xBF" + EncodeUtf8Lenient(lines);
}

}  // namespace hv
