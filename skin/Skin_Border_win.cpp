/*
 * Draws one resizable edge of a skinned window as a child strip and turns presses on it into
 * sizing of the parent. Refresh loads up to three pieces for the strip's side, scales their sizes
 * to the screen and sets the strip's thickness from them; PaintContent then lays out the same
 * pieces over the client area. Mouse moves store a zone and a cursor, and a later press uses that
 * stored zone without looking at its own coordinates. Moves and presses are ignored while the
 * shared CanResize flag is false.
 */
#include "skin/Skin_Border.hpp"

#include <windowsx.h>

#include "runtime/ScopedWin.hpp"
#include "skin/CanResize.hpp"
#include "skin/SkinFile_win.hpp"

namespace hv {

using namespace border;

namespace {

// Default window handling answers this message with its modal sizing loop, so the call returns
// only when the user has finished sizing.
void SizeByFrame(HWND parent, int hitTest) {
    ::SendMessageW(parent, WM_NCLBUTTONDOWN, static_cast<WPARAM>(hitTest), 0);
}

// Values outside 6 to 9 get the plain arrow.
LPCWSTR CursorOf(int pointer) {
    switch (pointer) {
        case 6: return IDC_SIZENESW;
        case 7: return IDC_SIZENS;
        case 8: return IDC_SIZENWSE;
        case 9: return IDC_SIZEWE;
        default: return IDC_ARROW;
    }
}

}  // namespace

Skin_Border::Skin_Border() : BeginSizing(SizeByFrame), ReadScreenDpi(ScreenDpi) {}

bool Skin_Border::Create(HWND parent, int id) {
    if (!RegisterClassOnce(kClassName, nullptr, nullptr)) return false;
    return CreateChild(kClassName, parent, id, 0);
}

LRESULT Skin_Border::HandleMessage(UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
        // The temporary lives until the whole statement ends, so painting is finished before it is
        // destroyed.
        case WM_PAINT: PaintContent(ScopedPaint(hwnd_).Dc()); return 0;
        case WM_PRINTCLIENT: PaintContent(reinterpret_cast<HDC>(wp)); return 0;
        // Claims the erase as done: PaintContent fills the entire client area itself, and a
        // separate erase would flicker.
        case WM_ERASEBKGND: return 1;
        case WM_MOUSEMOVE: OnMouseMove(GET_X_LPARAM(lp), GET_Y_LPARAM(lp)); return 0;
        case WM_LBUTTONDOWN:
        case WM_RBUTTONDOWN:
        case WM_MBUTTONDOWN: OnMouseDown(); return 0;
        case WM_SETCURSOR:
            ::SetCursor(::LoadCursorW(nullptr, CursorOf(pointer_)));
            // TRUE ends cursor handling here; passing the message on could put the class cursor
            // back.
            return TRUE;
        default: return Default(msg, wp, lp);
    }
}

void Skin_Border::SetPath(const std::u16string& path) {
    path_ = path;
    Refresh();
}

void Skin_Border::REDRAW() {
    Refresh();
    ::UpdateWindow(hwnd_);
}

// Stores the values without reading the skin; the pieces follow with the next Refresh.
void Skin_Border::ReadProperties(const PropertyBag& bag) {
    borderType_ = bag.Read<std::int32_t>(u"BORDERTYPE", 0);
    path_ = bag.Read(u"Path", u"");
}

void Skin_Border::WriteProperties(PropertyBag& bag) const {
    bag.Write<std::int32_t>(u"BORDERTYPE", borderType_, 0);
    bag.Write(u"Path", path_, u"");
}

// The strip's pieces read anew from the skin, and the strip made as thick
// as they make it.
void Skin_Border::Refresh() {
    const border::Side side = Side();
    // Without a side there are no pieces to look up, so the present size and pictures stay as they
    // are.
    if (side == border::Side::None) return;
    dpi_ = ReadScreenDpi ? ReadScreenDpi() : kSkinDpi;
    const SkinBag bag = LoadSkinBag(path_);
    const PieceKeys keys = PiecesOf(side);
    // Emptied first, so that a key the new skin lacks cannot leave the old skin's picture
    // standing.
    first_ = Skin_clsBitmap{};
    second_ = Skin_clsBitmap{};
    third_ = Skin_clsBitmap{};
    LoadSkinPicture(first_, bag, keys.first);
    LoadSkinPicture(second_, bag, keys.second);
    if (!keys.third.empty()) LoadSkinPicture(third_, bag, keys.third);
    // Without a thickness the strip keeps its size but is still repainted below.
    if (const auto thickness = ThicknessOf(side, Sizes())) {
        thickness_ = *thickness;
        RECT own{};
        ::GetClientRect(hwnd_, &own);
        // Thickness is the height of a bottom strip and the width of the others; the length along
        // the edge is kept. A LEFTTOP 5 wide at 192 dpi gives a width of 10.
        const bool across = side == border::Side::Bottom;
        const int width = across ? own.right : thickness_;
        const int height = across ? thickness_ : own.bottom;
        if (width != own.right || height != own.bottom)
            ::SetWindowPos(hwnd_, nullptr, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    ::InvalidateRect(hwnd_, nullptr, FALSE);
}

// As the pieces stand on the screen.
PieceSizes Skin_Border::Sizes() const {
    const auto s = [this](int skinPixels) { return ToScreen(skinPixels, dpi_); };
    return PieceSizes{s(first_.Width()),  s(first_.Height()), s(second_.Width()),
                      s(second_.Height()), s(third_.Width()), s(third_.Height())};
}

void Skin_Border::PaintContent(HDC target) const {
    const border::Side side = Side();
    if (side == border::Side::None || !target) return;
    RECT own{};
    ::GetClientRect(hwnd_, &own);
    // Laid down first, this colour shows wherever no piece covers the strip.
    const ScopedBrush back(::CreateSolidBrush(RGB(0x5A, 0x7E, 0xDC)));
    ::FillRect(target, &own, back.Get());
    // Indexed by the piece's enum value, so this order must match that of the enum.
    const Skin_clsBitmap* holders[] = {&first_, &second_, &third_};
    for (const border::PieceCopy& copy : PlanCopies(side, Sizes(), own.right, own.bottom)) {
        holders[static_cast<int>(copy.piece)]->PaintScaled(target, copy.x, copy.y, dpi_);
    }
}

void Skin_Border::OnMouseMove(int x, int y) {
    if (!CanResize) return;
    RECT own{};
    ::GetClientRect(hwnd_, &own);
    // The corner length is given in skin pixels and must grow with the screen like the pieces.
    const Zone zone = ZoneAt(Side(), own.right, own.bottom, x, y, ToScreen(border::kCornerSkinPixels, dpi_));
    // Kept for OnMouseDown, which receives no coordinates.
    hitZone_ = zone.HitZone;
    pointer_ = zone.pointer;
    ::SetCursor(::LoadCursorW(nullptr, CursorOf(pointer_)));
}

void Skin_Border::OnMouseDown() {
    if (!CanResize) return;
    const auto code = HitTestFor(Side(), hitZone_);
    if (!code) return;
    ::ReleaseCapture();
    // The capture is given up beforehand so that the parent's sizing loop can take the mouse.
    if (BeginSizing) BeginSizing(::GetParent(hwnd_), *code);
}

}  // namespace hv
