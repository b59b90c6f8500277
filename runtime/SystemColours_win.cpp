/*
 * Asks Windows for high contrast through a replaceable pointer, which starts at the system's query
 * and is never null.
 */
#include "runtime/SystemColours_win.hpp"

namespace hv {

namespace {

bool SystemHighContrast() {
    HIGHCONTRASTW contrast{};
    // The call reads cbSize to know the structure's version.
    contrast.cbSize = sizeof(contrast);
    return ::SystemParametersInfoW(SPI_GETHIGHCONTRAST, sizeof(contrast), &contrast, 0) &&
           (contrast.dwFlags & HCF_HIGHCONTRASTON) != 0;
}

HighContrastQuery highContrastQuery = &SystemHighContrast;

}  // namespace

bool HighContrastOn() { return highContrastQuery(); }

void ReplaceHighContrastQuery(HighContrastQuery query) { highContrastQuery = query ? query : &SystemHighContrast; }

}  // namespace hv
