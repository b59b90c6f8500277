/*
 * Paints a skinned title bar and turns mouse input on it into actions on the parent window.
 * Refresh reads pictures, numbers and colours from the skin and may resize the bar or its parent;
 * PaintContent later draws from what Refresh stored. Mouse handlers pass the current state and
 * geometry to the caption functions, which return a new state with a list of effects, and Apply
 * stores that state and carries the effects out. Effects that resize windows come back as WM_SIZE
 * and run Refresh again, so state has to be stored before they start. The shared CanResize flag is
 * updated here on resizes and by effects.
 */
#include "skin/Skin_Caption.hpp"

#include <windowsx.h>

#include <string>
#include <vector>

#include "runtime/ScopedWin.hpp"
#include "runtime/SystemColours_win.hpp"
#include "runtime/WideText_win.hpp"
#include "skin/CanResize.hpp"
#include "skin/SkinFile_win.hpp"

namespace hv {

using namespace caption;

namespace {

// Makes an owned string of a view, as the picture loader is handed one.
std::u16string Key(std::u16string_view key) { return std::u16string(key); }

// This is the primary monitor's desktop without the taskbar. An empty result lets the caption
// logic report the failure instead of maximising to a zero rectangle.
std::optional<WorkArea> SystemWorkArea() {
    RECT area{};
    if (!::SystemParametersInfoW(SPI_GETWORKAREA, 1, &area, 0)) return std::nullopt;
    return WorkArea{area.left, area.top, area.right, area.bottom};
}

// Default window handling treats this as a press on a real title bar and runs its modal move loop,
// so the call returns only when the move has ended.
void MoveByCaption(HWND parent) { ::SendMessageW(parent, WM_NCLBUTTONDOWN, HTCAPTION, 0); }

// A colour of the platform's encoding as GDI draws it (system colours resolved).
COLORREF Resolved(std::uint32_t colour) {
    // With the top bit set, the low byte is a system colour index: 0x8000000F asks for system
    // colour 15. Otherwise the low three bytes are the colour itself, red lowest.
    if (colour & 0x80000000u) return ::GetSysColor(static_cast<int>(colour & 0xFF));
    return static_cast<COLORREF>(colour & 0xFFFFFF);
}

HFONT FontOf(const FontDescription& font, int dpi) {
    // Centipoints are hundredths of a point, hence 72 * 100 = 7200 per inch: 825 at 96 dpi gives
    // 11 pixels, 1125 gives 15. The minus sign asks for character height rather than cell height.
    // Sizes of zero or below fall back to 825.
    const int height = -::MulDiv(font.centipoints > 0 ? font.centipoints : 825, dpi, 7200);
    return ::CreateFontW(height, 0, 0, 0, font.bold ? FW_BOLD : FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                         OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE,
                         font.face.empty() ? L"Tahoma" : W(font.face));
}

const FontDescription kTitleFont{u"Trebuchet MS", 1125, true};

// The parent's title, as the bar prints it.
std::wstring TitleOf(HWND parent) {
    // Titles beyond 511 characters are cut; the zeroed buffer yields an empty string when there is
    // no text.
    wchar_t title[512] = {};
    ::GetWindowTextW(parent, title, 512);
    return title;
}

}  // namespace

UINT ParentBackColorMessage() {
    // Registering by name gives the same number to whoever asks for that name, and the static
    // keeps it after the first call.
    static const UINT message = ::RegisterWindowMessageW(L"Hashvane.ParentBackColor");
    return message;
}

bool ParentBackground::Take(UINT msg, WPARAM wp) {
    if (msg != ParentBackColorMessage()) return false;
    // A colour of the platform's encoding: the top bit names a system colour by its index.
    brush_.Reset(::CreateSolidBrush(Resolved(static_cast<std::uint32_t>(wp))));
    // The system colour was looked up when the message arrived, so the brush keeps that shade
    // until the bar sends the colour again.
    return true;
}

bool ParentBackground::Erase(HWND window, HDC dc) const {
    // False lets the window fall back to its usual erase.
    if (!brush_) return false;
    RECT all{};
    ::GetClientRect(window, &all);
    ::FillRect(dc, &all, brush_.Get());
    return true;
}

HBRUSH ParentBackground::ForControl(HDC dc) const {
    if (brush_) ::SetBkMode(dc, TRANSPARENT);
    // The brush stays owned by this object: the control's parent returns it but must not delete
    // it, and the next colour message replaces it.
    return brush_.Get();
}

Skin_Caption::Skin_Caption() : ReadWorkArea(SystemWorkArea), BeginMove(MoveByCaption), ReadScreenDpi(ScreenDpi) {
    font_ = FontDescription{u"Tahoma", 825, false};
}

Skin_Caption::~Skin_Caption() {
    // Destroyed here, while the members are still alive, because destroying the window sends
    // messages that HandleMessage may have to answer.
    if (hwnd_) {
        ::DestroyWindow(hwnd_);
        hwnd_ = nullptr;
    }
}

bool Skin_Caption::Create(HWND parent, int id) {
    // The null brush keeps the system from painting a background under the bar, which fills its
    // own.
    if (!RegisterClassOnce(kClassName, nullptr, static_cast<HBRUSH>(::GetStockObject(NULL_BRUSH)))) return false;
    barFont_.Reset(FontOf(font_, ScreenDpi()));
    TakeScreenDpi();
    RECT client{};
    ::GetClientRect(parent, &client);
    // Only the width is taken from the parent; the height is set by Refresh once a skin has been
    // read.
    return CreateChild(kClassName, parent, id, client.right);
}

LRESULT Skin_Caption::HandleMessage(UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
        case WM_PAINT: PaintContent(ScopedPaint(hwnd_).Dc()); return 0;
        case WM_PRINTCLIENT: PaintContent(reinterpret_cast<HDC>(wp)); return 0;
        // Reports the erase as done, since PaintContent covers the bar and a separate erase would
        // flicker.
        case WM_ERASEBKGND: return 1;
        case WM_SIZE: Resize(); return 0;
        case WM_MOUSEMOVE: OnMouseMove(GET_X_LPARAM(lp), GET_Y_LPARAM(lp)); return 0;
        // Buttons are numbered as bits: 1 left, 2 right, 4 middle.
        case WM_LBUTTONDOWN: OnMouseDown(1, GET_X_LPARAM(lp), GET_Y_LPARAM(lp)); return 0;
        case WM_RBUTTONDOWN: OnMouseDown(2, GET_X_LPARAM(lp), GET_Y_LPARAM(lp)); return 0;
        case WM_MBUTTONDOWN: OnMouseDown(4, GET_X_LPARAM(lp), GET_Y_LPARAM(lp)); return 0;
        case WM_LBUTTONUP: OnMouseUp(1, GET_X_LPARAM(lp), GET_Y_LPARAM(lp)); return 0;
        case WM_RBUTTONUP: OnMouseUp(2, GET_X_LPARAM(lp), GET_Y_LPARAM(lp)); return 0;
        case WM_MBUTTONUP: OnMouseUp(4, GET_X_LPARAM(lp), GET_Y_LPARAM(lp)); return 0;
        // Windows sends this in place of the second press, so a double-click arrives as down, up,
        // double-click, up. OnMouseUp relies on that order.
        case WM_LBUTTONDBLCLK: OnDblClick(GET_X_LPARAM(lp), GET_Y_LPARAM(lp)); return 0;
        case WM_SETCURSOR:
            ::SetCursor(::LoadCursorW(nullptr, state_.Movable ? IDC_SIZEALL : IDC_ARROW));
            return TRUE;
        default: return Default(msg, wp, lp);
    }
}

