/*
 * Programs the EGA/VGA graphics controller and sequencer through their ports, then draws with byte
 * reads and writes in segment A000h. Pixel drawing rests on the card's latches: a read loads the
 * four planes' bytes, and the next write merges colour into them under the bit mask. Register
 * state is shared by the whole layer, so a set-up such as set_pixel_mode comes before the drawing
 * calls and clear_pixel_mode after them. The same bitmap walk can instead feed set_clip_byte,
 * which edits a clip's planes in ordinary memory.
 */
#include "ega_func.h"

#include <algorithm>

#include "delay.h"
#include "ega_util.h"
#include "mouse.h"
#include "pc/pc.h"
#include "textout.h"
#include "vidlib.h"
#include "vmode.h"

uint8_t BitMask = 0;

namespace {
constexpr uint8_t bitmasks[8] = {0x80, 0x40, 0x20, 0x10, 0x08, 0x04, 0x02, 0x01};

uint16_t row_offset(unsigned x, unsigned y, unsigned stride) {
    return static_cast<uint16_t>(y * stride + x / 8);
}
} // namespace

void gc_set(uint8_t index, uint8_t value) {
    pc::outpw(0x3CE, static_cast<uint16_t>(index | (value << 8)));
}
void seq_map_mask(uint8_t mask) {
    pc::outpw(0x3C4, static_cast<uint16_t>(0x02 | (mask << 8)));
}

void ega_writemode_1() {
    gc_set(5, 1);
    seq_map_mask(0x0F);
}
void ega_writemode_2() {
    gc_set(5, 2);
    seq_map_mask(0x0F);
}
void set_pixel_mode() {
    gc_set(5, 2);
    gc_set(3, 0x00);
}
void set_xor_pixel_mode() {
    gc_set(5, 2);
    gc_set(3, 0x18);
}
// Write mode 0 with set/reset enabled on the four planes: the colour comes from register 0, so the
// byte that set_word writes afterwards has no effect on it.
void set_word_mode(unsigned color) {
    gc_set(8, 0xFF);
    gc_set(5, 0);
    gc_set(3, 0);
    gc_set(0, static_cast<uint8_t>(color & 0x0F));
    gc_set(1, 0x0F);
}
void clear_pixel_mode() {
    gc_set(8, 0xFF);
    gc_set(5, 0);
    gc_set(3, 0);
    gc_set(1, 0);
}

uint16_t egaaddr(unsigned x, unsigned y) {
    BitMask = bitmasks[x & 7];
    return row_offset(x, y, static_cast<unsigned>(G_BWIDTH));
}

void set_word(unsigned x, unsigned y) {
    uint16_t off = row_offset(x, y, static_cast<unsigned>(G_BWIDTH));
    pc::pokeb(kVideoSeg, off, pc::peekb(kVideoSeg, off));
}

void set_line(unsigned y, unsigned color) {
    set_word_mode(color);
    for (unsigned x = 0; x < 640; x += 8) set_word(x, y);
    clear_pixel_mode();
}

// x is in pixels but bwidth in bytes, and the low three bits of x are dropped: x 316 with bwidth 2
// fills pixels 312 to 327.
void set_box(unsigned x, unsigned y, unsigned bwidth, unsigned ysize, unsigned color) {
    set_word_mode(color);
    for (unsigned r = y; r < y + ysize; ++r)
        for (unsigned b = 0; b < bwidth; ++b) set_word(x + 8 * b, r);
    clear_pixel_mode();
}

// Needs write mode 2, from set_pixel_mode or set_xor_pixel_mode. The read loads the latches, from
// which the seven masked-out pixels are written back unchanged; without it they would take stale
// data.
void set_pixel(unsigned x, unsigned y, unsigned color) {
    BitMask = bitmasks[x & 7];
    gc_set(8, BitMask);
    uint16_t off = row_offset(x, y, static_cast<unsigned>(G_BWIDTH));
    (void)pc::peekb(kVideoSeg, off);
    pc::pokeb(kVideoSeg, off, static_cast<uint8_t>(color & 0x0F));
}

void set_pixel_byte(unsigned x, unsigned y, unsigned color, unsigned char pattern) {
    BitMask = pattern;
    gc_set(8, pattern);
    uint16_t off = row_offset(x, y, static_cast<unsigned>(G_BWIDTH));
    (void)pc::peekb(kVideoSeg, off);
    pc::pokeb(kVideoSeg, off, static_cast<uint8_t>(color & 0x0F));
}

