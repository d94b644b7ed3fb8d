// The additional charges screen: six amounts and their sum.
#pragma once

#include "button.h"

int detail_button(Act_t action, btn_s* button);
int MyGet();
int detail_field_check(char* text, int field, int next_field, int key);
void detail_total(int show);

// Copies src into dest without its commas: 1 when every character is a digit,
// a blank, ',', '+', '-' or '.'; else 0, with dest ended at the first other
// character. dest holds at least strlen(src) + 1 bytes.
int do_strip_commas(char* dest, const char* src);

// The check of one amount's text: 0 or more, below `msrp` when that is above
// 0, and nothing but the characters do_strip_commas keeps.
bool detail_amount_ok(const char* text, double msrp);

// The six amounts added in order, as the screen sums them.
double detail_sum(const float* amounts);
