// The customer feedback questionnaire: two introduction pages and the
// question pages in 640x480x16, each a set of fields of the library's field
// editor over a page node, with a bar of key buttons.
#include "quest.h"

#include <cstdlib>
#include <cstring>

#include "ecp_func.h"
#include "ega_func.h"
#include "ega_util.h"
#include "fld_draw.h"
#include "fldedit.h"
#include "fnt_ega.h"
#include "fnt_func.h"
#include "fnt_para.h"
#include "getkey.h"
#include "gfx13.h"
#include "liberrno.h"
#include "mouse.h"
#include "palette.h"
#include "resfile.h"
#include "set_boxp.h"
#include "sounds.h"
#include "vakoglim.h"
#include "validkey.h"

// Pages 1, 2, 3 and 9 keep their ratings here. Page 9 starts at entry 10 with five fields and so
// ends on entry 14, the last one; a page that gains fields needs this size checked.
int16_t rating_answers[15];
// Entries 0 to 3 hold the single answers of pages 5, 6, 8 and 10; page 12's thirteen fields run
// from entry 4 to 16. The entries are 16-bit words because build_fields gives number fields the
// type FE_WORD.
int16_t choice_answers[17];
// Six slots for page 4 and three for page 11. The longest text field has 35 characters, so 40
// bytes leave room for the ending zero.
char text_answers[9][kAnswerText];
char comment_answer[kAnswerText];
char sender_answers[6][kAnswerText];

