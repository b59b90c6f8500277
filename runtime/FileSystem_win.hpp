#pragma once
// Questions about files that several routines ask in the same way.
#include <cstdint>
#include <string>

namespace hv {

// 0 when `path` names an existing file (not a folder; hidden and system files
// count), 53 when it names nothing or a folder, the platform's code when the
// question itself fails.
std::int32_t ExistingFileError(const std::u16string& path);

// What one look at a path tells: ExistingFileError's answer and, for a file,
// its size, last-write time (as FILETIME ticks, UTC) and attributes.
struct FileLook {
    std::int32_t error = 0;
    std::int64_t size = 0;
    std::uint64_t lastWrite = 0;
    std::uint32_t attributes = 0;
    // Nothing by that name: neither a folder nor something the system would
    // not look at (a list's entry tells a missing file from an unreadable one).
    bool nothingThere = false;
};

// Whether the platform's `code`, from a lookup or an open of a path, says
// that nothing is there by that name.
bool SaysNothingThere(std::uint32_t code);
FileLook LookAtFile(const std::u16string& path);

// `path` made whole against the current folder (GetFullPathNameW); one
// that cannot be made whole is given back as it is (it names nothing).
std::u16string FullPathOf(const std::u16string& path);

// Makes the system folder the current one, so that no folder the user
// browsed (a USB stick, a share) is held as current and kept from ejecting.
// Every path the program uses is whole, so nothing depends on the current folder.
void LeaveTheCurrentFolder();

// The system's text for `code`, in the user's language, on one line without
// trailing blanks or a full stop's line end.
std::u16string SystemErrorText(std::uint32_t code);

// Full path of the running program file.
std::u16string ProgramFilePath();
// Its folder, without a trailing backslash unless it is a drive root.
std::u16string ProgramFolder();
// The program file's name without folder and extension ("Hashvane").
std::u16string ProgramName();

}  // namespace hv
