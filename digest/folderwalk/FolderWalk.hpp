#pragma once
// The rules of the folder walk, apart from any file system: which entries of a
// folder are listed, in which order, and which subfolders are entered. A
// FolderSource answers the two questions the walk asks of the platform.
#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/FileList.hpp"
#include "runtime/StopToken.hpp"

namespace hv {

// File attribute bits, with the platform's values.
inline constexpr std::uint32_t kAttributeReadOnly = 0x01;
inline constexpr std::uint32_t kAttributeHidden = 0x02;
inline constexpr std::uint32_t kAttributeSystem = 0x04;
inline constexpr std::uint32_t kAttributeVolumeLabel = 0x08;
inline constexpr std::uint32_t kAttributeDirectory = 0x10;
inline constexpr std::uint32_t kAttributeArchive = 0x20;

struct FolderEntry {
    std::u16string name;
    std::optional<std::uint32_t> attributes;  // none when they could not be read
};

// What makes two paths the same folder, however they reach it (on Windows the
// volume serial number and the file's 128-bit id, or its 64-bit index where
// the file system gives no such id: `fileHigh` is then 0). ReFS keeps only
// the whole 128 bits unique.
struct FolderIdentity {
    std::uint64_t volume = 0;
    std::uint64_t file = 0;
    std::uint64_t fileHigh = 0;
    friend auto operator<=>(const FolderIdentity&, const FolderIdentity&) = default;
};

class FolderSource {
public:
    virtual ~FolderSource() = default;
    // The entries of `folder` (a path ending in "\") in any order, "." and ".."
    // allowed among them; none when the folder cannot be searched. A source
    // may end a large folder's search early once `stop` asks it to.
    virtual std::optional<std::vector<FolderEntry>> Entries(const std::u16string& folder, StopToken stop) = 0;
    // None when the identity cannot be read.
    virtual std::optional<FolderIdentity> Identity(const std::u16string& folder) = 0;
};

// A folder whose identity cannot be read may be a way back into the tree, so
// at most this many such folders are entered one inside the other; without
// the limit a link cycle through one of them would grow the path until the
// platform refused it, listing the same files thousands of times.
inline constexpr int kMaxUnidentifiedNesting = 64;

// Appends the files of `folder` to `files`: first its own files, then, with
// `recurse`, those of each subfolder in turn, depth first. Entries of a folder
// go in name order ignoring case; hidden entries are left out, except the
// starting folder's own when `includeHidden`. A folder already entered is not
// entered again. A missing trailing "\" is added to `folder` itself. Once
// `stop` asks, the walk ends within a folder's search: `files` then holds a
// part of the tree.
void WalkFolder(FolderSource& source, std::u16string& folder, bool recurse, bool includeHidden,
                FileList& files, StopToken stop = {});

// The file system's ordinal upper case of one UTF-16 unit (surrogates and
// characters without a one-to-one upper case stay as they are).
char16_t UpperCaseUnit(char16_t c);

// Ordinal comparison of the upper-cased units, then by length: <0, 0 or >0.
int CompareNamesIgnoringCase(std::u16string_view a, std::u16string_view b);

}  // namespace hv
