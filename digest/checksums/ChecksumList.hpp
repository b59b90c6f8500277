#pragma once
// Checksum lists as other tools publish them: which files are lists, and what
// one line of a list says. Four line forms are read:
//   GNU      <hex> <' ' or '*'><name>, or <hex> <name> (one blank: BSD's reversed form)
//   tagged   <ALG> (<name>) = <hex>       ALG: MD5, SHA1, SHA256, SHA384, SHA512 (also as
//                                         SHA-1, SHA-256, SHA2-256, ...), CRC32; blanks may pad ALG
//   OpenSSL  <ALG>(<name>)= <hex>
//   SFV      <name> <8 hex digits>        (the digits are the last blank-separated token)
// A GNU or tagged line that starts with "\" has its name escaped: "\\" is a
// backslash, "\n" a line feed, "\r" a carriage return.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace hv {

enum class ChecksumAlgorithm { Crc32, Md5, Sha1, Sha256, Sha384, Sha512 };

// Number of hexadecimal digits of a value: 8, 32, 40, 64, 96 or 128.
std::size_t HexDigitCount(ChecksumAlgorithm algorithm);

// What a file's name says of it as a checksum list.
struct ChecksumListName {
    // The algorithm the name implies; none when the lines decide, each by
    // its tag or the count of its digits.
    std::optional<ChecksumAlgorithm> algorithm;
    // Names text files of any kind often have too (checksums.txt, ...): such
    // a file is a list only when it holds a checksum line.
    bool onlyWhenItHoldsLines = false;
    // A list of a format not read (B2SUMS: BLAKE2), named for the one line
    // that says so; empty for the formats read.
    std::u16string_view unreadFormat;
};

// Whether, and how, `path` names a checksum list, in any case:
//   MD5SUMS, SHA1SUMS, SHA256SUMS, SHA384SUMS, SHA512SUMS; .md5, .sha1, .sha256,
//   .sha384, .sha512, .sfv (CRC32);
//   and, only when the file holds a checksum line: .md5sum, .md5sums,
//   .sha1sum, .sha256sum, .sha512sum, md5sum.txt, sha256sum.txt,
//   sha256sums.txt, SHA256SUMS.txt, SHASUMS256.txt, CHECKSUM.SHA256-*,
//   CHECKSUM.SHA512-*, and of no algorithm CHECKSUMS, checksums.txt,
//   *_checksums.txt, *-CHECKSUM;
//   B2SUMS and B3SUMS, which are not read.
// `path` may be a full path or a bare name ("\" and "/" both end folders).
std::optional<ChecksumListName> ChecksumListNameOf(std::u16string_view path);

// The algorithm a list's file name implies, if any.
std::optional<ChecksumAlgorithm> ChecksumListAlgorithm(std::u16string_view path);

inline bool IsChecksumListName(std::u16string_view path) { return ChecksumListNameOf(path).has_value(); }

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

// Unread: a line of a known format that is not read (a BLAKE2 tag, a
// hashdeep header), named in `format`.
enum class ChecksumLineKind { Entry, Skipped, Unrecognised, Unread };

struct ChecksumLine {
    ChecksumLineKind kind = ChecksumLineKind::Skipped;
    ChecksumEntry entry;  // for an Entry only; its `line` is left 0
    std::u16string format;  // for an Unread line
};

// How a list writes its GNU lines, decided by the first of them as GNU
// coreutils does: with a blank or "*" before the name, or with one blank
// (BSD's reversed form), whose names may then start with a blank or a "*".
// The other form is then unrecognised.
enum class GnuLineForm { Undecided, Marked, OneBlank };

// What one line (without its line end) says. `implied` is the algorithm the
// list's name implies, if any: a tag overrides it, and a value whose length
// does not fit it makes the line unrecognised; with none, the length of the
// value decides. Blank lines and lines starting with "#" are skipped, and so
// are lines starting with ";" where SFV lines are read (lists named .sfv and
// lists of no known kind). An entry's name is never empty. `form` is the
// list's GNU line form, decided here by its first GNU line.
ChecksumLine ParseChecksumLine(std::u16string_view line, std::optional<ChecksumAlgorithm> implied, GnuLineForm& form);

// A line read alone, as the first of its list.
inline ChecksumLine ParseChecksumLine(std::u16string_view line, std::optional<ChecksumAlgorithm> implied) {
    GnuLineForm form = GnuLineForm::Undecided;
    return ParseChecksumLine(line, implied, form);
}

}  // namespace hv
