/*
 * Checks the frame and menu logic against a window held in memory, so no real window manager is
 * needed. SimulatedWindow stores what it is given and appends a short token to log for each
 * changing call, which lets a test compare both the final state and the order of calls. A test
 * connects an instance to such a window through Client, calls a property or command, and then
 * reads the window's public fields directly. The properties backed by a style bit share one table
 * of getters and setters, so the same assertions run over all of them.
 */
#include "skin/ChangeWhenRun.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/NumberedError.hpp"

namespace hv {
namespace {

// A window that holds its style words and system menu, and records what the
// window manager would have been asked to do.
class SimulatedWindow final : public StyleWindow {
public:
    // The default handle is nonzero because Client treats 0 as unconnected. Tests rely on the menu
    // order: Move is at 1, Maximize at 4, the separator at 5 and Close at 6.
    explicit SimulatedWindow(Kind kind = Kind::Form, std::uint32_t handle = 0x1234) : kind_(kind), handle_(handle) {
        items = {{0xF120, u"Restore", true, false}, {0xF010, u"Move", true, false},
                 {0xF000, u"Size", true, false},    {0xF020, u"Minimize", true, false},
                 {0xF030, u"Maximize", true, false}, {0, u"", true, true},
                 {0xF060, u"Close", true, false}};
    }

    Kind FormKind() const override { return kind_; }
    std::uint32_t Handle() const override { return handle_; }
    std::uint32_t Style() const override { return style; }
    void SetStyle(std::uint32_t value) override {
        style = value;
        log += "style;";
    }
    std::uint32_t ExStyle() const override { return exStyle; }
    void SetExStyle(std::uint32_t value) override {
        exStyle = value;
        log += "exstyle;";
    }
    std::vector<SysMenuItem> MenuItems() const override { return items; }
    // The position is not checked, so the caller must pass a valid one. Later entries move up by
    // one, which is what makes a second lookup necessary after a separator is removed.
    void RemoveMenuItemAt(int position) override {
        items.erase(items.begin() + position);
        log += "remove;";
    }
    // Leaves the text and the separator flag alone, as the interface requires, so a test can still
    // recognise a grayed entry by its text.
    void SetMenuItemAt(int position, std::uint32_t id, bool enabled) override {
        items[static_cast<std::size_t>(position)].id = id;
        items[static_cast<std::size_t>(position)].enabled = enabled;
        log += "item;";
    }
    void RedrawFrame() override { log += "redraw;"; }
    // Changes the bit under its own log token instead of "exstyle;", so the log shows whether a
    // caller used this route or wrote the style word.
    void SetTopMost(bool value) override {
        if (value) exStyle |= StyleBits::ExTopMost;
        else exStyle &= ~StyleBits::ExTopMost;
        log += value ? "topmost;" : "notopmost;";
    }
    void LockDrawing(bool lock) override { log += lock ? "lock;" : "unlock;"; }
    void Hide() override {
        shown = "hidden";
        log += "hide;";
    }
    void ShowNormal() override {
        shown = "normal";
        log += "show;";
    }
    // Leaves no token in the log, so a right-button release that opens no menu still yields an
    // empty log.
    void CursorPos(std::int32_t& x, std::int32_t& y) const override {
        x = cursorX;
        y = cursorY;
    }
    void ShowSystemMenu(std::int16_t x, std::int16_t y) override {
        menuShownAt.push_back({x, y});
        log += "sysmenu;";
    }
    void StartMove() override { log += "move;"; }

