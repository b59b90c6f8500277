#pragma once
// Tables for the tests, the fuzzer and the benchmark of the scan: the
// committed table files when they are there, and a synthetic table whose
// cells name their own index, so a test sees exactly which cell was taken.
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

namespace hv::hanshift::testing {

// Cell i holds { 1 + i % 255, 1 + i / 255 }: no zero byte, and no two cells
// alike.
inline std::vector<std::uint8_t> SyntheticTable(std::size_t size) {
    std::vector<std::uint8_t> table(size);
    for (std::size_t i = 0; i < size / 2; ++i) {
        table[2 * i] = static_cast<std::uint8_t>(1 + i % 255);
        table[2 * i + 1] = static_cast<std::uint8_t>(1 + i / 255);
    }
    return table;
}

inline std::string SyntheticCell(int index) {
    const auto i = static_cast<unsigned>(index);
    return {static_cast<char>(1 + i % 255), static_cast<char>(1 + i / 255)};
}

// The whole file, or nothing when it is missing or not of the expected size.
inline std::optional<std::vector<std::uint8_t>> ReadTableFile(const std::string& path, std::size_t size) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (bytes.size() != size) return std::nullopt;
    return bytes;
}

}  // namespace hv::hanshift::testing
