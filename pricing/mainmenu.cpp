// The main menu: the chosen vehicle with its picture, logo, name and model,
// the price and payment summary, and the nine buttons that open the other
// screens (redrawing the menu when they return) or hand over to the launcher.
#include "mainmenu.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "button.h"
#include "cmdproc.h"
#include "commas.h"
#include "delay.h"
#include "driver.h"
#include "ecp_func.h"
#include "ega_util.h"
#include "fnt_func.h"
#include "fnt_para.h"
#include "getkey.h"
#include "pc/pc.h"
#include "quoved.h"
#include "resfile.h"
#include "screen.h"
#include "token.h"
#include "validkey.h"
#include "vmode.h"

namespace {

// Three parallel tables drive the screen: position i in menu_pics, mainmenu_keys and
// mainmenu_buttons means the same button. mainmenu_setup sets the keys, paints through
// first_picture, initialises the buttons and places the touch rectangles; mainmenu then processes
// the group until it reports a non-zero result. A click runs the chosen screen inside the button
// callback and then calls mainmenu_setup again, while the entry without a screen ends the process.
// The money figures pass through glob_info: compute_summary writes them there and draw_summary
// reads them back.
constexpr int kButtons = 9;
constexpr int kCarWidth = 278;

struct menu_entry {
    const char* normal;
    const char* highlight;
    const char* pressed;
    screen_func screen; // null: hand-over to the launcher
};

const menu_entry menu_pics[kButtons] = {
    {"bb1.ecl", "br1.ecl", "bh1.ecl", model},
    {"bb2.ecl", "br2.ecl", "bh2.ecl", profile},
    {"bb3.ecl", "br3.ecl", "bh3.ecl", specs},
    {"bb4.ecl", "br4.ecl", "bh4.ecl", features},
    {"bb5.ecl", "br5.ecl", "bh5.ecl", options},
    {"bb6.ecl", "br6.ecl", "bh6.ecl", lease_bu},
    {"help.ecl", "helpr.ecl", "helpr.ecl", help},
    {"print.ecl", "printr.ecl", "printr.ecl", print},
    {"mmenu.ecl", "mmenur.ecl", "mmenur.ecl", nullptr},
};

const int mainmenu_keys[kButtons] = {KEY_ALT_M, KEY_ALT_P, KEY_ALT_S, KEY_ALT_F, KEY_ALT_O,
                                     KEY_ALT_L, KEY_ALT_H, KEY_ALT_T, KEY_ESC};

int mainmenu_button(Act_t action, btn_s* button);

// The six numbers are indices into the button array, naming where the focus goes on left, right,
// up, down, tab and back-tab.
btn_s make_button(int key, int8_t l, int8_t r, int8_t u, int8_t d, int8_t tab, int8_t back) {
    return btn_s{B_STD, B_NORMAL, key, 0, key, nullptr, mainmenu_button, {l, r, u, d, tab, back}};
}

// The arrow keys run in two separate rings, 0 to 5 and 6 to 8, while tab walks through all nine.
// From button 5, for example, right leads back to 0 but tab goes on to 6.
btn_s mainmenu_buttons[kButtons] = {
    make_button(KEY_ALT_M, 5, 1, 5, 1, 1, 8), make_button(KEY_ALT_P, 0, 2, 0, 2, 2, 0),
    make_button(KEY_ALT_S, 1, 3, 1, 3, 3, 1), make_button(KEY_ALT_F, 2, 4, 2, 4, 4, 2),
    make_button(KEY_ALT_O, 3, 5, 3, 5, 5, 3), make_button(KEY_ALT_L, 4, 0, 4, 0, 6, 4),
    make_button(KEY_ALT_H, 8, 7, 8, 7, 7, 5), make_button(KEY_ALT_T, 6, 8, 6, 8, 8, 6),
    make_button(KEY_ESC, 7, 6, 7, 6, 0, 7),
};

BtnGrp_s mainmenu_group = {kButtons, nullptr, mainmenu_buttons, 0};

void disp_text(int x, int y, int color, const std::string& s) {
    fnt_disp_para(x, y, color, s.c_str(), static_cast<int>(s.size()),
                  static_cast<unsigned>(glob_fnt_ctrl.options));
}

// A formatted summary figure with thousands commas, drawn in colour 14.
void disp_figure(int x, int y, const char* fmt, double v) {
    char plain[64];
    std::snprintf(plain, sizeof plain, fmt, v);
    // The output has 100 bytes more than the input, matching the 100 passed to insert_commas; keep
    // the two in step.
    char out[64 + 100];
    insert_commas(out, plain, 100);
    disp_text(x, y, 14, out);
}

void disp_term(int x, int y, int months) {
    char plain[32];
    std::snprintf(plain, sizeof plain, "%2d", months);
    char out[32 + 100];
    insert_commas(out, plain, 100);
    disp_text(x, y, 14, out);
}

// The options total, whose dollar sign (in the labels' font 4, at x 528 as
// the other rows have theirs) the menu draws itself: a credit is written as a
// price list writes it, "-$175", its signs just left of the digits.
void disp_options_total(double v) {
    constexpr int kDollarX = 528, kFigureX = 540, kY = 240;
    char plain[64];
    std::snprintf(plain, sizeof plain, "%7.0f", v < 0 ? -v : v);
    char out[64 + 100];
    insert_commas(out, plain, 100);
    const std::string digits = out;
    // A drawn blank moves the pen by the word space alone.
    const size_t blanks = std::min(digits.find_first_not_of(' '), digits.size());
    const int space = glob_fnt_ctrl.font ? glob_fnt_ctrl.font->space_size : 0;
    const int digits_x = kFigureX + static_cast<int>(blanks) * space;
    disp_text(kFigureX, kY, 14, digits);
    set_fnt(4);
    if (v < 0) {
        disp_text(digits_x - fnt_str_len("-$") - 1, kY, 14, "-$");
    } else {
        disp_text(kDollarX, kY, 14, "$");
    }
    set_fnt(0);
}

// The additional charges, with their cents when they have them, and their
// dollar sign (drawn as the options row draws its own). A text of seven
// characters or less stands where the other figures stand; a wider one (with
// cents from 1,000 on) ends where a seven-character figure ends, and its
// dollar sign moves left with it, a blank's width clear of the digits.
void disp_charges(double v) {
    constexpr int kDollarX = 528, kFigureX = 540, kY = 260, kCells = 7;
    const std::string text = cents_text(v, 0);
    const int space = glob_fnt_ctrl.font ? glob_fnt_ctrl.font->space_size : 0;
    int x = kFigureX;
    // A drawn blank moves the pen by the word space alone: a figure such as
    // " 20,995" ends a blank and its digits right of the column's start.
    if (text.size() > kCells) x += space + fnt_str_len("99,999") - fnt_str_len(text.c_str());
    disp_text(x, kY, 14, text);
    set_fnt(4);
    disp_text(x == kFigureX ? kDollarX : x - (kFigureX - kDollarX) - space, kY, 14, "$");
    set_fnt(0);
}

void draw_summary() {
    price_record& g = glob_info;
    font_init(0);
    if (glob_fnt_ctrl.font) glob_fnt_ctrl.font->space_size = 9;
    disp_text(540, 199, 14, price_to_buf(static_cast<float>(g.msrp), 0, 0));
    disp_text(470, 220, 14, g.package_name);
    disp_text(540, 220, 14, price_to_buf(static_cast<float>(g.package_price), 0, 1));
    disp_options_total(g.options_total);
    disp_charges(g.addl_charges);
    disp_figure(280, 280, "%-7.2f", g.tax_rate);
    disp_figure(540, 280, "%7.0f", g.sales_tax);
    disp_figure(540, 300, "%7.0f", g.down_payment);
    disp_figure(540, 340, "%7.0f", g.total);
    disp_term(187, 380, g.lease_term);
    disp_figure(540, 380, "%7.0f", g.lease_payment);
    disp_term(187, 400, g.purchase_term);
    disp_figure(540, 400, "%7.0f", g.loan_payment);
}

void compute_summary() {
    price_record& g = glob_info;
    // model leaves lastNode at 3, so the defaults are applied on coming back from a changed
    // vehicle. This must precede the sums below, because they read the same record.
    if (model_changed == 1 && lastNode == 3) set_price_defaults(g);
    // A package price below 0 counts as 0 and cannot lower the base.
    const double p = g.package_price > 0 ? g.package_price : 0;
    const double base = g.msrp + p + g.options_total + g.addl_charges;
    vCalcPayments(base, g.down_payment, g.tax_rate, &g.sales_tax, g.loan_rate, g.purchase_term,
                  &g.loan_payment, g.lease_term, &g.lease_payment, &g.calc_extra);
    // Needs the sales tax that vCalcPayments has just stored. With a base of 20000, tax of 1200
    // and 3000 down, the total is 18200.
    g.total = base + g.sales_tax - g.down_payment;
}

// Must not return: the caller's next step is to call e.screen, which is null for this entry.
[[noreturn]] void hand_over_to_launcher() {
    vmode(0);
    pc::exec("vako.exe", {}, false);
    pc::exit(0);
}

int mainmenu_button(Act_t action, btn_s* button) {
    const int i = button_index(mainmenu_keys, kButtons, button);
    if (i < 0) return 0;
    const menu_entry& e = menu_pics[i];
    switch (action) {
    case B_DESELECT:
    case B_INIT:
        show_pic(e.normal);
        break;
    case B_TOUCH:
    case B_KBD:
    case B_INITSELECT:
        show_pic(e.highlight);
        break;
    case B_CLICK:
    case B_CR:
        show_pic(e.pressed);
        // Keeps the pressed picture in view for a moment before another screen covers it.
        keydelay(200);
        if (!e.screen) hand_over_to_launcher();
        e.screen(0);
        // The screen just left may have set its own keys and touch rectangles, as model and
        // options do, so redrawing the picture alone would leave the menu with the wrong input.
        mainmenu_setup();
        break;
    default:
        break;
    }
    return 0;
}

} // namespace

