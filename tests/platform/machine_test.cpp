#include <gtest/gtest.h>

#include <algorithm>

#include "pc/machine.h"
#include "pc/pc.h"

TEST(Machine, WordMemoryAccessIsLowByteFirst) {
    pc::Config c;
    c.exit_throws = true;
    pc::boot(c);
    pc::pokew(0xB800, 0, 0x1741);
    EXPECT_EQ(pc::peekb(0xB800, 0), 0x41);
    EXPECT_EQ(pc::peekb(0xB800, 1), 0x17);
    EXPECT_EQ(pc::peekw(0xB000, 0x8000), 0x1741); // same linear address
}

namespace {

struct WindowCase {
    uint8_t mode;
    uint16_t seg;    // where the mode's memory starts
    uint16_t absent; // a segment the mode leaves unmapped
};

} // namespace

// Each mode opens its memory where its adapter has it; the other places of
// the A000h-BFFFh area read 0 and ignore writes.
TEST(Machine, VideoMemoryIsWhereTheModeMapsIt) {
    const WindowCase cases[] = {
        {0x03, 0xB800, 0xB000}, {0x07, 0xB000, 0xB800}, {0x04, 0xB800, 0xA000},
        {0x12, 0xA000, 0xB800}, {0x13, 0xA000, 0xB000},
    };
    for (const WindowCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << std::hex << int(c.mode));
        pc::Config cfg;
        cfg.exit_throws = true;
        pc::Machine& m = pc::boot(cfg);
        pc::Regs r;
        r.ax = c.mode;
        pc::int86(0x10, r);
        pc::pokeb(c.seg, 4, 0x5A);
        EXPECT_EQ(pc::peekb(c.seg, 4), 0x5A);
        const bool text = c.mode <= 0x07;
        EXPECT_EQ(text ? m.vga.text[4] : m.vga.planes[0][4], 0x5A);
        pc::pokeb(c.absent, 6, 0x33);
        EXPECT_EQ(pc::peekb(c.absent, 6), 0);
        EXPECT_EQ(text ? m.vga.text[6] : m.vga.planes[0][6], text && c.mode != 0x04 ? 0x20 : 0);
    }
}

namespace {

struct MapCase {
    uint8_t map;       // graphics controller register 6 bits 2-3
    uint16_t seg, off; // a CPU address
    bool mapped;
    uint16_t plane_offset; // where a mapped byte lands
};

} // namespace

// In mode 12h the memory-map field moves the planes' window.
TEST(Machine, MemoryMapFieldMovesTheGraphicsWindow) {
    const MapCase cases[] = {
        {0, 0xA000, 0x0010, true, 0x0010}, {0, 0xB000, 0x0010, true, 0x0010},
        {0, 0xB800, 0x0020, true, 0x8020}, {1, 0xA000, 0xFFFF, true, 0xFFFF},
        {1, 0xB000, 0x0000, false, 0},     {2, 0xB000, 0x7FFF, true, 0x7FFF},
        {2, 0xA000, 0x0000, false, 0},     {2, 0xB800, 0x0000, false, 0},
        {3, 0xB800, 0x0100, true, 0x0100}, {3, 0xB000, 0x0100, false, 0},
    };
    for (const MapCase& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "map " << int(c.map) << " at " << std::hex << c.seg << ":" << c.off);
        pc::Config cfg;
        cfg.exit_throws = true;
        pc::Machine& m = pc::boot(cfg);
        pc::Regs r;
        r.ax = 0x12;
        pc::int86(0x10, r);
        pc::outpw(0x3CE, static_cast<uint16_t>(((0x01 | (c.map << 2)) << 8) | 0x06));
        pc::outpw(0x3C4, 0x0102); // plane 0 only
        pc::pokeb(c.seg, c.off, 0xC3);
        if (c.mapped) {
            EXPECT_EQ(m.vga.planes[0][c.plane_offset], 0xC3);
            EXPECT_EQ(pc::peekb(c.seg, c.off), 0xC3); // read map 0
        } else {
            EXPECT_EQ(pc::peekb(c.seg, c.off), 0);
            for (const auto& p : m.vga.planes)
                EXPECT_TRUE(std::all_of(p.begin(), p.end(), [](uint8_t b) { return b == 0; }));
        }
    }
}

// A character written at B000h in mode 07h shows on the rendered screen.
TEST(Machine, Mode07TextWrittenAtB000IsShown) {
    pc::Config cfg;
    cfg.exit_throws = true;
    pc::Machine& m = pc::boot(cfg);
    pc::Regs r;
    r.ax = 0x07;
    pc::int86(0x10, r);
    auto cell_pixels = [&m] {
        pc::Frame f;
        pc::vga_render(m.vga, f);
        int lit = 0;
        for (int y = 16; y < 32; ++y) // row 1, column 1: clear of the cursor
            for (int x = 9; x < 18; ++x)
                lit += f.rgba[static_cast<size_t>(y * f.width + x)] != 0xFF000000u;
        return lit;
    };
    EXPECT_EQ(cell_pixels(), 0);
    pc::pokew(0xB000, 2 * 81, 0x0748); // 'H', normal attribute
    EXPECT_GT(cell_pixels(), 0);
}

// A word OUT to an index port sets the index with the low byte and writes the
// high byte to the data port beside it; a word IN reads both back.
TEST(Machine, WordPortsReachTheIndexAndDataPair) {
    pc::Config cfg;
    cfg.exit_throws = true;
    pc::Machine& m = pc::boot(cfg);
    const struct {
        uint16_t port, word;
        const uint8_t* reg;
    } cases[] = {{0x3CE, 0x3C08, &m.vga.gc[8]},
                 {0x3C4, 0x0502, &m.vga.seq[2]},
                 {0x3D4, 0x120E, &m.vga.crtc[0x0E]}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.port);
        pc::outpw(c.port, c.word);
        EXPECT_EQ(*c.reg, c.word >> 8);
        EXPECT_EQ(pc::inpw(c.port), c.word);
    }
}
