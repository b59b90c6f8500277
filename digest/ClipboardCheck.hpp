#pragma once
// Checking against a hash the user copied: which text on the clipboard is
// an expected value, and the lines that give the verdict, in a file's block,
// after a folder report and after a comparison of two files.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "digest/ReportBlock.hpp"

namespace hv {

struct ExpectedValue {
    DigestKind kind;
    std::u16string digits;  // upper-case
};

// The longest clipboard text that can still be an expected value: 64 digits,
// blanks and a file name. Longer text is no expected value unread.
inline constexpr std::size_t kExpectedValueMaxChars = 64 + 1024 + 32768;

// An expected value is one hexadecimal string of 8, 32, 40 or 64 digits
// (either case), optionally followed on its line by blanks and a file name,
// as a line copied from a checksum list; blanks, tabs and line ends around
// it do not count. The number of digits names the digest. Anything else (a
// second line, a second hash, other text) is none.
std::optional<ExpectedValue> ParseExpectedValue(std::u16string_view text);

// "SHA1值", the digest's name in the verdict lines.
std::u16string DigestNameInVerdict(DigestKind kind);

// The value `values` holds for `kind`, if it was had.
const std::optional<std::u16string> DigestValueOf(const FileValues& values, DigestKind kind);

// Whether `values` holds `expected`'s digest and it is the same, case aside.
bool MatchesExpected(const FileValues& values, const ExpectedValue& expected);

// The verdict line of a single file's block: same or not, or that the file
// could not be read. A stopped file gets none: it was not read to its end.
std::optional<std::u16string> SingleFileVerdict(const FileValues& values, const ExpectedValue& expected);

// In a folder report only a file that matches gets a verdict line.
std::optional<std::u16string> FolderFileVerdict(const FileValues& values, const ExpectedValue& expected);

// After the last block of a folder report: how many of its files matched.
std::u16string FolderVerdict(std::size_t matching, const ExpectedValue& expected);

// After the compare command's two reports: the files are the same when both
// have an MD5 and every value both carry is equal; unreadable when either
// has no MD5.
std::u16string CompareVerdict(const FileValues& first, const FileValues& second);

}  // namespace hv
