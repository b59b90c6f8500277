/*
 * Moves a caption bar's stored properties into and out of a property bag. Both directions take
 * their fallback values from a default-constructed CaptionProperties, except for the font, whose
 * fallback is the ambient font the caller passes. A font left out on writing therefore comes back
 * the same only if reading is given the same ambient font.
 */
#include "skin/CaptionProperties.hpp"

namespace hv::caption {

CaptionProperties ReadCaptionProperties(const PropertyBag& bag, const FontDescription& ambientFont) {
    const CaptionProperties d;
    CaptionProperties p;
    p.Path = bag.Read(u"Path", d.Path);
    p.Movable = bag.Read(u"Movable", d.Movable);
    p.Style = bag.Read(u"Style", d.Style);
    p.ShowIcon = bag.Read(u"ShowIcon", d.ShowIcon);
    p.ControlBox = bag.Read(u"ControlBox", d.ControlBox);
    p.ONTOP = bag.Read(u"ONTOP", d.ONTOP);
    p.SHOWONTOP = bag.Read(u"SHOWONTOP", d.SHOWONTOP);
    p.Font = bag.Read(u"Font", ambientFont);
    p.BackColor = bag.Read(u"BackColor", d.BackColor);
    p.ForeColor = bag.Read(u"ForeColor", d.ForeColor);
    return p;
}

void WriteCaptionProperties(PropertyBag& bag, const CaptionProperties& p, const FontDescription& ambientFont) {
    const CaptionProperties d;
    // A new property needs a line here and one in ReadCaptionProperties, with the same key.
    bag.Write(u"Path", p.Path, d.Path);
    bag.Write(u"Movable", p.Movable, d.Movable);
    bag.Write(u"ShowIcon", p.ShowIcon, d.ShowIcon);
    bag.Write(u"ControlBox", p.ControlBox, d.ControlBox);
    bag.Write(u"ONTOP", p.ONTOP, d.ONTOP);
    bag.Write(u"SHOWONTOP", p.SHOWONTOP, d.SHOWONTOP);
    bag.Write(u"Style", p.Style, d.Style);
    bag.Write(u"Font", p.Font, ambientFont);
    bag.Write(u"BackColor", p.BackColor, d.BackColor);
    bag.Write(u"ForeColor", p.ForeColor, d.ForeColor);
}

}  // namespace hv::caption
