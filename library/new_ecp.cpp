/*
 * Builds a four-plane clip header with its plane buffers, widening the requested area to whole
 * bytes. It allocates through the try_ forms, so a shortage comes back as null and does not end
 * the program.
 */
#include "new_ecp.h"

#include <cstring>

#include "memtrap.h"
#include "pc/pc.h"

ecp_head_type* new_ecp_clip(int type, int x, int y, int xsize, int ysize) {
    // The left edge moves down to a multiple of 8 and the width grows to cover the request: x = 13
    // with xsize = 10 gives rx = 8 and bwidth = 22 / 8 = 2, which spans pixels 8 to 23.
    const int rx = x & ~7;
    const int bwidth = (x + xsize - rx + 7) / 8;
    const long bytes = static_cast<long>(ysize) * bwidth;
    // A plane must be a 16-bit size; a bigger or negative one cannot be made.
    if (xsize < 0 || ysize < 0 || bwidth < 0 || bytes > 0xFFFF) return nullptr;
    auto* h = static_cast<ecp_head_type*>(try_fmalloctrap(sizeof(ecp_head_type)));
    if (h == nullptr) {
        pc::con_eprintf("Unable to allocate space for header\n");
        return nullptr;
    }
    std::memset(h, 0, sizeof *h);
    std::memcpy(h->clip_id, kClipId, sizeof kClipId);
    h->clip_type = static_cast<uint8_t>(type);
    h->storage_method = 'D';
    h->x = static_cast<uint16_t>(rx);
    h->y = static_cast<uint16_t>(y);
    h->bwidth = static_cast<uint16_t>(bwidth);
    h->width = static_cast<uint16_t>(8 * bwidth);
    h->height = static_cast<uint16_t>(ysize);
    h->max_x = 640;
    h->max_y = type == 2 ? 350 : 480;
    h->num_colors = 16;
    h->max_rgb_val = 64;
    h->num_planes = 4;
    h->active_planes = 0x0F;
    h->reserved_word_1 = 0xAFDE;
    h->reserved_word_2 = 0xDEFA;
    h->reserved_bits = 0;
    for (int i = 0; i < 16; ++i) {
        h->rgb_palette[3 * i] = 'R';
        h->rgb_palette[3 * i + 1] = 'G';
        h->rgb_palette[3 * i + 2] = 'B';
    }
    for (int p = 0; p < 4; ++p) {
        h->data_size[p] = static_cast<uint16_t>(bytes);
        h->data[p] = static_cast<uint8_t*>(try_fmalloctrap(static_cast<unsigned long>(bytes) + 1));
        // The header was zeroed earlier, so planes not yet allocated are null when ecp_kill
        // receives it.
        if (h->data[p] == nullptr) return ecp_kill(h);
    }
    core_check();
    return h;
}