// Changes the parent window at once, but the button's picture follows only when the skin is next
// read.
void Skin_Caption::SetONTOP(bool value) {
    state_.ONTOP = value;
    if (value) {
        onTop_.MakeTopMost(ParentWindow());
    } else {
        onTop_.MakeNormal(ParentWindow());
    }
}

void Skin_Caption::SetPath(const std::u16string& path) {
    path_ = path;
    Refresh();
}

void Skin_Caption::SetFont(const FontDescription& font) {
    font_ = font;
    barFont_.Reset(FontOf(font_, ScreenDpi()));
    Refresh();  // as a new path gives
}

void Skin_Caption::REDRAW() {
    Refresh();
    ::UpdateWindow(hwnd_);
}

void Skin_Caption::ReadProperties(const PropertyBag& bag) {
    const CaptionProperties p = ReadCaptionProperties(bag, FontDescription{u"Tahoma", 825, false});
    // Only stored here; the skin itself is read at the next Refresh.
    path_ = p.Path;
    state_.Movable = p.Movable;
    state_.Style = p.Style;
    showIcon_ = p.ShowIcon;
    state_.ControlBox = p.ControlBox;
    state_.ONTOP = p.ONTOP;
    state_.SHOWONTOP = p.SHOWONTOP;
    font_ = p.Font;
    barFont_.Reset(FontOf(font_, ScreenDpi()));
    // The border strips read the same flag and ignore moves and presses until it is granted.
    CanResize = false;  // only a Style 1 bar's Resize grants it
    // The state already holds the value; this call applies it to the parent, which is found
    // through the bar's own window, so Create has to come first.
    SetONTOP(state_.ONTOP);
    // These two hold only until the next Refresh, which replaces them with the bar's skin colours.
    shadowColour_ = Resolved(p.BackColor.value);
    textColour_ = Resolved(p.ForeColor.value);
}

