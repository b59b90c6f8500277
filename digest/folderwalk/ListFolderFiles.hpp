#pragma once
// The folder walker over the real file system (rules in FolderWalk.hpp).
#include <string>
#include <vector>

#include "runtime/StopToken.hpp"

namespace hv {

// Appends every file of `folder`, and with `recurse` of its whole tree, to
// FolderFiles. A missing trailing "\" is added to `folder`. A folder that
// cannot be searched adds nothing; nothing is thrown for it. A `stop` asked
// meanwhile ends the walk with part of the tree listed.
void ListFolderFiles(std::u16string& folder, bool recurse, bool includeHidden, StopToken stop = {});

// The same walk, returned instead of appended to the program-wide list.
std::vector<std::u16string> FolderFileList(std::u16string folder, bool recurse, bool includeHidden);

}  // namespace hv
