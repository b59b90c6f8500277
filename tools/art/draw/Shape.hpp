#pragma once
// Regions of the plane, in pixel units: pixel (x, y) covers [x, x+1) x [y, y+1),
// so an edge on a whole number lies between two pixels and stays sharp.
// A shape is an inside test plus a bounding box; shapes combine with
// | (union), & (intersection) and - (difference).
#include <functional>
#include <memory>
#include <vector>

namespace hv::art {

struct Point {
    double x = 0, y = 0;
};

struct Box {
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool Empty() const { return !(x0 < x1 && y0 < y1); }
};

class Shape {
public:
    using Test = std::function<bool(double x, double y)>;

    Shape(Box bounds, Test inside);

    const Box& Bounds() const { return bounds_; }
    bool Contains(double x, double y) const {
        return x >= bounds_.x0 && x < bounds_.x1 && y >= bounds_.y0 && y < bounds_.y1 && (*inside_)(x, y);
    }

    Shape Translated(double dx, double dy) const;
    // About the origin; designs drawn on a small grid grow to a large one.
    Shape Scaled(double factor) const;

    friend Shape operator|(const Shape& a, const Shape& b);
    friend Shape operator&(const Shape& a, const Shape& b);
    friend Shape operator-(const Shape& a, const Shape& b);

private:
    Box bounds_;
    std::shared_ptr<const Test> inside_;
};

Shape Rect(double x0, double y0, double x1, double y1);

struct Corners {
    double topLeft = 0, topRight = 0, bottomRight = 0, bottomLeft = 0;
};
Shape RoundRect(double x0, double y0, double x1, double y1, double radius);
Shape RoundRect(double x0, double y0, double x1, double y1, Corners radii);
// The band between a rounded rectangle and the same one inset by width.
Shape RoundRectFrame(double x0, double y0, double x1, double y1, double radius, double width);

Shape Circle(Point centre, double radius);
Shape Ellipse(Point centre, double rx, double ry);
Shape Ring(Point centre, double outer, double inner);

enum class FillRule { NonZero, EvenOdd };
Shape Polygon(std::vector<Point> points, FillRule rule = FillRule::NonZero);

enum class Cap { Butt, Square, Round };
enum class Join { Miter, Bevel, Round };
struct Stroke {
    double width = 1;
    Cap cap = Cap::Round;
    Join join = Join::Round;
    double miterLimit = 4;  // beyond this ratio of tip length to width a miter is bevelled
};
Shape Line(Point a, Point b, const Stroke& stroke);
Shape Polyline(const std::vector<Point>& points, const Stroke& stroke);

}  // namespace hv::art
