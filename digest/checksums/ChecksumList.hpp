#pragma once
// Checksum lists as other tools publish them: which files are lists, and what
// one line of a list says. Three line forms are read:
//   GNU     <hex> <' ' or '*'><name>
//   tagged  <ALG> (<name>) = <hex>          ALG: MD5, SHA1, SHA-1, SHA256, SHA-256, CRC32
//   SFV     <name> <8 hex digits>           (the digits are the last blank-separated token)
// A GNU or tagged line that starts with "\" has its name escaped: "\\" is a
// backslash, "\n" a line feed, "\r" a carriage return.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace hv {

enum class ChecksumAlgorithm { Crc32, Md5, Sha1, Sha256, Sha384, Sha512 };

// Number of hexadecimal digits of a value: 8, 32, 40 or 64.
std::size_t HexDigitCount(ChecksumAlgorithm algorithm);

// The algorithm a list's file name implies: MD5SUMS, SHA1SUMS, SHA256SUMS, or
// an extension .md5, .sha1, .sha256 or .sfv (CRC32), in any case; none for a
// file that is not a checksum list. `path` may be a full path or a bare name
// ("\" and "/" both end folders).
std::optional<ChecksumAlgorithm> ChecksumListAlgorithm(std::u16string_view path);

inline bool IsChecksumListName(std::u16string_view path) { return ChecksumListAlgorithm(path).has_value(); }

// The extension a list of `algorithm` is saved with (".md5", ".sfv", ...).
std::u16string_view ChecksumListExtension(ChecksumAlgorithm algorithm);

// Values compare ignoring the case of their digits.
bool SameHexValue(std::u16string_view a, std::u16string_view b);

struct ChecksumEntry {
    ChecksumAlgorithm algorithm = ChecksumAlgorithm::Md5;
    std::u16string hex;   // the expected value, upper-case
    std::u16string name;  // as the list wrote it, escapes decoded
    std::size_t line = 0; // 1-based line of the list it came from
    friend bool operator==(const ChecksumEntry&, const ChecksumEntry&) = default;
};

enum class ChecksumLineKind { Entry, Skipped, Unrecognised };

struct ChecksumLine {
    ChecksumLineKind kind = ChecksumLineKind::Skipped;
    ChecksumEntry entry;  // for an Entry only; its `line` is left 0
};

// What one line (without its line end) says. `implied` is the algorithm the
// list's name implies, if any: a tag overrides it, and a value whose length
// does not fit it makes the line unrecognised; with none, the length of the
// value decides. Blank lines and lines starting with "#" are skipped, and so
// are lines starting with ";" where SFV lines are read (lists named .sfv and
// lists of no known kind). An entry's name is never empty.
ChecksumLine ParseChecksumLine(std::u16string_view line, std::optional<ChecksumAlgorithm> implied);

}  // namespace hv
