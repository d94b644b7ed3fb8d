// Screen-level operations: copies between the screen and the off-screen
// page, effects by number, whole-screen fills and screen capture into a clip.
#pragma once

#include "ecp_func.h"
#include "geometry.h"

int ega_move_rect(coord_stru* rect);
int ega_move_top_to_offscreen();
int ega_move_offscreen_to_top();

int show_effect(ecp_head_type* clip, int timing, int effect);
int show_clip(const char* fname, int timing, int effect);
int spiral_to_fname(const char* fname);
void wipeout_to_screen(int color);
void wipeout_to_color(int color);
void wipeout();
void clear_ega_graphics();
ecp_head_type* clip_from_screen(const coord_stru* rect);
