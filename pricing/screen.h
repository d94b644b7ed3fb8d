// Conventions shared by the pricing screens: the key source of the button
// loops, list windows with their focus rectangle, the highlight bar of list
// rows, the word wrap of text pages, money formatting and the ways a screen
// puts up its pictures.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "button.h"

// Shows the mouse pointer, waits for a valid key and hides the pointer again.
int GetValid();

// Draws a list window: its picture, its set-up node, then rows first..min(first
// + rows - 1, last) of `lines` at (x, y + (row - first) * pitch).
void DispInfo(const char* clip, const char* node, char* const* lines, int first, int rows, int last,
              int x, int y);
void DispInfo(const char* clip, const char* node, const std::vector<std::string>& lines, int first,
              int rows, int last, int x, int y);

// Draws (on 1, colour 9) or removes (colour 0) the focus rectangle of a list
// window and stores `on` in `flag`.
void frame(int x, int y, int w, int h, int on, int* flag);

// Focus flags of the model screen's two lists (DispInfo redraws their frames).
extern int model_upper_flag;
extern int model_lower_flag;

// Row pitch of the current font: height + v_gap.
int font_pitch();

// Highlight bar of one list row: a box at (box_x, y) of `width` and one row
// pitch high, colour 14 (on) or 0, with `text` over it at (text_x, y) in
// colour 0 or 15, where the list draws the row: the bar covers its own row
// and leaves the rows above and below whole.
void highlight_row(int box_x, int y, int width, int text_x, const char* text, bool on);

// Money text: "    n/c" when nc and value <= 0; else "%-7.0f" (left) or "%7.0f"
// of the value (negative counts as 0) with thousands commas.
void price_to_buf(float value, char* buf, int left, int nc);
std::string price_to_buf(float value, int left, int nc);

// An amount the buyer types to the cent (the additional charges), the same
// on every screen and on paper: whole dollars as "%7.0f" (right) or "%-7.0f"
// (left) when it has no cents, else to the cent as "%7.2f" or "%-7.2f"
// ("690.50", never rounded to a dollar), with thousands commas.
std::string cents_text(double value, int left);

// A credit as a price list writes it: in a money text that holds a minus
// sign, the minus goes before a dollar sign ("-175" gives "-$175"); the text
// keeps its width while it has a blank at its start or end to give up. A
// text without a minus sign is returned as it is.
std::string credit_text(std::string text);
// In a line that writes an amount after a dollar sign, a credit's "$-175"
// becomes "-$175".
std::string credit_sign_first(std::string line);

// Word wrap of a text in the current font between pixel margins; words end
// after a blank (or any character of `separators`). Lines go to `out`, at most
// `max_lines` of them; text beyond is dropped.
void word_wrap(std::string_view text, int left, int right, std::string_view first_prefix,
               std::string_view cont_prefix, std::vector<std::string>& out, int max_lines,
               std::string_view separators = " ");

// The pages of a text page made of entries (an entry: the page lines from one
// of `starts` up to the next): a page holds whole entries, at most `rows`
// lines, and the next page begins with the last entry of the one before; only
// an entry taller than the window is split, its pages overlapping by one line.
struct entry_pages {
    std::vector<int> starts; // the page line each entry begins on, ascending
    int rows = 20;
    int last = -1; // the last page line
};
// The last line of the page that begins at `first`.
int page_end(const entry_pages& p, int first);
// The first line of the page after the one that begins at `first`, or -1.
int next_page(const entry_pages& p, int first);
// The first line of the page before the one that begins at `first` (0 at the
// first page).
int previous_page(const entry_pages& p, int first);

// Loads a picture, shows it with effect 9 at its own position and frees it.
void show_pic(const char* name);
// The same at a position the program gives.
void show_pic_at(const char* name, int x, int y);
// Fade to black, wipe in `stem`a..d.ecl, fade to picture a's palette.
void four_part_wipe(const char* stem);

// Valid keys of a screen: Enter, the arrows, Tab, Shift-Tab and `extra`.
void set_screen_keys(std::initializer_list<int> extra);

// Index of a button's id in a screen's key list; -1 when not there.
int button_index(const int* keys, int count, const btn_s* btn);

// A screen of a later issue: draws nothing and returns at once.
int empty_screen(int previous);
