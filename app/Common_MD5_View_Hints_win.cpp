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

// Close or stop: the hint says what the caption says, and both follow the
// window's state.
void Common_MD5_View::Command5_MouseMove() { ShowHint(Command5, command5ShowsStop_ ? kStopToolTip : kCloseToolTip); }

}  // namespace hv
