#pragma once
// BinaryFileStream_Class: one file opened for reading, handed out in chunks.
// Assigning a path always starts afresh, so one stream serves any number of
// files in turn. Positions and lengths are 64-bit; a chunk count is 32-bit.
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace hv {

class FileBlockReader;

class BinaryFileStream_Class {
public:
    BinaryFileStream_Class();
    BinaryFileStream_Class(const BinaryFileStream_Class&) = delete;
    BinaryFileStream_Class& operator=(const BinaryFileStream_Class&) = delete;
    ~BinaryFileStream_Class();

    // Closes what was open and opens `path` for reading, letting others read
    // but not write it. Raises 53 (source "<program>.File") when the path names
    // no file or a folder, and the platform's code when the open fails; the
    // stream is then without a file.
    void SetFile(const std::u16string& path);
    const std::u16string& File() const { return file_; }

    std::int64_t Length() const { return length_; }
    std::int64_t Position() const { return position_; }
    bool IsOpen() const { return reader_ != nullptr; }

    // Fills the start of `buffer` (whose size must equal `count`) with the next
    // bytes: `count` while more than that remain, then the rest, then 0, which
    // also closes the file. A read that fails or comes up short (the file
    // shrank) closes the stream and raises the platform's code rather than
    // handing out stale bytes.
    std::int32_t Read(std::span<std::uint8_t> buffer, std::int32_t count);

    // The same chunks as Read, without the copy: a view valid until the next
    // call, empty where Read would return 0.
    std::span<const std::uint8_t> ReadView(std::int32_t count);

    // Closes the file if one is open; never raises.
    void Dispose();

private:
    std::span<const std::uint8_t> Take(std::uint32_t count);

    std::u16string file_;
    std::unique_ptr<FileBlockReader> reader_;
    std::int64_t length_ = 0;
    std::int64_t position_ = 0;
    std::span<const std::uint8_t> block_;  // what the reader gave us last
    std::size_t blockUsed_ = 0;
    std::vector<std::uint8_t> joined_;  // a chunk that straddles two blocks
};

}  // namespace hv
