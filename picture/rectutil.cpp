/*
 * Tests points against rectangles, paints rectangles in pixels, polls the mouse and prepares the
 * EGA drawing context. Both paint calls end in one helper, which draws nothing for a null
 * rectangle or when the mouse is off, and hides the pointer while it paints. The coordinate
 * display starts the mouse, waits until the buttons are up and then loops until Esc.
 */
#include "rectutil.h"

#include <cstring>

#include "egabox.h"
#include "fnt_ega.h"
#include "fnt_func.h"
#include "getkey.h"
#include "mouse.h"
#include "pc/pc.h"
#include "set_boxp.h"
#include "sounds.h"
#include "textout.h"
#include "token.h"
#include "vidlib.h"
#include "vmode.h"

int point_in_rect(const rect13* r, int x, int y) {
    if (r == nullptr) return 0;
    // The far edges are inside: x = 10 with width 5 covers 10 to 14, and a width of 0 matches
    // nothing.
    return r->x <= x && x <= r->x + r->width - 1 && r->y <= y && y <= r->y + r->height - 1;
}

namespace {

void rect_pel(const rect13* r, unsigned colour) {
    if (r == nullptr || MOUSE_ON != 1) return;
    pd_hide();
    set_box_pel(static_cast<unsigned>(r->x), static_cast<unsigned>(r->y),
                static_cast<unsigned>(r->width), static_cast<unsigned>(r->height), colour);
    pd_show();
}

} // namespace

void fill_rect_pel(const rect13* r, int colour) {
    rect_pel(r, static_cast<unsigned>(colour));
}

void xor_rect_pel(const rect13* r, int colour) {
    rect_pel(r, static_cast<unsigned>(colour) | 0x8000u);
}

void wait_mouse_release() {
    int x = 0, y = 0;
    while (pd_read(&x, &y) != 0) {
    }
}

void mouse_position_display() {
    pd_init();
    pd_show();
    wait_mouse_release();
    int ox = 0, oy = 0, last_x = -1, last_y = -1;
    bool held = false;
    for (;;) {
        if (chk_key()) {
            if (get_key() == KEY_ESC) break;
            make_sound(128, 1);
        }
        int x = 0, y = 0;
        const int b = pd_read(&x, &y);
        // A press fixes the origin, and positions are shown relative to it while the button is
        // held: pressed at (100, 50) and moved to (130, 45), it shows 30 and -5.
        if ((b & PD_LEFT) && !held) ox = x, oy = y;
        held = (b & PD_LEFT) != 0;
        const int rx = held ? x - ox : x, ry = held ? y - oy : y;
        if (rx != last_x || ry != last_y) {
            put_cursor(0, 0);
            pc::con_printf("xpos == %3d, ypos == %3d", rx, ry);
            last_x = rx, last_y = ry;
        }
    }
}

int context_ega() {
    fnt_disp_ch_func = fnt_ega_disp_ch;
    fnt_reset_func = fnt_ega_reset;
    copy_box_func = draw_ega_copy_box;
    copy_box_ptr = &ega_copybox;
    copy_box_save = ega_save_area;
    copy_box_restore = ega_restore_area;
    copy_box_kill = ega_kill_area;
    GRAPHICS_MODE = 2;
    S2_LINE = 410;
    return 0;
}

int text_screen_test() {
    if (VideoCard1 != VC_EGA && VideoCard1 != VC_VGA) return 1;
    static const char text[] = "One moment please";
    char back[sizeof text] = {};
    clear_text();
    for (size_t i = 0; i + 1 < sizeof text; ++i) {
        // Text memory holds a character byte and an attribute byte per cell, so character 3 goes
        // to offset 6 and its attribute to 7. A zero result means all characters read back
        // unchanged.
        pc::pokeb(T_VIDSEG, static_cast<uint16_t>(2 * i), static_cast<uint8_t>(text[i]));
        pc::pokeb(T_VIDSEG, static_cast<uint16_t>(2 * i + 1), 7);
    }
    for (size_t i = 0; i + 1 < sizeof text; ++i)
        back[i] = static_cast<char>(pc::peekb(T_VIDSEG, static_cast<uint16_t>(2 * i)));
    return std::strcmp(text, back);
}
