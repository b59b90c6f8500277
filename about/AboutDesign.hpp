#pragma once
// The design values of the more-tools window and its controls (twips).
#include <windows.h>

#include <string>

#include "runtime/Controls_win.hpp"
#include "shell/Settings.hpp"

namespace hv::about_design {

enum Id : int {
    kSkinCaption1 = 2001, kSkinBorder1, kSkinBorder2, kSkinBorder3,
    kFrame1 = 2011, kLabel1, kLabel2, kLabel3, kLabel4, kLabel5, kLabel6, kCodeUsedGIF2, kPicture1,
    kCommand1 = 2031, kCommand2, kCommand3, kCheck100, kImage1, kImage2, kImage3, kImage4,
};

// No frame and no taskbar button of its own.
inline constexpr FormDesign kForm{L"Hashvane.Common_About_Form", u"Oakhollow", 6495, 4245,
                                  WS_POPUP | WS_CLIPCHILDREN, WS_EX_TOOLWINDOW};
inline constexpr int kSkinnedWidthTwips = 6540, kSkinnedHeightTwips = 4755;
// Every resize ends at this size.
inline constexpr int kHeldWidthTwips = 6500, kHeldHeightTwips = 4290;
// The caption bar's style: the close button alone is drawn.
inline constexpr std::int32_t kCaptionStyle = 0;
inline constexpr int kIconImage3 = 3;

inline constexpr DWORD kButtonStyle = BS_PUSHBUTTON | WS_TABSTOP;
inline constexpr DWORD kLabelStyle = SS_LEFT | SS_NOTIFY;
// A label that opens a link is a tab stop, so the keyboard reaches it too.
inline constexpr DWORD kLinkLabelStyle = kLabelStyle | WS_TABSTOP;
// The frame's children are placed in the form, at the frame's own offset.
inline constexpr int kFrameLeft = 180, kFrameTop = 420;

// A frame without caption: a sunken panel under the labels and pictures
// (which stand above it); the mouse passes through it to the window.
inline const ControlDesign kFrame1Design{kFrame1, L"STATIC", u"", kFrameLeft, kFrameTop, 6135, 3015,
                                         SS_LEFT | WS_CLIPSIBLINGS, WS_EX_STATICEDGE};

// Labels size themselves to their text at load; the width here is the design's.
inline const ControlDesign kLabelDesigns[] = {
    {kLabel1, L"STATIC", u"Oakhollow2013 V12.6", kFrameLeft + 165, kFrameTop + 240, 3800, 255, kLinkLabelStyle},
    {kLabel2, L"STATIC", std::u16string(u"作者: ") + settings::kAuthorName, kFrameLeft + 160, kFrameTop + 600, 3800,
     255, kLinkLabelStyle},
    {kLabel3, L"STATIC", settings::kRightsNotice, kFrameLeft + 165, kFrameTop + 960, 3800, 255, kLabelStyle},
    {kLabel4, L"STATIC", std::u16string(u"Email: ") + settings::kAuthorMail, kFrameLeft + 160, kFrameTop + 1320, 3800,
     255, kLinkLabelStyle},
    {kLabel5, L"STATIC", u"一键下载 Oakhollow.", kFrameLeft + 240, kFrameTop + 1920, 3800, 255,
     kLinkLabelStyle},
    {kLabel6, L"STATIC", u"Hashvane只是Oakhollow2013的一个组件.", kFrameLeft + 240, kFrameTop + 2400, 3800, 255,
     kLabelStyle},
};

// The toolbox's picture (drawn by the form) and the picture box beside it;
// at load the picture moves to the box's place. The picture's caption is
// never drawn: it is what a screen reader says of it.
inline const ControlDesign kCodeUsedGIF2Design{kCodeUsedGIF2, L"STATIC", u"工具箱", kFrameLeft + 4155, kFrameTop + 240,
                                               1635, 1935, SS_OWNERDRAW};
inline const ControlDesign kPicture1Design{kPicture1, L"STATIC", u"", kFrameLeft + 4320, kFrameTop + 240, 1695, 1935,
                                           SS_LEFT};

struct CommandDesign {
    ControlDesign control;
    const char16_t* hint;  // shown on hover in a Chinese language mode
};

// In the order they stand: Command1, Command3, Command2.
inline const CommandDesign kCommandDesigns[] = {
    {{kCommand1, L"BUTTON", u"官方网站", 360, 3660, 990, 360, kButtonStyle}, u"官方网站"},
    {{kCommand3, L"BUTTON", u"工具箱", 2780, 3660, 990, 360, kButtonStyle}, u"下载工具箱"},
    {{kCommand2, L"BUTTON", u"返回", 5160, 3660, 990, 360, kButtonStyle}, u"返回主窗体"},
};

inline const ControlDesign kCheck100Design{kCheck100, L"BUTTON", u"", 4320, 3720, 255, 255, BS_AUTOCHECKBOX};
inline constexpr char16_t kCheck100ToolTip[] = u"Used For Close Me";

inline const ControlDesign kImageDesigns[] = {
    {kImage1, L"STATIC", u"", 1440, 3480, 240, 240, SS_ICON},
    {kImage2, L"STATIC", u"", 1680, 3480, 480, 480, SS_ICON},
    {kImage3, L"STATIC", u"", 2040, 3480, 240, 240, SS_ICON},
    {kImage4, L"STATIC", u"", 2280, 3480, 255, 255, SS_ICON},
};

}  // namespace hv::about_design
