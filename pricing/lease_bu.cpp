// The lease/buy calculator: six data-entry fields over a working copy of the
// price record, the figures recomputed by the database interface's payment
// calculator after every edit. OK commits the record and the six additional
// charge amounts; Cancel (and Alt-C) puts back what the screen began with.
//
// No unchecked value is ever committed: Esc inside a field puts back the value
// the field had when its edit began, and OK checks all six values once more.
#include "lease_bu.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "commas.h"
#include "detail.h"
#include "drawlog.h"
#include "driver.h"
#include "ecp_func.h"
#include "ega_util.h"
#include "egabox.h"
#include "entry_screen.h"
#include "fld_draw.h"
#include "fldedit.h"
#include "fnt_func.h"
#include "getkey.h"
#include "mouse.h"
#include "quoved.h"
#include "resfile.h"
#include "screen.h"
#include "set_boxp.h"
#include "token.h"
#include "validkey.h"

namespace {

constexpr int kButtonCount = 10;
constexpr int kFieldCount = 6;
constexpr int kFirstField = 4; // buttons 4..9 are the fields 0..5
constexpr int kAmountLen = 9;

// lease_fields points into this object, so new values must be assigned to it; replacing it by
// another object would leave the fields editing the old one.
price_record lease_work{};
price_record lease_entry{};

// The two terms are 16-bit field values; the record keeps them as int.
int16_t lease_term_value = 0;
int16_t purchase_term_value = 0;

// The position here is the button index: 0 to 3 have pictures, 4 to 9 are fields. Alt-C is missing
// on purpose of the loop in lease_bu, which handles it as a result.
const int lease_keys[kButtonCount] = {KEY_ALT_L, KEY_ALT_O, KEY_ESC, KEY_ALT_D, 1005,
                                      1006,      1007,      1008,    1009,      1010};

const char* const kNormalPics[4] = {"overvie.ecl", "ok4.ecl", "cancel3.ecl", "detail.ecl"};
const char* const kHighPics[4] = {"overvier.ecl", "ok4r.ecl", "cancel3r.ecl", "detailr.ecl"};

// Indexed by field number, in the same order as lease_fields and the cases of lease_value_ok.
const char* const kMessageNodes[kFieldCount] = {"inv_addlch",    "inv_salestax",  "inv_dnpay",
                                                "inv_leaseterm", "inv_purchterm", "inv_loanrate"};

field make_field(fld_type type, int len, int col, int row, int precision, void* value, int up,
                 int down, int tab, int backtab, int cr) {
    return field{.len = len,
                 .col = col,
                 .row = row,
                 .print = 1,
                 .normal_attr = 1,
                 .highlight_attr = 8,
                 .skip_list = nullptr,
                 .type = type,
                 .enter_func = nullptr,
                 .exit_func = lease_field_check,
                 .float_precision = precision,
                 .font_num = 0,
                 .address = value,
                 .rt_arrow_dest = FLD_WITHIN,
                 .left_arrow_dest = FLD_WITHIN,
                 .up_arrow_dest = up,
                 .down_arrow_dest = down,
                 .tab_dest = tab,
                 .backtab_dest = backtab,
                 .cr_dest = cr,
                 .options = 0};
}

field lease_fields[kFieldCount + 1] = {
    // The two amounts take 9 characters, room for 99,999.99 with its comma,
    // and end under the figures' right edge.
    make_field(FE_DOUBLE, kAmountLen, 433, 95, 2, &lease_work.addl_charges, 5, 1, 1, 5, 1),
    make_field(FE_DOUBLE, 5, 320, 118, 2, &lease_work.tax_rate, 0, 2, 2, 0, 2),
    make_field(FE_DOUBLE, kAmountLen, 433, 136, 0, &lease_work.down_payment, 1, 3, 3, 1, 3),
    make_field(FE_WORD, 3, 252, 285, 0, &lease_term_value, 2, 4, 4, 2, 4),
    make_field(FE_WORD, 3, 524, 285, 0, &purchase_term_value, 3, 5, 5, 3, 5),
    make_field(FE_DOUBLE, 5, 524, 310, 2, &lease_work.loan_rate, 4, 0, 0, 4, 0),
    entry_fields_end(),
};

btn_s make_button(int key, int8_t l, int8_t r, int8_t u, int8_t d, int8_t tab, int8_t back) {
    return btn_s{B_STD, B_NORMAL, key, 0, key, nullptr, lease_bu_button, {l, r, u, d, tab, back}};
}

// The same kind of ring over all ten buttons, so moving right from the last field, 9, reaches
// button 0.
btn_s lease_buttons[kButtonCount] = {
    make_button(KEY_ALT_L, 9, 1, 9, 1, 1, 9), make_button(KEY_ALT_O, 0, 2, 0, 2, 2, 0),
    make_button(KEY_ESC, 1, 3, 1, 3, 3, 1),   make_button(KEY_ALT_D, 2, 4, 2, 4, 4, 2),
    make_button(1005, 3, 5, 3, 5, 5, 3),      make_button(1006, 4, 6, 4, 6, 6, 4),
    make_button(1007, 5, 7, 5, 7, 7, 5),      make_button(1008, 6, 8, 6, 8, 8, 6),
    make_button(1009, 7, 9, 7, 9, 9, 7),      make_button(1010, 8, 0, 8, 0, 0, 8),
};

BtnGrp_s LBtnGrp = {kButtonCount, nullptr, lease_buttons, 0};

const coord_stru kMessageBox = {160, 160, 320, 120, 479, 279};
// On this screen the box lies in the band between the total and the terms,
// clear of every row of text and of the terms' fields, and is wide enough
// for each message's sentence to take one line.
const coord_stru kLeaseMessageBox = {64, 198, 512, 84, 575, 281};
constexpr int kLeaseMessageTop = 9;
// The first row of text in the box at (160, 160) lies this far below its top.
constexpr int kMessageTop = 28;

void save_edit(int field);
void restore_edit(int field);
void after_edit();
void command(int index);

// The buttons, fields and state of the screen; lease_index and lease_exit_key
// are its index and exit_key, kept from one visit to the next.
entry_screen lease_screen = {lease_fields, lease_keys, kButtonCount, kFirstField, kNormalPics,
                             kHighPics,    save_edit,  restore_edit, after_edit,  command};

void terms_to_fields() {
    lease_term_value = static_cast<int16_t>(lease_work.lease_term);
    purchase_term_value = static_cast<int16_t>(lease_work.purchase_term);
}

// Needed after each edit; without it the calculator would go on using the record's old terms.
void fields_to_terms() {
    lease_work.lease_term = lease_term_value;
    lease_work.purchase_term = purchase_term_value;
}

void commit() {
    glob_info = lease_work;
    std::memcpy(OLD, NEW, sizeof OLD);
    lease_screen.done = 1;
}

void cancel() {
    glob_info = lease_entry;
    std::memcpy(NEW, OLD, sizeof NEW);
    lease_screen.done = 1;
}

// Whether an amount is the sum of the six additional charges, to the cent as
// the field shows it: that sum was checked amount by amount and has no limit.
bool is_charges_sum(double v) {
    return std::llround(v * 100) == std::llround(detail_sum(NEW) * 100);
}

bool is_charges_sum_text(const char* text) {
    std::vector<char> copy(std::strlen(text) + 1, '\0');
    return do_strip_commas(copy.data(), text) != 0 &&
           is_charges_sum(std::strtod(copy.data(), nullptr));
}

// The six values as the fields show them, checked again before a commit; the
// additional charges are exempt when they are the sum of the six amounts (the
// charges screen checked each amount, and their sum has no limit).
int first_bad_field() {
    for (int k = 0; k < kFieldCount; ++k) {
        if (k == 0 && is_charges_sum(lease_work.addl_charges)) continue;
        char text[64];
        if (lease_fields[k].type == FE_WORD)
            std::snprintf(text, sizeof text, "%d", *static_cast<int16_t*>(lease_fields[k].address));
        else
            std::snprintf(text, sizeof text, "%.6f",
                          *static_cast<double*>(lease_fields[k].address));
        if (!lease_value_ok(k, text, lease_work.msrp)) return k;
    }
    return -1;
}

void ok_pressed() {
    const int bad = first_bad_field();
    if (bad >= 0) {
        DialogBox(kMessageNodes[bad], kLeaseMessageBox, kLeaseMessageTop);
        return;
    }
    commit();
}

// An edit that an Esc ends unchecked puts back the record and the terms as
// they were when it began.
price_record before_edit{};
int16_t lease_before_edit = 0, purchase_before_edit = 0;

void save_edit(int) {
    before_edit = lease_work;
    lease_before_edit = lease_term_value;
    purchase_before_edit = purchase_term_value;
}

void restore_edit(int) {
    lease_work = before_edit;
    lease_term_value = lease_before_edit;
    purchase_term_value = purchase_before_edit;
}

void after_edit() {
    fields_to_terms();
    lease_calc_show(1);
}

void command(int index) {
    switch (index) {
    case 0:
        overview(0);
        lease_screen_setup();
        break;
    case 1:
        ok_pressed();
        break;
    case 2:
        cancel();
        break;
    default:
        trans_info = lease_work;
        detail(0);
        lease_work = trans_info;
        lease_screen_setup();
        break;
    }
}

void draw_figure(int box_x, int box_y, int box_w, int x, int y, const char* format, double v) {
    char plain[64];
    std::snprintf(plain, sizeof plain, format, v);
    char out[64 + 48];
    insert_commas(out, plain, 40);
    // Clears the old figure first; otherwise digits of a longer number would remain beside a
    // shorter one.
    set_box_pel(static_cast<unsigned>(box_x), static_cast<unsigned>(box_y),
                static_cast<unsigned>(box_w), 16u, 0u);
    fnt_disp_str(x, y, 14, out, static_cast<unsigned>(glob_fnt_ctrl.options));
}

float to_float(const char* s) {
    return static_cast<float>(std::strtod(s, nullptr));
}

long to_long(const char* s) {
    // Clamped to 32 bits whatever the width of long: 3000000000 gives 2147483647. Parsing stops at
    // a decimal point, so "1500.000000" from first_bad_field reads as 1500.
    const long v = std::strtol(s, nullptr, 10);
    if (v > INT32_MAX) return INT32_MAX;
    if (v < INT32_MIN) return INT32_MIN;
    return v;
}

bool below_price(double v, double msrp) {
    // Without a positive price there is no upper limit. With 20000, a value of 19999 passes and
    // 20000 does not.
    return msrp <= 0 || v < msrp;
}

// An accepted text: the figures follow from the record, font 0 is set again.
int accepted() {
    lease_calc_show(0);
    return entry_accept();
}

} // namespace

