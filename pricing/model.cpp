// Model selection: an upper list of model lines and a lower list of the
// highlighted line's models, with the car picture, name and logo of the line
// under the cursor. OK commits the choice; Cancel restores the vehicle chosen
// before.
#include "model.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "button.h"
#include "cmdproc.h"
#include "driver.h"
#include "getkey.h"
#include "mainmenu.h"
#include "mouse.h"
#include "pc/pc.h"
#include "quoved.h"
#include "resfile.h"
#include "screen.h"
#include "validkey.h"

namespace {

// Button indices 0 to 5 are picture buttons; 6 and 7 are the upper and lower list areas, which
// have a focus frame and no picture. The picture tables, model_keys, model_buttons and the cases
// of click_action share this numbering, so a change of order must be made in all of them.
constexpr int kButtons = 8;
constexpr int kUpperRows = 6;
constexpr int kLowerRows = 5;
// Used only to turn a pointer position into a row. The bars are placed by font_pitch(), so a click
// lands on the row drawn there only while that pitch is 17.
constexpr int kTouchRow = 17;

const char* const normal_pics[kButtons] = {"ok.ecl",  "cancel.ecl", "up1.ecl", "dn1.ecl",
                                           "up2.ecl", "dn2.ecl",    nullptr,   nullptr};
const char* const high_pics[kButtons] = {"okr.ecl",  "cancelr.ecl", "up1r.ecl", "dn1r.ecl",
                                         "up2r.ecl", "dn2r.ecl",    nullptr,    nullptr};

const int model_keys[kButtons] = {KEY_ALT_O, KEY_ALT_C, 1003, 1004, 1005, 1006, 1007, 1008};

int model_button(Act_t action, btn_s* button);

btn_s make_button(int key, int8_t l, int8_t r, int8_t u, int8_t d, int8_t tab, int8_t back) {
    return btn_s{B_STD, B_NORMAL, key, 0, key, nullptr, model_button, {l, r, u, d, tab, back}};
}

// The direction numbers are indices into this same array: from OK, right leads to 1 (Cancel) and
// left to 7 (the lower list).
btn_s model_buttons[kButtons] = {
    make_button(KEY_ALT_O, 7, 1, 0, 0, 1, 7), make_button(KEY_ALT_C, 0, 6, 0, 6, 6, 0),
    make_button(1003, 0, 0, -2, -2, 7, 1),    make_button(1004, 0, 0, -2, -2, 7, 1),
    make_button(1005, 0, 0, -2, -2, 0, 6),    make_button(1006, 0, 0, -2, -2, 0, 6),
    make_button(1007, 1, 7, -2, -2, 7, 1),    make_button(1008, 6, 0, -2, -2, 0, 6),
};

BtnGrp_s model_group = {kButtons, nullptr, model_buttons, 0};

// Index of the entry shown in a list's first row. The cursor stays between this and this plus the
// row count less one, because a bar's height on the screen is computed from the difference.
int upper_top = 0;
int lower_top = 0;
int model_done = 0;

// The flag handed over with each frame is the one model() tests to decide which list the arrow
// keys move.
void upper_frame(int on) {
    frame(151, 171, 423, 116, on, &model_upper_flag);
}
void lower_frame(int on) {
    frame(153, 323, 420, 95, on, &model_lower_flag);
}

// The lists' rows start where their highlight bars do, so that a bar covers
// its own row whole and no other: six rows of the upper list and five of the
// lower fit inside their focus frames.
constexpr int kListX = 158, kUpperY = 179, kLowerY = 330;

void draw_upper_list() {
    DispInfo("MODELU.ECL", "ModelU setup", model_line_text, upper_top, kUpperRows, num_modline - 1,
             kListX, kUpperY);
}

void draw_lower_list() {
    if (num_models == 0) return;
    DispInfo("MODELL.ECL", "ModelL setup", model_text, lower_top, kLowerRows, num_models - 1,
             kListX, kLowerY);
}

bool line_valid(int i) {
    return i >= 0 && i < num_modline;
}

// Must run before refresh_car_name_and_clip() on a change of line: Show_Model_Line compares the
// old and new names to decide whether the logo needs drawing.
void remember_old_name() {
    OLD_CAR_NAME = CAR_NAME;
    old_car_name_set = true;
}

// num_models is the length passed for all three arrays, so it is zeroed last. The null pointers
// make a second call harmless.
void free_model_lists() {
    if (model_names) kill_char_array(&model_names, num_models);
    if (model_prices) kill_char_array(&model_prices, num_models);
    if (model_text) kill_char_array(&model_text, num_models);
    model_names = model_prices = model_text = nullptr;
    num_models = 0;
}

void cancel_action();

void ok_action() {
    // A line without models has nothing to commit: OK acts as Cancel.
    if (num_models == 0) {
        cancel_action();
        return;
    }
    if (num_models > 0 && model_prices && MODEL >= 0 && MODEL < num_models) {
        std::snprintf(glob_info.msrp_text, sizeof glob_info.msrp_text, "%.9s",
                      model_prices[MODEL] ? model_prices[MODEL] : "");
        // convert_MSRP() reads msrp_text, so the text has to be stored first. "20,995" becomes
        // 20995; a price shown as " n/a" yields 0.
        glob_info.msrp = convert_MSRP();
    }
    // Compared with the values model() saved on entry, so choosing the same vehicle again counts
    // as no change and leaves the package alone.
    model_changed = MODEL_LINE != model_line || MODEL != smodel ? 1 : 0;
    if (model_changed == 1) package_update();
    model_done = 1;
}

// The saved indices go back first, since the name refresh and get_model_text() work from them. The
// reload is needed because browsing has replaced the model lists with those of another line.
void cancel_action() {
    MODEL_LINE = model_line;
    MODEL = smodel;
    refresh_car_name_and_clip();
    model_changed = 0;
    model_done = 1;
    get_model_text();
}

// Row under the mouse pointer in a list whose rows start at `top_y`.
int pointer_row(int top_y) {
    int x = 0, y = 0;
    pd_read(&x, &y);
    // With top_y 179, y 200 gives 21 / 17 = row 1. A pointer up to 16 pixels above the list still
    // gives row 0; from 17 above, the result is negative and the callers ignore it.
    return (y - top_y) / kTouchRow; // rounds toward zero
}

void pick_line_under_pointer() {
    const int row = pointer_row(kUpperY);
    // The second limit covers a list shorter than its window: with four lines and upper_top 0,
    // rows 4 and 5 are ignored.
    if (row < 0 || row >= std::min(kUpperRows, num_modline - upper_top)) return;
    // The old bar is cleared while MODEL_LINE still points at it; afterwards its position would be
    // lost.
    Show_Model_Line(0);
    remember_old_name();
    MODEL_LINE = upper_top + row;
    refresh_car_name_and_clip();
    Show_Model_Line(1);
    redraw_lower_window();
}

void pick_model_under_pointer() {
    const int row = pointer_row(kLowerY);
    if (row < 0 || row >= std::min(kLowerRows, num_models - lower_top)) return;
    Show_Model(0);
    MODEL = lower_top + row;
    Show_Model(1);
}

void click_action(int i) {
    switch (i) {
    case 0:
        ok_action();
        break;
    case 1:
        cancel_action();
        break;
    case 2:
    case 3:
        if (i == 2)
            do_up_model_line();
        else
            do_dn_model_line();
        // Focus follows the arrow button's list, so the Up and Down keys then move the same list.
        upper_frame(1);
        lower_frame(0);
        break;
    case 4:
    case 5:
        if (i == 4)
            do_up_models();
        else
            do_dn_models();
        lower_frame(1);
        upper_frame(0);
        break;
    // model_button has already framed the clicked list, so only the other frame is taken away
    // here.
    case 6:
        lower_frame(0);
        pick_line_under_pointer();
        break;
    case 7:
        upper_frame(0);
        pick_model_under_pointer();
        break;
    default:
        break;
    }
}

int model_button(Act_t action, btn_s* button) {
    const int i = button_index(model_keys, kButtons, button);
    if (i < 0) return button->id;
    switch (action) {
    case B_DESELECT:
    case B_INIT:
        if (i < 6)
            show_pic(normal_pics[i]);
        else if (i == 6)
            upper_frame(0);
        else
            lower_frame(0);
        break;
    case B_TOUCH:
    case B_KBD:
    case B_INITSELECT:
        if (i < 6) {
            show_pic(high_pics[i]);
            if (model_upper_flag == 1) upper_frame(0);
            if (model_lower_flag == 1) lower_frame(0);
        } else if (i == 6) {
            lower_frame(0);
            upper_frame(1);
        } else {
            upper_frame(0);
            lower_frame(1);
        }
        break;
    case B_CLICK:
    case B_CR:
        if (i < 6)
            show_pic(high_pics[i]);
        else if (i == 6)
            upper_frame(1);
        else
            lower_frame(1);
        click_action(i);
        break;
    default:
        break;
    }
    return button->id;
}

} // namespace