// strtod stops at a comma, so "24,500" would give 24; with the commas erased it gives 24500. Text
// without a leading number gives 0.
double convert_MSRP() {
    std::string text = glob_info.msrp_text;
    std::erase(text, ',');
    return std::strtod(text.c_str(), nullptr);
}

void draw_car_name(const char* name) {
    const std::string s = name ? name : "";
    const size_t blank = s.find(' ');
    const std::string make = s.substr(0, blank);
    const std::string rest = blank == std::string::npos ? "" : s.substr(blank + 1);
    disp_text(178, 35, 15, make);
    // A long model-line name goes into the next smaller of the disk's fonts
    // 1 to 4 until it fits the name panel (x 168 to 328).
    constexpr int kNameX = 178, kNameRight = 322;
    const int font = glob_fnt_ctrl.handle;
    int smaller = font;
    while (smaller >= 1 && smaller < 4 && kNameX + fnt_str_len(rest.c_str()) > kNameRight &&
           set_fnt(smaller + 1) >= 0)
        ++smaller;
    disp_text(kNameX, 55, 11, rest);
    if (smaller != font) set_fnt(font);
}

void draw_logo(const char* name) {
    const char* logo = nullptr;
    switch (name ? name[0] : '\0') {
    case 'V':
        logo = "logov.ecl";
        break;
    case 'C':
        logo = "logoc.ecl";
        break;
    case 'S':
        logo = "logos.ecl";
        break;
    default:
        return; // no picture for another make
    }
    // A picture that cannot be loaded is skipped; a loaded one belongs to this function and is
    // released after drawing.
    ecp_head_type* clip = ecp_load(logo);
    if (!clip) return;
    ecp_put_xy(0, 0, clip);
    ecp_kill(clip);
}

