// Dissolves that draw a clip through sparse bit masks in several passes.
#pragma once

#include <cstdint>

#include "ecp_func.h"

extern const uint8_t* const std_masks[8];
extern const uint8_t* const right_masks[4];

void put_plane_dither(int plane, int x0, int y0, int bwidth, int ysize, p_d* p,
                      const uint8_t* masks, int x1, int y1);
int dither_clip_direct(ecp_head_type* src, int del_fac);
int dither_clip(ecp_head_type* src, int del_fac);
int dither_clip_array(ecp_head_type** src, int del_fac, int count);
int dither_hwipe(ecp_head_type* src, int del_fac, int direction);
int dither_file(const char* fname, int del_fac, int which);
