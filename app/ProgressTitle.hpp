#pragma once
// How far a long report has come, as the window's title and the taskbar
// button show it. Figures only: they read the same in every language mode.
#include <cstdint>
#include <string>

namespace hv {

struct WorkProgress {
    std::size_t filesDone = 0;
    std::size_t filesListed = 0;  // 0: not a folder report
    double fileFraction = -1;     // the file being read; below 0: none to show
    // The share of the whole work the files listed so far are: below 1 while
    // a checksum list is still being read and more entries may follow.
    double listedShare = 1;
};

// "37% - Hashvane2012", "120/10000 - Hashvane2012" or
// "120/10000 37% - Hashvane2012"; `title` itself when there is nothing to show.
std::u16string ProgressTitle(const std::u16string& title, const WorkProgress& progress);

// The same progress as a share of the whole, in ten-thousandths (0 to 10000).
std::uint64_t ProgressShare(const WorkProgress& progress);

}  // namespace hv
