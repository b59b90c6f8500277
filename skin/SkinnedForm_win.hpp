#pragma once
// SkinnedForm<T>: what every borderless form of ours shares, so a form keeps
// only its own controls and events. It creates the window centred on the
// screen from the form's design, owns the design font, the tooltips and the
// icons it loads, wears the skinned frame (the caption bar, three border
// strips and the background colour the bar sends), drags the window by its
// background, shows hover hints by the language mode, and hooks controls
// through one subclass procedure that no exception crosses.
//
// T provides, besides BaseWindow's HandleMessage:
//   bool CreateControls();   after the font and tooltips exist
//   void Form_Load();        once the controls are made
//   std::optional<LRESULT> ControlMessage(HWND, int id, UINT, WPARAM, LPARAM);
//                            for the controls it hooked; nullopt lets the
//                            control's own procedure have the message
#include <windows.h>
#include <commctrl.h>

#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

#include "runtime/BarrierFault_win.hpp"
#include "runtime/ControlHooks_win.hpp"
#include "runtime/Controls_win.hpp"
#include "runtime/ScopedWin.hpp"
#include "runtime/SystemColours_win.hpp"
#include "runtime/Twips.hpp"
#include "runtime/Window_win.hpp"
#include "skin/Skin_Border.hpp"
#include "skin/Skin_Caption.hpp"
#include "skin/SkinFrame.hpp"

namespace hv {

namespace form {

// Where a window of `widthTwips` x `heightTwips` stands centred on the screen, in pixels.
RECT CentredOnScreen(int widthTwips, int heightTwips);
// Hands the window to the window manager as if its caption were dragged.
void DragByCaption(HWND hwnd);
// Sets a control's hover text in a Chinese language mode (converted in the
// Traditional one); in any other mode the control keeps the text it has.
void HintInLanguageMode(Control& control, const std::u16string& hint);
// In Traditional Chinese mode, the window's title and the controls' captions
// are shown converted.
void ShowInLanguageMode(HWND window, std::initializer_list<Control*> captions);
// The skin beside the program: its path, and the path when it is there and usable.
std::u16string SkinBesideProgram();
std::optional<std::u16string> UsableSkinBesideProgram();
// Creates the caption bar and the border strips (ids after the bar's) of a
// form, with the settings every form stores for them.
bool CreateFrame(HWND form, int captionId, std::int32_t captionStyle, Skin_Caption& caption,
                 Skin_Border* const (&strips)[3]);

}  // namespace form

template <class T>
class SkinnedForm : public BaseWindow<T> {
public:
    // A window still standing goes here, before the frame, font and icons it
    // uses: T is gone already, so nothing reaches it any more.
    ~SkinnedForm() override {
        if (!this->hwnd_) return;
        Unhook();
        ::SetWindowLongPtrW(this->hwnd_, GWLP_USERDATA, 0);
        ::DestroyWindow(this->hwnd_);
        this->hwnd_ = nullptr;
    }

    // The frame, by its design names.
    Skin_Caption Skin_Caption1;
    Skin_Border Skin_Border1, Skin_Border2, Skin_Border3;
    std::u16string SkinPath;
    bool SkinApplied() const { return skinApplied_; }

    // The window manager's move loop, replaceable where a test must not enter it.
    std::function<void(HWND)> StartWindowDrag = form::DragByCaption;

protected:
    // Registers the class once and creates the window, hidden, centred on the
    // screen; WM_CREATE then runs OnCreate.
    bool CreateForm(const FormDesign& design) {
        if (!BaseWindow<T>::RegisterClassOnce(design.className)) return false;
        const RECT at = form::CentredOnScreen(design.widthTwips, design.heightTwips);
        return ::CreateWindowExW(design.exStyle, design.className, reinterpret_cast<const wchar_t*>(design.caption),
                                 design.style, at.left, at.top, at.right - at.left, at.bottom - at.top, nullptr,
                                 nullptr, ::GetModuleHandleW(nullptr), static_cast<T*>(this)) != nullptr;
    }

    // WM_CREATE: the design font and the tooltips, T's controls, then Form_Load.
    LRESULT OnCreate() {
        font_.Reset(CreateDesignFont());
        tips_.Create(this->hwnd_);
        T& self = static_cast<T&>(*this);
        if (!self.CreateControls()) return -1;
        self.Form_Load();
        return 0;
    }

    // Destroys the window while T still answers its messages (its unload
    // runs); a form whose unload matters calls it from its destructor.
    void DestroyForm() {
        if (this->hwnd_) ::DestroyWindow(this->hwnd_);
    }

