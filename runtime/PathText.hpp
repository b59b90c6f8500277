#pragma once
// Path text rules of the Windows file system, as plain string operations.
#include <string>

namespace hv {

// The folder part of `path`: no trailing backslash, except that a drive root
// keeps its own ("C:\x" gives "C:\"); a bare name or a root gives "".
std::u16string ParentFolderName(const std::u16string& path);

// The last component without its extension ("C:\a\Hashvane.exe" gives "Hashvane").
std::u16string FileBaseName(const std::u16string& path);

// `folder` and `name` joined by exactly one backslash.
std::u16string JoinPath(const std::u16string& folder, const std::u16string& name);

}  // namespace hv
