// Arbitrary bytes as a skin file and as saved bag content: parsing must not
// crash or over-read, every read must stay in bounds, and a bag saved again
// must read back exactly as it read before.
#include "skin/SkinBag.hpp"

#include <cstdlib>
#include <string>
#include <vector>

#include "skin/SkinBagKeys.hpp"

namespace {

std::u16string Wide(const std::string& s) { return {s.begin(), s.end()}; }

struct Readings {
    std::optional<hv::SkinPicture> picture;
    std::optional<std::int64_t> number;
    std::optional<std::int16_t> int16;
    std::optional<std::uint32_t> color;
    friend bool operator==(const Readings&, const Readings&) = default;
};

Readings Read(const hv::SkinBag& bag, std::u16string_view key) {
    Readings r{bag.ReadPicture(key), bag.ReadNumber(key), bag.ReadInt16(key), bag.ReadColor(key)};
    if (r.picture && r.picture->pixels.size() !=
                         static_cast<std::size_t>(r.picture->width) * static_cast<std::size_t>(r.picture->height) * 4)
        std::abort();
    if (r.int16 && r.number != *r.int16) std::abort();
    if (r.color && r.number != static_cast<std::int64_t>(*r.color)) std::abort();
    return r;
}

void Check(const hv::SkinBag& bag) {
    for (std::u16string_view key : hv::kSkinPictureKeys) Read(bag, key);
    for (const hv::SkinNumberKey& k : hv::kSkinNumberKeys) Read(bag, k.key);

    const hv::SkinBag again = hv::SkinBag::Parse(bag.Serialize());
    if (again.Keys() != bag.Keys()) std::abort();
    for (const std::string& key : bag.Keys()) {
        if (Read(again, Wide(key)) != Read(bag, Wide(key))) std::abort();
    }
    if (hv::ParseSkinFile(hv::SkinFileBytes(bag)).Keys() != bag.Keys()) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> bytes(data, size);
    Check(hv::SkinBag::Parse(bytes));
    Check(hv::ParseSkinFile(bytes));
    // With the magic in place the fuzzer spends its time on the entries.
    std::vector<std::uint8_t> content{'H', 'V', 'S', 'B'};
    content.insert(content.end(), data, data + size);
    Check(hv::SkinBag::Parse(content));
    hv::DecodeSkinDib(bytes);
    return 0;
}