namespace {
// Walks a bitmap and hands each non-zero byte, split at the pixel phase, to `put`.
template <typename Put>
void walk_bitmap(int x, int y, int height, int bwidth, const uint8_t* data, Put put) {
    if (data == nullptr) return;
    // Phase of x within its byte. For x 10 it is 2, so a data byte FFh becomes 3Fh at pixel 8 and
    // C0h at pixel 16. Negative x works too: -3 gives phase 5 in the byte at -8.
    const int m = x & 7;
    for (int r = 0; r < height; ++r) {
        int cx = x;
        for (int b = 0; b < bwidth; ++b, cx += 8) {
            const uint8_t v = data[r * bwidth + b];
            if (v == 0) continue;
            if (m == 0) {
                put(cx, y + r, v);
            } else {
                put(cx & ~7, y + r, static_cast<uint8_t>(v >> m));
                put((cx & ~7) + 8, y + r, static_cast<uint8_t>((v << (8 - m)) & 0xFF));
            }
        }
    }
}
} // namespace

void evga_bitmap(int x, int y, int color, int height, int /*width*/, int bwidth,
                 const uint8_t* data, int /*options*/) {
    set_pixel_mode();
    walk_bitmap(x, y, height, bwidth, data, [color](int px, int py, uint8_t pat) {
        // Bytes off the screen's edges are not drawn, rather than wrapping.
        if (px < 0 || px >= G_BWIDTH * 8 || py < 0 || py > kLastRow) return;
        set_pixel_byte(static_cast<unsigned>(px), static_cast<unsigned>(py),
                       static_cast<unsigned>(color), pat);
    });
    clear_pixel_mode();
}

void evga_bitmap_clip(int x, int y, int color, int height, int width, int bwidth,
                      const uint8_t* data, int options, ecp_head_type* clip) {
    if (clip == nullptr) {
        evga_bitmap(x, y, color, height, width, bwidth, data, options);
        return;
    }
    walk_bitmap(x, y, height, bwidth, data, [color, clip](int px, int py, uint8_t pat) {
        set_clip_byte(px, py, color, pat, clip);
    });
}

void set_clip_byte(int x, int y, int color, unsigned bits, ecp_head_type* clip) {
    if (clip == nullptr) return;
    // A negative coordinate becomes a huge unsigned value and so fails the right or bottom test
    // below.
    const auto ux = static_cast<unsigned>(x), uy = static_cast<unsigned>(y);
    if (ux < clip->x || uy < clip->y || ux >= static_cast<unsigned>(clip->x) + clip->width ||
        uy >= static_cast<unsigned>(clip->y) + clip->height)
        return;
    const unsigned index = (uy - clip->y) * clip->bwidth + (ux - clip->x) / 8;
    if (index >= static_cast<unsigned>(clip->bwidth) * clip->height) return;
    // Colour bit p decides plane p: colour 5 sets the pattern's bits in planes 0 and 2 and clears
    // them in 1 and 3, so the old colour does not show through.
    for (int p = 0; p < 4; ++p) {
        uint8_t* plane = clip->data[p];
        if (plane == nullptr) continue;
        if (color & (1 << p))
            plane[index] = static_cast<uint8_t>(plane[index] | (bits & 0xFF));
        else
            plane[index] = static_cast<uint8_t>(plane[index] & ~(bits & 0xFF));
    }
}

void color_fill_ecp(ecp_head_type* clip, int color) {
    if (clip == nullptr) return;
    const size_t n = static_cast<size_t>(clip->bwidth) * clip->height;
    for (int p = 0; p < 4; ++p)
        if (clip->data[p] != nullptr)
            std::fill_n(clip->data[p], n, (color & (1 << p)) ? 0xFF : 0x00);
}

namespace {
// Latch copy of `ysize` rows of xsize / 8 bytes; the source rows lie
// `src_stride` bytes apart, the destination rows 80.
// Rows and bytes outside video memory's 80 x 819 bytes are not copied: a copy
// reaching past the last row or the right edge is cut there, not wrapped.
void latch_copy(unsigned newx, unsigned newy, unsigned oldx, unsigned oldy, unsigned xsize,
                unsigned ysize, unsigned src_stride) {
    // In write mode 1 a write stores the latches whatever value the CPU sends, so one read and
    // write move eight pixels in four planes. The mode stays on after the copy.
    ega_writemode_1();
    constexpr unsigned long kEnd = (kLastRow + 1) * 80UL;
    unsigned long src = static_cast<unsigned long>(oldy) * 80 + oldx / 8;
    unsigned long dst = static_cast<unsigned long>(newy) * 80 + newx / 8;
    unsigned bytes = xsize / 8;
    // Newx 600 with xsize 80 asks for 10 bytes, but 5 are left in the row. The source gets this
    // cut only at stride 80, since packed source rows may run across a row end.
    bytes = std::min(bytes, 80 - std::min(80u, newx / 8));
    if (src_stride == 80) bytes = std::min(bytes, 80 - std::min(80u, oldx / 8));
    // Rows run top to bottom and bytes left to right, so an overlapping copy to a higher address
    // would read bytes it has already overwritten.
    for (unsigned r = 0; r < ysize && dst + bytes <= kEnd && src + bytes <= kEnd; ++r) {
        for (unsigned b = 0; b < bytes; ++b) {
            (void)pc::peekb(kVideoSeg, static_cast<uint16_t>(src + b));
            pc::pokeb(kVideoSeg, static_cast<uint16_t>(dst + b), 0);
        }
        src += src_stride;
        dst += 80;
    }
}
} // namespace

