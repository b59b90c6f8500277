/*
 * Calls the caption bar's handlers on hand-made states and compares the returned effects, in
 * order, and the returned state. Pointer positions refer to the geometry of SampleBar, Hot builds
 * the state a move over a button would leave, and FakeParent supplies the bounds and counts the
 * work area reads. Tables hold the cases that differ only in their input; where one step follows
 * another, the state returned by the first is passed to the second, as a caller has to do.
 */
#include "skin/CaptionState.hpp"

#include <gtest/gtest.h>

#include "skin/SampleBar.hpp"

namespace hv::caption {

void PrintTo(const Effect& e, std::ostream* os) { *os << Describe(e); }

namespace {

using effect::MaximiseParent;
using Effects = std::vector<Effect>;

using testing::SampleBar;

// Takes the position from PlaceButtons, just as the handlers do, so these tests check which button
// is drawn with which key and not where the layout puts it.
Effect Show(Button button, std::u16string_view key) {
    return effect::ShowImage{button, key, PlaceButtons(SampleBar()).Of(button)};
}

MouseArgs At(int x, int y) { return MouseArgs{1, 0, x, y}; }

// One point inside each button's zone and one in the band beside them. Height 10 lies between 5
// and 23, the two heights at which the cases below find no button.
constexpr Point kOverClose{280, 10}, kOverMax{260, 10}, kOverMin{240, 10}, kOverOnTop{215, 10}, kInBand{100, 10};

// Left, top, width, height in twips.
const Bounds kParent{1000, 2000, 7380, 5085};
// The fake work area in twips: 1280 x 15 = 19200 wide and 984 x 15 = 14760 high.
const Bounds kScreen{0, 0, 19200, 14760};

// A parent on a 1280 x 984 work area at 15 twips per pixel, or one whose work
// area cannot be read; it counts how often the work area is asked for.
struct FakeParent {
    bool readable = true;
    int reads = 0;

