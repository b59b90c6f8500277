#pragma once
// Scratch files for the Windows tests: a fresh folder under %TEMP% that is
// removed with everything in it when the test ends.
#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

namespace hv::testing {

class ScratchFolder {
public:
    ScratchFolder();
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::u16string& Path() const { return path_; }
    std::u16string Join(const std::u16string& name) const;
    // Writes `bytes` to `name` inside the folder and returns the full path.
    std::u16string Write(const std::u16string& name, const std::vector<std::uint8_t>& bytes) const;
    std::u16string MakeFolder(const std::u16string& name) const;
    // A file of `size` bytes that is all holes (costs no disk); its full path.
    std::u16string WriteSparse(const std::u16string& name, std::int64_t size) const;

private:
    std::u16string path_;
};

// Deterministic content: byte i is ((7i + 3) xor (i >> 8)) mod 256.
std::vector<std::uint8_t> PatternBytes(std::size_t n);

}  // namespace hv::testing

namespace hv::testing {

// The Windows path of a file of the build tree (Wine maps / to Z:).
std::u16string BuildTreePath(const char* unixPath);

// Copies a file; throws when it cannot.
void CopyFileTo(const std::u16string& from, const std::u16string& to);

struct ProgramRun {
    DWORD exitCode = 0;
    std::string output;  // what it wrote to standard output
};

// A drop from the shell: an HDROP listing `paths`, wide, for a WM_DROPFILES.
HGLOBAL ShellDrop(const std::vector<std::u16string>& paths);

// Handles every message waiting for this thread's windows; a quit request
// (the end of a window under test) is dropped.
void PumpMessages();

// Starts `program` by its full path with `arguments` in `currentFolder`, waits
// up to a minute for it to end and collects its standard output.
ProgramRun RunProgram(const std::u16string& program, const std::u16string& arguments,
                      const std::u16string& currentFolder);

// A string of a version record (as GetFileVersionInfoW gives it) in its first
// translation: "(no translation)" or "(missing)" when there is none.
std::wstring VersionString(const std::vector<BYTE>& info, const wchar_t* name);

}  // namespace hv::testing
