#pragma once
// A digest made by the platform's cryptographic provider, as GetFileHash makes
// it, for one pass over a file that may feed other digests too.
#include <windows.h>
#include <wincrypt.h>

#include <cstdint>
#include <span>
#include <string>

#include "digest/DigestFanOut_win.hpp"

namespace hv {

class ProviderHash final : public DigestSink {
public:
    // Creates the hash (CALG_MD5_ID, CALG_SHA1_ID, CALG_SHA256_ID, CALG_SHA384_ID
    // or CALG_SHA512_ID) on the
    // run's verify-context provider of its type; raises the platform's code when the
    // provider cannot be had or the hash cannot be made.
    explicit ProviderHash(std::int32_t algorithm);
    ProviderHash(const ProviderHash&) = delete;
    ProviderHash& operator=(const ProviderHash&) = delete;
    ~ProviderHash() override;

    // Hashes `bytes`, kHashBlockSize at a time.
    void Update(std::span<const std::uint8_t> bytes) override;
    // The digest as upper-case hexadecimal text.
    std::u16string HexValue() const;

private:
    HCRYPTHASH hash_ = 0;
};

}  // namespace hv
