// The main window's hover hints: in a Chinese language mode each button and
// check box shows a Chinese hint once the mouse has moved over it.
#include "app/Common_MD5_View.hpp"
#include "app/MainDesign.hpp"
#include "script/Hanshift_Module.hpp"
#include "script/LanguageMode.hpp"

namespace hv {

using namespace main_design;

// Each row's hint, unless the row's own handler chooses it.
void Common_MD5_View::OnControlMouseMove(int id) {
    if (const CommandRow* command = RowOf(kCommandRows, id)) {
        if (command->hover)
            (this->*command->hover)();
        else
            ShowHint(this->*command->command, command->hint);
    } else if (const CheckRow* check = RowOf(kCheckRows, id)) {
        ShowHint(this->*check->check, check->hint);
    }
}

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
