// The main window's commands and check boxes, with the handlers their rows name.
#include "app/MainDesign.hpp"

#include "app/Common_MD5_View.hpp"

namespace hv::main_design {

using View = Common_MD5_View;

// CreateControls walks these rows after the check box rows, so the buttons follow the check boxes
// in tab order, and OnCommand finds a row by its id: a click on 复制 arrives as 1023, RowOf returns
// the third row and Command3_Click runs. Unlike a check box row, whose null click means toggle, a
// row here must name a click handler, since OnCommand calls it untested. A null hint needs a hover
// handler in its place. Keep the row count equal to the array's size: a missing row would still
// compile, zero-filled, and CreateControls would then go through a null member pointer.
const CommandRow kCommandRows[8] = {
    {{kCommand1, L"BUTTON", u"打开", 235, 3885, 990, 360, kButtonStyle}, &View::Command1, u"Open File", u"打开文件",
     &View::Command1_Click},
    {{kCommand2, L"BUTTON", u"批量", 2160, 3885, 990, 360, kButtonStyle}, &View::Command2, u"Open Folder",
     u"打开目录", &View::Command2_Click},
    {{kCommand3, L"BUTTON", u"复制", 4080, 3885, 990, 360, kButtonStyle}, &View::Command3, u"Copy Value",
     u"复制内容", &View::Command3_Click},
    {{kCommand4, L"BUTTON", u"清除", 6000, 3885, 990, 360, kButtonStyle}, &View::Command4, u"Clear Value",
     u"清除内容", &View::Command4_Click},
    // Close or stop: its hint follows its caption.
    {{kCommand5, L"BUTTON", kCloseCaption, 240, 4440, 990, 360, kButtonStyle}, &View::Command5, u"Close", nullptr,
     &View::Command5_Click, &View::Command5_MouseMove},
    {{kCommand6, L"BUTTON", u"比较", 2160, 4440, 990, 360, kButtonStyle}, &View::Command6, u"Comp",
     u"比较两个文件", &View::Command6_Click},
    {{kCommand7, L"BUTTON", u"更多工具", 4080, 4440, 990, 375, kButtonStyle}, &View::Command7, u"More Tools",
     u"更多实用工具", &View::Command7_Click},
    {{kCommand8, L"BUTTON", u"关于作者", 6000, 4440, 990, 375, kButtonStyle}, &View::Command8, u"About",
     u"关于作者", &View::Command8_Click},
};

// The MD5 line is always written: its box stays checked.
const CheckRow kCheckRows[6] = {
    {{kCheck1, L"BUTTON", u"MD5值.", 240, 3360, 855, 255, kCheckStyle}, &View::Check1, 1, u"显示MD5值",
     &View::Check1_Click},
    {{kCheck2, L"BUTTON", u"SHA1值.", 1260, 3360, 975, 255, kCheckStyle}, &View::Check2, 1, u"显示SHA1值"},
    {{kCheck3, L"BUTTON", u"CRC32值.", 2360, 3360, 1095, 255, kCheckStyle}, &View::Check3, 0, u"显示CRC32值"},
    {{kCheck4, L"BUTTON", u"修改时间.", 3600, 3360, 1095, 255, kCheckStyle}, &View::Check4, 1, u"显示修改时间"},
    {{kCheck5, L"BUTTON", u"文件大小.", 4820, 3360, 1095, 255, kCheckStyle}, &View::Check5, 1, u"显示文件大小"},
    {{kCheck6, L"BUTTON", u"文件版本.", 6060, 3360, 1095, 255, kCheckStyle}, &View::Check6, 0, u"显示文件版本"},
};

}  // namespace hv::main_design
