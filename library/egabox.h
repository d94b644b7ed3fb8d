// Raised boxes, drop shadows, the copy box with its eight styles, and the
// stack of screen areas saved under copy boxes.
#pragma once

#include "ecp_func.h"
#include "geometry.h"

struct Color_Set {
    int base, highlight, shadow;
};

struct box {
    int x, y, w, h;
    int clr1, clr2, clr3;
};
using CBOX = box;

constexpr int kCopyClips = 16;

extern box ega_copybox;
extern int boxclr4;
extern ecp_head_type* ega_copy_clips[kCopyClips];

int draw_raised_box(const coord_stru* area, const int* boxcol, int bevel_thickness);
int draw_raised_button(const coord_stru* area, const int* boxcol);
int draw_box_shadow(const coord_stru* area, int shadow_width, int shadow_height);
int draw_box_shadow_solid(const coord_stru* area, int shadow_width, int shadow_height);
int draw_ega_copy_box(int whichbox);
coord_stru* get_cbox_rect(coord_stru* rect, int which);
int ega_save_area(int which);
int ega_restore_area(int which);
int ega_kill_area(int which);
void set_box_bevel_thickness(int b_thick);
void set_box_shadow_thickness(int s_thick);
int get_box_bevel_thickness();
int get_box_shadow_thickness();
