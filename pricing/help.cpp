// The help screen: the resource file's help texts and one OK button; any key
// that ends its one button loop leaves it.
#include "driver.h"
#include "quoved.h"
#include "resfile.h"
#include "screen.h"
#include "validkey.h"

int help_button(Act_t action, btn_s* button);

namespace {

int help_done = 0;
constexpr int kHelpKeys[1] = {27};
btn_s help_btns[1] = {
    {B_STD, B_NORMAL, 27, 0, 27, nullptr, help_button, {1, 1, 1, 1, 1, 1}},
};
BtnGrp_s help_group = {1, nullptr, help_btns, 0};

} // namespace

int help_button(Act_t action, btn_s*) {
    switch (action) {
    case B_DESELECT:
    case B_INIT:
        show_pic_at("ok2.ecl", 536, 435);
        break;
    case B_TOUCH:
    case B_KBD:
    case B_INITSELECT:
        show_pic_at("ok2r.ecl", 536, 435);
        break;
    case B_CLICK:
    case B_CR:
        show_pic_at("ok2r.ecl", 536, 435);
        help_done = 1;
        break;
    default:
        break;
    }
    return 1;
}

int help(int) {
    help_done = 0;
    delete_tp_list();
    show_pic("help.ecl");
    set_screen_keys({207, 27});
    show_pic("helpback.ecl");
    do_node("Help box");
    do_node("Help title");
    do_node("Help text");
    do_node("Help tp");
    set_tp_on_rects(1, kHelpKeys, 0);
    Buttons(B_INITALL, nullptr, &help_group);
    // Esc, Enter or a click reach the button; Alt-O comes back as the result.
    Buttons(B_PROCESS, GetValid, &help_group);
    help_done = 1;
    Buttons(B_TERMALL, nullptr, &help_group);
    lastNode = 14;
    return help_done;
}
