#pragma once
// Hashvane's default skin: a flat title bar in the project's blue with a soft
// vertical gradient, white line-drawn window buttons, and thin borders in a
// darker shade, outlined by a darker line still.
#include <cstdint>
#include <string>
#include <vector>

#include "tools/art/draw/Canvas.hpp"

namespace hv::skinart {

struct Layout {
    int barHeight = 28;
    int buttonWidth = 24;
    int buttonHeight = 20;
    int fromTop = 4;  // buttons centred in the bar
    int fromRight = 6;
    int iconSpace = 2;
    int border = 4;      // side strips' width, bottom strip's height
    int barTile = 64;    // TOPMID's width
    int sideTile = 32;   // LEFTMID's and RIGHTMID's height
    int bottomTile = 32; // BOTTOM's width
    int xOffset2 = 8;    // window icon, 16 px, from x = 8
    int xOffset = 13;    // caption text from x = xOffset + 17 = 30
    int yOffset = 4;     // caption text from y = 4, icon from y = 6
};

struct Piece {
    std::string key;
    art::Canvas picture;
};

struct Number {
    std::string key;
    std::int64_t value;
};

std::vector<Piece> DrawPieces(const Layout& layout);
std::vector<Number> SkinNumbers(const Layout& layout);

// A colour of the drawing layer as the platform encodes it: red in the low
// byte, then green, then blue.
std::uint32_t ColorRef(art::Color c);

}  // namespace hv::skinart
