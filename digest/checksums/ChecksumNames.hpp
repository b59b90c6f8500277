#pragma once
// The names of a checksum list's entries, made into the paths to open. A list
// comes from anywhere, so a name is only ever a file on a local path: never a
// share, a device, a stream, or a name Windows would read as something else.
//
// Accepted:
//   relative       "sub/file.txt", "sub\file.txt", "../file.txt": from the list's folder
//   root-relative  "\dir\file": from the root of the list's drive (or share), as Windows reads it
//   absolute       "D:\dir\file" or "D:/dir/file": as written
// Refused:
//   empty names and names ending in a separator, "." or ".." (folders, not files);
//   "\\server\share", "\\?\...", "\\.\...", "//server/..." (shares and devices);
//   "C:file" (relative to a drive's current folder) and any other ":" (streams);
//   a component that is a device name (CON, PRN, AUX, NUL, CONIN$, CONOUT$,
//   COM0-COM9, LPT0-LPT9, and COM/LPT with a superscript 1-3), whatever its
//   extension, case or trailing dots and blanks;
//   a component other than "." and ".." ending in a dot or a space (Windows
//   drops those, and would open another file than the one named);
//   the characters < > " | ? * and control characters 0-31;
//   ".." above the root of the drive or share.
// A drive letter may stand for a share (a mapped drive); only the platform
// can tell, so the Windows side asks the drive's type of an absolute name's
// root before it opens anything there.
#include <optional>
#include <string>
#include <string_view>

namespace hv {

enum class EntryNameForm { Relative, RootRelative, Absolute, Refused };

EntryNameForm ClassifyEntryName(std::u16string_view name);

// The full path of the file `name` names, for a list in `listFolder` (a full
// path, "X:\..." or "\\server\share\...", with or without the "\\?\" prefix):
// backslashes only, "." and ".." resolved, so it can take the extended-length
// prefix for opening (ExtendedLengthPath). None when the name is refused or
// the folder is not a full path.
std::optional<std::u16string> ResolveEntryName(std::u16string_view listFolder, std::u16string_view name);

}  // namespace hv
