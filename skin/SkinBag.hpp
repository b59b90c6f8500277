#pragma once
// The skin bag: a keyed store of named pictures and numbers, and its saved
// content (layout in skin/SKIN_FORMAT.md). Keys are ASCII and match without
// regard to case. Parsing takes any bytes: what cannot be trusted is left out,
// and an entry whose value is malformed stays in the bag but fails to read.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace hv {

// Largest width and height a picture entry may have.
inline constexpr std::int32_t kMaxSkinPictureSide = 4096;
// Largest number of entries a bag holds; saved content with more is refused.
inline constexpr std::size_t kMaxSkinEntries = 4096;
// Longest key, in characters.
inline constexpr std::size_t kMaxSkinKeyLength = 255;

struct SkinPicture {
    std::int32_t width = 0;
    std::int32_t height = 0;
    // 4 bytes a pixel (blue, green, red, alpha), rows from the top, no padding.
    std::vector<std::uint8_t> pixels;

    friend bool operator==(const SkinPicture&, const SkinPicture&) = default;
};

// A device-independent bitmap (BITMAPINFOHEADER + pixels) as a picture entry
// stores it, decoded; nothing when it breaks the rules of SKIN_FORMAT.md.
std::optional<SkinPicture> DecodeSkinDib(std::span<const std::uint8_t> dib);
// The 32-bit top-down DIB that SetPicture stores; empty when the picture's
// size is out of range or its pixels do not match it.
std::vector<std::uint8_t> EncodeSkinDib(const SkinPicture& picture);

class SkinBag {
public:
    // Saved content to bag. Broken framing (a length past the end, a wrong
    // magic, bytes left over, too many entries) gives an empty bag. Entries of
    // an unknown kind or with an invalid key are left out; of entries with the
    // same key the first one counts and the later ones are left out.
    static SkinBag Parse(std::span<const std::uint8_t> content);
    std::vector<std::uint8_t> Serialize() const;

    bool Empty() const { return entries_.empty(); }
    std::size_t Size() const { return entries_.size(); }
    // The keys in stored order, spelt as stored.
    std::vector<std::string> Keys() const;

    // A key is 1 to 255 printable ASCII characters without spaces. Setting a
    // key the bag already holds (in any case) replaces that entry. False when
    // the key, the value or the entry count is out of range.
    bool SetPicture(std::string_view key, const SkinPicture& picture);
    // Stores the DIB as given, once it passes the rules of DecodeSkinDib.
    bool SetPictureDib(std::string_view key, std::span<const std::uint8_t> dib);
    bool SetNumber(std::string_view key, std::int64_t value);

    // Every read gives its own copy; a missing key, an entry of the other kind
    // or a malformed value fails.
    std::optional<SkinPicture> ReadPicture(std::u16string_view key) const;
    std::optional<std::int64_t> ReadNumber(std::u16string_view key) const;
    // The number when it fits -32768..32767.
    std::optional<std::int16_t> ReadInt16(std::u16string_view key) const;
    // The number when it fits 0..0xFFFFFFFF: red in the low byte, then green,
    // then blue; the top bit set names a system colour.
    std::optional<std::uint32_t> ReadColor(std::u16string_view key) const;

    enum class Kind : std::uint8_t { Picture = 1, Number = 2 };

private:
    struct Entry {
        std::string key;
        Kind kind;
        std::vector<std::uint8_t> value;
    };

    const Entry* Find(std::u16string_view key, Kind kind) const;
    bool Set(std::string_view key, Kind kind, std::vector<std::uint8_t> value);

    std::vector<Entry> entries_;
};

// The skin file: a small header and one stored byte sequence, the bag's saved
// content. Anything wrong with the header gives an empty bag.
SkinBag ParseSkinFile(std::span<const std::uint8_t> file);
std::vector<std::uint8_t> SkinFileBytes(const SkinBag& bag);

}  // namespace hv
