#pragma once
// Changes the frame of an existing top-level window while the program runs:
// caption buttons, title bar, sizing border, taskbar presence, tool-window
// look, always-on-top, context help, and the entries of its system menu.
// Connected to a form, it can also drag the window from its client area and
// open the system menu there on a right click.
//
// The logic works on the window's two style words and its system-menu items
// through StyleWindow, so it runs the same against a real window and a
// simulated one.
#include <cstdint>
#include <string>
#include <vector>

namespace hv {

struct SysMenuItem {
    std::uint32_t id = 0;
    std::u16string text;
    bool enabled = true;
    bool separator = false;
};

// The window that a ChangeWhenRun acts on, and the form whose mouse events
// it handles.
class StyleWindow {
public:
    enum class Kind { NotAForm, Form, MdiParent };

    virtual ~StyleWindow() = default;

    virtual Kind FormKind() const = 0;
    virtual std::uint32_t Handle() const = 0;

    virtual std::uint32_t Style() const = 0;
    virtual void SetStyle(std::uint32_t style) = 0;
    virtual std::uint32_t ExStyle() const = 0;
    virtual void SetExStyle(std::uint32_t exStyle) = 0;

    // The system menu, top to bottom.
    virtual std::vector<SysMenuItem> MenuItems() const = 0;
    virtual void RemoveMenuItemAt(int position) = 0;
    // Changes only the item's id and whether it is grayed.
    virtual void SetMenuItemAt(int position, std::uint32_t id, bool enabled) = 0;

    // Recomputes and redraws the frame without moving, sizing or reordering.
    virtual void RedrawFrame() = 0;
    virtual void SetTopMost(bool topMost) = 0;
    virtual void LockDrawing(bool lock) = 0;
    virtual void Hide() = 0;
    virtual void ShowNormal() = 0;

    virtual void CursorPos(std::int32_t& x, std::int32_t& y) const = 0;
    virtual void ShowSystemMenu(std::int16_t x, std::int16_t y) = 0;
    // Lets the window manager move the window as if its title bar were pressed.
    virtual void StartMove() = 0;
};

namespace StyleBits {
inline constexpr std::uint32_t SysMenu = 0x80000;
inline constexpr std::uint32_t MaximizeBox = 0x10000;
inline constexpr std::uint32_t MinimizeBox = 0x20000;
inline constexpr std::uint32_t ThickFrame = 0x40000;
inline constexpr std::uint32_t Caption = 0xC00000;
inline constexpr std::uint32_t ExAppWindow = 0x40000;
inline constexpr std::uint32_t ExToolWindow = 0x80;
inline constexpr std::uint32_t ExTopMost = 0x8;
inline constexpr std::uint32_t ExContextHelp = 0x400;
}  // namespace StyleBits

namespace SysCommand {
inline constexpr std::uint32_t Size = 0xF000;
inline constexpr std::uint32_t Move = 0xF010;
inline constexpr std::uint32_t Minimize = 0xF020;
inline constexpr std::uint32_t Maximize = 0xF030;
inline constexpr std::uint32_t Close = 0xF060;
}  // namespace SysCommand

// A grayed system-menu item carries its command with bit 15 cleared, so the
// window manager no longer recognises (and re-enables) it.
constexpr std::uint32_t DisabledMenuId(std::uint32_t commandId) { return commandId & ~std::uint32_t{0x8000}; }

// Button states of the mouse events.
inline constexpr std::uint16_t LeftButton = 1;
inline constexpr std::uint16_t RightButton = 2;

class ChangeWhenRun {
public:
    bool AutoDrag() const { return autoDrag_; }
    void AutoDrag(bool value) { autoDrag_ = value; }
    bool AutoSysMenu() const { return autoSysMenu_; }
    void AutoSysMenu(bool value) { autoSysMenu_ = value; }

    StyleWindow* Client() const;
    // A form or a multiple-document parent form connects; anything else
    // (including none) leaves the instance unconnected but keeps the
    // previous references.
    void Client(StyleWindow* form);

    bool ControlBox() const;
    void ControlBox(bool value);
    bool MaxButton() const;
    void MaxButton(bool value);
    bool MinButton() const;
    void MinButton(bool value);
    bool Moveable() const;
    void Moveable(bool value);
    bool Sizeable() const;
    void Sizeable(bool value);
    bool ShowInTaskbar() const;
    void ShowInTaskbar(bool value);
    bool Titlebar() const;
    void Titlebar(bool value);
    bool ToolWindow() const;
    void ToolWindow(bool value);
    bool TopMost() const;
    void TopMost(bool value);
    bool WhatsThisButton() const;
    void WhatsThisButton(bool value);

    std::uint32_t hWnd() const { return hWnd_; }

    void EnableMenuItem(std::uint32_t commandId, bool enabled);
    void REDRAW();
    void RemoveMenuItem(std::uint32_t commandId);
    // Throws NumberedError 6 (overflow) for a coordinate outside 16 bits.
    void ShowSysMenu(std::int32_t x, std::int32_t y);

    // Position of the command (or its grayed form) in the system menu, -1
    // when it holds neither.
    int FindMenuItem(std::uint32_t commandId) const;

    // Mouse events of the connected form.
    void Client_MouseDown(std::uint16_t button);
    void Client_MouseUp(std::uint16_t button);

private:
    StyleWindow* Window() const;
    bool StyleBit(std::uint32_t mask) const;
    bool ExStyleBit(std::uint32_t mask) const;
    void ChangeStyle(std::uint32_t mask, bool value);
    void ChangeExStyle(std::uint32_t mask, bool value);

    std::uint32_t hWnd_ = 0;
    bool autoSysMenu_ = false;
    bool autoDrag_ = false;
    StyleWindow* m_Client = nullptr;
    StyleWindow* m_MdiClient = nullptr;
};

}  // namespace hv
