/*
 * Keeps the results of a folder's files packed in one string and writes a checksum list from them
 * on request. Add appends a record: a flags byte, for a named file two counts and the new part of
 * its name, then the raw digests. ListOf walks the records from the start, since each name builds
 * on the one before, and must read the fields exactly as Add wrote them.
 */
#include "digest/checksums/ReportedFolder.hpp"

#include <optional>

#include "digest/checksums/ChecksumWrite.hpp"
#include "digest/HexText.hpp"
#include "runtime/Utf8Text.hpp"

namespace hv {
namespace {

// Digests lie in a record in this order. ListOf finds one by comparing enum values, so the order
// here must also be the enum's.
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
        case ChecksumAlgorithm::Sha384: return values.sha384;
        case ChecksumAlgorithm::Sha512: return values.sha512;
    }
    return std::nullopt;
}

// Writes seven bits a byte, lowest first, with the high bit set while more follow: 300 becomes AC
// 02, and a count up to 127 takes one byte.
void PutCount(std::string& to, std::size_t n) {
    for (;; n >>= 7) {
        to.push_back(static_cast<char>((n & 0x7F) | (n > 0x7F ? 0x80 : 0)));
        if (n <= 0x7F) return;
    }
}

// `at` must stand on a count written by PutCount; it is left on the byte after it.
std::size_t TakeCount(std::string_view from, std::size_t& at) {
    std::size_t n = 0;
    for (int shift = 0;; shift += 7) {
        const auto group = static_cast<std::uint8_t>(from[at++]);
        n |= static_cast<std::size_t>(group & 0x7F) << shift;
        if ((group & 0x80) == 0) return n;
    }
}

}  // namespace

// "C:\" has three characters with a colon second, so the loop stops there; a lone "\" is kept by
// the size test.
ReportedFolder::ReportedFolder(std::u16string folder) : folder_(std::move(folder)) {
    // "C:\data\" is "C:\data"; a drive's root keeps its backslash.
    while (folder_.size() > 1 && (folder_.back() == u'\\' || folder_.back() == u'/') &&
           !(folder_.size() == 3 && folder_[1] == u':'))
        folder_.pop_back();
}

void ReportedFolder::Add(const FileValues& values) {
    std::uint8_t flags = 0;
    std::string digests;
    // A stopped file still gets a record, without digests, so ListOf counts it as valueless.
    if (!values.stopped) {
        for (const ChecksumAlgorithm algorithm : kAlgorithms) {
            const std::optional<std::u16string> hex = HexOf(values, algorithm);
            if (!hex) continue;
            const auto bytes = ValueBytes(*hex, Bytes(algorithm));
            if (!bytes) continue;
            digests.append(bytes->begin(), bytes->end());
            flags |= Bit(algorithm);
        }
    }
    seen_ |= flags;
    std::optional<std::string> name;
    if (const auto relative = RelativeListName(folder_, values.path)) name = EncodeUtf8Strict(*relative);
    records_.push_back(static_cast<char>(flags | (name ? kNamed : 0)));
    if (name) {
        // Stores only what differs from the last named file: after "sub/a.txt", "sub/b.txt" is 4
        // shared bytes and 5 new ones. The cut may fall inside a UTF-8 sequence, which does no
        // harm as the bytes are joined again before decoding.
        std::size_t shared = 0;
        while (shared < name->size() && shared < lastName_.size() && (*name)[shared] == lastName_[shared]) ++shared;
        PutCount(records_, shared);
        PutCount(records_, name->size() - shared);
        records_.append(*name, shared);
        // Unnamed files leave this alone, just as ListOf leaves its `utf8` alone for them.
        lastName_ = std::move(*name);
    }
    records_ += digests;
    ++files_;
}

ReportedFolder::List ReportedFolder::ListOf(ChecksumAlgorithm algorithm, std::u16string_view namePrefix) const {
    List list;
    const std::string_view records(records_);
    std::size_t at = 0;
    std::string utf8;  // the name of the last named file read
    for (std::size_t f = 0; f < files_; ++f) {
        const auto flags = static_cast<std::uint8_t>(records[at++]);
        if (flags & kNamed) {
            const std::size_t shared = TakeCount(records, at);
            const std::size_t added = TakeCount(records, at);
            utf8.resize(shared);
            utf8 += records.substr(at, added);
            at += added;
        }
        std::size_t valueAt = at;
        // `at` must pass all digests of the record, wanted or not, to reach the next one.
        // `valueAt` passes only the earlier ones: with CRC32, MD5 and SHA-1 present, SHA-1 starts
        // 4 + 16 = 20 bytes in.
        for (const ChecksumAlgorithm each : kAlgorithms) {
            if ((flags & Bit(each)) == 0) continue;
            if (each < algorithm) valueAt += Bytes(each);
            at += Bytes(each);
        }
        // Tested before the name, so a file lacking both counts as valueless and not as unnamed.
        if ((flags & Bit(algorithm)) == 0) {
            ++list.valueless;
            continue;
        }
        const auto value = std::span(reinterpret_cast<const std::uint8_t*>(records.data()) + valueAt, Bytes(algorithm));
        const std::u16string hex = HexDigits(value);
        std::optional<std::string> line;
        if (flags & kNamed) {
            const std::u16string name = std::u16string(namePrefix) + DecodeUtf8Lenient(utf8);
            line = algorithm == ChecksumAlgorithm::Crc32 ? SfvListLine(name, hex) : GnuListLine(hex, name);
        }
        // Reached by a file without a stored name and by one whose name the list's form refuses.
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
