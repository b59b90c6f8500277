#pragma once
// The skin builder's manifest: which picture file or number each key of the
// skin takes (format in skin/SKIN_FORMAT.md).
#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "skin/SkinBag.hpp"

namespace hv::skinbuild {

// A fault in the manifest or in a file it names; the message names the line.
class BuildError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct ManifestEntry {
    enum class Kind { Picture, Number };
    Kind kind = Kind::Number;
    std::string key;
    std::string file;  // pictures: as written in the manifest
    std::int64_t number = 0;
    int line = 0;
};

std::vector<ManifestEntry> ParseManifest(std::string_view text);

// Reads every picture file (relative names from `folder`) into a new bag.
SkinBag BuildSkinBag(const std::vector<ManifestEntry>& entries, const std::filesystem::path& folder);

}  // namespace hv::skinbuild
