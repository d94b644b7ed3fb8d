/*
 * Draws the box described by the shared ega_copybox in one of eight styles and keeps a stack of
 * the screen areas beneath such boxes. A caller sets ega_copybox, saves the area, draws, and later
 * restores or discards the newest save. The box fields and shadow thickness feed both the drawing
 * and the saved rectangle, so they must not change between saving and drawing. Colour fills go
 * through the recolouring routines, with -1 as the old colour to take in every pixel.
 */
#include "egabox.h"

#include <algorithm>

#include "ega_func.h"
#include "ega_util.h"
#include "egacolor.h"
#include "mouse.h"
#include "set_boxp.h"
#include "variant.h"
#include "vmode.h"

box ega_copybox = {3, 3, 100, 100, 170, 255, 0};
int boxclr4 = 0;
// Null marks a free slot. Saves fill the lowest free slot and removals take the highest used one,
// which keeps the array in stack order.
ecp_head_type* ega_copy_clips[kCopyClips] = {};

namespace {
int bevel_thick = 3;
int shadow_thick = 3;

unsigned u(int v) {
    return static_cast<unsigned>(v);
}

coord_stru copy_rect() {
    coord_stru r{};
    rect_set_area(&r, ega_copybox.x, ega_copybox.y, ega_copybox.w, ega_copybox.h);
    return r;
}

void fill(int x, int y, int w, int h, int colour) {
    coord_stru r{};
    rect_set_area(&r, x, y, w, h);
    ega_color_rect(&r, colour, -1);
}

void drawc0() {
    const box& b = ega_copybox;
    fill(b.x, b.y, b.w, b.h, b.clr1);
}
void drawc2() {
    const box& b = ega_copybox;
    fill(b.x, b.y, b.w, b.h, b.clr1);
    set_rect_pel(u(b.x + 1), u(b.y + 1), u(b.w - 2), u(b.h - 2), u(b.clr2 & 0x0F));
}
void drawc1() {
    const box& b = ega_copybox;
    // The shadow goes first, shifted right and down; the box then covers all but its right and
    // bottom strips.
    fill(b.x + shadow_thick, b.y + shadow_thick, b.w, b.h, b.clr3);
    drawc2();
}
void drawc3() {
    const coord_stru r = copy_rect();
    const int cols[3] = {ega_copybox.clr1, ega_copybox.clr2, ega_copybox.clr3};
    draw_raised_box(&r, cols, bevel_thick);
}
void drawc4() {
    drawc3();
    const coord_stru r = copy_rect();
    draw_box_shadow(&r, shadow_thick, shadow_thick);
    // The black frame lies one pixel outside the box, on top of the shadow's first row and column,
    // so it must come after the shadow. Picture mode leaves it out.
    if (lib_is_picture()) return;
    const box& b = ega_copybox;
    set_rect_pel(u(b.x - 1), u(b.y - 1), u(b.w + 2), u(b.h + 2), 0);
}
void drawc5() {
    const coord_stru r = copy_rect();
    const int cols[3] = {ega_copybox.clr1, ega_copybox.clr2, ega_copybox.clr3};
    draw_raised_box(&r, cols, 1);
}
void drawc6() {
    drawc5();
    const coord_stru r = copy_rect();
    draw_box_shadow(&r, shadow_thick, shadow_thick);
}
void drawc7() {
    drawc4();
    const box& b = ega_copybox;
    set_rect_pel(u(b.x + 5), u(b.y + 5), u(b.w - 10), u(b.h - 10), u(boxclr4));
    set_rect_pel(u(b.x + 6), u(b.y + 6), u(b.w - 12), u(b.h - 12), u(boxclr4));
}

// Tells which styles reach outside the box itself. Style 7 does not count in picture mode, because
// draw_ega_copy_box then draws it as style 0.
bool has_shadow_rect(int which) {
    if (lib_is_picture()) return which == 1 || which == 4 || which == 6;
    return which == 1 || which == 4 || which == 6 || which == 7;
}
} // namespace

int draw_raised_box(const coord_stru* area, const int* boxcol, int bevel_thickness) {
    const int base = boxcol[0], hi = boxcol[1], sh = boxcol[2];
    for (int i = 0; i < bevel_thickness; ++i) {
        coord_stru r{};
        rect_set_inset(&r, area, i, i);
        // The top and bottom lines take the corners, and the side lines stop one pixel short of
        // them, so both upper corners get the highlight and both lower ones the shadow colour.
        set_line_pel(u(r.x1), u(r.y1), u(r.x2), u(r.y1), u(hi));
        set_line_pel(u(r.x1), u(r.y1 + 1), u(r.x1), u(r.y2 - 1), u(hi));
        set_line_pel(u(r.x1), u(r.y2), u(r.x2), u(r.y2), u(sh));
        set_line_pel(u(r.x2), u(r.y1 + 1), u(r.x2), u(r.y2 - 1), u(sh));
    }
    coord_stru in{};
    rect_set_inset(&in, area, bevel_thickness, bevel_thickness);
    ega_color_rect(&in, base, -1);
    return 0;
}

int draw_raised_button(const coord_stru* area, const int* boxcol) {
    return draw_raised_box(area, boxcol, 1);
}