    // Contains the caption, system-menu, sizing, minimize and maximize bits (0xCF0000 together),
    // so turning off one of these properties makes a visible difference.
    std::uint32_t style = 0x16CF0000;  // an overlapped window with every frame part
    // Has 0x40000 set, so ShowInTaskbar starts out true, while the tool-window, topmost and
    // context-help bits start clear.
    std::uint32_t exStyle = 0x40100;
    std::vector<SysMenuItem> items;
    std::string log;
    // Starts as something other than "normal", so a test can tell that ShowNormal really ran.
    std::string shown = "maximized";
    std::int32_t cursorX = 0;
    std::int32_t cursorY = 0;
    std::vector<std::pair<int, int>> menuShownAt;

private:
    Kind kind_;
    std::uint32_t handle_;
};

// One on/off property with the style word and bits it should touch. Getter and setter share a name
// in the class, and the two pointer types select the right overload. When extended is true the
// mask applies to exStyle, otherwise to style.
struct StyleProperty {
    const char* name;
    bool (ChangeWhenRun::*get)() const;
    void (ChangeWhenRun::*set)(bool);
    bool extended;
    std::uint32_t mask;
};

// The masks are written as plain numbers instead of StyleBits names, so a wrong constant in the
// header would fail here. Moveable is left out because its state lives in the menu.
const StyleProperty kStyleProperties[] = {
    {"ControlBox", &ChangeWhenRun::ControlBox, &ChangeWhenRun::ControlBox, false, 0x80000},
    {"MaxButton", &ChangeWhenRun::MaxButton, &ChangeWhenRun::MaxButton, false, 0x10000},
    {"MinButton", &ChangeWhenRun::MinButton, &ChangeWhenRun::MinButton, false, 0x20000},
    {"Sizeable", &ChangeWhenRun::Sizeable, &ChangeWhenRun::Sizeable, false, 0x40000},
    {"ShowInTaskbar", &ChangeWhenRun::ShowInTaskbar, &ChangeWhenRun::ShowInTaskbar, true, 0x40000},
    {"Titlebar", &ChangeWhenRun::Titlebar, &ChangeWhenRun::Titlebar, false, 0xC00000},
    {"ToolWindow", &ChangeWhenRun::ToolWindow, &ChangeWhenRun::ToolWindow, true, 0x80},
    {"TopMost", &ChangeWhenRun::TopMost, &ChangeWhenRun::TopMost, true, 0x8},
    {"WhatsThisButton", &ChangeWhenRun::WhatsThisButton, &ChangeWhenRun::WhatsThisButton, true, 0x400},
};

TEST(ChangeWhenRunTest, EachStylePropertyChangesOnlyItsBitsAndReadsThemFresh) {
    for (const StyleProperty& p : kStyleProperties) {
        SCOPED_TRACE(p.name);
        SimulatedWindow window;
        ChangeWhenRun cwr;
        cwr.Client(&window);
        // Covers a write in both directions whatever the starting state. For a bit that starts
        // clear, such as 0x80, the first pass checks that writing false changes nothing.
        for (bool value : {false, true, false}) {
            const std::uint32_t styleBefore = window.style;
            const std::uint32_t exBefore = window.exStyle;
            (cwr.*p.set)(value);
            const std::uint32_t changed = p.extended ? window.exStyle : window.style;
            const std::uint32_t before = p.extended ? exBefore : styleBefore;
            // Compares against the whole mask, so switching Titlebar on must set both bits of
            // 0xC00000, although its getter would be content with one.
            EXPECT_EQ(changed & p.mask, value ? p.mask : 0u);
            EXPECT_EQ(changed & ~p.mask, before & ~p.mask);
            // The word the property does not belong to must stay exactly as it was. This matters
            // for 0x40000, which means the sizing border in one word and the taskbar button in the
            // other.
            EXPECT_EQ(p.extended ? window.style : window.exStyle, p.extended ? styleBefore : exBefore);
            EXPECT_EQ((cwr.*p.get)(), value);
        }
        // The class keeps no copy: a change made elsewhere shows at once.
        (p.extended ? window.exStyle : window.style) |= p.mask;
        EXPECT_TRUE((cwr.*p.get)());
    }
}

TEST(ChangeWhenRunTest, WritesRedrawTheFrameExceptTopMost) {
    SimulatedWindow window;
    ChangeWhenRun cwr;
    cwr.Client(&window);
    cwr.ToolWindow(true);
    EXPECT_EQ(window.log, "exstyle;redraw;");
    window.log.clear();
    cwr.TopMost(true);
    cwr.TopMost(false);
    // No "redraw;" appears because TopMost hands the change to SetTopMost and never reaches
    // ChangeExStyle.
    EXPECT_EQ(window.log, "topmost;notopmost;");
    window.log.clear();
    cwr.Sizeable(false);
    // Sizeable edits the menu entry before the style, while MaxButton below does it the other way
    // round. The comparison pins both orders, so swapping the calls in either setter fails here.
    EXPECT_EQ(window.log, "item;style;redraw;");
    window.log.clear();
    cwr.MaxButton(false);
    EXPECT_EQ(window.log, "style;redraw;item;");
}

TEST(ChangeWhenRunTest, TitlebarReadsTrueForEitherBitOfTheCaption) {
    SimulatedWindow window;
    ChangeWhenRun cwr;
    cwr.Client(&window);
    for (std::uint32_t bits : {0x800000u, 0x400000u, 0xC00000u}) {
        // The caption bits are replaced, not added to, so the first two passes really hold just
        // one half of the mask.
        window.style = (window.style & ~0xC00000u) | bits;
        EXPECT_TRUE(cwr.Titlebar()) << bits;
    }
    window.style &= ~0xC00000u;
    EXPECT_FALSE(cwr.Titlebar());
}

TEST(ChangeWhenRunTest, ShowInTaskbarHidesAndShowsNormallyAroundTheChange) {
    SimulatedWindow window;
    ChangeWhenRun cwr;
    cwr.Client(&window);
    cwr.ShowInTaskbar(false);
    // The style write has to fall between hide and show, with the lock around them all. The redraw
    // comes from ChangeExStyle, so it also happens while the window is hidden.
    EXPECT_EQ(window.log, "lock;hide;exstyle;redraw;show;unlock;");
    EXPECT_EQ(window.shown, "normal");
    EXPECT_FALSE(cwr.ShowInTaskbar());
}

TEST(ChangeWhenRunTest, DisablingAnItemCarriesItsGrayedIdAndStaysFindable) {
    SimulatedWindow window;
    ChangeWhenRun cwr;
    cwr.Client(&window);
    const int position = cwr.FindMenuItem(0xF030);
    // Asserted, not merely expected, because the following lines index items[4] directly.
    ASSERT_EQ(position, 4);
    cwr.EnableMenuItem(0xF030, false);
    // Clearing bit 15 turns 0xF030 into 0x7030.
    EXPECT_EQ(window.items[4].id, 0x7030u);
    EXPECT_FALSE(window.items[4].enabled);
    EXPECT_EQ(window.items[4].text, u"Maximize");
    // The lookup still uses the enabled id, so callers need not know whether the entry is grayed
    // at the moment.
    EXPECT_EQ(cwr.FindMenuItem(0xF030), position);
    cwr.EnableMenuItem(0xF030, true);
    EXPECT_EQ(window.items[4].id, 0xF030u);
    EXPECT_TRUE(window.items[4].enabled);
    EXPECT_EQ(cwr.FindMenuItem(0xF030), position);

    // No entry has this id or its grayed form 0x7100, so the lookup fails and the enable call
    // below must leave the menu untouched.
    EXPECT_EQ(cwr.FindMenuItem(0xF100), -1);
    const std::vector<SysMenuItem> before = window.items;
    cwr.EnableMenuItem(0xF100, false);
    EXPECT_EQ(window.items.size(), before.size());
    // The two tokens belong to the disable and enable of Maximize; the call for the absent command
    // added none.
    EXPECT_EQ(window.log, "item;item;");
}

TEST(ChangeWhenRunTest, MoveableFollowsTheMoveItem) {
    SimulatedWindow window;
    ChangeWhenRun cwr;
    cwr.Client(&window);
    EXPECT_TRUE(cwr.Moveable());
    cwr.Moveable(false);
    EXPECT_FALSE(cwr.Moveable());
    EXPECT_EQ(window.items[1].id, 0x7010u);
    // Moveable grays the menu entry and leaves the style word at its starting value.
    EXPECT_EQ(window.style, 0x16CF0000u);
    cwr.Moveable(true);
    EXPECT_TRUE(cwr.Moveable());
    cwr.RemoveMenuItem(0xF010);
    EXPECT_EQ(cwr.FindMenuItem(0xF010), -1);
    // With the entry gone there is no flag left to read, so the getter falls back to true although
    // it was removed on purpose.
    EXPECT_TRUE(cwr.Moveable());
}

// A separator appears as an empty string, so its removal shows up in the list as well.
std::vector<std::u16string> Texts(const SimulatedWindow& w) {
    std::vector<std::u16string> texts;
    for (const SysMenuItem& item : w.items) texts.push_back(item.text);
    return texts;
}

TEST(ChangeWhenRunTest, RemoveMenuItemTakesItsCaptionButtonAndCloseItsSeparator) {
    struct Case {
        std::uint32_t command;
        // When set, the entry already carries its grayed id, such as 0x7030, by the time it is
        // removed, so the removal must match that form too.
        bool grayedFirst;
        std::vector<std::u16string> left;
        std::uint32_t styleCleared;
    };
    const Case cases[] = {
        {0xF030, false, {u"Restore", u"Move", u"Size", u"Minimize", u"", u"Close"}, 0x10000},
        {0xF030, true, {u"Restore", u"Move", u"Size", u"Minimize", u"", u"Close"}, 0x10000},
        {0xF020, false, {u"Restore", u"Move", u"Size", u"Maximize", u"", u"Close"}, 0x20000},
        {0xF060, false, {u"Restore", u"Move", u"Size", u"Minimize", u"Maximize"}, 0},
        {0xF000, true, {u"Restore", u"Move", u"Minimize", u"Maximize", u"", u"Close"}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        SimulatedWindow window;
        ChangeWhenRun cwr;
        cwr.Client(&window);
        if (c.grayedFirst) cwr.EnableMenuItem(c.command, false);
        cwr.RemoveMenuItem(c.command);
        EXPECT_EQ(Texts(window), c.left);
        // For Maximize the expected word is 0x16CF0000 without 0x10000, which is 0x16CE0000. Close
        // and Size clear nothing, so their rows expect the starting value.
        EXPECT_EQ(window.style, 0x16CF0000u & ~c.styleCleared);
    }
}

TEST(ChangeWhenRunTest, RemoveMenuItemOfAnAbsentCommandStillTurnsOffTheButton) {
    SimulatedWindow window;
    ChangeWhenRun cwr;
    cwr.Client(&window);
    cwr.RemoveMenuItem(0xF030);
    cwr.RemoveMenuItem(0xF020);
    const std::vector<std::u16string> left = Texts(window);
    // Sets the minimize and maximize bits by hand after their entries are gone. The second round
    // of removals then has button bits to clear but no entries to find.
    window.style |= 0x30000;
    cwr.RemoveMenuItem(0xF030);
    cwr.RemoveMenuItem(0xF020);
    cwr.RemoveMenuItem(0xF100);
    EXPECT_EQ(Texts(window), left);
    EXPECT_EQ(window.style & 0x30000u, 0u);
}

// The rows cover the edges of the separator rule. Close at position 0 has nothing above it, so the
// separator below stays. A real entry above stays too. A grayed Close with id 0x7060 is still
// found and takes its separator along. Without Close the lookup gives -1 and the menu is
// unchanged.
TEST(ChangeWhenRunTest, RemovingCloseTakesOnlyASeparatorAboveIt) {
    struct Case {
        const char* name;
        std::vector<SysMenuItem> items;
        std::vector<std::u16string> left;
    };
    const Case cases[] = {
        {"close on top", {{0xF060, u"Close", true, false}, {0, u"", true, true}}, {u""}},
        {"entry above", {{0xF010, u"Move", true, false}, {0xF060, u"Close", true, false}}, {u"Move"}},
        {"grayed close", {{0, u"", true, true}, {0x7060, u"Close", false, false}}, {}},
        {"no close", {{0xF010, u"Move", true, false}, {0, u"", true, true}}, {u"Move", u""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SimulatedWindow window;
        // Replaces the default menu. Doing so before Client is not essential, since the menu is
        // read only when a command runs.
        window.items = c.items;
        ChangeWhenRun cwr;
        cwr.Client(&window);
        cwr.RemoveMenuItem(0xF060);
        EXPECT_EQ(Texts(window), c.left);
    }
}

TEST(ChangeWhenRunTest, ClientConnectsFormsAndKeepsThemOnOtherValues) {
    SimulatedWindow form(StyleWindow::Kind::Form, 0x10);
    SimulatedWindow mdi(StyleWindow::Kind::MdiParent, 0x20);
    SimulatedWindow control(StyleWindow::Kind::NotAForm, 0x30);
    ChangeWhenRun cwr;
    EXPECT_EQ(cwr.hWnd(), 0u);
    EXPECT_EQ(cwr.Client(), nullptr);
    EXPECT_FALSE(cwr.AutoDrag());
    EXPECT_FALSE(cwr.AutoSysMenu());

    cwr.Client(&form);
    EXPECT_EQ(cwr.hWnd(), 0x10u);
    EXPECT_EQ(cwr.Client(), &form);
    // Connecting the other kind must clear the first pointer; otherwise Client() would go on
    // returning the form, which it prefers.
    cwr.Client(&mdi);
    EXPECT_EQ(cwr.hWnd(), 0x20u);
    EXPECT_EQ(cwr.Client(), &mdi);
    cwr.Client(&form);
    EXPECT_EQ(cwr.Client(), &form);

    // The casts give both list elements the same type, which the loop needs in order to deduce the
    // list.
    for (StyleWindow* other : {static_cast<StyleWindow*>(&control), static_cast<StyleWindow*>(nullptr)}) {
        cwr.Client(other);
        EXPECT_EQ(cwr.hWnd(), 0u);
        EXPECT_EQ(cwr.Client(), &form);
    }
}

TEST(ChangeWhenRunTest, UnconnectedInstanceTouchesNothing) {
    SimulatedWindow form;
    SimulatedWindow control(StyleWindow::Kind::NotAForm);
    ChangeWhenRun cwr;
    cwr.Client(&form);
    // Leaves the form's pointer stored but the handle at 0. This is a stricter case than an
    // instance that never had a form, because a method skipping the handle check would reach the
    // old window.
    cwr.Client(&control);
    form.log.clear();
    // With every bit set, a getter that still looked at the form would return true and fail the
    // loop below.
    form.exStyle = 0xFFFFFFFF;
    form.style = 0xFFFFFFFF;
    for (const StyleProperty& p : kStyleProperties) {
        SCOPED_TRACE(p.name);
        EXPECT_FALSE((cwr.*p.get)());
        (cwr.*p.set)(false);
    }
    cwr.EnableMenuItem(0xF010, false);
    // The one getter here that answers true without a window, which is why it is checked apart
    // from the table.
    EXPECT_TRUE(cwr.Moveable());
    cwr.Moveable(false);
    cwr.RemoveMenuItem(0xF060);
    cwr.REDRAW();
    cwr.AutoDrag(true);
    cwr.AutoSysMenu(true);
    cwr.Client_MouseDown(LeftButton);
    // The menu switch is on, so this goes through to ShowSysMenu with the coordinates left at 0,
    // and only the missing window stops it.
    cwr.Client_MouseUp(RightButton);
    cwr.ShowSysMenu(1, 2);
    EXPECT_EQ(cwr.FindMenuItem(0xF060), -1);
    // An empty log shows that none of the calls above changed the form or asked it to do
    // something.
    EXPECT_EQ(form.log, "");
    EXPECT_EQ(form.items.size(), 7u);
}

TEST(ChangeWhenRunTest, ShowSysMenuTakesSixteenBitCoordinates) {
    SimulatedWindow window;
    ChangeWhenRun cwr;
    cwr.Client(&window);
    // The two extreme values that still fit, one on each axis, must arrive unchanged.
    cwr.ShowSysMenu(-32768, 32767);
    cwr.ShowSysMenu(-5, 7);
    const std::vector<std::pair<int, int>> expected = {{-32768, 32767}, {-5, 7}};
    EXPECT_EQ(window.menuShownAt, expected);
    // Each pair is one step past a limit on a single axis, so x and y are shown to be checked
    // separately.
    for (auto [x, y] : {std::pair{32768, 0}, std::pair{0, -32769}}) {
        try {
            cwr.ShowSysMenu(x, y);
            // Reached only when the call did not throw, so a missing error cannot pass unnoticed.
            ADD_FAILURE() << x << "," << y;
        } catch (const NumberedError& e) {
            EXPECT_EQ(e.Number(), 6);
        }
    }
    // Still the two earlier calls: the error came before the window was asked to show a menu.
    EXPECT_EQ(window.menuShownAt.size(), 2u);
}

TEST(ChangeWhenRunTest, MouseDragsOnLeftAloneAndOpensTheMenuOnRightAlone) {
    // One mouse event with the two switches in force and the exact log it should leave. Button
    // state 3 is left and right together (1 + 2) and must do nothing on press or release.
    struct Case {
        bool autoDrag;
        bool autoSysMenu;
        bool down;
        std::uint16_t button;
        const char* log;
    };
    const Case cases[] = {
        {true, true, true, 1, "move;"},      {false, true, true, 1, ""},       {true, true, true, 2, ""},
        {true, true, true, 3, ""},           {true, true, false, 2, "sysmenu;"}, {true, false, false, 2, ""},
        {true, true, false, 1, ""},          {true, true, false, 3, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.down ? "down " : "up ") + std::to_string(c.button));
        SimulatedWindow window;
        // A negative x, as on a screen left of the primary one, shows that the sign survives the
        // conversion to 16 bits.
        window.cursorX = -40;
        window.cursorY = 300;
        ChangeWhenRun cwr;
        cwr.Client(&window);
        cwr.AutoDrag(c.autoDrag);
        cwr.AutoSysMenu(c.autoSysMenu);
        if (c.down) cwr.Client_MouseDown(c.button);
        else cwr.Client_MouseUp(c.button);
        EXPECT_EQ(window.log, c.log);
        // Holds only for the row that expects "sysmenu;". The menu must open at the cursor
        // position, since the mouse event itself passes no coordinates.
        if (!window.menuShownAt.empty()) {
            EXPECT_EQ(window.menuShownAt[0], (std::pair<int, int>{-40, 300}));
        }
    }
}

}  // namespace
}  // namespace hv
