/*
 * Paints a skin's pieces into a plain pixel buffer to show how a framed window would look.
 * RenderPreview draws the window into an image of its own, copies it onto a white sheet, and adds
 * one caption bar below for each further set of button looks. DrawBar lays out all of those bars,
 * the window's included. Later pieces cover earlier ones, so the order of the copies matters:
 * tiles first, then ends, corners and buttons.
 */
#include "tools/skinbuild/Preview.hpp"

#include <algorithm>

namespace hv::skinbuild {
namespace {

struct Rgb {
    std::uint8_t r, g, b;
};

// A picture being painted, four bytes a pixel in the order blue, green, red and a fourth byte that
// Fill sets to 0xFF. Width and height must not be negative, as they are cast to unsigned sizes.
class Image {
public:
    Image(int width, int height, Rgb fill) : picture_{width, height, {}} {
        picture_.pixels.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
        Fill(0, 0, width, height, fill);
    }

    // The rectangle excludes x1 and y1 and is cut to the picture, so it may reach past the edges.
    void Fill(int x0, int y0, int x1, int y1, Rgb c) {
        for (int y = std::max(y0, 0); y < std::min(y1, picture_.height); ++y)
            for (int x = std::max(x0, 0); x < std::min(x1, picture_.width); ++x) {
                std::uint8_t* p = At(x, y);
                p[0] = c.b;
                p[1] = c.g;
                p[2] = c.r;
                p[3] = 0xFF;
            }
    }

    // A plain copy clipped to the rectangle [x0, x1) x [y0, y1), as a window
    // clips what is drawn on one of its controls.
    void Copy(const SkinPicture& piece, int x, int y, int x0, int y0, int x1, int y1) {
        for (int py = 0; py < piece.height; ++py)
            for (int px = 0; px < piece.width; ++px) {
                const int tx = x + px, ty = y + py;
                // Tests the picture's own bounds as well as the caller's rectangle, because At
                // does no check.
                if (tx < x0 || tx >= x1 || ty < y0 || ty >= y1 || tx < 0 || ty < 0 || tx >= picture_.width ||
                    ty >= picture_.height)
                    continue;
                const std::uint8_t* s =
                    piece.pixels.data() +
                    (static_cast<std::size_t>(py) * static_cast<std::size_t>(piece.width) + static_cast<std::size_t>(px)) * 4;
                std::copy(s, s + 4, At(tx, ty));
            }
    }

