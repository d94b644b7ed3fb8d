/*
 * Draws points, lines, boxes, one-bit glyphs and bevelled panels straight into the mode 13h frame,
 * and clears and fills the key legend's strip. Shapes and glyphs end up as single pixels in
 * put_pixel13, whose bounds check does their clipping, so a shape may reach past a screen edge.
 * Reading and writing by offset has a bounds check of its own. Character drawing takes its font,
 * shadow, outline and typing delay from the shared glob_fnt_ctrl, so a change there shows in the
 * next character drawn.
 */
#include "gfx13.h"

#include <cstdlib>

#include "delay.h"
#include "drawlog.h"
#include "fnt_func.h"
#include "pc/pc.h"
#include "resfile.h"

namespace {

constexpr uint16_t kVideoSeg = 0xA000;

bool on_screen(int x, int y) {
    return x >= 0 && x < kScreen13W && y >= 0 && y < kScreen13H;
}

} // namespace

void put_pixel13(int colour, int y, int x) {
    if (!on_screen(x, y)) return;
    pc::pokeb(kVideoSeg, static_cast<uint16_t>(y * kScreen13W + x), static_cast<uint8_t>(colour));
}

int plot13(int colour, int y, int x) {
    put_pixel13(colour, y, x);
    return 0;
}

void put_pixel_offset(int colour, long offset) {
    // The range is checked on the long value, before the cast to 16 bits: 65536 would otherwise
    // fold to offset 0 and hit the top left pixel.
    if (offset < 0 || offset >= kScreen13Bytes) return;
    pc::pokeb(kVideoSeg, static_cast<uint16_t>(offset), static_cast<uint8_t>(colour));
}

int read_pixel13(long offset) {
    if (offset < 0 || offset >= kScreen13Bytes) return 0;
    return pc::peekb(kVideoSeg, static_cast<uint16_t>(offset));
}

// Bresenham's line for all directions, both end points included; d tells when to step along the
// shorter axis too. From 0,0 to 4,2: d starts at 0, a diagonal step adds -4 and a straight one 4,
// so the pixels are 0,0 1,1 2,1 3,2 4,2. Equal end points give one pixel.
int line13(int colour, int x1, int y1, int x2, int y2) {
    int sx = 1, dx = x2 - x1;
    if (dx < 0) sx = -1, dx = -dx;
    int sy = 1, dy = y2 - y1;
    if (dy < 0) sy = -1, dy = -dy;
    const bool x_major = dx >= dy;
    const int longer = x_major ? dx : dy, shorter = x_major ? dy : dx;
    const int straight_x = x_major ? sx : 0, straight_y = x_major ? 0 : sy;
    int d = 2 * shorter - longer;
    const int inc_straight = 2 * shorter, inc_diag = 2 * shorter - 2 * longer;
    int x = x1, y = y1;
    for (int i = 0; i <= longer; ++i) {
        plot13(colour, y, x);
        if (d < 0) {
            x += straight_x, y += straight_y, d += inc_straight;
        } else {
            x += sx, y += sy, d += inc_diag;
        }
    }
    return colour;
}

void box13(int colour, int x1, int y1, int x2, int y2, int filled) {
    if (filled) {
        // Both corners belong to the box, hence the + 1: corners 0,191 and 319,199 are logged as
        // 320 by 9.
        if (drawlog_on && y2 >= y1) drawlog_fill(x1, y1, x2 - x1 + 1, y2 - y1 + 1, colour);
        // Unsigned row comparison: a bottom above the top draws nothing.
        for (unsigned y = static_cast<uint16_t>(y1); y <= static_cast<uint16_t>(y2); ++y)
            line13(colour, x1, static_cast<int>(y), x2, static_cast<int>(y));
        return;
    }
    line13(colour, x1, y1, x2, y1);
    line13(colour, x2, y1, x2, y2);
    line13(colour, x2, y2, x1, y2);
    line13(colour, x1, y2, x1, y1);
}

void blit_glyph13(int x, int y, int height, int width, int colour, std::span<const uint8_t> bits) {
    if (height <= 0 || width <= 0) return;
    // Rows start on whole bytes: a width of 9 takes 2 bytes, and column 9 would be bit 0x40 of the
    // second.
    const size_t row_bytes = static_cast<size_t>((width + 7) / 8);
    for (int r = 0; r < height; ++r) {
        const size_t at = static_cast<size_t>(r) * row_bytes;
        if (at + row_bytes > bits.size()) return;
        for (int c = 0; c < width; ++c)
            if (bits[at + static_cast<size_t>(c / 8)] & (0x80 >> (c & 7)))
                plot13(colour, y + r, x + c);
    }
}

