#pragma once
// Whether the user has high contrast on: every control then draws in the
// system's colours, and no skin colour alone carries a text. Tests replace
// the query, since Wine cannot switch high contrast.
#include <windows.h>

namespace hv {

bool HighContrastOn();

// Null puts the system's query back.
using HighContrastQuery = bool (*)();
void ReplaceHighContrastQuery(HighContrastQuery query);

}  // namespace hv
