/*
 * Turns one line of a checksum list into an entry, and maps list file names to algorithms and
 * back. ParseChecksumLine drops blank lines and comments, then tries the tagged, GNU and SFV forms
 * in turn. Each form cuts the line into a value and a name, and MakeEntry checks and stores the
 * two; a form that does not fit gives nullopt, so that the next may try. No state is kept between
 * lines. The order of the tries matters, because more than one form can fit the same line.
 */
#include "digest/checksums/ChecksumList.hpp"

#include <algorithm>
#include <array>

namespace hv {
namespace {

char16_t AsciiUpper(char16_t c) { return c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - u'a' + u'A') : c; }

// The sizes are compared first because std::equal takes its length from `a` alone and would read
// past the end of a shorter `b`.
bool EqualsIgnoringAsciiCase(std::u16string_view a, std::u16string_view b) {
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char16_t x, char16_t y) { return AsciiUpper(x) == AsciiUpper(y); });
}

bool EndsWithIgnoringAsciiCase(std::u16string_view text, std::u16string_view tail) {
    // Without the size check, the subtraction would wrap for a text shorter than the tail.
    return text.size() >= tail.size() && EqualsIgnoringAsciiCase(text.substr(text.size() - tail.size()), tail);
}

bool IsHexDigit(char16_t c) {
    return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
}

bool IsBlank(char16_t c) { return c == u' ' || c == u'\t'; }

std::u16string_view TrimLeadingBlanks(std::u16string_view s) {
    while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
    return s;
}

std::u16string_view TrimTrailingBlanks(std::u16string_view s) {
    while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
    return s;
}

struct ListName {
    std::u16string_view name;
    ChecksumAlgorithm algorithm;
};

// These must match the whole file name, while the extensions below need only match its end.
constexpr std::array<ListName, 3> kListFileNames{{
    {u"MD5SUMS", ChecksumAlgorithm::Md5},
    {u"SHA1SUMS", ChecksumAlgorithm::Sha1},
    {u"SHA256SUMS", ChecksumAlgorithm::Sha256},
}};

constexpr std::array<ListName, 4> kListExtensions{{
    {u".md5", ChecksumAlgorithm::Md5},
    {u".sha1", ChecksumAlgorithm::Sha1},
    {u".sha256", ChecksumAlgorithm::Sha256},
    {u".sfv", ChecksumAlgorithm::Crc32},
}};

// Longer tags first where one could be read as the start of another.
constexpr std::array<ListName, 6> kTags{{
    {u"SHA256", ChecksumAlgorithm::Sha256},
    {u"SHA-256", ChecksumAlgorithm::Sha256},
    {u"SHA1", ChecksumAlgorithm::Sha1},
    {u"SHA-1", ChecksumAlgorithm::Sha1},
    {u"MD5", ChecksumAlgorithm::Md5},
    {u"CRC32", ChecksumAlgorithm::Crc32},
}};

// The algorithm `hex` is a value of: all hexadecimal digits, as many as
// `algorithm` has, or, with none known, as many as any algorithm has.
std::optional<ChecksumAlgorithm> ValueAlgorithm(std::u16string_view hex, std::optional<ChecksumAlgorithm> algorithm) {
    // std::all_of is true for an empty range, so an empty value has to be refused on its own.
    if (hex.empty() || !std::all_of(hex.begin(), hex.end(), IsHexDigit)) return std::nullopt;
    if (algorithm) {
        // A known algorithm is not second-guessed: 40 digits under Md5 give none, not Sha1.
        if (hex.size() == HexDigitCount(*algorithm)) return algorithm;
        return std::nullopt;
    }
    // The lengths tried, 8, 32, 40 and 64, all differ, so the order of this list does not matter.
    for (const auto a : {ChecksumAlgorithm::Crc32, ChecksumAlgorithm::Md5, ChecksumAlgorithm::Sha1, ChecksumAlgorithm::Sha256})
        if (hex.size() == HexDigitCount(a)) return a;
    return std::nullopt;
}

