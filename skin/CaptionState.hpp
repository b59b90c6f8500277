#pragma once
// The mouse side of the caption bar `Skin_Caption` as plain logic: which
// button the pointer is over, which image each button shows, what each
// button, a double-click and a drag do, and how a drawing pass takes over a
// maximise made by the system.
//
// Every handler takes the bar's state and returns the new state with the
// effects the window layer carries out, in order. Nothing here touches a
// window; the work area is read through the caller's function, and only
// when a step needs it.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "skin/CaptionLayout.hpp"

namespace hv::caption {

inline constexpr std::u16string_view kWorkAreaFailureText = u"调用 SystemParametersInfo 失败";

struct CaptionState {
    bool Maxed = false;  // the bar itself has maximised the parent
    std::int32_t SavedWidth = 0;
    std::int32_t SavedHeight = 0;
    std::int32_t SavedLeft = 0;
    std::int32_t SavedTop = 0;
    bool Movable = true;
    bool ONTOP = false;
    bool SHOWONTOP = false;
    bool ControlBox = true;
    std::int32_t HotButton = 0;  // a `Button` code
    bool IsHot = false;
    std::int32_t Style2 = 0;
    std::int32_t Style = 1;

    bool operator==(const CaptionState&) const = default;
};

// The saved bounds, which the window layer applies as width, height, left,
// top, in that order.
Bounds RestoreSavedBounds(const CaptionState& state);

enum class Look { Normal, PointerOver, Pressed };

// The skin key of a button's image; empty where the image does not change
// (the on-top button's pointer-over and pressed looks).
std::u16string_view ButtonImageKey(Button button, Look look, bool Maxed, bool ONTOP);

// Effects, for the window layer to carry out in the order given.
namespace effect {

// Read `key` from the skin bag into the button's holder (a missing key keeps
// the holder's image) and copy the holder to `at`.
struct ShowImage {
    Button button;
    std::u16string_view key;
    Point at;
    bool operator==(const ShowImage&) const = default;
};

// The host's normal close of the parent, with its own unload events.
struct UnloadParent {
    bool operator==(const UnloadParent&) const = default;
};

// Parent's window state to minimised.
struct MinimiseParent {
    bool operator==(const MinimiseParent&) const = default;
};

// Parent's window state to normal (a maximise by the system taken over).
struct NormaliseParent {
    bool operator==(const NormaliseParent&) const = default;
};

// The parent's place and size for a maximise. The maximise button sets the
// size first, a double-click and a taken-over system maximise the place.
struct MaximiseParent {
    enum class Order { PlaceThenSize, SizeThenPlace };
    Bounds bounds;
    Order order;
    bool operator==(const MaximiseParent&) const = default;
};

// The parent's saved bounds back: width, height, left, top, in that order.
struct RestoreParent {
    Bounds bounds;
    bool operator==(const RestoreParent&) const = default;
};

// `MakeTopMost` or `MakeNormal` of the on-top object (created first if
// missing) with the parent's window handle.
struct MakeTopMost {
    bool operator==(const MakeTopMost&) const = default;
};
struct MakeNormal {
    bool operator==(const MakeNormal&) const = default;
};

// Give up the mouse capture.
struct ReleaseCapture {
    bool operator==(const ReleaseCapture&) const = default;
};

// Hand the parent to the window manager's interactive move (the press on a
// title bar); it ends when the button is let go.
struct BeginMove {
    bool operator==(const BeginMove&) const = default;
};

// Print `kWorkAreaFailureText` on the bar in its font and foreground colour.
struct PrintWorkAreaFailure {
    bool operator==(const PrintWorkAreaFailure&) const = default;
};

// The program-wide `CanResize`.
struct SetCanResize {
    bool value;
    bool operator==(const SetCanResize&) const = default;
};

}  // namespace effect

using Effect = std::variant<effect::ShowImage, effect::UnloadParent, effect::MinimiseParent, effect::NormaliseParent,
                            effect::MaximiseParent, effect::RestoreParent, effect::MakeTopMost, effect::MakeNormal,
                            effect::ReleaseCapture, effect::BeginMove, effect::PrintWorkAreaFailure,
                            effect::SetCanResize>;

// A readable line for one effect, for logs and test failures.
std::string Describe(const Effect& effect);

struct Outcome {
    CaptionState state;
    std::vector<Effect> effects;
};

// Mouse arguments as the bar receives them; the handlers look at x and y only
// (a press or release of any button counts).
struct MouseArgs {
    std::int16_t button = 1;
    std::int16_t shift = 0;
    int x = 0;
    int y = 0;
};

// `Label1` hands its presses, moves and releases to the bar with these fixed
// arguments, whatever the real ones are. (1, 1) lies outside the button band
// whenever FROMTOP is 1 or more.
inline constexpr MouseArgs kLabel1Forwarded{1, 1, 1, 1};

// What the maximise and restore steps need of the parent.
struct ParentAccess {
    // The parent's bounds now; while the system has it maximised, the bounds
    // it has in the normal state.
    Bounds bounds;
    TwipsPerPixel twipsPerPixel;
    // The desktop work area in pixels, or nothing when it cannot be read.
    std::function<std::optional<WorkArea>()> readWorkArea;
};

Outcome MouseMove(const CaptionState& state, const CaptionGeometry& geometry, const MouseArgs& args);
Outcome MouseDown(const CaptionState& state, const CaptionGeometry& geometry, const MouseArgs& args);
Outcome MouseUp(const CaptionState& state, const CaptionGeometry& geometry, const MouseArgs& args);
Outcome Click(const CaptionState& state, const CaptionGeometry& geometry, const ParentAccess& parent);
Outcome DblClick(const CaptionState& state, const ParentAccess& parent);

// The last step of a drawing pass: a parent that the system has maximised is
// set back to normal and maximised by the bar instead, to the work area
// (silently left at its normal bounds when the work area cannot be read).
Outcome TakeOverSystemMaximise(const CaptionState& state, WindowState parentState, const ParentAccess& parent);

}  // namespace hv::caption
