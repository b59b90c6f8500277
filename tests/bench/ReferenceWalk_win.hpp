#pragma once
// The reference a folder report is measured against: the simplest correct
// program for the same work. One thread walks the tree (each folder's files
// before its subfolders) and computes SHA1 and MD5 of every file with one
// verify-context provider for the whole walk, reading 32768-byte blocks.
// It shares no code with the program.
#include <cstddef>
#include <string>

namespace hv::bench {

// Returns the number of files digested.
std::size_t ReferenceWalk(const std::u16string& folder);

}  // namespace hv::bench