    // Moves the pixels out, so the image is not to be painted on afterwards.
    SkinPicture Take() { return std::move(picture_); }

private:
    std::uint8_t* At(int x, int y) {
        return picture_.pixels.data() +
               (static_cast<std::size_t>(y) * static_cast<std::size_t>(picture_.width) + static_cast<std::size_t>(x)) * 4;
    }
    SkinPicture picture_;
};

// Looks up a skin's pieces by key. It keeps a reference, so the bag must outlive it.
class Pieces {
public:
    explicit Pieces(const SkinBag& bag) : bag_(bag) {}
    // A missing piece draws nothing, as in the program.
    SkinPicture operator()(std::u16string_view key) const { return bag_.ReadPicture(key).value_or(SkinPicture{}); }
    // A number that cannot be read counts as 0, which leaves the layout without that offset.
    int Number(std::u16string_view key) const { return bag_.ReadInt16(key).value_or(0); }

private:
    const SkinBag& bag_;
};

struct Looks {
    std::u16string_view close, max, min, onTop;
};

// The caption bar: middle tiles, the two ends over them, then the buttons
// right-aligned in the order on-top, minimise, maximise, close.
void DrawBar(Image& image, const Pieces& piece, int top, int width, const Looks& looks) {
    const SkinPicture left = piece(u"TOPLEFT"), mid = piece(u"TOPMID"), right = piece(u"TOPRIGHT");
    // The left end sets the bar's height, and everything in the bar is clipped to it.
    const int bottom = top + left.height;
    if (mid.width > 0)
        for (int x = 0; x <= width; x += mid.width) image.Copy(mid, x, top, 0, top, width, bottom);
    image.Copy(left, 0, top, 0, top, width, bottom);
    image.Copy(right, width - right.width, top, 0, top, width, bottom);

    const SkinPicture close = piece(looks.close), max = piece(looks.max), min = piece(looks.min),
                      onTop = piece(looks.onTop);
    const int fromTop = piece.Number(u"FROMTOP"), space = piece.Number(u"ICONSPACE");
    // Each button is placed from the left edge of the one to its right. With 24-pixel buttons,
    // FROMRIGHT 6, ICONSPACE 2 and a width of 200, close is at 170, maximise at 144, minimise at
    // 118 and on-top at 92.
    const int xClose = width - close.width - piece.Number(u"FROMRIGHT");
    const int xMax = xClose - space - max.width;
    const int xMin = xMax - space - min.width;
    const int xOnTop = xMin - space - onTop.width;
    for (const auto& [button, x] : {std::pair{&close, xClose}, {&max, xMax}, {&min, xMin}, {&onTop, xOnTop}})
        image.Copy(*button, x, top + fromTop, 0, top, width, bottom);
}

Rgb ParentColor(const SkinBag& bag) {
    // The fallback has its high bit set, so a skin without this number takes the system colour
    // path below.
    const std::uint32_t c = bag.ReadColor(u"PARENTBACKCOLOR").value_or(0x8000000F);
    // System colours stand for the light neutral of a modern desktop.
    if (c & 0x80000000u) return {0xF0, 0xF0, 0xF0};
    // Red is in the low byte, so 0x0000FF gives pure red.
    return {static_cast<std::uint8_t>(c), static_cast<std::uint8_t>(c >> 8), static_cast<std::uint8_t>(c >> 16)};
}

}  // namespace

SkinPicture RenderPreview(const SkinBag& bag, int width) {
    const Pieces piece(bag);
    const int barHeight = piece(u"TOPLEFT").height;
    const SkinPicture leftTop = piece(u"LEFTTOP"), leftMid = piece(u"LEFTMID"), rightTop = piece(u"RIGHTTOP"),
                      rightMid = piece(u"RIGHTMID"), leftBot = piece(u"LEFTBOT"), rightBot = piece(u"RIGHTBOT"),
                      bottom = piece(u"BOTTOM");
    constexpr int kClient = 100, kGap = 8;
    const int frameHeight = barHeight + kClient + bottom.height;
    // From the top: pointer over, pressed, then the restore button in its normal, pointer-over and
    // pressed looks.
    const Looks variants[] = {
        {u"CLOSE3", u"MAX3", u"MIN3", u"ONTOP3"},
        {u"CLOSE2", u"MAX2", u"MIN2", u"ONTOP1"},
        {u"CLOSE", u"RES1", u"MIN", u"ONTOP3"},
        {u"CLOSE", u"RES2", u"MIN", u"ONTOP1"},
        {u"CLOSE", u"RES3", u"MIN", u"ONTOP1"},
    };
    // A gap above the window, one before each bar and one at the end. With a 28-pixel bar and a
    // 4-pixel bottom strip the frame is 132 high and the sheet 8 + 132 + 5 * 36 + 8 = 328.
    const int height = kGap + frameHeight + static_cast<int>(std::size(variants)) * (kGap + barHeight) + kGap;
    Image image(width + 2 * kGap, height, {0xFF, 0xFF, 0xFF});
    // Whatever the bar and strips leave uncovered keeps this colour and forms the client area.
    Image window(width, frameHeight, ParentColor(bag));

    DrawBar(window, piece, 0, width, {u"CLOSE", u"MAX", u"MIN", u"ONTOP1"});
    // The side strips between the bar and the bottom strip: tiles downward,
    // the upper end over them.
    const int sideTop = barHeight, sideBottom = frameHeight - bottom.height;
    // The upper end's width clips both pieces, so without it the side stays empty. The strip is
    // 100 pixels long: tiles 32 high start at 0, 32, 64 and 96, and the last shows 4 rows.
    const auto side = [&](const SkinPicture& top, const SkinPicture& mid, int x) {
        // A missing tile has no height, and the loop would never advance.
        if (mid.height > 0)
            for (int y = 0; y <= sideBottom - sideTop; y += mid.height)
                window.Copy(mid, x, sideTop + y, x, sideTop, x + top.width, sideBottom);
        window.Copy(top, x, sideTop, x, sideTop, x + top.width, sideBottom);
    };
    side(leftTop, leftMid, 0);
    side(rightTop, rightMid, width - rightTop.width);
    if (bottom.width > 0)
        for (int x = 0; x <= width; x += bottom.width) window.Copy(bottom, x, sideBottom, 0, sideBottom, width, frameHeight);
    // The corners go on after the bottom tiles, which run the full width beneath them.
    window.Copy(leftBot, 0, sideBottom, 0, sideBottom, width, frameHeight);
    window.Copy(rightBot, width - rightBot.width, sideBottom, 0, sideBottom, width, frameHeight);

    image.Copy(window.Take(), kGap, kGap, 0, 0, width + 2 * kGap, height);
    int top = kGap + frameHeight + kGap;
    for (const Looks& looks : variants) {
        Image bar(width, barHeight, {0x5A, 0x7E, 0xDC});
        DrawBar(bar, piece, 0, width, looks);
        image.Copy(bar.Take(), kGap, top, 0, 0, width + 2 * kGap, height);
        top += barHeight + kGap;
    }
    return image.Take();
}

}  // namespace hv::skinbuild
