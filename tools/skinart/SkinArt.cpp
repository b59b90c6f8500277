#include "tools/skinart/SkinArt.hpp"

#include <algorithm>
#include <cmath>

namespace hv::skinart {
namespace {

using art::Canvas;
using art::Color;
using art::Paint;
using art::Point;
using art::Shape;

constexpr Color kBlue = art::Rgb(0x5A, 0x7E, 0xDC);
const Color kBarTop = art::Lighter(kBlue, 0.10);
const Color kBarBottom = art::Darker(kBlue, 0.05);
const Color kSheen = art::Lighter(kBlue, 0.22);
const Color kBorder = art::Darker(kBlue, 0.18);
const Color kOutline = art::Darker(kBlue, 0.40);
const Color kShadow = art::Darker(kBlue, 0.42);
constexpr Color kGlyph = art::kWhite;
constexpr Color kCloseHot = art::Rgb(0xE8, 0x11, 0x23);
const Color kClosePressed = art::Darker(kCloseHot, 0.22);

// The bar's face at a given width: the gradient, an outline along the top, a
// faint sheen under it, and along the bottom the border's colour, so the bar
// closes the frame of the side strips.
Canvas BarFace(const Layout& l, int width) {
    Canvas c(width, l.barHeight);
    const double w = width, h = l.barHeight;
    c.Fill(art::Rect(0, 0, w, h), Paint::Vertical(1, kBarTop, h - 1, kBarBottom));
    c.Fill(art::Rect(0, 1, w, 2), kSheen, 0.5);
    c.Fill(art::Rect(0, 0, w, 1), kOutline);
    c.Fill(art::Rect(0, h - 1, w, h), kBorder);
    return c;
}

enum class Look { Normal, Hot, Pressed };

// A button on the bar's own face, so it sits on the bar without a seam.
Canvas ButtonFace(const Layout& l, Look look, bool close) {
    Canvas c(l.buttonWidth, l.buttonHeight);
    c.Draw(BarFace(l, l.buttonWidth), 0, -l.fromTop);
    const Shape plate = art::RoundRect(0, 0, l.buttonWidth, l.buttonHeight, 3);
    if (close && look == Look::Hot) c.Fill(plate, kCloseHot);
    if (close && look == Look::Pressed) c.Fill(plate, kClosePressed);
    if (!close && look == Look::Hot) c.Fill(plate, art::kWhite, 0.20);
    if (!close && look == Look::Pressed) c.Fill(plate, art::kBlack, 0.18);
    return c;
}

// Glyphs are laid out on the button's grid: the centre is (12, 10) and
// upright edges sit on whole pixels so they stay sharp.
Shape CloseGlyph() {
    const art::Stroke stroke{1.45, art::Cap::Butt, art::Join::Miter};
    return art::Line({7.5, 5.5}, {16.5, 14.5}, stroke) | art::Line({16.5, 5.5}, {7.5, 14.5}, stroke);
}

Shape Frame(double x0, double y0, double x1, double y1) { return art::RoundRectFrame(x0, y0, x1, y1, 1, 1); }

Shape MaxGlyph() { return Frame(7, 5, 17, 15); }

Shape RestoreGlyph() {
    const Shape front = Frame(7, 7, 15, 15);
    const Shape back = Frame(9, 5, 17, 13) - art::Rect(7, 7, 15, 15);
    return front | back;
}

Shape MinGlyph() { return art::Rect(7, 10, 17, 11); }

// A push pin, upright, its needle pointing down; turned by `degrees` about
// the button's centre.
Shape PinGlyph(double degrees) {
    const double a = degrees * 3.14159265358979323846 / 180;
    const auto turned = [&](std::vector<Point> points) {
        for (Point& p : points) {
            const double dx = p.x - 12, dy = p.y - 10;
            p = {12 + dx * std::cos(a) - dy * std::sin(a), 10 + dx * std::sin(a) + dy * std::cos(a)};
        }
        return art::Polygon(std::move(points));
    };
    const auto box = [&](double x0, double y0, double x1, double y1) {
        return turned({{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}});
    };
    return box(8.5, 3, 15.5, 5) |                                  // cap
           box(10, 5, 14, 10) |                                    // body
           turned({{10, 10}, {14, 10}, {16.5, 12}, {7.5, 12}}) |   // flare
           box(7.5, 12, 16.5, 13) |                                // base
           box(11.5, 13, 12.5, 17.5);                              // needle
}

Canvas Button(const Layout& l, Look look, bool close, const Shape& glyph) {
    Canvas c = ButtonFace(l, look, close);
    c.Fill(glyph, kGlyph);
    return c;
}

// A strip piece: the border's colour with the outline along one edge (or two
// for a corner).
enum Edge { kLeft = 1, kRight = 2, kBottom = 4 };
Canvas Strip(int width, int height, int edges) {
    Canvas c(width, height);
    const double w = width, h = height;
    c.Fill(art::Rect(0, 0, w, h), kBorder);
    if (edges & kLeft) c.Fill(art::Rect(0, 0, 1, h), kOutline);
    if (edges & kRight) c.Fill(art::Rect(w - 1, 0, w, h), kOutline);
    if (edges & kBottom) c.Fill(art::Rect(0, h - 1, w, h), kOutline);
    return c;
}

}  // namespace

std::uint32_t ColorRef(Color c) {
    const auto byte = [](double v) { return static_cast<std::uint32_t>(std::lround(std::clamp(v, 0.0, 1.0) * 255)); };
    return byte(c.r) | byte(c.g) << 8 | byte(c.b) << 16;
}

std::vector<Piece> DrawPieces(const Layout& l) {
    std::vector<Piece> pieces;
    const auto add = [&](const char* key, Canvas c) { pieces.push_back({key, std::move(c)}); };

    Canvas left = BarFace(l, l.border);
    left.Fill(art::Rect(0, 0, 1, l.barHeight), kOutline);
    Canvas right = BarFace(l, l.border);
    right.Fill(art::Rect(l.border - 1, 0, l.border, l.barHeight), kOutline);
    add("TOPLEFT", std::move(left));
    add("TOPMID", BarFace(l, l.barTile));
    add("TOPRIGHT", std::move(right));

    add("CLOSE", Button(l, Look::Normal, true, CloseGlyph()));
    add("CLOSE2", Button(l, Look::Pressed, true, CloseGlyph()));
    add("CLOSE3", Button(l, Look::Hot, true, CloseGlyph()));
    add("MAX", Button(l, Look::Normal, false, MaxGlyph()));
    add("MAX2", Button(l, Look::Pressed, false, MaxGlyph()));
    add("MAX3", Button(l, Look::Hot, false, MaxGlyph()));
    // The restore button numbers its looks the other way round: 2 is the
    // pointer over it, 3 pressed.
    add("RES1", Button(l, Look::Normal, false, RestoreGlyph()));
    add("RES2", Button(l, Look::Hot, false, RestoreGlyph()));
    add("RES3", Button(l, Look::Pressed, false, RestoreGlyph()));
    add("MIN", Button(l, Look::Normal, false, MinGlyph()));
    add("MIN2", Button(l, Look::Pressed, false, MinGlyph()));
    add("MIN3", Button(l, Look::Hot, false, MinGlyph()));
    // Not on top: the pin lies tilted. On top: it stands, on a lit plate.
    add("ONTOP1", Button(l, Look::Normal, false, PinGlyph(45)));
    add("ONTOP3", Button(l, Look::Hot, false, PinGlyph(0)));

    add("LEFTTOP", Strip(l.border, l.sideTile, kLeft));
    add("LEFTMID", Strip(l.border, l.sideTile, kLeft));
    add("RIGHTTOP", Strip(l.border, l.sideTile, kRight));
    add("RIGHTMID", Strip(l.border, l.sideTile, kRight));
    add("LEFTBOT", Strip(l.border, l.border, kLeft | kBottom));
    add("RIGHTBOT", Strip(l.border, l.border, kRight | kBottom));
    add("BOTTOM", Strip(l.bottomTile, l.border, kBottom));
    return pieces;
}

std::vector<Number> SkinNumbers(const Layout& l) {
    return {
        {"XOFFSET", l.xOffset},
        {"XOFFSET2", l.xOffset2},
        {"YOFFSET", l.yOffset},
        {"FROMRIGHT", l.fromRight},
        {"FROMTOP", l.fromTop},
        {"ICONSPACE", l.iconSpace},
        {"FORECOLOR", ColorRef(art::kWhite)},
        {"BackColor", ColorRef(kShadow)},
        // The system's button face, so the client area matches its controls.
        {"PARENTBACKCOLOR", 0x80000000 | 15},
    };
}

}  // namespace hv::skinart