void draw_glyph13(int x, int y, int height, int width, int colour, std::span<const uint8_t> bits) {
    blit_glyph13(x, y, height, width, colour, bits);
}

int draw_char13(int x, int y, int colour, unsigned char ch, int, void* target_clip) {
    const font_stru* f = glob_fnt_ctrl.font;
    // The translated code serves the range check and the '|' test. The range check comes first, so
    // '|' breaks the line only in a font whose range includes it.
    const unsigned char tr = xlat_intl_char(ch);
    if (f == nullptr || tr < f->first_char || tr > f->last_char) return 0;
    if (tr == '|') {
        fnt_newline();
        return 0;
    }
    const uint8_t* start = fnt_data(ch);
    if (start == nullptr) return 0;
    // The glyph is drawn from the font's own bytes, bounded by its data.
    const std::span<const uint8_t> bits(
        start, static_cast<size_t>(f->data.data() + f->data.size() - start));
    const fnt_ctrl_stru& g = glob_fnt_ctrl;
    if (g.shad_stat == 1) {
        // Shadow and outline copies are drawn before the glyph itself, since the last pixel
        // written wins and the glyph must end on top.
        for (int i = 0; i < g.shadow_count && i < static_cast<int>(g.shad_table.size()); ++i) {
            const shad_type& s = g.shad_table[static_cast<size_t>(i)];
            blit_glyph13(x + s.x, y + s.y, f->height, f->width, s.color, bits);
        }
        if (g.outl_stat == 1) {
            // The outline needs shadows switched on, and takes the first shadow entry's colour
            // even when shadow_count is 0.
            const int oc = g.shad_table[0].color;
            blit_glyph13(x - 1, y, f->height, f->width, oc, bits);
            blit_glyph13(x, y - 1, f->height, f->width, oc, bits);
            blit_glyph13(x + 1, y, f->height, f->width, oc, bits);
            blit_glyph13(x, y + 1, f->height, f->width, oc, bits);
        }
    }
    blit_glyph13(x, y, f->height, f->width, colour, bits);
    if (g.slow_typer == 1 && target_clip == nullptr) jdelay(g.slow_del_time);
    return 0;
}

void text_window_reset13() {
    fnt_ctrl_stru& g = glob_fnt_ctrl;
    g.color = 3;
    g.cpx = 10;
    g.cpy = 10;
    g.lmarg = 10;
    g.rmarg = 319;
    g.top_of_screen = 10;
    g.bot_of_screen = 199;
    g.reserved = 0;
    g.slow_typer = 0;
    g.slow_del_time = 20;
    g.shad_stat = 0;
    g.outl_stat = 0;
}

// The legend's glyph cells are rows 192..198: the strip starts a row above
// them, clear of the screens' lowest buttons and swatches (row 190), and row
// 199 stays empty below the descenders.
void clear_ui_strip() {
    box13(20, 0, 191, 319, 199, 1);
}

void show_ui_node(const char* name) {
    clear_ui_strip();
    // The set-up node runs before the legend's own node, and the font settings it makes stay in
    // force for text drawn afterwards.
    do_node("ui_setup");
    do_node(name);
}

// The far edges are x + w and y + h inclusive, so the panel covers one pixel more each way than w
// and h say: 5,27 with 310 by 169 ends at 315,196.
void draw_panel(int x, int y, int w, int h, int colour) {
    const int x2 = x + w, y2 = y + h;
    box13(colour, x + 4, y + 3, x2 - 4, y2 - 3, 1);
    box13(247, x, y, x2, y + 3, 1);
    box13(247, x, y, x + 4, y2, 1);
    // These lines go over the finished 247 strips. Each starts one pixel further in than the last,
    // which cuts the corners where the two colours meet on a slant.
    for (int i = 0; i <= 3; ++i) line13(0, x2 - i, y + i, x2 - i, y2 - i);
    for (int i = 0; i <= 2; ++i) line13(0, x + i + 1, y2 - i, x2 - i - 1, y2 - i);
}
