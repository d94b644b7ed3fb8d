// The profile page: nine facts about the current model line.
#include "profile.h"

#include <algorithm>
#include <cstring>

#include "clip13.h"
#include "fnt_func.h"
#include "getkey.h"
#include "gfx13.h"
#include "resfile.h"
#include "screens.h"
#include "vakoglim.h"
#include "validkey.h"
#include "vdb.h"

namespace {

// Draws a panel with a column of labels and a column of values for the current vehicle.
// write_lines does both, moving the shared cursor in glob_fnt_ctrl, so each do_node call must come
// just before its column.
constexpr int kProfileLines = 9;
constexpr int kTextColour = 255;

void write_lines(char** list, int count, bool cut) {
    for (int i = 0; i < count; ++i) {
        fnt_ctrl_stru& g = glob_fnt_ctrl;
        if (list != nullptr && list[i] != nullptr) {
            std::string text = list[i];
            if (cut) text = profile_value_cut(text);
            fnt_disp_str(g.cpx, g.cpy, kTextColour, text.c_str(), 0);
        }
        // The cursor moves on even for a missing entry, which keeps labels and values level.
        g.cpy += 2 * font_height();
        g.cpx = g.lmarg;
    }
}

} // namespace

std::string profile_value_cut(const std::string& value) {
    if (value.size() <= kProfileValueMax) return value;
    std::string text = value.substr(0, kProfileValueMax);
    // Stops at 1, since a cut at a leading blank would leave nothing. A last blank at index 38
    // keeps 38 characters.
    for (size_t i = kProfileValueMax - 1; i >= 1; --i)
        if (text[i] == ' ') return text.substr(0, i);
    return text;
}

int profile_screen(int) {
    char** labels = get_profile_labels();
    char** values = get_profile_data(cur_vehicle);
    const int count = std::max(0, Num_Profile_Lines);
    // At most nine lines are drawn, but the arrays are freed by their full count.
    const int shown = std::min(kProfileLines, count);
    show_and_free("basegry.ecl");
    show_ui_node("profile_ui");
    fnt_pos_table[0] = {0, 0};
    fnt_pos_table[1] = {320, 240};
    static const int whole_screen[] = {KEY_ESC};
    delete_tp_list();
    set_tp_on_rects(1, whole_screen, 0);
    draw_panel(5, 27, 310, 131, kPanelColour);
    do_node("profile_heading");
    write_lines(labels, shown, false);
    do_node("profile");
    write_lines(values, shown, true);
    kill_char_array(&labels, count);
    kill_char_array(&values, count);
    get_valid();
    return get_valid();
}
