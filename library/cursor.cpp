/*
 * Sets and reads the cursor shape through BIOS interrupt 10h, with the enum values passed as CX.
 */
#include "cursor.h"

#include "pc/pc.h"

void set_cursor_type(cursor_type cursor_spec) {
    pc::Regs r;
    r.ax = 0x0100;
    r.cx = static_cast<uint16_t>(cursor_spec);
    pc::int86(0x10, r);
}

cursor_type get_cursor_type() {
    pc::Regs r;
    r.ax = 0x0300;
    r.set_bh(0);
    pc::int86(0x10, r);
    if (r.cx == HALF_CURSOR) return HALF_CURSOR;
    if (r.cx == NO_CURSOR) return NO_CURSOR;
    // Any other shape is reported as the default too.
    return DEFAULT_CURSOR;
}
