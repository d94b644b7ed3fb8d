// The additional charges screen: six amounts in data-entry fields and their
// sum, which OK hands back to the lease/buy calculator through trans_info as
// its additional charges. The amounts are the program's NEW (being edited) and
// OLD (last committed by the calculator); Cancel puts NEW back from OLD.
//
// No unchecked amount reaches the sum: Esc inside a field puts back the amount
// the field had when its edit began, and OK checks all six once more.
#include "detail.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "commas.h"
#include "driver.h"
#include "entry_screen.h"
#include "fld_draw.h"
#include "fldedit.h"
#include "fnt_func.h"
#include "fnt_para.h"
#include "getkey.h"
#include "lease_bu.h"
#include "mouse.h"
#include "quoved.h"
#include "resfile.h"
#include "screen.h"
#include "set_boxp.h"
#include "validkey.h"

namespace {

constexpr int kButtonCount = 8;
constexpr int kFieldCount = 6;
constexpr int kFirstField = 2; // buttons 2..7 are the fields 0..5

price_record detail_work{};

// The black well under the sum ends where the amounts' wells end and is as
// wide as theirs, widened (leftwards, up to the dollar sign) to the widest
// sum drawn in this visit, so that a long sum leaves no ink when a shorter
// follows.
constexpr int kSumRight = 378 - 4 + 9 * 9 + 8;
constexpr int kSumLeftmost = 370;
constexpr int kSumWell = 9 * 9 + 8;
int sum_well = kSumWell;

const int detail_keys[kButtonCount] = {KEY_ALT_O, KEY_ESC, 1003, 1004, 1005, 1006, 1007, 1008};

field make_field(int k) {
    const int up = k == 0 ? 5 : k - 1;
    const int down = k == 5 ? 0 : k + 1;
    // Room for an amount up to 99,999.99 with its comma.
    return field{.len = 9,
                 .col = 378,
                 .row = 142 + 25 * k,
                 .print = 1,
                 .normal_attr = 1,
                 .highlight_attr = 8,
                 .skip_list = nullptr,
                 .type = FE_FLOAT,
                 .enter_func = nullptr,
                 .exit_func = detail_field_check,
                 .float_precision = 2,
                 .font_num = 0,
                 .address = &NEW[k],
                 .rt_arrow_dest = FLD_WITHIN,
                 .left_arrow_dest = FLD_WITHIN,
                 .up_arrow_dest = up,
                 .down_arrow_dest = down,
                 .tab_dest = down,
                 .backtab_dest = up,
                 .cr_dest = down,
                 .options = 0};
}

field detail_fields[kFieldCount + 1] = {
    make_field(0), make_field(1), make_field(2),      make_field(3),
    make_field(4), make_field(5), entry_fields_end(),
};

btn_s make_button(int key, int8_t l, int8_t r, int8_t u, int8_t d, int8_t tab, int8_t back) {
    return btn_s{B_STD, B_NORMAL, key, 0, key, nullptr, detail_button, {l, r, u, d, tab, back}};
}

btn_s detail_buttons[kButtonCount] = {
    make_button(KEY_ALT_O, 7, 1, 7, 1, 1, 7), make_button(KEY_ESC, 0, 2, 0, 2, 2, 0),
    make_button(1003, 1, 3, 1, 3, 3, 1),      make_button(1004, 2, 4, 2, 4, 4, 2),
    make_button(1005, 3, 5, 3, 5, 5, 3),      make_button(1006, 4, 6, 4, 6, 6, 4),
    make_button(1007, 5, 7, 5, 7, 7, 5),      make_button(1008, 6, 0, 6, 0, 0, 6),
};

// Every visit starts from this record: the focus on the first amount.
const BtnGrp_s detail_group = {kButtonCount, &detail_buttons[kFirstField], detail_buttons, 0};

const char* const kNormalPics[2] = {"ok5.ecl", "cancel4.ecl"};
const char* const kHighPics[2] = {"ok5r.ecl", "cancel4r.ecl"};

void save_edit(int field);
void restore_edit(int field);
void after_edit();
void command(int index);

// The buttons, fields and state of the screen; its index and exit key are
// kept from one visit to the next.
entry_screen detail_screen = {detail_fields, detail_keys, kButtonCount, kFirstField, kNormalPics,
                              kHighPics,     save_edit,   restore_edit, after_edit,  command};

void cancel() {
    std::memcpy(NEW, OLD, sizeof NEW);
    detail_screen.done = 1;
}

void ok_pressed() {
    for (int k = 0; k < kFieldCount; ++k) {
        char text[64];
        std::snprintf(text, sizeof text, "%.6f", static_cast<double>(NEW[k]));
        if (!detail_amount_ok(text, glob_info.msrp)) {
            DialogBox("inv_addlch");
            return;
        }
    }
    trans_info = detail_work;
    detail_screen.done = 1;
}

// An edit that an Esc ends unchecked puts back the amount the field had when
// the edit began.
float before_edit = 0;

void save_edit(int k) {
    before_edit = NEW[k];
}

void restore_edit(int k) {
    NEW[k] = before_edit;
}

void after_edit() {
    detail_total(1);
}

void command(int index) {
    if (index == 0)
        ok_pressed();
    else
        cancel();
}

} // namespace