bool lease_value_ok(int field, const char* text, double msrp) {
    // Removing commas cannot lengthen the text, so its length plus the terminator is enough.
    std::vector<char> copy(std::strlen(text) + 1, '\0');
    const int ok = do_strip_commas(copy.data(), text);
    const char* s = copy.data();
    switch (field) {
    case 0: {
        const float v = to_float(s);
        return ok != 0 && v >= 0 && below_price(v, msrp);
    }
    case 1: {
        const float v = to_float(s);
        return ok != 0 && v >= 0 && v <= 10.0f;
    }
    case 2: {
        const long v = to_long(s);
        return ok != 0 && v >= 0 && below_price(static_cast<double>(v), msrp);
    }
    case 3: {
        const int v = fe_atoi(s);
        // The terms are matched against a fixed list, so the result of the comma stripping is not
        // consulted here.
        return v == 24 || v == 36 || v == 48;
    }
    case 4: {
        const int v = fe_atoi(s);
        // A purchase may also run 60 months, which the lease term above does not accept.
        return v == 24 || v == 36 || v == 48 || v == 60;
    }
    case 5: {
        const float v = to_float(s);
        return ok != 0 && v >= 0 && v <= 25.0f;
    }
    default:
        return false;
    }
}

int lease_field_check(char* text, int field, int, int key) {
    if (entry_unchecked(lease_screen, key)) return 1;
    if (field < 0 || field >= kFieldCount) return 1;
    if (field == 0 && is_charges_sum_text(text)) return accepted();
    if (!lease_value_ok(field, text, lease_work.msrp)) {
        DialogBox(kMessageNodes[field], kLeaseMessageBox, kLeaseMessageTop);
        return 0;
    }
    return accepted();
}

