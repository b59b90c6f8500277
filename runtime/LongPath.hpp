#pragma once
// The rule for handing a path to the wide file APIs: an absolute path gets the
// extended-length prefix ("\\?\" or "\\?\UNC\"), which turns off the
// platform's rewriting of names. Without it a name with a trailing dot or
// space reaches its neighbour ("trail." opens "trail"), a device name
// ("CON", "aux.txt") opens the device, and paths beyond MAX_PATH fail.
#include <string>

namespace hv {

inline constexpr std::size_t kMaxPath = 260;

// True for "X:\..." and "\\server\share..." (the forms the prefix applies to).
bool IsAbsoluteDosPath(const std::u16string& path);

// Returns `path` unchanged when it is already prefixed or not absolute;
// otherwise the extended-length form, with forward slashes turned into
// backslashes and "." and ".." parts and doubled separators resolved (as the
// system would resolve them), every name kept exactly as it is.
std::u16string ExtendedLengthPath(const std::u16string& path);

// The same for paths that would exceed MAX_PATH alone, for the calls that
// are not known to take the prefix on any path (loading a library or an
// image); shorter paths stay as they are.
std::u16string ExtendedLengthPathIfLong(const std::u16string& path);

}  // namespace hv
