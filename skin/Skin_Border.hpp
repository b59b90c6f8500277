#pragma once
// Skin_Border: one border strip of a borderless window (left, right or
// bottom), painted from the pieces it reads from the skin file when its path
// or REDRAW asks for it and, while the caption bar allows it, a handle that hands a press to the window manager's sizing.
#include <windows.h>

#include <functional>
#include <string>

#include "runtime/Window_win.hpp"
#include "skin/BorderLayout.hpp"
#include "skin/PropertyBag.hpp"
#include "skin/Skin_clsBitmap.hpp"
#include "skin/SkinScale.hpp"

namespace hv {

class Skin_Border : public BaseWindow<Skin_Border> {
public:
    static constexpr const wchar_t* kClassName = L"Hashvane.Skin_Border";

    Skin_Border();
    bool Create(HWND parent, int id);
    LRESULT HandleMessage(UINT msg, WPARAM wp, LPARAM lp);

    std::int32_t BORDERTYPE() const { return borderType_; }
    void SetBORDERTYPE(std::int32_t value) { borderType_ = value; }
    const std::u16string& Path() const { return path_; }
    // Stores the path and reads the skin at once, so the strip takes its
    // thickness before it is shown.
    void SetPath(const std::u16string& path);
    void REDRAW();

    void ReadProperties(const PropertyBag& bag);
    void WriteProperties(PropertyBag& bag) const;

    std::int16_t HitZone() const { return hitZone_; }
    // The strip's thickness in pixels as the last refresh found it.
    int Thickness() const { return thickness_; }

    // Paints the strip as the last refresh read it into `target` (the whole
    // strip, at its origin); it moves and resizes nothing.
    void PaintContent(HDC target) const;

    // The window manager's sizing from an edge or corner; replaceable where a
    // test must not enter its loop.
    std::function<void(HWND parent, int hitTest)> BeginSizing;
    // The screen's dots per inch, read at each refresh: the pieces grow with it.
    std::function<int()> ReadScreenDpi;

private:
    void Refresh();
    border::PieceSizes Sizes() const;
    void OnMouseMove(int x, int y);
    void OnMouseDown();
    border::Side Side() const { return border::SideOf(borderType_); }

    std::int32_t borderType_ = 0;
    std::u16string path_;
    std::int16_t hitZone_ = 0;
    int pointer_ = 0;
    int thickness_ = 0;
    int dpi_ = kSkinDpi;
    Skin_clsBitmap first_, second_, third_;
};

}  // namespace hv
