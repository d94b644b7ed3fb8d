// The lease/buy calculator and the routines it shares with the additional
// charges screen: the sunken frame of a data-entry field and the message box.
#pragma once

#include "button.h"
#include "ega_util.h"

int lease_bu_button(Act_t action, btn_s* button);
int lease_get_key();
int lease_field_check(char* text, int field, int next_field, int key);
void lease_calc_show(int show);
void lease_screen_setup();

// Frame of a data-entry field of `len` characters in font 0 at (x, y).
void DrawDEField(int x, int y, int len, int top_left_colour, int bottom_right_colour,
                 int fill_colour);
// Message box at (160, 160) with the node's text; closes on any key.
void DialogBox(const char* node);
// The same in `box` (x1, y1, width, height, x2, y2), its first row of text
// `text_top` pixels below the box's top, the margins moved and widened with
// the box.
void DialogBox(const char* node, const coord_stru& box, int text_top);

// The calculator's check of one field's text against the record's price
// (`msrp` at or below 0: no price to check against); true when accepted.
bool lease_value_ok(int field, const char* text, double msrp);
