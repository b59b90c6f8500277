#pragma once
// Common_About_Form: the more-tools window. It presents the maker's toolbox
// with the author's credits and links, wears the skinned frame, and shows the
// main window again however it is closed.
#include <windows.h>

#include <functional>
#include <optional>
#include <string>

#include "runtime/Controls_win.hpp"
#include "skin/SkinnedForm_win.hpp"

namespace hv {

class Common_About_Form : public SkinnedForm<Common_About_Form> {
public:
    // `mainWindow` comes back when this window closes.
    explicit Common_About_Form(HWND mainWindow);

    bool Create();
    // Shows the window in front, with the focus on its control.
    void Show();
    LRESULT HandleMessage(UINT msg, WPARAM wp, LPARAM lp);

    Control Frame1, Label1, Label2, Label3, Label4, Label5, Label6, CodeUsedGIF2, Picture1;
    Control Command1, Command2, Command3;
    CheckBox Check100;
    Control Image1, Image2, Image3, Image4;
    bool Highlighted(int label) const { return highlighted_[label - 1]; }

    void Command1_Click();
    void Command2_Click();
    void Command3_Click();
    void Label_Click(int label);
    void Label4_Click();
    void Check100_Click();

    // The outside: starting programs, the mail handler (the move loop is the form's).
    std::function<bool(const std::u16string& application, const std::u16string& commandLine)> Launch;
    std::function<void(const std::u16string& link)> OpenMail;
    // Today's date, for the suggestion mail.
    std::function<SYSTEMTIME()> Today;

private:
    friend class SkinnedForm<Common_About_Form>;
    bool CreateControls();
    void Form_Load();
    std::optional<LRESULT> ControlMessage(HWND control, int id, UINT msg, WPARAM wp, LPARAM lp);
    void Form_Resize();
    void Form_QueryUnload();
    void ApplySkin();
    LRESULT LabelColour(HWND label, HDC dc) const;
    void OpenLink(const std::u16string& address, bool twoBlanks = true);
    void Highlight(int label, bool on);
    void ResetLabels();
    void OnActivate(bool active);
    void RestoreFocus();
    LRESULT DefaultCommand() const;
    void NextControl(WPARAM to, bool isControl);
    void PaintToolbox(HDC dc, const RECT& area);

    HWND main_;
    ScopedFont boldFont_;
    HICON icon_ = nullptr;  // Image3's picture and the window's small icon
    bool highlighted_[6] = {};
    bool skipNextUp_ = false;  // the release that ends a double-click is no click
    HWND lastFocus_ = nullptr;  // the control that had the focus when the window went to the back
};

}  // namespace hv