void lease_calc_show(int show) {
    price_record& w = lease_work;
    const double pkg = w.package_price > 0 ? w.package_price : 0;
    const double base = w.msrp + pkg + w.options_total + w.addl_charges;
    vCalcPayments(base, w.down_payment, w.tax_rate, &w.sales_tax, w.loan_rate, w.purchase_term,
                  &w.loan_payment, w.lease_term, &w.lease_payment, &w.calc_extra);
    w.total = base + w.sales_tax - w.down_payment;
    if (show == 0) return;
    set_fnt(0);
    // The purchase figures end where the amount fields' texts end; the loan
    // payment keeps clear of its panel's edge.
    draw_figure(445, 70, 70, 451, 70, "%7.0f", base - w.addl_charges);
    draw_figure(445, 118, 70, 451, 118, "%7.0f", w.sales_tax);
    draw_figure(445, 179, 70, 451, 179, "%7.0f", w.total);
    draw_figure(238, 340, 58, 238, 340, "%7.0f", w.lease_payment);
    draw_figure(35, 371, 60, 45, 370, "%-7.0f", w.calc_extra);
    draw_figure(538, 340, 70, 538, 340, "%7.0f", w.loan_payment);
}

void DrawDEField(int x, int y, int len, int c1, int c2, int fill) {
    font_init(0);
    const font_stru* f = glob_fnt_ctrl.font;
    const int cw = f ? f->width + f->bwidth : 0;
    const int fh = f ? f->height : 0;
    // Three pixels of well on each side of the text, so that a field filled
    // to its length keeps clear of the edges.
    const int x1 = x - 4, y1 = y - 2;
    const int w = cw * len + 8, h = fh + 4;
    if (x1 < 0 || y1 < 0 || w <= 0) return;
    const int x2 = x1 + w - 1, y2 = y1 + h - 1;
    const auto u = [](int v) { return static_cast<unsigned>(v); };
    set_box_pel(u(x1), u(y1), u(w), u(h), u(fill));
    set_line_pel(u(x1 + 1), u(y2), u(x2), u(y2), u(c2));
    set_line_pel(u(x2), u(y1 + 1), u(x2), u(y2), u(c2));
    set_line_pel(u(x1), u(y1), u(x2), u(y1), u(c1));
    set_line_pel(u(x1), u(y1), u(x1), u(y2), u(c1));
}

