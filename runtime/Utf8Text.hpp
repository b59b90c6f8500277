#pragma once
// UTF-8 and UTF-16 text as the files we read and write hold them. Lists and
// reports are UTF-8 on disk; every text in the program is UTF-16.
#include <optional>
#include <string>
#include <string_view>

namespace hv {

// The text of well-formed UTF-8 (no overlong forms, no surrogates, nothing
// beyond U+10FFFF); none for anything else, so the caller can try another
// encoding.
std::optional<std::u16string> DecodeUtf8Strict(std::string_view bytes);

// As DecodeUtf8Strict, with each ill-formed sequence read as U+FFFD.
std::u16string DecodeUtf8Lenient(std::string_view bytes);

// The UTF-8 form of `text`; none when it holds an unpaired surrogate (a name
// such a text names could not be found again from its UTF-8 form).
std::optional<std::string> EncodeUtf8Strict(std::u16string_view text);

// As EncodeUtf8Strict, with each unpaired surrogate written as U+FFFD.
std::string EncodeUtf8Lenient(std::u16string_view text);

}  // namespace hv
