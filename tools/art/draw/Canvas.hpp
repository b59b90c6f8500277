#pragma once
// An RGBA picture that shapes are painted on. Pixels are kept premultiplied,
// in double precision, so many layers blend without banding; edges are
// anti-aliased by sampling a 16 x 16 grid inside every pixel.
#include <cstdint>
#include <vector>

#include "tools/art/draw/Color.hpp"
#include "tools/art/draw/Shape.hpp"

namespace hv::art {

struct Stop {
    double at = 0;  // 0 at the gradient's start point, 1 at its end
    Color color;
};

// What a shape is filled with: one colour, or a linear gradient whose colour
// is constant across lines perpendicular to start -> end and clamped beyond.
class Paint {
public:
    Paint(Color solid);  // implicit: wherever a paint is asked for, a colour will do
    static Paint Linear(Point start, Point end, std::vector<Stop> stops);
    static Paint Vertical(double top, Color topColor, double bottom, Color bottomColor);

    Color At(double x, double y) const;

private:
    Paint() = default;
    Point start_{}, end_{};
    std::vector<Stop> stops_;
};

class Canvas {
public:
    Canvas(int width, int height);

    int Width() const { return width_; }
    int Height() const { return height_; }

    Color At(int x, int y) const;
    void Clear(Color c = kTransparent);

    // Source-over: the shape, with its anti-aliased edge, on top of what is there.
    void Fill(const Shape& shape, const Paint& paint, double opacity = 1.0);
    // Takes the shape out of what is there (destination-out), e.g. to cut a
    // gap around a mark that crosses an edge.
    void Erase(const Shape& shape, double strength = 1.0);
    // Another picture on top, its top-left corner at (x, y).
    void Draw(const Canvas& source, int x, int y, double opacity = 1.0);

    // A soft copy, for shadows and glows: three box passes approximate a
    // Gaussian of the given standard deviation.
    Canvas Blurred(double sigma) const;
    // The same coverage in another colour (each pixel's alpha times the colour's).
    Canvas Tinted(Color c) const;

    // 8 bits per channel, straight alpha, rows top to bottom, R G B A order.
    std::vector<std::uint8_t> Rgba8() const;

    // The fraction of pixel (x, y) that the shape covers.
    static double Coverage(const Shape& shape, int x, int y);

private:
    struct Premultiplied {
        double r = 0, g = 0, b = 0, a = 0;
    };
    Premultiplied& Pixel(int x, int y) { return pixels_[Index(x, y)]; }
    const Premultiplied& Pixel(int x, int y) const { return pixels_[Index(x, y)]; }
    std::size_t Index(int x, int y) const {
        return static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x);
    }
    template <typename Blend>
    void ForEachCovered(const Shape& shape, Blend blend);

    int width_;
    int height_;
    std::vector<Premultiplied> pixels_;
};

}  // namespace hv::art