namespace {

// The key buttons' face is a grey of its own, so that they stand out from
// the page they lie on.
enum : int { kPageColour = 4, kButtonFace = 13, kButtonLight = 1, kButtonDark = 6 };
constexpr int kBarRow = 360;
constexpr int kButtonHeight = 22;
// Page 12 has this many fields; each table is one record longer for the end mark.
constexpr int kMaxFields = 13;

// A field's exit check takes four arguments; these adapters use just the text and supply the
// limits for check_range.
int check_1_to_10(char* buf, int, int, int) {
    return check_range(1, buf, 10);
}
int check_1_to_4(char* buf, int, int, int) {
    return check_range(1, buf, 4);
}
int check_1_to_5(char* buf, int, int, int) {
    return check_range(1, buf, 5);
}
int check_1_to_2(char* buf, int, int, int) {
    return check_range(1, buf, 2);
}
int check_1_to_9(char* buf, int, int, int) {
    return check_range(1, buf, 9);
}

using exit_check = int (*)(char*, int, int, int);

// Where a page's answers live: the rating or choice words, or the text
// slots, from entry `first` on.
enum class answers { rating, choice, text, comment, sender };

// One question page: its nodes, its fields and where their answers live.
struct page_spec {
    const char* node;
    const char* layout;
    int count;
    bool text; // text fields, else numbers
    int len, col, row, step;
    // Null leaves the fields without a range check, as on page 6, whose number is bounded just by
    // its two-character length.
    exit_check check;
    answers kind;
    int first;
};

// The address of field i's answer on page p.
void* answer_of(const page_spec& p, int i) {
    // Page 11 starts at 6, so its third field (i = 2) gets text_answers[8], the last slot. first +
    // count must stay within the array that kind names, and kind must agree with text, because
    // build_fields picks the data type from text alone.
    const int at = p.first + i;
    switch (p.kind) {
    case answers::rating:
        return &rating_answers[at];
    case answers::choice:
        return &choice_answers[at];
    case answers::text:
        return text_answers[at];
    case answers::comment:
        return comment_answer;
    case answers::sender:
        return sender_answers[at];
    }
    return nullptr;
}

// Kept in page order, since question_page takes entry n - 1 for page n.
static const page_spec pages[13] = {
    {"cust_quest_1", "ratings_ui", 4, false, 2, 330, 128, 32, check_1_to_10, answers::rating, 0},
    {"cust_quest_2", "ratings_ui", 5, false, 2, 330, 128, 32, check_1_to_10, answers::rating, 2},
    {"cust_quest_3", "ratings_ui", 3, false, 2, 330, 128, 32, check_1_to_10, answers::rating, 7},
    {"cust_quest_4", "type_text_ui", 6, true, 35, 40, 126, 20, nullptr, answers::text, 0},
    {"cust_quest_5", "ratings4_ui", 1, false, 1, 235, 66, 0, check_1_to_4, answers::choice, 0},
    {"cust_quest_6", "any_num_ui", 1, false, 2, 100, 83, 0, nullptr, answers::choice, 1},
    {"cust_quest_7", "type_text_ui", 1, true, 35, 40, 166, 0, nullptr, answers::comment, 0},
    {"cust_quest_8", "ratings5_ui", 1, false, 1, 120, 66, 0, check_1_to_5, answers::choice, 2},
    {"cust_quest_9", "ratings_ui", 5, false, 2, 330, 146, 32, check_1_to_10, answers::rating, 10},
    {"cust_quest_10", "ratings9_ui", 1, false, 1, 160, 49, 0, check_1_to_9, answers::choice, 3},
    {"cust_quest_11", "type_text_ui", 3, true, 35, 40, 126, 20, nullptr, answers::text, 6},
    {"cust_quest_12", "ratings2_ui", 13, false, 1, 330, 128, 16, check_1_to_2, answers::choice, 4},
    {"cust_quest_13", "type_text_ui", 6, true, 27, 105, 80, 16, nullptr, answers::sender, 0},
};

// Field i's row: the page's first row and step; page 12's last two fields
// stand apart at 320 and 336.
int field_row(const page_spec& p, int i) {
    // Page 12 is recognised by its thirteen fields, so another page of that size would get these
    // rows too. The plain step would put field 11 at 128 + 11 * 16 = 304; it is moved down to 320,
    // and field 12 from 320 to 336.
    if (p.count == 13 && i >= 11) return i == 11 ? 320 : 336;
    return p.row + i * p.step;
}

// The moves of field i among `count` fields.
void set_moves(field& f, int i, int count, bool text, bool single_within) {
    const int side = text ? FLD_WITHIN : FLD_REFUSED;
    // With a single field there is nowhere to move to, so the vertical and Tab moves are refused
    // and Enter ends the page.
    if (count == 1) {
        f.rt_arrow_dest = f.left_arrow_dest = single_within ? FLD_WITHIN : FLD_REFUSED;
        f.up_arrow_dest = f.down_arrow_dest = f.tab_dest = f.backtab_dest = FLD_REFUSED;
        f.cr_dest = FLD_LEAVE;
        return;
    }
    const bool last = i == count - 1;
    f.rt_arrow_dest = f.left_arrow_dest = side;
    // Up and Down wrap around: with four fields, Up from field 0 goes to 3 and Down from 3 goes to
    // 0. Enter does not wrap, because on the last field it has to leave the page.
    f.up_arrow_dest = f.backtab_dest = i == 0 ? count - 1 : i - 1;
    f.down_arrow_dest = f.tab_dest = last ? 0 : i + 1;
    f.cr_dest = last ? FLD_LEAVE : i + 1;
}

// The field table of a page, ended by a record whose len is -1.
void build_fields(const page_spec& p, field (&set)[kMaxFields + 1]) {
    for (int i = 0; i < p.count; ++i) {
        field& f = set[i];
        // Resets the record first, so that nothing from an earlier visit to the page stays in
        // members not set below.
        f = field{};
        f.len = p.len;
        f.col = p.col;
        f.row = field_row(p, i);
        f.print = p.text ? 1 : 0;
        f.normal_attr = 0;
        f.highlight_attr = 4;
        f.type = p.text ? FE_STR : FE_WORD;
        f.exit_func = p.check;
        f.font_num = 2;
        // The record points at the global answer itself, so rebuilding the table on a later visit
        // ties the field to the same storage again.
        f.address = answer_of(p, i);
        set_moves(f, i, p.count, p.text, p.text);
    }
    set[p.count] = field{};
    set[p.count].len = -1;
}

int question_page(int n) {
    // One table per page in static storage, each with room for 13 fields and the end mark. n must
    // be 1 to 13.
    static field sets[13][kMaxFields + 1];
    field(&set)[kMaxFields + 1] = sets[n - 1];
    build_fields(pages[n - 1], set);
    // The editor's result is passed on unchanged as the screen's result, which the state table
    // matches against its PgUp, PgDn, Enter and Esc pairs.
    return ask_question(pages[n - 1].node, set, pages[n - 1].layout);
}

void bind_ega_font_hooks() {
    fnt_disp_ch_func = fnt_ega_disp_ch;
    fnt_reset_func = fnt_ega_reset;
}

constexpr const char* kWheel = "wheelbx.ecp";

// The wheel picture; one that does not load is a library error, which ends
// the program (the loader itself reports a missing one).
ecp_head_type* load_wheel() {
    ecp_head_type* clip = ecp_load(kWheel);
    if (clip == nullptr) signal_liberrno(4, kWheel);
    return clip;
}

void use_wheel_palette(const ecp_head_type* clip) {
    bind_ega_font_hooks();
    pal_from_clip(clip, _DST);
    do_pal(_DST);
}

// One introduction page: the wheel picture with effect 9, a node and the bar.
int intro_page(const char* node, bool first) {
    if (first) ega_need_mode(3);
    ecp_head_type* clip = load_wheel();
    if (clip == nullptr) return KEY_ESC;
    if (first) use_wheel_palette(clip);
    show_effect(clip, 0, 9);
    do_node(node);
    show_next_button();
    const int key = get_valid();
    ecp_kill(clip);
    return key;
}

// A one-pixel frame in the buttons' dark edge colour just outside each
// field: a field at rest has the page's own colour behind its text, and the
// frame shows where it is. The field editor's font (selected by
// redraw_block) gives the fields' size.
void frame_fields(const field* set) {
    const font_stru* font = glob_fnt_ctrl.font;
    if (font == nullptr) return;
    for (const field* f = set; f->len != -1; ++f) {
        const int w = f->len * (font->width + font->h_gap) + 4, h = font->height + 3;
        const int x = f->col - 2, y = f->row - 2;
        set_box_pel(x, y, w, 1, kButtonDark);
        set_box_pel(x, y + h - 1, w, 1, kButtonDark);
        set_box_pel(x, y, 1, h, kButtonDark);
        set_box_pel(x + w - 1, y, 1, h, kButtonDark);
    }
}

void bar_touch(const int* keys, int count) {
    // The previous screen's touch points go first, then keys[i] is tied to the i-th rectangle in
    // fnt_pos_table. The buttons must therefore be drawn before this call, with slots in the same
    // order as the keys.
    delete_tp_list();
    set_tp_on_rects(count, keys, 0);
}

} // namespace

