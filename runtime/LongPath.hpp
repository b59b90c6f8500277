#pragma once
// The rule for handing a path to the wide file APIs: paths that would exceed
// MAX_PATH get the extended-length prefix ("\\?\" or "\\?\UNC\"), which also
// turns off the platform's path parsing, so the path must be absolute and use
// backslashes by then.
#include <string>

namespace hv {

inline constexpr std::size_t kMaxPath = 260;

// True for "X:\..." and "\\server\share..." (the forms the prefix applies to).
bool IsAbsoluteDosPath(const std::u16string& path);

// Returns `path` unchanged when it is short, already prefixed or not absolute;
// otherwise the extended-length form with forward slashes turned into backslashes.
std::u16string ExtendedLengthPath(const std::u16string& path);

}  // namespace hv
