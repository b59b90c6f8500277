/*
 * Turns simple property and command calls into edits of a connected window's style words and
 * system-menu items, reading the window anew for each query. Client picks the target and stores
 * its handle in hWnd_; Window hands out the pointer only while that handle is nonzero, and the
 * other methods reach the window through it. Style writes end in a frame redraw, while menu edits
 * look up a position by command id and then act on it. A form has to be connected first: until
 * then style and menu writes do nothing and queries return a fixed answer.
 */
#include "skin/ChangeWhenRun.hpp"

#include <limits>

#include "runtime/NumberedError.hpp"

namespace hv {

namespace {

constexpr std::int32_t OverflowError = 6;

// Both limits are accepted, so -32768 and 32767 pass and 32768 throws. Without the check the cast
// could turn 32768 into -32768 and open the menu far from the requested point.
std::int16_t ToInt16(std::int32_t value) {
    if (value < std::numeric_limits<std::int16_t>::min() || value > std::numeric_limits<std::int16_t>::max()) {
        throw NumberedError(OverflowError);
    }
    return static_cast<std::int16_t>(value);
}

}  // namespace

// At most one of the two pointers is set, because connecting one kind clears the other. A non-null
// result does not prove a connection; that depends on hWnd_.
StyleWindow* ChangeWhenRun::Client() const { return m_Client != nullptr ? m_Client : m_MdiClient; }

void ChangeWhenRun::Client(StyleWindow* form) {
    // Cleared before the checks, so that both early returns leave the instance disconnected.
    hWnd_ = 0;
    if (form == nullptr) return;
    switch (form->FormKind()) {
        case StyleWindow::Kind::MdiParent:
            m_MdiClient = form;
            m_Client = nullptr;
            break;
        case StyleWindow::Kind::Form:
            m_Client = form;
            m_MdiClient = nullptr;
            break;
        case StyleWindow::Kind::NotAForm:
            return;
    }
    // Read once. If the form's handle changes later, Client must be called again for hWnd_ to
    // follow. The form is not owned and must outlive its use here.
    hWnd_ = form->Handle();
}

// With handle 0 every window operation fails, as it would on the platform.
StyleWindow* ChangeWhenRun::Window() const { return hWnd_ == 0 ? nullptr : Client(); }

// True when at least one bit of the mask is set: with the two-bit caption mask 0xC00000, a style
// holding only 0x800000 already counts.
bool ChangeWhenRun::StyleBit(std::uint32_t mask) const {
    const StyleWindow* w = Window();
    return w != nullptr && (w->Style() & mask) != 0;
}

bool ChangeWhenRun::ExStyleBit(std::uint32_t mask) const {
    const StyleWindow* w = Window();
    return w != nullptr && (w->ExStyle() & mask) != 0;
}

// Rewrites the current word with only the mask's bits altered: clearing 0x40000 in 0x16CF0000
// gives 0x16CB0000.
void ChangeWhenRun::ChangeStyle(std::uint32_t mask, bool value) {
    if (StyleWindow* w = Window()) {
        const std::uint32_t style = w->Style();
        w->SetStyle(value ? style | mask : style & ~mask);
    }
    // The platform caches frame data, so a new style word may not show until the frame is
    // recomputed.
    REDRAW();
}

void ChangeWhenRun::ChangeExStyle(std::uint32_t mask, bool value) {
    if (StyleWindow* w = Window()) {
        const std::uint32_t exStyle = w->ExStyle();
        w->SetExStyle(value ? exStyle | mask : exStyle & ~mask);
    }
    REDRAW();
}

bool ChangeWhenRun::ControlBox() const { return StyleBit(StyleBits::SysMenu); }
void ChangeWhenRun::ControlBox(bool value) { ChangeStyle(StyleBits::SysMenu, value); }

bool ChangeWhenRun::MaxButton() const { return StyleBit(StyleBits::MaximizeBox); }
void ChangeWhenRun::MaxButton(bool value) {
    ChangeStyle(StyleBits::MaximizeBox, value);
    EnableMenuItem(SysCommand::Maximize, value);
}

bool ChangeWhenRun::MinButton() const { return StyleBit(StyleBits::MinimizeBox); }
void ChangeWhenRun::MinButton(bool value) {
    ChangeStyle(StyleBits::MinimizeBox, value);
    EnableMenuItem(SysCommand::Minimize, value);
}

// Movability is read from the Move entry of the system menu, not from a style bit. With no window
// or no such entry the answer is true, even after RemoveMenuItem took the entry away.
bool ChangeWhenRun::Moveable() const {
    const StyleWindow* w = Window();
    if (w == nullptr) return true;
    const int position = FindMenuItem(SysCommand::Move);
    if (position < 0) return true;
    return w->MenuItems()[static_cast<std::size_t>(position)].enabled;
}
void ChangeWhenRun::Moveable(bool value) { EnableMenuItem(SysCommand::Move, value); }

bool ChangeWhenRun::Sizeable() const { return StyleBit(StyleBits::ThickFrame); }
void ChangeWhenRun::Sizeable(bool value) {
    EnableMenuItem(SysCommand::Size, value);
    ChangeStyle(StyleBits::ThickFrame, value);
}

// The taskbar only notices the changed bit when the window is shown anew.
bool ChangeWhenRun::ShowInTaskbar() const { return ExStyleBit(StyleBits::ExAppWindow); }
void ChangeWhenRun::ShowInTaskbar(bool value) {
    StyleWindow* w = Window();
    if (w != nullptr) {
        // Locked before the hide and released after the show, so the steps between are not drawn.
        // A maximized window comes back in its normal state.
        w->LockDrawing(true);
        w->Hide();
    }
    ChangeExStyle(StyleBits::ExAppWindow, value);
    if (w != nullptr) {
        w->ShowNormal();
        w->LockDrawing(false);
    }
}

bool ChangeWhenRun::Titlebar() const { return StyleBit(StyleBits::Caption); }
void ChangeWhenRun::Titlebar(bool value) { ChangeStyle(StyleBits::Caption, value); }

bool ChangeWhenRun::ToolWindow() const { return ExStyleBit(StyleBits::ExToolWindow); }
void ChangeWhenRun::ToolWindow(bool value) { ChangeExStyle(StyleBits::ExToolWindow, value); }

bool ChangeWhenRun::TopMost() const { return ExStyleBit(StyleBits::ExTopMost); }
void ChangeWhenRun::TopMost(bool value) {
    // Bypasses ChangeExStyle because the platform applies this state by reordering the window, not
    // through a write to the style word.
    if (StyleWindow* w = Window()) w->SetTopMost(value);
}

bool ChangeWhenRun::WhatsThisButton() const { return ExStyleBit(StyleBits::ExContextHelp); }
void ChangeWhenRun::WhatsThisButton(bool value) { ChangeExStyle(StyleBits::ExContextHelp, value); }

int ChangeWhenRun::FindMenuItem(std::uint32_t commandId) const {
    const StyleWindow* w = Window();
    if (w == nullptr) return -1;
    const std::vector<SysMenuItem> items = w->MenuItems();
    for (std::size_t i = 0; i < items.size(); ++i) {
        // Maximize is found as 0xF030 or as 0x7030; without the second test a grayed entry could
        // not be enabled again or removed.
        if (items[i].id == commandId || items[i].id == DisabledMenuId(commandId)) return static_cast<int>(i);
    }
    return -1;
}

void ChangeWhenRun::EnableMenuItem(std::uint32_t commandId, bool enabled) {
    StyleWindow* w = Window();
    if (w == nullptr) return;
    const int position = FindMenuItem(commandId);
    if (position < 0) return;
    w->SetMenuItemAt(position, enabled ? commandId : DisabledMenuId(commandId), enabled);
}

void ChangeWhenRun::REDRAW() {
    if (StyleWindow* w = Window()) w->RedrawFrame();
}

void ChangeWhenRun::RemoveMenuItem(std::uint32_t commandId) {
    // Runs before the lookup, so the button goes off even if the entry is absent. It also grays
    // the entry, which FindMenuItem still finds.
    if (commandId == SysCommand::Minimize) MinButton(false);
    if (commandId == SysCommand::Maximize) MaxButton(false);
    StyleWindow* w = Window();
    if (w == nullptr) return;
    if (commandId == SysCommand::Close) {
        // Only a separator goes with Close; a real entry above it stays.
        const int position = FindMenuItem(commandId);
        // The test for above 0 covers both a missing Close (-1) and Close at the top, where
        // position - 1 would be no valid index.
        if (position > 0 && w->MenuItems()[static_cast<std::size_t>(position - 1)].separator) {
            w->RemoveMenuItemAt(position - 1);
        }
    }
    // Looked up again because removing the separator shifts Close up, for example from position 6
    // to 5.
    const int position = FindMenuItem(commandId);
    if (position >= 0) w->RemoveMenuItemAt(position);
}

void ChangeWhenRun::ShowSysMenu(std::int32_t x, std::int32_t y) {
    // Converted before the window check, so a coordinate out of range throws even when
    // unconnected.
    const std::int16_t x16 = ToInt16(x);
    const std::int16_t y16 = ToInt16(y);
    if (StyleWindow* w = Window()) w->ShowSystemMenu(x16, y16);
}

void ChangeWhenRun::Client_MouseDown(std::uint16_t button) {
    // An exact match: a state of 3, with both buttons, starts no drag.
    if (button != LeftButton || !autoDrag_) return;
    if (StyleWindow* w = Window()) w->StartMove();
}

void ChangeWhenRun::Client_MouseUp(std::uint16_t button) {
    std::int32_t x = 0;
    std::int32_t y = 0;
    const StyleWindow* w = Window();
    if (w != nullptr) w->CursorPos(x, y);
    if (button == RightButton && autoSysMenu_) ShowSysMenu(x, y);
}

}  // namespace hv
