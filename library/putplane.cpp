/*
 * Copies four-plane pictures into EGA/VGA video memory and builds the box dissolve and the spiral
 * on top of that. put_plane_subclip does the plane writes; rep_sub_ecp uses it to park a clipped
 * rectangle in the video memory from S2_LINE on, then has ega_move_mass bring it to the visible
 * screen. The transitions latch a clip into glob_planes and draw it piece by piece through
 * rep_sub_ecp, while the palette morphs from the screen's colours to the clip's. Without a clip
 * they paint the same pieces in colour 0. The parking place, glob_planes, _SRC and _DST are
 * shared, so two transitions cannot be interleaved.
 */
#include "putplane.h"

#include <algorithm>
#include <vector>

#include "delay.h"
#include "drawlog.h"
#include "ega_func.h"
#include "getkey.h"
#include "memtrap.h"
#include "palette.h"
#include "pc/pc.h"
#include "set_boxp.h"
#include "vidlib.h"
#include "vmode.h"

namespace {
// This is 65520 bytes, just under 64K, so an offset that passes the check against it fits 16 bits
// and the cast at the write does not wrap.
constexpr long kSegmentUsed = 819L * 80L;

uint8_t* plane_src(const p_d* p, int i) {
    switch (i) {
    case 0:
        return p->p1_beg;
    case 1:
        return p->p2_beg;
    case 2:
        return p->p3_beg;
    default:
        return p->p4_beg;
    }
}
} // namespace

// Here x0 and x are pixels cut down to whole bytes, while bwidth already counts bytes. With
// `chunky` set, the rows are packed one after another, as rep_sub_ecp parks them; otherwise each
// row starts 80 bytes after the last, as on the screen. All bounds are checked before the first
// write, so -1 means that nothing was drawn.
int put_plane_subclip(int /*plane*/, int x0, int y0, int bwidth, int ysize, p_d* p, int x, int y,
                      int chunky) {
    if (p == nullptr) return -1;
    const long dest = static_cast<long>(y) * 80 + x / 8;
    if (chunky == 0 && y + ysize > 819) return -1;
    if (bwidth < 0 || ysize < 0 || x0 < 0 || y0 < 0) return -1;
    // The source must lie inside the planes, the destination inside video memory.
    if (x0 / 8 + bwidth > p->bwidth || y0 + ysize > p->height) return -1;
    // This is the distance from the first byte to just past the last one. Ten rows of 2 bytes span
    // 20 bytes when packed, but 9 * 80 + 2 = 722 at screen pitch.
    const long span = chunky ? static_cast<long>(bwidth) * ysize
                             : (ysize > 0 ? static_cast<long>(ysize - 1) * 80 + bwidth : 0);
    if (dest < 0 || dest + span > kSegmentUsed) return -1;
    const long src0 = static_cast<long>(y0) * p->bwidth + x0 / 8;
    // These graphics controller settings make a processor write land unchanged: no rotation or
    // logical function, write mode 0, and a bit mask that lets all eight bits through.
    gc_set(3, 0x00);
    gc_set(5, 0x08);
    gc_set(7, 0x00);
    gc_set(8, 0xFF);
    for (int i = 3; i >= 0; --i) {
        const uint8_t* src = plane_src(p, i);
        // A plane without data is skipped, so video memory keeps its old bits in that plane.
        if (src == nullptr) continue;
        // The map mask lets the writes reach one plane only; without it each plane's bytes would
        // overwrite the others at the same addresses. It is not set back after the loop.
        seq_map_mask(static_cast<uint8_t>(1 << i));
        long d = dest;
        for (int r = 0; r < ysize; ++r) {
            const uint8_t* row = src + src0 + static_cast<long>(r) * p->bwidth;
            const long rd = chunky ? d : dest + static_cast<long>(r) * 80;
            for (int b = 0; b < bwidth; ++b)
                pc::pokeb(kVideoSeg, static_cast<uint16_t>(rd + b), row[b]);
            d += bwidth;
        }
    }
    return 0;
}

int put_plane(int plane, int x0, int y0, int bwidth, int ysize, p_d* p) {
    return put_plane_subclip(plane, 0, 0, bwidth, ysize, p, x0, y0, 0);
}
int put_plane_box(int plane, int x0, int y0, int bwidth, int ysize, p_d* p) {
    return put_plane_subclip(plane, x0, y0, bwidth, ysize, p, 0, S2_LINE, 0);
}
int put_plane_box_xy(int plane, int x0, int y0, int bwidth, int ysize, p_d* p, int x, int y) {
    return put_plane_subclip(plane, x0, y0, bwidth, ysize, p, x, y, 0);
}
int put_plane_box_mass(int plane, int x0, int y0, int bwidth, int ysize, p_d* p) {
    return put_plane_subclip(plane, x0, y0, bwidth, ysize, p, 0, S2_LINE, 1);
}
int put_plane_box_xy_mass(int plane, int x0, int y0, int bwidth, int ysize, p_d* p, int x, int y) {
    return put_plane_subclip(plane, x0, y0, bwidth, ysize, p, x, y, 1);
}