    ParentAccess Access() {
        // The function holds a pointer to this object, so the FakeParent must outlive the
        // ParentAccess it gives out. The count in reads runs on over several calls of Access.
        return ParentAccess{kParent, {15, 15}, [this]() -> std::optional<WorkArea> {
                                ++reads;
                                if (!readable) return std::nullopt;
                                return WorkArea{0, 0, 1280, 984};
                            }};
    }
};

// Does not ask whether the button works under the state's style. Tests can therefore build pairs
// that MouseMove would not produce, such as a hot close button under style 4, and so reach the
// checks in Click itself.
CaptionState Hot(Button button, CaptionState s = {}) {
    s.HotButton = static_cast<std::int32_t>(button);
    s.IsHot = true;
    return s;
}

// The hotButton value is compared even where isHot is false, because the old code has to survive a
// move off the buttons.
struct MoveCase {
    const char* name;
    CaptionState before;
    Point at;
    Effects effects;
    bool isHot;
    std::int32_t hotButton;
};

TEST(CaptionStateTest, MouseMoveShowsPointerOverImagesOfWorkingButtonsOnly) {
    CaptionState maxed;
    maxed.Maxed = true;
    CaptionState onTopShown;
    onTopShown.SHOWONTOP = true;
    // Sets the style last, on top of the state given, so a case can combine it with a hot pair.
    auto style = [](std::int32_t value, CaptionState s = {}) {
        s.Style = value;
        return s;
    };
    // Vectors compare element by element, so this also fixes the drawing order: close, maximise,
    // minimise.
    const Effects normal = {Show(Button::Close, u"CLOSE"), Show(Button::Maximise, u"MAX"), Show(Button::Minimise, u"MIN")};
    const Effects normalMaxed = {Show(Button::Close, u"CLOSE"), Show(Button::Maximise, u"RES1"),
                                 Show(Button::Minimise, u"MIN")};

    // The last number is the button code: 0 close, 1 minimise, 2 maximise, 3 on-top. Cases that
    // begin with Hot show that a miss clears IsHot and nothing else of the pair: "on-top not
    // shown" starts with code 2 and ends with code 2, no longer hot. Under style 0 a miss redraws
    // the close button alone, while under styles 3 and 4 it redraws the three buttons, the one
    // that does not work included.
    const MoveCase cases[] = {
        {"close", {}, kOverClose, {Show(Button::Close, u"CLOSE3")}, true, 0},
        {"maximise", {}, kOverMax, {Show(Button::Maximise, u"MAX3")}, true, 2},
        {"restore", maxed, kOverMax, {Show(Button::Maximise, u"RES2")}, true, 2},
        {"minimise", {}, kOverMin, {Show(Button::Minimise, u"MIN3")}, true, 1},
        {"on-top: no image change", onTopShown, kOverOnTop, {}, true, 3},
        {"on-top not shown", Hot(Button::Maximise), kOverOnTop, normal, false, 2},
        {"band outside every zone keeps HotButton", Hot(Button::Minimise, maxed), kInBand, normalMaxed, false, 1},
        {"below the band", Hot(Button::Close), {280, 23}, normal, false, 0},
        {"on the band's top", Hot(Button::Close), {280, 5}, normal, false, 0},
        {"on the close button's left side", Hot(Button::Close), {275, 10}, normal, false, 0},
        {"Label1 forwards (1, 1)", Hot(Button::Close), {kLabel1Forwarded.x, kLabel1Forwarded.y}, normal, false, 0},
        {"style 0: close works", style(0), kOverClose, {Show(Button::Close, u"CLOSE3")}, true, 0},
        {"style 0: maximise does not", style(0, Hot(Button::Close)), kOverMax, {Show(Button::Close, u"CLOSE")}, false, 0},
        {"style 0: minimise does not", style(0), kOverMin, {Show(Button::Close, u"CLOSE")}, false, 0},
        {"style 3: maximise never hot", style(3), kOverMax, normal, false, 0},
        {"style 3: minimise works", style(3), kOverMin, {Show(Button::Minimise, u"MIN3")}, true, 1},
        {"style 4: close never hot", style(4, Hot(Button::Minimise)), kOverClose, normal, false, 1},
        {"style 9 acts as 2", style(9), kOverMax, {Show(Button::Maximise, u"MAX3")}, true, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Outcome out = MouseMove(c.before, SampleBar(), At(c.at.x, c.at.y));
        EXPECT_EQ(out.effects, c.effects);
        EXPECT_EQ(out.state.IsHot, c.isHot);
        EXPECT_EQ(out.state.HotButton, c.hotButton);
    }
}

TEST(CaptionStateTest, NoButtonReactsWithoutControlBoxOrWithoutACloseImage) {
    // The pair starts hot, so the empty results below come from the missing control box and not
    // from a false IsHot.
    CaptionState noBox = Hot(Button::Close);
    noBox.ControlBox = false;
    noBox.SHOWONTOP = true;
    CaptionGeometry noClose = SampleBar();
    // With no height for the close image, none of the points may count as a button, even with the
    // on-top button shown.
    noClose.closeHeight = 0;
    for (const Point at : {kOverClose, kOverMax, kOverMin, kOverOnTop, kInBand}) {
        SCOPED_TRACE(std::to_string(at.x));
        const Outcome unchanged = MouseMove(noBox, SampleBar(), At(at.x, at.y));
        EXPECT_TRUE(unchanged.effects.empty());
        // Compares the whole state: IsHot is still true, as the move returns before it looks for a
        // zone.
        EXPECT_EQ(unchanged.state, noBox);
        FakeParent parent;
        EXPECT_TRUE(MouseUp(noBox, SampleBar(), At(at.x, at.y)).effects.empty());
        EXPECT_TRUE(Click(noBox, SampleBar(), parent.Access()).effects.empty());

        CaptionState empty;
        // Without this the point over the on-top button would stay cold for another reason, and
        // the case would prove nothing about the geometry.
        empty.SHOWONTOP = true;
        EXPECT_FALSE(MouseMove(empty, noClose, At(at.x, at.y)).state.IsHot);
    }
}

// Both lists are checked from the same starting state; the release does not run on the result of
// the press.
struct PressCase {
    const char* name;
    CaptionState before;
    Effects down;
    Effects up;
};

TEST(CaptionStateTest, PressShowsThePressedImageAndReleaseTheNormalOne) {
    CaptionState maxed;
    maxed.Maxed = true;
    CaptionState onTop;
    onTop.SHOWONTOP = true;
    onTop.ONTOP = true;
    const PressCase cases[] = {
        {"close", Hot(Button::Close), {Show(Button::Close, u"CLOSE2")}, {Show(Button::Close, u"CLOSE")}},
        {"maximise", Hot(Button::Maximise), {Show(Button::Maximise, u"MAX2")}, {Show(Button::Maximise, u"MAX")}},
        // The release shows "MAX": the restore that follows redraws the bar.
        {"restore", Hot(Button::Maximise, maxed), {Show(Button::Maximise, u"RES3")}, {Show(Button::Maximise, u"MAX")}},
        {"minimise", Hot(Button::Minimise), {Show(Button::Minimise, u"MIN2")}, {Show(Button::Minimise, u"MIN")}},
        {"on-top", Hot(Button::OnTop, onTop), {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Presses and releases act on the pair wherever the pointer is, Label1's included.
        for (const MouseArgs& args : {At(0, 0), kLabel1Forwarded}) {
            const Outcome down = MouseDown(c.before, SampleBar(), args);
            EXPECT_EQ(down.effects, c.down);
            // Neither press nor release changes the state, so the click that follows a release
            // finds the same hot pair.
            EXPECT_EQ(down.state, c.before);
            const Outcome up = MouseUp(c.before, SampleBar(), args);
            EXPECT_EQ(up.effects, c.up);
            EXPECT_EQ(up.state, c.before);
        }
    }
}

// The pair is not hot in these cases, so each press is a drag attempt.
struct DragCase {
    const char* name;
    bool movable, maxed, controlBox;
    Effects effects;
};

TEST(CaptionStateTest, PressOutsideTheButtonsDragsTheWindow) {
    const Effects drag = {effect::ReleaseCapture{}, effect::BeginMove{}};
    // The first two cases differ only in the control box and expect the same effects: it has no
    // say in a drag.
    const DragCase cases[] = {
        {"movable", true, false, true, drag},
        {"no control box", true, false, false, drag},
        {"maximised by the bar: capture released only", true, true, true, {effect::ReleaseCapture{}}},
        {"not movable", false, false, true, {}},
        {"not movable, maximised", false, true, false, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CaptionState s;
        s.Movable = c.movable;
        s.Maxed = c.maxed;
        s.ControlBox = c.controlBox;
        // Code 0 is also the close button's, so the drag shows that a press goes by IsHot and not
        // by the code.
        s.HotButton = 0;
        EXPECT_EQ(MouseDown(s, SampleBar(), kLabel1Forwarded).effects, c.effects);
        EXPECT_TRUE(MouseUp(s, SampleBar(), kLabel1Forwarded).effects.empty());
    }
    // A hot pair with the control box switched off later: neither image nor drag.
    CaptionState hot = Hot(Button::Close);
    // IsHot still blocks the drag, and the control box test blocks the pressed image.
    hot.ControlBox = false;
    EXPECT_TRUE(MouseDown(hot, SampleBar(), At(0, 0)).effects.empty());
}

TEST(CaptionStateTest, CloseUnloadsTheParentExceptUnderStyle4) {
    FakeParent parent;
    EXPECT_EQ(Click(Hot(Button::Close), SampleBar(), parent.Access()).effects, Effects{effect::UnloadParent{}});
    CaptionState style4 = Hot(Button::Close);
    // The pair is hot, so it is the style rule inside Click that refuses the close.
    style4.Style = 4;
    EXPECT_TRUE(Click(style4, SampleBar(), parent.Access()).effects.empty());
    EXPECT_TRUE(Click(CaptionState{}, SampleBar(), parent.Access()).effects.empty());  // not hot
    // Closing and refused clicks do not ask for the work area; maximising and restoring by the
    // button do.
    EXPECT_EQ(parent.reads, 0);
}

TEST(CaptionStateTest, MaximiseThenRestoreThroughTheButton) {
    FakeParent parent;
    const Outcome maximised = Click(Hot(Button::Maximise), SampleBar(), parent.Access());
    // The button sets the size first; the double-click test below expects the place first.
    EXPECT_EQ(maximised.effects, Effects{(MaximiseParent{kScreen, MaximiseParent::Order::SizeThenPlace})});
    EXPECT_TRUE(maximised.state.Maxed);
    EXPECT_EQ(RestoreSavedBounds(maximised.state), kParent);
    EXPECT_EQ(parent.reads, 1);

    // The restore reads the work area too, then puts the saved bounds back.
    const Outcome restored = Click(maximised.state, SampleBar(), parent.Access());
    EXPECT_EQ(restored.effects, Effects{effect::RestoreParent{kParent}});
    EXPECT_FALSE(restored.state.Maxed);
    EXPECT_EQ(parent.reads, 2);

    // The maximise button does not work under style 3, whether it would maximise or restore. The
    // state stays as it was and the read count stays at 2.
    CaptionState style3 = Hot(Button::Maximise);
    style3.Style = 3;
    for (bool maxed : {false, true}) {
        style3.Maxed = maxed;
        const Outcome none = Click(style3, SampleBar(), parent.Access());
        EXPECT_TRUE(none.effects.empty());
        EXPECT_EQ(none.state, style3);
    }
    EXPECT_EQ(parent.reads, 2);
}

TEST(CaptionStateTest, UnreadableWorkAreaPrintsTheFailureAndKeepsTheParent) {
    FakeParent parent{false};
    const Outcome failed = Click(Hot(Button::Maximise), SampleBar(), parent.Access());
    EXPECT_EQ(failed.effects, Effects{effect::PrintWorkAreaFailure{}});
    // Maxed turns true although the parent has not moved, which sends the next click down the
    // restore path.
    EXPECT_TRUE(failed.state.Maxed);
    // The present bounds are kept as the saved ones, so no later restore can
    // move the window to bounds it never had.
    EXPECT_EQ(RestoreSavedBounds(failed.state), kParent);

    const Outcome failedRestore = Click(failed.state, SampleBar(), parent.Access());
    EXPECT_EQ(failedRestore.effects, Effects{effect::PrintWorkAreaFailure{}});
    // The failed restore clears Maxed too, but hands back no bounds: the parent was never moved.
    EXPECT_FALSE(failedRestore.state.Maxed);
    EXPECT_EQ(kWorkAreaFailureText, u"调用 SystemParametersInfo 失败");

    // A double-click restores without asking for the work area.
    CaptionState fresh;
    // CanResize is set to False before the work area is tried, so that effect appears even when
    // the maximise fails.
    const Outcome dblFailed = DblClick(fresh, parent.Access());
    EXPECT_EQ(dblFailed.effects, (Effects{effect::SetCanResize{false}, effect::PrintWorkAreaFailure{}}));
    // Two clicks and one double-click have made three reads so far; the restoring double-click
    // must add none.
    const int readsBefore = parent.reads;
    EXPECT_EQ(DblClick(dblFailed.state, parent.Access()).effects, Effects{effect::RestoreParent{kParent}});
    EXPECT_EQ(parent.reads, readsBefore);
}

TEST(CaptionStateTest, MinimiseKeepsMaxedAndOnTopFlipsBack) {
    FakeParent parent;
    CaptionState maxed = Hot(Button::Minimise);
    maxed.Maxed = true;
    // Starts at 1, the value a taken-over system maximise leaves, so the 0 expected below proves a
    // write and not just the default.
    maxed.Style2 = 1;
    const Outcome minimised = Click(maxed, SampleBar(), parent.Access());
    EXPECT_EQ(minimised.effects, Effects{effect::MinimiseParent{}});
    EXPECT_TRUE(minimised.state.Maxed);
    EXPECT_EQ(minimised.state.Style2, 0);

    CaptionState onTop = Hot(Button::OnTop);
    onTop.SHOWONTOP = true;
    const Outcome first = Click(onTop, SampleBar(), parent.Access());
    // The window change comes before the image, and the image already shows the new state.
    EXPECT_EQ(first.effects, (Effects{effect::MakeTopMost{}, Show(Button::OnTop, u"ONTOP3")}));
    EXPECT_TRUE(first.state.ONTOP);
    const Outcome second = Click(first.state, SampleBar(), parent.Access());
    EXPECT_EQ(second.effects, (Effects{effect::MakeNormal{}, Show(Button::OnTop, u"ONTOP1")}));
    // Two flips give back the exact starting state, so a click on this button changes ONTOP and no
    // other field.
    EXPECT_EQ(second.state, onTop);
    EXPECT_EQ(parent.reads, 0);
}

// Where the list of effects is empty, maxedAfter equals maxed: a refused double-click leaves the
// flag alone.
struct DblClickCase {
    const char* name;
    std::int32_t style;
    bool isHot, maxed;
    Effects effects;
    bool maxedAfter;
};

TEST(CaptionStateTest, DoubleClickMaximisesOrRestoresWhereTheStyleAllows) {
    const Effects maximise = {effect::SetCanResize{false},
                              MaximiseParent{kScreen, MaximiseParent::Order::PlaceThenSize}};
    // These bounds match the Saved fields set in the loop and differ from kParent, so a restore
    // that used the parent's present bounds would fail.
    const Effects restore = {effect::RestoreParent{Bounds{5, 6, 700, 800}}};
    // Styles 1, 2, 4 and 7 react, 0 and 3 do not. Over a working button nothing happens in either
    // direction, even under a style that allows the double-click.
    const DblClickCase cases[] = {
        {"style 1", 1, false, false, maximise, true},
        {"style 2 restores", 2, false, true, restore, false},
        {"style 4", 4, false, false, maximise, true},
        {"style 7 acts as 2", 7, false, false, maximise, true},
        {"style 0", 0, false, false, {}, false},
        {"style 3", 3, false, true, {}, true},
        {"over a working button", 1, true, false, {}, false},
        {"over a working button, maximised", 2, true, true, {}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CaptionState s;
        s.Style = c.style;
        s.IsHot = c.isHot;
        s.Maxed = c.maxed;
        s.SavedLeft = 5;
        s.SavedTop = 6;
        s.SavedWidth = 700;
        s.SavedHeight = 800;
        FakeParent parent;
        const Outcome out = DblClick(s, parent.Access());
        EXPECT_EQ(out.effects, c.effects);
        EXPECT_EQ(out.state.Maxed, c.maxedAfter);
        // One read for a maximise, none for a restore or a refused double-click.
        EXPECT_EQ(parent.reads, c.effects == maximise ? 1 : 0);
    }
}

TEST(CaptionStateTest, PassTakesOverAMaximiseByTheSystem) {
    FakeParent parent;
    const Outcome taken = TakeOverSystemMaximise(CaptionState{}, WindowState::Maximised, parent.Access());
    // The parent goes back to the normal state first, so the bounds at the end of the list apply
    // to a normal window.
    EXPECT_EQ(taken.effects, (Effects{effect::NormaliseParent{}, effect::SetCanResize{false},
                                      MaximiseParent{kScreen, MaximiseParent::Order::PlaceThenSize}}));
    EXPECT_TRUE(taken.state.Maxed);
    // Tells this path from a maximise by button or double-click, which leave Style2 as it was.
    EXPECT_EQ(taken.state.Style2, 1);
    EXPECT_EQ(RestoreSavedBounds(taken.state), kParent);

    // Silent when the work area cannot be read: the parent stays at its normal bounds.
    FakeParent unreadable{false};
    const Outcome silent = TakeOverSystemMaximise(CaptionState{}, WindowState::Maximised, unreadable.Access());
    EXPECT_EQ(silent.effects, (Effects{effect::NormaliseParent{}, effect::SetCanResize{false}}));
    // The flag is set even though no placing followed; the saved bounds are then the parent's own,
    // so a later double-click leaves it where it is.
    EXPECT_TRUE(silent.state.Maxed);

    // In any state but maximised the drawing pass changes nothing: no effects, and Maxed and
    // Style2 keep their defaults.
    for (WindowState state : {WindowState::Normal, WindowState::Minimised}) {
        const Outcome none = TakeOverSystemMaximise(CaptionState{}, state, parent.Access());
        EXPECT_TRUE(none.effects.empty());
        EXPECT_EQ(none.state, CaptionState{});
    }
}

}  // namespace
}  // namespace hv::caption
