#pragma once
// Test support: copies of a built hanshift.dll with its "GB" table damaged
// the ways a file damaged on disk or by hand can be, for the tests of the
// library itself and of the program that loads it.
#include <string>

namespace hv::testing {

enum class TableDamage {
    Renamed,           // the resource is named "GX": no "GB" table at all
    Shortened,         // its recorded size is one byte shorter than its cells
    AddressPastImage,  // its data address points far past the mapped image
    SizePastImage,     // it starts inside the image, but its size reaches past the end
};

// Writes a copy of the library at `from` to `to`, with `damage` done to its
// "GB" table. Throws when `from` has no such table.
void WriteDamagedCopy(const std::u16string& from, const std::u16string& to, TableDamage damage);

}  // namespace hv::testing