void show_car_clip(const char* name) {
    ecp_head_type* clip = ecp_load(name);
    if (!clip) return;
    // The position is written into the loaded picture itself, so it has to be set before
    // show_effect draws it.
    clip->y = 13;
    clip->x = 344;
    // Cropped to the frame; never wider than the picture itself.
    clip->width = static_cast<uint16_t>(std::min<int>(kCarWidth, clip->width));
    show_effect(clip, 0, 9);
    ecp_kill(clip);
}

// Paints from back to front: the wipe and boxes come first, then the pictures and text that lie on
// them.
void first_picture() {
    four_part_wipe("main1");
    do_node("Car box");
    show_car_clip(CAR_CLIP.c_str());
    show_pic("nameback.ecl");
    do_node("Car Name");
    draw_car_name(CAR_NAME.c_str());
    draw_logo(CAR_NAME.c_str());
    do_node("MM_TextSetup");
    do_node("MM_VarSetup");
    disp_text(190, 155, 14, CAR_NAME);
    // get_model_text can leave the lists empty, so the pointer and the range are checked before
    // indexing, and the name is then drawn blank.
    const char* mname =
        num_models > 0 && model_names && MODEL >= 0 && MODEL < num_models ? model_names[MODEL] : "";
    disp_text(190, 175, 14, mname ? mname : "");
    compute_summary();
    draw_summary();
}

void mainmenu_setup() {
    set_screen_keys({KEY_ALT_M, KEY_ALT_P, KEY_ALT_S, KEY_ALT_F, KEY_ALT_O, KEY_ALT_L, KEY_ALT_H,
                     KEY_ALT_T, KEY_ESC});
    // Comes before first_picture, which draws from CAR_NAME and CAR_CLIP.
    refresh_car_name_and_clip();
    first_picture();
    delete_tp_list();
    Buttons(B_INITALL, nullptr, &mainmenu_group);
    do_node("MM tp");
    set_tp_on_rects(kButtons, mainmenu_keys, 0);
}

int mainmenu(int) {
    mainmenu_setup();
    while (Buttons(B_PROCESS, GetValid, &mainmenu_group) == 0) {
    }
    return 0;
}
