#include "digest/FileDigests_win.hpp"

#include <memory>
#include <vector>

#include "digest/Crc32.hpp"
#include "digest/CRC32_Class.hpp"
#include "digest/DigestFileOpen_win.hpp"
#include "digest/MD5_SHA1_View_Module.hpp"
#include "digest/ProviderHash_win.hpp"
#include "runtime/FileSystem_win.hpp"
#include "runtime/NumberedError.hpp"

namespace hv {
namespace {

// The CRC32 as CRC32_Class computes it, a chunk at a time.
class Crc32Sink final : public DigestSink {
public:
    void Update(std::span<const std::uint8_t> bytes) override {
        for (std::size_t at = 0; at < bytes.size(); at += CRC32_Class::kChunkSize)
            crc_ = Crc32Update(crc_, bytes.subspan(at, std::min<std::size_t>(CRC32_Class::kChunkSize, bytes.size() - at)));
    }
    std::uint32_t Value() const { return ~crc_; }

private:
    std::uint32_t crc_ = 0xFFFFFFFFu;
};

// A provider digest, or nothing when GetFileHash would have raised before
// reading (no provider, no hash object).
std::unique_ptr<ProviderHash> MakeHash(bool wanted, std::int32_t algorithm) {
    if (!wanted) return nullptr;
    try {
        return std::make_unique<ProviderHash>(algorithm);
    } catch (...) {
        return nullptr;
    }
}

std::optional<std::u16string> HexValueOf(const ProviderHash& hash) {
    try {
        return hash.HexValue();
    } catch (...) {
        return std::nullopt;
    }
}

// `opened`, when it holds a file, is `path` already opened for hashing.
FileDigests DigestFileOpened(const std::u16string& path, DigestChoice choice, const WorkWait& wait,
                             StopToken stop, std::int32_t existing, OpenedForHashing opened) {
    FileDigests result;

    // The CRC32's stream. A file it opened keeps writers out until every
    // digest has read it.
    ScopedFile streamFile;
    std::int64_t streamSize = 0;
    if (choice.crc32) {
        try {
            streamFile = OpenForStreaming(path, streamSize, existing);
        } catch (...) {
        }
    }

    // The provider digests: none for a path that names no file, none when
    // their own open fails.
    struct Provided {
        bool wanted;
        std::int32_t algorithm;
        std::optional<std::u16string> FileDigests::*value;
        std::unique_ptr<ProviderHash> hash;
    };
    Provided provided[] = {{choice.sha1, CALG_SHA1_ID, &FileDigests::sha1, nullptr},
                           {choice.md5, CALG_MD5_ID, &FileDigests::md5, nullptr},
                           {choice.sha256, CALG_SHA256_ID, &FileDigests::sha256, nullptr},
                           {choice.sha384, CALG_SHA384_ID, &FileDigests::sha384, nullptr},
                           {choice.sha512, CALG_SHA512_ID, &FileDigests::sha512, nullptr}};
    ScopedFile hashFile;
    std::int64_t hashSize = 0;
    if (existing == 0) {
        bool any = false;
        for (Provided& p : provided) any |= static_cast<bool>(p.hash = MakeHash(p.wanted, p.algorithm));
        if (any) {
            try {
                if (opened.file) {
                    hashFile = std::move(opened.file);
                    hashSize = opened.size;
                } else {
                    hashFile = OpenForHashing(path, hashSize);
                }
            } catch (const NumberedError& e) {
                result.error = e.Number();
                for (Provided& p : provided) p.hash.reset();
            } catch (...) {
                result.error = ERROR_READ_FAULT;
                for (Provided& p : provided) p.hash.reset();
            }
        }
    }

    Crc32Sink crc;
    std::vector<DigestSink*> sinks;
    if (streamFile) sinks.push_back(&crc);
    for (const Provided& p : provided)
        if (p.hash) sinks.push_back(p.hash.get());
    if (sinks.empty()) return result;

    // While the stream is open nobody writes the file, so both opens see the
    // same bytes and one read serves every digest. The other handle stays
    // open meanwhile, keeping its share of the file as it would alone.
    const bool fromStream = static_cast<bool>(streamFile);
    const std::int64_t size = fromStream ? streamSize : hashSize;
    std::vector<std::exception_ptr> failed;
    try {
        // The file read is looked at again once read.
        failed = FeedDigests(fromStream ? std::move(streamFile) : std::move(hashFile), size, sinks, wait, stop,
                             &result.after);
    } catch (...) {
        // The pass could not start (no thread, no event): no digest has a value.
        failed.assign(sinks.size(), std::current_exception());
    }

    for (const auto& outcome : failed) {
        try {
            if (outcome) std::rethrow_exception(outcome);
        } catch (const DigestStopped&) {
            result.stopped = true;
            return result;
        } catch (const NumberedError& e) {
            result.error = e.Number();
        } catch (...) {
            result.error = ERROR_READ_FAULT;
        }
    }

    std::size_t at = 0;
    if (fromStream && !failed[at++]) result.crc32 = crc.Value();
    for (const Provided& p : provided)
        if (p.hash && !failed[at++]) result.*p.value = HexValueOf(*p.hash);
    return result;
}

}  // namespace

FileDigests DigestFile(const std::u16string& path, DigestChoice choice, const WorkWait& wait,
                       StopToken stop, std::optional<std::int32_t> existing) {
    return DigestFileOpened(path, choice, wait, stop, existing ? *existing : ExistingFileError(path), {});
}

FileDigests DigestFile(const std::u16string& path, OpenedForHashing opened, DigestChoice choice,
                       const WorkWait& wait, StopToken stop) {
    const std::int32_t existing = opened.look.error;
    return DigestFileOpened(path, choice, wait, stop, existing, std::move(opened));
}

}  // namespace hv