void enter_questionnaire() {
    ega_need_mode(3);
    ecp_head_type* clip = load_wheel();
    if (clip == nullptr) return;
    use_wheel_palette(clip);
    pd_hide();
    ecp_put_xy(clip->x, clip->y, clip); // at once: no transition for a key to cut short
    clear_pixel_mode();
    pd_show();
    ecp_kill(clip);
}

int check_range(int lo, char* text, int hi) {
    const int v = std::atoi(text);
    // Must come before the range test: a blank answer reads as 0, which lies below every lower
    // limit used here and would be refused. With limits 1 to 4, "7" is refused and emptied, while
    // "3" passes.
    if (v == 0) return 1;
    if (v < lo || v > hi) {
        make_sound(133, 1);
        text[0] = '\0';
        return 0;
    }
    return 1;
}

void draw_key_button(int x, int y, int margin, int slot, const char* text) {
    // The width follows the current font, so the font must be chosen before the buttons are drawn.
    const int width = fnt_str_len(text) + 2 * margin;
    set_box_pel(x, y, width, kButtonHeight, kButtonFace);
    set_box_pel(x, y, width, 2, kButtonLight);
    set_box_pel(x, y, 2, kButtonHeight, kButtonLight);
    // The dark edges are painted after the light ones and so win the top right and bottom left
    // corners.
    set_box_pel(x + width - 2, y, 2, kButtonHeight, kButtonDark);
    set_box_pel(x, y + kButtonHeight - 2, width, 2, kButtonDark);
    fnt_disp_str(x + margin, y + 3, 0, text, 0);
    // A button takes two table entries, its top left and bottom right corners, which is why
    // callers count slots in twos. A negative slot draws the button without recording it.
    if (slot >= 0 && slot + 1 < kPosEntries) {
        fnt_pos_table[static_cast<size_t>(slot)] = {x, y};
        fnt_pos_table[static_cast<size_t>(slot + 1)] = {x + width, y + kButtonHeight};
    }
}