void rep_sub_ecp(p_d* planes, int scr_x, int scr_y, int width, int height, int clipx, int clipy) {
    if (planes == nullptr) return;
    const int pw = 8 * planes->bwidth, ph = planes->height;
    // A negative clip origin cuts the rectangle and shifts it on the screen by the same amount, so
    // the rest stays in place: clipx -8, width 32 and scr_x 100 become 0, 24 and 108.
    if (clipx < 0) {
        width += clipx;
        scr_x -= clipx;
        clipx = 0;
    }
    if (clipy < 0) {
        height += clipy;
        scr_y -= clipy;
        clipy = 0;
    }
    if (clipx + width > pw) width = pw - clipx;
    if (clipy + height > ph) height = ph - clipy;
    if (clipx >= pw || clipy >= ph || width < 1 || height < 1) return;
    const drawlog_picture_scope placed(nullptr, scr_x, scr_y, width, height);
    // Packed rows keep the parked copy small. Each call overwrites the one before, so the move to
    // the screen has to follow directly.
    if (put_plane_box_mass(0, clipx, clipy, width / 8, height, planes) != 0) return;
    ega_move_mass(static_cast<unsigned>(scr_x), static_cast<unsigned>(scr_y), 0,
                  static_cast<unsigned>(S2_LINE), static_cast<unsigned>(width),
                  static_cast<unsigned>(height));
}

void put_sub_ecp(ecp_head_type* clip, int /*option*/, int /*timing*/, int scr_x, int scr_y,
                 int width, int height, int clipx, int clipy) {
    if (clip == nullptr) return;
    const drawlog_picture_scope placed(clip, scr_x, scr_y, width, height);
    p_d local{};
    latch_planes(&local, clip);
    rep_sub_ecp(&local, scr_x, scr_y, width, height, clipx, clipy);
}

// ---- the box dissolve ----

namespace {
// A negative value means that the clock seeds each dissolve; 0 and above repeat the same box order
// every time.
long fixed_seed = -1;
unsigned long rand_state = 1;

struct Area {
    int x, y, w, h;
};

Area dissolve_area(const ecp_head_type* clip) {
    if (clip != nullptr) return {clip->x, clip->y, clip->width, clip->height};
    return {0, 0, 640, GRAPHICS_MODE == 3 ? 480 : 350};
}

constexpr int nsteps = 16; // palette morph steps of a box dissolve or spiral

void start_palette_morph(const ecp_head_type* clip) {
    // The colours on show are read before the mode is set and written back after it, so that the
    // morph starts from them. pm_init comes last because it needs both palettes filled.
    pal_from_screen(_SRC);
    vmode(GRAPHICS_MODE);
    do_pal(_SRC);
    pal_from_clip(clip, _DST);
    pm_init(_SRC, _DST, nsteps);
}

void seed_from_clock() {
    if (fixed_seed >= 0) {
        rand_state = static_cast<unsigned long>(fixed_seed);
        return;
    }
    const pc::DateTime t = pc::now();
    rand_state = static_cast<unsigned long>(t.hour * 3600 + t.minute * 60 + t.second) ^
                 static_cast<unsigned long>(pc::clock());
}
} // namespace

void box_dissolve_seed(long seed) {
    fixed_seed = seed;
}

// Returns 0 to 32767, taken from bits 16 to 30 of the state. Higher bits never influence these, so
// the sequence is the same whether unsigned long has 32 or 64 bits. A state of 1 gives 16838
// first.
int box_rand() {
    rand_state = rand_state * 1103515245UL + 12345UL;
    return static_cast<int>((rand_state / 65536UL) % 32768UL);
}

