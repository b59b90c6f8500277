#pragma once
// Whether the skin file beside the program may be used: it must be found by
// a search for normal files (a hidden or system file counts as missing, and
// so does a folder) and hold at least 30 KiB (length div 1024 at least 30).
#include <cstdint>
#include <string>

namespace hv {

inline constexpr std::uint32_t kAttributeHiddenOrSystem = 0x02 | 0x04;
inline constexpr std::uint32_t kAttributeFolder = 0x10;

constexpr bool SkinFileUsable(bool found, std::uint32_t attributes, std::uint64_t length) {
    if (!found || (attributes & (kAttributeHiddenOrSystem | kAttributeFolder)) != 0) return false;
    return length / 1024 >= 30;
}

// The same test on the file at `path` (a search for normal files).
bool SkinFileUsableAt(const std::u16string& path);

}  // namespace hv
