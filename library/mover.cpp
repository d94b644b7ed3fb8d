/*
 * Copies rectangular windows between picture clips and the display. mover() picks the routine by
 * comparing its two clip pointers with the shared screen pointer, so that clip serves as a marker
 * for the display; the command argument is ignored. One coord_stru describes a window: x1, y1 is
 * the source corner, x2, y2 the destination corner, and one size serves both.
 */
#include "mover.h"

#include <cstring>

#include "ega_func.h"
#include "pc/pc.h"
#include "putplane.h"
#include "vidlib.h"
#include "vmode.h"

ecp_head_type* screen = nullptr;

ecp_head_type* ecp_load_or_die(const char* filename) {
    ecp_head_type* clip = ecp_load(filename);
    if (clip != nullptr) return clip;
    // The mode is changed before printing, so the message does not land on a picture.
    vmode(0);
    put_cursor(0, 0);
    pc::con_printf("Error.  Unable to load .ECP file: %s.  Aborting to DOS\n",
                   filename ? filename : "");
    pc::exit(1);
}

void init_datawin(coord_stru* rect, int width, int height, int xoff1, int yoff1, int xoff2,
                  int yoff2) {
    *rect = {static_cast<int16_t>(xoff1), static_cast<int16_t>(yoff1),
             static_cast<int16_t>(width), static_cast<int16_t>(height),
             static_cast<int16_t>(xoff2), static_cast<int16_t>(yoff2)};
}

int mover(int /*command*/, ecp_head_type* src, ecp_head_type* dst, coord_stru* rect) {
    const bool s = src == screen, d = dst == screen;
    if (s && d) return screen_to_screen(rect);
    if (s) return screen_to_clip(dst, rect);
    if (d) return clip_to_screen(src, rect);
    return clip_to_clip(src, dst, rect);
}

namespace {
// The window's byte columns and rows lie inside the clip at (x, y).
bool window_inside(const ecp_head_type* c, int x, int y, int bw, int h) {
    if (x < 0 || y < 0) return false;
    // Start byte plus byte count: x = 12 with bw = 2 uses byte columns 1 and 2, so bwidth must be
    // at least 3.
    return x / 8 + bw <= c->bwidth && y + h <= c->height;
}
} // namespace

int clip_to_clip(ecp_head_type* src, ecp_head_type* dst, coord_stru* rect) {
    if (rect == nullptr) return -1;
    // Eight pixels share a byte, so a width of 20 copies 2 byte columns and leaves out the last 4
    // pixels.
    const int bw = rect->width / 8, h = rect->height;
    if (bw < 0 || h < 0 || src == nullptr || dst == nullptr) return -1;
    if (!clip_ok(src) || !clip_ok(dst)) return -1;
    // Both ends are tested before the first byte moves, so a refused window leaves dst unchanged.
    if (!window_inside(src, rect->x1, rect->y1, bw, h) ||
        !window_inside(dst, rect->x2, rect->y2, bw, h))
        return -1;
    for (int p = 0; p < 4; ++p)
        for (int r = 0; r < h; ++r)
            std::memmove(dst->data[p] + (rect->y2 + r) * dst->bwidth + rect->x2 / 8,
                         src->data[p] + (rect->y1 + r) * src->bwidth + rect->x1 / 8,
                         static_cast<size_t>(bw));
    return 1;
}

int clip_to_screen(ecp_head_type* clip, coord_stru* rect) {
    if (clip == nullptr || rect == nullptr) return 1;
    latch_planes(&glob_planes, clip);
    put_plane_box_xy(0, rect->x1, rect->y1, rect->width / 8, rect->height, Planes, rect->x2,
                     rect->y2);
    return 1;
}

int screen_to_screen(coord_stru* rect) {
    if (rect == nullptr) return 1;
    // The destination corner is passed before the source corner, the reverse of their order in the
    // struct.
    ega_move(static_cast<unsigned>(rect->x2), static_cast<unsigned>(rect->y2),
             static_cast<unsigned>(rect->x1), static_cast<unsigned>(rect->y1),
             static_cast<unsigned>(rect->width), static_cast<unsigned>(rect->height));
    return 1;
}

int screen_to_clip(ecp_head_type* /*dst*/, coord_stru* /*rect*/) {
    return 1;
}

int init_ecp_screen() {
    // Fills in a header that exists already; nothing is allocated here.
    if (screen == nullptr) return 1;
    screen->clip_type = 'S';
    screen->x = 0;
    screen->y = 0;
    screen->width = 640;
    screen->height = 480;
    screen->bwidth = 80;
    screen->max_x = 640;
    screen->max_y = 818;
    return 1;
}

int term_ecp_screen() {
    // Storing the result of ecp_kill keeps the released clip's address from staying in screen.
    if (screen != nullptr) screen = ecp_kill(screen);
    return 1;
}
