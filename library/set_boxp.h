// Solid-colour lines, filled boxes and box outlines on the planar screen,
// rows 0..819. A colour with bit 15 set draws by exclusive-or.
#pragma once

#include "geometry.h"

void set_line_evga(unsigned x1, unsigned y1, unsigned x2, unsigned y2, unsigned color);
void set_line_pel(unsigned x1, unsigned y1, unsigned x2, unsigned y2, unsigned color);
void set_flatline_pel(unsigned x1, unsigned y1, unsigned x2, unsigned char color);
void set_box_pel(unsigned x, unsigned y, unsigned pwidth, unsigned ysize, unsigned color);
void set_rect_pel(unsigned x, unsigned y, unsigned pwidth, unsigned ysize, unsigned color);
void set_box_rect(const coord_stru* rect, unsigned color);
void set_rect_rect(const coord_stru* rect, unsigned color);
