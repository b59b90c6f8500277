#pragma once
// Colours with straight (not premultiplied) alpha, components in 0..1.
#include <algorithm>

namespace hv::art {

struct Color {
    double r = 0, g = 0, b = 0, a = 0;
};

inline constexpr Color kTransparent{0, 0, 0, 0};
inline constexpr Color kWhite{1, 1, 1, 1};
inline constexpr Color kBlack{0, 0, 0, 1};

// An 8-bit sRGB colour, as written in the project's colour notes.
constexpr Color Rgb(int r, int g, int b, double alpha = 1.0) {
    return {r / 255.0, g / 255.0, b / 255.0, alpha};
}

constexpr Color WithAlpha(Color c, double alpha) {
    return {c.r, c.g, c.b, alpha};
}

// Interpolates in premultiplied space, so a fade towards a transparent colour
// keeps the hue of the opaque end instead of sliding through black.
inline Color Mix(Color from, Color to, double t) {
    t = std::clamp(t, 0.0, 1.0);
    const double a = from.a + (to.a - from.a) * t;
    if (a <= 0) return kTransparent;
    const auto channel = [&](double f, double o) { return (f * from.a + (o * to.a - f * from.a) * t) / a; };
    return {channel(from.r, to.r), channel(from.g, to.g), channel(from.b, to.b), a};
}

// Towards white or black by the given amount, alpha unchanged.
inline Color Lighter(Color c, double amount) {
    return WithAlpha(Mix(WithAlpha(c, 1), kWhite, amount), c.a);
}
inline Color Darker(Color c, double amount) {
    return WithAlpha(Mix(WithAlpha(c, 1), kBlack, amount), c.a);
}

}  // namespace hv::art