// Any value of `on` but 1 just redraws the row without its bar; 1 also updates the picture, name
// and logo, so CAR_NAME and CAR_CLIP must be refreshed beforehand.
void Show_Model_Line(int on) {
    if (!line_valid(MODEL_LINE) || !model_line_text) return;
    do_node("ModelU setup");
    const int y = kUpperY + font_pitch() * (MODEL_LINE - upper_top);
    highlight_row(155, y, 413, kListX, model_line_text[MODEL_LINE], on == 1);
    if (on != 1) return;
    show_pic("nameback.ecl");
    do_node("Car Name");
    draw_car_name(CAR_NAME.c_str());
    do_node("ModelU setup");
    show_car_clip(CAR_CLIP.c_str());
    // draw_logo picks by first letter alone, so moving between lines with the same initial skips
    // it.
    if (!old_car_name_set || OLD_CAR_NAME.empty() || CAR_NAME.empty() ||
        OLD_CAR_NAME[0] != CAR_NAME[0])
        draw_logo(CAR_NAME.c_str());
}

void Show_Model(int on) {
    if (num_models == 0 || !model_text || MODEL < 0 || MODEL >= num_models) return;
    do_node("ModelL setup");
    const int y = kLowerY + font_pitch() * (MODEL - lower_top);
    highlight_row(156, y, 413, kListX, model_text[MODEL], on == 1);
}

