// Rectangles: corners, origin and size, and their small calculus.
#pragma once

#include <cstdint>

// Corner and size are both stored and must agree: width is x2 - x1 + 1. After changing one field
// by hand, call rect_recalc, which rebuilds the far corner from the size unless the size is -1.
struct coord_stru {
    int16_t x1, y1, width, height, x2, y2;
};
using Rectangle = coord_stru;
using rectptr = coord_stru*;

// Header of the older picture-clip format, read only by rect_from_clip.
struct zcp_type {
    // The first four bytes are the signature that rect_from_clip compares before it reads position
    // and size.
    uint8_t beep, cap_z, cap_a, cap_q, ctrl_z;
    uint16_t xpos, ypos, width, height, bwidth;
    uint8_t storage_method, palette_type;
    uint16_t data_size;
    uint8_t* data;
};
using zcpptr = zcp_type*;

coord_stru* rect_init(coord_stru* rect, int x1, int y1, int x2, int y2, int width, int height);
coord_stru* rect_set_corners(coord_stru* rect, int x1, int y1, int x2, int y2);
coord_stru* rect_set_area(coord_stru* rect, int x1, int y1, int width, int height);
coord_stru* rect_recalc(coord_stru* rect);
coord_stru* rect_copy(const coord_stru* src, coord_stru* dst);
int within_rect(const coord_stru* rect, int x, int y);
int rect_inside_rect(const coord_stru* outer, const coord_stru* inner);
coord_stru* rect_set_overlap(coord_stru* dest, const coord_stru* r1, const coord_stru* r2);
coord_stru* rect_set_inset(coord_stru* inner, const coord_stru* outer, int xoff, int yoff);
// Returns null and leaves rect untouched when either factor is 0.
coord_stru* rect_fit(coord_stru* rect, int xfac, int yfac);
coord_stru* rect_from_clip(const void* clip, coord_stru* rect);
void swap(int* a, int* b);
