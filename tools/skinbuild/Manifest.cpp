/*
 * Reads manifest text into a list of entries, then loads the files they name and fills a SkinBag.
 * ParseManifest checks all that can be judged from the text alone, and BuildSkinBag touches the
 * disk. Each entry carries its line number from the first step to the second, so that faults in
 * either are reported as a BuildError with the line. The first fault ends the work, and no partial
 * result is returned.
 */
#include "tools/skinbuild/Manifest.hpp"

#include <charconv>
#include <fstream>
#include <iterator>
#include <set>

#include "tools/skinbuild/BmpFile.hpp"

namespace hv::skinbuild {
namespace {

[[noreturn]] void Fail(int line, const std::string& message) {
    throw BuildError("line " + std::to_string(line) + ": " + message);
}

// The words are views into `line`, so they are valid only as long as the text behind it.
std::vector<std::string_view> Words(std::string_view line) {
    std::vector<std::string_view> words;
    std::size_t at = 0;
    while (at < line.size()) {
        while (at < line.size() && (line[at] == ' ' || line[at] == '\t')) ++at;
        const std::size_t start = at;
        while (at < line.size() && line[at] != ' ' && line[at] != '\t') ++at;
        // Trailing blanks leave an empty word at the end of the line, which is not kept.
        if (at > start) words.push_back(line.substr(start, at - start));
    }
    return words;
}

// Decimal, or hexadecimal after 0x, with an optional sign; the whole word.
bool ParseNumber(std::string_view word, std::int64_t& out) {
    bool negative = false;
    if (!word.empty() && (word[0] == '-' || word[0] == '+')) {
        negative = word[0] == '-';
        word.remove_prefix(1);
    }
    int base = 10;
    // A bare "0x" is too short to count as a prefix; it is read as decimal, stops at the x and
    // fails the whole-word test below.
    if (word.size() > 2 && word[0] == '0' && (word[1] == 'x' || word[1] == 'X')) {
        base = 16;
        word.remove_prefix(2);
    }
    // Tested after both prefixes are gone, so a second sign is refused in "--1" as well as in
    // "0x-1".
    if (word.empty() || word[0] == '-' || word[0] == '+') return false;
    std::uint64_t magnitude = 0;
    const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), magnitude, base);
    if (error != std::errc{} || end != word.data() + word.size()) return false;
    constexpr auto kMax = static_cast<std::uint64_t>(INT64_MAX);
    if (negative) {
        // The negative range reaches one further than the positive: 9223372036854775808 is allowed
        // after a minus. It becomes INT64_MIN directly, because that magnitude does not fit the
        // signed type to be negated.
        if (magnitude > kMax + 1) return false;
        out = magnitude == kMax + 1 ? INT64_MIN : -static_cast<std::int64_t>(magnitude);
    } else {
        if (magnitude > kMax) return false;
        out = static_cast<std::int64_t>(magnitude);
    }
    return true;
}

// Lowers ASCII letters only, for comparing keys: BackColor and BACKCOLOR both give "backcolor".
std::string Folded(std::string_view key) {
    std::string s(key);
    for (char& c : s) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return s;
}

std::vector<std::uint8_t> ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    // A file that cannot be opened and an empty one look the same to the caller, which reports
    // both as unreadable.
    if (!in) return {};
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

std::vector<ManifestEntry> ParseManifest(std::string_view text) {
    std::vector<ManifestEntry> entries;
    std::set<std::string> keys;
    int lineNumber = 0;
    while (!text.empty()) {
        ++lineNumber;
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        // The last line may lack a newline. npos is handled apart because npos + 1 wraps to 0,
        // which would remove nothing and loop forever.
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);

        const std::vector<std::string_view> words = Words(line);
        // Skipped lines have been counted already, so later numbers still match the text. A #
        // starts a comment only as the line's first character after blanks; further on it is an
        // ordinary word.
        if (words.empty() || words[0].front() == '#') continue;
        ManifestEntry entry;
        entry.line = lineNumber;
        if (words[0] == "picture") {
            entry.kind = ManifestEntry::Kind::Picture;
        } else if (words[0] != "number") {
            Fail(lineNumber, "unknown word \"" + std::string(words[0]) + "\" (picture or number)");
        }
        if (words.size() != 3) Fail(lineNumber, std::string(words[0]) + " takes a key and one value");
        entry.key = words[1];
        // A throwaway bag applies its own key rule, so a bad key is found here with its line
        // instead of when the skin is built.
        if (!SkinBag{}.SetNumber(entry.key, 0)) Fail(lineNumber, "\"" + entry.key + "\" is not a valid key");
        // Pictures and numbers share one set of keys, so "number CLOSE" and "picture close"
        // collide.
        if (!keys.insert(Folded(entry.key)).second) Fail(lineNumber, "key " + entry.key + " appears twice");
        if (entry.kind == ManifestEntry::Kind::Picture) {
            entry.file = words[2];
        } else if (!ParseNumber(words[2], entry.number)) {
            Fail(lineNumber, "\"" + std::string(words[2]) + "\" is not a 64-bit integer");
        }
        entries.push_back(std::move(entry));
    }
    return entries;
}

SkinBag BuildSkinBag(const std::vector<ManifestEntry>& entries, const std::filesystem::path& folder) {
    SkinBag bag;
    for (const ManifestEntry& e : entries) {
        if (e.kind == ManifestEntry::Kind::Number) {
            if (!bag.SetNumber(e.key, e.number)) Fail(e.line, "cannot store " + e.key);
            continue;
        }
        // An absolute name replaces the folder.
        const std::filesystem::path file = folder / e.file;
        const std::vector<std::uint8_t> bytes = ReadFile(file);
        if (bytes.empty()) Fail(e.line, "cannot read " + file.string());
        const auto picture = DecodeBmpFile(bytes);
        if (!picture) Fail(e.line, file.string() + " is not a 24- or 32-bit uncompressed .bmp of at most 4096 x 4096");
        if (!bag.SetPicture(e.key, *picture)) Fail(e.line, "cannot store " + e.key);
    }
    return bag;
}

}  // namespace hv::skinbuild
