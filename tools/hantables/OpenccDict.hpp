#pragma once
// OpenCC's character dictionaries, read through the opencc_dict tool.
#include <filesystem>
#include <unordered_map>
#include <vector>

namespace hv::hantables {

// One character to its candidates, best first, as the dictionary lists them.
// Entries whose key or candidates are not single characters are left out.
using CharDict = std::unordered_map<char32_t, std::vector<char32_t>>;

// Converts `ocd2` to text with `openccDict` (opencc_dict -f ocd2 -t text) in
// `workDir` and reads it. Throws MissingSource when the tool or the dictionary
// is not installed, std::runtime_error when the conversion fails.
CharDict LoadOpenccDict(const std::filesystem::path& openccDict, const std::filesystem::path& ocd2,
                        const std::filesystem::path& workDir);

// The first candidate for `c`, or `c` itself when the dictionary has none.
char32_t FirstCandidate(const CharDict& dict, char32_t c);

}  // namespace hv::hantables
