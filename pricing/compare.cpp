// The comparison picture of leasing and buying; any key that ends its one
// button loop leaves it.
#include "button.h"
#include "driver.h"
#include "quoved.h"
#include "resfile.h"
#include "screen.h"
#include "validkey.h"

int compare_button(Act_t action, btn_s* button);

namespace {

int compare_done = 0;
constexpr int kCompareKeys[1] = {27};
btn_s compare_btns[1] = {
    {B_STD, B_NORMAL, 27, 0, 27, nullptr, compare_button, {1, 1, 1, 1, 1, 1}},
};
BtnGrp_s compare_group = {1, nullptr, compare_btns, 0};

} // namespace

int compare_button(Act_t action, btn_s*) {
    switch (action) {
    case B_DESELECT:
    case B_INIT:
        show_pic_at("ok5.ecl", 544, 425);
        break;
    case B_TOUCH:
    case B_KBD:
    case B_INITSELECT:
        show_pic_at("ok5r.ecl", 544, 425);
        break;
    case B_CLICK:
    case B_CR:
        show_pic_at("ok5r.ecl", 544, 425);
        compare_done = 1;
        break;
    default:
        break;
    }
    return 1;
}

int compare(int) {
    compare_done = 0;
    delete_tp_list();
    set_screen_keys({207, 27});
    four_part_wipe("lease4");
    do_node("Overview tp");
    set_tp_on_rects(1, kCompareKeys, 0);
    Buttons(B_INITALL, nullptr, &compare_group);
    // Esc, Enter or a click reach the button; Alt-O comes back as the result:
    // either way the loop's end is the screen's end.
    Buttons(B_PROCESS, GetValid, &compare_group);
    compare_done = 1;
    Buttons(B_TERMALL, nullptr, &compare_group);
    lastNode = 13;
    return compare_done;
}
