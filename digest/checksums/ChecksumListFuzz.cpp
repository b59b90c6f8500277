// libFuzzer target of the checksum list reader. The first byte chooses the
// algorithm the list's name implies and the size of the chunks; the rest is
// the list. However it is cut into chunks, a list must read the same, and so
// must its first pass; every entry must be well formed and shown as one line
// that nothing turns around; a name that resolves must resolve to a plain
// local path that resolves to itself; and every name our writers accept must
// read back unchanged.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "digest/checksums/ChecksumListReader.hpp"
#include "digest/checksums/ChecksumNames.hpp"
#include "digest/checksums/ChecksumReport.hpp"
#include "digest/checksums/ChecksumWrite.hpp"

namespace {

using hv::ChecksumAlgorithm;
using hv::ChecksumEntry;

// What one reading of a list gives. Two readings of the same bytes are compared as a whole, so a
// result added here is checked against chunking too.
struct ListRead {
    std::vector<ChecksumEntry> entries;
    std::size_t unrecognised = 0;
    std::u16string unreadFormat;
    bool signedList = false;
    hv::UnmarkedText unmarked = hv::UnmarkedText::Utf8;
    bool holdsLines = false;
    bool operator==(const ListRead&) const = default;
};

std::u16string Latin1(std::string_view bytes) {
    std::u16string text;
    // Going through unsigned char keeps a byte such as 0xE9 at U+00E9; a signed char would be
    // extended to 0xFFE9.
    for (const char c : bytes) text.push_back(static_cast<char16_t>(static_cast<unsigned char>(c)));
    return text;
}

// Runs both passes over the same chunks. The scan has to finish first, because the reader is built
// with its verdict on unmarked text. `chunk` must not be 0, or the loops would not advance.
ListRead Read(std::span<const std::uint8_t> bytes, std::optional<ChecksumAlgorithm> implied, std::size_t chunk) {
    ListRead read;
    hv::ChecksumListScan scan(implied);
    for (std::size_t at = 0; at < bytes.size(); at += chunk)
        scan.Feed(bytes.subspan(at, std::min(chunk, bytes.size() - at)));
    scan.Finish();
    read.unmarked = scan.Unmarked();
    read.holdsLines = scan.HoldsChecksumLines();
    hv::ChecksumListReader reader(implied, Latin1, read.unmarked);
    for (std::size_t at = 0; at < bytes.size(); at += chunk) {
        reader.Feed(bytes.subspan(at, std::min(chunk, bytes.size() - at)));
        while (auto e = reader.Next()) read.entries.push_back(std::move(*e));
        // Checked after each chunk, since a reader that hoards a long line could still give the
        // right entries in the end.
        if (reader.BufferedBytes() > hv::kMaxListLineBytes + 4) std::abort();
    }
    reader.Finish();
    while (auto e = reader.Next()) read.entries.push_back(std::move(*e));
    read.unrecognised = reader.UnrecognisedLines();
    read.unreadFormat = reader.UnreadFormat();
    read.signedList = reader.Signed();
    // The reader's own count must agree with what was taken, which also shows that no entry was
    // left in its queue.
    if (reader.EntriesRead() != read.entries.size()) std::abort();
    return read;
}

bool IsUpperHex(char16_t c) { return (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'F'); }

bool BreaksOrTurns(char16_t c) {
    // Control characters, the two direction marks, and the range from the line separator to the
    // last directional override; the directional isolates follow below.
    return c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == 0x200E || c == 0x200F || (c >= 0x2028 && c <= 0x202E) ||
           (c >= 0x2066 && c <= 0x2069);
}

void CheckEntry(const ChecksumEntry& e) {
    if (e.name.empty() || e.hex.size() != hv::HexDigitCount(e.algorithm) ||
        !std::all_of(e.hex.begin(), e.hex.end(), IsUpperHex))
        std::abort();
    const std::u16string line = hv::EntryResultLine(hv::EntryResult::Correct, e.name);
    // The last two characters of the line are left out of the check, so it relies on the line
    // having at least two.
    if (std::any_of(line.begin(), line.end() - 2, BreaksOrTurns)) std::abort();
}

void CheckResolved(const std::u16string& name) {
    const auto path = hv::ResolveEntryName(u"D:\\lists\\here", name);
    // Refusing a name is a valid outcome; only a path that is given has to keep the rules below.
    if (!path) return;
    if (hv::ClassifyEntryName(*path) != hv::EntryNameForm::Absolute) std::abort();
    if (path->find(u'/') != std::u16string::npos || path->find(u"\\\\") != std::u16string::npos) std::abort();
    // Starts after the drive, as in "D:\", and takes one part at a time. For "D:\a\b" the parts
    // begin at 3 and 5. The bound is `<=` so that a backslash at the end gives an empty part and
    // is caught.
    for (std::size_t start = 3; start <= path->size();) {
        const std::size_t end = std::min(path->find(u'\\', start), path->size());
        const std::u16string_view part = std::u16string_view(*path).substr(start, end - start);
        if (part.empty() || part == u"." || part == u"..") std::abort();
        start = end + 1;
    }
    // The base is on another drive on purpose: if any of it got into an absolute name, the result
    // would differ.
    if (hv::ResolveEntryName(u"E:\\", *path) != path) std::abort();
}

void CheckWritten(const ChecksumEntry& e) {
    // Gives the entry only if the written line reads as exactly one entry and nothing else, so a
    // name that broke the line in two would be noticed.
    const auto readBack = [](const std::string& line, ChecksumAlgorithm algorithm) {
        hv::ChecksumListReader reader(algorithm);
        reader.Feed({reinterpret_cast<const std::uint8_t*>(line.data()), line.size()});
        reader.Finish();
        const auto entry = reader.Next();
        return reader.UnrecognisedLines() == 0 && !reader.Next() && entry ? entry : std::nullopt;
    };
    // CRC32 values are written as SFV lines because the GNU form is not read when Crc32 is
    // implied. A writer may refuse a name, and then there is nothing to compare.
    if (e.algorithm != ChecksumAlgorithm::Crc32) {
        if (const auto line = hv::GnuListLine(e.hex, e.name)) {
            const auto back = readBack(*line, e.algorithm);
            if (!back || back->name != e.name || back->hex != e.hex) std::abort();
        }
    } else if (const auto line = hv::SfvListLine(e.name, e.hex)) {
        const auto back = readBack(*line, e.algorithm);
        if (!back || back->name != e.name || back->hex != e.hex) std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Without a first byte there are no settings to read, and `size - 1` below would wrap.
    if (size == 0) return 0;
    const std::optional<ChecksumAlgorithm> implieds[] = {std::nullopt,
                                                         ChecksumAlgorithm::Crc32,
                                                         ChecksumAlgorithm::Md5,
                                                         ChecksumAlgorithm::Sha1,
                                                         ChecksumAlgorithm::Sha256,
                                                         ChecksumAlgorithm::Sha384,
                                                         ChecksumAlgorithm::Sha512};
    const auto implied = implieds[data[0] % 7];
    // The remainder picks the algorithm and the quotient the chunk size, 1 to 16. A first byte of
    // 100 gives 100 % 7 = 2, which is Md5, and 1 + 14 % 16 = 15 bytes.
    const std::size_t chunk = 1 + data[0] / 7 % 16;
    const std::span<const std::uint8_t> list(data + 1, size - 1);

    // The whole list as one chunk is the reading the other is measured against; the lower bound
    // keeps the step above 0 for an empty list.
    const ListRead whole = Read(list, implied, std::max<std::size_t>(list.size(), 1));
    if (Read(list, implied, chunk) != whole) std::abort();
    // This holds one way only: a list may hold lines without giving entries, when they are of a
    // format that is not read.
    if (!whole.entries.empty() && !whole.holdsLines) std::abort();
    for (const ChecksumEntry& e : whole.entries) {
        CheckEntry(e);
        CheckResolved(e.name);
        CheckWritten(e);
    }
    return 0;
}
