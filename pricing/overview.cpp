// The overview of leasing and buying, opened from the lease/buy calculator,
// with a button to the comparison picture; after the comparison it closes too.
#include "driver.h"
#include "quoved.h"
#include "resfile.h"
#include "screen.h"
#include "validkey.h"

int overview_button(Act_t action, btn_s* button);

namespace {

int overview_done = 0;
// The position of a key here is the index overview_button works with: 0 leaves the page, 1 opens
// the comparison first. Keep the order in step with overview_btns and show_button.
constexpr int kOverviewKeys[2] = {27, 195};
btn_s overview_btns[2] = {
    {B_STD, B_NORMAL, 27, 0, 27, nullptr, overview_button, {1, 1, 1, 1, 1, 1}},
    {B_STD, B_NORMAL, 195, 0, 195, nullptr, overview_button, {0, 0, 0, 0, 0, 0}},
};
BtnGrp_s overview_group = {2, nullptr, overview_btns, 0};

void show_button(int i, bool highlight) {
    if (i == 0)
        show_pic_at(highlight ? "ok5r.ecl" : "ok5.ecl", 545, 432);
    else
        show_pic(highlight ? "comparer.ecl" : "compare.ecl");
}

} // namespace

int overview_button(Act_t action, btn_s* button) {
    const int i = button_index(kOverviewKeys, 2, button);
    if (i < 0) return 1;
    switch (action) {
    case B_DESELECT:
    case B_INIT:
        show_button(i, false);
        break;
    case B_TOUCH:
    case B_KBD:
    case B_INITSELECT:
        show_button(i, true);
        break;
    case B_CLICK:
    case B_CR:
        show_button(i, true);
        // The comparison runs to its end inside this call, and only then is the done flag set, so
        // both buttons finish the loop in overview.
        if (i == 1) compare(0);
        overview_done = 1;
        break;
    default:
        break;
    }
    return 1;
}

int overview(int) {
    // The flag keeps its 1 from the previous visit; without this reset the loop below would end
    // before taking a key.
    overview_done = 0;
    delete_tp_list();
    set_screen_keys({207, 195, 27});
    four_part_wipe("lease3b");
    do_node("Overview tp");
    set_tp_on_rects(2, kOverviewKeys, 0);
    Buttons(B_INITALL, nullptr, &overview_group);
    // Key 207 belongs to no button of this group, so it is caught here as a second way out.
    while (!overview_done)
        if (Buttons(B_PROCESS, GetValid, &overview_group) == 207) overview_done = 1;
    Buttons(B_TERMALL, nullptr, &overview_group);
    lastNode = 12;
    return overview_done;
}
