/*
 * Draws entry fields and the edit cursor, choosing by vmode_ask() between text cells (mode 0) and
 * pixels. A whole field gets its text from var_to_buf() and goes to fld_draw(), which paints it
 * and leaves the cursor placed; the line editor calls fld_draw() for parts of a line. Graphics
 * drawing uses the current font of glob_fnt_ctrl, so fldedit_set_fnt() has to come first.
 */
#include "fld_draw.h"

#include <cstring>
#include <vector>

#include "cursor.h"
#include "fnt_func.h"
#include "mouse.h"
#include "pc/pc.h"
#include "set_boxp.h"
#include "textout.h"
#include "textwind.h"
#include "variant.h"
#include "vidlib.h"
#include "vmode.h"

// The graphics cursor's pixel position and width, set by fldedit_put_cursor() and read by the key
// wait that blinks it.
int Cursorx = 0, Cursory = 0, Cursor_width = 0;

namespace {

// A field's character at position i; blank past the end of its text.
unsigned char char_at(const char* buf, int i) {
    if (buf == nullptr) return ' ';
    // Looks at every byte up to i, so nothing past the terminator is read.
    for (int k = 0; k <= i; ++k)
        if (buf[k] == '\0') return ' ';
    return static_cast<unsigned char>(buf[i]);
}

int cell_width(const font_stru* f) {
    return f ? f->width + f->h_gap : 1;
}

void draw_graphics(int row, int col, const char* buf, int from, int to, int curpos, int fg,
                   int bg) {
    const font_stru* f = glob_fnt_ctrl.font;
    const int cw = cell_width(f);
    int x = col + from * cw;
    // Leaves a pixel of margin at the left and top: with 8-pixel cells, x = 10 and three
    // characters, the box starts at 9 and is 26 wide.
    draw_filled_box(x - 1, row - 1, (to - from + 1) * cw + 2, (f ? f->height : 0) + 1, bg);
    if (f != nullptr)
        for (int i = from; i <= to; ++i) {
            fnt_disp_ch(x + 1, row, fg, char_at(buf, i), 0);
            x += cw;
        }
    fldedit_put_cursor(row, col, buf, curpos);
}

void draw_field(field* fld, bool high) {
    std::vector<char> buf(static_cast<size_t>(fld->len > 0 ? fld->len : 0) + 1, '\0');
    var_to_buf(fld, buf.data());
    const int fg = high ? fld->highlight_attr : fld->normal_attr;
    // Highlighting swaps the two attributes; the line editor draws with the same swapped pair.
    const int bg = high ? fld->normal_attr : fld->highlight_attr;
    fld_draw(fld->row, fld->col, buf.data(), 0, fld->len - 1, 0, fg, bg);
}

} // namespace

void fld_draw(int row, int col, const char* buf, int from, int to, int curpos, int fg, int bg) {
    const int mode = vmode_ask();
    if (mode != 0 && (mode < 1 || mode > 3)) {
        pc::con_printf(
            "Fatal error in function fld_draw() -- only works for CGA, EGA, VGA and text mode\n");
        pc::exit(255);
    }
    pd_hide();
    if (mode == 0) {
        for (int i = from; i <= to; ++i) text_chars(char_at(buf, i), fg, row, col + i, 1);
        put_cursor(row, col + curpos);
    } else {
        draw_graphics(row, col, buf, from, to, curpos, fg, bg);
    }
    pd_show();
}

void draw_filled_box(int x, int y, int w, int h, int colour) {
    const int mode = vmode_ask();
    // A field at the left or top edge: its one-pixel margin is cut off.
    if (mode != 0 && x < 0) {
        // x is negative, so this shrinks the box: x = -1 and w = 26 become 0 and 25.
        w += x;
        x = 0;
    }
    if (mode != 0 && y < 0) {
        h += y;
        y = 0;
    }
    if (w <= 0 || h <= 0) return;
    pd_hide();
    if (mode == 0)
        text_box_fill(x, y, w, h, ' ', colour);
    else if (mode == 2 || mode == 3)
        set_box_pel(static_cast<unsigned>(x), static_cast<unsigned>(y), static_cast<unsigned>(w),
                    static_cast<unsigned>(h), static_cast<unsigned>(colour));
    pd_show();
}

void fldedit_put_cursor(int row, int col, const char* /*buf*/, int curpos) {
    if (vmode_ask() == 0) {
        put_cursor(row, col + curpos);
        return;
    }
    const font_stru* f = glob_fnt_ctrl.font;
    Cursorx = col + curpos * cell_width(f) + 1;
    Cursory = row;
    Cursor_width = f ? f->width : 0;
}

void fldedit_set_fnt(int font_num) {
    set_fnt(font_num);
    glob_fnt_ctrl.slow_typer = 0;
    // Has to follow set_fnt(), which selects the font written to; cell_width() and the mouse test
    // both add this gap.
    if (glob_fnt_ctrl.font != nullptr) glob_fnt_ctrl.font->h_gap = 1;
}

void edit_set_cursor_type(int insert) {
    set_cursor_type(insert ? DEFAULT_CURSOR : HALF_CURSOR);
}

void disp_normal_field(field* fld) {
    draw_field(fld, false);
}

void disp_high_field(field* fld) {
    draw_field(fld, true);
}

void redraw_block(field* set) {
    // len == -1 marks the end of a set; the first field's font serves the whole block.
    if (set == nullptr || set[0].len == -1) return;
    fldedit_set_fnt(set[0].font_num);
    for (int i = 0; set[i].len != -1; ++i) disp_normal_field(&set[i]);
}