void Skin_Caption::WriteProperties(PropertyBag& bag) const {
    CaptionProperties p;
    p.Path = path_;
    p.Movable = state_.Movable;
    p.ShowIcon = showIcon_;
    p.ControlBox = state_.ControlBox;
    p.ONTOP = state_.ONTOP;
    p.SHOWONTOP = state_.SHOWONTOP;
    p.Style = state_.Style;
    p.Font = font_;
    // Stored as plain red, green and blue: a system colour index was resolved when the properties
    // were read.
    p.BackColor = Colour{shadowColour_};
    p.ForeColor = Colour{textColour_};
    WriteCaptionProperties(bag, p, FontDescription{u"Tahoma", 825, false});
}

// Keeps the present height, which belongs to the skin, and changes only the position and width.
void Skin_Caption::Dock() {
    RECT client{};
    ::GetClientRect(ParentWindow(), &client);
    RECT own{};
    ::GetWindowRect(hwnd_, &own);
    ::SetWindowPos(hwnd_, nullptr, 0, 0, client.right, own.bottom - own.top, SWP_NOZORDER | SWP_NOACTIVATE);
}

int Skin_Caption::BarWidth() const {
    RECT client{};
    ::GetClientRect(hwnd_, &client);
    return client.right;
}

// The bar's width is in screen pixels while the picture sizes and distances are in skin pixels;
// dpi lets the layout bring them together. At 192 dpi a close button 20 wide with FROMRIGHT 5
// stands at 300 - 40 - 10 = 250.
CaptionGeometry Skin_Caption::Geometry() const {
    CaptionGeometry g;
    g.barWidth = BarWidth();
    g.closeWidth = bmpClose_.Width();
    g.closeHeight = bmpClose_.Height();
    g.maxWidth = bmpMax_.Width();
    g.minWidth = bmpMin_.Width();
    g.onTopWidth = bmpOnTop_.Width();
    g.FROMTOP = fromTop_;
    g.FROMRIGHT = fromRight_;
    g.ICONSPACE = iconSpace_;
    g.dpi = dpi_;
    return g;
}

// Bounds are handed over in twips: with 15 twips to a pixel, a left side of 50 becomes 750.
ParentAccess Skin_Caption::Parent() const {
    const HWND parent = ParentWindow();
    const int tpp = ScreenTwipsPerPixel();
    WINDOWPLACEMENT placement{};
    // GetWindowPlacement fails unless the length is filled in first.
    placement.length = sizeof(placement);
    RECT r{};
    ::GetWindowRect(parent, &r);
    // While the system has the window maximised, its own bounds are the normal ones.
    if (::IsZoomed(parent) && ::GetWindowPlacement(parent, &placement)) r = placement.rcNormalPosition;
    return ParentAccess{Bounds{r.left * tpp, r.top * tpp, (r.right - r.left) * tpp, (r.bottom - r.top) * tpp},
                        TwipsPerPixel{tpp, tpp}, ReadWorkArea};
}

