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
    std::unique_ptr<ProviderHash> sha1, md5, sha256;
    ScopedFile hashFile;
    std::int64_t hashSize = 0;
    if ((choice.sha1 || choice.md5 || choice.sha256) && existing == 0) {
        sha1 = MakeHash(choice.sha1, CALG_SHA1_ID);
        md5 = MakeHash(choice.md5, CALG_MD5_ID);
        sha256 = MakeHash(choice.sha256, CALG_SHA256_ID);
        if (sha1 || md5 || sha256) {
            try {
                if (opened.file) {
                    hashFile = std::move(opened.file);
                    hashSize = opened.size;
                } else {
                    hashFile = OpenForHashing(path, hashSize);
                }
            } catch (const NumberedError& e) {
                result.error = e.Number();
                sha1.reset();
                md5.reset();
                sha256.reset();
            } catch (...) {
                result.error = ERROR_READ_FAULT;
                sha1.reset();
                md5.reset();
                sha256.reset();
            }
        }
    }

    Crc32Sink crc;
    std::vector<DigestSink*> sinks;
    if (streamFile) sinks.push_back(&crc);
    if (sha1) sinks.push_back(sha1.get());
    if (md5) sinks.push_back(md5.get());
    if (sha256) sinks.push_back(sha256.get());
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
    if (sha1 && !failed[at++]) result.sha1 = HexValueOf(*sha1);
    if (md5 && !failed[at++]) result.md5 = HexValueOf(*md5);
    if (sha256 && !failed[at++]) result.sha256 = HexValueOf(*sha256);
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
