#pragma once
// Common_About_Form: the more-tools window. It presents the maker's toolbox
// with the author's credits and links, wears the skinned frame, and shows the
// main window again however it is closed.
#include <windows.h>

#include <functional>
#include <string>

#include "runtime/Controls_win.hpp"
#include "runtime/Window_win.hpp"
#include "skin/Skin_Border.hpp"
#include "skin/Skin_Caption.hpp"

namespace hv {

class Common_About_Form : public BaseWindow<Common_About_Form> {
public:
    static constexpr const wchar_t* kClassName = L"Hashvane.Common_About_Form";
    static constexpr int kHeldWidthTwips = 6500;
    static constexpr int kHeldHeightTwips = 4290;

    // `mainWindow` comes back when this window closes.
    explicit Common_About_Form(HWND mainWindow);
    ~Common_About_Form() override;

    bool Create();
    LRESULT HandleMessage(UINT msg, WPARAM wp, LPARAM lp);

    Skin_Caption Skin_Caption1;
    Skin_Border Skin_Border1, Skin_Border2, Skin_Border3;
    Control Frame1, Label1, Label2, Label3, Label4, Label5, Label6, CodeUsedGIF2, Picture1;
    Control Command1, Command2, Command3;
    CheckBox Check100;
    Control Image1, Image2, Image3, Image4;
    std::u16string SkinPath;
    bool SkinApplied() const { return skinApplied_; }
    bool Highlighted(int label) const { return highlighted_[label - 1]; }

    void Command1_Click();
    void Command2_Click();
    void Command3_Click();
    void Label_Click(int label);
    void Label4_Click();
    void Check100_Click();

    // The outside: starting programs, the mail handler, the move loop.
    std::function<bool(const std::u16string& application, const std::u16string& commandLine)> Launch;
    std::function<void(const std::u16string& link)> OpenMail;
    std::function<void(HWND)> StartWindowDrag;
    // Today's date, for the suggestion mail.
    std::function<SYSTEMTIME()> Today;

private:
    ParentBackground background_;  // from the skin, once its bar has drawn
    static LRESULT CALLBACK LabelProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp, UINT_PTR id, DWORD_PTR self);
    bool CreateControls();
    void Form_Load();
    void Form_Resize();
    void Form_QueryUnload();
    void ApplySkin();
    void LayoutFrame();
    void OpenLink(const std::u16string& address, bool twoBlanks = true);
    void Highlight(int label, bool on);
    void ResetLabels();
    void ButtonHint(Control& button, const std::u16string& hint);
    void PaintToolbox(HDC dc, const RECT& area);

    HWND main_;
    HFONT font_ = nullptr;
    HFONT boldFont_ = nullptr;
    HICON icon_ = nullptr;
    ToolTips tips_;
    bool skinApplied_ = false;
    bool highlighted_[6] = {};
    bool skipNextUp_ = false;  // the release that ends a double-click is no click
};

}  // namespace hv
