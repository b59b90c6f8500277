#pragma once
// Numbers as the report writes them: plain decimal digits, no grouping.
#include <cstdint>
#include <string>

namespace hv {

inline std::u16string Decimal(std::int64_t n) {
    const std::string digits = std::to_string(n);
    return {digits.begin(), digits.end()};
}
inline std::u16string Decimal(std::size_t n) {
    const std::string digits = std::to_string(n);
    return {digits.begin(), digits.end()};
}

}  // namespace hv
