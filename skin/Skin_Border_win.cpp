#include "skin/Skin_Border.hpp"

#include <windowsx.h>

#include "skin/CanResize.hpp"
#include "skin/SkinFile_win.hpp"
#include "skin/Skin_clsBitmap.hpp"

namespace hv {

using namespace border;

namespace {

void SizeByFrame(HWND parent, int hitTest) {
    ::SendMessageW(parent, WM_NCLBUTTONDOWN, static_cast<WPARAM>(hitTest), 0);
}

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

Skin_Border::Skin_Border() : BeginSizing(SizeByFrame) {}

bool Skin_Border::Create(HWND parent, int id) {
    if (!RegisterClassOnce(kClassName, nullptr, nullptr)) return false;
    return ::CreateWindowExW(0, kClassName, L"", WS_CHILD | WS_CLIPSIBLINGS, 0, 0, 0, 0, parent,
                             reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), ::GetModuleHandleW(nullptr),
                             this) != nullptr;
}

LRESULT Skin_Border::HandleMessage(UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
        case WM_PAINT: {
            PAINTSTRUCT ps;
            HDC dc = ::BeginPaint(hwnd_, &ps);
            DrawBorder(dc);
            ::EndPaint(hwnd_, &ps);
            return 0;
        }
        case WM_PRINTCLIENT: DrawBorder(reinterpret_cast<HDC>(wp)); return 0;
        case WM_ERASEBKGND: return 1;
        case WM_MOUSEMOVE: OnMouseMove(GET_X_LPARAM(lp), GET_Y_LPARAM(lp)); return 0;
        case WM_LBUTTONDOWN:
        case WM_RBUTTONDOWN:
        case WM_MBUTTONDOWN: OnMouseDown(); return 0;
        case WM_SETCURSOR:
            ::SetCursor(::LoadCursorW(nullptr, CursorOf(pointer_)));
            return TRUE;
        default: return Default(msg, wp, lp);
    }
}

void Skin_Border::SetPath(const std::u16string& path) {
    path_ = path;
    HDC dc = ::GetDC(hwnd_);
    DrawBorder(dc);
    ::ReleaseDC(hwnd_, dc);
}

void Skin_Border::REDRAW() {
    ::InvalidateRect(hwnd_, nullptr, FALSE);
    ::UpdateWindow(hwnd_);
}

void Skin_Border::ReadProperties(const PropertyBag& bag) {
    borderType_ = bag.Read<std::int32_t>(u"BORDERTYPE", 0);
    path_ = bag.Read(u"Path", u"");
}

void Skin_Border::WriteProperties(PropertyBag& bag) const {
    bag.Write<std::int32_t>(u"BORDERTYPE", borderType_, 0);
    bag.Write(u"Path", path_, u"");
}

void Skin_Border::DrawBorder(HDC target) {
    const border::Side side = Side();
    if (side == border::Side::None) return;
    const SkinBag bag = LoadSkinBag(path_);
    const PieceKeys keys = PiecesOf(side);
    Skin_clsBitmap first, second, third;
    LoadSkinPicture(first, bag, keys.first);
    LoadSkinPicture(second, bag, keys.second);
    if (!keys.third.empty()) LoadSkinPicture(third, bag, keys.third);
    const PieceSizes sizes{first.Width(),  first.Height(), second.Width(),
                           second.Height(), third.Width(), third.Height()};

    RECT own{};
    ::GetClientRect(hwnd_, &own);
    if (const auto thickness = ThicknessOf(side, sizes)) {
        thickness_ = *thickness;
        const bool across = side == border::Side::Bottom;
        const int width = across ? own.right : thickness_;
        const int height = across ? thickness_ : own.bottom;
        if (width != own.right || height != own.bottom) {
            ::SetWindowPos(hwnd_, nullptr, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
            ::GetClientRect(hwnd_, &own);
        }
    }
    if (!target) return;
    HBRUSH back = ::CreateSolidBrush(RGB(0x5A, 0x7E, 0xDC));
    ::FillRect(target, &own, back);
    ::DeleteObject(back);
    const Skin_clsBitmap* holders[] = {&first, &second, &third};
    for (const border::PieceCopy& copy : PlanCopies(side, sizes, own.right, own.bottom)) {
        const Skin_clsBitmap& holder = *holders[static_cast<int>(copy.piece)];
        if (holder.hdc())
            ::BitBlt(target, copy.x, copy.y, holder.Width(), holder.Height(), holder.hdc(), 0, 0, SRCCOPY);
    }
}

void Skin_Border::OnMouseMove(int x, int y) {
    if (!CanResize) return;
    RECT own{};
    ::GetClientRect(hwnd_, &own);
    const Zone zone = ZoneAt(Side(), own.right, own.bottom, x, y);
    hitZone_ = zone.HitZone;
    pointer_ = zone.pointer;
    ::SetCursor(::LoadCursorW(nullptr, CursorOf(pointer_)));
}

void Skin_Border::OnMouseDown() {
    if (!CanResize) return;
    const auto code = HitTestFor(Side(), hitZone_);
    if (!code) return;
    ::ReleaseCapture();
    if (BeginSizing) BeginSizing(::GetParent(hwnd_), *code);
}

}  // namespace hv