namespace {
// Passes two bands that do not overlap to paint; the corner belongs to the bottom one. For a 100
// by 100 box at (3, 3) with 3-pixel shadows, the bottom band covers x 6 to 105, y 103 to 105, and
// the right band x 103 to 105, y 6 to 102.
template <typename Paint>
void shadow_bands(const coord_stru* a, int sw, int sh, Paint paint) {
    coord_stru band{};
    if (sh != 0) {
        rect_set_area(&band, a->x1 + sw, a->y2 + 1, a->width, sh);
        paint(&band);
    }
    if (sw != 0) {
        rect_set_area(&band, a->x2 + 1, a->y1 + sh, sw, a->height - sh);
        paint(&band);
    }
}
} // namespace

int draw_box_shadow(const coord_stru* area, int shadow_width, int shadow_height) {
    shadow_bands(area, shadow_width, shadow_height,
                 [](const coord_stru* b) { ega_dither_rect(b, 0, -1); });
    return 0;
}

// Turns the bands solid black. Note that color_change_rect takes the old colour before the new
// one, the reverse of ega_color_rect.
int draw_box_shadow_solid(const coord_stru* area, int shadow_width, int shadow_height) {
    shadow_bands(area, shadow_width, shadow_height,
                 [](const coord_stru* b) { color_change_rect(b, -1, 0); });
    return 0;
}

int draw_ega_copy_box(int whichbox) {
    const int mode = vmode_ask();
    if (mode != 2 && mode != 3) return -1;
    if (lib_is_picture() && whichbox == 7) whichbox = 0;
    pd_hide();
    switch (whichbox) {
    case 1:
        drawc1();
        break;
    case 2:
        drawc2();
        break;
    case 3:
        drawc3();
        break;
    case 4:
        drawc4();
        break;
    case 5:
        drawc5();
        break;
    case 6:
        drawc6();
        break;
    case 7:
        drawc7();
        break;
    default:
        drawc0();
        break;
    }
    pd_show();
    return 0;
}

// Gives the area a style can touch, for saving beneath it. With the box at (3, 3), 100 by 100, and
// a shadow of 3, style 4 gives (2, 2), 105 by 105, or (3, 3), 103 by 103 in picture mode.
coord_stru* get_cbox_rect(coord_stru* rect, int which) {
    const box& b = ega_copybox;
    if (!has_shadow_rect(which)) return rect_set_area(rect, b.x, b.y, b.w, b.h);
    if (lib_is_picture())
        return rect_set_area(rect, b.x, b.y, b.w + shadow_thick, b.h + shadow_thick);
    return rect_set_area(rect, b.x - 1, b.y - 1, b.w + shadow_thick + 2, b.h + shadow_thick + 2);
}

namespace {
// The part of a rectangle inside video memory (640 pixels a row, rows 0..818):
// a box drawn at an edge saves only what is there, and its restore puts it back
// at the same place.
void cut_to_screen(coord_stru& r) {
    int x = r.x1, y = r.y1, w = r.width, h = r.height;
    // The size shrinks by the part cut off: x -5 with w 100 becomes x 0 with w 95.
    if (x < 0) w += x, x = 0;
    if (y < 0) h += y, y = 0;
    w = std::min(w, G_BWIDTH * 8 - x);
    h = std::min(h, kLastRow + 1 - y);
    rect_set_area(&r, x, y, std::max(w, 0), std::max(h, 0));
}
} // namespace

// Returns the slot used, or -1 when the stack is full or the capture failed; nothing is saved
// then, so a later restore would take an older area.
int ega_save_area(int which) {
    pd_hide();
    coord_stru r{};
    get_cbox_rect(&r, which);
    cut_to_screen(r);
    int slot = -1;
    for (int i = 0; i < kCopyClips && slot < 0; ++i)
        if (ega_copy_clips[i] == nullptr) slot = i;
    if (slot >= 0) {
        ega_copy_clips[slot] = clip_from_screen(&r);
        if (ega_copy_clips[slot] == nullptr) slot = -1; // nothing was captured
    }
    pd_show();
    return slot;
}

namespace {
// Pops the newest save, putting it back on the screen first if show is set. Callers' box numbers
// are ignored, so nested boxes must be closed in reverse order. An empty stack gives -1.
int take_newest(bool show) {
    pd_hide();
    int slot = -1;
    for (int i = kCopyClips - 1; i >= 0 && slot < 0; --i)
        if (ega_copy_clips[i] != nullptr) slot = i;
    if (slot >= 0) {
        if (show) show_effect(ega_copy_clips[slot], 0, 9);
        ega_copy_clips[slot] = ecp_kill(ega_copy_clips[slot]);
    }
    pd_show();
    return slot;
}
} // namespace

int ega_restore_area(int /*which*/) {
    return take_newest(true);
}
int ega_kill_area(int /*which*/) {
    return take_newest(false);
}

void set_box_bevel_thickness(int b_thick) {
    bevel_thick = b_thick;
}
void set_box_shadow_thickness(int s_thick) {
    shadow_thick = s_thick;
}
int get_box_bevel_thickness() {
    return bevel_thick;
}
int get_box_shadow_thickness() {
    return shadow_thick;
}
