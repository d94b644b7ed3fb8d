/*
 * Builds whole-screen operations from the latch copies, row fills and clip routines. The drawing
 * work is bracketed by pd_hide and pd_show, so a new exit path must keep the two paired. Rows from
 * S2_LINE down serve both as a second page and as scratch space, so a fill destroys what was kept
 * there. Functions that load a clip by name also kill it, while show_effect leaves its clip to the
 * caller.
 */
#include "ega_util.h"

#include <algorithm>

#include "dither.h"
#include "ecp_get.h"
#include "ecp_wipe.h"
#include "ega_func.h"
#include "mouse.h"
#include "new_ecp.h"
#include "putplane.h"
#include "set_boxp.h"
#include "vmode.h"

// Here x2 and y2 are the destination corner, not the opposite corner of the source; the size comes
// from width and height.
int ega_move_rect(coord_stru* rect) {
    pd_hide();
    ega_move(static_cast<unsigned>(rect->x2), static_cast<unsigned>(rect->y2),
             static_cast<unsigned>(rect->x1), static_cast<unsigned>(rect->y1),
             static_cast<unsigned>(rect->width), static_cast<unsigned>(rect->height));
    pd_show();
    return 0;
}

namespace {
// 640x350 between row 0 and S2_LINE, cut to the rows the off-screen page holds.
unsigned top_rows() {
    const int room = kLastRow + 1 - S2_LINE;
    return static_cast<unsigned>(std::clamp(room, 0, 350));
}
} // namespace

int ega_move_top_to_offscreen() {
    pd_hide();
    ega_move(0, static_cast<unsigned>(S2_LINE), 0, 0, 640, top_rows());
    clear_pixel_mode();
    pd_show();
    return 0;
}

int ega_move_offscreen_to_top() {
    pd_hide();
    ega_move(0, 0, 0, static_cast<unsigned>(S2_LINE), 640, top_rows());
    clear_pixel_mode();
    pd_show();
    return 0;
}

int show_effect(ecp_head_type* clip, int timing, int effect) {
    if (clip == nullptr) return 0;
    pd_hide();
    switch (effect) {
    case 1:
        ecp_hwipe(clip, 3, timing);
        break;
    case 2:
        ecp_hwipe(clip, 2, timing);
        break;
    case 9:
        ecp_vwipe(clip, 0, timing);
        break;
    case 10:
        ecp_vwipe(clip, 1, timing);
        break;
    case 20:
        dither_clip(clip, timing);
        break;
    case 99:
        ecp_put_xy(0, S2_LINE, clip);
        break;
    default:
        // Unlisted effect numbers land here. A clip too tall for the off-screen page falls back to
        // the same wipe as effect 9.
        if (clip->height + S2_LINE <= 813)
            ecp_a_disp(clip);
        else
            ecp_vwipe(clip, 0, timing);
        break;
    }
    pd_show();
    return 0;
}

int show_clip(const char* fname, int timing, int effect) {
    ecp_head_type* clip = ecp_load(fname);
    if (clip == nullptr) return -1;
    show_effect(clip, timing, effect);
    ecp_kill(clip);
    return 0;
}

int spiral_to_fname(const char* fname) {
    ecp_head_type* clip = ecp_load(fname);
    if (clip == nullptr) return -1;
    pd_hide();
    spiral_to_clip(clip);
    pd_show();
    ecp_kill(clip);
    return 0;
}

void wipeout_to_screen(int color) {
    pd_hide();
    // One row of the colour is prepared off screen and then latch-copied over the 480 visible
    // rows, so the first row of the off-screen page is lost.
    set_box_pel(0, static_cast<unsigned>(S2_LINE), 640, 1, static_cast<unsigned>(color));
    for (unsigned r = 0; r < 480; ++r) ega_move(0, r, 0, static_cast<unsigned>(S2_LINE), 640, 1);
    clear_pixel_mode();
    pd_show();
}

void wipeout_to_color(int color) {
    pd_hide();
    for (int r = S2_LINE; r <= kLastRow; ++r)
        set_line(static_cast<unsigned>(r), static_cast<unsigned>(color));
    // The off-screen page is filled first; the visible rows then go from the bottom up, so the
    // change is seen as a wipe.
    evga_vwipe(0, static_cast<unsigned>(S2_LINE), static_cast<unsigned>(color), 0);
    clear_pixel_mode();
    pd_show();
}

void wipeout() {
    wipeout_to_color(0);
}
void clear_ega_graphics() {
    wipeout();
}

// The caller owns the returned clip and must check it for null, the result when no clip could be
// made.
ecp_head_type* clip_from_screen(const coord_stru* rect) {
    ecp_head_type* clip = new_ecp_clip(3, rect->x1, rect->y1, rect->width, rect->height);
    pd_hide();
    if (clip != nullptr) ecp_get_xy(rect->x1, rect->y1, clip);
    pd_show();
    return clip;
}
