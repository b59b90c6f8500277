#pragma once
// The lists a download comes with, beside the file in its own folder:
// "X.sha256" and its kin for the file X (a file holding just the value, or
// lines naming X), and the published lists (SHA256SUMS and the others) that
// name X. What they say of X is checked on the file's one read.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "digest/checksums/ChecksumListText.hpp"
#include "digest/ClipboardCheck.hpp"

namespace hv {

// A list beside a file is read only up to this size: one of a few thousand
// files' lines. A larger one is left unread.
inline constexpr std::int64_t kSiblingListMaxBytes = 4 << 20;
// And at most this many published lists of one folder are read.
inline constexpr std::size_t kSiblingListsMax = 16;

// Whether two names of one folder name the same file, as its file system
// compares them (Windows: case aside).
using SameFileName = std::function<bool(std::u16string_view, std::u16string_view)>;

enum class SiblingKind { None, OwnList, PublishedList };

// What `listName` (a name in the file's folder) is to the file named
// `fileName`: its own list ("X.sha256", "X.md5", "X.sfv" ...), a list
// published under a list's name, or neither (the file itself among them).
SiblingKind SiblingListKind(std::u16string_view listName, std::u16string_view fileName, const SameFileName& same);

// The values the list `listName` (its bytes, `bytes`) gives for the file
// named `fileName` in the same folder: one per digest, the first line that
// names it, with the list's name as their source. An entry counts when its
// name, as the list writes it, is `fileName` relative to the list's folder
// ("./X" too). A list of the file's own may hold just the value.
std::vector<ExpectedValue> ValuesInSiblingList(std::span<const std::uint8_t> bytes, std::u16string_view listName,
                                               std::u16string_view fileName, SiblingKind kind,
                                               const SameFileName& same, AnsiDecoder ansi = {});

}  // namespace hv
