// Data windows between clips and the screen, and the loader that must succeed.
#pragma once

#include "ecp_func.h"
#include "geometry.h"

extern ecp_head_type* screen;

ecp_head_type* ecp_load_or_die(const char* filename);
void init_datawin(coord_stru* rect, int width, int height, int xoff1, int yoff1, int xoff2,
                  int yoff2);
int mover(int command, ecp_head_type* src, ecp_head_type* dst, coord_stru* rect);
int clip_to_clip(ecp_head_type* src, ecp_head_type* dst, coord_stru* rect);
int clip_to_screen(ecp_head_type* clip, coord_stru* rect);
int screen_to_screen(coord_stru* rect);
int screen_to_clip(ecp_head_type* dst, coord_stru* rect);
int init_ecp_screen();
int term_ecp_screen();
