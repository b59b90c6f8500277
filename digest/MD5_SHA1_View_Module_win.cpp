#include "digest/MD5_SHA1_View_Module.hpp"

#include <algorithm>
#include <utility>
#include <vector>

#include "digest/DigestFileOpen_win.hpp"
#include "digest/HexText.hpp"
#include "digest/ProviderHash_win.hpp"
#include "runtime/FileSystem_win.hpp"
#include "runtime/LastError_win.hpp"
#include "runtime/LongPath.hpp"
#include "runtime/WideText_win.hpp"

namespace hv {
namespace {

// The platform unloads the provider's library when its last context is
// released and maps it again for the next one, which costs more than hashing
// a small file. Keeping the library loaded leaves every call's own acquire
// and release as they are.
void KeepProviderLoaded() {
    static const HMODULE provider =
        ::LoadLibraryExW(L"rsaenh.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
    (void)provider;
}

// The default RSA provider; a fresh profile has no key container yet and
// answers NTE_BAD_KEYSET, so make one then.
HCRYPTPROV AcquireProvider() {
    KeepProviderLoaded();
    HCRYPTPROV provider = 0;
    if (::CryptAcquireContextW(&provider, nullptr, nullptr, PROV_RSA_FULL, 0)) return provider;
    const DWORD first = ::GetLastError();
    if (static_cast<HRESULT>(first) != NTE_BAD_KEYSET) RaiseError(first);
    if (::CryptAcquireContextW(&provider, nullptr, nullptr, PROV_RSA_FULL, CRYPT_NEWKEYSET)) return provider;
    // Another process made the container between our two calls: it is there now.
    const DWORD second = ::GetLastError();
    if (static_cast<HRESULT>(second) != NTE_EXISTS) RaiseError(second);
    if (!::CryptAcquireContextW(&provider, nullptr, nullptr, PROV_RSA_FULL, 0)) RaiseLastError();
    return provider;
}

}  // namespace

ProviderHash::ProviderHash(std::int32_t algorithm) : provider_(AcquireProvider()) {
    if (!::CryptCreateHash(provider_, static_cast<ALG_ID>(algorithm), 0, 0, &hash_)) {
        const DWORD code = ::GetLastError();
        ::CryptReleaseContext(provider_, 0);
        RaiseError(code != 0 ? code : ERROR_GEN_FAILURE);
    }
}

ProviderHash::~ProviderHash() {
    ::CryptDestroyHash(hash_);
    ::CryptReleaseContext(provider_, 0);
}

void ProviderHash::Update(std::span<const std::uint8_t> bytes) {
    for (std::size_t at = 0; at < bytes.size(); at += kHashBlockSize) {
        const DWORD length = static_cast<DWORD>(std::min<std::size_t>(kHashBlockSize, bytes.size() - at));
        if (!::CryptHashData(hash_, bytes.data() + at, length, 0)) RaiseLastError();
    }
}

std::u16string ProviderHash::HexValue() const {
    DWORD length = 0;
    DWORD lengthSize = sizeof(length);
    if (!::CryptGetHashParam(hash_, HP_HASHSIZE, reinterpret_cast<BYTE*>(&length), &lengthSize, 0)) RaiseLastError();
    std::vector<BYTE> digest(length);
    if (!::CryptGetHashParam(hash_, HP_HASHVAL, digest.data(), &length, 0)) RaiseLastError();
    digest.resize(length);
    return HexDigits(digest);
}

ScopedFile OpenForHashing(const std::u16string& path, std::int64_t& size) {
    ScopedFile file(::CreateFileW(W(ExtendedLengthPath(path)), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                  nullptr, OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
    if (!file) RaiseLastError();
    LARGE_INTEGER length{};
    if (!::GetFileSizeEx(file.Get(), &length)) RaiseLastError();
    size = length.QuadPart;
    return file;
}

std::u16string GetFileHash(const std::u16string& path, std::int32_t algorithm, const WorkWait& wait) {
    if (const std::int32_t missing = ExistingFileError(path); missing != 0) throw NumberedError(missing);

    ProviderHash hash(algorithm);
    std::int64_t size = 0;
    ScopedFile file = OpenForHashing(path, size);
    DigestSink* const sinks[] = {&hash};
    if (const auto failed = FeedDigests(std::move(file), size, sinks, wait).front()) std::rethrow_exception(failed);
    return hash.HexValue();
}

}  // namespace hv
