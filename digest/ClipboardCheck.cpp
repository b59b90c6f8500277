#include "digest/ClipboardCheck.hpp"

#include <algorithm>
#include <array>

#include "digest/HexText.hpp"
#include "runtime/NumberText.hpp"

namespace hv {
namespace {

constexpr std::u16string_view kVerdictLabel = u"校验结果：";
constexpr std::u16string_view kNotChecked = u"校验结果：未校验，";

// Blanks as pages and editors put them around a value: no-break and
// ideographic spaces, and the byte-order mark an editor leaves in front.
bool IsBlank(char16_t c) {
    return c == u' ' || c == u'\t' || c == u'\u00A0' || c == u'\u2007' || c == u'\u202F' || c == u'\u3000' ||
           c == u'\u200B' || c == u'\uFEFF';
}
bool IsLineEnd(char16_t c) { return c == u'\r' || c == u'\n'; }
bool IsHexDigit(char16_t c) { return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F'); }

std::u16string_view Trimmed(std::u16string_view text) {
    const auto outside = [](char16_t c) { return IsBlank(c) || IsLineEnd(c); };
    while (!text.empty() && outside(text.front())) text.remove_prefix(1);
    while (!text.empty() && outside(text.back())) text.remove_suffix(1);
    return text;
}

// The leading run of hexadecimal digits of `text`.
std::size_t HexRun(std::u16string_view text) {
    std::size_t n = 0;
    while (n < text.size() && IsHexDigit(text[n])) ++n;
    return n;
}

std::u16string Upper(std::u16string_view digits) {
    std::u16string upper(digits);
    for (char16_t& c : upper)
        if (c >= u'a' && c <= u'f') c = static_cast<char16_t>(c - u'a' + u'A');
    return upper;
}

bool SameDigits(std::u16string_view a, std::u16string_view b) { return a.size() == b.size() && Upper(a) == Upper(b); }

std::size_t DigitsOf(DigestKind kind) {
    switch (kind) {
        case DigestKind::Crc32: return 8;
        case DigestKind::Md5: return 32;
        case DigestKind::Sha1: return 40;
        case DigestKind::Sha256: return 64;
        case DigestKind::Sha384: return 96;
        case DigestKind::Sha512: return 128;
    }
    return 0;
}

// What a label or a tag names: a digest, or a checksum of no named kind.
struct LabelRead {
    std::optional<DigestKind> kind;  // none: the number of digits decides
};

// "SHA-256", "sha1", "MD5值", "CRC32值 ", "校验码", "SHA256 checksum": none
// for a label that names no hash ("文件大小", "Size").
std::optional<LabelRead> ReadLabel(std::u16string_view label, bool generalAllowed) {
    std::u16string key;
    for (char16_t c : label) {
        if (IsBlank(c) || c == u'-' || c == u'_') continue;
        key += (c >= u'A' && c <= u'Z') ? static_cast<char16_t>(c - u'A' + u'a') : c;
    }
    // The words that call a value a checksum, after a digest's name or alone.
    static constexpr std::array<std::u16string_view, 17> kCheckWords = {
        u"校验码", u"校验值", u"校验和", u"校驗碼", u"校驗值", u"校驗和", u"哈希值", u"雜湊值", u"散列值",
        u"checksum", u"digest", u"hash", u"sum", u"值", u"码", u"碼", u"哈希"};
    bool worded = false;
    for (std::u16string_view word : kCheckWords) {
        if (key.size() >= word.size() && std::u16string_view(key).substr(key.size() - word.size()) == word) {
            key.resize(key.size() - word.size());
            worded = true;
            break;
        }
    }
    if (key.empty()) {
        if (worded && generalAllowed) return LabelRead{};
        return std::nullopt;
    }
    static constexpr std::array<std::pair<std::u16string_view, DigestKind>, 7> kNames = {{
        {u"crc32", DigestKind::Crc32}, {u"crc", DigestKind::Crc32}, {u"md5", DigestKind::Md5},
        {u"sha1", DigestKind::Sha1}, {u"sha256", DigestKind::Sha256}, {u"sha384", DigestKind::Sha384},
        {u"sha512", DigestKind::Sha512}}};
    for (const auto& [name, kind] : kNames)
        if (key == name) return LabelRead{kind};
    return std::nullopt;
}

enum class LineKind { Blank, Value, Unusable, Ordinary };

struct LineRead {
    LineKind kind = LineKind::Ordinary;
    ExpectedValue value{DigestKind::Md5, {}, {}};
    std::u16string unusable;
    bool aloneOnly = false;  // a bare value, a GNU or an SFV line
};

LineRead Ordinary() { return {}; }

LineRead Unusable(std::u16string why) {
    LineRead read;
    read.kind = LineKind::Unusable;
    read.unusable = std::u16string(kNotChecked) + why;
    return read;
}

LineRead ValueRead(DigestKind kind, std::u16string_view digits, bool aloneOnly = false) {
    LineRead read;
    read.kind = LineKind::Value;
    read.value = ExpectedValue{kind, Upper(digits), {}};
    read.aloneOnly = aloneOnly;
    return read;
}

// The value after a label or a tag: hex digits, then the line's end or
// blanks and anything (a name, a size) after them.
LineRead LabelledValue(const LabelRead& label, std::u16string_view value) {
    value = Trimmed(value);
    const std::size_t digits = HexRun(value);
    if (digits == 0 || (digits < value.size() && !IsBlank(value[digits]))) return Ordinary();
    const std::u16string count = Decimal(digits);
    if (label.kind) {
        if (digits != DigitsOf(*label.kind))
            return Unusable(u"剪贴板中的" + DigestNameInVerdict(*label.kind) + u"应有 " + Decimal(DigitsOf(*label.kind)) +
                            u" 位，这里有 " + count + u" 位");
        return ValueRead(*label.kind, value.substr(0, digits));
    }
    const std::optional<DigestKind> kind = DigestKindOfLength(digits);
    if (!kind) return Unusable(u"剪贴板中的值有 " + count + u" 位，没有这种长度的校验值");
    return ValueRead(*kind, value.substr(0, digits));
}

// SHA256 (name) = <hex>, with or without blanks around the brackets and "=".
std::optional<LineRead> TaggedLine(std::u16string_view line) {
    const std::size_t open = line.find(u'(');
    const std::size_t equals = line.rfind(u'=');
    if (open == std::u16string_view::npos || equals == std::u16string_view::npos || equals < open) return std::nullopt;
    const std::optional<LabelRead> tag = ReadLabel(line.substr(0, open), false);
    if (!tag) return std::nullopt;
    const std::u16string_view named = Trimmed(line.substr(open, equals - open));
    if (named.size() < 3 || named.back() != u')') return std::nullopt;
    return LabelledValue(*tag, line.substr(equals + 1));
}

// MD5: <hex>, SHA-256：<hex>, sha1 = <hex>.
std::optional<LineRead> LabelledLine(std::u16string_view line) {
    const std::size_t separator = line.find_first_of(u":：=＝");
    if (separator == std::u16string_view::npos) return std::nullopt;
    const std::optional<LabelRead> label = ReadLabel(line.substr(0, separator), true);
    if (!label) return std::nullopt;
    return LabelledValue(*label, line.substr(separator + 1));
}

// <hex>, or <hex> blanks and a file name, as a line copied from a list.
std::optional<LineRead> BareOrGnuLine(std::u16string_view line) {
    const std::size_t digits = HexRun(line);
    const std::optional<DigestKind> kind = DigestKindOfLength(digits);
    if (!kind) return std::nullopt;
    std::u16string_view rest = line.substr(digits);
    if (!rest.empty()) {
        if (!IsBlank(rest.front())) return std::nullopt;
        while (!rest.empty() && IsBlank(rest.front())) rest.remove_prefix(1);
        // A second hash is not a file name: which of the two would be meant?
        std::u16string_view name = rest;
        if (!name.empty() && name.front() == u'*') name.remove_prefix(1);
        const std::size_t run = HexRun(name);
        if (DigestKindOfLength(run) && (run == name.size() || IsBlank(name[run]))) return std::nullopt;
    }
    return ValueRead(*kind, line.substr(0, digits), true);
}

// name.ext <8 hex>: the name must look like a file's, or any sentence
// ending in eight hex digits would be taken for one.
std::optional<LineRead> SfvLine(std::u16string_view line) {
    if (line.size() < 10 || line.front() == u';') return std::nullopt;
    const std::u16string_view digits = line.substr(line.size() - 8);
    if (HexRun(digits) != 8 || !IsBlank(line[line.size() - 9])) return std::nullopt;
    const std::u16string_view name = Trimmed(line.substr(0, line.size() - 9));
    if (name.empty() || name.find(u'.') == std::u16string_view::npos) return std::nullopt;
    return ValueRead(DigestKind::Crc32, digits, true);
}

LineRead ReadLine(std::u16string_view line) {
    line = Trimmed(line);
    if (line.empty()) {
        LineRead blank;
        blank.kind = LineKind::Blank;
        return blank;
    }
    if (auto tagged = TaggedLine(line)) return *tagged;
    if (auto labelled = LabelledLine(line)) return *labelled;
    if (auto bare = BareOrGnuLine(line)) return *bare;
    if (auto sfv = SfvLine(line)) return *sfv;
    return Ordinary();
}

std::u16string Within(const ExpectedValue& expected) {
    return expected.source.empty() ? std::u16string(u"剪贴板中的") : u" " + expected.source + u" 中的";
}

std::u16string SameOrNot(std::u16string_view within, DigestKind kind, bool same) {
    return std::u16string(kVerdictLabel) + u"与" + std::u16string(within) + DigestNameInVerdict(kind) +
           (same ? u"一致" : u"不一致");
}

}  // namespace

DigestKinds ExpectedValues::Kinds() const {
    DigestKinds kinds;
    for (const ExpectedValue& value : values) kinds.Add(value.kind);
    return kinds;
}

std::optional<DigestKind> DigestKindOfLength(std::size_t digits) {
    switch (digits) {
        case 8: return DigestKind::Crc32;
        case 32: return DigestKind::Md5;
        case 40: return DigestKind::Sha1;
        case 64: return DigestKind::Sha256;
        case 96: return DigestKind::Sha384;
        case 128: return DigestKind::Sha512;
        default: return std::nullopt;
    }
}

ExpectedValues ParseExpectedValues(std::u16string_view text) {
    if (text.size() > kExpectedValueMaxChars) return {};
    std::vector<LineRead> lines;
    while (!text.empty()) {
        const std::size_t end = text.find(u'\n');
        const LineRead line = ReadLine(text.substr(0, end));
        if (line.kind == LineKind::Ordinary) return {};
        if (line.kind != LineKind::Blank) lines.push_back(line);
        if (end == std::u16string_view::npos) break;
        text.remove_prefix(end + 1);
    }
    // A bare value or a list's line is one value alone; among others it is
    // a list of files, or a text of another kind.
    if (lines.size() > 1 && std::any_of(lines.begin(), lines.end(), [](const LineRead& l) { return l.aloneOnly; }))
        return {};
    ExpectedValues found;
    for (const LineRead& line : lines) {
        if (line.kind == LineKind::Unusable) return ExpectedValues{{}, line.unusable};
        const auto same = std::find_if(found.values.begin(), found.values.end(),
                                       [&](const ExpectedValue& v) { return v.kind == line.value.kind; });
        if (same == found.values.end()) {
            found.values.push_back(line.value);
        } else if (same->digits != line.value.digits) {
            return ExpectedValues{{}, std::u16string(kNotChecked) + u"剪贴板中有两个不同的" +
                                          DigestNameInVerdict(line.value.kind)};
        }
    }
    return found;
}

std::optional<std::uint32_t> CrcInName(std::u16string_view path) {
    const std::size_t slash = path.find_last_of(u"\\/");
    const std::u16string_view name = slash == std::u16string_view::npos ? path : path.substr(slash + 1);
    std::optional<std::uint32_t> crc;
    for (std::size_t i = 0; i + 10 <= name.size(); ++i) {
        const char16_t open = name[i];
        const char16_t close = open == u'[' ? u']' : open == u'(' ? u')' : u'\0';
        if (close == u'\0' || name[i + 9] != close || HexRun(name.substr(i + 1, 8)) != 8) continue;
        std::uint32_t value = 0;
        for (char16_t c : name.substr(i + 1, 8)) {
            const unsigned digit = c <= u'9' ? c - u'0' : (c | 0x20) - u'a' + 10;
            value = value << 4 | digit;
        }
        crc = value;
    }
    return crc;
}

std::u16string DigestNameInVerdict(DigestKind kind) {
    switch (kind) {
        case DigestKind::Crc32: return u"CRC32值";
        case DigestKind::Md5: return u"MD5值";
        case DigestKind::Sha1: return u"SHA1值";
        case DigestKind::Sha256: return u"SHA256值";
        case DigestKind::Sha384: return u"SHA384值";
        case DigestKind::Sha512: return u"SHA512值";
    }
    return {};
}

const std::optional<std::u16string> DigestValueOf(const FileValues& values, DigestKind kind) {
    switch (kind) {
        case DigestKind::Crc32:
            if (values.crc32) return Crc32Text(*values.crc32);
            return std::nullopt;
        case DigestKind::Md5: return values.md5;
        case DigestKind::Sha1: return values.sha1;
        case DigestKind::Sha256: return values.sha256;
        case DigestKind::Sha384: return values.sha384;
        case DigestKind::Sha512: return values.sha512;
    }
    return std::nullopt;
}

bool MatchesExpected(const FileValues& values, const ExpectedValue& expected) {
    if (values.stopped) return false;
    const std::optional<std::u16string> value = DigestValueOf(values, expected.kind);
    return value && SameDigits(*value, expected.digits);
}

std::optional<std::u16string> SingleFileVerdict(const FileValues& values, const ExpectedValue& expected) {
    if (values.stopped) return std::nullopt;
    const std::optional<std::u16string> value = DigestValueOf(values, expected.kind);
    if (!value) return std::u16string(kVerdictLabel) + u"无法读取文件，未能校验";
    return SameOrNot(Within(expected), expected.kind, SameDigits(*value, expected.digits));
}

std::vector<std::u16string> SingleFileVerdicts(const FileValues& values, const ExpectedValues& expected) {
    if (expected.unusable) return {*expected.unusable};
    std::vector<std::u16string> lines;
    for (const ExpectedValue& value : expected.values) {
        std::optional<std::u16string> line = SingleFileVerdict(values, value);
        // A file that could not be read says so once, whatever it was to be checked against.
        if (line && std::find(lines.begin(), lines.end(), *line) == lines.end()) lines.push_back(std::move(*line));
    }
    return lines;
}

std::optional<std::u16string> NameCrcVerdict(const FileValues& values) {
    const std::optional<std::uint32_t> named = CrcInName(values.path);
    if (!named || !values.crc32 || values.stopped) return std::nullopt;
    return SameOrNot(u"文件名中的", DigestKind::Crc32, *named == *values.crc32);
}

std::optional<std::u16string> FolderFileVerdict(const FileValues& values, const ExpectedValue& expected) {
    if (!MatchesExpected(values, expected)) return std::nullopt;
    return SingleFileVerdict(values, expected);
}

std::u16string FolderVerdict(std::size_t matching, const ExpectedValue& expected) {
    const std::u16string name = DigestNameInVerdict(expected.kind);
    if (matching == 0) return std::u16string(kVerdictLabel) + u"没有文件与" + Within(expected) + name + u"一致";
    return std::u16string(kVerdictLabel) + u"共 " + Decimal(matching) + u" 个文件与" + Within(expected) + name +
           u"一致";
}

std::u16string FolderNameCrcVerdict(std::size_t same, std::size_t different) {
    return std::u16string(kVerdictLabel) + u"文件名中带CRC32值的文件，" + Decimal(same) + u" 个一致，" +
           Decimal(different) + u" 个不一致";
}

std::u16string CompareVerdict(const FileValues& first, const FileValues& second) {
    constexpr std::u16string_view kLabel = u"比较结果：";
    if (!first.md5 || !second.md5 || first.stopped || second.stopped)
        return std::u16string(kLabel) + u"无法比较，文件无法读取";
    bool same = true;
    const auto compare = [&](const auto& a, const auto& b) {
        if (a && b && *a != *b) same = false;
    };
    compare(first.size, second.size);
    compare(first.crc32, second.crc32);
    compare(first.sha1, second.sha1);
    compare(first.md5, second.md5);
    compare(first.sha256, second.sha256);
    compare(first.sha384, second.sha384);
    compare(first.sha512, second.sha512);
    return std::u16string(kLabel) + (same ? u"两个文件相同" : u"两个文件不同");
}

}  // namespace hv
