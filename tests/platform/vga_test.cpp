// The VGA memory pipeline through the ports and A000h: write modes, read
// modes, latches, chain-4, the DAC ports, the attribute flip-flop and the
// mode defaults.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>

#include "pc/machine.h"
#include "pc/pc.h"

namespace {

using Planes = std::array<uint8_t, 4>;

// The tests mix port access with direct looks at m.vga, which works because the ports act on the
// machine booted here. Calling this per table row starts each case from the mode's own register
// values.
pc::Machine& fresh(uint8_t mode) {
    pc::Config c;
    c.exit_throws = true;
    pc::Machine& m = pc::boot(c);
    EXPECT_TRUE(pc::vga_program_mode(m.vga, mode));
    return m;
}

// The index must be written before the data, and it stays selected afterwards.
void gc(uint8_t index, uint8_t value) {
    pc::outp(0x3CE, index);
    pc::outp(0x3CF, value);
}

void seq(uint8_t index, uint8_t value) {
    pc::outp(0x3C4, index);
    pc::outp(0x3C5, value);
}

// Stores straight into the planes, past write modes, masks and latches, so a test can prepare
// memory without disturbing what it measures.
void put_planes(pc::Vga& v, uint16_t offset, Planes p) {
    for (int i = 0; i < 4; ++i) v.planes[i][offset] = p[i];
}

// Unlike a read through A000h, this leaves the latches as they are.
Planes get_planes(const pc::Vga& v, uint16_t offset) {
    return {v.planes[0][offset], v.planes[1][offset], v.planes[2][offset], v.planes[3][offset]};
}

// One CPU write, with the registers that shape it. In mode 0 the byte is rotated, replaced by
// set/reset in enabled planes, combined with the latch by the function, and merged with the latch
// under the bit mask; the map mask then picks the planes to store.
struct WriteCase {
    const char* what;
    uint8_t mode;      // graphics mode register (write mode in bits 0-1)
    // Bits 0-2 are the count and bits 3-4 the function: 08h AND, 10h OR, 18h XOR. 1Ah is therefore
    // XOR after a rotation by 2.
    uint8_t rotate;    // data rotate register: count and function
    uint8_t set_reset; // set/reset
    uint8_t enable;    // enable set/reset
    // A 1 takes the new bit, a 0 keeps the latch bit.
    uint8_t bit_mask;
    // Bit p lets plane p be written; the other planes keep their memory.
    uint8_t map_mask;
    Planes before; // plane bytes, loaded into the latches by a read
    uint8_t cpu;
    Planes after;
};

// In the case with rotate 2 and mask 3Ch, F0h rotates to 3Ch. Plane 3 gives F0h XOR 3Ch = CCh, of
// which the mask keeps 0Ch, and the latch adds F0h AND C3h = C0h, so CCh is stored. In mode 2, CPU
// bit p fills plane p: 0Ah with mask 81h gives 81h in plane 1. In mode 3, the rotated CPU byte
// ANDed with the bit mask becomes the mask: 0Fh rotated by 4 is F0h, and F0h AND 3Ch is 30h.
const WriteCase kWrites[] = {
    {"mode 0 replace",
     0,
     0x00,
     0,
     0,
     0xFF,
     0x0F,
     {0x11, 0x22, 0x33, 0x44},
     0xA5,
     {0xA5, 0xA5, 0xA5, 0xA5}},
    {"mode 0 rotate 4", 0, 0x04, 0, 0, 0xFF, 0x0F, {0, 0, 0, 0}, 0xA5, {0x5A, 0x5A, 0x5A, 0x5A}},
    {"mode 0 rotate 1 wraps bit 0",
     0,
     0x01,
     0,
     0,
     0xFF,
     0x0F,
     {0, 0, 0, 0},
     0x01,
     {0x80, 0x80, 0x80, 0x80}},
    {"mode 0 set/reset on planes 0 and 2",
     0,
     0x00,
     0x01,
     0x05,
     0xFF,
     0x0F,
     {0, 0, 0, 0},
     0x3C,
     {0xFF, 0x3C, 0x00, 0x3C}},
    {"mode 0 bit mask keeps latch bits",
     0,
     0x00,
     0,
     0,
     0xF0,
     0x0F,
     {0x0F, 0xFF, 0x00, 0xAA},
     0x00,
     {0x0F, 0x0F, 0x00, 0x0A}},
    {"mode 0 AND",
     0,
     0x08,
     0,
     0,
     0xFF,
     0x0F,
     {0xF0, 0xFF, 0x00, 0x3C},
     0x0F,
     {0x00, 0x0F, 0x00, 0x0C}},
    {"mode 0 OR",
     0,
     0x10,
     0,
     0,
     0xFF,
     0x0F,
     {0xF0, 0x00, 0x81, 0x3C},
     0x0F,
     {0xFF, 0x0F, 0x8F, 0x3F}},
    {"mode 0 XOR",
     0,
     0x18,
     0,
     0,
     0xFF,
     0x0F,
     {0xFF, 0x00, 0xF0, 0x3C},
     0x0F,
     {0xF0, 0x0F, 0xFF, 0x33}},
    {"mode 0 map mask 05h",
     0,
     0x00,
     0,
     0,
     0xFF,
     0x05,
     {0x11, 0x22, 0x33, 0x44},
     0x77,
     {0x77, 0x22, 0x77, 0x44}},
    {"mode 0 XOR, rotate 2, bit mask 3Ch",
     0,
     0x1A,
     0,
     0,
     0x3C,
     0x0F,
     {0xFF, 0x00, 0x0F, 0xF0},
     0xF0,
     {0xC3, 0x3C, 0x33, 0xCC}},
    {"mode 0 set/reset with XOR",
     0,
     0x18,
     0x0F,
     0x0F,
     0xFF,
     0x0F,
     {0xF0, 0x0F, 0xFF, 0x00},
     0x00,
     {0x0F, 0xF0, 0x00, 0xFF}},
    {"mode 2 colour with bit mask",
     2,
     0x00,
     0,
     0,
     0x81,
     0x0F,
     {0x00, 0x00, 0xFF, 0xFF},
     0x0A,
     {0x00, 0x81, 0x7E, 0xFF}},
    {"mode 2 ignores rotate and set/reset",
     2,
     0x03,
     0x00,
     0x0F,
     0xFF,
     0x0F,
     {0, 0, 0, 0},
     0x05,
     {0xFF, 0x00, 0xFF, 0x00}},
    {"mode 2 OR",
     2,
     0x10,
     0,
     0,
     0xFF,
     0x0F,
     {0x0F, 0xF0, 0x00, 0x00},
     0x01,
     {0xFF, 0xF0, 0x00, 0x00}},
    {"mode 2 map mask 08h",
     2,
     0x00,
     0,
     0,
     0xFF,
     0x08,
     {0x11, 0x22, 0x33, 0x44},
     0x0F,
     {0x11, 0x22, 0x33, 0xFF}},
    {"mode 3 CPU byte masks, set/reset colours",
     3,
     0x00,
     0x06,
     0,
     0xFF,
     0x0F,
     {0xAA, 0xAA, 0xAA, 0xAA},
     0x0F,
     {0xA0, 0xAF, 0xAF, 0xA0}},
    {"mode 3 rotated CPU byte AND bit mask",
     3,
     0x04,
     0x0F,
     0,
     0x3C,
     0x0F,
     {0, 0, 0, 0},
     0x0F,
     {0x30, 0x30, 0x30, 0x30}},
    {"mode 3 ignores enable set/reset",
     3,
     0x00,
     0x01,
     0x00,
     0xFF,
     0x0F,
     {0, 0, 0, 0},
     0xFF,
     {0xFF, 0x00, 0x00, 0x00}},
    {"mode 3 XOR",
     3,
     0x18,
     0x0F,
     0,
     0xFF,
     0x0F,
     {0xF0, 0x0F, 0xFF, 0x00},
     0xFF,
     {0x0F, 0xF0, 0x00, 0xFF}},
};

TEST(VgaWrite, ModesRotateFunctionSetResetMasks) {
    for (const WriteCase& c : kWrites) {
        SCOPED_TRACE(c.what);
        pc::Machine& m = fresh(0x12);
        constexpr uint16_t kAt = 0x1234;
        // Loaded before the registers are set, and read back through A000h after them, so that the
        // latches hold these bytes.
        put_planes(m.vga, kAt, c.before);
        gc(5, c.mode);
        gc(3, c.rotate);
        gc(0, c.set_reset);
        gc(1, c.enable);
        gc(8, c.bit_mask);
        seq(2, c.map_mask);
        (void)pc::peekb(0xA000, kAt);
        // The functions and the bit mask work on the latches, not on memory, so the read has to
        // come directly before this write.
        pc::pokeb(0xA000, kAt, c.cpu);
        EXPECT_EQ(get_planes(m.vga, kAt), c.after);
    }
}

TEST(VgaWrite, WriteMode1CopiesLatchesToAnotherAddress) {
    pc::Machine& m = fresh(0x12);
    put_planes(m.vga, 0x0200, {0x12, 0x34, 0x56, 0x78});
    // A filler unlike the source bytes, so that a plane left unwritten shows up.
    put_planes(m.vga, 0x0300, {0xEE, 0xEE, 0xEE, 0xEE});
    gc(5, 0x01);
    gc(8, 0x00); // the bit mask does not apply to latch copies
    seq(2, 0x0F);
    (void)pc::peekb(0xA000, 0x0200);
    // In write mode 1 the CPU byte is ignored; zero here would show if it got through.
    pc::pokeb(0xA000, 0x0300, 0x00);
    EXPECT_EQ(get_planes(m.vga, 0x0300), (Planes{0x12, 0x34, 0x56, 0x78}));

    // The map mask does apply to latch copies: planes 2 and 3 keep EEh.
    seq(2, 0x03);
    put_planes(m.vga, 0x0400, {0xEE, 0xEE, 0xEE, 0xEE});
    // No new read is needed, because a write leaves the latches loaded from 0200h.
    pc::pokeb(0xA000, 0x0400, 0x00);
    EXPECT_EQ(get_planes(m.vga, 0x0400), (Planes{0x12, 0x34, 0xEE, 0xEE}));
}

TEST(VgaWrite, OffsetsWrapAtSixteenBits) {
    pc::Machine& m = fresh(0x12);
    pc::pokeb(0xA000, 0xFFFF, 0x5A);
    EXPECT_EQ(get_planes(m.vga, 0xFFFF), (Planes{0x5A, 0x5A, 0x5A, 0x5A}));
    // The write at the last offset must not spill over to the first.
    EXPECT_EQ(m.vga.planes[0][0], 0x00);
}

TEST(VgaRead, Mode0ReturnsTheSelectedPlaneAndLoadsAllLatches) {
    pc::Machine& m = fresh(0x12);
    put_planes(m.vga, 0x0100, {0x11, 0x22, 0x33, 0x44});
    for (uint8_t plane = 0; plane < 4; ++plane) {
        gc(4, plane);
        // Plane p holds 11h * (p + 1), so the value tells which plane answered.
        EXPECT_EQ(pc::peekb(0xA000, 0x0100), 0x11 * (plane + 1));
        // The read map chooses what the CPU sees, while all four latches load each time.
        EXPECT_EQ(m.vga.latch, (Planes{0x11, 0x22, 0x33, 0x44}));
    }
}

// A read in mode 1 returns one bit per pixel, set where the colour equals compare in the planes
// whose dont_care bit is 1. Compare 06h with 06h asks for bits 1 and 2 both set: colours 7 and 6,
// the first and fifth pixels, so 80h + 08h = 88h. With dont_care 0 nothing is compared and every
// pixel matches.
struct CompareCase {
    uint8_t compare, dont_care, expect;
};

// Pixels of the test byte, left to right: colours 7, 3, 5, 1, 6, 2, 4, 0.
const CompareCase kCompares[] = {
    {0x07, 0x0F, 0x80}, {0x00, 0x0F, 0x01}, {0x03, 0x0F, 0x40},
    {0x01, 0x01, 0xF0}, {0x0F, 0x00, 0xFF}, {0x06, 0x06, 0x88},
    {0x08, 0x08, 0x00}, {0x0F, 0x07, 0x80}, {0x05, 0x05, 0xA0},
};

TEST(VgaRead, Mode1ComparesColoursWithDontCare) {
    for (const CompareCase& c : kCompares) {
        SCOPED_TRACE(testing::Message()
                     << "compare " << int(c.compare) << " care " << int(c.dont_care));
        pc::Machine& m = fresh(0x12);
        // Read down the columns, plane 0 being the lowest bit: the first pixel has 1, 1, 1, 0 and
        // is colour 7, the second 1, 1, 0, 0 and is colour 3.
        put_planes(m.vga, 0x0040, {0xF0, 0xCC, 0xAA, 0x00});
        // Bit 3 selects read mode 1; the write mode stays 0.
        gc(5, 0x08);
        gc(2, c.compare);
        gc(7, c.dont_care);
        EXPECT_EQ(pc::peekb(0xA000, 0x0040), c.expect);
        // A comparing read loads the latches too.
        EXPECT_EQ(m.vga.latch, (Planes{0xF0, 0xCC, 0xAA, 0x00}));
    }
}

TEST(VgaChain4, ByteGoesToPlaneOfLowBitsAndReadsBack) {
    pc::Machine& m = fresh(0x13);
    // The first offsets cover all four planes, and the last two sit at the very end of the window.
    const uint16_t offsets[] = {0x0000, 0x0001, 0x0002, 0x0003, 0x0005, 0x7D03, 0xFFFE, 0xFFFF};
    for (const uint16_t o : offsets) pc::pokeb(0xA000, o, static_cast<uint8_t>(o ^ 0x5A));
    for (const uint16_t o : offsets) {
        SCOPED_TRACE(o);
        // The low two bits choose the plane and are cleared in the address: 7D03h goes to plane 3
        // at 7D00h.
        EXPECT_EQ(m.vga.planes[o & 3][o & 0xFFFC], static_cast<uint8_t>(o ^ 0x5A));
        EXPECT_EQ(pc::peekb(0xA000, o), static_cast<uint8_t>(o ^ 0x5A));
    }
    // The map mask still gates the chained plane.
    seq(2, 0x0E);
    // Offset 4 belongs to plane 0, which mask 0Eh shuts out. Offset 6 belongs to plane 2 at the
    // same address and is stored.
    pc::pokeb(0xA000, 0x0004, 0x77);
    pc::pokeb(0xA000, 0x0006, 0x66);
    EXPECT_EQ(m.vga.planes[0][4], 0x00);
    EXPECT_EQ(m.vga.planes[2][4], 0x66);
}

TEST(VgaDac, WriteAndReadAutoIncrementInRgbOrder) {
    pc::Machine& m = fresh(0x13);
    pc::outp(0x3C8, 10);
    EXPECT_EQ(pc::inp(0x3C7), 0); // write state
    for (const uint8_t b : {1, 2, 3, 4, 5, 0xFF}) pc::outp(0x3C9, b);
    EXPECT_EQ(m.vga.dac[10], (std::array<uint8_t, 3>{1, 2, 3}));
    EXPECT_EQ(m.vga.dac[11], (std::array<uint8_t, 3>{4, 5, 63})); // 6 bits kept
    // Two complete colours have moved the index from 10 to 12.
    EXPECT_EQ(pc::inp(0x3C8), 12);

    // Writing the index here starts reading, while 3C8h starts writing; both share the data port
    // 3C9h.
    pc::outp(0x3C7, 10);
    EXPECT_EQ(pc::inp(0x3C7), 3); // read state
    for (const uint8_t b : {1, 2, 3, 4, 5, 63}) EXPECT_EQ(pc::inp(0x3C9), b);

    // A colour is stored only with its third byte.
    pc::outp(0x3C8, 20);
    pc::outp(0x3C9, 30);
    pc::outp(0x3C9, 31);
    // After two bytes the entry still has its default, so a half-written colour is not visible.
    EXPECT_EQ(m.vga.dac[20], pc::vga_default_256_colour(20));
    pc::outp(0x3C9, 32);
    EXPECT_EQ(m.vga.dac[20], (std::array<uint8_t, 3>{30, 31, 32}));

    // The index wraps from 255 to 0.
    pc::outp(0x3C8, 255);
    // Six bytes are two colours: the first goes to 255, the second to 0.
    for (int i = 0; i < 6; ++i) pc::outp(0x3C9, 9);
    EXPECT_EQ(m.vga.dac[0], (std::array<uint8_t, 3>{9, 9, 9}));

    pc::outp(0x3C6, 0x0F);
    EXPECT_EQ(pc::inp(0x3C6), 0x0F);
}

TEST(VgaAttr, StatusReadResetsTheFlipFlop) {
    pc::Machine& m = fresh(0x12);
    (void)pc::inp(0x3DA);
    pc::outp(0x3C0, 0x02); // index
    pc::outp(0x3C0, 0x15); // data
    EXPECT_EQ(m.vga.attr[2], 0x15);
    pc::outp(0x3C0, 0x03); // index
    (void)pc::inp(0x3DA);  // the next write is an index again
    pc::outp(0x3C0, 0x04);
    pc::outp(0x3C0, 0x2A);
    // Had the status read not reset the flip-flop, 04h would have been stored here as data.
    EXPECT_EQ(m.vga.attr[3], 0x03);
    EXPECT_EQ(m.vga.attr[4], 0x2A);
    // 34h is register 14h plus bit 5, and reading 3C0h returns both.
    pc::outp(0x3C0, 0x34); // index with the palette address source bit
    EXPECT_EQ(pc::inp(0x3C0), 0x34);
    EXPECT_EQ(pc::inp(0x3C1), 0x00); // colour select of mode 12h
    // The two reads above left the flip-flop alone, so this write still counts as data for
    // register 14h.
    pc::outp(0x3C0, 0x0C);
    EXPECT_EQ(m.vga.attr[0x14], 0x0C);
    // Index 04h with bit 5 set; the data port returns what was stored there earlier.
    pc::outp(0x3C0, 0x24);
    EXPECT_EQ(pc::inp(0x3C1), 0x2A);
}

TEST(VgaCrtc, ProtectBitGuardsRegistersZeroToSeven) {
    pc::Machine& m = fresh(0x03);
    const uint8_t before = m.vga.crtc[1];
    pc::outp(0x3D4, 0x01);
    pc::outp(0x3D5, 0x33);
    // Bit 7 of register 11h is set by the mode, so the write to register 1 is dropped.
    EXPECT_EQ(m.vga.crtc[1], before);
    pc::outp(0x3D4, 0x11);
    // Clears the protect bit and keeps the rest of the register.
    pc::outp(0x3D5, m.vga.crtc[0x11] & 0x7F);
    pc::outp(0x3D4, 0x01);
    pc::outp(0x3D5, 0x33);
    EXPECT_EQ(pc::inp(0x3D5), 0x33);
}

// What a mode must leave behind: how memory is scanned, the picture size in dots, and the
// registers that set the modes apart.
struct ModeCase {
    uint8_t mode;
    pc::ScanKind kind;
    int width, height;
    uint8_t misc, seq4, gc5, gc6, attr10, crtc13;
};

// Some bits follow the kind of mode: bit 0 of gc6 is set for graphics and clear for text, and bit
// 3 of seq4 is set for chain-4 in 13h. Bit 0 of misc is clear in mode 07h, which puts the CRTC at
// 3B4h instead of 3D4h.
const ModeCase kModeCases[] = {
    {0x03, pc::ScanKind::text, 720, 400, 0x67, 0x02, 0x10, 0x0E, 0x0C, 0x28},
    {0x07, pc::ScanKind::text, 720, 400, 0xA6, 0x02, 0x10, 0x0A, 0x0E, 0x28},
    {0x04, pc::ScanKind::cga4, 320, 200, 0x63, 0x02, 0x30, 0x0F, 0x01, 0x14},
    {0x05, pc::ScanKind::cga4, 320, 200, 0x63, 0x02, 0x30, 0x0F, 0x01, 0x14},
    {0x10, pc::ScanKind::planar16, 640, 350, 0xA3, 0x06, 0x00, 0x05, 0x01, 0x28},
    {0x12, pc::ScanKind::planar16, 640, 480, 0xE3, 0x06, 0x00, 0x05, 0x01, 0x28},
    {0x13, pc::ScanKind::chain4_256, 320, 200, 0x63, 0x0E, 0x40, 0x05, 0x41, 0x28},
};

TEST(VgaModes, RegistersAndGeometryOfEachMode) {
    for (const ModeCase& c : kModeCases) {
        SCOPED_TRACE(int(c.mode));
        pc::Machine& m = fresh(c.mode);
        const pc::Vga& v = m.vga;
        EXPECT_EQ(v.geom.kind, c.kind);
        EXPECT_EQ(v.geom.width, c.width);
        EXPECT_EQ(v.geom.height, c.height);
        // 3CCh is the read address of the miscellaneous output register.
        EXPECT_EQ(pc::inp(0x3CC), c.misc);
        EXPECT_EQ(v.seq[4], c.seq4);
        EXPECT_EQ(v.gc[5], c.gc5);
        EXPECT_EQ(v.gc[6], c.gc6);
        EXPECT_EQ(v.attr[0x10], c.attr10);
        EXPECT_EQ(v.crtc[0x13], c.crtc13);
        // Each mode starts with both masks fully open.
        EXPECT_EQ(v.gc[8], 0xFF);
        EXPECT_EQ(v.dac_mask, 0xFF);
    }
}

TEST(VgaModes, SixteenColourModesLoadTheEgaPalette) {
    // Colour 6 maps to 14h instead of 06h, which makes it brown, and colours 8-15 map to 38h-3Fh.
    // In these numbers bits 0-2 add 42 to blue, green and red, and bits 3-5 add 21: 14h is red 42
    // and green 21.
    const std::array<uint8_t, 16> palette = {0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x14, 0x07,
                                             0x38, 0x39, 0x3A, 0x3B, 0x3C, 0x3D, 0x3E, 0x3F};
    for (const uint8_t mode : {0x03, 0x10, 0x12}) {
        SCOPED_TRACE(int(mode));
        pc::Machine& m = fresh(mode);
        for (int i = 0; i < 16; ++i) EXPECT_EQ(m.vga.attr[i], palette[i]);
        using C = std::array<uint8_t, 3>;
        EXPECT_EQ(m.vga.dac[0x00], (C{0, 0, 0}));
        EXPECT_EQ(m.vga.dac[0x01], (C{0, 0, 42}));
        EXPECT_EQ(m.vga.dac[0x14], (C{42, 21, 0})); // brown
        EXPECT_EQ(m.vga.dac[0x07], (C{42, 42, 42}));
        EXPECT_EQ(m.vga.dac[0x38], (C{21, 21, 21}));
        EXPECT_EQ(m.vga.dac[0x3C], (C{63, 21, 21}));
        EXPECT_EQ(m.vga.dac[0x3F], (C{63, 63, 63}));
        for (int i = 0; i < 64; ++i) EXPECT_EQ(m.vga.dac[i], pc::vga_ega_colour(uint8_t(i)));
    }
}

TEST(VgaModes, Mode13hLoadsTheStandard256ColourTable) {
    pc::Machine& m = fresh(0x13);
    using C = std::array<uint8_t, 3>;
    // Picks entries from each part of the table: the 16 basic colours, greys from 16 to 31, then
    // circles of 24 hues. In the first circle a corner comes every four entries: 32 blue, 36
    // magenta, 40 red. The eight entries from 248 on are black, and both ends of that run are
    // sampled.
    const std::pair<int, C> samples[] = {
        {0, {0, 0, 0}},      {6, {42, 21, 0}},   {9, {21, 21, 63}},  {15, {63, 63, 63}},
        {16, {0, 0, 0}},     {23, {24, 24, 24}}, {31, {63, 63, 63}}, {32, {0, 0, 63}},
        {34, {31, 0, 63}},   {36, {63, 0, 63}},  {40, {63, 0, 0}},   {44, {63, 63, 0}},
        {48, {0, 63, 0}},    {52, {0, 63, 63}},  {55, {0, 16, 63}},  {56, {31, 31, 63}},
        {80, {45, 45, 63}},  {104, {0, 0, 28}},  {108, {28, 0, 28}}, {176, {0, 0, 16}},
        {247, {11, 12, 16}}, {248, {0, 0, 0}},   {255, {0, 0, 0}},
    };
    for (const auto& [i, c] : samples) EXPECT_EQ(m.vga.dac[i], c) << i;
    // The palette passes colours 0-15 through unchanged here, unlike in the 16-colour modes.
    for (int i = 0; i < 16; ++i) EXPECT_EQ(m.vga.attr[i], i);
}

TEST(VgaModes, UnknownModeChangesNothingAndResetIsMode03h) {
    pc::Machine& m = fresh(0x12);
    EXPECT_FALSE(pc::vga_program_mode(m.vga, 0x11));
    EXPECT_EQ(m.vga.geom.height, 480);
    // A nonzero byte, so that the reset can be seen to clear the planes.
    m.vga.planes[2][7] = 9;
    pc::vga_reset(m.vga);
    EXPECT_EQ(m.vga.geom.kind, pc::ScanKind::text);
    EXPECT_EQ(m.vga.misc, 0x67);
    EXPECT_EQ(m.vga.planes[2][7], 0);
    EXPECT_TRUE(m.vga.present);
    // Bit 7 (keep memory) is the BIOS's business; the registers are the same.
    m.vga.planes[0][0] = 3;
    // 92h is mode 12h with bit 7 set.
    EXPECT_TRUE(pc::vga_program_mode(m.vga, 0x92));
    EXPECT_EQ(m.vga.geom.height, 480);
    // Programming a mode leaves memory alone; clearing it is a separate call.
    EXPECT_EQ(m.vga.planes[0][0], 3);
    pc::vga_clear_memory(m.vga);
    EXPECT_EQ(m.vga.planes[0][0], 0);
}

} // namespace
