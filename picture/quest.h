// The feedback questionnaire's answers (kept for the run only) and the pieces
// the printed letter shares with it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

constexpr int kAnswerText = 40;

extern int16_t rating_answers[15];
extern int16_t choice_answers[17];
extern char text_answers[9][kAnswerText];
extern char comment_answer[kAnswerText];
extern char sender_answers[6][kAnswerText];

// 1 when the field text is accepted: 0 (empty, "0", no digits) or lo..hi;
// else a beep, the text emptied, 0.
int check_range(int lo, char* text, int hi);

// The fields' key wait: the line character 196, which the fonts cannot show
// and the letter prints as '-', is typed as '-'.
constexpr int kLineCharacter = 196;
int quest_field_key();

// 640x480x16 with the 16-colour font hooks and the wheel picture shown in
// its palette, as the first introduction page leaves the screen: for a start
// at a later page.
void enter_questionnaire();

void draw_key_button(int x, int y, int margin, int slot, const char* text);
void show_prev_next_buttons();
void show_next_button();
void show_prev_print_buttons();

// The printed letter (F7 on the final page): 27.
int print_letter();

struct fld_info_struct;
int ask_question(const char* node, fld_info_struct* set, const char* layout);

// Printer output of the letter: nothing is sent once printer_error_flag is set.
int prn_putc(int c);
void prn_blanks(int count);
void prn_newline();
void prn_string(const char* s);
void prn_indent_string(const char* s);
void prn_indent_line(const char* s);
void prn_flush();

struct rect13;
void put_string_at(const char* s, int attr, int row, int col);
int yes_no_wait(const rect13* yes, const rect13* no, int attr);
int printer_dialog(int which);
// The colour the graphics form writes on a box of colour `box`: `wanted` when
// it reads there (4.5:1 on the screen's palette), else the colour that reads best.
int readable_colour(int box, int wanted);
int printer_ready();
// The letter's pieces in sending order, each sent after five blanks.
std::vector<std::string> letter_pieces(int month, int day, int year);
// Sends the letter of that date and ends the printer's job.
void send_letter(int month, int day, int year);
// The "Printing, please wait..." window over the saved dialog area (nothing
// when the area cannot be saved), and its removal.
struct ecp_head_type;
struct dialog_save {
    bool text = true;           // text cells, or a 16-colour clip of the graphics form
    std::vector<uint8_t> cells; // text form
    ecp_head_type* clip = nullptr;
    ~dialog_save(); // frees the clip
};
std::unique_ptr<dialog_save> show_printing_window();
void hide_printing_window(std::unique_ptr<dialog_save> saved);
// Prints the null-ended `lines` after the printer-ready dialog: 'Y' when
// printed, 27 when cancelled or the printer failed.
int print_lines(const char* const* lines);
// The driving-game argument "/%c%c%d" of a skill, a sound and a car row.
void make_game_args(int skill, int sound, int car, char* out, size_t size);
