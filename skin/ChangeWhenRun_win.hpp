#pragma once
// A real top-level window as seen by ChangeWhenRun: its style words through
// GetWindowLongW/SetWindowLongW, its own system menu, and its client mouse
// events forwarded to the instance it is connected to.
#include <windows.h>

#include "skin/ChangeWhenRun.hpp"

namespace hv {

class Win32StyleWindow : public StyleWindow {
public:
    Win32StyleWindow(HWND hwnd, Kind kind);
    ~Win32StyleWindow() override;
    Win32StyleWindow(const Win32StyleWindow&) = delete;
    Win32StyleWindow& operator=(const Win32StyleWindow&) = delete;

    // Hands the window's client mouse presses to `owner` for as long as this
    // window is its client; nullptr stops it.
    void ForwardMouseTo(ChangeWhenRun* owner);

    HWND Hwnd() const { return hwnd_; }

    Kind FormKind() const override { return kind_; }
    std::uint32_t Handle() const override;
    std::uint32_t Style() const override;
    void SetStyle(std::uint32_t style) override;
    std::uint32_t ExStyle() const override;
    void SetExStyle(std::uint32_t exStyle) override;
    std::vector<SysMenuItem> MenuItems() const override;
    void RemoveMenuItemAt(int position) override;
    void SetMenuItemAt(int position, std::uint32_t id, bool enabled) override;
    void RedrawFrame() override;
    void SetTopMost(bool topMost) override;
    void LockDrawing(bool lock) override;
    void Hide() override;
    void ShowNormal() override;
    void CursorPos(std::int32_t& x, std::int32_t& y) const override;
    // Both enter the window manager's modal loops (menu tracking, moving).
    void ShowSystemMenu(std::int16_t x, std::int16_t y) override;
    void StartMove() override;

private:
    static LRESULT CALLBACK MouseProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp, UINT_PTR id, DWORD_PTR data);

    HWND hwnd_;
    Kind kind_;
    ChangeWhenRun* owner_ = nullptr;
};

}  // namespace hv