void do_up_model_line() {
    if (MODEL_LINE <= 0) return;
    // At the window's first row the list scrolls by one and is redrawn whole, which also wipes the
    // old bar; elsewhere only the two rows concerned are redrawn.
    if (MODEL_LINE == upper_top) {
        remember_old_name();
        --MODEL_LINE;
        upper_top = MODEL_LINE;
        refresh_car_name_and_clip();
        draw_upper_list();
    } else {
        Show_Model_Line(0);
        remember_old_name();
        --MODEL_LINE;
        refresh_car_name_and_clip();
    }
    Show_Model_Line(1);
    redraw_lower_window();
}

void do_dn_model_line() {
    if (MODEL_LINE >= num_modline - 1) return;
    if (MODEL_LINE == upper_top + kUpperRows - 1) {
        remember_old_name();
        ++MODEL_LINE;
        ++upper_top;
        refresh_car_name_and_clip();
        draw_upper_list();
    } else {
        Show_Model_Line(0);
        remember_old_name();
        ++MODEL_LINE;
        refresh_car_name_and_clip();
    }
    Show_Model_Line(1);
    redraw_lower_window();
}

void do_up_models() {
    if (MODEL <= 0 || num_models == 0) return;
    if (MODEL == lower_top) {
        --MODEL;
        lower_top = MODEL;
        draw_lower_list();
    } else {
        Show_Model(0);
        --MODEL;
    }
    Show_Model(1);
}

