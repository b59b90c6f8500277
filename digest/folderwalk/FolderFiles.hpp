#pragma once
// The files of the running folder report, in the order they are reported. One
// list serves the whole program, so one folder report runs at a time; outside
// a folder report the list is empty.
#include "runtime/FileList.hpp"

namespace hv {

inline FileList FolderFiles;

}  // namespace hv
