/*
 * Sets video modes through the BIOS and remembers in vmodeflag the last one vmode chose, so that a
 * mode already set need not be set again. mode_text and grphmode pick BIOS modes and colours by
 * VideoCard1, so videoid has to run before them. vmode_tell changes only the remembered number,
 * not the screen.
 */
#include "vmode.h"

#include <array>

#include "noblink.h"
#include "pc/pc.h"
#include "variant.h"
#include "vidlib.h"
#include "vtrace.h"

int GRAPHICS_MODE = 2;
int S2_LINE = 410;
int G_BWIDTH = 80;
uint16_t T_VIDSEG = 0xB800;

namespace {

int vmodeflag = -1;

constexpr std::array<uint8_t, 12> MCGA_colors = {0, 0, 0, 0, 42, 42, 56, 0, 0, 42, 42, 42};
// Palette registers 0 to 15 get the DAC registers of the same number; the 17th byte is the border
// colour.
std::array<uint8_t, 17> barray = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 0};

void mcga_dac(uint8_t reg, int triple) {
    // Each triple is red, green, blue: triple 2 starts at entry 6 and gives 56, 0, 0.
    const auto* c = &MCGA_colors[static_cast<size_t>(triple) * 3];
    dac_set(reg, c[0], c[1], c[2]);
}

void cga_palette(uint8_t bh, uint8_t bl) {
    pc::Regs r;
    r.ax = 0x0B00;
    r.set_bh(bh);
    r.set_bl(bl);
    pc::int86(0x10, r);
}

void ega_mode4_palette() {
    WAIT_FOR_VTRACE();
    // Port 3C0h takes index and value in turn, and reading 3DAh makes it expect an index.
    // Interrupts stay off so that nothing breaks the pair, and the closing 20h turns the display
    // back on.
    pc::disable();
    (void)pc::inp(0x3DA);
    pc::outp(0x3C0, 0x02);
    pc::outp(0x3C0, 0x3C);
    (void)pc::inp(0x3DA);
    pc::outp(0x3C0, 0x20);
    pc::enable();
}

void unknown_mode(int mode) {
    mode_text();
    pc::con_printf("Error.  Unknown video mode: %d\n", mode);
    (void)pc::getch();
    bios_mode_set(0x10);
}

} // namespace

void bios_mode_set(uint8_t bios_mode) {
    pc::Regs r;
    r.ax = bios_mode;
    pc::int86(0x10, r);
}

void dac_set(uint8_t reg, uint8_t r, uint8_t g, uint8_t b) {
    pc::Regs x;
    x.ax = 0x1010;
    x.bx = reg;
    x.set_dh(r);
    x.set_ch(g);
    x.set_cl(b);
    pc::int86(0x10, x);
}

void vmode(int mode) {
    switch (mode) {
    case 0:
        if (vmodeflag != 0) mode_text();
        break;
    case 1:
        if (vmodeflag != 1) grphmode();
        break;
    case 2:
        if (vmodeflag != 2) bios_mode_set(0x10);
        // The palette is loaded again even when the mode itself is left alone.
        pal_squeeze();
        break;
    case 3:
        if (vmodeflag != 3) bios_mode_set(0x12);
        pal_squeeze();
        break;
    case 4:
        // The picture program keeps its screen and palette when 4 is already set.
        if (!lib_is_picture() || vmodeflag != 4) bios_mode_set(0x13);
        break;
    default:
        unknown_mode(mode);
        // unknown_mode leaves BIOS mode 10h set, which is library mode 2, so 2 is remembered.
        mode = 2;
        break;
    }
    vmodeflag = mode;
}

void vmode_tell(int mode) {
    vmodeflag = mode;
}

int vmode_ask() {
    return vmodeflag;
}

void mode_text() {
    // Set before the card is looked at, so that a card without a case below also ends in text. A
    // direct call leaves vmodeflag as it was.
    bios_mode_set(0x03);
    switch (VideoCard1) {
    case VC_EGA:
    case VC_MCGA:
    case VC_VGA:
        bios_mode_set(0x03);
        blink_off();
        break;
    case VC_CGA:
        bios_mode_set(0x03);
        blink_off();
        break;
    case VC_MDA:
    case VC_HERCULES:
        bios_mode_set(0x07);
        break;
    default:
        break;
    }
    if (VideoCard1 == VC_VGA)
        mcga_dac(60, 2);
    else if (VideoCard1 == VC_MCGA)
        mcga_dac(12, 2);
}

void mode_graphics() {
    grphmode();
}

void grphmode() {
    switch (VideoCard1) {
    case VC_EGA:
        bios_mode_set(0x04);
        ega_mode4_palette();
        break;
    case VC_CGA:
        bios_mode_set(0x05);
        break;
    case VC_MCGA:
    case VC_VGA: {
        bios_mode_set(0x04);
        cga_palette(0, 0);
        cga_palette(1, 1);
        // With palette 1 chosen, pixel values 0 to 3 are shown in colours 0, 3, 5 and 7, so these
        // DAC registers take the four triples.
        constexpr uint8_t regs[4] = {0, 3, 5, 7};
        for (int i = 0; i < 4; ++i) mcga_dac(regs[i], i);
        break;
    }
    default:
        bios_mode_set(0x04);
        break;
    }
}

void pal_squeeze() {
    if (VideoCard1 == VC_CGA || VideoCard1 == VC_EGA) return;
    pc::Regs r;
    r.ax = 0x1002;
    r.buf = std::span<uint8_t>(barray);
    pc::int86(0x10, r);
}
