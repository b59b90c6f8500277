#pragma once
// The rules that fill the two tables, and the counts reported beside those of the original tables.
#include <cstdint>
#include <string>
#include <vector>

#include "tools/hantables/Charsets.hpp"
#include "tools/hantables/OpenccDict.hpp"
#include "tools/hantables/TableLayout.hpp"

namespace hv::hantables {

// OpenCC's character dictionaries the script conversion uses.
struct ScriptDicts {
    CharDict stCharacters;   // Simplified -> Traditional
    CharDict twVariants;     // Traditional -> the form used in Taiwan
    CharDict tsCharacters;   // Traditional -> Simplified
    CharDict twVariantsRev;  // the form used in Taiwan -> Traditional
};

struct Tables {
    std::vector<std::uint8_t> gb;    // kGbBytes: GB2312 pair -> Big5 pair
    std::vector<std::uint8_t> big5;  // kBig5Bytes: Big5 pair -> GB2312 pair
};

// The forms to try for a Simplified character, best first: for each
// STCharacters candidate (or the character itself when there is none) its
// Taiwan variant, then the candidate itself; last the character unchanged.
std::vector<char32_t> TraditionalForms(const ScriptDicts& d, char32_t simplified);

// The forms to try for a Traditional character, best first: the character is
// first taken out of its Taiwan variant (TWVariantsRev), then each
// TSCharacters candidate of that; then the untangled character, then the
// character unchanged.
std::vector<char32_t> SimplifiedForms(const ScriptDicts& d, char32_t traditional);

// Every cell: decode the pair, take the first form that the other set can
// encode, or the filler when the pair decodes to nothing or no form encodes.
Tables BuildTables(Gb2312& gb, Big5& big5, const ScriptDicts& dicts);

// Filler counts and the GB ideograph round trip (leads 0xB0-0xF7), with the
// characters behind the round-trip counts, as UTF-8 text.
std::string Statistics(const Tables& t, Gb2312& gb, Big5& big5);

}  // namespace hv::hantables
