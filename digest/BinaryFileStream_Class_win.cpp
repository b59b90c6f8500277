/*
 * Opens a file, notes its length once and hands its bytes out in chunks cut from the blocks a
 * reader delivers. SetFile prepares the state, Read copies what ReadView lends, and ReadView
 * decides how much is due before Take finds the bytes. The length noted at opening governs where
 * the stream ends, so a file that gives fewer bytes is an error and not an early end.
 */
#include "digest/BinaryFileStream_Class.hpp"

#include <windows.h>

#include <algorithm>
#include <cstring>

#include "digest/DigestFileOpen_win.hpp"
#include "digest/FileBlockReader_win.hpp"
#include "runtime/FileRedirection_win.hpp"
#include "runtime/FileSystem_win.hpp"
#include "runtime/HandleDesk_win.hpp"
#include "runtime/LastError_win.hpp"
#include "runtime/LongPath.hpp"
#include "runtime/WideText_win.hpp"

namespace hv {

BinaryFileStream_Class::BinaryFileStream_Class() = default;

BinaryFileStream_Class::~BinaryFileStream_Class() { Dispose(); }

ScopedFile OpenForStreaming(const std::u16string& path, std::int64_t& size, std::optional<std::int32_t> existing) {
    // A caller that has already checked the path passes the result as existing, 0 meaning the file
    // is there; otherwise the check is made here.
    if (const std::int32_t missing = existing ? *existing : ExistingFileError(path); missing != 0)
        throw NumberedError(missing, ProgramName() + u".File");

    ScopedFile opened(AsNamed([&] {
        return ::CreateFileW(W(ExtendedLengthPath(path)), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                             FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    }));
    if (!opened) RaiseLastError();
    AtHandleDesk([&] {
        RequireDiskFile(opened);
        LARGE_INTEGER length{};
        if (!::GetFileSizeEx(opened.Get(), &length)) RaiseLastError();
        size = length.QuadPart;
    });
    return opened;
}

void BinaryFileStream_Class::SetFile(const std::u16string& path) {
    // Everything is reset before the open, so a failure leaves the new path in File(), a length of
    // 0 and no reader.
    Dispose();
    length_ = 0;
    position_ = 0;
    file_ = path;

    std::int64_t size = 0;
    ScopedFile opened = OpenForStreaming(path, size);
    reader_ = std::make_unique<FileBlockReader>(std::move(opened), size);
    length_ = size;
}

std::int32_t BinaryFileStream_Class::Read(std::span<std::uint8_t> buffer, std::int32_t count) {
    // A count larger than the buffer gives 0 without moving the position or closing the file; a
    // negative count passes here and is turned away by ReadView.
    if (static_cast<std::size_t>(std::max(count, 0)) > buffer.size()) return 0;
    const std::span<const std::uint8_t> chunk = ReadView(count);
    if (!chunk.empty()) std::memcpy(buffer.data(), chunk.data(), chunk.size());
    return static_cast<std::int32_t>(chunk.size());
}

std::span<const std::uint8_t> BinaryFileStream_Class::ReadView(std::int32_t count) {
    if (count <= 0) return {};
    // With 8193 bytes and a count of 8192, the calls give 8192, then the 1 left, then 0, which
    // closes the file.
    const std::int64_t n = position_ + count < length_ ? count : length_ - position_;
    if (n <= 0) {
        Dispose();
        return {};
    }
    try {
        const std::span<const std::uint8_t> chunk = Take(static_cast<std::uint32_t>(n));
        position_ += n;
        return chunk;
    } catch (...) {
        // The position stays short of the length, so a later read raises an invalid handle instead
        // of passing for the end of the file.
        Dispose();
        throw;
    }
}

std::span<const std::uint8_t> BinaryFileStream_Class::Take(std::uint32_t count) {
    if (!reader_) RaiseError(ERROR_INVALID_HANDLE);
    auto refill = [this] {
        block_ = reader_->Next();
        blockUsed_ = 0;
        // Take is asked only for bytes the noted length promises, so an empty block means the file
        // ended too soon.
        if (block_.empty()) RaiseError(ERROR_HANDLE_EOF);
    };
    if (blockUsed_ == block_.size()) refill();
    if (block_.size() - blockUsed_ >= count) {
        const auto chunk = block_.subspan(blockUsed_, count);
        blockUsed_ += count;
        return chunk;
    }
    // The block holds too little, so the chunk is pieced together: with 3 bytes left and 8 wanted,
    // 3 are copied, a new block is fetched and 5 follow. The next such chunk overwrites joined_,
    // which ends the earlier view.
    joined_.resize(count);
    for (std::size_t done = 0; done < count;) {
        if (blockUsed_ == block_.size()) refill();
        const std::size_t take = std::min<std::size_t>(count - done, block_.size() - blockUsed_);
        std::memcpy(joined_.data() + done, block_.data() + blockUsed_, take);
        blockUsed_ += take;
        done += take;
    }
    return joined_;
}

void BinaryFileStream_Class::Dispose() {
    reader_.reset();
    // The view must not outlive the reader that lent it. Length and position are kept, so a stream
    // read to its end goes on giving 0.
    block_ = {};
    blockUsed_ = 0;
}

}  // namespace hv
