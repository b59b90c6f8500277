#include "skin/SkinBag.hpp"

#include <algorithm>
#include <set>

namespace hv {
namespace {

constexpr std::uint8_t kFileMagic[4] = {'H', 'V', 'S', 'K'};
constexpr std::uint8_t kBagMagic[4] = {'H', 'V', 'S', 'B'};
constexpr std::uint32_t kFormatVersion = 1;
constexpr std::size_t kFileHeaderSize = 16;
constexpr std::size_t kInfoHeaderSize = 40;

// Little-endian reads over a span that never step past its end.
class Reader {
public:
    explicit Reader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

    std::size_t Left() const { return bytes_.size() - at_; }
    bool Take(std::size_t n, std::span<const std::uint8_t>& out) {
        if (n > Left()) return false;
        out = bytes_.subspan(at_, n);
        at_ += n;
        return true;
    }
    template <typename T>
    bool Unsigned(T& out) {
        std::span<const std::uint8_t> b;
        if (!Take(sizeof(T), b)) return false;
        T v = 0;
        for (std::size_t i = sizeof(T); i-- > 0;) v = static_cast<T>((v << 8) | b[i]);
        out = v;
        return true;
    }

private:
    std::span<const std::uint8_t> bytes_;
    std::size_t at_ = 0;
};

template <typename T>
T LoadLe(std::span<const std::uint8_t> b, std::size_t at) {
    T v = 0;
    for (std::size_t i = sizeof(T); i-- > 0;) v = static_cast<T>((v << 8) | b[at + i]);
    return v;
}

template <typename T>
void PutLe(std::vector<std::uint8_t>& out, T v) {
    for (std::size_t i = 0; i < sizeof(T); ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

char FoldAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

std::string Folded(std::string_view key) {
    std::string s(key);
    for (char& c : s) c = FoldAscii(c);
    return s;
}

bool ValidKey(std::string_view key) {
    if (key.empty() || key.size() > kMaxSkinKeyLength) return false;
    return std::all_of(key.begin(), key.end(), [](char c) { return c >= 0x21 && c <= 0x7E; });
}

// A stored key against a wide one: non-ASCII wide characters never match.
bool SameKey(std::string_view stored, std::u16string_view wanted) {
    if (stored.size() != wanted.size()) return false;
    for (std::size_t i = 0; i < stored.size(); ++i) {
        const char16_t w = wanted[i];
        if (w >= 0x80 || FoldAscii(stored[i]) != FoldAscii(static_cast<char>(w))) return false;
    }
    return true;
}

std::size_t Stride(std::int32_t width, std::uint16_t bitCount) {
    return (static_cast<std::size_t>(width) * bitCount + 31) / 32 * 4;
}

}  // namespace

std::optional<SkinPicture> DecodeSkinDib(std::span<const std::uint8_t> dib) {
    if (dib.size() < kInfoHeaderSize) return std::nullopt;
    const auto headerSize = LoadLe<std::uint32_t>(dib, 0);
    const auto width = static_cast<std::int32_t>(LoadLe<std::uint32_t>(dib, 4));
    const auto rawHeight = static_cast<std::int32_t>(LoadLe<std::uint32_t>(dib, 8));
    const auto planes = LoadLe<std::uint16_t>(dib, 12);
    const auto bitCount = LoadLe<std::uint16_t>(dib, 14);
    const auto compression = LoadLe<std::uint32_t>(dib, 16);
    const auto imageSize = LoadLe<std::uint32_t>(dib, 20);
    const auto colorsUsed = LoadLe<std::uint32_t>(dib, 32);
    if (headerSize != kInfoHeaderSize || planes != 1 || (bitCount != 24 && bitCount != 32) || compression != 0 ||
        colorsUsed != 0)
        return std::nullopt;
    // Compared as a magnitude before negation, so INT32_MIN cannot overflow.
    if (width < 1 || width > kMaxSkinPictureSide || rawHeight == 0 || rawHeight < -kMaxSkinPictureSide ||
        rawHeight > kMaxSkinPictureSide)
        return std::nullopt;
    const bool topDown = rawHeight < 0;
    const std::int32_t height = topDown ? -rawHeight : rawHeight;
    const std::size_t stride = Stride(width, bitCount);
    const std::size_t pixelBytes = stride * static_cast<std::size_t>(height);
    if (dib.size() != kInfoHeaderSize + pixelBytes || (imageSize != 0 && imageSize != pixelBytes)) return std::nullopt;

    SkinPicture picture;
    picture.width = width;
    picture.height = height;
    const auto w = static_cast<std::size_t>(width);
    const auto h = static_cast<std::size_t>(height);
    const std::size_t step = bitCount / 8u;
    picture.pixels.resize(w * h * 4);
    for (std::size_t y = 0; y < h; ++y) {
        const std::size_t sourceRow = topDown ? y : h - 1 - y;
        const std::uint8_t* from = dib.data() + kInfoHeaderSize + sourceRow * stride;
        std::uint8_t* to = picture.pixels.data() + y * w * 4;
        for (std::size_t x = 0; x < w; ++x, from += step, to += 4) {
            to[0] = from[0];
            to[1] = from[1];
            to[2] = from[2];
            to[3] = step == 4 ? from[3] : 0xFF;
        }
    }
    return picture;
}

std::vector<std::uint8_t> EncodeSkinDib(const SkinPicture& picture) {
    if (picture.width < 1 || picture.width > kMaxSkinPictureSide || picture.height < 1 ||
        picture.height > kMaxSkinPictureSide)
        return {};
    const std::size_t pixelBytes =
        static_cast<std::size_t>(picture.width) * static_cast<std::size_t>(picture.height) * 4;
    if (picture.pixels.size() != pixelBytes) return {};
    std::vector<std::uint8_t> dib;
    dib.reserve(kInfoHeaderSize + pixelBytes);
    PutLe<std::uint32_t>(dib, kInfoHeaderSize);
    PutLe<std::uint32_t>(dib, static_cast<std::uint32_t>(picture.width));
    PutLe<std::uint32_t>(dib, static_cast<std::uint32_t>(-picture.height));  // negative: rows from the top
    PutLe<std::uint16_t>(dib, 1);
    PutLe<std::uint16_t>(dib, 32);
    PutLe<std::uint32_t>(dib, 0);  // BI_RGB
    PutLe<std::uint32_t>(dib, static_cast<std::uint32_t>(pixelBytes));
    PutLe<std::uint32_t>(dib, 2835);  // 72 dots per inch, as pixels per metre
    PutLe<std::uint32_t>(dib, 2835);
    PutLe<std::uint32_t>(dib, 0);
    PutLe<std::uint32_t>(dib, 0);
    dib.insert(dib.end(), picture.pixels.begin(), picture.pixels.end());
    return dib;
}

SkinBag SkinBag::Parse(std::span<const std::uint8_t> content) {
    Reader in(content);
    std::span<const std::uint8_t> magic;
    std::uint32_t count = 0;
    if (!in.Take(sizeof kBagMagic, magic) || !std::equal(magic.begin(), magic.end(), kBagMagic) ||
        !in.Unsigned(count) || count > kMaxSkinEntries)
        return {};

    SkinBag bag;
    std::set<std::string> seen;
    for (std::uint32_t i = 0; i < count; ++i) {
        std::uint8_t kind = 0;
        std::uint8_t keyLength = 0;
        std::uint32_t valueLength = 0;
        std::span<const std::uint8_t> key;
        std::span<const std::uint8_t> value;
        if (!in.Unsigned(kind) || !in.Unsigned(keyLength) || !in.Take(keyLength, key) || !in.Unsigned(valueLength) ||
            !in.Take(valueLength, value))
            return {};
        const std::string_view keyText(reinterpret_cast<const char*>(key.data()), key.size());
        if ((kind != static_cast<std::uint8_t>(Kind::Picture) && kind != static_cast<std::uint8_t>(Kind::Number)) ||
            !ValidKey(keyText) || !seen.insert(Folded(keyText)).second)
            continue;
        bag.entries_.push_back({std::string(keyText), static_cast<Kind>(kind), {value.begin(), value.end()}});
    }
    if (in.Left() != 0) return {};
    return bag;
}

std::vector<std::uint8_t> SkinBag::Serialize() const {
    std::vector<std::uint8_t> out(std::begin(kBagMagic), std::end(kBagMagic));
    PutLe<std::uint32_t>(out, static_cast<std::uint32_t>(entries_.size()));
    for (const Entry& e : entries_) {
        out.push_back(static_cast<std::uint8_t>(e.kind));
        out.push_back(static_cast<std::uint8_t>(e.key.size()));
        out.insert(out.end(), e.key.begin(), e.key.end());
        PutLe<std::uint32_t>(out, static_cast<std::uint32_t>(e.value.size()));
        out.insert(out.end(), e.value.begin(), e.value.end());
    }
    return out;
}

std::vector<std::string> SkinBag::Keys() const {
    std::vector<std::string> keys;
    keys.reserve(entries_.size());
    for (const Entry& e : entries_) keys.push_back(e.key);
    return keys;
}

bool SkinBag::Set(std::string_view key, Kind kind, std::vector<std::uint8_t> value) {
    if (!ValidKey(key)) return false;
    const std::string folded = Folded(key);
    for (Entry& e : entries_) {
        if (Folded(e.key) == folded) {
            e = {std::string(key), kind, std::move(value)};
            return true;
        }
    }
    if (entries_.size() >= kMaxSkinEntries) return false;
    entries_.push_back({std::string(key), kind, std::move(value)});
    return true;
}

bool SkinBag::SetPicture(std::string_view key, const SkinPicture& picture) {
    std::vector<std::uint8_t> dib = EncodeSkinDib(picture);
    return !dib.empty() && Set(key, Kind::Picture, std::move(dib));
}

bool SkinBag::SetPictureDib(std::string_view key, std::span<const std::uint8_t> dib) {
    return DecodeSkinDib(dib).has_value() && Set(key, Kind::Picture, {dib.begin(), dib.end()});
}

bool SkinBag::SetNumber(std::string_view key, std::int64_t value) {
    std::vector<std::uint8_t> bytes;
    PutLe<std::uint64_t>(bytes, static_cast<std::uint64_t>(value));
    return Set(key, Kind::Number, std::move(bytes));
}

const SkinBag::Entry* SkinBag::Find(std::u16string_view key, Kind kind) const {
    for (const Entry& e : entries_) {
        if (SameKey(e.key, key)) return e.kind == kind ? &e : nullptr;
    }
    return nullptr;
}

std::optional<SkinPicture> SkinBag::ReadPicture(std::u16string_view key) const {
    const Entry* e = Find(key, Kind::Picture);
    if (!e) return std::nullopt;
    return DecodeSkinDib(e->value);
}

std::optional<std::int64_t> SkinBag::ReadNumber(std::u16string_view key) const {
    const Entry* e = Find(key, Kind::Number);
    if (!e || e->value.size() != 8) return std::nullopt;
    return static_cast<std::int64_t>(LoadLe<std::uint64_t>(e->value, 0));
}

std::optional<std::int16_t> SkinBag::ReadInt16(std::u16string_view key) const {
    const auto n = ReadNumber(key);
    if (!n || *n < INT16_MIN || *n > INT16_MAX) return std::nullopt;
    return static_cast<std::int16_t>(*n);
}

std::optional<std::uint32_t> SkinBag::ReadColor(std::u16string_view key) const {
    const auto n = ReadNumber(key);
    if (!n || *n < 0 || *n > static_cast<std::int64_t>(UINT32_MAX)) return std::nullopt;
    return static_cast<std::uint32_t>(*n);
}

SkinBag ParseSkinFile(std::span<const std::uint8_t> file) {
    if (file.size() < kFileHeaderSize || !std::equal(kFileMagic, kFileMagic + 4, file.begin()) ||
        LoadLe<std::uint32_t>(file, 4) != kFormatVersion)
        return {};
    const auto length = LoadLe<std::uint64_t>(file, 8);
    if (length > file.size() - kFileHeaderSize) return {};
    return SkinBag::Parse(file.subspan(kFileHeaderSize, static_cast<std::size_t>(length)));
}

std::vector<std::uint8_t> SkinFileBytes(const SkinBag& bag) {
    const std::vector<std::uint8_t> content = bag.Serialize();
    std::vector<std::uint8_t> out(std::begin(kFileMagic), std::end(kFileMagic));
    out.reserve(kFileHeaderSize + content.size());
    PutLe<std::uint32_t>(out, kFormatVersion);
    PutLe<std::uint64_t>(out, content.size());
    out.insert(out.end(), content.begin(), content.end());
    return out;
}

}  // namespace hv
