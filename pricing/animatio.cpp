// The feature animations: a list of fifteen features; the current one shows
// its first picture and its description, and the demo button (or Enter on
// the list) plays its numbered frames one second apart. The current feature,
// the list's top row and its focus stay as they were left between visits.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "delayfix.h"
#include "driver.h"
#include "ecp_func.h"
#include "fnt_func.h"
#include "mouse.h"
#include "quoved.h"
#include "resfile.h"
#include "screen.h"
#include "set_boxp.h"
#include "validkey.h"

// Runs a screen whose button group has five entries: 0 is the list itself, 1 and 2 step it up and
// down, 3 plays the frames and 4 ends the screen. animatio fills the tables, draws the page and
// loops on Buttons, while anim_button carries out the clicks and sets anim_done. A row on screen
// is current_feat minus list_top, so the old row is drawn plain before either changes and the new
// one highlighted afterwards, unless the whole list is redrawn.
int anim_button(Act_t action, btn_s* button);
void Show_Feat_Line(int on);
void do_up_feat_line();
void do_dn_feat_line();

namespace {

struct feature_anim {
    char name[50];
    // The first two characters also name the description node and the third is the frame digit:
    // "AC0.ECL" gives node AC and frames AC0, AC1 and AC2.
    char clip[12];
    int frames;
};

constexpr int num_feats = 15;
feature_anim Them[num_feats];
char* features_text[num_feats];

struct anim_literal {
    const char* name;
    const char* clip;
    int frames;
};
const anim_literal kThem[num_feats] = {
    {"Air Conditioning", "AC0.ECL", 3},
    {"Rear Window Defroster", "DF0.ECL", 3},
    {"Remote Keyless Entry", "KE0.ECL", 2},
    {"Seating Arrangments for Quiltra/Pellagon", "SA0.ECL", 5},
    {"5 mph Bumpers", "BU0.ECL", 3},
    {"Power Moonroof", "MR0.ECL", 3},
    {"Power Driver's Seat", "RS0.ECL", 2},
    {"Power Point Plug", "PL0.ECL", 3},
    {"Rear Wiper/Washer", "WI0.ECL", 3},
    {"ABS Brakes", "AB0.ECL", 3},
    {"Heated Mirrors", "HM0.ECL", 3},
    {"Tinted Windows", "TI0.ECL", 2},
    {"Airbags", "BA0.ECL", 4},
    {"Safety Belt Height Adjuster", "SB0.ECL", 2},
    {"Voice Activated Cellular Phone", "SO0.ECL", 2},
};

// One row fewer than there are features, so list_top is only ever 0 or 1; current_feat stays
// between list_top and list_top + 13.
constexpr int kListRows = 14;
// The list's rows, which its highlight bar covers one at a time.
constexpr int kListX = 26, kListY = 47;
constexpr int kFrameX = 428, kFrameY = 39;

int anim_done = 0;
int current_feat = 0; // kept between visits
int list_top = 0;     // kept between visits
// Nothing here assigns it: frame gets its address, and the keys 172 and 173 move the list only
// while it is 1.
int list_flag = 0;    // kept between visits

// A key's position here is the index that anim_button works with, so kAnimPics and anim_btns must
// keep the same order.
constexpr int kAnimKeys[5] = {1001, 1002, 1003, 196, 207};
struct anim_pic {
    const char* normal;
    const char* highlight;
    int x, y; // -1: the picture's own position
};
const anim_pic kAnimPics[5] = {{nullptr, nullptr, -1, -1},
                               {"up2.ecl", "up2r.ecl", 383, 42},
                               {"dn2.ecl", "dn2r.ecl", 383, 251},
                               {"demo.ecl", "demor.ecl", -1, -1},
                               {"ok4.ecl", "ok4r.ecl", 540, 424}};
// The inner braces hold the left, right, up, down, tab and back-tab targets. Tab goes from the
// list to 3, then 4, then back to 0; buttons 1 and 2 lead back to the list.
btn_s anim_btns[5] = {
    {B_STD, B_NORMAL, 1001, 1001, 1001, nullptr, anim_button, {4, 3, -2, -2, 3, 4}},
    {B_STD, B_NORMAL, 1002, 1002, 1002, nullptr, anim_button, {0, 0, -2, -2, 0, 0}},
    {B_STD, B_NORMAL, 1003, 1003, 1003, nullptr, anim_button, {0, 0, -2, -2, 0, 0}},
    {B_STD, B_NORMAL, 196, 196, 196, nullptr, anim_button, {0, 4, -2, -2, 4, 0}},
    {B_STD, B_NORMAL, 207, 207, 207, nullptr, anim_button, {3, 0, -2, -2, 0, 3}},
};
BtnGrp_s anim_group = {5, nullptr, anim_btns, 0};

void fill_them() {
    for (int i = 0; i < num_feats; ++i) {
        std::snprintf(Them[i].name, sizeof Them[i].name, "%s", kThem[i].name);
        std::snprintf(Them[i].clip, sizeof Them[i].clip, "%s", kThem[i].clip);
        Them[i].frames = kThem[i].frames;
        // Points into Them rather than copying, so the names must stay in place while the list is
        // shown.
        features_text[i] = Them[i].name;
    }
}

void list_frame(int on) {
    frame(20, 38, 346, 254, on, &list_flag);
}

void show_list() {
    DispInfo("ANIMF.ECL", "Animation Features setup", features_text, list_top, kListRows,
             num_feats - 1, kListX, kListY);
    if (list_flag == 1) list_frame(1);
}

void show_button(int i, bool highlight) {
    const anim_pic& p = kAnimPics[i];
    const char* name = highlight ? p.highlight : p.normal;
    if (name == nullptr) return;
    if (p.x < 0)
        show_pic(name);
    else
        show_pic_at(name, p.x, p.y);
}

void put_frame(const char* name) {
    ecp_head_type* clip = ecp_load(name);
    if (clip == nullptr) return;
    ecp_put_xy(kFrameX, kFrameY, clip);
    ecp_kill(clip);
}

// Frame k of a feature: its clip name with the third character the digit k.
void play_feature() {
    const feature_anim& f = Them[current_feat];
    // Below ten the frame number stays a single digit. Feature 3 waits twice per frame, so its
    // five frames SA0 to SA4 take about ten seconds.
    for (int k = 0; k < f.frames && k < 10; ++k) {
        char name[sizeof f.clip];
        std::memcpy(name, f.clip, sizeof name);
        name[2] = static_cast<char>('0' + k);
        put_frame(name);
        delay(1000);
        if (current_feat == 3) delay(1000);
    }
}

void click_list() {
    int x = 0, y = 0;
    pd_read(&x, &y);
    // A click at y = 100 gives (100 - 47) / 17 = 3, which is feature 4 when list_top is 1. The
    // bound below drops clicks under the last filled row.
    const int row = (y - kListY) / 17;
    if (row >= 0 && row < std::min(kListRows, num_feats - list_top)) {
        Show_Feat_Line(0);
        current_feat = list_top + row;
        Show_Feat_Line(1);
    }
}

} // namespace

