/*
 * Reads an expected hash from text and words the outcome of checking files against it.
 * ParseExpectedValue settles the digest's kind by the number of digits; the verdict functions then
 * fetch the value of that kind from a file's results and compare the two without regard to case. A
 * stopped file never counts as a match. Comparing two files is separate and needs no expected
 * value.
 */
#include "digest/ClipboardCheck.hpp"

#include "digest/HexText.hpp"

namespace hv {
namespace {

constexpr std::u16string_view kVerdictLabel = u"校验结果：";

bool IsBlank(char16_t c) { return c == u' ' || c == u'\t'; }
bool IsLineEnd(char16_t c) { return c == u'\r' || c == u'\n'; }
bool IsHexDigit(char16_t c) { return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F'); }

// Each byte of a digest is two hexadecimal digits, so 20 bytes of SHA-1 make 40. A run of another
// length, say 7 or 33, names no digest.
std::optional<DigestKind> KindOfLength(std::size_t digits) {
    switch (digits) {
        case 8: return DigestKind::Crc32;
        case 32: return DigestKind::Md5;
        case 40: return DigestKind::Sha1;
        case 64: return DigestKind::Sha256;
        default: return std::nullopt;
    }
}

// Strips line ends as well as blanks, so a text copied with its final line break still counts as
// one line.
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

// Changes only a to f, which is enough for hexadecimal digits and independent of the locale.
std::u16string Upper(std::u16string_view digits) {
    std::u16string upper(digits);
    for (char16_t& c : upper)
        if (c >= u'a' && c <= u'f') c = static_cast<char16_t>(c - u'a' + u'A');
    return upper;
}

bool SameDigits(std::u16string_view a, std::u16string_view b) { return a.size() == b.size() && Upper(a) == Upper(b); }

}  // namespace

std::optional<ExpectedValue> ParseExpectedValue(std::u16string_view text) {
    // The length is checked first, so a huge text is turned down without being scanned.
    if (text.size() > kExpectedValueMaxChars) return std::nullopt;
    text = Trimmed(text);
    // For "cbf43926  a.bin" the run is 8 digits, the kind is CRC32 and the kept value is
    // "CBF43926". In "cbf43926g" the run is also 8, but the character after it is no blank and the
    // text is refused.
    const std::size_t digits = HexRun(text);
    const std::optional<DigestKind> kind = KindOfLength(digits);
    if (!kind) return std::nullopt;
    std::u16string_view rest = text.substr(digits);
    if (!rest.empty()) {
        // Blanks, then a file name on the same line.
        if (!IsBlank(rest.front())) return std::nullopt;
        while (!rest.empty() && IsBlank(rest.front())) rest.remove_prefix(1);
        // The outer line ends are already trimmed, so one found here means a second line.
        for (char16_t c : rest)
            if (IsLineEnd(c)) return std::nullopt;
        // A second hash is not a file name: which of the two would be meant?
        std::u16string_view name = rest;
        // Checksum tools put an asterisk before the name of a file read in binary mode; it is not
        // part of the name.
        if (!name.empty() && name.front() == u'*') name.remove_prefix(1);
        const std::size_t run = HexRun(name);
        // Only a run that stands alone counts as a second hash: "deadbeef" is refused, while
        // "deadbeef.bin" passes as a name because a dot follows its 8 digits. The size test comes
        // first and keeps name[run] within the text.
        if (KindOfLength(run) && (run == name.size() || IsBlank(name[run]))) return std::nullopt;
    }
    return ExpectedValue{*kind, Upper(text.substr(0, digits))};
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

// The CRC32 is held as a number and becomes text here, so that every kind can be compared as
// digits; a value that was not had stays empty.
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
    // A stopped file is refused before its values are looked at, whatever they hold.
    if (values.stopped) return false;
    const std::optional<std::u16string> value = DigestValueOf(values, expected.kind);
    return value && SameDigits(*value, expected.digits);
}

std::optional<std::u16string> SingleFileVerdict(const FileValues& values, const ExpectedValue& expected) {
    // A stopped file gets no line at all, while a file without the wanted digest gets the line
    // saying it could not be read.
    if (values.stopped) return std::nullopt;
    const std::optional<std::u16string> value = DigestValueOf(values, expected.kind);
    if (!value) return std::u16string(kVerdictLabel) + u"无法读取文件，未能校验";
    return std::u16string(kVerdictLabel) + u"与剪贴板中的" + DigestNameInVerdict(expected.kind) +
           (SameDigits(*value, expected.digits) ? u"一致" : u"不一致");
}

std::optional<std::u16string> FolderFileVerdict(const FileValues& values, const ExpectedValue& expected) {
    // Past this test the digits are known to agree, so the call below can only give the line for a
    // match.
    if (!MatchesExpected(values, expected)) return std::nullopt;
    return SingleFileVerdict(values, expected);
}

std::u16string FolderVerdict(std::size_t matching, const ExpectedValue& expected) {
    const std::u16string name = DigestNameInVerdict(expected.kind);
    // No match has a sentence of its own; otherwise the count is written out, as in "共 3 个文件" for
    // 3.
    if (matching == 0) return std::u16string(kVerdictLabel) + u"没有文件与剪贴板中的" + name + u"一致";
    const std::string count = std::to_string(matching);
    // Decimal digits are plain ASCII, so widening them one by one gives correct UTF-16.
    return std::u16string(kVerdictLabel) + u"共 " + std::u16string(count.begin(), count.end()) + u" 个文件与剪贴板中的" +
           name + u"一致";
}

std::u16string CompareVerdict(const FileValues& first, const FileValues& second) {
    constexpr std::u16string_view kLabel = u"比较结果：";
    // An MD5 on both sides is the sign that both files were read; without it, values missing on
    // both sides would pass for equality.
    if (!first.md5 || !second.md5 || first.stopped || second.stopped)
        return std::u16string(kLabel) + u"无法比较，文件无法读取";
    bool same = true;
    // A value absent from either file is passed over and is no difference. One unequal pair
    // settles the result, since nothing sets same back to true.
    const auto compare = [&](const auto& a, const auto& b) {
        if (a && b && *a != *b) same = false;
    };
    compare(first.size, second.size);
    compare(first.crc32, second.crc32);
    compare(first.sha1, second.sha1);
    compare(first.md5, second.md5);
    compare(first.sha256, second.sha256);
    return std::u16string(kLabel) + (same ? u"两个文件相同" : u"两个文件不同");
}

}  // namespace hv