// "\\", "\n" and "\r" decoded; none for any other escape.
std::optional<std::u16string> Unescape(std::u16string_view name) {
    std::u16string out;
    out.reserve(name.size());
    for (std::size_t i = 0; i < name.size(); ++i) {
        if (name[i] != u'\\') {
            out.push_back(name[i]);
            continue;
        }
        // Steps onto the character after the backslash; a backslash that ends the name has none,
        // and the whole name is refused.
        if (++i == name.size()) return std::nullopt;
        switch (name[i]) {
            case u'\\': out.push_back(u'\\'); break;
            case u'n': out.push_back(u'\n'); break;
            case u'r': out.push_back(u'\r'); break;
            default: return std::nullopt;
        }
    }
    return out;
}

// The one place where entries are built, so the rules on value length, digit case and non-empty
// names hold for all three line forms. `escaped` says whether the line began with a backslash.
std::optional<ChecksumLine> MakeEntry(std::u16string_view hex, std::optional<ChecksumAlgorithm> algorithm,
                                      std::u16string_view name, bool escaped) {
    const auto fits = ValueAlgorithm(hex, algorithm);
    if (!fits || name.empty()) return std::nullopt;
    ChecksumLine line;
    line.kind = ChecksumLineKind::Entry;
    line.entry.algorithm = *fits;
    line.entry.hex.assign(hex.begin(), hex.end());
    // Entries are compared member by member, so the digits are brought to one case here: "d41d" is
    // stored as "D41D".
    std::transform(line.entry.hex.begin(), line.entry.hex.end(), line.entry.hex.begin(), AsciiUpper);
    if (escaped) {
        auto decoded = Unescape(name);
        if (!decoded || decoded->empty()) return std::nullopt;
        line.entry.name = std::move(*decoded);
    } else {
        line.entry.name.assign(name.begin(), name.end());
    }
    return line;
}

// <ALG> (<name>) = <hex>; the name runs to the last ") = ", so it may hold one.
std::optional<ChecksumLine> ParseTagged(std::u16string_view line) {
    std::u16string_view s = TrimLeadingBlanks(line);
    // The backslash that marks an escaped name stands before the tag, not before the name, so it
    // comes off before the tags are tried.
    const bool escaped = !s.empty() && s.front() == u'\\';
    if (escaped) s.remove_prefix(1);
    for (const ListName& tag : kTags) {
        // The 2 is the length of " (", which must follow the tag directly. Tags are matched with
        // their case, unlike list file names.
        if (s.size() < tag.name.size() + 2 || s.substr(0, tag.name.size()) != tag.name ||
            s.substr(tag.name.size(), 2) != u" (")
            continue;
        const std::u16string_view rest = s.substr(tag.name.size() + 2);
        // For "MD5 (a) = b) = <hex>" the last ") = " is the one after b, which leaves "a) = b" as
        // the name.
        const std::size_t close = rest.rfind(u") = ");
        // No later tag could match here, since only one tag can stand before the same " (", so the
        // search ends.
        if (close == std::u16string_view::npos) return std::nullopt;
        return MakeEntry(TrimTrailingBlanks(rest.substr(close + 4)), tag.algorithm, rest.substr(0, close), escaped);
    }
    return std::nullopt;
}

// <hex> <' ' or '*'><name>, and the reversed BSD form <hex> <name>.
std::optional<ChecksumLine> ParseGnu(std::u16string_view line, std::optional<ChecksumAlgorithm> implied) {
    std::u16string_view s = TrimLeadingBlanks(line);
    const bool escaped = !s.empty() && s.front() == u'\\';
    if (escaped) s.remove_prefix(1);
    std::size_t digits = 0;
    while (digits < s.size() && IsHexDigit(s[digits])) ++digits;
    // At least one character must follow the blank, which is what lets name.front() be read below.
    if (digits == 0 || digits + 1 >= s.size() || !IsBlank(s[digits])) return std::nullopt;
    std::u16string_view name = s.substr(digits + 1);
    // One marker character at most is taken off, so further blanks stay in the name: three blanks
    // before "a" give " a". If nothing is left, MakeEntry refuses the line.
    if (name.front() == u' ' || name.front() == u'*') name.remove_prefix(1);
    return MakeEntry(s.substr(0, digits), implied, name, escaped);
}

