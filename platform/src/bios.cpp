// BIOS services of the virtual PC: INT 10h video, INT 12h memory size, INT
// 1Ah time, and the BIOS data area with its live fields (tick count, shift
// state, keyboard buffer pointers).
#include <algorithm>
#include <array>

#include "pc/bios_font.h"
#include "pc/host.h"
#include "pc/machine.h"
#include "pc/pc.h"

namespace pc {

namespace {

// Carries out the PC's video, memory-size and time interrupts on the emulated machine by changing
// its state directly. int10, int12 and int1a decode the registers; the mode table supplies the
// geometry that cursor, drawing and scrolling code look up through current(). The 256-byte data
// area holds the mode, cursor and palette state that these calls share, while bda_read and
// bda_write route its tick, shift and keyboard fields to the clock and keyboard state instead.
// bios_reset has to run first, because it fills the data area and sets the first mode, on which
// the rest relies.
enum class Kind { text, planar, chain4, cga };

// One row of the mode table. For graphics modes rows times char_height gives the pixel height, as
// 30 * 16 = 480 in mode 12h.
struct ModeInfo {
    uint8_t mode;
    Kind kind;
    uint8_t cols, rows, char_height;
    uint16_t page_size, crtc_base;
    uint8_t mode_select;
    int width, height; // pixels of the graphics modes
};

// The entry for mode 03h has to stay first: current() falls back to kModes[0].
constexpr std::array kModes = {
    ModeInfo{0x03, Kind::text, 80, 25, 16, 0x1000, 0x3D4, 0x29, 640, 200},
    ModeInfo{0x07, Kind::text, 80, 25, 16, 0x1000, 0x3B4, 0x29, 640, 200},
    ModeInfo{0x04, Kind::cga, 40, 25, 8, 0x4000, 0x3D4, 0x2A, 320, 200},
    ModeInfo{0x05, Kind::cga, 40, 25, 8, 0x4000, 0x3D4, 0x2E, 320, 200},
    ModeInfo{0x10, Kind::planar, 80, 25, 14, 0x8000, 0x3D4, 0x29, 640, 350},
    ModeInfo{0x12, Kind::planar, 80, 30, 16, 0xA000, 0x3D4, 0x29, 640, 480},
    ModeInfo{0x13, Kind::chain4, 40, 25, 8, 0xFA00, 0x3D4, 0x29, 320, 200},
};

// Returns a pointer into the constant table, or null for an unlisted mode, which bios_set_mode
// takes as a refusal.
const ModeInfo* mode_info(uint8_t mode) {
    for (const ModeInfo& i : kModes)
        if (i.mode == mode) return &i;
    return nullptr;
}

// Never fails: a stored mode that is not in the table is treated as 80x25 text, so callers need no
// null check.
const ModeInfo& current(const Machine& m) {
    const ModeInfo* i = mode_info(m.bios.mode);
    return i ? *i : kModes[0];
}

// Reaches the stored byte itself, with the offset wrapped to 256 bytes. The live fields that
// bda_read computes are not seen through here.
uint8_t& bda(Machine& m, uint16_t off) {
    return m.bios.bda[off & 0xFF];
}

// Low byte first, as on the PC. Both offsets are masked separately, so a word at FFh takes its
// high byte from 00h.
uint16_t bda_word(const Machine& m, uint16_t off) {
    return static_cast<uint16_t>(m.bios.bda[off & 0xFF] | (m.bios.bda[(off + 1) & 0xFF] << 8));
}

void set_bda_word(Machine& m, uint16_t off, uint16_t v) {
    bda(m, off) = static_cast<uint8_t>(v & 0xFF);
    bda(m, static_cast<uint16_t>(off + 1)) = static_cast<uint8_t>(v >> 8);
}

bool has_ega_bios(Adapter a) {
    return a == Adapter::vga_colour || a == Adapter::vga_mono || a == Adapter::ega_colour ||
           a == Adapter::ega_mono;
}

bool mono_display(Adapter a) {
    return a == Adapter::vga_mono || a == Adapter::ega_mono || a == Adapter::mda ||
           a == Adapter::hercules;
}

// ---- cursor ----

struct Pos {
    uint8_t row, col;
};

// Reads the first cursor entry, that of page 0, with the row in the high byte: 0A05h is row 10,
// column 5.
Pos cursor(const Machine& m) {
    const uint16_t w = bda_word(m, kBdaCursor);
    return {static_cast<uint8_t>(w >> 8), static_cast<uint8_t>(w & 0xFF)};
}

// The CRTC counts character cells, not bytes, hence the halved page start. With page start 0 and
// 80 columns, row 2, column 5 gives 165, so register 0Eh gets 00h and 0Fh gets A5h.
void program_cursor_location(Machine& m) {
    const Pos p = cursor(m);
    const auto loc =
        static_cast<uint16_t>(bda_word(m, kBdaPageStart) / 2 + p.row * current(m).cols + p.col);
    m.vga.crtc[0x0E] = static_cast<uint8_t>(loc >> 8);
    m.vga.crtc[0x0F] = static_cast<uint8_t>(loc & 0xFF);
}

// The data area has eight cursor entries, so a page above 7 is dropped. Another valid page has its
// position stored, but the CRTC cursor moves only when the page is the active one.
void set_cursor(Machine& m, uint8_t page, uint8_t row, uint8_t col) {
    if (page > 7) return;
    set_bda_word(m, static_cast<uint16_t>(kBdaCursor + 2 * page),
                 static_cast<uint16_t>((row << 8) | col));
    if (page == bda(m, kBdaPage)) program_cursor_location(m);
}

// The shape is kept in the data area in 8-line units; the CRTC gets it scaled
// to the character height, as VGA cursor emulation does.
void set_cursor_shape(Machine& m, uint16_t cx) {
    set_bda_word(m, kBdaCursorShape, cx);
    const int start = (cx >> 8) & 0x1F, end = cx & 0x1F;
    const int h = current(m).char_height;
    int s = start, e = end;
    // Shapes with a line above 7 are taken as real scan lines and pass unscaled, as 0B0Ch does.
    // 0607h at height 16 becomes 6 * 16 / 8 + 1 = 13 to 7 * 16 / 8 = 14, an underline near the
    // bottom; 0007h becomes the full block 0 to 15.
    if (h > 8 && start <= 7 && end <= 7) {
        s = start == 0 ? 0 : start * h / 8 + 1;
        e = (start == 0 && end == 7) ? h - 1 : end * h / 8;
    }
    // Bit 5 of the start byte switches the cursor off in the CRTC, so it is carried over beside
    // the scaled line.
    m.vga.crtc[0x0A] = static_cast<uint8_t>(((cx >> 8) & 0x20) | (s & 0x1F));
    m.vga.crtc[0x0B] = static_cast<uint8_t>(e & 0x1F);
}

// ---- character cells ----

size_t cell_offset(const Machine& m, int row, int col) {
    const ModeInfo& i = current(m);
    // Two bytes a cell: row 1, column 3 of 80 columns lies 166 bytes after the page start. The
    // mask wraps within 32 KB and keeps the offset even, so the attribute at offset + 1 stays
    // inside too.
    return (bda_word(m, kBdaPageStart) + static_cast<size_t>(row * i.cols + col) * 2) & 0x7FFE;
}

bool on_screen(const Machine& m, int row, int col) {
    const ModeInfo& i = current(m);
    return row >= 0 && col >= 0 && row < i.rows && col < i.cols;
}

// One glyph of the mode's ROM font at a cell of a graphics mode, in `colour`
// (bit 7: XOR), with a background of 0 when not XOR.
void draw_glyph(Machine& m, int row, int col, uint8_t ch, uint8_t colour) {
    // A cell outside the mode is skipped here, so callers may pass a cursor parked off the screen.
    if (!on_screen(m, row, col)) return;
    const ModeInfo& i = current(m);
    const int h = i.char_height;
    const auto font = rom_font(h);
    const bool x_or = (colour & 0x80) != 0;
    Vga& v = m.vga;
    for (int r = 0; r < h; ++r) {
        const uint8_t bits = font[static_cast<size_t>(ch * h + r)];
        const int y = row * h + r;
        if (i.kind == Kind::planar) {
            const size_t off = static_cast<size_t>(y * 80 + col);
            if (off >= 65536) return;
            for (int p = 0; p < 4; ++p) {
                // Bit p of the colour decides whether plane p gets the glyph row or zeros. The
                // planes are written directly, so the map mask, bit mask and set/reset values a
                // program left behind have no effect.
                const uint8_t on = ((colour >> p) & 1) ? bits : 0;
                v.planes[p][off] = x_or ? static_cast<uint8_t>(v.planes[p][off] ^ on) : on;
            }
        } else if (i.kind == Kind::chain4) {
            for (int b = 0; b < 8; ++b) {
                const size_t a = static_cast<size_t>(y * 320 + col * 8 + b);
                // Chain-4 spreads neighbouring pixels over the four planes: address 5 is plane 1,
                // offset 4.
                uint8_t& px = v.planes[a & 3][a & 0xFFFC];
                // Bit 7 is the XOR flag here as well, so text in this mode can use colours 0 to
                // 127.
                const uint8_t c = (bits & (0x80 >> b)) ? static_cast<uint8_t>(colour & 0x7F) : 0;
                px = x_or ? static_cast<uint8_t>(px ^ c) : c;
            }
        } else if (i.kind == Kind::cga) {
            const size_t off = static_cast<size_t>((y & 1) * 0x2000 + (y >> 1) * 80 + col * 2);
            uint16_t pix = 0;
            for (int b = 0; b < 8; ++b)
                if (bits & (0x80 >> b))
                    pix = static_cast<uint16_t>(pix | ((colour & 3) << (14 - 2 * b)));
            const auto hi = static_cast<uint8_t>(pix >> 8), lo = static_cast<uint8_t>(pix & 0xFF);
            v.text[off] = x_or ? static_cast<uint8_t>(v.text[off] ^ hi) : hi;
            v.text[off + 1] = x_or ? static_cast<uint8_t>(v.text[off + 1] ^ lo) : lo;
        }
    }
}

// Write `count` characters from the cursor on without moving it (AH=09h/0Ah).
void write_chars(Machine& m, uint8_t ch, uint8_t attr, uint16_t count, bool with_attr) {
    const Pos p = cursor(m);
    const ModeInfo& i = current(m);
    int row = p.row, col = p.col;
    // Runs on into the next row at the right edge but stops after the last row without scrolling.
    // A count of 0 writes nothing.
    for (uint16_t n = 0; n < count && row < i.rows; ++n) {
        if (i.kind == Kind::text) {
            const size_t off = cell_offset(m, row, col);
            m.vga.text[off] = ch;
            // AH=0Ah keeps the attributes already in the cells. In graphics modes both calls use
            // the colour.
            if (with_attr) m.vga.text[off + 1] = attr;
        } else {
            draw_glyph(m, row, col, ch, attr);
        }
        if (++col >= i.cols) {
            col = 0;
            ++row;
        }
    }
}

// ---- scrolling ----

struct Window {
    int top, left, bottom, right;
};

// The bytes of video memory under one character column of one pixel row
// (text: one cell row), and what a blank of attribute `fill` puts in each:
// text the character and attribute, planar the byte of each plane, chain-4
// the eight pixels, CGA the two bytes of eight pixels.
struct CellBytes {
    std::array<uint8_t*, 8> at{};
    std::array<uint8_t, 8> blank{};
    int n = 0;
};

// Pairs addresses with blank values so that scroll needs no code per mode. In text modes y is a
// character row, in graphics modes a pixel row; callers keep y and c inside the mode.
CellBytes cell_bytes(Machine& m, int y, int c, uint8_t fill) {
    const Kind k = current(m).kind;
    Vga& v = m.vga;
    CellBytes b;
    if (k == Kind::text) {
        const size_t a = cell_offset(m, y, c);
        b.at = {&v.text[a], &v.text[a + 1]};
        b.blank = {' ', fill};
        b.n = 2;
    } else if (k == Kind::planar) {
        const size_t a = static_cast<size_t>(y * 80 + c) & 0xFFFF;
        for (int p = 0; p < 4; ++p) {
            b.at[p] = &v.planes[p][a];
            b.blank[p] = ((fill >> p) & 1) ? 0xFF : 0;
        }
        b.n = 4;
    } else if (k == Kind::chain4) {
        for (int i = 0; i < 8; ++i) {
            const size_t t = static_cast<size_t>(y * 320 + c * 8 + i);
            b.at[i] = &v.planes[t & 3][t & 0xFFFC];
            b.blank[i] = fill;
        }
        b.n = 8;
    } else {
        const auto a = static_cast<size_t>((y & 1) * 0x2000 + (y >> 1) * 80 + c * 2);
        b.at = {&v.text[a], &v.text[a + 1]};
        // Multiplying by 55h repeats a two-bit colour over the four pixels of a byte: colour 2
        // gives AAh.
        b.blank[0] = b.blank[1] = static_cast<uint8_t>((fill & 3) * 0x55);
        b.n = 2;
    }
    return b;
}

// Move the character rows of a window by `lines` (up when positive) and
// blank what is uncovered; lines 0 clears the window.
void scroll(Machine& m, Window w, int lines, uint8_t fill) {
    const ModeInfo& i = current(m);
    // Programs may pass oversized corners such as 255 to mean the whole screen, so these are cut
    // to the mode. A window that is empty after that is left alone.
    w.bottom = std::min(w.bottom, i.rows - 1);
    w.right = std::min(w.right, i.cols - 1);
    if (w.top > w.bottom || w.left > w.right) return;
    const int height = w.bottom - w.top + 1;
    // A distance of the full height or more leaves no row to keep, so it becomes a clear: the copy
    // loop below then runs zero times and the fill covers the window.
    if (lines == 0 || lines >= height || -lines >= height) lines = height;
    const bool up = lines > 0;
    const int n = up ? lines : -lines;
    const int h = i.kind == Kind::text ? 1 : i.char_height;
    auto copy_row = [&](int to, int from) {
        for (int c = w.left; c <= w.right; ++c) {
            const CellBytes t = cell_bytes(m, to, c, fill), f = cell_bytes(m, from, c, fill);
            for (int k = 0; k < t.n; ++k) *t.at[k] = *f.at[k];
        }
    };
    auto fill_row = [&](int y) {
        for (int c = w.left; c <= w.right; ++c) {
            const CellBytes t = cell_bytes(m, y, c, fill);
            for (int k = 0; k < t.n; ++k) *t.at[k] = t.blank[k];
        }
    };
    // From here on rows are pixel rows in graphics modes. Character rows 2 to 4 at height 16 are
    // pixel rows 32 to 79; one line up copies 48-79 to 32-63 and blanks 64-79.
    const int top = w.top * h, bottom = (w.bottom + 1) * h - 1, shift = n * h;
    if (up) {
        // Source and target overlap, so the copy runs from the top when moving up and from the
        // bottom when moving down. The other order would overwrite rows before they are read.
        for (int y = top; y + shift <= bottom; ++y) copy_row(y, y + shift);
        for (int y = bottom - shift + 1; y <= bottom; ++y) fill_row(y);
    } else {
        for (int y = bottom; y - shift >= top; --y) copy_row(y, y - shift);
        for (int y = top; y < top + shift; ++y) fill_row(y);
    }
}

// ---- teletype ----

void beep(Machine& m) {
    // B6h sets timer channel 2 to a square wave and makes it expect the divisor low byte first,
    // then high byte.
    outp(0x43, 0xB6);
    outp(0x42, 0x33); // divisor 0533h: about 896 Hz
    outp(0x42, 0x05);
    const uint8_t old = inp(0x61);
    // Bits 0 and 1 of port 61h gate the timer and connect the speaker. They are set before the
    // clock advances and cleared after it, so the tone lasts for that stretch.
    outp(0x61, static_cast<uint8_t>(old | 3));
    clock_advance(m, 120000);
    outp(0x61, static_cast<uint8_t>(old & ~3));
}

// Changes only the caller's row; the caller stores the cursor afterwards. On the last row the
// screen scrolls and the row stays. The limit of 255 is there because the row is kept in one byte,
// where 256 would become 0.
void line_feed(Machine& m, int& row) {
    const ModeInfo& i = current(m);
    if (row != i.rows - 1) {
        // Above the last row move down; a cursor parked below the screen moves
        // on unseen, without scrolling, as on the real BIOS.
        if (row < 255) ++row;
        return;
    }
    uint8_t fill = 0;
    if (i.kind == Kind::text) {
        const Pos p = cursor(m);
        // The new line takes its attribute from the cell at the stored cursor, which bios_teletype
        // has not yet updated. After a wrap from column 79 that is the cell just written. The
        // clamps keep a cursor outside the screen from picking a cell beyond it.
        fill = m.vga.text[cell_offset(m, std::min<int>(p.row, i.rows - 1),
                                      std::min<int>(p.col, i.cols - 1)) +
                          1];
    }
    scroll(m, {0, 0, i.rows - 1, i.cols - 1}, 1, fill);
}

// ---- palette and DAC ----

void palette_call(Machine& m, Regs& r) {
    Vga& v = m.vga;
    switch (r.al()) {
    case 0x00:
        if (r.bl() < 16) v.attr[r.bl()] = r.bh() & 0x3F;
        if (r.bl() == 0x11) v.attr[0x11] = r.bh();
        break;
    case 0x01:
        v.attr[0x11] = r.bh();
        break;
    case 0x02:
        // The table is sixteen palette registers followed by the border colour, which belongs in
        // register 11h rather than 10h.
        for (size_t k = 0; k < 17 && k < r.buf.size(); ++k) {
            if (k < 16)
                v.attr[k] = r.buf[k] & 0x3F;
            else
                v.attr[0x11] = r.buf[k];
        }
        break;
    case 0x03: // BL 0: bit 7 of the attribute selects a bright background; 1: blink
        if (r.bl() == 0) {
            // Bit 3 of attribute register 10h enables blinking; bit 5 of the mode select byte in
            // the data area is kept in step with it.
            v.attr[0x10] = static_cast<uint8_t>(v.attr[0x10] & ~0x08);
            bda(m, kBdaModeSelect) = static_cast<uint8_t>(bda(m, kBdaModeSelect) & ~0x20);
        } else if (r.bl() == 1) {
            v.attr[0x10] = static_cast<uint8_t>(v.attr[0x10] | 0x08);
            bda(m, kBdaModeSelect) = static_cast<uint8_t>(bda(m, kBdaModeSelect) | 0x20);
        }
        break;
    case 0x07:
        if (r.bl() < 21) r.set_bh(v.attr[r.bl()]);
        break;
    case 0x08:
        r.set_bh(v.attr[0x11]);
        break;
    case 0x09:
        for (size_t k = 0; k < 17 && k < r.buf.size(); ++k)
            r.buf[k] = k < 16 ? v.attr[k] : v.attr[0x11];
        break;
    case 0x10:
        v.dac[r.bx & 0xFF] = {static_cast<uint8_t>(r.dh() & 63), static_cast<uint8_t>(r.ch() & 63),
                              static_cast<uint8_t>(r.cl() & 63)};
        break;
    case 0x12:
        // Stops at register 255 and at the last complete triple: a 7-byte buffer sets two colours
        // and ignores the seventh byte. Components are cut to the DAC's six bits.
        for (size_t k = 0; k < r.cx && r.bx + k < 256 && 3 * k + 2 < r.buf.size(); ++k)
            for (size_t c = 0; c < 3; ++c) v.dac[r.bx + k][c] = r.buf[3 * k + c] & 63;
        break;
    case 0x15: {
        const auto& d = v.dac[r.bx & 0xFF];
        r.set_dh(d[0]);
        r.set_ch(d[1]);
        r.set_cl(d[2]);
        break;
    }
    case 0x17:
        // Fills the caller's buffer in place under the same limits, so the buffer must already be
        // 3 * CX bytes long to receive the full range.
        for (size_t k = 0; k < r.cx && r.bx + k < 256 && 3 * k + 2 < r.buf.size(); ++k)
            for (size_t c = 0; c < 3; ++c) r.buf[3 * k + c] = v.dac[r.bx + k][c];
        break;
    default:
        break;
    }
}

// BH=0 replaces the low five bits of the stored palette byte and BH=1 only bit 5, so the two calls
// keep each other's setting. From 30h, BH=1 with BL=0 gives 10h. Another BH changes nothing.
void cga_palette(Machine& m, Regs& r) {
    uint8_t pal = bda(m, kBdaPalette);
    if (r.bh() == 0)
        pal = static_cast<uint8_t>((pal & 0xE0) | (r.bl() & 0x1F));
    else if (r.bh() == 1)
        pal = static_cast<uint8_t>((pal & 0xDF) | ((r.bl() & 1) << 5));
    else
        return;
    bda(m, kBdaPalette) = pal;
    m.vga.cga_colour_select = pal;
    Vga& v = m.vga;
    if (current(m).kind == Kind::cga) {
        // The attribute palette shows background, then the three colours of the set.
        const uint8_t bright = (pal & 0x10) ? 0x10 : 0;
        const bool set1 = (pal & 0x20) != 0 || m.bios.mode == 0x05;
        // The background's intensity bit 3 moves to bit 4 of the attribute value: colour 9 becomes
        // 11h.
        v.attr[0] = static_cast<uint8_t>((pal & 0x07) | ((pal & 0x08) ? 0x10 : 0));
        for (int k = 1; k < 4; ++k) {
            // Set 0 gives colours 2, 4, 6 and set 1 gives 3, 5, 7. With the bright bit, set 0
            // becomes 12h, 14h, 16h.
            const uint8_t c = set1 ? static_cast<uint8_t>(2 * k + 1) : static_cast<uint8_t>(2 * k);
            v.attr[k] = static_cast<uint8_t>(c | bright);
        }
    } else if (r.bh() == 0) {
        // Outside the CGA modes BH=0 sets the border colour instead.
        v.attr[0x11] = static_cast<uint8_t>(r.bl() & 0x3F);
    }
}

// AL=1Ah tells the program that the call exists, and BL names the active display. Older adapters
// leave the registers as they came, which is how programs tell them apart.
void display_combination(Machine& m, Regs& r) {
    switch (m.config.adapter) {
    case Adapter::vga_colour:
        r.set_al(0x1A);
        r.bx = 0x0008;
        break;
    case Adapter::vga_mono:
        r.set_al(0x1A);
        r.bx = 0x0007;
        break;
    case Adapter::mcga:
        r.set_al(0x1A);
        r.bx = 0x000C;
        break;
    default: // no such call on the older adapters
        break;
    }
}

void ega_information(Machine& m, Regs& r) {
    const Adapter a = m.config.adapter;
    if (!has_ega_bios(a)) return; // BL stays 10h
    const bool mono = mono_display(a);
    r.set_bh(mono ? 1 : 0);
    r.set_bl(0x03); // 256 KB
    r.set_ch(0x00);
    // The switch settings in CL match the byte that fill_power_on_bda stores for the same display.
    r.set_cl(mono ? 0x0B : 0x09);
}

// Clears the whole data area, so it has to come before the mode set, which adds its own fields and
// edits the equipment word.
void fill_power_on_bda(Machine& m) {
    m.bios.bda.fill(0);
    const Adapter a = m.config.adapter;
    set_bda_word(m, kBdaEquipment, mono_display(a) ? 0x0031 : 0x0021);
    set_bda_word(m, kBdaMemory, 640);
    // The start and end offsets of the keyboard ring: 32 bytes hold sixteen key words, and the end
    // points just past the last one.
    set_bda_word(m, 0x80, kBdaKbdBuffer);
    set_bda_word(m, 0x82, kBdaKbdBuffer + 32);
    if (has_ega_bios(a)) {
        bda(m, kBdaEgaInfo) = mono_display(a) ? 0x62 : 0x60;
        bda(m, kBdaEgaSwitches) = mono_display(a) ? 0x0B : 0x09;
        const bool vga = a == Adapter::vga_colour || a == Adapter::vga_mono;
        bda(m, kBdaVgaFlags) = vga ? 0x11 : 0x00;
    }
}

// Packs the last two decimal digits into one byte: 59 becomes 59h. Hundreds are dropped, so the
// year is passed in two halves.
uint8_t bcd(int v) {
    return static_cast<uint8_t>(((v / 10) % 10) << 4 | (v % 10));
}

// Ticks since the midnight before the clock was last set, not reduced to one day: callers divide
// by kTicksPerDay for the days passed and take the remainder for the time. With base 100 set at
// clock tick 5000, tick 5030 gives 130.
uint32_t ticks_of_day(Machine& m) {
    const uint32_t t = clock_ticks(m) - m.bios.tick_base_at + m.bios.tick_base;
    return t;
}

} // namespace

uint32_t bios_tick_count(Machine& m) {
    return ticks_of_day(m) % kTicksPerDay;
}

// The order matters: the fresh Bios wipes the old state, the power-on fields follow, and the mode
// set comes last because it reads the equipment word and the EGA information byte.
void bios_reset(Machine& m) {
    clock_start(m);
    m.bios = Bios{};
    fill_power_on_bda(m);
    // A monochrome display comes up in mode 07h, a colour one in 03h.
    const Adapter a = m.config.adapter;
    const bool mono = a == Adapter::mda || a == Adapter::hercules || a == Adapter::ega_mono ||
                      a == Adapter::vga_mono;
    bios_set_mode(m, mono ? 0x07 : 0x03);
}

// Bit 7 of the mode byte is no part of the mode number; it asks to keep video memory.
void bios_set_mode(Machine& m, uint8_t mode_byte) {
    const uint8_t mode = mode_byte & 0x7F;
    const ModeInfo* info = mode_info(mode);
    if (!info) return; // a mode this adapter does not offer: nothing changes
    vga_program_mode(m.vga, mode);
    ++m.vga.mem_serial; // the font
    // Has to be stored before the cursor calls at the end, which take character height and columns
    // from current().
    m.bios.mode = mode;
    m.bios.mode_set_done = true;
    const auto font = rom_font(info->char_height);
    std::copy(font.begin(), font.end(), m.vga.font.begin());
    if (!(mode_byte & 0x80)) vga_clear_memory(m.vga);

    bda(m, kBdaMode) = mode;
    set_bda_word(m, kBdaColumns, info->cols);
    set_bda_word(m, kBdaPageSize, info->page_size);
    set_bda_word(m, kBdaPageStart, 0);
    for (uint16_t p = 0; p < 8; ++p) set_bda_word(m, static_cast<uint16_t>(kBdaCursor + 2 * p), 0);
    bda(m, kBdaPage) = 0;
    set_bda_word(m, kBdaCrtcBase, info->crtc_base);
    bda(m, kBdaModeSelect) = info->mode_select;
    m.vga.cga_mode_select = info->mode_select;
    bda(m, kBdaPalette) = 0x30;
    const Adapter a = m.config.adapter;
    uint16_t equipment = bda_word(m, kBdaEquipment) & ~0x30;
    // Bits 4 and 5 of the equipment word give the display type: 30h for monochrome, 20h for
    // 80-column colour.
    equipment |= mode == 0x07 ? 0x30 : 0x20;
    set_bda_word(m, kBdaEquipment, equipment);
    if (has_ega_bios(a) || a == Adapter::mcga) {
        bda(m, kBdaRows) = static_cast<uint8_t>(info->rows - 1);
        set_bda_word(m, kBdaCharHeight, info->char_height);
        // Remembers the keep-memory request in bit 7, from where AH=0Fh returns it with the mode
        // number.
        bda(m, kBdaEgaInfo) =
            static_cast<uint8_t>((bda(m, kBdaEgaInfo) & 0x7F) | (mode_byte & 0x80));
    }
    set_cursor_shape(m, mode == 0x07 ? 0x0B0C : 0x0607);
    program_cursor_location(m);
}

// Writes at the cursor and advances it, handling bell, backspace, carriage return and line feed.
// Text modes keep the cell's attribute; the colour counts in graphics modes alone.
void bios_teletype(Machine& m, uint8_t ch, uint8_t colour) {
    ++m.vga.mem_serial;
    const ModeInfo& i = current(m);
    const Pos p = cursor(m);
    int row = p.row, col = p.col;
    switch (ch) {
    case 0x07:
        beep(m);
        return;
    case 0x08:
        // Backspace moves without erasing and stops at column 0 instead of going back to the
        // previous row.
        if (col > 0) --col;
        break;
    case 0x0D:
        col = 0;
        break;
    case 0x0A:
        line_feed(m, row);
        break;
    default:
        if (on_screen(m, row, col)) {
            if (i.kind == Kind::text)
                m.vga.text[cell_offset(m, row, col)] = ch;
            else
                draw_glyph(m, row, col, ch, colour);
        }
        // Runs even when the character fell outside the screen, so a parked cursor still advances.
        // From column 79 of 80 it goes to column 0 and a line feed, which may scroll.
        if (++col >= i.cols) {
            col = 0;
            line_feed(m, row);
        }
        break;
    }
    set_cursor(m, bda(m, kBdaPage), static_cast<uint8_t>(row), static_cast<uint8_t>(col));
}

void int10(Machine& m, Regs& r) {
    ++m.vga.mem_serial; // drawing, scrolling and text calls write video memory directly
    switch (r.ah()) {
    case 0x00:
        bios_set_mode(m, r.al());
        break;
    case 0x01:
        set_cursor_shape(m, r.cx);
        break;
    case 0x02:
        set_cursor(m, r.bh(), r.dh(), r.dl());
        break;
    case 0x03: {
        // The page is masked to 0-7 here, whereas set_cursor ignores a page above 7.
        const uint16_t w = bda_word(m, static_cast<uint16_t>(kBdaCursor + 2 * (r.bh() & 7)));
        r.dx = w;
        r.cx = bda_word(m, kBdaCursorShape);
        break;
    }
    case 0x05: // one display page only
        break;
    case 0x06:
    case 0x07: {
        const int n = r.al();
        // The direction becomes the sign of the line count: AH=06h with AL=3 passes 3, AH=07h
        // passes -3. AL=0 clears the window in both calls.
        scroll(m, {r.ch(), r.cl(), r.dh(), r.dl()}, r.ah() == 0x06 ? n : -n, r.bh());
        break;
    }
    case 0x08: {
        const Pos p = cursor(m);
        if (current(m).kind == Kind::text && on_screen(m, p.row, p.col)) {
            const size_t off = cell_offset(m, p.row, p.col);
            // The character goes to AL and the attribute to AH. Graphics modes and a cursor off
            // the screen return 0.
            r.ax = static_cast<uint16_t>(m.vga.text[off] | (m.vga.text[off + 1] << 8));
        } else {
            r.ax = 0;
        }
        break;
    }
    case 0x09:
    case 0x0A:
        write_chars(m, r.al(), r.bl(), r.cx, r.ah() == 0x09);
        break;
    case 0x0B:
        cga_palette(m, r);
        break;
    case 0x0E:
        bios_teletype(m, r.al(), r.bl());
        break;
    case 0x0F:
        r.set_al(static_cast<uint8_t>(m.bios.mode | (bda(m, kBdaEgaInfo) & 0x80)));
        r.set_ah(static_cast<uint8_t>(bda_word(m, kBdaColumns)));
        r.set_bh(bda(m, kBdaPage));
        break;
    case 0x10:
        palette_call(m, r);
        break;
    case 0x12:
        if (r.bl() == 0x10) ega_information(m, r);
        break;
    case 0x1A:
        if (r.al() == 0x00) display_combination(m, r);
        break;
    default:
        break;
    }
}

// The same 640 KB that the data area reports in its memory field.
void int12(Machine&, Regs& r) {
    r.ax = 640;
}

void int1a(Machine& m, Regs& r) {
    switch (r.ah()) {
    case 0x00: {
        const uint32_t t = ticks_of_day(m);
        const uint32_t days = t / kTicksPerDay;
        // AL reports a midnight passed since the last read. Storing the day count on the next line
        // consumes the report, so a second read returns 0 until another midnight passes.
        r.set_al(days > m.bios.days_seen ? 1 : 0);
        m.bios.days_seen = days;
        const uint32_t count = t % kTicksPerDay;
        r.cx = static_cast<uint16_t>(count >> 16);
        r.dx = static_cast<uint16_t>(count & 0xFFFF);
        break;
    }
    case 0x01:
        // Reduced to less than a day, so the day count restarts at 0 and days_seen is cleared to
        // match. Without that, a later midnight could go unreported.
        m.bios.tick_base = (static_cast<uint32_t>(r.cx) << 16 | r.dx) % kTicksPerDay;
        m.bios.tick_base_at = clock_ticks(m);
        m.bios.days_seen = 0;
        break;
    case 0x02: {
        const DateTime t = now();
        r.set_ch(bcd(t.hour));
        r.set_cl(bcd(t.minute));
        r.set_dh(bcd(t.second));
        r.set_dl(0);
        r.cflag = false;
        break;
    }
    case 0x04: {
        const DateTime t = now();
        r.set_ch(bcd(t.year / 100));
        r.set_cl(bcd(t.year % 100));
        r.set_dh(bcd(t.month));
        r.set_dl(bcd(t.day));
        r.cflag = false;
        break;
    }
    default:
        break;
    }
}

// Byte view of the data area for programs: live fields are worked out at the moment of reading,
// the rest comes from the stored bytes.
uint8_t bda_read(Machine& m, uint16_t off) {
    off &= 0xFF;
    if (off >= kBdaTicks && off < kBdaTicks + 4) {
        // Only the lowest tick byte polls the clock, so reading the four bytes of the counter
        // polls once rather than four times.
        if (off == kBdaTicks) clock_poll(m, kTickReadUs);
        return static_cast<uint8_t>(bios_tick_count(m) >> (8 * (off - kBdaTicks)));
    }
    // Shows the midnight flag without consuming it, unlike INT 1Ah AH=00h.
    if (off == kBdaMidnight) return ticks_of_day(m) / kTicksPerDay > m.bios.days_seen ? 1 : 0;
    if (off == kBdaShift) return m.kbd.shift_flags;
    if (off == kBdaKbdHead || off == kBdaKbdTail) {
        const uint8_t i = off == kBdaKbdHead ? m.kbd.head : m.kbd.tail;
        // Turns a ring index into the offset programs expect: index 3 is the buffer start plus 6.
        // The high byte reads as 0, since the buffer lies within the first 256 bytes.
        return static_cast<uint8_t>(kBdaKbdBuffer + 2 * i);
    }
    if (off == kBdaKbdHead + 1 || off == kBdaKbdTail + 1) return 0;
    if (off >= kBdaKbdBuffer && off < kBdaKbdBuffer + 32) {
        const uint16_t word = m.kbd.ring[(off - kBdaKbdBuffer) / 2];
        return static_cast<uint8_t>((off - kBdaKbdBuffer) % 2 ? word >> 8 : word & 0xFF);
    }
    return m.bios.bda[off];
}

void bda_write(Machine& m, uint16_t off, uint8_t value) {
    off &= 0xFF;
    if (off == kBdaShift) {
        m.kbd.shift_flags = value;
        return;
    }
    if (off == kBdaKbdHead || off == kBdaKbdTail) {
        // Programs empty the buffer by setting head = tail.
        if (value >= kBdaKbdBuffer && value < kBdaKbdBuffer + 32 && value % 2 == 0) {
            const auto i = static_cast<uint8_t>((value - kBdaKbdBuffer) / 2);
            (off == kBdaKbdHead ? m.kbd.head : m.kbd.tail) = i;
        }
        return;
    }
    if (off >= kBdaKbdBuffer && off < kBdaKbdBuffer + 32) {
        uint16_t& word = m.kbd.ring[(off - kBdaKbdBuffer) / 2];
        // Replaces one half of the key word and keeps the other, so a word written as two bytes
        // arrives whole.
        word = (off - kBdaKbdBuffer) % 2 ? static_cast<uint16_t>((word & 0xFF) | (value << 8))
                                         : static_cast<uint16_t>((word & 0xFF00) | value);
        return;
    }
    if ((off >= kBdaTicks && off <= kBdaMidnight)) return; // kept live from the clock
    m.bios.bda[off] = value;
}

} // namespace pc