// Cuts the area into xchunk by ychunk boxes and draws each once in random order. With `offscreen`
// set, the boxes are copied from S2_LINE rows further down, where `put_clip` places the clip
// first; with put_clip 0 it must be there already. Otherwise they come from glob_planes. Returns
// -1 only when there is no memory for the order table.
int box_transition_engine(ecp_head_type* clip, unsigned xchunk, unsigned ychunk, int offscreen,
                          int put_clip) {
    const Area a = dissolve_area(clip);
    const drawlog_picture_scope placed(clip, a.x, a.y, clip ? a.w : 0, a.h);
    if (clip != nullptr && offscreen != 0 && put_clip != 0) ecp_put_xy(a.x, a.y + S2_LINE, clip);
    if (clip != nullptr && offscreen == 0) latch_planes(&glob_planes, clip);
    // A clip narrower than the divisor in box_screen_grid asks for 0 boxes, which would divide by
    // zero below.
    xchunk = std::max(xchunk, 1u);
    ychunk = std::max(ychunk, 1u);
    // Box widths are rounded up to whole bytes, since planes are copied by bytes. For a width of
    // 650 in 20 columns, 32 pixels each cover only 640, so a 21st column is added; rep_sub_ecp
    // trims what passes the planes' edge.
    unsigned xpixels = (static_cast<unsigned>(a.w) / xchunk + 7) / 8 * 8;
    if (xpixels * xchunk < static_cast<unsigned>(a.w)) ++xchunk;
    const unsigned ypixels = static_cast<unsigned>(a.h) / ychunk;
    const unsigned nboxes = xchunk * ychunk;
    const unsigned half = nboxes / 2;

    // The try_ form returns null, which leaves room for a message and a key press; the plain
    // wrapper would end the program.
    auto* order = static_cast<uint16_t*>(try_fcalloctrap(nboxes, sizeof(uint16_t)));
    if (order == nullptr) {
        clear_pixel_mode();
        pc::con_eprintf("Error.  Unable to display clip\n");
        pc::con_eprintf("Press a key to continue.\n");
        get_key();
        return -1;
    }
    for (unsigned i = 0; i < nboxes; ++i) order[i] = static_cast<uint16_t>(i);
    seed_from_clock();
    for (unsigned i = 0; i < nboxes; ++i) {
        // A shuffle without repeats: j is drawn from i to nboxes - 1. With 10 boxes left, the
        // largest random value gives 32767 * 10 / 32768 = 9, so j stays inside the table.
        const unsigned j = i + static_cast<unsigned>(static_cast<unsigned long>(box_rand()) *
                                                     (nboxes - i) / 32768UL);
        std::swap(order[i], order[j]);
    }
    if (clip != nullptr) start_palette_morph(clip);

    // Spreads the palette morph over the dissolve: 320 boxes give a phase at every 20th box, 16 in
    // all. The lower bound of 1 keeps the modulo below valid for fewer than 16 boxes.
    const unsigned steps = std::max(nboxes / nsteps, 1u);
    for (unsigned i = 0; i < nboxes; ++i) {
        const unsigned m = order[i];
        // Boxes are numbered row by row: with 20 columns, box 25 is column 5 of row 1.
        const int bx = a.x + static_cast<int>((m % xchunk) * xpixels);
        const int by = a.y + static_cast<int>((m / xchunk) * ypixels);
        if (clip == nullptr) {
            set_box_pel(static_cast<unsigned>(bx), static_cast<unsigned>(by), xpixels, ypixels, 0);
        } else if (offscreen != 0) {
            // The source rows must end before row 819 of video memory, so a box that reaches
            // further is shortened, down to no rows at all.
            const int room = std::max(0, 819 - (by + S2_LINE));
            ega_move(static_cast<unsigned>(bx), static_cast<unsigned>(by),
                     static_cast<unsigned>(bx), static_cast<unsigned>(by + S2_LINE), xpixels,
                     std::min(ypixels, static_cast<unsigned>(room)));
        } else {
            rep_sub_ecp(&glob_planes, bx, by, static_cast<int>(xpixels), static_cast<int>(ypixels),
                        bx - a.x, by - a.y);
        }
        if (clip != nullptr) {
            if (VideoCard1 == 5 || VideoCard1 == 4) {
                if (vmode_ask() != 2 && i % steps == 0) pm_phase();
            } else if (i == half && FADES_ALLOWED != 0) {
                // On the other cards there is no gradual morph: the clip's palette is set at once
                // when half of the boxes are up.
                pal_from_clip(clip, _DST);
                do_pal(_DST);
            }
        }
        jdelay(2);
    }
    ffreetrap(order);
    clear_pixel_mode();
    return 0;
}

int ecp_disp_box(ecp_head_type* clip, unsigned xchunk, unsigned ychunk) {
    return box_transition_engine(clip, xchunk, ychunk, 0, 0);
}

namespace {
// Without a clip the numbers are box counts; with one they are divisors, roughly the box size in
// pixels. In box_screen a 640 by 350 clip outside mode 3 gives 640 / 32 = 20 by 350 / 25 = 14, the
// same grid as without a clip.
struct Grid {
    unsigned cols3, rows3, cols, rows; // without a clip: mode 3, other modes
    unsigned xdiv, ydiv3, ydiv;        // with a clip
};

int box_screen_grid(const char* filename, const Grid& g) {
    const bool mode3 = GRAPHICS_MODE == 3;
    if (filename == nullptr)
        return box_transition_engine(nullptr, mode3 ? g.cols3 : g.cols, mode3 ? g.rows3 : g.rows, 0,
                                     0);
    ecp_head_type* clip = ecp_load(filename);
    if (clip == nullptr) return -1;
    box_transition_engine(clip, clip->width / g.xdiv, clip->height / (mode3 ? g.ydiv3 : g.ydiv), 0,
                          0);
    // The clip was loaded here and is released here; the planes latched from it are not used after
    // this.
    ecp_kill(clip);
    return 0;
}
} // namespace

