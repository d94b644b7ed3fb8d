// List panels and the one-of-N chooser built on them.
#include <vector>

#include "fnt_func.h"
#include "getkey.h"
#include "gfx13.h"
#include "screens.h"
#include "vakoglim.h"
#include "validkey.h"

// Draws a framed list of text rows in the current font and lets the user pick one by key or touch.
// choose_one drives it: the touch rectangles are laid out first, then the panel is drawn, the
// touch codes are bound and the keys are read in a loop. Drawing, touch layout and highlight each
// work out row positions from y + 10 and row_pitch, so a change to one must be made in all. With
// no font loaded, both height helpers give 0.
int font_height() {
    return glob_fnt_ctrl.font ? glob_fnt_ctrl.font->height : 0;
}

int row_pitch() {
    return glob_fnt_ctrl.font ? glob_fnt_ctrl.font->height + glob_fnt_ctrl.font->h_gap : 0;
}

// Never returns null: a missing table, an index out of range or a null entry gives an empty
// string, so the result can go straight into a file name format.
const char* current_stem() {
    if (vehicle_codes == nullptr || cur_vehicle < 0 || cur_vehicle >= vehicle_count) return "";
    const char* s = vehicle_codes[cur_vehicle];
    return s ? s : "";
}

void show_and_free(const char* name) {
    ecp256_head_type* clip = load_clip13(name);
    show_clip13(clip, 0, 9);
    free_clip13(clip);
}

// With full zero the frame and title stay and just the inside is cleared. A null string leaves its
// row blank but still takes up its height.
void draw_list_box(int first, int rows, int x, int y, int w, int h, char** strings,
                   const char* title, int full) {
    if (full) {
        draw_panel(x, y - 10, w, h + 10, kPanelColour);
        fnt_cnt_disp_str(x, x + w, y + 1, kLineColour, title ? title : "", 0);
    } else {
        box13(kPanelColour, x + 5, y + 7, x + w - 4, y + h - 3, 1);
    }
    int p = y + 10;
    for (int i = first; i < first + rows; ++i) {
        if (strings != nullptr && strings[i] != nullptr)
            fnt_disp_str(x + 10, p, kRowTextColour, strings[i], 0);
        p += row_pitch();
    }
    box13(kLineColour, x + 40, p + 1, x + w - 40, p + font_height() + 3, 0);
    fnt_cnt_disp_str(x, x + w, p + 3, kRowTextColour, "ESC-Return", 0);
    // Two triangles, tip first: with x = 0 and w = 200, step 0 is the single pixel 189 and step 5
    // runs from 184 to 194.
    for (int i = 0; i <= 5; ++i) {
        const int from = x + w - 16 + (5 - i), to = from + 2 * i;
        line13(kLineColour, from, y + 10 + i, to, y + 10 + i);
        line13(kLineColour, from, y + h - 10 - i, to, y + h - 10 - i);
    }
}

void layout_list_touch(int rows, int x, int y, int w, int h) {
    const int pitch = row_pitch();
    int p = y + 10;
    size_t at = 0;
    auto put = [&](int x1, int y1, int x2, int y2) {
        // A rectangle takes two entries and is dropped unless both fit.
        if (at + 1 >= fnt_pos_table.size()) return;
        fnt_pos_table[at++] = {x1, y1};
        fnt_pos_table[at++] = {x2, y2};
    };
    for (int i = 0; i < rows; ++i, p += pitch) put(x + 10, p, x + w - 20, p + pitch);
    put(x + w - 16, y + 10, x + w - 8, y + 20);
    put(x + w - 16, y + h - 20, x + w - 8, y + h - 10);
    // The loop leaves p just below the last row, where draw_list_box puts its Esc line.
    put(x + 10, p + 3, x + w - 20, p + font_height() + 3);
}

// The codes must keep the order of the rectangles from layout_list_touch: rows, up, down, Esc.
void set_list_touch(int rows) {
    std::vector<int> codes;
    for (int i = 0; i < rows; ++i) codes.push_back(kFirstTouch + i);
    codes.insert(codes.end(), {KEY_UP, KEY_DOWN, KEY_ESC});
    delete_tp_list();
    set_tp_on_rects(static_cast<int>(codes.size()), codes.data(), 0);
}

// The highlighted row is drawn in reverse: the light line colour behind it
// and its text in the dark panel colour, so that it keeps its contrast; off,
// the row is drawn plain again. The bar runs from the row above the text to
// its descenders.
void highlight_row(int i, int x, int y, int w, bool on, const char* text) {
    // With y = 50 and a pitch of 12, row 2 has its bar at 83 and its text at 84, the same line as
    // in draw_list_box.
    const int top = y + 9 + i * row_pitch();
    box13(on ? kLineColour : kPanelColour, x + 8, top, x + w - 23, top + font_height(), 1);
    if (text != nullptr) fnt_disp_str(x + 10, top + 1, on ? kPanelColour : kRowTextColour, text, 0);
}

// Returns the chosen row index, or KEY_ESC on Esc or an empty list, which draws nothing.
int choose_one(char** strings, int count, int x, int y, int w, int h, const char* title) {
    if (count <= 0) return KEY_ESC;
    auto row = [&](int i) { return strings != nullptr ? strings[i] : nullptr; };
    layout_list_touch(count, x, y, w, h);
    draw_list_box(0, count, x, y, w, h, strings, title, 1);
    set_list_touch(count);
    int sel = 0;
    highlight_row(sel, x, y, w, true, row(sel));
    for (int k : {KEY_UP, KEY_DOWN, KEY_ENTER, KEY_ESC}) valid_add(static_cast<unsigned char>(k));
    for (;;) {
        const int key = get_valid();
        int next = sel;
        if (key == KEY_UP) {
            next = sel > 0 ? sel - 1 : count - 1;
        } else if (key == KEY_DOWN) {
            next = sel < count - 1 ? sel + 1 : 0;
        } else if (key == KEY_ENTER) {
            return sel;
        } else if (key == KEY_ESC) {
            return KEY_ESC;
        } else if (key >= kFirstTouch && key < kFirstTouch + count) {
            // A touch moves the bar and chooses at once, without Enter.
            highlight_row(sel, x, y, w, false, row(sel));
            highlight_row(key - kFirstTouch, x, y, w, true, row(key - kFirstTouch));
            return key - kFirstTouch;
        }
        if (next != sel) {
            highlight_row(sel, x, y, w, false, row(sel));
            sel = next;
            highlight_row(sel, x, y, w, true, row(sel));
        }
    }
}
