#include "tools/art/icons/AppIcons.hpp"

#include <stdexcept>
#include <vector>

namespace hv::art {

namespace {

// A check mark: a stroke from the short arm's end down to the bottom and up to
// the long arm's end, mitred at the bottom, ends cut square to the arms.
// The small sizes put the points so that every edge, all at 45 degrees, runs
// through pixel corners: with the arms' centre lines on y = x + a and
// y = -x + b, the width is a multiple of sqrt(2) / 2 and the ends sit where
// x + y (short arm) and x - y (long arm) are whole numbers.
struct Check {
    Point start, bottom, end;
    double width;

    Check Scaled(double k) const {
        return {{start.x * k, start.y * k}, {bottom.x * k, bottom.y * k}, {end.x * k, end.y * k}, width * k};
    }
    Shape ToShape() const { return Polyline({start, bottom, end}, {width, Cap::Butt, Join::Miter}); }
};

// sqrt(2) / 2: a 45-degree stroke this wide spans one pixel measured upright.
constexpr double kDiagonalStep = 0.70710678118654752;

// A line of the page's text, as a bar.
struct TextLine {
    double x0, x1, y0, y1;
};

// Everything in pixels of the size being drawn. Each size up to 48 px is laid
// out by hand so the page's edges and the mark fall on whole pixels; larger
// sizes scale the 48 px design.
struct AppLayout {
    double tile0, tile1, tileRadius;
    Box page;
    double fold;  // side of the turned-down corner
    double pageRadius;
    Check check;
    std::vector<TextLine> text;
    double shadow;  // blur of the page's shadow; 0 for none
};

AppLayout LayoutFor(int size) {
    switch (size) {
    case 16:
        return {0, 16, 3, {3, 2, 13, 14}, 3, 0, {{4.5, 8.5}, {7, 11}, {11.5, 6.5}, 4 * kDiagonalStep}, {}, 0};
    case 24:
        return {1, 23, 4, {5, 3, 19, 21}, 5, 0.5, {{7.5, 12.5}, {11, 16}, {17, 10}, 4 * kDiagonalStep}, {}, 0};
    case 32:
        return {1, 31, 6, {7, 4, 25, 28}, 6, 1, {{10.25, 16.75}, {15, 21.5}, {22.25, 14.25}, 5 * kDiagonalStep},
                {{10, 17, 8, 9}, {10, 15, 11, 12}}, 0};
    case 48:
        return {2, 46, 9, {11, 6, 37, 42}, 9, 1.5, {{15.25, 26.75}, {22, 33.5}, {33.25, 22.25}, 7 * kDiagonalStep},
                {{15, 26, 11, 13}, {15, 23, 16, 18}}, 1};
    default:
        break;
    }
    if (size < 48) throw std::invalid_argument("no layout for this icon size");
    AppLayout l = LayoutFor(48);
    const double k = size / 48.0;
    l.tile0 *= k;
    l.tile1 *= k;
    l.tileRadius *= k;
    l.page = {l.page.x0 * k, l.page.y0 * k, l.page.x1 * k, l.page.y1 * k};
    l.fold *= k;
    l.pageRadius *= k;
    l.check = l.check.Scaled(k);
    for (TextLine& t : l.text) t = {t.x0 * k, t.x1 * k, t.y0 * k, t.y1 * k};
    l.shadow *= k;
    return l;
}

// The page outline with its top-right corner cut off along the fold.
Shape PageShape(const Box& p, double fold, double radius) {
    const Shape cut = Polygon({{p.x0, p.y0}, {p.x1 - fold, p.y0}, {p.x1, p.y0 + fold}, {p.x1, p.y1}, {p.x0, p.y1}});
    if (radius <= 0) return cut;
    // Round the three uncut corners only.
    return cut & RoundRect(p.x0, p.y0, p.x1, p.y1, Corners{radius, 0, radius, radius});
}

Shape FoldShape(const Box& p, double fold) {
    return Polygon({{p.x1 - fold, p.y0}, {p.x1 - fold, p.y0 + fold}, {p.x1, p.y0 + fold}});
}

Paint TileGradient(double top, double bottom) {
    return Paint::Vertical(top, Lighter(kProjectBlue, 0.16), bottom, Darker(kProjectBlue, 0.12));
}

const Color kFoldColor = Lighter(kProjectBlue, 0.55);
const Color kTextColor = Lighter(kProjectBlue, 0.5);
const Color kInkColor = Darker(kProjectBlue, 0.08);

}  // namespace

Canvas AppIcon(int size) {
    const AppLayout l = LayoutFor(size);
    Canvas c(size, size);
    c.Fill(RoundRect(l.tile0, l.tile0, l.tile1, l.tile1, l.tileRadius), TileGradient(l.tile0, l.tile1));

    const Shape page = PageShape(l.page, l.fold, l.pageRadius);
    if (l.shadow > 0) {
        Canvas shadow(size, size);
        shadow.Fill(page.Translated(0, l.shadow), Darker(kProjectBlue, 0.55));
        c.Draw(shadow.Blurred(l.shadow), 0, 0, 0.45);
    }
    const Shape fold = FoldShape(l.page, l.fold);
    if (size >= 128) {
        // Where there is room, the page has a little depth: a cool tint towards
        // its foot and the turned-down corner casting a shadow on it.
        c.Fill(page, Paint::Vertical(l.page.y0, kWhite, l.page.y1, Rgb(0xEC, 0xF0, 0xFA)));
        Canvas shadow(size, size);
        shadow.Fill(fold.Translated(-l.shadow * 0.4, l.shadow * 0.4), Darker(kProjectBlue, 0.55));
        Canvas onPage = shadow.Blurred(l.shadow * 0.75);
        onPage.Erase(Rect(0, 0, size, size) - page);
        c.Draw(onPage, 0, 0, 0.3);
        const Point corner{l.page.x1 - l.fold, l.page.y0 + l.fold};
        const Point edge{l.page.x1 - l.fold / 2, l.page.y0 + l.fold / 2};
        c.Fill(fold, Paint::Linear(edge, corner, {{0, Lighter(kProjectBlue, 0.68)}, {1, kFoldColor}}));
    } else {
        c.Fill(page, kWhite);
        c.Fill(fold, kFoldColor);
    }
    for (const TextLine& t : l.text) {
        const double r = (t.y1 - t.y0) / 2;
        c.Fill(RoundRect(t.x0, t.y0, t.x1, t.y1, size >= 48 ? r : 0), kTextColor);
    }
    c.Fill(l.check.ToShape(), kInkColor);
    return c;
}

Canvas CheckPicture(int size) {
    Canvas c(size, size);
    c.Fill(Circle({size / 2.0, size / 2.0}, size / 2.0), TileGradient(0, size));
    // Doubling keeps the 16 px mark's edges on pixel corners.
    const Check check{{4.25, 6.75}, {7, 9.5}, {11.75, 4.75}, 3 * kDiagonalStep};
    c.Fill(check.Scaled(size / 16.0).ToShape(), kWhite);
    return c;
}

Canvas DocumentPicture(int size) {
    Canvas c(size, size);
    // Drawn on a 16 px grid: the 32 px picture is the 16 px one at twice the
    // pixel density, every line two pixels.
    const double k = size / 16.0;
    const Box page{2 * k, 0, 14 * k, 16 * k};
    const double fold = 5 * k;
    const double edge = k;
    c.Fill(PageShape(page, fold, 0), kInkColor);
    c.Fill(Rect(page.x0 + edge, page.y0 + edge, page.x1 - fold, page.y1 - edge) |
               Rect(page.x0 + edge, page.y0 + fold, page.x1 - edge, page.y1 - edge),
           kWhite);
    // The turned-down corner is solid: too small for an outline of its own.
    c.Fill(FoldShape(page, fold), kInkColor);
    for (const TextLine& t : std::vector<TextLine>{{4, 12, 7, 8}, {4, 12, 9, 10}, {4, 12, 11, 12}, {4, 9, 13, 14}}) {
        c.Fill(Rect(t.x0 * k, t.y0 * k, t.x1 * k, t.y1 * k), kTextColor);
    }
    return c;
}

}  // namespace hv::art
