// Shared pieces of the 256-colour screens: list panels, the one-of-N
// chooser, clip names and the current font's metrics.
#pragma once

#include <string>

#include "clip13.h"

// Colours of the list panels.
enum : int { kPanelColour = 248, kLineColour = 249, kRowTextColour = 255 };

// The first touch code of a screen's rows and swatches (Alt-A).
constexpr int kFirstTouch = 193;

// The current font's height and row pitch (0 without a font).
int font_height();
int row_pitch();

// The picture stem of the current model line ("" when there is none).
const char* current_stem();

// Loads, shows (effect 9, delay 0) and frees a clip.
void show_and_free(const char* name);

// The main menu's vehicle picture and frame.
void draw_menu_bottom();

void draw_list_box(int first, int rows, int x, int y, int w, int h, char** strings,
                   const char* title, int full);
void layout_list_touch(int rows, int x, int y, int w, int h);
// Touch points for `rows` rows and the up, down and return rectangles.
void set_list_touch(int rows);
// Row i of a list panel highlighted or plain, its text drawn again.
void highlight_row(int i, int x, int y, int w, bool on, const char* text);
int choose_one(char** strings, int count, int x, int y, int w, int h, const char* title);
