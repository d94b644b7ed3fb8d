/*
 * Draws lines, filled boxes and outlines by loading the colour into the graphics controller and
 * touching video memory a byte at a time. The box routines check the rows and set planes and write
 * mode, then pass each row or edge to set_line_evga. That tests the end points and picks a
 * vertical, horizontal or sloping path, all ending in plot_byte.
 */
#include "set_boxp.h"

#include <cstdint>
#include <cstdlib>
#include <utility>

#include "drawlog.h"
#include "ega_func.h"
#include "pc/pc.h"

namespace {

constexpr unsigned kWidth = 640, kRows = 820;

// The read loads the latches, from which the bits outside the mask are written back; without it
// neighbouring pixels would change. The colour comes from set/reset, not from the 0xFF.
void plot_byte(unsigned x, unsigned y, uint8_t mask) {
    gc_set(8, mask);
    const auto off = static_cast<uint16_t>(y * 80 + x / 8);
    (void)pc::peekb(kVideoSeg, off);
    pc::pokeb(kVideoSeg, off, 0xFF);
}

void plot(unsigned x, unsigned y) {
    plot_byte(x, y, static_cast<uint8_t>(0x80 >> (x & 7)));
}

// Needs x1 <= x2. From 3 to 12 the masks are 0x1F in byte 0 and 0xF8 in byte 1.
void horizontal(unsigned x1, unsigned x2, unsigned y) {
    const unsigned b1 = x1 / 8, b2 = x2 / 8;
    const auto left = static_cast<uint8_t>(0xFF >> (x1 & 7));
    const auto right = static_cast<uint8_t>(0xFF << (7 - (x2 & 7)));
    if (b1 == b2) {
        plot_byte(x1, y, static_cast<uint8_t>(left & right));
        return;
    }
    plot_byte(x1, y, left);
    for (unsigned b = b1 + 1; b < b2; ++b) plot_byte(b * 8, y, 0xFF);
    plot_byte(x2, y, right);
}

void bresenham(int x1, int y1, int x2, int y2) {
    const int dx = std::abs(x2 - x1), dy = std::abs(y2 - y1);
    const int sx = x2 > x1 ? 1 : -1, sy = y2 > y1 ? 1 : -1;
    const bool steep = dy > dx;
    const int lng = steep ? dy : dx, sht = steep ? dx : dy;
    const int incr1 = 2 * sht, incr2 = 2 * (sht - lng);
    // From (0,0) to (5,2) d starts at -1 and the rows come out as 0, 0, 1, 1, 2, 2.
    int d = 2 * sht - lng;
    int x = x1, y = y1;
    for (int i = 0; i <= lng; ++i) {
        plot(static_cast<unsigned>(x), static_cast<unsigned>(y));
        if (steep)
            y += sy;
        else
            x += sx;
        if (d < 0) {
            d += incr1;
        } else {
            d += incr2;
            if (steep)
                x += sx;
            else
                y += sy;
        }
    }
}

// The sum wraps at 16 bits, so a box may start above the screen: y = -16 with ysize 20 gives 4 and
// passes, and set_line_evga then drops rows -16 to -1.
bool box_fits(unsigned y, unsigned ysize) {
    return static_cast<uint16_t>(y + ysize) <= kRows;
}

} // namespace

void set_line_evga(unsigned x1, unsigned y1, unsigned x2, unsigned y2, unsigned color) {
    x1 &= 0xFFFF, y1 &= 0xFFFF, x2 &= 0xFFFF, y2 &= 0xFFFF;
    // A negative coordinate has become a large one here. Nothing is clipped: one end off the
    // screen drops the whole line.
    if (x1 >= kWidth || x2 >= kWidth || y1 >= kRows || y2 >= kRows) return;
    gc_set(0, static_cast<uint8_t>(color & 0xFF));
    gc_set(1, 0x0F);
    gc_set(3, (color & 0x8000) ? 0x18 : 0x00);
    if (x1 == x2) {
        if (y2 < y1) std::swap(y1, y2);
        for (unsigned y = y1; y <= y2; ++y) plot(x1, y);
    } else {
        // Going left to right makes both directions light the same pixels, so an exclusive-or line
        // can be erased from either end.
        if (x2 < x1) {
            std::swap(x1, x2);
            std::swap(y1, y2);
        }
        if (y1 == y2)
            horizontal(x1, x2, y1);
        else
            bresenham(static_cast<int>(x1), static_cast<int>(y1), static_cast<int>(x2),
                      static_cast<int>(y2));
    }
    gc_set(0, 0);
    gc_set(1, 0);
    gc_set(3, 0);
    gc_set(8, 0xFF);
}

void set_line_pel(unsigned x1, unsigned y1, unsigned x2, unsigned y2, unsigned color) {
    seq_map_mask(0x0F);
    gc_set(5, 0);
    set_line_evga(x1, y1, x2, y2, color);
    clear_pixel_mode();
}

void set_flatline_pel(unsigned x1, unsigned y1, unsigned x2, unsigned char color) {
    set_line_pel(x1, y1, x2, y1, color);
}

void set_box_pel(unsigned x, unsigned y, unsigned pwidth, unsigned ysize, unsigned color) {
    if (!box_fits(y, ysize)) return;
    if (drawlog_on)
        drawlog_fill(static_cast<int>(x), static_cast<int>(y), static_cast<int>(pwidth),
                     static_cast<int>(ysize), static_cast<int>(color));
    seq_map_mask(0x0F);
    set_word_mode(color);
    const int top = static_cast<int16_t>(y), end = static_cast<int16_t>(y + ysize);
    for (int r = top; r < end; ++r)
        set_line_evga(x, static_cast<unsigned>(r), x + pwidth - 1, static_cast<unsigned>(r), color);
    clear_pixel_mode();
}

void set_rect_pel(unsigned x, unsigned y, unsigned pwidth, unsigned ysize, unsigned color) {
    if (!box_fits(y, ysize)) return;
    seq_map_mask(0x0F);
    set_word_mode(color);
    const unsigned x2 = x + pwidth - 1, y2 = y + ysize - 1;
    set_line_evga(x, y, x2, y, color);
    set_line_evga(x, y2, x2, y2, color);
    // The sides leave out the corner rows, because a second exclusive-or there would bring back
    // the old pixel.
    set_line_evga(x, y + 1, x, y2 - 1, color);
    set_line_evga(x2, y + 1, x2, y2 - 1, color);
    clear_pixel_mode();
}

void set_box_rect(const coord_stru* r, unsigned color) {
    set_box_pel(static_cast<unsigned>(r->x1), static_cast<unsigned>(r->y1),
                static_cast<unsigned>(r->width), static_cast<unsigned>(r->height), color);
}

void set_rect_rect(const coord_stru* r, unsigned color) {
    set_rect_pel(static_cast<unsigned>(r->x1), static_cast<unsigned>(r->y1),
                 static_cast<unsigned>(r->width), static_cast<unsigned>(r->height), color);
}
