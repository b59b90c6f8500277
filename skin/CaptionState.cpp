/*
 * Turns mouse events on the caption bar into a new state and an ordered list of effects. MouseMove
 * records the button under the pointer in HotButton and IsHot; the press, release, click and
 * double-click go by that record and not by coordinates, so a move has to come before them.
 * Maximise stores the parent's bounds in the Saved fields and sets Maxed, and a later Click or
 * DblClick hands those bounds back. The handlers work on a copy of the state, so the caller must
 * keep the returned one for the next event.
 */
#include "skin/CaptionState.hpp"

namespace hv::caption {
namespace {

using effect::MaximiseParent;

// Joins the lambdas given to std::visit into one callable. None of those in Describe is generic,
// so an effect type added to the variant without a lambda there does not compile.
template <class... F>
struct Overloaded : F... {
    using F::operator()...;
};
template <class... F>
Overloaded(F...) -> Overloaded<F...>;

// The state holds the button as a plain integer. A code outside 0 to 3 gives nothing here, and the
// handlers then neither draw nor act.
std::optional<Button> ToButton(std::int32_t code) {
    if (code < 0 || code > 3) return std::nullopt;
    return static_cast<Button>(code);
}

const char* ButtonName(Button button) {
    switch (button) {
        case Button::Close: return "Close";
        case Button::Minimise: return "Minimise";
        case Button::Maximise: return "Maximise";
        case Button::OnTop: return "OnTop";
    }
    return "?";
}

// Each UTF-16 unit from 0x80 up becomes one '?', so the text stays plain ASCII.
std::string Ascii(std::u16string_view key) {
    std::string out;
    for (char16_t c : key) out.push_back(c < 0x80 ? static_cast<char>(c) : '?');
    return out;
}

std::string BoundsText(const Bounds& b) {
    return std::to_string(b.left) + "," + std::to_string(b.top) + " " + std::to_string(b.width) + "x" +
           std::to_string(b.height);
}

// An empty key adds no effect. This is how the on-top button can be hot or pressed without a
// redraw, with no special case in MouseMove or MouseDown.
void Show(Outcome& out, const CaptionGeometry& geometry, Button button, std::u16string_view key) {
    if (key.empty()) return;
    out.effects.push_back(effect::ShowImage{button, key, PlaceButtons(geometry).Of(button)});
}

// Style 0 redraws the close button alone. The on-top button is left out under any style: its image
// depends on ONTOP, and Click draws it when that flips.
void ShowNormalImages(Outcome& out, const CaptionGeometry& geometry) {
    const CaptionState& s = out.state;
    Show(out, geometry, Button::Close, ButtonImageKey(Button::Close, Look::Normal, s.Maxed, s.ONTOP));
    if (s.Style != 0) {
        Show(out, geometry, Button::Maximise, ButtonImageKey(Button::Maximise, Look::Normal, s.Maxed, s.ONTOP));
        Show(out, geometry, Button::Minimise, ButtonImageKey(Button::Minimise, Look::Normal, s.Maxed, s.ONTOP));
    }
}

// An unset function counts as an unreadable work area; calling an empty std::function would throw.
std::optional<WorkArea> ReadWorkArea(const ParentAccess& parent) {
    return parent.readWorkArea ? parent.readWorkArea() : std::nullopt;
}

// Sets `Maxed` and places the parent on the work area. When the work area
// cannot be read the parent stays where it is, and its present bounds become
// the saved ones: a later restore (a double-click restores without asking
// for the work area) then leaves it there instead of applying bounds from an
// earlier maximise, or the zero bounds of one that never happened.
bool Maximise(Outcome& out, const ParentAccess& parent, MaximiseParent::Order order) {
    CaptionState& s = out.state;
    // Set before the outcome is known and kept on failure, so the next click on the button or
    // double-click takes the restore branch.
    s.Maxed = true;
    const auto placement = MaximizeToWorkArea(ReadWorkArea(parent), parent.twipsPerPixel, parent.bounds);
    const Bounds& saved = placement ? placement->saved : parent.bounds;
    s.SavedWidth = saved.width;
    s.SavedHeight = saved.height;
    s.SavedLeft = saved.left;
    s.SavedTop = saved.top;
    if (!placement) return false;
    out.effects.push_back(MaximiseParent{placement->placed, order});
    return true;
}

void DragWindow(Outcome& out) {
    if (!out.state.Movable) return;
    // The capture goes first because the window manager's interactive move has to take the mouse
    // over from the bar.
    out.effects.push_back(effect::ReleaseCapture{});
    if (out.state.Maxed) return;  // a window the bar has maximised stays in place
    out.effects.push_back(effect::BeginMove{});
}

}  // namespace

// Bounds runs left, top, width, height, while the state lists size before place, so the order of
// this initialiser matters.
Bounds RestoreSavedBounds(const CaptionState& state) {
    return {state.SavedLeft, state.SavedTop, state.SavedWidth, state.SavedHeight};
}

// The digits do not mean the same look for each button. For CLOSE, MIN and MAX, 3 is pointer-over
// and 2 is pressed; for RES, 2 is pointer-over and 3 is pressed. Maxed matters to the maximise
// button alone, ONTOP to the on-top button alone.
std::u16string_view ButtonImageKey(Button button, Look look, bool Maxed, bool ONTOP) {
    switch (button) {
        case Button::Close:
            return look == Look::Normal ? u"CLOSE" : look == Look::PointerOver ? u"CLOSE3" : u"CLOSE2";
        case Button::Minimise:
            return look == Look::Normal ? u"MIN" : look == Look::PointerOver ? u"MIN3" : u"MIN2";
        case Button::Maximise:
            if (Maxed) return look == Look::Normal ? u"RES1" : look == Look::PointerOver ? u"RES2" : u"RES3";
            return look == Look::Normal ? u"MAX" : look == Look::PointerOver ? u"MAX3" : u"MAX2";
        case Button::OnTop:
            if (look != Look::Normal) return {};
            return ONTOP ? u"ONTOP3" : u"ONTOP1";
    }
    return {};
}

std::string Describe(const Effect& e) {
    return std::visit(
        Overloaded{
            [](const effect::ShowImage& x) {
                return "ShowImage " + std::string(ButtonName(x.button)) + " " + Ascii(x.key) + " at " +
                       std::to_string(x.at.x) + "," + std::to_string(x.at.y);
            },
            [](const effect::UnloadParent&) { return std::string("UnloadParent"); },
            [](const effect::MinimiseParent&) { return std::string("MinimiseParent"); },
            [](const effect::NormaliseParent&) { return std::string("NormaliseParent"); },
            [](const effect::MaximiseParent& x) {
                return "MaximiseParent " + BoundsText(x.bounds) +
                       (x.order == MaximiseParent::Order::SizeThenPlace ? " size first" : " place first");
            },
            [](const effect::RestoreParent& x) { return "RestoreParent " + BoundsText(x.bounds); },
            [](const effect::MakeTopMost&) { return std::string("MakeTopMost"); },
            [](const effect::MakeNormal&) { return std::string("MakeNormal"); },
            [](const effect::ReleaseCapture&) { return std::string("ReleaseCapture"); },
            [](const effect::BeginMove&) { return std::string("BeginMove"); },
            [](const effect::PrintWorkAreaFailure&) { return std::string("PrintWorkAreaFailure"); },
            [](const effect::SetCanResize& x) { return std::string("SetCanResize ") + (x.value ? "True" : "False"); },
        },
        e);
}

Outcome MouseMove(const CaptionState& state, const CaptionGeometry& geometry, const MouseArgs& args) {
    Outcome out{state, {}};
    CaptionState& s = out.state;
    // Without the control box the state comes back untouched, an earlier IsHot included. The later
    // handlers therefore test ControlBox themselves: with a pair still hot, MouseDown neither
    // draws nor drags.
    if (!s.ControlBox) return out;
    const std::optional<Button> zone = ZoneAt(geometry, args.x, args.y);
    // Outside the band, or over a button that does not work, the bar looks
    // and acts as over no button, so no press or click acts on a button the
    // pointer has left.
    if (zone && ButtonWorks(*zone, s.Style, s.SHOWONTOP)) {
        Show(out, geometry, *zone, ButtonImageKey(*zone, Look::PointerOver, s.Maxed, s.ONTOP));
        s.HotButton = static_cast<std::int32_t>(*zone);
        s.IsHot = true;
    } else {
        ShowNormalImages(out, geometry);
        // HotButton keeps its last code, which counts only while IsHot is true.
        s.IsHot = false;
    }
    return out;
}

Outcome MouseDown(const CaptionState& state, const CaptionGeometry& geometry, const MouseArgs&) {
    Outcome out{state, {}};
    const CaptionState& s = out.state;
    // A press over no working button is a drag, with or without the control box.
    if (!s.IsHot) {
        DragWindow(out);
    } else if (s.ControlBox) {
        if (const auto button = ToButton(s.HotButton)) {
            Show(out, geometry, *button, ButtonImageKey(*button, Look::Pressed, s.Maxed, s.ONTOP));
        }
    }
    return out;
}

Outcome MouseUp(const CaptionState& state, const CaptionGeometry& geometry, const MouseArgs&) {
    Outcome out{state, {}};
    const CaptionState& s = out.state;
    if (!s.ControlBox || !s.IsHot) return out;
    // The on-top button is excluded below because its normal look has a key: with the fixed false
    // for ONTOP it would show ONTOP1 even while the window is on top.
    const auto button = ToButton(s.HotButton);
    // "MAX" also while maximised: the click that follows restores the window,
    // and the resize that causes redraws the bar.
    if (button && *button != Button::OnTop) {
        Show(out, geometry, *button, ButtonImageKey(*button, Look::Normal, false, false));
    }
    return out;
}

Outcome Click(const CaptionState& state, const CaptionGeometry& geometry, const ParentAccess& parent) {
    Outcome out{state, {}};
    CaptionState& s = out.state;
    if (!s.ControlBox || !s.IsHot) return out;
    const auto button = ToButton(s.HotButton);
    // MouseMove makes only working buttons hot, but Style or SHOWONTOP can differ by the time of
    // the click, so the rule is applied again.
    if (!button || !ButtonWorks(*button, s.Style, s.SHOWONTOP)) return out;
    switch (*button) {
        case Button::Close:
            out.effects.push_back(effect::UnloadParent{});
            break;
        case Button::OnTop:
            // The effect follows the old value and the image the new one: from false, MakeTopMost
            // is sent, ONTOP turns true and the key is ONTOP3.
            if (s.ONTOP) {
                out.effects.push_back(effect::MakeNormal{});
            } else {
                out.effects.push_back(effect::MakeTopMost{});
            }
            s.ONTOP = !s.ONTOP;
            Show(out, geometry, Button::OnTop, ButtonImageKey(Button::OnTop, Look::Normal, s.Maxed, s.ONTOP));
            break;
        case Button::Maximise:
            if (s.Maxed) {
                s.Maxed = false;
                // The work area serves only as a yes or no here; the bounds put back are the saved
                // ones. Maxed is already cleared, so after a failed read the next click maximises
                // again.
                if (ReadWorkArea(parent)) {
                    out.effects.push_back(effect::RestoreParent{RestoreSavedBounds(s)});
                } else {
                    out.effects.push_back(effect::PrintWorkAreaFailure{});
                }
            } else if (!Maximise(out, parent, MaximiseParent::Order::SizeThenPlace)) {
                out.effects.push_back(effect::PrintWorkAreaFailure{});
            }
            break;
        case Button::Minimise:
            // Maxed and the saved bounds are left alone, so a window minimised while maximised can
            // still be restored to them later.
            out.effects.push_back(effect::MinimiseParent{});
            s.Style2 = 0;
            break;
    }
    return out;
}

Outcome DblClick(const CaptionState& state, const ParentAccess& parent) {
    Outcome out{state, {}};
    CaptionState& s = out.state;
    // A double-click over a working button is left to the click handling. ControlBox plays no part
    // here, only IsHot and the style.
    if (s.IsHot || !RulesOfStyle(s.Style).doubleClickWorks) return out;
    if (s.Maxed) {
        s.Maxed = false;
        out.effects.push_back(effect::RestoreParent{RestoreSavedBounds(s)});
        return out;
    }
    // Sent ahead of the placing, so CanResize is already False when the parent changes size.
    out.effects.push_back(effect::SetCanResize{false});
    if (!Maximise(out, parent, MaximiseParent::Order::PlaceThenSize)) {
        out.effects.push_back(effect::PrintWorkAreaFailure{});
    }
    return out;
}

Outcome TakeOverSystemMaximise(const CaptionState& state, WindowState parentState, const ParentAccess& parent) {
    Outcome out{state, {}};
    if (parentState != WindowState::Maximised) return out;
    // Comes before the placing so that the new bounds apply to a window in the normal state. What
    // Maximise saves are the bounds from ParentAccess, which are the normal ones even while the
    // system has the parent maximised.
    out.effects.push_back(effect::NormaliseParent{});
    out.state.Style2 = 1;
    out.effects.push_back(effect::SetCanResize{false});
    Maximise(out, parent, MaximiseParent::Order::PlaceThenSize);
    return out;
}

}  // namespace hv::caption
