// The displayed picture: video memory through the attribute controller and
// the DAC into RGBA pixels, for the text, planar, chain-4 and CGA modes.
#include <algorithm>
#include <cstddef>
#include <cstring>

#include "pc/vga.h"

namespace pc {

namespace {

uint32_t rgba(const std::array<uint8_t, 3>& c) {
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

// For each plane byte, its 8 pixels (leftmost = most significant bit) as one
// bit in each byte of a 64-bit word, leftmost in the low byte.
constexpr std::array<uint64_t, 256> make_spread() {
    std::array<uint64_t, 256> t{};
    for (int b = 0; b < 256; ++b)
        for (int i = 0; i < 8; ++i) t[b] |= static_cast<uint64_t>((b >> (7 - i)) & 1) << (8 * i);
    return t;
}
constexpr std::array<uint64_t, 256> kSpread = make_spread();

// Bytes of memory per displayed row: the CRTC offset register counts words.
int row_stride(const Vga& v) {
    return 2 * v.crtc[0x13];
}

uint16_t start_address(const Vga& v) {
    return static_cast<uint16_t>((v.crtc[0x0C] << 8) | v.crtc[0x0D]);
}

// Two neighbouring pixels (low nibble left) from one lookup.
std::array<uint64_t, 256> pair_lut(const Lut16& lut) {
    std::array<uint64_t, 256> pairs{};
    for (int i = 0; i < 256; ++i) {
        const uint32_t two[2] = {lut[i & 0x0F], lut[i >> 4]};
        std::memcpy(&pairs[i], two, sizeof two); // in memory order, whatever the byte order
    }
    return pairs;
}

void render_planar16(const Vga& v, Frame& f) {
    const std::array<uint64_t, 256> pairs = pair_lut(attr_lut(v));
    const int bytes = f.width / 8;
    const int stride = row_stride(v);
    uint32_t* out = f.rgba.data();
    for (int y = 0; y < f.height; ++y) {
        uint16_t a = static_cast<uint16_t>(start_address(v) + y * stride);
        for (int bx = 0; bx < bytes; ++bx, ++a) {
            const uint64_t px = kSpread[v.planes[0][a]] | (kSpread[v.planes[1][a]] << 1) |
                                (kSpread[v.planes[2][a]] << 2) | (kSpread[v.planes[3][a]] << 3);
            for (int i = 0; i < 4; ++i) {
                const uint64_t two = px >> (16 * i);
                const uint64_t c = pairs[(two & 0x0F) | ((two >> 4) & 0xF0)];
                std::memcpy(out + 2 * i, &c, sizeof c);
            }
            out += 8;
        }
        out += f.width - bytes * 8;
    }
}

void render_chain4(const Vga& v, Frame& f) {
    std::array<uint32_t, 256> lut{};
    for (int i = 0; i < 256; ++i) lut[i] = rgba(v.dac[i & v.dac_mask]);
    // Doubleword addressing: each CRTC address is four CPU bytes.
    const int stride = 4 * row_stride(v);
    const auto start = static_cast<uint16_t>(start_address(v) * 4);
    uint32_t* out = f.rgba.data();
    for (int y = 0; y < f.height; ++y) {
        const auto row = static_cast<uint16_t>(start + y * stride);
        for (int x = 0; x < f.width; ++x) {
            const auto o = static_cast<uint16_t>(row + x);
            *out++ = lut[v.planes[o & 3][o & 0xFFFC]];
        }
    }
}

// Modes 04h/05h: 2 bits a pixel, 80 bytes a row, even rows from 0 and odd
// rows from 2000h of the B800h memory.
void render_cga4(const Vga& v, Frame& f) {
    const Lut16 lut = attr_lut(v);
    uint32_t* out = f.rgba.data();
    for (int y = 0; y < f.height; ++y) {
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

void draw_cell(const Vga& v, Frame& f, const Lut16& lut, int cx, int cy, int cw, TextCell c,
               int cursor_from, int cursor_to) {
    const int h = v.geom.char_height;
    const bool blink_mode = (v.attr[0x10] & 0x08) != 0;
    const uint32_t fg = lut[c.attr & 0x0F];
    const uint32_t bg = lut[blink_mode ? (c.attr >> 4) & 7 : c.attr >> 4];
    const bool mono = (v.attr[0x10] & 0x02) != 0;
    const int underline = (mono && (c.attr & 0x77) == 0x01) ? (v.crtc[0x14] & 0x1F) : -1;
    for (int line = 0; line < h; ++line) {
        const int y = cy * h + line;
        if (y >= f.height) return;
        uint32_t bits = glyph_row(v, c.ch, line, cw);
        if (line == underline || (line >= cursor_from && line <= cursor_to)) bits = 0x1FF;
        uint32_t* out = &f.rgba[static_cast<std::size_t>(y * f.width + cx * cw)];
        const int n = std::min(cw, f.width - cx * cw);
        for (int i = 0; i < n; ++i) out[i] = ((bits >> (cw - 1 - i)) & 1) ? fg : bg;
    }
}

void render_text(const Vga& v, Frame& f) {
    const Lut16 lut = attr_lut(v);
    const int cw = (v.seq[1] & 0x01) ? 8 : 9;
    const int stride = row_stride(v);
    const int start = start_address(v);
    const int cursor = ((v.crtc[0x0E] << 8) | v.crtc[0x0F]) - start;
    const bool cursor_on = (v.crtc[0x0A] & 0x20) == 0;
    const int cur_from = v.crtc[0x0A] & 0x1F, cur_to = v.crtc[0x0B] & 0x1F;
    const int cols = std::min(v.geom.cols, (f.width + cw - 1) / cw);
    if (cols * cw < f.width || v.geom.rows * v.geom.char_height < f.height)
        std::fill(f.rgba.begin(), f.rgba.end(), 0xFF000000u); // area no cell covers
    for (int r = 0; r < v.geom.rows; ++r) {
        for (int c = 0; c < cols; ++c) {
            const int cell = r * stride + c;
            const bool here = cursor_on && cell == cursor;
            draw_cell(v, f, lut, c, r, cw, text_cell(v, start + cell), here ? cur_from : 1,
                      here ? cur_to : 0);
        }
    }
}

} // namespace

uint8_t vga_attr_to_dac(const Vga& v, uint8_t pixel) {
    const uint8_t p = v.attr[pixel & v.attr[0x12] & 0x0F];
    const uint8_t sel = v.attr[0x14];
    uint8_t idx = (v.attr[0x10] & 0x80) ? static_cast<uint8_t>((p & 0x0F) | ((sel & 0x03) << 4))
                                        : static_cast<uint8_t>(p & 0x3F);
    idx = static_cast<uint8_t>(idx | ((sel & 0x0C) << 4));
    return idx & v.dac_mask;
}

void vga_render(const Vga& v, Frame& out) {
    out.width = v.geom.width;
    out.height = v.geom.height;
    out.rgba.resize(static_cast<std::size_t>(out.width) * static_cast<std::size_t>(out.height));
    if (v.seq[1] & 0x20) { // screen off
        std::fill(out.rgba.begin(), out.rgba.end(), 0xFF000000u);
        return;
    }
    if ((v.attr_index & 0x20) == 0) { // palette being loaded: the overscan colour shows
        std::fill(out.rgba.begin(), out.rgba.end(), rgba(v.dac[v.attr[0x11] & v.dac_mask]));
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

} // namespace pc
