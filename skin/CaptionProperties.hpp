#pragma once
// The stored properties of a caption bar: what a form saves for its bar and
// hands back when the bar starts. A value equal to its default is not
// written; the keys match without regard to case (forms hold "style",
// "font", "backcolor").
#include <cstdint>
#include <string>

#include "skin/PropertyBag.hpp"

namespace hv::caption {

struct CaptionProperties {
    std::u16string Path;
    bool Movable = true;
    bool ShowIcon = true;
    bool ControlBox = true;
    bool ONTOP = false;
    bool SHOWONTOP = false;
    std::int32_t Style = 1;
    FontDescription Font;                 // defaults to the host's ambient font
    Colour BackColor{0x80000012};         // `Label2`'s text colour: the system's button text
    Colour ForeColor{0x00FFFFFF};         // `Label1`'s text colour: white

    bool operator==(const CaptionProperties&) const = default;
};

// Reading draws nothing and writes no program-wide value: the window layer
// then resets `CanResize` to False (only a Style 1 bar's Resize grants it),
// sets the pointer from `Movable` and applies `ONTOP` to the parent.
CaptionProperties ReadCaptionProperties(const PropertyBag& bag, const FontDescription& ambientFont);

// Writes the keys (into a fresh bag, in this order) "Path", "Movable", "ShowIcon", "ControlBox",
// "ONTOP", "SHOWONTOP", "Style", "Font", "BackColor", "ForeColor".
void WriteCaptionProperties(PropertyBag& bag, const CaptionProperties& properties, const FontDescription& ambientFont);

// The host's custom pointer (99) over a movable bar, the default (0) otherwise.
constexpr std::int32_t MousePointerFor(bool Movable) { return Movable ? 99 : 0; }

}  // namespace hv::caption
