/*
 * Paints shapes on a grid of premultiplied pixels by sampling them. Fill and Erase go through
 * ForEachCovered, which walks the shape's bounding box, gets each pixel's covered fraction from
 * Coverage and hands the pixel to a blend; Fill also asks the Paint for the colour at the pixel's
 * centre. Draw, Blurred and Tinted work on stored premultiplied values directly. Straight colours
 * return on the way out, in At and Rgba8, which divide by alpha and give transparent black for
 * empty pixels.
 */
#include "tools/art/draw/Canvas.hpp"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <utility>

namespace hv::art {

namespace {

// Samples per pixel side; 256 samples make coverage move in steps of 1/256.
constexpr int kGrid = 16;

std::uint8_t ToByte(double v) {
    return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0, 1.0) * 255.0));
}

}  // namespace

Paint::Paint(Color solid) : stops_{{0, solid}} {}

// At reads the first and last stop and expects ascending order, so an empty list is refused and
// the rest sorted. The sort is stable: two stops at the same place keep their given order and form
// a hard edge.
Paint Paint::Linear(Point start, Point end, std::vector<Stop> stops) {
    if (stops.empty()) throw std::invalid_argument("a gradient needs at least one stop");
    std::stable_sort(stops.begin(), stops.end(), [](const Stop& a, const Stop& b) { return a.at < b.at; });
    Paint p;
    p.start_ = start;
    p.end_ = end;
    p.stops_ = std::move(stops);
    return p;
}

Paint Paint::Vertical(double top, Color topColor, double bottom, Color bottomColor) {
    return Linear({0, top}, {0, bottom}, {{0, topColor}, {1, bottomColor}});
}

// Projects the point onto the line from start to end: from (0, 0) to (0, 10), y = 2.5 gives t =
// 0.25. If both ends coincide, t is 0 instead of a division by zero.
Color Paint::At(double x, double y) const {
    if (stops_.size() == 1) return stops_.front().color;
    const Point d{end_.x - start_.x, end_.y - start_.y};
    const double len2 = d.x * d.x + d.y * d.y;
    const double t = len2 > 0 ? ((x - start_.x) * d.x + (y - start_.y) * d.y) / len2 : 0;
    if (t <= stops_.front().at) return stops_.front().color;
    for (std::size_t i = 1; i < stops_.size(); ++i) {
        const Stop& a = stops_[i - 1];
        const Stop& b = stops_[i];
        // The first stop at or beyond t closes the segment that holds it. With stops at 0 and 0.5,
        // t = 0.25 mixes the two colours evenly.
        if (t <= b.at) return b.at > a.at ? Mix(a.color, b.color, (t - a.at) / (b.at - a.at)) : b.color;
    }
    return stops_.back().color;
}

Canvas::Canvas(int width, int height) : width_(width), height_(height) {
    // Checked before the resize, where a negative side would turn into a huge unsigned count.
    if (width <= 0 || height <= 0) throw std::invalid_argument("a canvas needs a positive size");
    pixels_.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
}

Color Canvas::At(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return kTransparent;
    const Premultiplied& p = Pixel(x, y);
    if (p.a <= 0) return kTransparent;
    return {p.r / p.a, p.g / p.a, p.b / p.a, p.a};
}

void Canvas::Clear(Color c) {
    std::fill(pixels_.begin(), pixels_.end(), Premultiplied{c.r * c.a, c.g * c.a, c.b * c.a, c.a});
}

// Counts the sample points that the shape contains; a pixel with all 256 inside gives exactly 1.
double Canvas::Coverage(const Shape& shape, int x, int y) {
    const Box& b = shape.Bounds();
    // A pixel wholly inside the box still needs sampling; one wholly outside does not.
    if (x + 1 <= b.x0 || x >= b.x1 || y + 1 <= b.y0 || y >= b.y1) return 0;
    // A regular grid puts whole diagonals of samples exactly on 45-degree
    // edges through pixel corners, and those pixels would come out lighter or
    // darker than half. Nudging samples by row and column parity, by unequal
    // amounts, sends every other one of them to each side.
    int inside = 0;
    // The nudges are fractions of a sample step, so samples stay in their own cell. With an even
    // kGrid, as many move one way as the other.
    for (int j = 0; j < kGrid; ++j) {
        for (int i = 0; i < kGrid; ++i) {
            const double sx = x + (i + 0.5 + (j % 2 == 0 ? 0.01 : -0.01)) / kGrid;
            const double sy = y + (j + 0.5 + (i % 2 == 0 ? 0.003 : -0.003)) / kGrid;
            if (shape.Contains(sx, sy)) ++inside;
        }
    }
    return inside / static_cast<double>(kGrid * kGrid);
}

// Rounds the box outwards, so partly covered border pixels are visited, and clips it to the
// canvas, so Pixel gets valid coordinates. A box from 0.5 to 2 visits columns 0 and 1.
template <typename Blend>
void Canvas::ForEachCovered(const Shape& shape, Blend blend) {
    const Box& b = shape.Bounds();
    if (b.Empty()) return;
    const int x0 = std::max(0, static_cast<int>(std::floor(b.x0)));
    const int y0 = std::max(0, static_cast<int>(std::floor(b.y0)));
    const int x1 = std::min(width_, static_cast<int>(std::ceil(b.x1)));
    const int y1 = std::min(height_, static_cast<int>(std::ceil(b.y1)));
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            const double cover = Coverage(shape, x, y);
            if (cover > 0) blend(Pixel(x, y), x, y, cover);
        }
    }
}

