/*
 * Draws one glyph of the current font and fills in the starting state of graphics text. The checks
 * come first, then the display is prepared, shadows and outline are laid down, and the glyph goes
 * on top in its own colour. Both functions work on the shared glob_fnt_ctrl; the caller's pen is
 * not moved here.
 */
#include "fnt_ega.h"

#include "delay.h"
#include "ecp_func.h"
#include "ega_func.h"
#include "fnt_func.h"
#include "getkey.h"
#include "mouse.h"

namespace {

void glyph_at(int x, int y, int color, const uint8_t* bits, int options, void* out_clip) {
    const font_stru* f = glob_fnt_ctrl.font;
    evga_bitmap_clip(x, y, color, f->height, f->width, f->bwidth, bits, options,
                     static_cast<ecp_head_type*>(out_clip));
}

} // namespace

int fnt_ega_disp_ch(int x, int y, int color, unsigned char ch, int options, void* out_clip) {
    const font_stru* f = glob_fnt_ctrl.font;
    const unsigned char tr = xlat_intl_char(ch);
    if (!f || tr < f->first_char || tr > f->last_char) return 0;
    if (out_clip && static_cast<ecp_head_type*>(out_clip)->height == 0) return 0;
    const uint8_t* bits = fnt_data(ch);
    if (!bits) return 0;
    // Every early return lies above this point, so set_pixel_mode and pd_hide are always matched
    // by their closing calls below.
    ega_writemode_2();
    set_pixel_mode();
    pd_hide();
    const fnt_ctrl_stru& g = glob_fnt_ctrl;
    if (g.shad_stat == 1) {
        for (int i = 0; i < g.shadow_count && i < static_cast<int>(g.shad_table.size()); ++i) {
            const shad_type& s = g.shad_table[static_cast<size_t>(i)];
            glyph_at(x + s.x, y + s.y, s.color, bits, options, out_clip);
        }
        // The outline sits inside the shadow branch, so outl_stat has no effect while shad_stat is
        // off.
        if (g.outl_stat == 1) {
            const int oc = g.shad_table[0].color;
            glyph_at(x - 1, y, oc, bits, options, out_clip);
            glyph_at(x, y - 1, oc, bits, options, out_clip);
            glyph_at(x + 1, y, oc, bits, options, out_clip);
            glyph_at(x, y + 1, oc, bits, options, out_clip);
        }
    }
    glyph_at(x, y, color, bits, options, out_clip);
    if (g.slow_typer == 1 && !chk_key()) jdelay(g.slow_del_time);
    clear_pixel_mode();
    pd_show();
    return 0;
}

void fnt_ega_reset() {
    // This call switches shadow and outline on, so the zeros stored below must come after it.
    fnt_shadow_init(1, 2, 0);
    fnt_ctrl_stru& g = glob_fnt_ctrl;
    g.cpx = 10;
    g.cpy = 10;
    g.color = 15;
    g.slow_del_time = 20;
    g.lmarg = 10;
    g.rmarg = 639;
    g.top_of_screen = 10;
    g.bot_of_screen = 480;
    g.reserved = 0;
    g.outl_stat = 0;
    g.shad_stat = 0;
    g.shadow_count = 1;
}