void DialogBox(const char* node) {
    DialogBox(node, kMessageBox, kMessageTop);
}

void DialogBox(const char* node, const coord_stru& box, int text_top) {
    pd_hide();
    // The box and its shadow's room.
    const auto i16 = [](int v) { return static_cast<int16_t>(v); };
    const coord_stru under = {
        box.x1, box.y1, i16(box.width + 6), i16(box.height + 6), i16(box.x2 + 6), i16(box.y2 + 6)};
    ecp_head_type* saved = clip_from_screen(&under);
    static const int colours[3] = {8, 15, 7};
    draw_raised_box(&box, colours, 2);
    if (drawlog_on) drawlog_fill(box.x1, box.y1, box.width, box.height, colours[0]);
    // "MsgBox" sets the font and the text's place for the box at (160, 160).
    do_node("MsgBox");
    fnt_ctrl_stru& g = glob_fnt_ctrl;
    g.cpx += box.x1 - kMessageBox.x1;
    g.cpy += box.y1 + text_top - kMessageBox.y1 - kMessageTop;
    g.lmarg += box.x1 - kMessageBox.x1;
    g.rmarg += box.x2 - kMessageBox.x2;
    do_node(node);
    pd_show();
    get_key();
    pd_hide();
    if (saved) {
        show_effect(saved, 0, 9);
        ecp_kill(saved);
    }
    pd_show();
}

int lease_get_key() {
    return entry_exit_key(lease_screen);
}

void lease_screen_setup() {
    delete_tp_list();
    set_screen_keys({KEY_ESC, KEY_ALT_L, KEY_ALT_O, KEY_ALT_C, KEY_ALT_D});
    four_part_wipe("lease1");
    do_node("Lease Bu tp");
    set_tp_on_rects(kButtonCount, lease_keys, 0);
    do_node("Purchase Price TextSetup");
    do_node("Lease TextSetup");
    do_node("Finance TextSetup");
    terms_to_fields();
    entry_draw_fields(lease_screen);
    lease_calc_show(1);
    LBtnGrp.pCurrent = &lease_buttons[kFirstField];
    Buttons(B_INITALL, nullptr, &LBtnGrp);
}

int lease_bu_button(Act_t action, btn_s* button) {
    return entry_button(lease_screen, action, button);
}

int lease_bu(int) {
    lease_screen.done = 0;
    lease_entry = glob_info;
    lease_work = glob_info;
    lease_screen_setup();
    entry_run(lease_screen, &LBtnGrp, lease_get_key, cancel);
    Buttons(B_TERMALL, nullptr, &LBtnGrp);
    lastNode = 10;
    return lease_screen.done;
}
