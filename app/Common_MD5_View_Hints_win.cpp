// The main window's hover hints: in a Chinese language mode each button and
// check box shows a Chinese hint once the mouse has moved over it.
#include "app/Common_MD5_View.hpp"

#include "app/MainDesign.hpp"
#include "script/Hanshift_Module.hpp"
#include "script/LanguageMode.hpp"

namespace hv {

using namespace main_design;

void Common_MD5_View::OnControlMouseMove(int id) {
    switch (id) {
        case kCommand1: Command1_MouseMove(); break;
        case kCommand2: Command2_MouseMove(); break;
        case kCommand3: Command3_MouseMove(); break;
        case kCommand4: Command4_MouseMove(); break;
        case kCommand5: Command5_MouseMove(); break;
        case kCommand6: Command6_MouseMove(); break;
        case kCommand7: Command7_MouseMove(); break;
        case kCommand8: Command8_MouseMove(); break;
        case kCheck1: Check1_MouseMove(); break;
        case kCheck2: Check2_MouseMove(); break;
        case kCheck3: Check3_MouseMove(); break;
        case kCheck4: Check4_MouseMove(); break;
        case kCheck5: Check5_MouseMove(); break;
        case kCheck6: Check6_MouseMove(); break;
        default: break;
    }
}

void Common_MD5_View::Command1_MouseMove() { ShowHint(Command1, u"打开文件"); }
void Common_MD5_View::Command2_MouseMove() { ShowHint(Command2, u"打开目录"); }
void Common_MD5_View::Command3_MouseMove() { ShowHint(Command3, u"复制内容"); }
void Common_MD5_View::Command4_MouseMove() { ShowHint(Command4, u"清除内容"); }
void Common_MD5_View::Command6_MouseMove() { ShowHint(Command6, u"比较两个文件"); }
void Common_MD5_View::Command7_MouseMove() { ShowHint(Command7, u"更多实用工具"); }
void Common_MD5_View::Command8_MouseMove() { ShowHint(Command8, u"关于作者"); }
void Common_MD5_View::Check1_MouseMove() { ShowHint(Check1, u"显示MD5值"); }
void Common_MD5_View::Check2_MouseMove() { ShowHint(Check2, u"显示SHA1值"); }
void Common_MD5_View::Check3_MouseMove() { ShowHint(Check3, u"显示CRC32值"); }
void Common_MD5_View::Check4_MouseMove() { ShowHint(Check4, u"显示修改时间"); }
void Common_MD5_View::Check5_MouseMove() { ShowHint(Check5, u"显示文件大小"); }
void Common_MD5_View::Check6_MouseMove() { ShowHint(Check6, u"显示文件版本"); }

// Close or stop: the hint follows the caption, in either script.
void Common_MD5_View::Command5_MouseMove() {
    const std::u16string closeShown = ConvertGbToBig5(kCloseCaption);
    const std::u16string stopShown = ConvertGbToBig5(kStopCaption);
    std::u16string caption = Command5.Caption();
    if (caption == closeShown || caption == kCloseCaption) ShowHint(Command5, kCloseToolTip);
    caption = Command5.Caption();
    if (caption == stopShown || caption == kStopCaption) ShowHint(Command5, kStopToolTip);
}

}  // namespace hv