int do_strip_commas(char* dest, const char* src) {
    for (; *src != '\0'; ++src) {
        const char c = *src;
        if (c == ',') continue;
        const bool allowed = (c >= '0' && c <= '9') || c == ' ' || c == '\t' || c == '\n' ||
                             c == '\v' || c == '\f' || c == '\r' || c == '+' || c == '-' ||
                             c == '.';
        if (!allowed) {
            *dest = '\0';
            return 0;
        }
        *dest++ = c;
    }
    *dest = '\0';
    return 1;
}

bool detail_amount_ok(const char* text, double msrp) {
    std::vector<char> copy(std::strlen(text) + 1, '\0');
    const int ok = do_strip_commas(copy.data(), text);
    const float v = static_cast<float>(std::strtod(copy.data(), nullptr));
    return ok != 0 && v >= 0 && (msrp <= 0 || v < msrp);
}

double detail_sum(const float* amounts) {
    double sum = 0;
    for (int k = 0; k < kFieldCount; ++k) sum += static_cast<double>(amounts[k]);
    return sum;
}

int detail_field_check(char* text, int, int, int key) {
    if (entry_unchecked(detail_screen, key)) return 1;
    if (!detail_amount_ok(text, glob_info.msrp)) {
        DialogBox("inv_addlch");
        return 0;
    }
    return entry_accept();
}

void detail_total(int show) {
    if (show == 0) return;
    detail_work.addl_charges = detail_sum(NEW);
    char plain[64];
    std::snprintf(plain, sizeof plain, "%0.2f", detail_work.addl_charges);
    char out[64 + 48];
    insert_commas(out, plain, 40);
    // Right-aligned under the amounts, in a well as wide as theirs or as the
    // widest sum drawn in this visit.
    const int text_w = fnt_str_len(out);
    sum_well = std::clamp(text_w + 8, sum_well, kSumRight - kSumLeftmost);
    set_box_pel(static_cast<unsigned>(kSumRight - sum_well), 298, static_cast<unsigned>(sum_well),
                20, 0);
    fnt_disp_para(kSumRight - 3 - text_w, 300, 14, out, static_cast<int>(std::strlen(out)), 0);
}

int MyGet() {
    return entry_exit_key(detail_screen);
}

int detail_button(Act_t action, btn_s* button) {
    return entry_button(detail_screen, action, button);
}

int detail(int) {
    detail_screen.done = 0;
    detail_work = trans_info;
    sum_well = kSumWell;
    delete_tp_list();
    set_screen_keys({KEY_ALT_O, KEY_ALT_C, KEY_ESC});
    show_pic("ADDCHARG.ECL");
    do_node("Detail tp");
    set_tp_on_rects(kButtonCount, detail_keys, 0);
    do_node("Additional Charges TextSetup");
    entry_draw_fields(detail_screen);
    if (trans_info.addl_charges == 0) std::memset(NEW, 0, sizeof NEW);
    detail_total(1);
    BtnGrp_s group = detail_group;
    Buttons(B_INITALL, nullptr, &group);
    entry_run(detail_screen, &group, MyGet, cancel);
    Buttons(B_TERMALL, nullptr, &group);
    lastNode = 10;
    return detail_screen.done;
}
