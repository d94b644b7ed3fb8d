/*
 * Copies a screen area into the planes of a clip that already has its buffers, reading one plane
 * at a time from video memory.
 */
#include "ecp_get.h"

#include "ega_func.h"
#include "getkey.h"
#include "mouse.h"
#include "pc/pc.h"

// Returns the clip even when nothing was captured, so the result does not tell success. A too wide
// clip has already taken the new x and y.
ecp_head_type* ecp_get_xy(int x, int y, ecp_head_type* clip) {
    if (clip == nullptr) return nullptr;
    for (auto* d : clip->data)
        if (d == nullptr) return clip;
    clip->x = static_cast<uint16_t>(x);
    clip->y = static_cast<uint16_t>(y);
    if (clip->bwidth > 80u) {
        pc::con_eprintf("Error.  Clip is too wide to be captured\n");
        get_key();
        return clip;
    }
    latch_planes(&glob_planes, clip);
    read_plane(0, x, y, clip->bwidth, clip->height, &glob_planes);
    return clip;
}

// Each buffer needs bwidth * ysize bytes, and x rounds down to a multiple of 8.
int read_plane(int /*plane*/, int x, int y, int bwidth, int ysize, p_d* p) {
    pd_hide();
    const long src = static_cast<long>(y) * 80 + x / 8;
    gc_set(5, 0x00);
    gc_set(7, 0x00);
    gc_set(8, 0xFF);
    uint8_t* dst[4] = {p->p1_beg, p->p2_beg, p->p3_beg, p->p4_beg};
    for (int i = 3; i >= 0; --i) {
        // In read mode 0 this register picks the plane the reads see.
        gc_set(4, static_cast<uint8_t>(i));
        uint8_t* out = dst[i];
        for (int r = 0; r < ysize; ++r)
            for (int b = 0; b < bwidth; ++b)
                *out++ = pc::peekb(kVideoSeg, static_cast<uint16_t>(src + r * 80L + b));
    }
    // Leaves all four planes writable again for later drawing.
    seq_map_mask(0x0F);
    gc_set(3, 0x00);
    gc_set(4, 0x00);
    gc_set(5, 0x00);
    gc_set(7, 0x0F);
    pd_show();
    return 0;
}
