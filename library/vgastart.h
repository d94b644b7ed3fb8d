// Library start-up of the graphics programs: adapter and display checks, the
// handlers, the drawing callbacks and the picture library file.
#pragma once

#include <cstdint>

#include "fnt_func.h"

extern uint32_t mem_requirement;

// The picture program's 320x200x256 glyph and text-reset functions, which its
// build of context_vga binds in place of the 16-colour pair. The program sets
// them before it calls vga_startup.
extern fnt_disp_ch_fn vga_256_disp_ch;
extern fnt_reset_fn vga_256_reset;

void vga_startup(const char* libname);
int context_vga();
