// Recolouring the pixels of a rectangle: all of them or those of one colour,
// solid or on a checkerboard fixed to the screen.
#pragma once

#include "geometry.h"

void ega_color_change(int xpos, int ypos, int width, int height, int newcolor, int oldcolor);
void ega_dither_area(int xpos, int ypos, int width, int height, int newcolor, int oldcolor);
void color_change_rect(const coord_stru* rp, int oldcol, int newcol);
void ega_color_rect(const coord_stru* rp, int newcol, int oldcol);
void ega_dither_rect(const coord_stru* rp, int newcol, int oldcol);
