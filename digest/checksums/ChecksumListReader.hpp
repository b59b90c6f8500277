#pragma once
// A checksum list read as it comes: feed it chunks of the file, then take the
// entries those chunks completed, in the list's order. Only the line being
// read and the entries not yet taken are held, so taking the entries after
// each chunk keeps memory bounded by the chunk size, whatever the list's size.
//
//   ChecksumListScan scan(ChecksumListAlgorithm(listPath));
//   while (read a chunk) scan.Feed(chunk);
//   ChecksumListReader reader(ChecksumListAlgorithm(listPath), ansi, scan.Unmarked());
//   while (read a chunk) { reader.Feed(chunk); while (auto e = reader.Next()) Verify(*e); }
//   reader.Finish(); while (auto e = reader.Next()) Verify(*e);
//   ... reader.UnrecognisedLines() for the summary.
//
// An OpenPGP clear-signed list is read for the lines it signs: its armour and
// its signature are no lines of the list, and the signature is not checked.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <span>
#include <string>

#include "digest/checksums/ChecksumList.hpp"
#include "digest/checksums/ChecksumListText.hpp"

namespace hv {

class ChecksumListReader {
public:
    // `implied`: the algorithm the list's file name implies, if any.
    // `unmarked`: what its text is when it has no mark (ListEncodingScan).
    explicit ChecksumListReader(std::optional<ChecksumAlgorithm> implied, AnsiDecoder ansi = {},
                                UnmarkedText unmarked = UnmarkedText::Utf8);
    // Its line sink points back at it.
    ChecksumListReader(const ChecksumListReader&) = delete;
    ChecksumListReader& operator=(const ChecksumListReader&) = delete;

    void Feed(std::span<const std::uint8_t> bytes);
    // The end of the list (its last line may have no line end).
    void Finish();

    // The next entry read and not yet taken.
    std::optional<ChecksumEntry> Next();

    // Lines that are neither entries nor skipped (comments, blank lines),
    // lines too long to read among them.
    std::size_t UnrecognisedLines() const { return unrecognised_; }
    // Entries read so far, taken or not.
    std::size_t EntriesRead() const { return entries_; }
    // The first format not read that a line was of ("BLAKE2", "hashdeep"),
    // empty when none. Its lines count as unrecognised.
    const std::u16string& UnreadFormat() const { return unreadFormat_; }
    // Whether the list is clear-signed.
    bool Signed() const { return signed_; }
    ListTextEncoding Encoding() const { return text_.Encoding(); }
    std::size_t BufferedBytes() const { return text_.BufferedBytes(); }

private:
    enum class Armour { None, Headers, Body, Signature, After };

    void Take(const ListTextLine& line);
    // Whether `text` is the armour's rather than the list's; the dash-escape
    // of a signed line taken off.
    bool InArmour(std::u16string_view& text);

    std::optional<ChecksumAlgorithm> implied_;
    ListTextReader text_;
    ListLineSink sink_;
    std::deque<ChecksumEntry> ready_;
    GnuLineForm form_ = GnuLineForm::Undecided;
    Armour armour_ = Armour::None;
    std::size_t unrecognised_ = 0;
    std::size_t entries_ = 0;
    std::u16string unreadFormat_;
    bool signed_ = false;
};

// The first pass over a list: what its unmarked text is, and whether it holds
// a checksum line at all (an entry, or a line of a format not read). The
// lines are only looked at when `looksForLines` asks.
class ChecksumListScan {
public:
    explicit ChecksumListScan(std::optional<ChecksumAlgorithm> implied, bool looksForLines = true)
        : lines_(implied), looksForLines_(looksForLines) {}

    void Feed(std::span<const std::uint8_t> bytes);
    void Finish();

    UnmarkedText Unmarked() const { return encoding_.Unmarked(); }
    bool HoldsChecksumLines() const { return holdsLines_; }

private:
    void LookForLines();

    ListEncodingScan encoding_;
    // Read as UTF-8 whatever the list is: whether a line is an entry does not
    // hang on how its name is decoded.
    ChecksumListReader lines_;
    bool looksForLines_;
    bool holdsLines_ = false;
};

}  // namespace hv
