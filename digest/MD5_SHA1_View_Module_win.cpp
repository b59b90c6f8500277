#include "digest/MD5_SHA1_View_Module.hpp"

#include <algorithm>
#include <utility>
#include <vector>

#include "digest/DigestFileOpen_win.hpp"
#include "digest/HexText.hpp"
#include "digest/ProviderHash_win.hpp"
#include "runtime/FileRedirection_win.hpp"
#include "runtime/FileSystem_win.hpp"
#include "runtime/HandleDesk_win.hpp"
#include "runtime/LastError_win.hpp"
#include "runtime/LongPath.hpp"
#include "runtime/WideText_win.hpp"

namespace hv {
namespace {

// One provider of each type for the whole run, shared by every digest on
// every thread (the RSA one for MD5 and SHA1, the AES one for the SHA-2 family).
// A verify context holds no key container: nothing is written into the
// user's profile, nothing is read back from it for every file. Acquired on
// first use (a failed acquire is tried again next time), released at exit.
class SharedProvider {
public:
    explicit SharedProvider(DWORD type) : type_(type) {}
    ~SharedProvider() {
        if (handle_) ::CryptReleaseContext(handle_, 0);
    }

    // Raises the platform's code when the provider cannot be had.
    HCRYPTPROV Get() {
        ::AcquireSRWLockExclusive(&lock_);
        if (!handle_ && !::CryptAcquireContextW(&handle_, nullptr, nullptr, type_, CRYPT_VERIFYCONTEXT)) {
            const DWORD code = ::GetLastError();
            handle_ = 0;
            ::ReleaseSRWLockExclusive(&lock_);
            RaiseError(code != 0 ? code : ERROR_GEN_FAILURE);
        }
        const HCRYPTPROV handle = handle_;
        ::ReleaseSRWLockExclusive(&lock_);
        return handle;
    }

private:
    const DWORD type_;
    SRWLOCK lock_ = SRWLOCK_INIT;
    HCRYPTPROV handle_ = 0;
};

HCRYPTPROV ProviderFor(std::int32_t algorithm) {
    static SharedProvider rsa(PROV_RSA_FULL);
    static SharedProvider aes(PROV_RSA_AES);
    const bool sha2 = algorithm == CALG_SHA256_ID || algorithm == CALG_SHA384_ID || algorithm == CALG_SHA512_ID;
    return sha2 ? aes.Get() : rsa.Get();
}

}  // namespace

ProviderHash::ProviderHash(std::int32_t algorithm) {
    if (!::CryptCreateHash(ProviderFor(algorithm), static_cast<ALG_ID>(algorithm), 0, 0, &hash_)) {
        const DWORD code = ::GetLastError();
        RaiseError(code != 0 ? code : ERROR_GEN_FAILURE);
    }
}

ProviderHash::~ProviderHash() { ::CryptDestroyHash(hash_); }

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

AttributesSeam FoundAttributes;

ScopedFile OpenForHashing(const std::u16string& path, std::int64_t& size, DWORD extraFlags) {
    ScopedFile file(AsNamed([&] {
        return ::CreateFileW(W(ExtendedLengthPath(path)), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                             OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN | extraFlags, nullptr);
    }));
    if (!file) RaiseLastError();
    AtHandleDesk([&] {
        RequireDiskFile(file);
        LARGE_INTEGER length{};
        if (!::GetFileSizeEx(file.Get(), &length)) RaiseLastError();
        size = length.QuadPart;
    });
    return file;
}

OpenedForHashing OpenAndLookAtFile(const std::u16string& path, bool leaveInCloud) {
    OpenedForHashing opened;
    try {
        opened.file = OpenForHashing(path, opened.size, leaveInCloud ? FILE_FLAG_OPEN_NO_RECALL : 0);
        FILE_BASIC_INFO basic{};
        if (::GetFileInformationByHandleEx(opened.file.Get(), FileBasicInfo, &basic, sizeof(basic)) &&
            (basic.FileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
            const std::uint32_t attributes =
                FoundAttributes ? FoundAttributes(path, basic.FileAttributes) : basic.FileAttributes;
            opened.look = {0, opened.size, static_cast<std::uint64_t>(basic.LastWriteTime.QuadPart), attributes};
            if (leaveInCloud && LeftInTheCloud(attributes)) opened.file.Reset();
            return opened;
        }
    } catch (const NumberedError& e) {
        // An open that found nothing there has told what a second lookup
        // would (under Wine each one a round trip to its server).
        if (SaysNothingThere(static_cast<std::uint32_t>(e.Number()))) return {{NumberedError::FileNotFound, 0, 0, 0, true}, {}, 0};
    } catch (...) {
    }
    FileLook look = LookAtFile(path);
    if (FoundAttributes && look.error == 0) look.attributes = FoundAttributes(path, look.attributes);
    return {look, {}, 0};
}

void RequireDiskFile(const ScopedFile& file) {
    if (::GetFileType(file.Get()) != FILE_TYPE_DISK) RaiseError(ERROR_INVALID_FUNCTION);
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
