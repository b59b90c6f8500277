// Native throughput of the CRC-32 update over a 256 MiB buffer.
#include "digest/Crc32.hpp"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

// Times two ways to a CRC-32 over buffers of equal size, so their bytes per second can be
// compared: hv::Crc32Of on the whole buffer, and a loop through hv::Crc32UpdateByte. Buffers are
// filled before timing starts, and DoNotOptimize keeps the unused results from being optimized
// away.
void BM_Crc32Update(benchmark::State& state) {
    const std::size_t size = static_cast<std::size_t>(state.range(0));
    std::vector<std::uint8_t> data(size);
    for (std::size_t i = 0; i < size; ++i) data[i] = static_cast<std::uint8_t>(i * 131 + (i >> 11));
    for (auto _ : state) benchmark::DoNotOptimize(hv::Crc32Of(data));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(size));
}
BENCHMARK(BM_Crc32Update)->Arg(256 << 20)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_Crc32ByteWalk(benchmark::State& state) {
    const std::size_t size = static_cast<std::size_t>(state.range(0));
    std::vector<std::uint8_t> data(size, 0x5A);
    for (auto _ : state) {
        // Restarts in each iteration; the closing complement is left out, since only the time
        // counts.
        std::uint32_t crc = 0xFFFFFFFFu;
        for (const std::uint8_t b : data) crc = hv::Crc32UpdateByte(crc, b);
        benchmark::DoNotOptimize(crc);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(size));
}
BENCHMARK(BM_Crc32ByteWalk)->Arg(256 << 20)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