void ega_move(unsigned newx, unsigned newy, unsigned oldx, unsigned oldy, unsigned xsize,
              unsigned ysize) {
    latch_copy(newx, newy, oldx, oldy, xsize, ysize, 80);
}

void ega_move_mass(unsigned newx, unsigned newy, unsigned oldx, unsigned oldy, unsigned xsize,
                   unsigned ysize) {
    latch_copy(newx, newy, oldx, oldy, xsize, ysize, xsize / 8);
}

void ega_put(const uint8_t* data, int x, int y, int w, int h) {
    if (data == nullptr) return;
    ega_writemode_2();
    for (int r = 0; r < h; ++r) {
        for (int i = 0; i < w; ++i) {
            // Two pixels a byte, high nibble first, counted across rows without padding: with w 3,
            // the second row starts in the low nibble of data[1].
            const uint8_t pair = data[(r * w + i) / 2];
            const unsigned c = (i & 1) ? (pair & 0x0F) : (pair >> 4);
            const unsigned px = static_cast<unsigned>(x + i);
            gc_set(8, bitmasks[px & 7]);
            uint16_t off = row_offset(px, static_cast<unsigned>(y + r), 80);
            (void)pc::peekb(kVideoSeg, off);
            pc::pokeb(kVideoSeg, off, static_cast<uint8_t>(c));
        }
    }
}

// Returns the mode that was active before, so a result equal to mode means no change was made. The
// old screen is cleared and the drawing registers reset while the old mode is still set.
int ega_need_mode(int mode) {
    put_cursor(25, 80);
    const int old = vmode_ask();
    if (old == mode) return mode;
    if (old == 2 || old == 3)
        wipeout_to_color(0);
    else if (old == 0)
        clear_text();
    if (old != 0) clear_pixel_mode();
    vmode(mode);
    reset_mouse_bounds();
    jdelay(200);
    if (old == 0) put_cursor(25, 80);
    return old;
}

int vga_need_mode(int mode) {
    return ega_need_mode(mode);
}

void evga_vwipe(unsigned topy, unsigned boty, unsigned color, unsigned dir) {
    // Signed rows let the upward loop end at top 0, when r reaches -1; an unsigned counter would
    // wrap and go on.
    const int top = static_cast<int16_t>(topy), bot = static_cast<int16_t>(boty);
    if (dir == 0)
        for (int r = bot; r >= top; --r) set_line(static_cast<unsigned>(r), color);
    else
        for (int r = top; r <= bot; ++r) set_line(static_cast<unsigned>(r), color);
}

void open_to_color(unsigned color) {
    struct Strip {
        int x, y, w, h;
    };
    // Four cells, 8 pixels by 6 rows, around the centre (320, 240). They grow into the left, top,
    // right and bottom sides of a ring.
    static constexpr Strip areas_init[4] = {
        {312, 234, 1, 6}, {320, 234, 1, 6}, {320, 240, 1, 6}, {312, 240, 1, 6}};
    Strip a[4] = {areas_init[0], areas_init[1], areas_init[2], areas_init[3]};
    for (int i = 0; i < 40; ++i) {
        for (const Strip& s : a)
            set_box(static_cast<unsigned>(s.x), static_cast<unsigned>(s.y),
                    static_cast<unsigned>(s.w), static_cast<unsigned>(s.h), color);
        // On the fortieth pass the left side stands at x 0, rows 0 to 473, and the bottom side at
        // rows 474 to 479, so the rings together fill 640 by 480.
        a[0].x -= 8, a[0].y -= 6, a[0].h += 12;
        a[1].x -= 8, a[1].y -= 6, a[1].w += 2;
        a[2].x += 8, a[2].y -= 6, a[2].h += 12;
        a[3].x -= 8, a[3].y += 6, a[3].w += 2;
    }
}