void show_prev_next_buttons() {
    draw_key_button(40, kBarRow, 5, 0, "PgUp-Prev.");
    draw_key_button(143, kBarRow, 5, 2, "PgDn-Next");
    draw_key_button(240, kBarRow, 5, 4, "ESC-Main Menu");
    static const int keys[] = {KEY_PGUP, KEY_PGDN, KEY_ESC};
    bar_touch(keys, 3);
}

void show_next_button() {
    draw_key_button(143, kBarRow, 5, 0, "PgDn-Next");
    draw_key_button(240, kBarRow, 5, 2, "ESC-Main Menu");
    static const int keys[] = {KEY_PGDN, KEY_ESC};
    bar_touch(keys, 2);
}

void show_prev_print_buttons() {
    // F7 takes slot 0 although it stands to the right of PgUp; the key list below follows the
    // slots, not the screen positions.
    draw_key_button(148, kBarRow, 5, 0, "F7-Print");
    draw_key_button(40, kBarRow, 5, 2, "PgUp-Prev.");
    draw_key_button(240, kBarRow, 5, 4, "ESC-Main Menu");
    static const int keys[] = {KEY_F7, KEY_PGUP, KEY_ESC};
    bar_touch(keys, 3);
}

int quest_field_key() {
    const int key = get_key();
    return key == kLineCharacter || key == KEY_ALT_KEYPAD + kLineCharacter ? '-' : key;
}

int ask_question(const char* node, field* set, const char* layout) {
    set_box_pel(30, 45, 340, 340, kPageColour);
    do_node(node);
    do_node(layout);
    show_prev_next_buttons();
    redraw_block(set);
    frame_fields(set);
    int fieldnum = 0;
    set_fldedit_override_get_key(quest_field_key);
    const int key = do_field_set(set, &fieldnum);
    set_fldedit_override_get_key(nullptr);
    return key;
}

int customer_intro(int) {
    return intro_page("customer_intro", true);
}

int customer_feed(int) {
    return intro_page("customer_feed", false);
}

// The state table needs one function per screen, and each gets just the previous state, so the
// page number is fixed in these wrappers.
int cust_quest_1(int) {
    return question_page(1);
}
int cust_quest_2(int) {
    return question_page(2);
}
int cust_quest_3(int) {
    return question_page(3);
}
int cust_quest_4(int) {
    return question_page(4);
}
int cust_quest_5(int) {
    return question_page(5);
}
int cust_quest_6(int) {
    return question_page(6);
}
int cust_quest_7(int) {
    return question_page(7);
}
int cust_quest_8(int) {
    return question_page(8);
}
int cust_quest_9(int) {
    return question_page(9);
}
int cust_quest_10(int) {
    return question_page(10);
}
int cust_quest_11(int) {
    return question_page(11);
}
int cust_quest_12(int) {
    return question_page(12);
}
int cust_quest_13(int) {
    return question_page(13);
}

int final_screen(int) {
    set_box_pel(30, 45, 340, 340, kPageColour);
    do_node("final");
    show_prev_print_buttons();
    // get_valid has to be told about F7. The key is handled in the loop below because the state
    // table has no F7 pair for this screen; after printing, the wait simply goes on.
    valid_add(static_cast<unsigned char>(KEY_F7));
    for (;;) {
        const int key = get_valid();
        if (key != KEY_F7) return key;
        print_letter();
    }
}

int back_to_mode13(int) {
    // Undoes the mode and font hooks of the questionnaire. The screen waits for no key: the Esc it
    // returns makes the state table go on to state 2, the main menu.
    ega_need_mode(4);
    fnt_disp_ch_func = draw_char13;
    fnt_reset_func = text_window_reset13;
    return KEY_ESC;
}
