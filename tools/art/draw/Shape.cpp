/*
 * Builds regions of the plane as closures. A shape pairs a box with a test, and Contains checks
 * the box first, so a box must cover its whole figure or the rest is lost. Moving, scaling and
 * combining wrap copies of existing shapes, so a query runs down a tree of tests. Strokes are
 * assembled the same way, as a union of rectangles, corner wedges and round caps.
 */
#include "tools/art/draw/Shape.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <utility>

namespace hv::art {

namespace {

// Empty boxes are skipped because Nothing() has an all-zero box: joined with {5, 5, 9, 9} it must
// give {5, 5, 9, 9}, not {0, 0, 9, 9}. Polyline starts its union from such a shape.
Box Union(const Box& a, const Box& b) {
    if (a.Empty()) return b;
    if (b.Empty()) return a;
    return {std::min(a.x0, b.x0), std::min(a.y0, b.y0), std::max(a.x1, b.x1), std::max(a.y1, b.y1)};
}

// Boxes that don't meet give x0 >= x1 or y0 >= y1, which no point can satisfy in Contains.
Box Intersection(const Box& a, const Box& b) {
    return {std::max(a.x0, b.x0), std::max(a.y0, b.y0), std::min(a.x1, b.x1), std::min(a.y1, b.y1)};
}

Box BoundsOf(const std::vector<Point>& points) {
    constexpr double inf = std::numeric_limits<double>::infinity();
    Box b{inf, inf, -inf, -inf};
    for (const Point& p : points) {
        b.x0 = std::min(b.x0, p.x);
        b.y0 = std::min(b.y0, p.y);
        b.x1 = std::max(b.x1, p.x);
        b.y1 = std::max(b.y1, p.y);
    }
    return b;
}

double Length(Point v) { return std::hypot(v.x, v.y); }

// An empty shape for degenerate input, so callers need no special cases.
Shape Nothing() {
    return Shape({}, [](double, double) { return false; });
}

}  // namespace

// Held by shared pointer, the test is shared when a shape is copied into another's closure, not
// cloned with its captured points.
Shape::Shape(Box bounds, Test inside) : bounds_(bounds), inside_(std::make_shared<const Test>(std::move(inside))) {}

// The box moves forward but the query point moves back, so the wrapped test keeps its own
// coordinates.
Shape Shape::Translated(double dx, double dy) const {
    const Box b{bounds_.x0 + dx, bounds_.y0 + dy, bounds_.x1 + dx, bounds_.y1 + dy};
    return Shape(b, [self = *this, dx, dy](double x, double y) { return self.Contains(x - dx, y - dy); });
}

Shape Shape::Scaled(double factor) const {
    // Negated so that NaN is refused along with zero and negative factors.
    if (!(factor > 0)) throw std::invalid_argument("shape scale must be positive");
    const Box b{bounds_.x0 * factor, bounds_.y0 * factor, bounds_.x1 * factor, bounds_.y1 * factor};
    return Shape(b, [self = *this, factor](double x, double y) { return self.Contains(x / factor, y / factor); });
}

Shape operator|(const Shape& a, const Shape& b) {
    return Shape(Union(a.bounds_, b.bounds_), [a, b](double x, double y) { return a.Contains(x, y) || b.Contains(x, y); });
}

Shape operator&(const Shape& a, const Shape& b) {
    return Shape(Intersection(a.bounds_, b.bounds_),
                 [a, b](double x, double y) { return a.Contains(x, y) && b.Contains(x, y); });
}

// Taking b away can't enlarge a, so a's box still covers the result, if loosely.
Shape operator-(const Shape& a, const Shape& b) {
    return Shape(a.bounds_, [a, b](double x, double y) { return a.Contains(x, y) && !b.Contains(x, y); });
}

Shape Rect(double x0, double y0, double x1, double y1) {
    return Shape({x0, y0, x1, y1}, [](double, double) { return true; });
}

Shape RoundRect(double x0, double y0, double x1, double y1, double radius) {
    return RoundRect(x0, y0, x1, y1, Corners{radius, radius, radius, radius});
}

Shape RoundRect(double x0, double y0, double x1, double y1, Corners radii) {
    if (!(x0 < x1 && y0 < y1)) return Nothing();
    // Radii larger than half a side would make corners overlap.
    const double limit = std::min(x1 - x0, y1 - y0) / 2;
    const auto fit = [limit](double r) { return std::clamp(r, 0.0, limit); };
    const Corners r{fit(radii.topLeft), fit(radii.topRight), fit(radii.bottomRight), fit(radii.bottomLeft)};
    return Shape({x0, y0, x1, y1}, [=](double x, double y) {
        const bool left = x < (x0 + x1) / 2;
        const bool top = y < (y0 + y1) / 2;
        const double rad = top ? (left ? r.topLeft : r.topRight) : (left ? r.bottomLeft : r.bottomRight);
        const double cx = left ? x0 + rad : x1 - rad;
        const double cy = top ? y0 + rad : y1 - rad;
        // dx and dy run from the corner circle's centre towards the corner; unless both are
        // positive the point is clear of the arc. In a 10 by 10 square at the origin with radius
        // 3, (0.5, 0.5) gives 2.5 twice, and 12.5 > 9 puts it outside.
        const double dx = left ? cx - x : x - cx;
        const double dy = top ? cy - y : y - cy;
        if (dx <= 0 || dy <= 0) return true;
        return dx * dx + dy * dy <= rad * rad;
    });
}

// While radius is at least width, both arcs share a centre and the band stays even round the
// corners. Once twice the width reaches a side, the inner rectangle is Nothing() and the frame is
// solid.
Shape RoundRectFrame(double x0, double y0, double x1, double y1, double radius, double width) {
    return RoundRect(x0, y0, x1, y1, radius) -
           RoundRect(x0 + width, y0 + width, x1 - width, y1 - width, std::max(0.0, radius - width));
}

Shape Circle(Point centre, double radius) { return Ellipse(centre, radius, radius); }

Shape Ellipse(Point c, double rx, double ry) {
    if (!(rx > 0 && ry > 0)) return Nothing();
    return Shape({c.x - rx, c.y - ry, c.x + rx, c.y + ry}, [=](double x, double y) {
        const double u = (x - c.x) / rx;
        const double v = (y - c.y) / ry;
        return u * u + v * v <= 1;
    });
}

Shape Ring(Point c, double outer, double inner) {
    if (!(outer > 0)) return Nothing();
    return Shape({c.x - outer, c.y - outer, c.x + outer, c.y + outer}, [=](double x, double y) {
        const double d2 = (x - c.x) * (x - c.x) + (y - c.y) * (y - c.y);
        return d2 <= outer * outer && d2 >= inner * inner;
    });
}

Shape Polygon(std::vector<Point> points, FillRule rule) {
    if (points.size() < 3) return Nothing();
    // Must be computed before points is moved into the closure.
    const Box bounds = BoundsOf(points);
    return Shape(bounds, [pts = std::move(points), rule](double x, double y) {
        int winding = 0;
        const std::size_t n = pts.size();
        for (std::size_t i = 0, j = n - 1; i < n; j = i++) {
            const Point& a = pts[j];
            const Point& b = pts[i];
            // The half-open comparison skips horizontal edges and counts a vertex at exactly y
            // once where the outline passes through it.
            if ((a.y <= y) == (b.y <= y)) continue;
            // The sign tells whether the edge crosses this height to the right of the point. From
            // (1, 2), the edge (4, 0) to (4, 4) gives 12, so winding goes up by one.
            const double cross = (b.x - a.x) * (y - a.y) - (x - a.x) * (b.y - a.y);
            if (b.y > a.y) {
                if (cross > 0) ++winding;
            } else if (cross < 0) {
                --winding;
            }
        }
        return rule == FillRule::NonZero ? winding != 0 : (winding & 1) != 0;
    });
}

namespace {

// One straight piece of a stroke: a rectangle along the segment, lengthened at
// either end by the given amounts.
Shape Segment(Point a, Point b, double halfWidth, double extendStart, double extendEnd) {
    const Point d{b.x - a.x, b.y - a.y};
    const double len = Length(d);
    if (len <= 0) return Nothing();
    const Point u{d.x / len, d.y / len};
    const Box bounds = BoundsOf({{a.x - u.x * extendStart, a.y - u.y * extendStart}, {b.x + u.x * extendEnd, b.y + u.y * extendEnd}});
    const Box grown{bounds.x0 - halfWidth, bounds.y0 - halfWidth, bounds.x1 + halfWidth, bounds.y1 + halfWidth};
    return Shape(grown, [=](double x, double y) {
        // Since u has length 1, along and across are pixel distances measured on and off the
        // segment's line.
        const double along = (x - a.x) * u.x + (y - a.y) * u.y;
        const double across = (x - a.x) * u.y - (y - a.y) * u.x;
        return along >= -extendStart && along <= len + extendEnd && std::abs(across) <= halfWidth;
    });
}

// The wedge that closes the outer side of a corner between two segments.
Shape Corner(Point prev, Point at, Point next, const Stroke& s) {
    const double h = s.width / 2;
    if (s.join == Join::Round) return Circle(at, h);
    const Point d1{at.x - prev.x, at.y - prev.y};
    const Point d2{next.x - at.x, next.y - at.y};
    const double l1 = Length(d1);
    const double l2 = Length(d2);
    if (l1 <= 0 || l2 <= 0) return Nothing();
    const Point u1{d1.x / l1, d1.y / l1};
    const Point u2{d2.x / l2, d2.y / l2};
    // The sine of the turning angle, near zero when the path runs straight on or doubles back;
    // neither gets a wedge.
    const double turn = u1.x * u2.y - u1.y * u2.x;
    if (std::abs(turn) < 1e-12) return Nothing();
    // The outer side is to the left of travel for a right turn and vice versa.
    const double side = turn > 0 ? -1 : 1;
    const Point n1{-u1.y * side, u1.x * side};
    const Point n2{-u2.y * side, u2.x * side};
    const Point p1{at.x + n1.x * h, at.y + n1.y * h};
    const Point p2{at.x + n2.x * h, at.y + n2.y * h};
    if (s.join == Join::Miter) {
        // The normals' sum points at the tip. For a right-angle turn with h = 1, cosHalf is 0.707
        // and the tip lies 1.414 from the corner; the ratio 1.414 is within the default limit of
        // 4. Past the limit, control falls through to the bevel.
        const Point bis{n1.x + n2.x, n1.y + n2.y};
        const double bl = Length(bis);
        const double cosHalf = bl / 2;  // cosine of half the angle between the normals
        if (cosHalf > 1e-9 && 1 / cosHalf <= s.miterLimit) {
            const double reach = h / cosHalf;
            const Point tip{at.x + bis.x / bl * reach, at.y + bis.y / bl * reach};
            return Polygon({at, p1, tip, p2});
        }
    }
    return Polygon({at, p1, p2});
}

}  // namespace

Shape Line(Point a, Point b, const Stroke& stroke) { return Polyline({a, b}, stroke); }

Shape Polyline(const std::vector<Point>& points, const Stroke& s) {
    std::vector<Point> pts;
    for (const Point& p : points) {
        // Repeated points would make zero-length pieces, for which Corner returns nothing, leaving
        // a real bend without its join.
        if (pts.empty() || p.x != pts.back().x || p.y != pts.back().y) pts.push_back(p);
    }
    const double h = s.width / 2;
    if (pts.empty() || !(h > 0)) return Nothing();
    if (pts.size() == 1) {
        if (s.cap == Cap::Round) return Circle(pts[0], h);
        if (s.cap == Cap::Square) return Rect(pts[0].x - h, pts[0].y - h, pts[0].x + h, pts[0].y + h);
        return Nothing();
    }
    // Only square caps lengthen the end segments; round ones are added as circles after the loop.
    const double capReach = s.cap == Cap::Square ? h : 0;
    Shape result = Nothing();
    for (std::size_t i = 0; i + 1 < pts.size(); ++i) {
        const double start = i == 0 ? capReach : 0;
        const double end = i + 2 == pts.size() ? capReach : 0;
        result = result | Segment(pts[i], pts[i + 1], h, start, end);
        if (i > 0) result = result | Corner(pts[i - 1], pts[i], pts[i + 1], s);
    }
    if (s.cap == Cap::Round) result = result | Circle(pts.front(), h) | Circle(pts.back(), h);
    return result;
}

}  // namespace hv::art
