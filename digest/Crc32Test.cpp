/*
 * Checks the CRC-32 code in three ways: table entries, published answers through CRC32_Class, and
 * agreement of the sliced update with the plain byte loop.
 */
#include <gtest/gtest.h>

#include <random>
#include <string_view>
#include <vector>

#include "digest/CRC32_Class.hpp"

namespace hv {
namespace {

std::span<const std::uint8_t> Bytes(std::string_view s) {
    return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

TEST(Crc32Test, TableEntriesAreThoseOfThePolynomial) {
    const CRC32_Class crc;
    EXPECT_EQ(crc.Table()[0], 0u);
    EXPECT_EQ(crc.Table()[1], 0x77073096u);
    // 128 reaches the lowest bit after seven shifts, so the eighth folds the polynomial into zero
    // and leaves it bare.
    EXPECT_EQ(crc.Table()[128], 0xEDB88320u);
    EXPECT_EQ(crc.Table()[255], 0x2D02EF8Du);
}

TEST(Crc32Test, KnownAnswers) {
    const CRC32_Class crc;
    // The catalogue's check value of CRC-32/ISO-HDLC, as the signed result.
    EXPECT_EQ(crc.GetByteArrayCrc32(Bytes("123456789")), -873187034);
    EXPECT_EQ(static_cast<std::uint32_t>(crc.GetByteArrayCrc32(Bytes("123456789"))), 0xCBF43926u);
    // With no bytes the register stays 0xFFFFFFFF, and inverting it gives 0.
    EXPECT_EQ(crc.GetByteArrayCrc32({}), 0);
    EXPECT_EQ(static_cast<std::uint32_t>(crc.GetByteArrayCrc32(Bytes("The quick brown fox jumps over the lazy dog"))),
              0x414FA339u);
}

// The sixteen-at-a-time update must agree with the plain table walk for every
// length, every alignment and a register carried across calls.
TEST(Crc32Test, SlicedUpdateAgreesWithTheByteWalk) {
    // The fixed seed gives the same bytes on each run, so a failure can be repeated.
    std::mt19937 rng(20121222);
    // The extra 16 bytes leave room for the longest length at the highest offset, 15 + 4096.
    std::vector<std::uint8_t> data(4096 + 16);
    for (auto& b : data) b = static_cast<std::uint8_t>(rng());
    for (std::size_t offset = 0; offset < 16; ++offset) {
        for (std::size_t length : {0u, 1u, 7u, 15u, 16u, 17u, 31u, 32u, 33u, 1000u, 4096u}) {
            SCOPED_TRACE(testing::Message() << "offset " << offset << " length " << length);
            std::uint32_t slow = 0xFFFFFFFFu;
            for (std::size_t i = 0; i < length; ++i) slow = Crc32UpdateByte(slow, data[offset + i]);
            const std::span<const std::uint8_t> all(data.data() + offset, length);
            EXPECT_EQ(Crc32Update(0xFFFFFFFFu, all), slow);
            // An uneven split moves the block boundaries: 32 becomes 10 and 22, so the first call
            // never reaches the sliced loop and the second takes it once.
            const std::size_t half = length / 3;
            EXPECT_EQ(Crc32Update(Crc32Update(0xFFFFFFFFu, all.first(half)), all.subspan(half)), slow);
        }
    }
}

}  // namespace
}  // namespace hv
