#pragma once
// The entries every skin provides: the pictures of the caption bar and the
// border strips, and the caption bar's numbers.
#include <array>
#include <string_view>

namespace hv {

inline constexpr std::array<std::u16string_view, 24> kSkinPictureKeys = {
    u"TOPLEFT", u"TOPMID",  u"TOPRIGHT", u"CLOSE",  u"CLOSE2",  u"CLOSE3",  u"MAX",      u"MAX2",
    u"MAX3",    u"RES1",    u"RES2",     u"RES3",   u"MIN",     u"MIN2",    u"MIN3",     u"ONTOP1",
    u"ONTOP3",  u"LEFTTOP", u"LEFTMID",  u"RIGHTTOP", u"RIGHTMID", u"LEFTBOT", u"RIGHTBOT", u"BOTTOM",
};

enum class SkinNumberWidth { Int16, Color };

struct SkinNumberKey {
    std::u16string_view key;
    SkinNumberWidth width;
};

inline constexpr std::array<SkinNumberKey, 9> kSkinNumberKeys = {{
    {u"XOFFSET", SkinNumberWidth::Int16},
    {u"XOFFSET2", SkinNumberWidth::Int16},
    {u"YOFFSET", SkinNumberWidth::Int16},
    {u"FROMRIGHT", SkinNumberWidth::Int16},
    {u"FROMTOP", SkinNumberWidth::Int16},
    {u"ICONSPACE", SkinNumberWidth::Int16},
    {u"FORECOLOR", SkinNumberWidth::Color},
    {u"BackColor", SkinNumberWidth::Color},
    {u"PARENTBACKCOLOR", SkinNumberWidth::Color},
}};

}  // namespace hv
