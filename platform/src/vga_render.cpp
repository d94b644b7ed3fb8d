// The displayed picture: video memory through the attribute controller and
// the DAC into RGBA pixels, for the text, planar, chain-4 and CGA modes.
#include <algorithm>
#include <cstddef>
#include <cstring>

#include "pc/vga.h"
#include "vga_render_rows.h"

namespace pc {

namespace {

// Draws the picture described by a Vga's registers and memory into 32-bit pixels. vga_render sizes
// a Frame and calls vga_render_into, which deals with the blanked states first and then picks a
// renderer by the geometry's kind. Colours are resolved through the DAC into a lookup table once
// per picture, so the pixel loops do no register work. The planar renderer also depends on g_path,
// a global shared by all renders that selects the vector kernels. vga_changed_since lets a caller
// skip drawing when nothing it compares has changed.
uint32_t rgba(const std::array<uint8_t, 3>& c) {
    // Red sits in the lowest byte and alpha, always opaque, in the highest; the vector kernel
    // splits the lookup table into channels in this same order.
    return static_cast<uint32_t>(dac_to_8bit(c[0])) |
           (static_cast<uint32_t>(dac_to_8bit(c[1])) << 8) |
           (static_cast<uint32_t>(dac_to_8bit(c[2])) << 16) | 0xFF000000u;
}

using Lut16 = std::array<uint32_t, 16>;

Lut16 attr_lut(const Vga& v) {
    Lut16 lut{};
    for (int i = 0; i < 16; ++i) lut[i] = rgba(v.dac[vga_attr_to_dac(v, static_cast<uint8_t>(i))]);
    return lut;
}

// Bytes of memory per displayed row: the CRTC offset register counts words.
int row_stride(const Vga& v) {
    return 2 * v.crtc[0x13];
}

// The unit depends on the mode: a byte in each plane for planar, a cell for text, four pixels for
// chain-4.
uint16_t start_address(const Vga& v) {
    return static_cast<uint16_t>((v.crtc[0x0C] << 8) | v.crtc[0x0D]);
}

// For each byte of plane p, its 8 pixels' bit p placed so that the four
// planes OR-ed together give four bytes, one per pixel pair: the left pixel
// of the pair in the low nibble, the leftmost pair in the low byte.
using Spread = std::array<std::array<uint32_t, 256>, 4>;
// Example: plane 2, byte 60h has pixels 1 and 2 set, which become 40h (high nibble of byte 0) and
// 400h (low nibble of byte 1), so the entry is 440h. The largest shift is 24 + 4 + 3 = 31, hence
// the unsigned 1u.
constexpr Spread make_spread() {
    Spread t{};
    for (int p = 0; p < 4; ++p)
        for (int b = 0; b < 256; ++b)
            for (int i = 0; i < 8; ++i)
                if ((b >> (7 - i)) & 1) t[p][b] |= 1u << (8 * (i / 2) + 4 * (i % 2) + p);
    return t;
}
constexpr Spread kSpread = make_spread();

// Two neighbouring pixels (low nibble left) from one lookup.
std::array<uint64_t, 256> pair_lut(const Lut16& lut) {
    std::array<uint64_t, 256> pairs{};
    for (int i = 0; i < 256; ++i) {
        const uint32_t two[2] = {lut[i & 0x0F], lut[i >> 4]};
        std::memcpy(&pairs[i], two, sizeof two); // in memory order, whatever the byte order
    }
    return pairs;
}

RenderPath choose_path() {
    if (render_rows::have_avx512() && render_rows::have_avx2()) return RenderPath::avx512;
    if (render_rows::have_avx2()) return RenderPath::avx2;
    return render_rows::have_ssse3() ? RenderPath::ssse3 : RenderPath::portable;
}

bool path_available(RenderPath p) {
    switch (p) {
    case RenderPath::avx512:
        return render_rows::have_avx512() && render_rows::have_avx2();
    case RenderPath::avx2:
        return render_rows::have_avx2();
    case RenderPath::ssse3:
        return render_rows::have_ssse3();
    case RenderPath::portable:
        break;
    }
    return true;
}
RenderPath g_path = choose_path();

void planar_bytes_portable(const Vga& v, const std::array<uint64_t, 256>& pairs, uint16_t a, int n,
                           uint32_t* out) {
    // a is 16 bits wide, so it wraps from FFFFh to 0 at the end of the planes.
    for (int bx = 0; bx < n; ++bx, ++a, out += 8) {
        const uint32_t px = kSpread[0][v.planes[0][a]] | kSpread[1][v.planes[1][a]] |
                            kSpread[2][v.planes[2][a]] | kSpread[3][v.planes[3][a]];
        for (int i = 0; i < 4; ++i) std::memcpy(out + 2 * i, &pairs[(px >> (8 * i)) & 0xFF], 8);
    }
}

void render_planar16(const Vga& v, FrameView f) {
    const Lut16 lut = attr_lut(v);
    const std::array<uint64_t, 256> pairs = pair_lut(lut);
    const bool avx2 = g_path == RenderPath::avx2 || g_path == RenderPath::avx512;
    const bool ssse3 = avx2 || g_path == RenderPath::ssse3;
    const int bytes = f.width / 8;
    const int stride = row_stride(v);
    for (int y = 0; y < f.height; ++y) {
        const auto a = static_cast<uint16_t>(start_address(v) + y * stride);
        uint32_t* out = f.px + y * f.pitch;
        // The vector kernels take whole steps that do not wrap at the end of
        // the planes; the portable loop does the rest.
        const int straight = std::min(bytes, 65536 - a);
        int done = 0;
        auto kernel = [&](int step, auto run) {
            const int chunks = (straight - done) / step;
            if (chunks <= 0) return;
            const uint8_t* const at[4] = {&v.planes[0][a + done], &v.planes[1][a + done],
                                          &v.planes[2][a + done], &v.planes[3][a + done]};
            run(at, chunks, lut.data(), out + 8 * done);
            done += step * chunks;
        };
        if (avx2) kernel(32, render_rows::planar16_avx2);
        if (ssse3) kernel(16, render_rows::planar16_ssse3);
        planar_bytes_portable(v, pairs, static_cast<uint16_t>(a + done), bytes - done,
                              out + 8 * done);
    }
}

// Chain-4 pixels from `x` to `width` of a row at `row`, one at a time, wrapping
// at the end of the planes.
void chain4_pixels(const Vga& v, const std::array<uint32_t, 256>& lut, uint16_t row, int x,
                   int width, uint32_t* out) {
    for (; x < width; ++x) {
        const auto o = static_cast<uint16_t>(row + x);
        out[x] = lut[v.planes[o & 3][o & 0xFFFC]];
    }
}

struct Chain4Colours {
    std::array<uint32_t, 256> lut{};
    render_rows::Channels256 channels; // for the AVX-512 kernel
};

// `width` pixels from address `row` (a multiple of four, so that pixel x lies
// in plane x & 3). Those up to the end of the planes need no wrap: the vector
// kernel takes whole steps of them, the rest go a group of four a turn, and
// the pixels after the wrap one at a time.
void chain4_run(const Vga& v, const Chain4Colours& c, uint16_t row, int width, uint32_t* out) {
    const int straight = std::min(width, 65536 - row) & ~3;
    const uint8_t* const at[4] = {&v.planes[0][row], &v.planes[1][row], &v.planes[2][row],
                                  &v.planes[3][row]};
    int x = 0;
    auto kernel = [&](int step, auto run) {
        const int steps = (straight - x) / step;
        if (steps <= 0) return;
        const uint8_t* const from[4] = {at[0] + x, at[1] + x, at[2] + x, at[3] + x};
        run(from, steps, out + x);
        x += step * steps;
    };
    if (g_path == RenderPath::avx512)
        kernel(64, [&c](const uint8_t* const p[4], int steps, uint32_t* o) {
            render_rows::chain4_avx512(p, steps, c.channels, o);
        });
    if (g_path == RenderPath::avx2)
        kernel(32, [&c](const uint8_t* const p[4], int steps, uint32_t* o) {
            render_rows::chain4_avx2(p, steps, c.lut.data(), o);
        });
    for (; x < straight; x += 4)
        for (int p = 0; p < 4; ++p) out[x + p] = c.lut[at[p][x]];
    chain4_pixels(v, c.lut, row, x, width, out);
}

void render_chain4(const Vga& v, FrameView f) {
    Chain4Colours c;
    for (int i = 0; i < 256; ++i) c.lut[i] = rgba(v.dac[i & v.dac_mask]);
    if (g_path == RenderPath::avx512) c.channels = render_rows::channels256(c.lut);
    // Doubleword addressing: each CRTC address is four CPU bytes.
    const int stride = 4 * row_stride(v);
    const auto start = static_cast<uint16_t>(start_address(v) * 4);
    // Rows that follow each other in memory as in the frame make one run.
    if (stride == f.width && f.pitch == f.width)
        return chain4_run(v, c, start, f.width * f.height, f.px);
    for (int y = 0; y < f.height; ++y)
        chain4_run(v, c, static_cast<uint16_t>(start + y * stride), f.width, f.px + y * f.pitch);
}

// Modes 04h/05h: 2 bits a pixel, 80 bytes a row, even rows from 0 and odd
// rows from 2000h of the B800h memory.
void render_cga4(const Vga& v, FrameView f) {
    const Lut16 lut = attr_lut(v);
    for (int y = 0; y < f.height; ++y) {
        uint32_t* out = f.px + y * f.pitch;
        // Row 3 starts at 2000h + 80. Within it, pixel 5 is in byte 1, shifted right by 4, as the
        // leftmost pixel has the top two bits.
        const std::size_t row = static_cast<std::size_t>((y & 1) * 0x2000 + (y >> 1) * 80);
        for (int x = 0; x < f.width; ++x) {
            const uint8_t b = v.text[(row + static_cast<std::size_t>(x >> 2)) & 0x7FFF];
            *out++ = lut[(b >> (6 - 2 * (x & 3))) & 3];
        }
    }
}

struct TextCell {
    uint8_t ch, attr;
};

TextCell text_cell(const Vga& v, int cell) {
    // Wraps at 32 KB, so cell 16384 reads cell 0 again.
    const std::size_t o = (static_cast<std::size_t>(cell) * 2) & 0x7FFF;
    return {v.text[o], v.text[o + 1]};
}

// Glyph row of a cell as 9 bits (bit 8 leftmost) when 9 dots wide.
uint32_t glyph_row(const Vga& v, uint8_t ch, int line, int width) {
    const int h = v.geom.char_height;
    const uint8_t bits = line < h ? v.font[static_cast<std::size_t>(ch * h + line)] : 0;
    if (width == 8) return bits;
    uint32_t row = static_cast<uint32_t>(bits) << 1;
    // Line graphics: box-drawing characters continue into the 9th column.
    if ((v.attr[0x10] & 0x04) && ch >= 0xC0 && ch <= 0xDF) row |= bits & 1;
    return row;
}

void draw_cell(const Vga& v, FrameView f, const Lut16& lut, int cx, int cy, int cw, TextCell c,
               int cursor_from, int cursor_to) {
    const int h = v.geom.char_height;
    const bool blink_mode = (v.attr[0x10] & 0x08) != 0;
    const uint32_t fg = lut[c.attr & 0x0F];
    // In blink mode attribute bit 7 is not part of the colour, which leaves eight backgrounds
    // instead of sixteen.
    const uint32_t bg = lut[blink_mode ? (c.attr >> 4) & 7 : c.attr >> 4];
    const bool mono = (v.attr[0x10] & 0x02) != 0;
    // The mask 77h drops the intensity and blink bits, so 01h, 09h, 81h and 89h are underlined. -1
    // matches no line.
    const int underline = (mono && (c.attr & 0x77) == 0x01) ? (v.crtc[0x14] & 0x1F) : -1;
    for (int line = 0; line < h; ++line) {
        const int y = cy * h + line;
        if (y >= f.height) return;
        uint32_t bits = glyph_row(v, c.ch, line, cw);
        // Nine set bits also serve 8-dot cells, since the loop below starts at bit cw - 1.
        if (line == underline || (line >= cursor_from && line <= cursor_to)) bits = 0x1FF;
        uint32_t* out = f.px + y * f.pitch + cx * cw;
        // Clips the last column: at width 640 with 9-dot cells, column 71 starts at 639 and draws
        // one pixel.
        const int n = std::min(cw, f.width - cx * cw);
        for (int i = 0; i < n; ++i) out[i] = ((bits >> (cw - 1 - i)) & 1) ? fg : bg;
    }
}

void fill(FrameView f, uint32_t colour) {
    for (int y = 0; y < f.height; ++y) std::fill_n(f.px + y * f.pitch, f.width, colour);
}

void render_text(const Vga& v, FrameView f) {
    const Lut16 lut = attr_lut(v);
    const int cw = (v.seq[1] & 0x01) ? 8 : 9;
    const int stride = row_stride(v);
    const int start = start_address(v);
    // Relative to the start address, so a cursor before the displayed page is negative and matches
    // no cell.
    const int cursor = ((v.crtc[0x0E] << 8) | v.crtc[0x0F]) - start;
    const bool cursor_on = (v.crtc[0x0A] & 0x20) == 0;
    const int cur_from = v.crtc[0x0A] & 0x1F, cur_to = v.crtc[0x0B] & 0x1F;
    const int cols = std::min(v.geom.cols, (f.width + cw - 1) / cw);
    if (cols * cw < f.width || v.geom.rows * v.geom.char_height < f.height)
        fill(f, 0xFF000000u); // area no cell covers
    for (int r = 0; r < v.geom.rows; ++r) {
        for (int c = 0; c < cols; ++c) {
            const int cell = r * stride + c;
            // Other cells get the range 1 to 0, which is empty, so draw_cell needs no separate
            // cursor flag.
            const bool here = cursor_on && cell == cursor;
            draw_cell(v, f, lut, c, r, cw, text_cell(v, start + cell), here ? cur_from : 1,
                      here ? cur_to : 0);
        }
    }
}

} // namespace

uint8_t vga_attr_to_dac(const Vga& v, uint8_t pixel) {
    // Attribute register 12h masks the pixel before the palette lookup. With mode bit 7 set,
    // register 14h replaces palette bits 4 and 5; its bits 2 and 3 become index bits 6 and 7 in
    // either case. Palette value 14h with 06h in register 14h gives 24h, then 64h.
    const uint8_t p = v.attr[pixel & v.attr[0x12] & 0x0F];
    const uint8_t sel = v.attr[0x14];
    uint8_t idx = (v.attr[0x10] & 0x80) ? static_cast<uint8_t>((p & 0x0F) | ((sel & 0x03) << 4))
                                        : static_cast<uint8_t>(p & 0x3F);
    idx = static_cast<uint8_t>(idx | ((sel & 0x0C) << 4));
    return idx & v.dac_mask;
}

void vga_render_into(const Vga& v, FrameView out) {
    if (v.seq[1] & 0x20) { // screen off
        fill(out, 0xFF000000u);
        return;
    }
    if ((v.attr_index & 0x20) == 0) { // palette being loaded: the overscan colour shows
        // The overscan register is a DAC index already and bypasses the palette.
        fill(out, rgba(v.dac[v.attr[0x11] & v.dac_mask]));
        return;
    }
    switch (v.geom.kind) {
    case ScanKind::planar16:
        return render_planar16(v, out);
    case ScanKind::chain4_256:
        return render_chain4(v, out);
    case ScanKind::cga4:
        return render_cga4(v, out);
    case ScanKind::text:
        return render_text(v, out);
    }
}

void vga_render(const Vga& v, Frame& out) {
    out.width = v.geom.width;
    out.height = v.geom.height;
    out.rgba.resize(static_cast<std::size_t>(out.width) * static_cast<std::size_t>(out.height));
    vga_render_into(v, FrameView{out.rgba.data(), out.width, out.height, out.width});
}

bool vga_use_render_path(RenderPath p) {
    if (!path_available(p)) return false;
    g_path = p;
    return true;
}

RenderPath vga_render_path() {
    return g_path;
}

// Returns true when a redraw is needed and records the new state at once, so the caller should
// then draw. Memory and font are not compared; a change in them shows only through mem_serial.
bool vga_changed_since(const Vga& v, VgaShown& last) {
    const VgaGeometry& g = v.geom;
    const VgaGeometry& s = last.geom;
    const bool same_geom = g.kind == s.kind && g.width == s.width && g.height == s.height &&
                           g.cols == s.cols && g.rows == s.rows && g.char_height == s.char_height;
    if (last.valid && same_geom && last.mem_serial == v.mem_serial && last.seq == v.seq &&
        last.attr_index == v.attr_index && last.attr == v.attr && last.crtc == v.crtc &&
        last.dac_mask == v.dac_mask && last.dac == v.dac)
        return false;
    last.valid = true;
    last.mem_serial = v.mem_serial;
    last.geom = g;
    last.seq = v.seq;
    last.attr_index = v.attr_index;
    last.attr = v.attr;
    last.crtc = v.crtc;
    last.dac_mask = v.dac_mask;
    last.dac = v.dac;
    return true;
}

} // namespace pc
