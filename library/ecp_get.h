// Capturing a screen area into a clip's planes.
#pragma once

#include "ecp_func.h"

ecp_head_type* ecp_get_xy(int x, int y, ecp_head_type* clip);
int read_plane(int plane, int x, int y, int bwidth, int ysize, p_d* p);
