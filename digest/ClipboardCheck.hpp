#pragma once
// Checking against a hash the user has: which text on the clipboard holds
// expected values, the value a file's name carries, and the lines that give
// the verdict, in a file's block, after a folder report and after a
// comparison of two files.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "digest/ReportBlock.hpp"

namespace hv {

struct ExpectedValue {
    DigestKind kind;
    std::u16string digits;  // upper-case
    // Where the value was found, as the verdict names it: empty for the
    // clipboard, else the name of the list beside the file.
    std::u16string source;
    friend bool operator==(const ExpectedValue&, const ExpectedValue&) = default;
};

// What a clipboard text gives to check against: its values, one per digest
// in the text's order, or the line saying why a text plainly meant as a hash
// cannot be used. Neither for ordinary text.
struct ExpectedValues {
    std::vector<ExpectedValue> values;
    std::optional<std::u16string> unusable;
    bool Any() const { return !values.empty() || unusable.has_value(); }
    DigestKinds Kinds() const;
};

// The longest clipboard text that can still hold expected values: a few
// labelled lines, or one line of a list with a long file name. Longer text
// is no expected value unread.
inline constexpr std::size_t kExpectedValueMaxChars = 128 + 1024 + 32768;

// The number of digits names the digest: 8 CRC32, 32 MD5, 40 SHA1, 64
// SHA-256, 96 SHA-384, 128 SHA-512.
std::optional<DigestKind> DigestKindOfLength(std::size_t digits);

// Reads the values in `text`. Blanks (no-break spaces among them) and line
// ends around each line do not count. Every other line must be one of:
//   labelled  MD5: <hex>, SHA-256：<hex>, sha1 = <hex>, 校验码：<hex>,
//             SHA1值   ：<hex> (either colon, "=", either script; a label
//             that names no digest takes it from the number of digits)
//   tagged    SHA256 (name) = <hex>, MD5(name)= <hex>
// or, as the only line, a bare value, a GNU line (<hex>  name) or an SFV
// line (name.ext <8 hex>). One line of any other kind makes the whole text
// ordinary. A label or tag with a value no digest of its kind has, or two
// different values of one digest, leave the text unusable.
ExpectedValues ParseExpectedValues(std::u16string_view text);

// The CRC32 a release names its file with: eight hex digits in brackets,
// "[BC5B1138]" or "(BC5B1138)", in the last component of `path` (the last
// such group when there are several).
std::optional<std::uint32_t> CrcInName(std::u16string_view path);

// "SHA1值", the digest's name in the verdict lines.
std::u16string DigestNameInVerdict(DigestKind kind);

// The value `values` holds for `kind`, if it was had.
const std::optional<std::u16string> DigestValueOf(const FileValues& values, DigestKind kind);

// Whether `values` holds `expected`'s digest and it is the same, case aside.
bool MatchesExpected(const FileValues& values, const ExpectedValue& expected);

// The verdict line of a single file's block: same or not, or that the file
// could not be read. A stopped file gets none: it was not read to its end.
std::optional<std::u16string> SingleFileVerdict(const FileValues& values, const ExpectedValue& expected);

// The verdict lines of a single file's block for all of `expected`: one a
// value, the unusable line alone, or one line for a file that could not be
// read.
std::vector<std::u16string> SingleFileVerdicts(const FileValues& values, const ExpectedValues& expected);

// The verdict against the CRC32 in the file's name, when it has one and the
// file was read.
std::optional<std::u16string> NameCrcVerdict(const FileValues& values);

// In a folder report only a file that matches gets a verdict line.
std::optional<std::u16string> FolderFileVerdict(const FileValues& values, const ExpectedValue& expected);

// After the last block of a folder report: how many of its files matched.
std::u16string FolderVerdict(std::size_t matching, const ExpectedValue& expected);

// After the last block of a folder report: how the files whose names carry
// a CRC32 fared.
std::u16string FolderNameCrcVerdict(std::size_t same, std::size_t different);

// After the compare command's two reports: the files are the same when both
// have an MD5 and every value both carry is equal; unreadable when either
// has no MD5.
std::u16string CompareVerdict(const FileValues& first, const FileValues& second);

}  // namespace hv
