#pragma once
// Skin_Caption: the title bar of a borderless window, a child window docked
// across the top of its parent. It reads the skin file anew whenever its
// path, its size or REDRAW asks for it, and paints what it read; it shows the parent's title with a one-pixel shadow and its icon, and
// carries the close, maximise/restore, minimise and on-top buttons.
#include <windows.h>

#include <functional>
#include <optional>
#include <string>

#include "runtime/ScopedWin.hpp"
#include "runtime/Window_win.hpp"
#include "skin/CaptionLayout.hpp"
#include "skin/CaptionProperties.hpp"
#include "skin/CaptionState.hpp"
#include "skin/PropertyBag.hpp"
#include "skin/Skin_clsBitmap.hpp"
#include "skin/Skin_clsOnTop.hpp"
#include "skin/SkinBag.hpp"

namespace hv {

class Skin_Caption : public BaseWindow<Skin_Caption> {
public:
    static constexpr const wchar_t* kClassName = L"Hashvane.Skin_Caption";

    Skin_Caption();
    ~Skin_Caption() override;

    // Creates the bar as a hidden child of `parent`, docked at its top.
    bool Create(HWND parent, int id);
    LRESULT HandleMessage(UINT msg, WPARAM wp, LPARAM lp);

    // Properties.
    bool ControlBox() const { return state_.ControlBox; }
    void SetControlBox(bool value) { state_.ControlBox = value; }
    bool Movable() const { return state_.Movable; }
    void SetMovable(bool value) { state_.Movable = value; }
    bool ONTOP() const { return state_.ONTOP; }
    void SetONTOP(bool value);
    const std::u16string& Path() const { return path_; }
    void SetPath(const std::u16string& path);
    bool ShowIcon() const { return showIcon_; }
    void SetShowIcon(bool value) { showIcon_ = value; }
    bool SHOWONTOP() const { return state_.SHOWONTOP; }
    void SetSHOWONTOP(bool value) { state_.SHOWONTOP = value; }
    std::int32_t Style() const { return state_.Style; }
    void SetStyle(std::int32_t value) { state_.Style = value; }
    std::int32_t Style2() const { return state_.Style2; }
    void SetStyle2(std::int32_t value) { state_.Style2 = value; }
    // The bar's own font, used for text printed directly on it.
    const FontDescription& Font() const { return font_; }
    void SetFont(const FontDescription& font);
    COLORREF BackColor() const { return shadowColour_; }
    void SetBackColor(COLORREF colour) { shadowColour_ = colour; }
    COLORREF ForeColor() const { return textColour_; }
    void SetForeColor(COLORREF colour) { textColour_ = colour; }
    // Reads the skin anew and paints what it read.
    void REDRAW();

    // The stored settings a form gives its bar, and what it saves.
    void ReadProperties(const PropertyBag& bag);
    void WriteProperties(PropertyBag& bag) const;

    const caption::CaptionState& State() const { return state_; }
    // Lays the bar across the top of the parent's client area.
    void Dock();

    // Paints the bar, as the last refresh read it, into `target` (the whole
    // bar, at its origin): what WM_PAINT and WM_PRINTCLIENT draw. It moves
    // and resizes nothing.
    void PaintContent(HDC target) const;

    // The outside, replaceable where a test must make it fail or must not
    // enter the window manager's move loop.
    std::function<std::optional<caption::WorkArea>()> ReadWorkArea;
    std::function<void(HWND parent)> BeginMove;
    // The screen's dots per inch, read at each refresh: the skin grows with it.
    std::function<int()> ReadScreenDpi;
    // The last failure text printed on the bar since the last refresh.
    const std::u16string& PrintedText() const { return printed_; }

private:
    // Sets the system's caption colours on `dc` when high contrast is on.
    bool UseHighContrastText(HDC dc) const;
    // The screen's resolution taken, and the title's font made for it.
    void TakeScreenDpi();
    // Reads the skin and acts on what it asks of the windows (see the .cpp).
    void Refresh();
    void Resize();
    void OnMouseMove(int x, int y);
    void OnMouseDown(int button, int x, int y);
    void OnMouseUp(int button, int x, int y);
    void OnDblClick(int x, int y);
    bool OverTitle(int x, int y) const;
    bool OverIcon(int x, int y) const;

    void Apply(const caption::Outcome& outcome);
    void ShowImage(caption::Button button, std::u16string_view key, caption::Point at);
    Skin_clsBitmap& HolderOf(caption::Button button);
    Skin_clsBitmap& HolderOf(caption::Piece piece);
    static caption::WindowState StateOf(HWND parent);
    RECT TitleRect() const;
    caption::CaptionGeometry Geometry() const;
    caption::ParentAccess Parent() const;
    void SetParentBounds(const caption::Bounds& bounds, bool sizeFirst);
    HWND ParentWindow() const { return ::GetParent(hwnd_); }
    int BarWidth() const;

    caption::CaptionState state_;
    std::u16string path_;
    bool showIcon_ = true;
    Skin_clsOnTop onTop_;
    SkinBag skinBag_;
    Skin_clsBitmap topLeft_, topMid_, topRight_;
    Skin_clsBitmap bmpClose_, bmpMax_, bmpMin_, bmpOnTop_;
    caption::TitleOffsets offsets_{};
    std::int16_t fromTop_ = 0, fromRight_ = 0, iconSpace_ = 0;
    int dpi_ = kSkinDpi;
    COLORREF barBack_ = RGB(0x5A, 0x7E, 0xDC);
    COLORREF barFore_ = RGB(0xFF, 0xFF, 0xFF);
    COLORREF textColour_ = RGB(0xFF, 0xFF, 0xFF);  // Label1
    COLORREF shadowColour_ = RGB(0, 0, 0);         // Label2
    std::optional<COLORREF> parentBack_;
    FontDescription font_;
    ScopedFont barFont_;
    ScopedFont titleFont_;
    bool pressed_ = false;
    bool secondClick_ = false;
    std::u16string printed_;
};

// Sent to the parent when a refresh reads the skin's "PARENTBACKCOLOR":
// wParam is the colour (red in the low byte); the parent paints its
// background with it.
UINT ParentBackColorMessage();

// What a parent keeps of that message: the brush of its background, none
// until its bar has sent a colour.
class ParentBackground {
public:
    ParentBackground() = default;

    // True when `msg` is the bar's colour message, which it then takes.
    bool Take(UINT msg, WPARAM wp);
    HBRUSH Brush() const { return brush_.Get(); }
    // Fills `window`'s client area into `dc`; false (nothing done) without a colour.
    bool Erase(HWND window, HDC dc) const;
    // For a control's colour message: a transparent text background and the
    // brush to return, or null without a colour.
    HBRUSH ForControl(HDC dc) const;

private:
    ScopedBrush brush_;
};

}  // namespace hv
