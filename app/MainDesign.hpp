#pragma once
// The design values of the main window's controls (twips).
#include <windows.h>

#include <cstddef>
#include <cstdint>

#include "runtime/Controls_win.hpp"
#include "textbox/ReportTextBox_win.hpp"

namespace hv {
class Common_MD5_View;
}

namespace hv::main_design {

inline constexpr char16_t kCaption[] = u"Hashvane2012";
// No frame of its own; the system menu only serves the taskbar button.
inline constexpr FormDesign kForm{L"Hashvane.Common_MD5_View", kCaption, 7380, 5085,
                                  WS_POPUP | WS_CLIPCHILDREN | WS_SYSMENU, WS_EX_APPWINDOW};
inline constexpr int kSkinnedWidthTwips = 7370, kSkinnedHeightTwips = 5065;
// The caption bar's style: its maximise button is drawn but never maximises.
inline constexpr std::int32_t kCaptionStyle = 3;

enum Id : int {
    kText1 = 1001,
    kCheck1 = 1011, kCheck2, kCheck3, kCheck4, kCheck5, kCheck6,
    kCommand1 = 1021, kCommand2, kCommand3, kCommand4, kCommand5, kCommand6, kCommand7, kCommand8,
    kImage1 = 1031, kImage2, kImage3, kImage4,
    kSkinCaption1 = 1041, kSkinBorder1, kSkinBorder2, kSkinBorder3,
};

// Icon resources of the program.
inline constexpr int kIconMain = 1;    // the window icon, Image2's picture
inline constexpr int kIconImage1 = 2;
inline constexpr int kIconImage3 = 3;

inline constexpr DWORD kCheckStyle = BS_3STATE | WS_TABSTOP;
inline constexpr DWORD kButtonStyle = BS_PUSHBUTTON | WS_TABSTOP;

inline const ControlDesign kText1Design{kText1, kReportTextBoxClass, u"", 200, 600, 6975, 2535,
                                        ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN | ES_NOHIDESEL | WS_VSCROLL |
                                            WS_TABSTOP,
                                        WS_EX_CLIENTEDGE};

// The commands and check boxes, one row each in designer order (the order
// they are created in, and so their tab order). A row says where the control
// stands and what it says, what hovering over it shows and what a click on
// it runs. The rows point at the form's handlers, so they are defined beside
// the form (MainDesign_win.cpp); the hints are shown in a Chinese language
// mode only.
struct CommandRow {
    ControlDesign control;
    Control Common_MD5_View::*command;
    const char16_t* toolTip;  // the form's own hover text
    const char16_t* hint;     // null: `hover` chooses it
    void (Common_MD5_View::*click)();
    void (Common_MD5_View::*hover)() = nullptr;
};

struct CheckRow {
    ControlDesign control;
    CheckBox Common_MD5_View::*check;
    std::int16_t initial;
    const char16_t* hint;
    void (Common_MD5_View::*click)() = nullptr;  // null: a click toggles the box
};

extern const CommandRow kCommandRows[8];
extern const CheckRow kCheckRows[6];

// The row of the control `id`, or null.
template <class Row, std::size_t N>
const Row* RowOf(const Row (&rows)[N], int id) {
    for (const Row& row : rows)
        if (row.control.id == id) return &row;
    return nullptr;
}

inline const ControlDesign kImageDesigns[] = {
    {kImage1, L"STATIC", u"", 360, 3720, 240, 240, SS_ICON | SS_CENTERIMAGE},
    {kImage2, L"STATIC", u"", 600, 3720, 480, 480, SS_ICON | SS_CENTERIMAGE},
    {kImage3, L"STATIC", u"", 960, 3720, 240, 240, SS_ICON | SS_CENTERIMAGE},
    // Image4 overlaps the corner of 打开, which lies above it: it never paints over it.
    {kImage4, L"STATIC", u"", 1200, 3720, 255, 255, SS_ICON | SS_CENTERIMAGE | WS_CLIPSIBLINGS},
};

inline constexpr char16_t kOpenFilter[] = u"Exe File (*.exe;*.dll;*.ocx)|*.exe;*.dll;*.ocx|File (*.*)|*.*";

// Command5's captions and hover texts when idle and while a folder report runs.
inline constexpr char16_t kCloseCaption[] = u"关闭";
inline constexpr char16_t kCloseToolTip[] = u"关闭退出";
inline constexpr char16_t kStopCaption[] = u"结束";
inline constexpr char16_t kStopToolTip[] = u"结束运行";
inline constexpr char16_t kFolderPrompt[] = u"请选中文件夹,然后确定.";

}  // namespace hv::main_design