// <name> <8 hex digits>: the value is the last blank-separated token, the
// blanks before it part of no name.
std::optional<ChecksumLine> ParseSfv(std::u16string_view line) {
    const std::u16string_view s = TrimTrailingBlanks(line);
    // Walks back to just after the last blank. In "a b.txt CBF43926" it stops at 8: the value
    // starts there, and the name is the 7 characters before the blank.
    std::size_t blank = s.size();
    while (blank > 0 && !IsBlank(s[blank - 1])) --blank;
    // A line of one token has no name, and `blank - 1` below would wrap.
    if (blank == 0) return std::nullopt;
    // This form has no escapes, so backslashes in the name stay as they are.
    return MakeEntry(s.substr(blank), ChecksumAlgorithm::Crc32, TrimTrailingBlanks(s.substr(0, blank - 1)), false);
}

}  // namespace

std::size_t HexDigitCount(ChecksumAlgorithm algorithm) {
    switch (algorithm) {
        case ChecksumAlgorithm::Crc32: return 8;
        case ChecksumAlgorithm::Md5: return 32;
        case ChecksumAlgorithm::Sha1: return 40;
        case ChecksumAlgorithm::Sha256: return 64;
        case ChecksumAlgorithm::Sha384: return 96;
        case ChecksumAlgorithm::Sha512: return 128;
    }
    // Reached only for a value outside the enumeration. No value has 0 digits, because
    // ValueAlgorithm refuses an empty one first.
    return 0;
}

std::optional<ChecksumAlgorithm> ChecksumListAlgorithm(std::u16string_view path) {
    // Only the part after the last separator counts, so a folder called "x.md5" does not make its
    // files lists.
    const std::size_t slash = path.find_last_of(u"\\/");
    const std::u16string_view name = slash == std::u16string_view::npos ? path : path.substr(slash + 1);
    for (const ListName& n : kListFileNames)
        if (EqualsIgnoringAsciiCase(name, n.name)) return n.algorithm;
    for (const ListName& e : kListExtensions)
        if (EndsWithIgnoringAsciiCase(name, e.name)) return e.algorithm;
    return std::nullopt;
}

std::u16string_view ChecksumListExtension(ChecksumAlgorithm algorithm) {
    for (const ListName& e : kListExtensions)
        if (e.algorithm == algorithm) return e.name;
    // Sha384 and Sha512 have no row in the table and get an empty view, which callers must expect.
    return {};
}

bool SameHexValue(std::u16string_view a, std::u16string_view b) { return EqualsIgnoringAsciiCase(a, b); }

ChecksumLine ParseChecksumLine(std::u16string_view line, std::optional<ChecksumAlgorithm> implied) {
    // The blank test comes first because front() needs a character. A "#" counts only as the very
    // first character; after a blank, the line goes on to the line forms.
    if (TrimLeadingBlanks(line).empty() || line.front() == u'#') return {};
    const bool readsSfv = !implied || *implied == ChecksumAlgorithm::Crc32;
    if (readsSfv && line.front() == u';') return {};
    // The tagged form goes before SFV, which would otherwise read "CRC32 (x) = CBF43926" as a file
    // named "CRC32 (x) =".
    if (auto tagged = ParseTagged(line)) return std::move(*tagged);
    // The GNU form is left out only when Crc32 is implied. There "12345678 CBF43926" is a file
    // named 12345678; with nothing implied, GNU reads it first, as the value 12345678 of a file
    // named CBF43926.
    if (!readsSfv || !implied) {
        if (auto gnu = ParseGnu(line, implied)) return std::move(*gnu);
    }
    if (readsSfv) {
        if (auto sfv = ParseSfv(line)) return std::move(*sfv);
    }
    return {ChecksumLineKind::Unrecognised, {}};
}

}  // namespace hv
