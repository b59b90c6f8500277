// Throughput of the GB2312-to-Big5 scan over 1 MiB of mixed text: runs of
// GB2312 ideographs and punctuation between runs of ASCII, as in the
// program's report labels and captions.
#include "hanshift/HanScan.hpp"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "hanshift/HanTableFiles.hpp"

namespace {

using namespace hv::hanshift;

// The generator's seed is fixed, so each run scans the same bytes and timings can be compared.
std::string MixedText(std::size_t size) {
    std::mt19937 rng(20240601);
    std::string text;
    text.reserve(size + 64);
    const std::string ascii = "CRC32: 0x1A2B3C4D  size 123456 bytes\r\n";
    while (text.size() < size) {
        const auto chinese = 4 + rng() % 12;
        for (std::uint32_t i = 0; i < chinese; ++i) {
            // Leads run from 0xB0 to 0xF7 and trails from 0xA1 to 0xFE, so each pair drawn passes
            // IsGBPair.
            text += static_cast<char>(0xB0 + rng() % 0x48);
            text += static_cast<char>(0xA1 + rng() % 0x5E);
        }
        text.append(ascii, 0, 4 + rng() % (ascii.size() - 4));
    }
    // The cut may split a pair; the scan leaves a lone lead before the terminator as it is.
    text.resize(size);
    return text;
}

void BM_GBToBig5Scan(benchmark::State& state) {
    const auto committed = testing::ReadTableFile(HV_COMMITTED_HANTABLE_DIR "/GB.tbl", kGBTableSize);
    // Without the committed table a synthetic one of the same size serves, and the label says
    // which was measured.
    const std::vector<std::uint8_t> table = committed ? *committed : testing::SyntheticTable(kGBTableSize);
    state.SetLabel(committed ? "committed GB table" : "synthetic GB table");
    const std::string original = MixedText(std::size_t{1} << 20);
    std::string text;
    for (auto _ : state) {
        state.PauseTiming();
        // The scan rewrites in place, so each iteration needs the original text again; the copy is
        // kept out of the timing.
        text = original;
        state.ResumeTiming();
        benchmark::DoNotOptimize(ScanGBToBig5(table.data(), table.size(), text.data()));
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(original.size()));
}
BENCHMARK(BM_GBToBig5Scan)->Unit(benchmark::kMicrosecond);

}  // namespace
