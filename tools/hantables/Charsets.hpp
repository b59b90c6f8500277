#pragma once
// The two double-byte code sets, read through glibc's iconv converters.
#include <iconv.h>

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "tools/hantables/TableLayout.hpp"

namespace hv::hantables {

// A data source the tables are made from (an iconv converter, a dictionary,
// the opencc_dict tool) is not installed.
class MissingSource : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// One iconv conversion descriptor; throws MissingSource when glibc lacks it.
class IconvConverter {
public:
    IconvConverter(const char* to, const char* from);
    ~IconvConverter();
    IconvConverter(const IconvConverter&) = delete;
    IconvConverter& operator=(const IconvConverter&) = delete;

    // The whole of `in` converted, or nothing when any of it is rejected.
    std::optional<std::string> Convert(std::string_view in);

private:
    iconv_t cd_;
};

// Text between UTF-8 and code points (the dictionaries are UTF-8 text).
std::optional<std::u32string> DecodeUtf8(IconvConverter& utf8ToUtf32, std::string_view text);

// A double-byte set as one iconv converter pair: a pair decodes to exactly one
// code point, a code point encodes to exactly one pair.
class IconvCharset {
public:
    explicit IconvCharset(const char* name);

    std::optional<char32_t> Decode(Pair p);
    std::optional<Pair> Encode(char32_t c);

private:
    IconvConverter decoder_;
    IconvConverter encoder_;
};

// GB2312 as glibc's "GB2312" (EUC-CN).
class Gb2312 {
public:
    Gb2312() : set_("GB2312") {}
    std::optional<char32_t> Decode(Pair p) { return set_.Decode(p); }
    std::optional<Pair> Encode(char32_t c) { return set_.Encode(c); }

private:
    IconvCharset set_;
};

// Big5 as code page 950 in the standard area (glibc's "CP950", an alias of its
// "BIG5", which has CP950's values there, F9D6-F9FE included). CP950 decodes
// the ETEN rows C6A1-C8FE (circled numbers, radicals, kana, Cyrillic) as
// private-use characters, so that block alone is read through "BIG5-HKSCS",
// which keeps the ETEN layout there.
class Big5 {
public:
    Big5() : cp950_("CP950"), hkscs_("BIG5-HKSCS") {}

    static bool InEtenBlock(Pair p) {
        const int code = p[0] << 8 | p[1];
        return code >= 0xC6A1 && code <= 0xC8FE;
    }

    std::optional<char32_t> Decode(Pair p);
    // The standard-area code when CP950 has one, else an ETEN-block code;
    // never a HKSCS code outside the block.
    std::optional<Pair> Encode(char32_t c);

private:
    IconvCharset cp950_;
    IconvCharset hkscs_;
};

}  // namespace hv::hantables
