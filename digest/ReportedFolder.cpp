/*
 * Collects the digests of reported files and writes them out later as a checksum list for one
 * algorithm. Add packs each file's digest bytes and its UTF-8 name into two shared buffers, and
 * keeps a small record of offsets and flags. ListOf walks those records in the order they were
 * added, finds the digest again from the flags, and counts the files it had to leave out.
 */
#include "digest/ReportedFolder.hpp"

#include <optional>

#include "digest/ChecksumWrite.hpp"
#include "digest/HexText.hpp"
#include "runtime/Utf8Text.hpp"

namespace hv {
namespace {

// This order is the layout of each file's bytes in digests_: Add writes in it and ListOf computes
// offsets from it, so both must use the same array.
constexpr ChecksumAlgorithm kAlgorithms[] = {ChecksumAlgorithm::Crc32, ChecksumAlgorithm::Md5, ChecksumAlgorithm::Sha1,
                                             ChecksumAlgorithm::Sha256};

int HexValue(char16_t c) {
    if (c >= u'0' && c <= u'9') return c - u'0';
    if (c >= u'A' && c <= u'F') return c - u'A' + 10;
    if (c >= u'a' && c <= u'f') return c - u'a' + 10;
    return -1;
}

// The bytes of a value of `count` bytes; none for anything else.
std::optional<std::vector<std::uint8_t>> ValueBytes(std::u16string_view hex, std::size_t count) {
    if (hex.size() != count * 2) return std::nullopt;
    std::vector<std::uint8_t> bytes(count);
    for (std::size_t i = 0; i < count; ++i) {
        const int high = HexValue(hex[2 * i]), low = HexValue(hex[2 * i + 1]);
        if (high < 0 || low < 0) return std::nullopt;
        bytes[i] = static_cast<std::uint8_t>(high << 4 | low);
    }
    return bytes;
}

std::optional<std::u16string> HexOf(const FileValues& values, ChecksumAlgorithm algorithm) {
    switch (algorithm) {
        case ChecksumAlgorithm::Crc32: return values.crc32 ? std::optional(Crc32Text(*values.crc32)) : std::nullopt;
        case ChecksumAlgorithm::Md5: return values.md5;
        case ChecksumAlgorithm::Sha1: return values.sha1;
        case ChecksumAlgorithm::Sha256: return values.sha256;
    }
    return std::nullopt;
}

}  // namespace

// Several trailing separators all go, while a path that is a single separator stays.
ReportedFolder::ReportedFolder(std::u16string folder) : folder_(std::move(folder)) {
    // "C:\data\" is "C:\data"; a drive's root keeps its backslash.
    while (folder_.size() > 1 && (folder_.back() == u'\\' || folder_.back() == u'/') &&
           !(folder_.size() == 3 && folder_[1] == u':'))
        folder_.pop_back();
}

void ReportedFolder::Add(const FileValues& values) {
    File file;
    // Taken before anything is appended, so it marks where this file's first digest will begin.
    file.digestsAt = static_cast<std::uint32_t>(digests_.size());
    if (!values.stopped) {
        for (const ChecksumAlgorithm algorithm : kAlgorithms) {
            const std::optional<std::u16string> hex = HexOf(values, algorithm);
            if (!hex) continue;
            const auto bytes = ValueBytes(*hex, Bytes(algorithm));
            // A value of the wrong length or with a character that is no hexadecimal digit counts
            // as absent: its bit stays clear and no bytes are stored.
            if (!bytes) continue;
            digests_.insert(digests_.end(), bytes->begin(), bytes->end());
            file.present |= Bit(algorithm);
        }
    }
    seen_ |= file.present;
    if (const auto relative = RelativeListName(folder_, values.path)) {
        if (const auto utf8 = EncodeUtf8Strict(*relative)) {
            file.nameAt = static_cast<std::uint32_t>(names_.size());
            file.nameLength = static_cast<std::uint32_t>(utf8->size());
            file.named = true;
            names_ += *utf8;
        }
    }
    // Recorded even without a name or digest, so that ListOf can count the file as left out.
    files_.push_back(file);
}

ReportedFolder::List ReportedFolder::ListOf(ChecksumAlgorithm algorithm, std::u16string_view namePrefix) const {
    List list;
    for (const File& file : files_) {
        // Each file lands in exactly one count, and a missing digest is tested first: a file with
        // neither digest nor name is valueless, not unnamed.
        if ((file.present & Bit(algorithm)) == 0) {
            ++list.valueless;
            continue;
        }
        // Skips the digests stored ahead of the wanted one. With digestsAt 100 and CRC32, MD5 and
        // SHA1 present, SHA1 starts at 100 + 4 + 16 = 120; without the MD5 it starts at 104.
        std::size_t at = file.digestsAt;
        for (const ChecksumAlgorithm before : kAlgorithms) {
            if (before == algorithm) break;
            if (file.present & Bit(before)) at += Bytes(before);
        }
        const std::u16string hex = HexDigits(std::span(digests_).subspan(at, Bytes(algorithm)));
        std::optional<std::string> line;
        if (file.named) {
            const std::u16string name =
                std::u16string(namePrefix) + DecodeUtf8Lenient(std::string_view(names_).substr(file.nameAt, file.nameLength));
            line = algorithm == ChecksumAlgorithm::Crc32 ? SfvListLine(name, hex) : GnuListLine(hex, name);
        }
        // Empty either because the file has no stored name or because the line function returned
        // none for it.
        if (!line) {
            ++list.unnamed;
            continue;
        }
        list.bytes += *line;
        ++list.written;
    }
    return list;
}

}  // namespace hv
