/*
 * Draws a clip in several sparse passes, each writing the pixels one bit mask picks out, until
 * together they have written the whole picture. The planes reach put_plane_dither through the
 * shared Planes pointer, so latch_planes must run before a pass. The direct and wiping variants
 * write at the clip's place on the screen, while dither_clip_array builds each pass on the
 * off-screen page and copies it back. clear_pixel_mode follows the drawing, since put_plane_dither
 * leaves its mask registers set.
 */
#include "dither.h"

#include <algorithm>
#include <cstdlib>

#include "delay.h"
#include "ega_func.h"
#include "mouse.h"
#include "pc/pc.h"
#include "vmode.h"

namespace {
// At each row index the eight masks hold one bit each and no two hold the same one, so eight
// passes write each pixel once. A changed byte would leave holes in the picture.
constexpr uint8_t dither_mask_1[4] = {0x02, 0x08, 0x10, 0x01};
constexpr uint8_t dither_mask_2[4] = {0x10, 0x80, 0x02, 0x40};
constexpr uint8_t dither_mask_3[4] = {0x04, 0x20, 0x01, 0x80};
constexpr uint8_t dither_mask_4[4] = {0x80, 0x02, 0x20, 0x04};
constexpr uint8_t dither_mask_5[4] = {0x08, 0x40, 0x04, 0x20};
constexpr uint8_t dither_mask_6[4] = {0x01, 0x04, 0x40, 0x10};
constexpr uint8_t dither_mask_7[4] = {0x40, 0x10, 0x80, 0x08};
constexpr uint8_t dither_mask_8[4] = {0x20, 0x01, 0x08, 0x02};
// These four also split a row's eight bits without overlap, but unevenly: 3, 2, 2 and 1 bits. A
// column is whole only after all four.
constexpr uint8_t right_mask_1[4] = {0x43, 0x1C, 0xD0, 0x19};
constexpr uint8_t right_mask_2[4] = {0x30, 0x81, 0x0A, 0x42};
constexpr uint8_t right_mask_3[4] = {0x0C, 0x60, 0x05, 0xA0};
constexpr uint8_t right_mask_4[4] = {0x80, 0x02, 0x20, 0x04};

// The rows of the off-screen page that a clip of `height` rows can use.
unsigned offscreen_rows(unsigned height) {
    // The max keeps an off-screen page that starts past the last row from becoming a huge unsigned
    // count.
    return std::min(height, static_cast<unsigned>(std::max(0, kLastRow + 1 - S2_LINE)));
}
} // namespace

const uint8_t* const std_masks[8] = {dither_mask_1, dither_mask_2, dither_mask_3, dither_mask_4,
                                     dither_mask_5, dither_mask_6, dither_mask_7, dither_mask_8};
const uint8_t* const right_masks[4] = {right_mask_1, right_mask_2, right_mask_3, right_mask_4};

// x0 and x1 round down to a byte, so x0 = 13 draws from pixel 8. A rejected call returns before
// touching a register.
void put_plane_dither(int /*plane*/, int x0, int y0, int bwidth, int ysize, p_d* p,
                      const uint8_t* masks, int x1, int y1) {
    if (p == nullptr || masks == nullptr || bwidth < 1 || ysize < 1) return;
    // Only what lies inside the planes is read.
    if (x1 < 0 || y1 < 0 || x1 / 8 + bwidth > p->bwidth || y1 + ysize > p->height) return;
    const long src0 = static_cast<long>(p->bwidth) * y1 + x1 / 8;
    const long scr0 = static_cast<long>(y0) * G_BWIDTH + x0 / 8;
    gc_set(3, 0);
    gc_set(5, 8);
    gc_set(7, 0);
    uint8_t* planes[4] = {p->p1_beg, p->p2_beg, p->p3_beg, p->p4_beg};
    for (int r = 0; r < ysize; ++r) {
        const int n = ysize - r;
        // Mask rows count from the bottom: with ysize 10 the first row uses masks[2] and the last
        // masks[1].
        gc_set(8, masks[n % 4]);
        const long src = src0 + static_cast<long>(r) * p->bwidth;
        const long scr = scr0 + static_cast<long>(r) * G_BWIDTH;
        for (int i = 3; i >= 0; --i) {
            if (planes[i] == nullptr) continue;
            seq_map_mask(static_cast<uint8_t>(1 << i));
            for (int b = 0; b < bwidth; ++b) {
                // The read loads the adapter's latches with the old pixels; bits clear in the mask
                // are written back from there, so the read must precede each write.
                const auto off = static_cast<uint16_t>(scr + b);
                (void)pc::peekb(kVideoSeg, off);
                pc::pokeb(kVideoSeg, off, planes[i][src + b]);
            }
        }
    }
}

