// The feedback questionnaire's answers (kept for the run only) and the pieces
// the printed letter shares with it.
#pragma once

#include <cstdint>

constexpr int kAnswerText = 40;

extern int16_t rating_answers[15];
extern int16_t choice_answers[17];
extern char text_answers[9][kAnswerText];
extern char comment_answer[kAnswerText];
extern char sender_answers[6][kAnswerText];

// 1 when the field text is accepted: 0 (empty, "0", no digits) or lo..hi;
// else a beep, the text emptied, 0.
int check_range(int lo, char* text, int hi);

void draw_key_button(int x, int y, int margin, int slot, const char* text);
void show_prev_next_buttons();
void show_next_button();
void show_prev_print_buttons();

// The printed letter (F7 on the final page): 27.
int print_letter();
