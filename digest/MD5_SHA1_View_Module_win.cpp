#include "digest/MD5_SHA1_View_Module.hpp"

#include <windows.h>
#include <wincrypt.h>

#include <algorithm>
#include <utility>
#include <vector>

#include "digest/FileBlockReader_win.hpp"
#include "digest/HexText.hpp"
#include "runtime/FileSystem_win.hpp"
#include "runtime/LastError_win.hpp"
#include "runtime/LongPath.hpp"
#include "runtime/ScopedWin.hpp"
#include "runtime/WideText_win.hpp"

namespace hv {
namespace {

struct ProviderTraits {
    static HCRYPTPROV Invalid() { return 0; }
    static void Close(HCRYPTPROV h) { ::CryptReleaseContext(h, 0); }
};
struct HashTraits {
    static HCRYPTHASH Invalid() { return 0; }
    static void Close(HCRYPTHASH h) { ::CryptDestroyHash(h); }
};
using ScopedProvider = ScopedHandle<HCRYPTPROV, ProviderTraits>;
using ScopedHash = ScopedHandle<HCRYPTHASH, HashTraits>;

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
ScopedProvider AcquireProvider() {
    KeepProviderLoaded();
    ScopedProvider provider;
    if (::CryptAcquireContextW(provider.Out(), nullptr, nullptr, PROV_RSA_FULL, 0)) return provider;
    const DWORD first = ::GetLastError();
    if (static_cast<HRESULT>(first) != NTE_BAD_KEYSET) RaiseError(first);
    if (::CryptAcquireContextW(provider.Out(), nullptr, nullptr, PROV_RSA_FULL, CRYPT_NEWKEYSET)) return provider;
    // Another process made the container between our two calls: it is there now.
    const DWORD second = ::GetLastError();
    if (static_cast<HRESULT>(second) != NTE_EXISTS) RaiseError(second);
    if (!::CryptAcquireContextW(provider.Out(), nullptr, nullptr, PROV_RSA_FULL, 0)) RaiseLastError();
    return provider;
}

// Hashes the first `size` bytes of `file`, 32768 at a time; the reader fetches
// the next bytes while the provider digests these.
void HashBlocks(HCRYPTHASH hash, ScopedFile file, std::int64_t size) {
    FileBlockReader reader(std::move(file), size);
    for (auto block = reader.Next(); !block.empty(); block = reader.Next()) {
        for (std::size_t at = 0; at < block.size(); at += kHashBlockSize) {
            const DWORD length = static_cast<DWORD>(std::min<std::size_t>(kHashBlockSize, block.size() - at));
            if (!::CryptHashData(hash, block.data() + at, length, 0)) RaiseLastError();
        }
    }
}

std::vector<BYTE> DigestBytes(HCRYPTHASH hash) {
    DWORD length = 0;
    DWORD lengthSize = sizeof(length);
    if (!::CryptGetHashParam(hash, HP_HASHSIZE, reinterpret_cast<BYTE*>(&length), &lengthSize, 0)) RaiseLastError();
    std::vector<BYTE> digest(length);
    if (!::CryptGetHashParam(hash, HP_HASHVAL, digest.data(), &length, 0)) RaiseLastError();
    digest.resize(length);
    return digest;
}

}  // namespace

std::u16string GetFileHash(const std::u16string& path, std::int32_t algorithm) {
    if (const std::int32_t missing = ExistingFileError(path); missing != 0) throw NumberedError(missing);

    ScopedProvider provider = AcquireProvider();
    ScopedHash hash;
    if (!::CryptCreateHash(provider.Get(), static_cast<ALG_ID>(algorithm), 0, 0, hash.Out())) RaiseLastError();

    {
        // Others may go on writing the file; what we hash is its first `size` bytes.
        ScopedFile file(::CreateFileW(W(ExtendedLengthPath(path)), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                      nullptr, OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
        if (!file) RaiseLastError();
        LARGE_INTEGER size{};
        if (!::GetFileSizeEx(file.Get(), &size)) RaiseLastError();
        HashBlocks(hash.Get(), std::move(file), size.QuadPart);
    }

    const std::vector<BYTE> digest = DigestBytes(hash.Get());
    return HexDigits(digest);
}

}  // namespace hv
