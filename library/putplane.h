// Putting a clip's planes into video memory: the plane copier and its
// wrappers, the clipped sub-rectangle display, and the box dissolves and
// spiral built on them.
#pragma once

#include "ecp_func.h"

int put_plane_subclip(int plane, int x0, int y0, int bwidth, int ysize, p_d* p, int x, int y,
                      int chunky);
int put_plane(int plane, int x0, int y0, int bwidth, int ysize, p_d* p);
int put_plane_box(int plane, int x0, int y0, int bwidth, int ysize, p_d* p);
int put_plane_box_xy(int plane, int x0, int y0, int bwidth, int ysize, p_d* p, int x, int y);
int put_plane_box_mass(int plane, int x0, int y0, int bwidth, int ysize, p_d* p);
int put_plane_box_xy_mass(int plane, int x0, int y0, int bwidth, int ysize, p_d* p, int x, int y);
void rep_sub_ecp(p_d* planes, int scr_x, int scr_y, int width, int height, int clipx, int clipy);
void put_sub_ecp(ecp_head_type* clip, int option, int timing, int scr_x, int scr_y, int width,
                 int height, int clipx, int clipy);

// The box dissolve shuffles with a 15-bit generator seeded from the time of
// day; a test may fix the seed (any value >= 0; -1 goes back to the clock).
void box_dissolve_seed(long seed);
int box_rand();

int box_transition_engine(ecp_head_type* clip, unsigned xchunk, unsigned ychunk, int offscreen,
                          int put_clip);
int ecp_disp_box(ecp_head_type* clip, unsigned xchunk, unsigned ychunk);
int box_screen(const char* filename);
int box_screen_medium(const char* filename);
int box_screen_small(const char* filename);
int spiral_to_ecp(ecp_head_type* clip, int spiral_in);
int aperture_close(ecp_head_type* clip);
int spiral_to_clip(ecp_head_type* clip);