int dither_clip_direct(ecp_head_type* src, int del_fac) {
    if (src == nullptr) return 0;
    pd_hide();
    latch_planes(&glob_planes, src);
    for (int k = 0; k < 8; ++k) {
        put_plane_dither(0, src->x, src->y, src->bwidth, src->height, Planes, std_masks[k], 0, 0);
        if (del_fac != 0) jdelay(del_fac);
    }
    clear_pixel_mode();
    pd_show();
    return 0;
}

namespace {
void copy_under(const ecp_head_type* c, unsigned rows) {
    ega_move(0, static_cast<unsigned>(S2_LINE), c->x, c->y, c->width, rows);
}
void copy_back(const ecp_head_type* c, unsigned rows) {
    ega_move(c->x, c->y, 0, static_cast<unsigned>(S2_LINE), c->width, rows);
}
void dither_pass(const ecp_head_type* c, int k, unsigned rows) {
    put_plane_dither(0, 0, S2_LINE, c->bwidth, static_cast<int>(rows), Planes, std_masks[k], 0, 0);
}
} // namespace

int dither_clip(ecp_head_type* src, int del_fac) {
    return dither_clip_array(&src, del_fac, 1);
}

int dither_clip_array(ecp_head_type** src, int del_fac, int count) {
    if (src == nullptr || count < 1 || src[0] == nullptr) return 0;
    pd_hide();
    latch_planes(&glob_planes, src[0]);
    // With a single clip this is the only copy from the screen; the passes then pile up on the
    // off-screen page.
    copy_under(src[0], offscreen_rows(src[0]->height));
    for (int k = 0; k < 8; ++k) {
        for (int i = 0; i < count; ++i) {
            ecp_head_type* c = src[i];
            if (c == nullptr) continue;
            const unsigned rows = offscreen_rows(c->height);
            if (count > 1) {
                // Several clips take turns on one off-screen page, so each is latched again and
                // its area, with the pixels of earlier passes, fetched anew.
                latch_planes(&glob_planes, c);
                copy_under(c, rows);
            }
            dither_pass(c, k, rows);
            copy_back(c, rows);
        }
        if (del_fac != 0) jdelay(del_fac);
    }
    clear_pixel_mode();
    pd_show();
    return 0;
}

int dither_hwipe(ecp_head_type* src, int del_fac, int direction) {
    if (src == nullptr) return 0;
    pd_hide();
    const int bwidth = src->bwidth;
    latch_planes(&glob_planes, src);
    int start, end, inc, mask_offset, both;
    switch (direction) {
    case 1:
        start = 0, end = bwidth + 4, inc = 1, mask_offset = 0, both = 0;
        break;
    case 2:
        start = bwidth + 3, end = -1, inc = -1, mask_offset = 3, both = 0;
        break;
    case 3:
        start = 0, end = bwidth / 2 + 4, inc = 1, mask_offset = 0, both = 1;
        break;
    default:
        start = bwidth / 2, end = bwidth + 4, inc = 1, mask_offset = 0, both = 1;
        break;
    }
    auto column = [src](int c, const uint8_t* mask) {
        if (c < 0 || c >= src->bwidth) return;
        put_plane_dither(0, src->x + 8 * c, src->y, 1, src->height, Planes, mask, 8 * c, 0);
    };
    for (int loop = start; loop != end; loop += inc) {
        for (int index = 0; index <= 3; ++index) {
            // Each step touches up to four neighbouring columns at different stages. In direction
            // 1 column 5 gets masks 0 to 3 at loops 5 to 8, which is why the loop runs past the
            // last column. In direction 2 the offset of 3 reverses the index, so column 5 gets
            // mask 0 at loop 8 and mask 3 at loop 5.
            const int c = loop - index;
            if (index <= loop && c >= 0 && c < bwidth) {
                const uint8_t* mask = right_masks[std::abs(mask_offset - index)];
                column(c, mask);
                // The mirror of column c is bwidth - 1 - c, which stays inside the clip.
                if (both != 0) column(bwidth - 1 - c, mask);
            }
        }
        if (del_fac != 0) jdelay(del_fac);
        clear_pixel_mode();
    }
    pd_show();
    return 0;
}

int dither_file(const char* fname, int del_fac, int which) {
    ecp_head_type* clip = ecp_load(fname);
    if (clip == nullptr) return -1;
    pd_hide();
    if (which == 0)
        dither_clip_direct(clip, del_fac);
    else
        dither_hwipe(clip, del_fac, which);
    ecp_kill(clip);
    pd_show();
    return 0;
}
