#pragma once
// Our small control layer: child windows created from design values in twips,
// with the properties the forms use (Caption, Enabled, Visible, Value, Text,
// ToolTipText). Each control is a thin handle over a real Win32 control.
#include <windows.h>

#include <cstdint>
#include <string>

namespace hv {

class ToolTips;

// The whole text of a window (its caption, or an edit control's content).
std::u16string WindowText(HWND hwnd);

struct ControlDesign {
    int id;
    const wchar_t* windowClass;
    std::u16string caption;
    int left, top, width, height;  // twips
    DWORD style;
    DWORD exStyle = 0;
};

// A form's window: its class, its title and its design size (twips), as
// created, centred on the screen.
struct FormDesign {
    const wchar_t* className;
    const char16_t* caption;
    int widthTwips, heightTwips;
    DWORD style;
    DWORD exStyle = 0;
};

class Control {
public:
    // Creates the control as a child of `parent`, placed with `twipsPerPixel`.
    bool Create(HWND parent, const ControlDesign& design, int twipsPerPixel, HFONT font);

    HWND Hwnd() const { return hwnd_; }
    int Id() const { return id_; }

    std::u16string Caption() const;
    void SetCaption(const std::u16string& caption);
    bool Enabled() const;
    void SetEnabled(bool enabled);
    bool Visible() const;
    void SetVisible(bool visible);

    // The hover text; empty shows none.
    const std::u16string& ToolTipText() const { return toolTip_; }
    void SetToolTipText(const std::u16string& text);
    void AttachToolTips(ToolTips* tips) { tips_ = tips; }

protected:
    HWND hwnd_ = nullptr;
    int id_ = 0;
    std::u16string toolTip_;
    ToolTips* tips_ = nullptr;
};

// A check box whose Value is 0 unchecked, 1 checked or 2 greyed. Clicks switch
// between unchecked and checked; greyed is set only by the program.
class CheckBox : public Control {
public:
    std::int16_t Value() const;
    void SetValue(std::int16_t value);
    // What a click does to the state.
    void Toggle() { SetValue(Value() == 1 ? 0 : 1); }
};

// A multi-line edit box that holds any amount of text: a ReportTextBox
// window, which answers the system edit box's messages.
class TextBox : public Control {
public:
    bool Create(HWND parent, const ControlDesign& design, int twipsPerPixel, HFONT font);

    std::u16string Text() const;
    void SetText(const std::u16string& text);
    std::size_t TextLength() const;
    // Puts `text` after whatever the box holds, at a cost in proportion to
    // `text` alone: the end is selected and the selection replaced.
    void Append(const std::u16string& text);
    // Caret at the end, nothing selected; scrolls to the last line.
    void MoveCaretToEnd();
    void SelectAll();
};

// One tooltip control per form, holding the hover text of its controls.
class ToolTips {
public:
    bool Create(HWND owner);
    void Add(Control& control);
    void Update(const Control& control);
    HWND Hwnd() const { return hwnd_; }

private:
    HWND owner_ = nullptr;
    HWND hwnd_ = nullptr;
};

// Holds back the redraw of a window while it lives (LockWindowUpdate).
class WindowUpdateLock {
public:
    explicit WindowUpdateLock(HWND hwnd) : locked_(::LockWindowUpdate(hwnd) != FALSE) {}
    ~WindowUpdateLock() {
        if (locked_) ::LockWindowUpdate(nullptr);
    }
    WindowUpdateLock(const WindowUpdateLock&) = delete;
    WindowUpdateLock& operator=(const WindowUpdateLock&) = delete;

private:
    bool locked_;
};

// The design font: Tahoma 8.25 points at the screen's resolution.
HFONT CreateDesignFont();

// The design font's size in a face that holds Chinese glyphs itself
// (Simplified, or Traditional when `traditional`), for a box that shows
// mostly Chinese text: every line the box lays out in the design font sends
// the text layout looking for another font for each Chinese run, which under
// Wine costs more than digesting a small file. Null when the system has no
// such face; the design font then serves.
HFONT CreateChineseTextFont(bool traditional);

}  // namespace hv