void Skin_Caption::SetParentBounds(const Bounds& bounds, bool sizeFirst) {
    const HWND parent = ParentWindow();
    const int tpp = ScreenTwipsPerPixel();
    // Turns twips back into pixels. Bounds that came from Parent are whole multiples, so 750 / 15
    // gives 50 again without loss.
    const int x = bounds.left / tpp, y = bounds.top / tpp, w = bounds.width / tpp, h = bounds.height / tpp;
    // The sizing call sends WM_SIZE, on which the parent can resize the bar and so start a Refresh
    // in the middle of this function. The order therefore decides whether that refresh sees the
    // old or the new position.
    if (sizeFirst) {
        ::SetWindowPos(parent, nullptr, 0, 0, w, h, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        ::SetWindowPos(parent, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    } else {
        ::SetWindowPos(parent, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        ::SetWindowPos(parent, nullptr, 0, 0, w, h, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

// The skin file read anew: every piece, number and colour the bar shows.
// Then what the skin asks of the windows: the parent's background colour,
// the bar's height, and the take-over of a maximise by the system. Those may
// size the bar or its parent, whose resizes refresh the bar again; each
// refresh reads the windows as they are then, so one inside another finds
// its work done.
void Skin_Caption::Refresh() {
    printed_.clear();
    const HWND parent = ParentWindow();
    TakeScreenDpi();

    // Emptied before loading, so a picture missing from the new skin does not leave the old one on
    // the bar.
    topLeft_ = Skin_clsBitmap{};
    topMid_ = Skin_clsBitmap{};
    topRight_ = Skin_clsBitmap{};
    bmpClose_ = Skin_clsBitmap{};
    bmpMax_ = Skin_clsBitmap{};
    bmpMin_ = Skin_clsBitmap{};
    bmpOnTop_ = Skin_clsBitmap{};
    skinBag_ = LoadSkinBag(path_);
    // The keys depend on the state: while Maxed is set, the maximise holder receives the restore
    // picture, so painting needs no case of its own for it.
    for (const PieceRead& read : PieceReadsOfPass(state_.Maxed, state_.ONTOP))
        LoadSkinPicture(HolderOf(read.piece), skinBag_, Key(read.key));
    state_.Style2 = Style2Of(state_.Maxed, StateOf(parent));

    // A number the skin lacks keeps its earlier value, unlike the pictures, which were cleared;
    // the colours below do the same.
    const auto number = [this](const char16_t* key, std::int16_t& into) {
        if (const auto v = skinBag_.ReadInt16(key)) into = *v;
    };
    number(u"XOFFSET", offsets_.XOFFSET);
    number(u"XOFFSET2", offsets_.XOFFSET2);
    number(u"YOFFSET", offsets_.YOFFSET);
    number(u"FROMRIGHT", fromRight_);
    number(u"FROMTOP", fromTop_);
    number(u"ICONSPACE", iconSpace_);
    if (const auto c = skinBag_.ReadColor(u"FORECOLOR")) barFore_ = Resolved(*c);
    if (const auto c = skinBag_.ReadColor(u"BackColor")) barBack_ = Resolved(*c);
    textColour_ = barFore_;
    shadowColour_ = barBack_;
    const std::optional<std::uint32_t> parentBack = skinBag_.ReadColor(u"PARENTBACKCOLOR");

    if (parentBack) {
        // The colour goes out unresolved, since ParentBackground resolves it on arrival.
        // SendMessage waits, so the parent has its brush before the bar is resized.
        parentBack_ = static_cast<COLORREF>(*parentBack);
        ::SendMessageW(parent, ParentBackColorMessage(), static_cast<WPARAM>(*parentBack), 0);
    }
    // The bar is exactly as high as its left end.
    const int height = ToScreen(topLeft_.Height(), dpi_);
    RECT own{};
    ::GetWindowRect(hwnd_, &own);
    // A change of height sends WM_SIZE and thus runs Refresh inside this one; there the height
    // already matches, so the nesting ends. A TOPLEFT 26 high makes the bar 52 at 192 dpi.
    if (own.bottom - own.top != height)
        ::SetWindowPos(hwnd_, nullptr, 0, 0, BarWidth(), height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    // Reads the parent's state anew, because the steps above may have changed it through messages.
    Apply(TakeOverSystemMaximise(state_, StateOf(parent), Parent()));
    ::InvalidateRect(hwnd_, nullptr, FALSE);
}

// The title is drawn on the skin's pictures, which grow with the screen, so
// it grows with them.
void Skin_Caption::TakeScreenDpi() {
    const int dpi = ReadScreenDpi ? ReadScreenDpi() : kSkinDpi;
    // The font is rebuilt only on a changed resolution, but the first call must make it even when
    // the resolution equals the initial one.
    if (titleFont_ && dpi == dpi_) return;
    dpi_ = dpi;
    // Scaling the skin's own resolution with ToScreen makes the title grow by the same rule as the
    // pictures: 15 pixels high at 96 dpi, 30 at 192.
    titleFont_.Reset(FontOf(kTitleFont, ToScreen(kSkinDpi, dpi_)));
}

// With high contrast on, the bar's texts stand on the caption colours of
// the system, whatever the skin's art behind them.
bool Skin_Caption::UseHighContrastText(HDC dc) const {
    // False leaves the device context untouched, and the caller then sets the skin's colours.
    if (!HighContrastOn()) return false;
    // An inactive parent gets the system's inactive caption pair, so background and text still
    // belong together.
    const bool active = ::GetActiveWindow() == ParentWindow();
    ::SetBkMode(dc, OPAQUE);
    ::SetBkColor(dc, ::GetSysColor(active ? COLOR_ACTIVECAPTION : COLOR_INACTIVECAPTION));
    ::SetTextColor(dc, ::GetSysColor(active ? COLOR_CAPTIONTEXT : COLOR_INACTIVECAPTIONTEXT));
    return true;
}

// Draws what the last refresh read: the pieces, the parent's title with its
// shadow, and its icon. It changes nothing, here or elsewhere.
void Skin_Caption::PaintContent(HDC target) const {
    if (!target) return;
    const HWND parent = ParentWindow();
    const int width = BarWidth();
    // The fill is as high as the left end, the same measure Refresh uses for the height of the
    // window.
    const RECT all{0, 0, width, ToScreen(topLeft_.Height(), dpi_)};
    const ScopedBrush back(::CreateSolidBrush(barBack_));
    ::FillRect(target, &all, back.Get());
    // Indexed by the piece's enum value, so the order here must follow the enum.
    const Skin_clsBitmap* holders[] = {&topLeft_, &topMid_, &topRight_, &bmpClose_, &bmpMax_, &bmpMin_, &bmpOnTop_};
    for (const PieceCopy& copy : PlanPieceCopies(Geometry(), PieceWidths{topMid_.Width(), topRight_.Width()},
                                                 state_.ControlBox, state_.Style, state_.SHOWONTOP)) {
        holders[static_cast<int>(copy.piece)]->PaintScaled(target, copy.at.x, copy.at.y, dpi_);
    }
    const TitlePlaces places = PlaceTitle(offsets_, dpi_);
    const std::wstring title = TitleOf(parent);
    const int length = static_cast<int>(title.size());
    {
        const ScopedSelection font(target, titleFont_.Get());
        // The shadow is drawn first so that the title lies on top of it. In high contrast the
        // shadow is left out and the title stands on an opaque background.
        if (!UseHighContrastText(target)) {
            ::SetBkMode(target, TRANSPARENT);
            ::SetTextColor(target, barBack_);
            ::TextOutW(target, places.label2.x, places.label2.y, title.c_str(), length);
            ::SetTextColor(target, barFore_);
        }
        ::TextOutW(target, places.label1.x, places.label1.y, title.c_str(), length);
    }
    if (showIcon_) {
        // The small icon is preferred and the big one is the fallback. The handle belongs to the
        // parent and is not destroyed here.
        auto icon = reinterpret_cast<HICON>(::SendMessageW(parent, WM_GETICON, ICON_SMALL, 0));
        if (!icon) icon = reinterpret_cast<HICON>(::SendMessageW(parent, WM_GETICON, ICON_BIG, 0));
        // 16 skin pixels, so 32 at 192 dpi.
        const int side = ToScreen(16, dpi_);
        if (icon) ::DrawIconEx(target, places.image1.x, places.image1.y, icon, side, side, 0, nullptr, DI_NORMAL);
    }
}

void Skin_Caption::Resize() {
    // Decided from Maxed as it stood before the refresh; effects applied during Refresh may set
    // the flag again.
    CanResize = CanResizeAfterResize(CanResize, state_.Maxed, state_.Style);
    Refresh();
}

WindowState Skin_Caption::StateOf(HWND parent) {
    return ::IsIconic(parent)   ? WindowState::Minimised
           : ::IsZoomed(parent) ? WindowState::Maximised
                                : WindowState::Normal;
}

// Where the title and its shadow stand, as the parent's title is now.
RECT Skin_Caption::TitleRect() const {
    const TitlePlaces places = PlaceTitle(offsets_, dpi_);
    const std::wstring title = TitleOf(ParentWindow());
    // Stays zero if no device context can be had; the rectangle then spans only the distance
    // between the two text positions.
    SIZE extent{};
    const ScopedWindowDc dc(hwnd_);
    if (dc) {
        const ScopedSelection font(dc.Get(), titleFont_.Get());
        ::GetTextExtentPoint32W(dc.Get(), title.c_str(), static_cast<int>(title.size()), &extent);
    }
    // Reaches from the shadow's corner to the far end of the title text, so one test covers both.
    return RECT{places.label2.x, places.label2.y, places.label1.x + extent.cx, places.label1.y + extent.cy};
}

Skin_clsBitmap& Skin_Caption::HolderOf(Button button) {
    switch (button) {
        case Button::Close: return bmpClose_;
        case Button::Maximise: return bmpMax_;
        case Button::Minimise: return bmpMin_;
        default: return bmpOnTop_;
    }
}

Skin_clsBitmap& Skin_Caption::HolderOf(Piece piece) {
    switch (piece) {
        case Piece::TopLeft: return topLeft_;
        case Piece::TopMid: return topMid_;
        case Piece::TopRight: return topRight_;
        case Piece::Close: return bmpClose_;
        case Piece::Maximise: return bmpMax_;
        case Piece::Minimise: return bmpMin_;
        default: return bmpOnTop_;
    }
}

void Skin_Caption::ShowImage(Button button, std::u16string_view key, Point at) {
    Skin_clsBitmap& holder = HolderOf(button);
    // Loaded into the shared holder, so a later WM_PAINT shows the same look as the direct drawing
    // below.
    LoadSkinPicture(holder, skinBag_, Key(key));
    // With no picture there is nothing to draw, and what the window shows stays until the next
    // repaint.
    if (!holder.hdc()) return;
    const ScopedWindowDc dc(hwnd_);
    if (dc) holder.PaintScaled(dc.Get(), at.x, at.y, dpi_);
}

void Skin_Caption::Apply(const Outcome& outcome) {
    // Stored before the effects run: resizing the parent can lead back into Refresh, which picks
    // the maximise or restore picture from state_.Maxed and would otherwise load the wrong one.
    state_ = outcome.state;
    const HWND parent = ParentWindow();
    // Effects run in the order given. The close is posted rather than sent, so the bar's window
    // still exists while the mouse handler that called this finishes.
    for (const Effect& e : outcome.effects) {
        if (const auto* show = std::get_if<effect::ShowImage>(&e)) {
            ShowImage(show->button, show->key, show->at);
        } else if (std::holds_alternative<effect::UnloadParent>(e)) {
            ::PostMessageW(parent, WM_CLOSE, 0, 0);
        } else if (std::holds_alternative<effect::MinimiseParent>(e)) {
            ::ShowWindow(parent, SW_MINIMIZE);
        } else if (std::holds_alternative<effect::NormaliseParent>(e)) {
            ::ShowWindow(parent, SW_SHOWNORMAL);
        } else if (const auto* max = std::get_if<effect::MaximiseParent>(&e)) {
            // The effect itself says whether size or position goes first; a restore always sizes
            // first.
            SetParentBounds(max->bounds, max->order == effect::MaximiseParent::Order::SizeThenPlace);
        } else if (const auto* restore = std::get_if<effect::RestoreParent>(&e)) {
            SetParentBounds(restore->bounds, true);
        } else if (std::holds_alternative<effect::MakeTopMost>(e)) {
            onTop_.MakeTopMost(parent);
        } else if (std::holds_alternative<effect::MakeNormal>(e)) {
            onTop_.MakeNormal(parent);
        } else if (std::holds_alternative<effect::ReleaseCapture>(e)) {
            ::ReleaseCapture();
        } else if (std::holds_alternative<effect::BeginMove>(e)) {
            // The move loop takes the button's release for itself, so the press must end here;
            // otherwise a later release would count as a click.
            pressed_ = false;
            if (BeginMove) BeginMove(parent);
        } else if (std::holds_alternative<effect::PrintWorkAreaFailure>(e)) {
            // Kept even when the text cannot be drawn, so PrintedText still reports the failure.
            // What is drawn goes straight to the window and disappears with the next repaint.
            printed_ = std::u16string(kWorkAreaFailureText);
            const ScopedWindowDc dc(hwnd_);
            // Skips only the drawing; the effects after this one still run.
            if (!dc) continue;
            const ScopedSelection font(dc.Get(), barFont_.Get());
            if (!UseHighContrastText(dc.Get())) {
                ::SetBkMode(dc.Get(), TRANSPARENT);
                ::SetTextColor(dc.Get(), barFore_);
            }
            ::TextOutW(dc.Get(), 2, 2, W(printed_), static_cast<int>(printed_.size()));
        } else if (const auto* can = std::get_if<effect::SetCanResize>(&e)) {
            CanResize = can->value;
        }
    }
}

bool Skin_Caption::OverTitle(int x, int y) const {
    const POINT p{x, y};
    const RECT title = TitleRect();
    // The right and bottom sides count as outside, so an empty rectangle is never hit.
    return ::PtInRect(&title, p) != FALSE;
}

bool Skin_Caption::OverIcon(int x, int y) const {
    // A hidden icon takes no mouse, so its place then belongs to the bar.
    if (!showIcon_) return false;
    const TitlePlaces places = PlaceTitle(offsets_, dpi_);
    const int side = ToScreen(16, dpi_);
    return x >= places.image1.x && x < places.image1.x + side && y >= places.image1.y && y < places.image1.y + side;
}

// The title text hands its mouse to the bar with fixed arguments; the icon
// takes none.
void Skin_Caption::OnMouseMove(int x, int y) {
    if (OverIcon(x, y)) return;
    // Over the title the real coordinates are dropped for the fixed ones, so where the pointer is
    // within the text makes no difference.
    const MouseArgs args = OverTitle(x, y) ? kLabel1Forwarded : MouseArgs{0, 0, x, y};
    Apply(MouseMove(state_, Geometry(), args));
}

void Skin_Caption::OnMouseDown(int button, int x, int y) {
    if (OverIcon(x, y)) return;
    // Must be set before Apply, because a move started there clears it again. The icon has
    // returned already, so a press on it neither captures the mouse nor counts.
    pressed_ = true;
    secondClick_ = false;  // a fresh press
    ::SetCapture(hwnd_);
    // Capture is set by now, so a release outside the bar still reaches OnMouseUp.
    const MouseArgs args = OverTitle(x, y) ? kLabel1Forwarded : MouseArgs{static_cast<std::int16_t>(button), 0, x, y};
    Apply(MouseDown(state_, Geometry(), args));
}

// A release after a press on the bar is a click; the release that ends a
// double-click is not.
void Skin_Caption::OnMouseUp(int button, int x, int y) {
    // Worked out before the flags are cleared. Down then up gives a click; in down, up,
    // double-click, up the last release finds secondClick_ set and gives none.
    const bool click = pressed_ && !secondClick_;
    pressed_ = false;
    secondClick_ = false;
    // Released before Apply, whose effects may minimise or resize the parent; a capture held by
    // another window is left alone.
    if (::GetCapture() == hwnd_) ::ReleaseCapture();
    // Comes after the clean-up, so a release over the icon still ends the press and the capture.
    if (OverIcon(x, y)) return;
    const MouseArgs args = OverTitle(x, y) ? kLabel1Forwarded : MouseArgs{static_cast<std::int16_t>(button), 0, x, y};
    Apply(MouseUp(state_, Geometry(), args));
    // Click acts on the state MouseUp has just left, with geometry and parent bounds read again.
    // The window is checked because the effects of MouseUp may have ended it.
    if (click && hwnd_) Apply(Click(state_, Geometry(), Parent()));
}

void Skin_Caption::OnDblClick(int x, int y) {
    if (OverIcon(x, y)) return;
    secondClick_ = true;
    // Stands in for the press Windows did not send; together with secondClick_ it keeps the coming
    // release from being a click.
    pressed_ = true;
    // Takes no coordinates, so a double-click has the same effect wherever it falls outside the
    // icon.
    Apply(caption::DblClick(state_, Parent()));
}

}  // namespace hv