void Show_Feat_Line(int on) {
    const int y = kListY + font_pitch() * (current_feat - list_top);
    highlight_row(23, y, 340, kListX, Them[current_feat].name, on == 1);
    // Drawing the row plain ends here; picture and description change only for the newly current
    // feature.
    if (on != 1) return;
    put_frame(Them[current_feat].clip);
    // The description node sets its own font; the list's rows keep theirs.
    const int saved_font = glob_fnt_ctrl.handle;
    const int saved_color = glob_fnt_ctrl.color;
    set_box_pel(21, 311, 602, 105, 0);
    const std::string node(Them[current_feat].clip, 2);
    do_node(node.c_str());
    set_fnt(saved_font);
    glob_fnt_ctrl.color = saved_color;
}

void do_up_feat_line() {
    if (current_feat == 0) return;
    // At the top row the window moves along, and show_list draws the rows afresh, so the old one
    // needs no separate call to make it plain.
    if (current_feat == list_top) {
        --current_feat;
        list_top = current_feat;
        show_list();
    } else {
        Show_Feat_Line(0);
        --current_feat;
    }
    Show_Feat_Line(1);
}

void do_dn_feat_line() {
    if (current_feat == num_feats - 1) return;
    // From feature 13 with list_top 0, current_feat becomes 14 and list_top 1; elsewhere only the
    // bar moves.
    if (current_feat == list_top + kListRows - 1) {
        ++current_feat;
        ++list_top;
        show_list();
    } else {
        Show_Feat_Line(0);
        ++current_feat;
    }
    Show_Feat_Line(1);
}

int anim_button(Act_t action, btn_s* button) {
    const int i = button_index(kAnimKeys, 5, button);
    if (i < 0) return button->id;
    switch (action) {
    case B_DESELECT:
    case B_INIT:
        if (i == 0)
            list_frame(0);
        else
            show_button(i, false);
        break;
    case B_TOUCH:
    case B_KBD:
    case B_INITSELECT:
        if (i == 0)
            list_frame(1);
        else
            show_button(i, true);
        break;
    case B_CLICK:
    case B_CR:
        if (i == 0)
            list_frame(1);
        else
            show_button(i, true);
        // A click on the list picks a row, while Enter there plays the current feature; the demo
        // button plays for both.
        if (i == 0 && action == B_CLICK) {
            click_list();
        } else if (i == 0 || i == 3) {
            play_feature();
        } else if (i == 1) {
            do_up_feat_line();
            list_frame(1);
        } else if (i == 2) {
            do_dn_feat_line();
            list_frame(1);
        } else {
            anim_done = 1;
        }
        if (i == 0)
            list_frame(1);
        else
            show_button(i, true);
        break;
    default:
        break;
    }
    return button->id;
}

int animatio(int) {
    // Still 1 from an earlier visit, which would skip the loop.
    anim_done = 0;
    fill_them();
    delete_tp_list();
    set_screen_keys({196, 207, 200});
    four_part_wipe("feats3");
    do_node("Animation box");
    Buttons(B_INITALL, nullptr, &anim_group);
    do_node("Animation tp");
    set_tp_on_rects(5, kAnimKeys, 0);
    show_list();
    Show_Feat_Line(1);
    int result = 0;
    while (!anim_done) {
        // anim_button sets anim_done during this call; the value of the last call becomes the
        // screen's result.
        result = Buttons(B_PROCESS, GetValid, &anim_group);
        if (result == 172) {
            show_pic_at("dn2.ecl", 383, 251);
            if (list_flag == 1) do_up_feat_line();
        } else if (result == 173) {
            show_pic_at("up2.ecl", 383, 42);
            if (list_flag == 1) do_dn_feat_line();
        }
    }
    Buttons(B_TERMALL, nullptr, &anim_group);
    lastNode = 7;
    return result;
}
