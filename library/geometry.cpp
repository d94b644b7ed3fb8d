/*
 * Fills in rectangles whose far corner is inclusive, deriving the size from the corners or the
 * corners from the size. The setters funnel through rect_init, which stores the given values as
 * 16-bit numbers and lets rect_recalc work out the rest, with -1 standing for a value not given.
 */
#include "geometry.h"

#include <algorithm>

#include "ecp_func.h"

namespace {
int16_t s16(int v) {
    return static_cast<int16_t>(v);
}
} // namespace

coord_stru* rect_init(coord_stru* rect, int x1, int y1, int x2, int y2, int width, int height) {
    *rect = {s16(x1), s16(y1), s16(width), s16(height), s16(x2), s16(y2)};
    return rect_recalc(rect);
}

coord_stru* rect_set_corners(coord_stru* rect, int x1, int y1, int x2, int y2) {
    return rect_init(rect, x1, y1, x2, y2, -1, -1);
}

coord_stru* rect_set_area(coord_stru* rect, int x1, int y1, int width, int height) {
    return rect_init(rect, x1, y1, -1, -1, width, height);
}

coord_stru* rect_recalc(coord_stru* r) {
    // An axis with neither size nor far corner leaves the whole rectangle as it is. Otherwise a
    // given size wins over the corner: x1 10 and width 10 set x2 to 19.
    if ((r->width == -1 && r->x2 == -1) || (r->height == -1 && r->y2 == -1)) return r;
    if (r->width == -1)
        r->width = s16(r->x2 - r->x1 + 1);
    else
        r->x2 = s16(r->x1 + r->width - 1);
    if (r->height == -1)
        r->height = s16(r->y2 - r->y1 + 1);
    else
        r->y2 = s16(r->y1 + r->height - 1);
    return r;
}

coord_stru* rect_copy(const coord_stru* src, coord_stru* dst) {
    *dst = *src;
    return dst;
}

int within_rect(const coord_stru* r, int x, int y) {
    return r->x1 <= x && x <= r->x2 && r->y1 <= y && y <= r->y2 ? 1 : 0;
}

int rect_inside_rect(const coord_stru* outer, const coord_stru* inner) {
    return within_rect(outer, inner->x1, inner->y1) && within_rect(outer, inner->x2, inner->y2) ? 1
                                                                                                : 0;
}

// Rectangles that do not meet give a size of zero or less: columns 0..4 and 10..14 yield x1 10, x2
// 4 and width -5.
coord_stru* rect_set_overlap(coord_stru* dest, const coord_stru* r1, const coord_stru* r2) {
    return rect_set_corners(dest, std::max(r1->x1, r2->x1), std::max(r1->y1, r2->y1),
                            std::min(r1->x2, r2->x2), std::min(r1->y2, r2->y2));
}

coord_stru* rect_set_inset(coord_stru* inner, const coord_stru* outer, int xoff, int yoff) {
    coord_stru o = *outer;
    return rect_set_area(inner, o.x1 + xoff, o.y1 + yoff, o.width - 2 * xoff, o.height - 2 * yoff);
}

coord_stru* rect_fit(coord_stru* rect, int xfac, int yfac) {
    if (xfac == 0 || yfac == 0) return nullptr;
    int x1 = rect->x1, y1 = rect->y1, x2 = rect->x2, y2 = rect->y2;
    // The corners must be in order first, because the low one is rounded down and the high one up.
    // With xfac 8, columns 10..20 become 8..23.
    if (x2 < x1) swap(&x1, &x2);
    if (y2 < y1) swap(&y1, &y2);
    x1 = (x1 / xfac) * xfac;
    x2 = (x2 / xfac) * xfac + xfac - 1;
    y1 = (y1 / yfac) * yfac;
    y2 = (y2 / yfac) * yfac + yfac - 1;
    return rect_init(rect, x1, y1, x2, y2, -1, -1);
}

coord_stru* rect_from_clip(const void* clip, coord_stru* rect) {
    const auto* ecp = static_cast<const ecp_head_type*>(clip);
    if (clip_ok(ecp)) return rect_set_area(rect, ecp->x, ecp->y, ecp->width, ecp->height);
    const auto* b = static_cast<const uint8_t*>(clip);
    if (b != nullptr && b[0] == 0x07 && b[1] == 'Z' && b[2] == 'A' && b[3] == 'Q') {
        const auto* z = static_cast<const zcp_type*>(clip);
        return rect_set_area(rect, z->xpos, z->ypos, z->width, z->height);
    }
    // Data of neither format gives size 0, which puts x2 and y2 at -1, so within_rect finds no
    // point inside.
    return rect_set_area(rect, 0, 0, 0, 0);
}

void swap(int* a, int* b) {
    std::swap(*a, *b);
}
