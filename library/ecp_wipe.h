// Wipes that bring a clip onto the screen row by row or column by column,
// with an optional coloured bar ahead of the edge, and the close-then-open.
#pragma once

#include "ecp_func.h"
#include "geometry.h"

int ecp_vwipe(ecp_head_type* clip, int direction, int timing);
int ecp_hwipe(ecp_head_type* clip, int direction, int timing);
int ecp_fs_hwipe(ecp_head_type* clip, int direction, int timing);
int ecp_vwipe_blade(ecp_head_type* clip, int direction, int timing, unsigned blade);
int ecp_hwipe_blade(ecp_head_type* clip, int direction, int timing, unsigned blade);
int ecp_vopen_blade(ecp_head_type* clip, int direction, int timing, unsigned blade);
int offscreen_vopen_blade(coord_stru* rect, int direction, int timing, unsigned blade);
int horiz_open_ecp(ecp_head_type* clip, int iterations, int timing);
int blink_wipe(const char* blank_name, const char* clip_name);
