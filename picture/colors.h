// The colour data of the colour screen: per model line its paint colours
// (COLORM: 70 palette entries each) and their names (COLOR).
#pragma once

#include "clip13.h"

// The most colours a model line offers: two pages of 20 swatches.
constexpr int kMaxColours = 40;
constexpr int kColourNameSize = 256;

// The colours of model line `mll` in COLORM order, with a list of *count + 1
// names (the last null) in *names. Null, *count 0 and *names null on failure.
color_palette* get_model_line_colors(int mll, char*** names, int* count);
char* get_color_name(const char* code);
color_palette* kill_color_palettes(color_palette* p);
void read_palette_files(color_palette* blocks, int first, int end);

// The colour screen's drawing.
void layout_swatches(int first, int end, int visible, int x, int y);
void draw_swatch_frame(int x, int y);
void draw_swatch_marker(int x, int y);
void apply_colour(const color_palette* block, int swatch, int colour, char** names);
