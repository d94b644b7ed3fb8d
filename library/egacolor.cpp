/*
 * Recolours a rectangle with the card's colour-compare read, which returns a bit for each pixel
 * that matches the old colour. That answer, trimmed at the edges and perhaps by a checkerboard,
 * becomes the bit mask for writing the new colour. The public functions differ in argument order
 * and in whether the checkerboard applies.
 */
#include "egacolor.h"

#include "ega_func.h"
#include "mouse.h"
#include "pc/pc.h"
#include "vmode.h"

namespace {

// A rectangle reaching past an edge of video memory (640 pixels a row, rows
// 0..818) is cut there, so no part of it lands on the next row or wraps.
void cut_to_edge(int& pos, int& size, int limit) {
    if (pos < 0) {
        size += pos;
        pos = 0;
    }
    // A position beyond the limit makes the size negative, which the caller's test for sizes below
    // 1 catches.
    if (size > limit - pos) size = limit - pos;
}

void recolour(int xpos, int ypos, int width, int height, int newcolor, int oldcolor, bool checker) {
    cut_to_edge(xpos, width, G_BWIDTH * 8);
    cut_to_edge(ypos, height, kLastRow + 1);
    if (width < 1 || height < 1) return;
    pd_hide();
    gc_set(5, 8);
    gc_set(1, 0x0F);
    gc_set(0, static_cast<uint8_t>(newcolor & 0xFF));
    gc_set(2, static_cast<uint8_t>(oldcolor & 0x0F));
    // With -1 no plane takes part in the comparison, so every pixel matches. Bit 15 of newcolor
    // selects XOR with the existing pixels instead of replacement.
    gc_set(7, oldcolor == -1 ? 0x00 : 0x0F);
    gc_set(3, (newcolor & 0x8000) ? 0x18 : 0x00);
    seq_map_mask(0x0F);
    const int bytes = (xpos + width + 7) / 8 - xpos / 8;
    // For xpos 3 and width 100 there are 13 bytes, with left 1Fh and right FEh. An end on a byte
    // boundary gives right 0, meaning a full last byte. In a single byte both masks apply: xpos 2,
    // width 3 gives 38h.
    uint8_t left = static_cast<uint8_t>(0xFF >> (xpos % 8));
    uint8_t right = static_cast<uint8_t>(~(0xFF >> ((xpos + width) % 8)));
    if (right == 0) right = 0xFF;
    if (bytes < 2) left &= right;
    uint8_t pattern = (ypos & 1) ? 0x55 : 0xAA;
    for (int r = 0; r < height; ++r) {
        const long row = static_cast<long>(ypos + r) * G_BWIDTH + xpos / 8;
        for (int b = 0; b < bytes; ++b) {
            const auto off = static_cast<uint16_t>(row + b);
            // This read also loads the latches that preserve the unmasked pixels, so it must
            // directly precede the write.
            uint8_t m = pc::peekb(kVideoSeg, off);
            if (b == 0) m &= left;
            if (b == bytes - 1 && bytes > 1) m &= right;
            if (checker) m &= pattern;
            gc_set(8, m);
            pc::pokeb(kVideoSeg, off, 0xFF);
        }
        pattern = static_cast<uint8_t>(~pattern);
    }
    clear_pixel_mode();
    pd_show();
}

} // namespace

void ega_color_change(int xpos, int ypos, int width, int height, int newcolor, int oldcolor) {
    recolour(xpos, ypos, width, height, newcolor, oldcolor, false);
}

void ega_dither_area(int xpos, int ypos, int width, int height, int newcolor, int oldcolor) {
    recolour(xpos, ypos, width, height, newcolor, oldcolor, true);
}

void color_change_rect(const coord_stru* rp, int oldcol, int newcol) {
    ega_color_change(rp->x1, rp->y1, rp->width, rp->height, newcol, oldcol);
}

void ega_color_rect(const coord_stru* rp, int newcol, int oldcol) {
    ega_color_change(rp->x1, rp->y1, rp->width, rp->height, newcol, oldcol);
}

void ega_dither_rect(const coord_stru* rp, int newcol, int oldcol) {
    ega_dither_area(rp->x1, rp->y1, rp->width, rp->height, newcol, oldcol);
}
