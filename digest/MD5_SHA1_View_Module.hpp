#pragma once
// GetFileHash: the MD5 or SHA1 digest of a file as upper-case hexadecimal
// text, computed by the platform's cryptographic provider. Everything it
// acquires is released before it returns.
#include <cstdint>
#include <string>

#include "digest/DigestFanOut_win.hpp"

namespace hv {

inline constexpr std::int32_t CALG_MD5_ID = 0x8003;
inline constexpr std::int32_t CALG_SHA1_ID = 0x8004;
inline constexpr std::int32_t CALG_SHA256_ID = 0x800C;  // these three from the AES provider
inline constexpr std::int32_t CALG_SHA384_ID = 0x800D;
inline constexpr std::int32_t CALG_SHA512_ID = 0x800E;
inline constexpr std::uint32_t kHashBlockSize = 32768;

// Raises 53 for a path that names no file or a folder, the platform's code for
// any other failure (provider, open, a read that fails or comes up short).
// A file that grows while it is read is hashed up to the size it had at the start.
// With a `wait`, a large file is hashed on a worker while the calling thread
// waits its own way.
std::u16string GetFileHash(const std::u16string& path, std::int32_t algorithm, const WorkWait& wait = {});

}  // namespace hv
