#pragma once
// Hanshift_Module: Simplified to Traditional Chinese through hanshift.dll,
// which lies in "Librarys" beside the program's folder.
#include <string>

namespace hv {

// <parent of the program's folder>\Librarys\hanshift.dll. A program at a
// drive root looks in that root's Librarys folder.
std::u16string HanshiftLibraryPath();

// The Traditional Chinese form of `text`, or `text` unchanged when the library
// cannot be used. Characters the library cannot carry (outside GB2312, or
// without a real Big5 counterpart) come back exactly as they were.
std::u16string ConvertGbToBig5(const std::u16string& text);

}  // namespace hv