void do_dn_models() {
    // Also covers an empty list: MODEL 0 is not below -1, so nothing moves.
    if (MODEL >= num_models - 1) return;
    if (MODEL == lower_top + kLowerRows - 1) {
        ++MODEL;
        ++lower_top;
        draw_lower_list();
    } else {
        Show_Model(0);
        ++MODEL;
    }
    Show_Model(1);
}

// Every change of line comes through here and puts the model cursor back on the first model. The
// lists are loaded first because the drawing uses their new count and text.
void redraw_lower_window() {
    get_model_text();
    MODEL = 0;
    lower_top = 0;
    // Also for a line without models: the list picture clears the old rows.
    DispInfo("MODELL.ECL", "ModelL setup", model_text, lower_top, kLowerRows, num_models - 1,
             kListX, kLowerY);
    Show_Model(1);
}

// Loads the models of MODEL_LINE and returns 1, or returns 0 with the lists empty. The old lists
// are freed in either case.
int get_model_text() {
    free_model_lists();
    int n = 0;
    char** names = get_model_strs(MODEL_LINE, 0, &n);
    if (!names) return 0;
    int count = 0;
    char** prices = get_model_price_strs(MODEL_LINE, 0, &count);
    if (!prices) {
        kill_char_array(&names, n);
        return 0;
    }
    // Names and prices are paired by index, so unequal counts reject both. Until the globals take
    // them over below, the two arrays belong to this function and each failing path must free
    // them.
    if (count != n) {
        kill_char_array(&names, n);
        kill_char_array(&prices, count);
        return 0;
    }
    model_names = names;
    model_prices = prices;
    num_models = n;
    model_text = vdb::new_char_array(n);
    for (int i = 0; i < n; ++i) {
        // A price starting with five blanks is replaced in the price array itself, not just in the
        // displayed row, so ok_action sees " n/a" too.
        if (prices[i] && std::strlen(prices[i]) >= 5 && std::strncmp(prices[i], "     ", 5) == 0) {
            std::free(prices[i]);
            prices[i] = vdb::new_c_string(" n/a");
        }
        const std::string row =
            pc::format("%s \\x506\\%s", names[i] ? names[i] : "", prices[i] ? prices[i] : "");
        model_text[i] = vdb::new_c_string(row);
    }
    return 1;
}

int model(int) {
    upper_top = std::max(MODEL_LINE - 5, 0);
    lower_top = std::max(MODEL - 4, 0);
    model_done = 0;
    // Saved before any browsing; cancel_action restores these and ok_action compares against them.
    model_line = MODEL_LINE;
    smodel = MODEL;
    delete_tp_list();
    show_pic("bb1.ecl");
    set_screen_keys({KEY_ESC, KEY_ALT_O, KEY_ALT_C});
    show_pic("MODEL1.ECL");
    Buttons(B_INITALL, nullptr, &model_group);
    do_node("Model tp");
    set_tp_on_rects(kButtons, model_keys, 0);
    draw_upper_list();
    Show_Model_Line(1);
    if (num_models != 0) {
        draw_lower_list();
        Show_Model(1);
    }
    int result = 0;
    // OK and Cancel set model_done from within the button callback while Buttons() runs; Esc
    // arrives as a result and is cancelled here.
    while (!model_done) {
        result = Buttons(B_PROCESS, GetValid, &model_group);
        if (result == KEY_ESC) {
            cancel_action();
        } else if (result == KEY_UP) {
            if (model_upper_flag == 1) do_up_model_line();
            if (model_lower_flag == 1) do_up_models();
        } else if (result == KEY_DOWN) {
            if (model_upper_flag == 1) do_dn_model_line();
            if (model_lower_flag == 1) do_dn_models();
        }
    }
    Buttons(B_TERMALL, nullptr, &model_group);
    // Together with model_changed 1 this makes the main menu's compute_summary() load the new
    // vehicle's price defaults. After a cancel model_changed is 0, so the existing figures stay.
    lastNode = 3;
    return result;
}
