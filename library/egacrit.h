// The DOS critical-error handler: a framed box that offers a retry (Space) or
// a stop (Esc), in text or graphics mode, and the flags it leaves.
#pragma once

#include <cstdint>

struct ecp_head_type;

// -1 (all bits): errors of the kind are recorded silently; after a silent
// error the error word with its low byte inverted; 1 after a stop with Esc.
extern unsigned int disk_error_flag;
extern int printer_error_flag;
extern ecp_head_type* err_buf;
extern const char* const errmsg[13];
extern char dbox[9][29];

// The DOS error text for an error code (by its low four bits; codes without a
// text of their own get the general failure text).
const char* crit_error_text(int errval);

int criterr_handler(int errval, int ax, int bp, int si);
void install_ega_handlers();

// The graphics-mode part of the box: allocating err_buf, saving the screen
// under it and filling it, and showing the saved screen again. Filled in by
// the picture-clip and box drawing code; the box text itself is written here.
void crit_gfx_alloc();
void crit_gfx_save_fill();
void crit_gfx_restore();
