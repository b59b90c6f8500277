#include "digest/checksums/ChecksumList.hpp"

#include <algorithm>
#include <array>

namespace hv {
namespace {

char16_t AsciiUpper(char16_t c) { return c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - u'a' + u'A') : c; }

bool EqualsIgnoringAsciiCase(std::u16string_view a, std::u16string_view b) {
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char16_t x, char16_t y) { return AsciiUpper(x) == AsciiUpper(y); });
}

bool EndsWithIgnoringAsciiCase(std::u16string_view text, std::u16string_view tail) {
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

bool StartsWithIgnoringAsciiCase(std::u16string_view text, std::u16string_view head) {
    return text.size() >= head.size() && EqualsIgnoringAsciiCase(text.substr(0, head.size()), head);
}

bool IsTagCharacter(char16_t c) {
    return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9') || c == u'-';
}

constexpr std::optional<ChecksumAlgorithm> kNoAlgorithm;

struct ListName {
    std::u16string_view text;
    std::optional<ChecksumAlgorithm> algorithm;
    bool onlyWhenItHoldsLines = false;
    std::u16string_view unreadFormat = {};
};

constexpr ListName kListFileNames[] = {
    {u"MD5SUMS", ChecksumAlgorithm::Md5},
    {u"SHA1SUMS", ChecksumAlgorithm::Sha1},
    {u"SHA256SUMS", ChecksumAlgorithm::Sha256},
    {u"SHA384SUMS", ChecksumAlgorithm::Sha384},
    {u"SHA512SUMS", ChecksumAlgorithm::Sha512},
    {u"md5sum.txt", ChecksumAlgorithm::Md5, true},
    {u"sha256sum.txt", ChecksumAlgorithm::Sha256, true},
    {u"sha256sums.txt", ChecksumAlgorithm::Sha256, true},
    {u"SHA256SUMS.txt", ChecksumAlgorithm::Sha256, true},
    {u"SHASUMS256.txt", ChecksumAlgorithm::Sha256, true},
    {u"CHECKSUMS", kNoAlgorithm, true},
    {u"checksums.txt", kNoAlgorithm, true},
    {u"B2SUMS", kNoAlgorithm, false, u"BLAKE2"},
    {u"B3SUMS", kNoAlgorithm, false, u"BLAKE3"},
};

// The first of these a name ends with says what it is.
constexpr ListName kListEndings[] = {
    {u".md5", ChecksumAlgorithm::Md5},
    {u".sha1", ChecksumAlgorithm::Sha1},
    {u".sha256", ChecksumAlgorithm::Sha256},
    {u".sha384", ChecksumAlgorithm::Sha384},
    {u".sha512", ChecksumAlgorithm::Sha512},
    {u".sfv", ChecksumAlgorithm::Crc32},
    {u".md5sum", ChecksumAlgorithm::Md5, true},
    {u".md5sums", ChecksumAlgorithm::Md5, true},
    {u".sha1sum", ChecksumAlgorithm::Sha1, true},
    {u".sha256sum", ChecksumAlgorithm::Sha256, true},
    {u".sha512sum", ChecksumAlgorithm::Sha512, true},
    {u"_checksums.txt", kNoAlgorithm, true},
    {u"-CHECKSUM", kNoAlgorithm, true},
};

constexpr ListName kListBeginnings[] = {
    {u"CHECKSUM.SHA256-", ChecksumAlgorithm::Sha256, true},
    {u"CHECKSUM.SHA512-", ChecksumAlgorithm::Sha512, true},
};

struct Tag {
    std::u16string_view name;
    ChecksumAlgorithm algorithm;
};

// As tools write them, in this case only.
constexpr Tag kTags[] = {
    {u"MD5", ChecksumAlgorithm::Md5},         {u"SHA1", ChecksumAlgorithm::Sha1},
    {u"SHA-1", ChecksumAlgorithm::Sha1},      {u"SHA256", ChecksumAlgorithm::Sha256},
    {u"SHA-256", ChecksumAlgorithm::Sha256},  {u"SHA2-256", ChecksumAlgorithm::Sha256},
    {u"SHA384", ChecksumAlgorithm::Sha384},   {u"SHA-384", ChecksumAlgorithm::Sha384},
    {u"SHA2-384", ChecksumAlgorithm::Sha384}, {u"SHA512", ChecksumAlgorithm::Sha512},
    {u"SHA-512", ChecksumAlgorithm::Sha512},  {u"SHA2-512", ChecksumAlgorithm::Sha512},
    {u"CRC32", ChecksumAlgorithm::Crc32},
};

constexpr ChecksumAlgorithm kAllAlgorithms[] = {ChecksumAlgorithm::Crc32,  ChecksumAlgorithm::Md5,
                                                ChecksumAlgorithm::Sha1,   ChecksumAlgorithm::Sha256,
                                                ChecksumAlgorithm::Sha384, ChecksumAlgorithm::Sha512};

// The longest tag of a format not read that is named as written.
constexpr std::size_t kMaxUnreadTag = 20;

// The algorithm `hex` is a value of: all hexadecimal digits, as many as
// `algorithm` has, or, with none known, as many as any algorithm has.
std::optional<ChecksumAlgorithm> ValueAlgorithm(std::u16string_view hex, std::optional<ChecksumAlgorithm> algorithm) {
    if (hex.empty() || !std::all_of(hex.begin(), hex.end(), IsHexDigit)) return std::nullopt;
    if (algorithm) {
        if (hex.size() == HexDigitCount(*algorithm)) return algorithm;
        return std::nullopt;
    }
    for (const ChecksumAlgorithm a : kAllAlgorithms)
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

std::optional<ChecksumLine> MakeEntry(std::u16string_view hex, std::optional<ChecksumAlgorithm> algorithm,
                                      std::u16string_view name, bool escaped) {
    const auto fits = ValueAlgorithm(hex, algorithm);
    if (!fits || name.empty()) return std::nullopt;
    ChecksumLine line;
    line.kind = ChecksumLineKind::Entry;
    line.entry.algorithm = *fits;
    line.entry.hex.assign(hex.begin(), hex.end());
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

ChecksumLine UnreadLine(std::u16string format) {
    ChecksumLine line{ChecksumLineKind::Unread, {}, {}};
    line.format = std::move(format);
    return line;
}

// <ALG> (<name>) = <hex>, padded "<ALG>   (<name>) = <hex>", and OpenSSL's
// "<ALG>(<name>)= <hex>". The value is the last token after an "=", so the
// name may hold ") = ". A tag of a format not read, in capitals, makes the
// line an Unread one of that format.
std::optional<ChecksumLine> ParseTagged(std::u16string_view line) {
    std::u16string_view s = TrimLeadingBlanks(line);
    const bool escaped = !s.empty() && s.front() == u'\\';
    if (escaped) s.remove_prefix(1);
    std::size_t tagEnd = 0;
    while (tagEnd < s.size() && IsTagCharacter(s[tagEnd])) ++tagEnd;
    std::size_t open = tagEnd;
    while (open < s.size() && s[open] == u' ') ++open;
    if (tagEnd == 0 || open == s.size() || s[open] != u'(') return std::nullopt;
    const std::u16string_view tag = s.substr(0, tagEnd);
    const std::u16string_view rest = TrimTrailingBlanks(s.substr(open + 1));
    const std::size_t equals = rest.rfind(u'=');
    if (equals == std::u16string_view::npos || equals + 1 == rest.size() || rest[equals + 1] != u' ')
        return std::nullopt;
    const std::u16string_view hex = rest.substr(equals + 2);
    std::u16string_view name = rest.substr(0, equals);
    if (name.ends_with(u' ')) name.remove_suffix(1);
    if (!name.ends_with(u')')) return std::nullopt;
    name.remove_suffix(1);
    for (const Tag& known : kTags)
        if (tag == known.name) return MakeEntry(hex, known.algorithm, name, escaped);
    // Capitals, and not a value itself (a GNU line's, before a name in brackets).
    const bool capitals = tag.front() >= u'A' && tag.front() <= u'Z' &&
                          std::none_of(tag.begin(), tag.end(), [](char16_t c) { return c >= u'a' && c <= u'z'; }) &&
                          !std::all_of(tag.begin(), tag.end(), IsHexDigit);
    const bool blake = StartsWithIgnoringAsciiCase(tag, u"BLAKE2") || StartsWithIgnoringAsciiCase(tag, u"BLAKE3");
    if ((!capitals && !blake) || tag.size() > kMaxUnreadTag || name.empty() || hex.empty() ||
        !std::all_of(hex.begin(), hex.end(), IsHexDigit))
        return std::nullopt;
    if (blake) return UnreadLine(std::u16string(tag.substr(0, 6)));
    return UnreadLine(std::u16string(tag));
}

// <hex> <' ' or '*'><name>, or <hex> <name> where the list's form says so.
std::optional<ChecksumLine> ParseGnu(std::u16string_view line, std::optional<ChecksumAlgorithm> implied,
                                     GnuLineForm& form) {
    std::u16string_view s = TrimLeadingBlanks(line);
    const bool escaped = !s.empty() && s.front() == u'\\';
    if (escaped) s.remove_prefix(1);
    std::size_t digits = 0;
    while (digits < s.size() && IsHexDigit(s[digits])) ++digits;
    if (digits == 0 || digits + 1 >= s.size() || !IsBlank(s[digits])) return std::nullopt;
    std::u16string_view name = s.substr(digits + 1);
    const bool marked = name.front() == u' ' || name.front() == u'*';
    GnuLineForm decided = form;
    if (!marked) {
        if (form == GnuLineForm::Marked) return std::nullopt;
        decided = GnuLineForm::OneBlank;
    } else if (form != GnuLineForm::OneBlank) {
        decided = GnuLineForm::Marked;
        name.remove_prefix(1);
    }
    auto entry = MakeEntry(s.substr(0, digits), implied, name, escaped);
    if (entry) form = decided;
    return entry;
}

// A hashdeep list's header ("%%%% HASHDEEP-1.0", "%%%% size,md5,...").
bool IsHashdeepHeader(std::u16string_view line) { return line.starts_with(u"%%%%"); }

// <name> <8 hex digits>: the value is the last blank-separated token, the
// blanks before it part of no name.
std::optional<ChecksumLine> ParseSfv(std::u16string_view line) {
    const std::u16string_view s = TrimTrailingBlanks(line);
    std::size_t blank = s.size();
    while (blank > 0 && !IsBlank(s[blank - 1])) --blank;
    if (blank == 0) return std::nullopt;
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
    return 0;
}

std::optional<ChecksumListName> ChecksumListNameOf(std::u16string_view path) {
    const std::size_t slash = path.find_last_of(u"\\/");
    const std::u16string_view name = slash == std::u16string_view::npos ? path : path.substr(slash + 1);
    const auto named = [](const ListName& n) {
        return ChecksumListName{n.algorithm, n.onlyWhenItHoldsLines, n.unreadFormat};
    };
    for (const ListName& n : kListFileNames)
        if (EqualsIgnoringAsciiCase(name, n.text)) return named(n);
    for (const ListName& n : kListEndings)
        if (EndsWithIgnoringAsciiCase(name, n.text)) return named(n);
    for (const ListName& n : kListBeginnings)
        if (name.size() > n.text.size() && StartsWithIgnoringAsciiCase(name, n.text)) return named(n);
    return std::nullopt;
}

std::optional<ChecksumAlgorithm> ChecksumListAlgorithm(std::u16string_view path) {
    const auto name = ChecksumListNameOf(path);
    return name ? name->algorithm : std::nullopt;
}

std::u16string_view ChecksumListExtension(ChecksumAlgorithm algorithm) {
    for (const ListName& e : kListEndings)
        if (e.algorithm == algorithm && !e.onlyWhenItHoldsLines) return e.text;
    return {};
}

bool SameHexValue(std::u16string_view a, std::u16string_view b) { return EqualsIgnoringAsciiCase(a, b); }

ChecksumLine ParseChecksumLine(std::u16string_view line, std::optional<ChecksumAlgorithm> implied, GnuLineForm& form) {
    if (TrimLeadingBlanks(line).empty() || line.front() == u'#') return {};
    if (IsHashdeepHeader(line)) return UnreadLine(u"hashdeep");
    const bool readsSfv = !implied || *implied == ChecksumAlgorithm::Crc32;
    if (readsSfv && line.front() == u';') return {};
    if (auto tagged = ParseTagged(line)) return std::move(*tagged);
    if (!readsSfv || !implied) {
        if (auto gnu = ParseGnu(line, implied, form)) return std::move(*gnu);
    }
    if (readsSfv) {
        if (auto sfv = ParseSfv(line)) return std::move(*sfv);
    }
    return {ChecksumLineKind::Unrecognised, {}, {}};
}

}  // namespace hv
