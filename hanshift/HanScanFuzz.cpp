// libFuzzer target of the conversion scan. The first input byte picks the
// table, the rest up to the first zero is the string, copied into a buffer
// that ends at its terminator so AddressSanitizer sees any read beyond it.
// The result is held against a plain re-reading of the cell rules.
#include "hanshift/HanScan.hpp"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "hanshift/HanTableFiles.hpp"

namespace {

using namespace hv::hanshift;

struct Tables {
    std::vector<std::uint8_t> gb;
    std::vector<std::uint8_t> big5;
};

const Tables& TheTables() {
    static const Tables tables = [] {
        const auto gb = testing::ReadTableFile(HV_COMMITTED_HANTABLE_DIR "/GB.tbl", kGBTableSize);
        const auto big5 = testing::ReadTableFile(HV_COMMITTED_HANTABLE_DIR "/BIG5.tbl", kBig5TableSize);
        return Tables{gb ? *gb : testing::SyntheticTable(kGBTableSize),
                      big5 ? *big5 : testing::SyntheticTable(kBig5TableSize)};
    }();
    return tables;
}

// The cell a pair at (lead, trail) maps to, or -1: the data model's index
// rules with the scan's bounds, written out range by range.
long ReferenceCell(bool gb, unsigned lead, unsigned trail) {
    if (gb) {
        if (lead < 0xA1 || lead > 0xF7 || trail < 0xA1 || trail > 0xFE) return -1;
        return static_cast<long>((lead - 0xA1) * 94 + (trail - 0xA1));
    }
    if (lead < 0xA1) return -1;
    unsigned column;
    if (trail >= 0x40 && trail <= 0x7E) {
        column = trail - 0x40;
    } else if (trail >= 0xA1 && trail <= 0xFE) {
        column = 63 + trail - 0xA1;
    } else {
        return -1;
    }
    const unsigned index = (lead - 0xA1) * 157 + column;
    return index <= 14757 ? static_cast<long>(index) : -1;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const bool gb = (data[0] & 1) == 0;
    const std::uint8_t* body = data + 1;
    const void* zero = std::memchr(body, 0, size - 1);
    const std::size_t length =
        zero != nullptr ? static_cast<std::size_t>(static_cast<const std::uint8_t*>(zero) - body) : size - 1;
    const std::vector<std::uint8_t>& table = gb ? TheTables().gb : TheTables().big5;

    char* text = static_cast<char*>(std::malloc(length + 1));
    std::memcpy(text, body, length);
    text[length] = 0;

    std::vector<std::uint8_t> expected(body, body + length);
    std::int32_t expectedCount = 0;
    for (std::size_t i = 0; i < length;) {
        const long cell = i + 1 < length ? ReferenceCell(gb, expected[i], expected[i + 1]) : -1;
        if (cell < 0) {
            ++i;
            continue;
        }
        expected[i] = table[static_cast<std::size_t>(2 * cell)];
        expected[i + 1] = table[static_cast<std::size_t>(2 * cell + 1)];
        i += 2;
        expectedCount += 2;
    }

    const std::int32_t count = gb ? ScanGBToBig5(table.data(), table.size(), text)
                                  : ScanBig5ToGB(table.data(), table.size(), text);

    // The length stays, so no zero byte was written before the terminator.
    if (std::strlen(text) != length) std::abort();
    if (count != expectedCount) std::abort();
    if (std::memcmp(text, expected.data(), length) != 0) std::abort();
    std::free(text);
    return 0;
}