void Canvas::Fill(const Shape& shape, const Paint& paint, double opacity) {
    ForEachCovered(shape, [&](Premultiplied& d, int x, int y, double cover) {
        const Color c = paint.At(x + 0.5, y + 0.5);
        // Colour alpha, coverage and opacity multiply into one weight. Multiplying the straight
        // colour by it gives the premultiplied value that is stored.
        const double a = c.a * cover * opacity;
        d.r = c.r * a + d.r * (1 - a);
        d.g = c.g * a + d.g * (1 - a);
        d.b = c.b * a + d.b * (1 - a);
        d.a = a + d.a * (1 - a);
    });
}

void Canvas::Erase(const Shape& shape, double strength) {
    ForEachCovered(shape, [&](Premultiplied& d, int, int, double cover) {
        // Scaling all four channels alike fades the pixel without changing its straight colour.
        const double keep = 1 - cover * strength;
        d.r *= keep;
        d.g *= keep;
        d.b *= keep;
        d.a *= keep;
    });
}

// Parts of the source outside this canvas are skipped, so x and y may be negative.
void Canvas::Draw(const Canvas& source, int x, int y, double opacity) {
    for (int sy = 0; sy < source.height_; ++sy) {
        const int dy = y + sy;
        if (dy < 0 || dy >= height_) continue;
        for (int sx = 0; sx < source.width_; ++sx) {
            const int dx = x + sx;
            if (dx < 0 || dx >= width_) continue;
            const Premultiplied& s = source.Pixel(sx, sy);
            Premultiplied& d = Pixel(dx, dy);
            const double keep = 1 - s.a * opacity;
            d.r = s.r * opacity + d.r * keep;
            d.g = s.g * opacity + d.g * keep;
            d.b = s.b * opacity + d.b * keep;
            d.a = s.a * opacity + d.a * keep;
        }
    }
}

// Three boxes of width w have a combined variance of (w * w - 1) / 4, which gives w = sqrt(4 *
// sigma * sigma + 1) and radius (w - 1) / 2. Sigma 2 gives 1.56, rounded to 2. The negated test
// also returns a plain copy when sigma is NaN.
Canvas Canvas::Blurred(double sigma) const {
    Canvas out = *this;
    if (!(sigma > 0)) return out;
    // Width of each of three box passes giving about the requested spread.
    const int radius = std::max(1, static_cast<int>(std::lround((std::sqrt(4 * sigma * sigma + 1) - 1) / 2)));
    std::vector<Premultiplied> line;
    // Averages along one direction. The accessor returns a reference, so it serves to read and to
    // write, and swapping its arguments turns rows into columns.
    const auto pass = [&](int count, int length, auto at) {
        for (int n = 0; n < count; ++n) {
            line.assign(static_cast<std::size_t>(length), {});
            // Averages are taken from a copy, since writing in place would feed finished results
            // into the next pixels.
            for (int i = 0; i < length; ++i) line[static_cast<std::size_t>(i)] = at(n, i);
            for (int i = 0; i < length; ++i) {
                Premultiplied sum;
                for (int k = -radius; k <= radius; ++k) {
                    const int j = i + k;
                    // Neighbours outside count as transparent while the weight still covers the
                    // full width, so the result fades at the canvas edge.
                    if (j < 0 || j >= length) continue;
                    const Premultiplied& p = line[static_cast<std::size_t>(j)];
                    sum.r += p.r;
                    sum.g += p.g;
                    sum.b += p.b;
                    sum.a += p.a;
                }
                const double w = 1.0 / (2 * radius + 1);
                at(n, i) = {sum.r * w, sum.g * w, sum.b * w, sum.a * w};
            }
        }
    };
    for (int round = 0; round < 3; ++round) {
        pass(height_, width_, [&](int row, int i) -> Premultiplied& { return out.Pixel(i, row); });
        pass(width_, height_, [&](int col, int i) -> Premultiplied& { return out.Pixel(col, i); });
    }
    return out;
}

Canvas Canvas::Tinted(Color c) const {
    Canvas out(width_, height_);
    for (std::size_t i = 0; i < pixels_.size(); ++i) {
        // Uses just the source's alpha; its colours are dropped.
        const double a = pixels_[i].a * c.a;
        out.pixels_[i] = {c.r * a, c.g * a, c.b * a, a};
    }
    return out;
}

std::vector<std::uint8_t> Canvas::Rgba8() const {
    std::vector<std::uint8_t> out;
    out.reserve(pixels_.size() * 4);
    for (const Premultiplied& p : pixels_) {
        const std::uint8_t a = ToByte(p.a);
        // An alpha that rounds to 0 is written as four zeros, whatever faint colour was left,
        // which also avoids dividing by zero.
        if (a == 0) {
            out.insert(out.end(), {0, 0, 0, 0});
            continue;
        }
        out.push_back(ToByte(p.r / p.a));
        out.push_back(ToByte(p.g / p.a));
        out.push_back(ToByte(p.b / p.a));
        out.push_back(a);
    }
    return out;
}

}  // namespace hv::art
