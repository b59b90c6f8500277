#pragma once
// The values a folder report showed, kept compactly so that its files can be
// saved as a checksum list once the report has ended: each file's name
// relative to the reported folder (UTF-8) and its digests as bytes, one file
// after the other in one run of bytes, read back in order. A name is kept as
// what it adds to the name before it (files of one folder come together and
// mostly differ in their last characters): a file of a large tree takes its
// digests and a few bytes.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "digest/checksums/ChecksumList.hpp"
#include "digest/ReportBlock.hpp"

namespace hv {

class ReportedFolder {
public:
    // `folder`: the folder the report listed, as it named its files; kept
    // without a trailing separator.
    explicit ReportedFolder(std::u16string folder);

    // One file's values, in report order. Only digests the block showed are
    // passed: MD5 always, the others when on (or computed for an expected value).
    void Add(const FileValues& values);

    const std::u16string& Folder() const { return folder_; }
    std::size_t Files() const { return files_; }
    // The report was stopped with `listed` files listed: it holds those
    // reported before the stop alone.
    void EndStopped(std::size_t listed) { stoppedOf_ = listed; }
    std::optional<std::size_t> StoppedOf() const { return stoppedOf_; }
    // Whether any file has a value of `algorithm`.
    bool Has(ChecksumAlgorithm algorithm) const { return (seen_ & Bit(algorithm)) != 0; }

    struct List {
        std::string bytes;          // UTF-8 without a mark, LF line ends
        std::size_t written = 0;
        std::size_t unnamed = 0;    // names the list's form cannot hold
        std::size_t valueless = 0;  // files without a value of the list's algorithm
    };
    // The list of `algorithm` (GNU lines, SFV for CRC32), each name preceded
    // by `namePrefix`: empty when the list lies in the reported folder,
    // "sub/" when it lies in the folder above, and so on.
    List ListOf(ChecksumAlgorithm algorithm, std::u16string_view namePrefix = {}) const;

private:
    static std::uint8_t Bit(ChecksumAlgorithm a) { return static_cast<std::uint8_t>(1u << static_cast<unsigned>(a)); }
    static std::size_t Bytes(ChecksumAlgorithm a) { return HexDigitCount(a) / 2; }

    // A file's record: a byte of flags (Bit(algorithm) for each value held,
    // kNamed when it has a name); when named, how many bytes its name shares
    // with the last name kept, how many follow and those bytes (the counts
    // in 7-bit groups, low first); then the values held, in enum order.
    static constexpr std::uint8_t kNamed = 0x80;  // else its relative name has no UTF-8 form or lies outside the folder

    std::u16string folder_;
    std::size_t files_ = 0;
    std::string records_;
    std::string lastName_;  // the last name kept, for the next one to share
    std::uint8_t seen_ = 0;
    std::optional<std::size_t> stoppedOf_;
};

}  // namespace hv