int box_screen(const char* filename) {
    return box_screen_grid(filename, {20, 16, 20, 14, 32, 30, 25});
}
int box_screen_medium(const char* filename) {
    return box_screen_grid(filename, {40, 32, 40, 35, 16, 15, 10});
}
int box_screen_small(const char* filename) {
    return box_screen_grid(filename, {80, 60, 80, 70, 8, 8, 5});
}

// ---- the spiral ----

namespace {
struct Band {
    int x, y, w, h;
};
constexpr int ONEBYTE = 8; // the horizontal step in pixels
// The change of each band per step, in units of 8 pixels across and c rows down, written for
// growing. Shrinking flips all the signs: the left band then moves right and down and loses 2 * c
// rows.
constexpr Band advance_init[4] = {{-1, -1, 0, 2}, {-1, -1, 2, 0}, {1, -1, 0, 2}, {-1, 1, 2, 0}};

// The ring of the first step: the area's outer ring when shrinking, four
// 8-pixel bands of c rows round the middle when growing.
void start_bands(const Area& a, int c, bool shrinking, Band (&areas)[4]) {
    if (shrinking) {
        // Each band leaves one corner to its neighbour, so the ring closes without overlap. For
        // 640 by 350 with c = 4, the left band covers rows 0 to 345 and the bottom band takes the
        // corner from row 346.
        areas[0] = {a.x, a.y, 8, a.h - c};
        areas[1] = {a.x + 8, a.y, a.w - 8, c};
        areas[2] = {a.x + a.w - 8, a.y + c, 8, a.h - c};
        areas[3] = {a.x, a.y + a.h - c, a.w - 8, c};
        return;
    }
    // The middle is rounded down to a byte boundary: a width of 640 gives (320 - 8) / 8 * 8 = 312.
    const int cx = (a.x + a.w / 2 - 8) / 8 * 8, cy = a.y + a.h / 2 - c;
    areas[0] = {cx, cy, 8, c};
    areas[1] = {cx + 8, cy, 8, c};
    areas[2] = {cx + 8, cy + c, 8, c};
    areas[3] = {cx, cy + c, 8, c};
}
} // namespace

int spiral_to_ecp(ecp_head_type* clip, int spiral_in) {
    const Area a = dissolve_area(clip);
    const drawlog_picture_scope placed(clip, a.x, a.y, clip ? a.w : 0, a.h);
    if (clip != nullptr) latch_planes(&glob_planes, clip);
    // At least one row, because the step count below divides by it; 350 rows give 4.
    const int ONECHUNK = std::max(a.h / 80, 1); // the vertical step in rows
    const int c = ONECHUNK;
    Band advance[4];
    for (int i = 0; i < 4; ++i) {
        const int sign = spiral_in ? -1 : 1;
        advance[i] = {advance_init[i].x * ONEBYTE * sign, advance_init[i].y * c * sign,
                      advance_init[i].w * ONEBYTE * sign, advance_init[i].h * c * sign};
    }
    Band areas[4];
    start_bands(a, c, spiral_in != 0, areas);
    if (clip != nullptr) start_palette_morph(clip);
    // Enough steps for the longer direction: 640 by 350 gives the larger of 41 and 44.
    const int steps = std::max((a.w / 8) / 2 + 1, (a.h / c) / 2 + 1);
    for (int i = 0; i < steps; ++i) {
        for (int k = 0; k < 4; ++k) {
            const Band& b = areas[k];
            // The shorter direction runs out first when shrinking, and its bands are then skipped.
            // They still advance below, so that the four stay in step.
            if (b.w > 0 && b.h > 0) {
                if (clip == nullptr)
                    set_box_pel(static_cast<unsigned>(b.x), static_cast<unsigned>(b.y),
                                static_cast<unsigned>(b.w), static_cast<unsigned>(b.h), 0);
                else
                    rep_sub_ecp(&glob_planes, b.x, b.y, b.w, b.h, b.x - a.x, b.y - a.y);
            }
            areas[k].x += advance[k].x;
            areas[k].y += advance[k].y;
            areas[k].w += advance[k].w;
            areas[k].h += advance[k].h;
        }
        if (clip != nullptr && i < 24) pm_phase();
        jdelay(2);
    }
    clear_pixel_mode();
    return 0;
}

// Draws from the outer edge towards the middle; spiral_to_clip runs the other way.
int aperture_close(ecp_head_type* clip) {
    return spiral_to_ecp(clip, 1);
}
int spiral_to_clip(ecp_head_type* clip) {
    return spiral_to_ecp(clip, 0);
}
