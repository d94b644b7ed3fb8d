// Empty picture clips in memory.
#pragma once

#include "ecp_func.h"

ecp_head_type* new_ecp_clip(int type, int x, int y, int xsize, int ysize);
