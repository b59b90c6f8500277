#pragma once
// The design values of the main window's controls (twips).
#include <windows.h>

#include "runtime/Controls_win.hpp"
#include "textbox/ReportTextBox_win.hpp"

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

inline const ControlDesign kCheckDesigns[] = {
    {kCheck1, L"BUTTON", u"MD5值.", 240, 3360, 855, 255, kCheckStyle},
    {kCheck2, L"BUTTON", u"SHA1值.", 1260, 3360, 975, 255, kCheckStyle},
    {kCheck3, L"BUTTON", u"CRC32值.", 2360, 3360, 1095, 255, kCheckStyle},
    {kCheck4, L"BUTTON", u"修改时间.", 3600, 3360, 1095, 255, kCheckStyle},
    {kCheck5, L"BUTTON", u"文件大小.", 4820, 3360, 1095, 255, kCheckStyle},
    {kCheck6, L"BUTTON", u"文件版本.", 6060, 3360, 1095, 255, kCheckStyle},
};
inline constexpr std::int16_t kCheckInitial[] = {1, 1, 0, 1, 1, 0};

struct CommandDesign {
    ControlDesign control;
    const char16_t* toolTip;  // the form's own hover text
};

inline const CommandDesign kCommandDesigns[] = {
    {{kCommand1, L"BUTTON", u"打开", 235, 3885, 990, 360, kButtonStyle}, u"Open File"},
    {{kCommand2, L"BUTTON", u"批量", 2160, 3885, 990, 360, kButtonStyle}, u"Open Folder"},
    {{kCommand3, L"BUTTON", u"复制", 4080, 3885, 990, 360, kButtonStyle}, u"Copy Value"},
    {{kCommand4, L"BUTTON", u"清除", 6000, 3885, 990, 360, kButtonStyle}, u"Clear Value"},
    {{kCommand5, L"BUTTON", u"关闭", 240, 4440, 990, 360, kButtonStyle}, u"Close"},
    {{kCommand6, L"BUTTON", u"比较", 2160, 4440, 990, 360, kButtonStyle}, u"Comp"},
    {{kCommand7, L"BUTTON", u"更多工具", 4080, 4440, 990, 375, kButtonStyle}, u"More Tools"},
    {{kCommand8, L"BUTTON", u"关于作者", 6000, 4440, 990, 375, kButtonStyle}, u"About"},
};

inline const ControlDesign kImageDesigns[] = {
    {kImage1, L"STATIC", u"", 360, 3720, 240, 240, SS_ICON | SS_CENTERIMAGE},
    {kImage2, L"STATIC", u"", 600, 3720, 480, 480, SS_ICON | SS_CENTERIMAGE},
    {kImage3, L"STATIC", u"", 960, 3720, 240, 240, SS_ICON | SS_CENTERIMAGE},
    {kImage4, L"STATIC", u"", 1200, 3720, 255, 255, SS_ICON | SS_CENTERIMAGE},
};

inline constexpr char16_t kOpenFilter[] = u"Exe File (*.exe;*.dll;*.ocx)|*.exe;*.dll;*.ocx|File (*.*)|*.*";

// Command5's captions and hover texts when idle and while a folder report runs.
inline constexpr char16_t kCloseCaption[] = u"关闭";
inline constexpr char16_t kCloseToolTip[] = u"关闭退出";
inline constexpr char16_t kStopCaption[] = u"结束";
inline constexpr char16_t kStopToolTip[] = u"结束运行";
inline constexpr char16_t kFolderPrompt[] = u"请选中文件夹,然后确定.";

}  // namespace hv::main_design
