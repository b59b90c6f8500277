/*
 * Equips skinned windows: start position, caption and border strips, dragging, texts for the
 * language mode and the choice of skin file. The functions keep no state of their own; the
 * language functions follow the program-wide mode.
 */
#include "skin/SkinnedForm_win.hpp"

#include "runtime/FileSystem_win.hpp"
#include "runtime/PathText.hpp"
#include "runtime/WideText_win.hpp"
#include "script/Hanshift_Module.hpp"
#include "script/LanguageMode.hpp"
#include "script/Public_Functions_Module.hpp"
#include "skin/SkinUse.hpp"

namespace hv::form {

// Centres on the primary screen, in pixels. At 15 twips per pixel a width of 6000 is 400 pixels,
// so on a screen 1920 wide x is (1920 - 400) / 2 = 760.
RECT CentredOnScreen(int widthTwips, int heightTwips) {
    const int tpp = ScreenTwipsPerPixel();
    const int width = TwipsToPixels(widthTwips, tpp);
    const int height = TwipsToPixels(heightTwips, tpp);
    const int x = (::GetSystemMetrics(SM_CXSCREEN) - width) / 2;
    const int y = (::GetSystemMetrics(SM_CYSCREEN) - height) / 2;
    return RECT{x, y, x + width, y + height};
}

// Poses as a press on the title bar, so the system moves the window itself.
void DragByCaption(HWND hwnd) { ::SendMessageW(hwnd, WM_NCLBUTTONDOWN, HTCAPTION, 0); }

// In any other mode the control keeps the tooltip it has.
void HintInLanguageMode(Control& control, const std::u16string& hint) {
    if (LanguageMode == kModeChinese) {
        control.SetToolTipText(hint);
    } else if (LanguageMode == kModeTaiwan) {
        control.SetToolTipText(ConvertGbToBig5(hint));
    }
}

// Converts the texts in place, so a second call would convert text already converted.
void ShowInLanguageMode(HWND window, std::initializer_list<Control*> captions) {
    ApplyLanguageModeRule();
    if (!InTraditionalChineseMode()) return;
    ::SetWindowTextW(window, W(ConvertGbToBig5(WindowText(window))));
    for (Control* c : captions) c->SetCaption(ConvertGbToBig5(c->Caption()));
}

// The skin is Skins\Skin20.dll beside the program, used when it is there,
// normal (not hidden, not system) and at least 30 KiB long.
std::u16string SkinBesideProgram() { return JoinPath(ProgramFolder(), u"Skins\\Skin") + u"20.dll"; }

std::optional<std::u16string> UsableSkinBesideProgram() {
    std::u16string path = SkinBesideProgram();
    if (!SkinFileUsableAt(path)) return std::nullopt;
    return path;
}

// Uses four control ids in a row: with captionId 10 the strips get 11, 12 and 13 and the border
// types 1, 2 and 3. The first failure ends the work, leaving the parts already created in place.
bool CreateFrame(HWND form, int captionId, std::int32_t captionStyle, Skin_Caption& caption,
                 Skin_Border* const (&strips)[3]) {
    if (!caption.Create(form, captionId)) return false;
    PropertyBag captionSettings;
    captionSettings.Write<std::int32_t>(u"style", captionStyle, 1);
    captionSettings.Write(u"font", FontDescription{u"Tahoma", 825, false}, FontDescription{});
    captionSettings.Write(u"backcolor", Colour{14450266}, Colour{0x80000012});
    caption.ReadProperties(captionSettings);
    for (int i = 0; i < 3; ++i) {
        if (!strips[i]->Create(form, captionId + 1 + i)) return false;
        PropertyBag stripSettings;
        stripSettings.Write<std::int32_t>(u"bordertype", i + 1, 0);
        strips[i]->ReadProperties(stripSettings);
    }
    return true;
}

}  // namespace hv::form
