#pragma once
// A checksum list read as it comes: feed it chunks of the file, then take the
// entries those chunks completed, in the list's order. Only the line being
// read and the entries not yet taken are held, so taking the entries after
// each chunk keeps memory bounded by the chunk size, whatever the list's size.
//
//   ChecksumListReader reader(ChecksumListAlgorithm(listPath), ansi);
//   while (read a chunk) { reader.Feed(chunk); while (auto e = reader.Next()) Verify(*e); }
//   reader.Finish(); while (auto e = reader.Next()) Verify(*e);
//   ... reader.UnrecognisedLines() for the summary.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <span>

#include "digest/checksums/ChecksumList.hpp"
#include "digest/checksums/ChecksumListText.hpp"

namespace hv {

class ChecksumListReader {
public:
    // `implied`: the algorithm the list's file name implies, if any.
    explicit ChecksumListReader(std::optional<ChecksumAlgorithm> implied, AnsiDecoder ansi = {});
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
    ListTextEncoding Encoding() const { return text_.Encoding(); }
    std::size_t BufferedBytes() const { return text_.BufferedBytes(); }

private:
    void Take(const ListTextLine& line);

    std::optional<ChecksumAlgorithm> implied_;
    ListTextReader text_;
    ListLineSink sink_;
    std::deque<ChecksumEntry> ready_;
    std::size_t unrecognised_ = 0;
};

}  // namespace hv