    // What every form does with the messages T's switch leaves: the
    // background and the controls' colours from the skin, else (and with
    // high contrast on) the system's.
    LRESULT FormMessage(UINT msg, WPARAM wp, LPARAM lp) {
        switch (msg) {
            case WM_ERASEBKGND:
                if (!HighContrastOn() && background_.Erase(this->hwnd_, reinterpret_cast<HDC>(wp))) return 1;
                return this->Default(msg, wp, lp);
            case WM_CTLCOLORBTN:
            case WM_CTLCOLORSTATIC:
                if (HBRUSH brush = HighContrastOn() ? nullptr : background_.ForControl(reinterpret_cast<HDC>(wp)))
                    return reinterpret_cast<LRESULT>(brush);
                return this->Default(msg, wp, lp);
            case WM_SYSCOLORCHANGE:
            case WM_SETTINGCHANGE:
                // High contrast switched, or the colours changed: all is drawn again.
                ::RedrawWindow(this->hwnd_, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_FRAME);
                return this->Default(msg, wp, lp);
            default:
                if (background_.Take(msg, wp)) return 0;
                return this->Default(msg, wp, lp);
        }
    }

    // Places a control from its design, in the design font unless told otherwise.
    bool Place(Control& control, const ControlDesign& design) {
        return control.Create(this->hwnd_, design, ScreenTwipsPerPixel(), font_.Get());
    }
    bool PlaceWithoutFont(Control& control, const ControlDesign& design) {
        return control.Create(this->hwnd_, design, ScreenTwipsPerPixel(), nullptr);
    }
    void AddTip(Control& control) { tips_.Add(control); }
    // Sends the control's messages through T::ControlMessage first.
    void Hook(Control& control) {
        if (!SetControlHook(control.Hwnd(), &SubclassProc, static_cast<UINT_PTR>(control.Id()),
                            reinterpret_cast<DWORD_PTR>(static_cast<T*>(this))))
            return;
        hooked_.push_back({control.Hwnd(), static_cast<UINT_PTR>(control.Id())});
    }

    // An icon of the program's own resources, kept while the form lives.
    HICON OwnIcon(int id, int size) {
        auto icon = static_cast<HICON>(
            ::LoadImageW(::GetModuleHandleW(nullptr), MAKEINTRESOURCEW(id), IMAGE_ICON, size, size, 0));
        if (icon) icons_.emplace_back(icon);
        return icon;
    }

    bool CreateFrame(int captionId, std::int32_t captionStyle) {
        Skin_Border* const strips[3] = {&Skin_Border1, &Skin_Border2, &Skin_Border3};
        return form::CreateFrame(this->hwnd_, captionId, captionStyle, Skin_Caption1, strips);
    }
    // The skin beside the program, when usable: the frame wears it and the
    // window takes its skinned size. SkinPath names it either way.
    bool ApplySkin(int skinnedWidthTwips, int skinnedHeightTwips) {
        const std::optional<std::u16string> skin = form::UsableSkinBesideProgram();
        SkinPath = skin ? *skin : form::SkinBesideProgram();
        if (!skin) return false;
        Frame().Apply(SkinPath);
        skinApplied_ = true;
        const int tpp = ScreenTwipsPerPixel();
        ::SetWindowPos(this->hwnd_, nullptr, 0, 0, TwipsToPixels(skinnedWidthTwips, tpp),
                       TwipsToPixels(skinnedHeightTwips, tpp), SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        return true;
    }
    void LayoutFrame() {
        if (skinApplied_) Frame().Layout(this->hwnd_);
    }

    // A press on the background drags the window.
    void DragByBackground() {
        ::ReleaseCapture();
        if (StartWindowDrag) StartWindowDrag(this->hwnd_);
    }
    void ShowHint(Control& control, const std::u16string& hint) { form::HintInLanguageMode(control, hint); }
    void ShowInLanguageMode(std::initializer_list<Control*> captions) {
        form::ShowInLanguageMode(this->hwnd_, captions);
    }

    HFONT Font() const { return font_.Get(); }
    const ParentBackground& Background() const { return background_; }

private:
    SkinFrame Frame() { return SkinFrame{Skin_Caption1, Skin_Border1, Skin_Border2, Skin_Border3}; }

    static LRESULT CALLBACK SubclassProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp, UINT_PTR id, DWORD_PTR self) {
        try {
            if (const std::optional<LRESULT> done =
                    reinterpret_cast<T*>(self)->ControlMessage(hwnd, static_cast<int>(id), msg, wp, lp))
                return *done;
        } catch (...) {
            NoteCaughtInWindow(hwnd, msg);
        }
        return NextControlHook(hwnd, msg, wp, lp);
    }

    void Unhook() {
        for (const auto& [control, id] : hooked_)
            if (::IsWindow(control)) RemoveControlHook(control, &SubclassProc, id);
    }

    struct Hooked {
        HWND control;
        UINT_PTR id;
    };
    ScopedFont font_;
    ToolTips tips_;
    std::vector<ScopedIcon> icons_;
    std::vector<Hooked> hooked_;
    ParentBackground background_;  // from the skin, once its bar has drawn
    bool skinApplied_ = false;
};

}  // namespace hv
