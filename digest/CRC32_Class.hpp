#pragma once
// CRC32_Class: the CRC-32 of a byte array or of everything a stream delivers.
// Results are the 32 CRC bits in a signed 32-bit integer, as the report's
// callers expect; a stream that delivers nothing gives 0.
#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "digest/Crc32.hpp"

namespace hv {

class CRC32_Class {
public:
    static constexpr std::int32_t kChunkSize = 8192;

    const std::array<std::uint32_t, 256>& Table() const { return kCrc32Table; }

    std::int32_t GetByteArrayCrc32(std::span<const std::uint8_t> bytes) const {
        return static_cast<std::int32_t>(Crc32Of(bytes));
    }

    // Reads `stream` from its position to its end in 8192-byte chunks. Any
    // stream with `std::int32_t Read(std::span<std::uint8_t>, std::int32_t)`
    // will do; one that can lend its chunks (`ReadView`) is read without a
    // copy. A read error raised by the stream travels on to the caller.
    template <class Stream>
    std::int32_t GetFileCrc32(Stream& stream) const {
        std::uint32_t crc = 0xFFFFFFFFu;
        if constexpr (requires { stream.ReadView(kChunkSize); }) {
            for (auto chunk = stream.ReadView(kChunkSize); !chunk.empty(); chunk = stream.ReadView(kChunkSize))
                crc = Crc32Update(crc, chunk);
        } else {
            std::vector<std::uint8_t> buffer(kChunkSize);
            for (std::int32_t n = stream.Read(buffer, kChunkSize); n > 0; n = stream.Read(buffer, kChunkSize))
                crc = Crc32Update(crc, std::span<const std::uint8_t>(buffer.data(), static_cast<std::size_t>(n)));
        }
        return static_cast<std::int32_t>(~crc);
    }
};

}  // namespace hv
