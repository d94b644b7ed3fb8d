// Drawing of data-entry fields, in text mode as cells and in the 16-colour
// graphics modes with the field's font; the editor's text and graphics cursor.
#pragma once

#include "fldedit.h"

extern int Cursorx, Cursory, Cursor_width;

void disp_normal_field(field* fld);
void disp_high_field(field* fld);
void redraw_block(field* set);
void fld_draw(int row, int col, const char* buf, int from, int to, int curpos, int fg, int bg);
void draw_filled_box(int x, int y, int w, int h, int colour);
void fldedit_put_cursor(int row, int col, const char* buf, int curpos);
void fldedit_set_fnt(int font_num);
void edit_set_cursor_type(int insert);
