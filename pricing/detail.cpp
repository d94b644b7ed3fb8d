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

int detail_done = 0;
int detail_index = 0;
int detail_exit_key = 0;
price_record detail_work{};

// Set by the exit function when it lets an Esc through unchecked.
bool restore_pending = false;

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

// The record that ends a field set.
field fields_end() {
    field f{};
    f.len = -1;
    return f;
}

field detail_fields[kFieldCount + 1] = {
    make_field(0), make_field(1), make_field(2), make_field(3),
    make_field(4), make_field(5), fields_end(),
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

void show_button(int index, bool highlight) {
    show_pic(highlight ? kHighPics[index] : kNormalPics[index]);
}

void cancel() {
    std::memcpy(NEW, OLD, sizeof NEW);
    detail_done = 1;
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
    detail_done = 1;
}

// The edit of amount k: an Esc let through unchecked puts back the amount the
// field had when the edit began.
void edit(int k) {
    const float before = NEW[k];
    restore_pending = false;
    pd_show();
    detail_exit_key = edit_field(detail_fields, k);
    pd_hide();
    if (restore_pending) {
        NEW[k] = before;
        restore_pending = false;
    }
    redraw_block(detail_fields);
    detail_total(1);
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
    if ((key == KEY_ESC || (key >= KEY_F1 && key <= KEY_F5)) && Field_Click_Mouse == 0) {
        restore_pending = true;
        return 1;
    }
    if (!detail_amount_ok(text, glob_info.msrp)) {
        DialogBox("inv_addlch");
        return 0;
    }
    set_fnt(0);
    if (glob_fnt_ctrl.font) glob_fnt_ctrl.font->h_gap = 1;
    return 1;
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
    if (detail_exit_key == KEY_ENTER) detail_exit_key = KEY_TAB;
    return detail_exit_key;
}

int detail_button(Act_t action, btn_s* button) {
    detail_index = button_index(detail_keys, kButtonCount, button);
    const int i = detail_index;
    if (i < 0) return 1;
    const bool is_field = i >= kFirstField;
    switch (action) {
    case B_DESELECT:
    case B_INIT:
        if (is_field)
            disp_normal_field(&detail_fields[i - kFirstField]);
        else
            show_button(i, false);
        break;
    case B_TOUCH:
    case B_KBD:
    case B_INITSELECT:
        if (is_field)
            edit(i - kFirstField);
        else
            show_button(i, true);
        break;
    case B_CLICK:
    case B_CR:
        if (is_field) {
            edit(i - kFirstField);
            break;
        }
        show_button(i, true);
        if (i == 0)
            ok_pressed();
        else
            cancel();
        break;
    default:
        break;
    }
    return 1;
}

int detail(int) {
    detail_done = 0;
    detail_work = trans_info;
    sum_well = kSumWell;
    delete_tp_list();
    set_screen_keys({KEY_ALT_O, KEY_ALT_C, KEY_ESC});
    show_pic("ADDCHARG.ECL");
    do_node("Detail tp");
    set_tp_on_rects(kButtonCount, detail_keys, 0);
    do_node("Additional Charges TextSetup");
    for (int k = 0; k < kFieldCount; ++k)
        DrawDEField(detail_fields[k].col, detail_fields[k].row, detail_fields[k].len, 7, 15, 8);
    redraw_block(detail_fields);
    if (trans_info.addl_charges == 0) std::memset(NEW, 0, sizeof NEW);
    detail_total(1);
    BtnGrp_s group = detail_group;
    Buttons(B_INITALL, nullptr, &group);
    while (!detail_done) {
        int r;
        if (detail_index >= kFirstField && detail_exit_key != KEY_ESC && detail_exit_key != 0)
            r = Buttons(B_PROCESS, MyGet, &group);
        else
            r = Buttons(B_PROCESS, GetValid, &group);
        if (r == KEY_ALT_C) cancel();
    }
    Buttons(B_TERMALL, nullptr, &group);
    lastNode = 10;
    return detail_done;
}
