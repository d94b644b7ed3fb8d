/*
 * Boots an emulated PC and checks its video BIOS, reached through INT 10h, along with the memory
 * size call INT 12h and the ROM fonts. A typical test calls fresh() for a newly booted machine,
 * sends register values through video(), and then compares what the call left behind. The same
 * state is read from several sides: the returned registers, the BIOS data area at segment 40h, the
 * emulated video memory and the adapter registers in m.vga. The helpers reach the machine through
 * global pc:: functions, so a boot has to come before them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <vector>

#include "pc/bios_font.h"
#include "pc/machine.h"
#include "pc/pc.h"

namespace {

// Boots with the given adapter and returns the machine, so tests can look at its registers and
// memory directly. A test that loops over modes or adapters calls this again per case, so that one
// case does not build on the state of the last.
pc::Machine& fresh(pc::Adapter a = pc::Adapter::vga_colour) {
    pc::Config c;
    c.exit_throws = true;
    c.adapter = a;
    return pc::boot(c);
}

// Follows the BIOS convention: AH, the high byte of ax, picks the function and AL carries its
// first argument, so 0x0012 is "set mode 12h". The registers come back by value with the results
// in them. Calls that need a buffer cannot go through here; those tests fill pc::Regs themselves.
pc::Regs video(uint16_t ax, uint16_t bx = 0, uint16_t cx = 0, uint16_t dx = 0) {
    pc::Regs r;
    r.ax = ax;
    r.bx = bx;
    r.cx = cx;
    r.dx = dx;
    pc::int86(0x10, r);
    return r;
}

uint8_t bda(uint16_t off) {
    return pc::peekb(0x40, off);
}
uint16_t bdaw(uint16_t off) {
    return pc::peekw(0x40, off);
}

// Sets each mode in the table over deliberately dirtied state, then checks that the data area, the
// BIOS queries and video memory agree on the result.
TEST(VideoModes, DefaultsAfterEachModeSet) {
    struct Case {
        uint8_t mode, cols;
        uint16_t page_size, crtc;
        uint8_t mode_select, rows_minus_1, char_height;
        bool text;
    };
    const Case cases[] = {
        {0x03, 80, 0x1000, 0x3D4, 0x29, 24, 16, true},
        {0x07, 80, 0x1000, 0x3B4, 0x29, 24, 16, true},
        {0x04, 40, 0x4000, 0x3D4, 0x2A, 24, 8, false},
        {0x05, 40, 0x4000, 0x3D4, 0x2E, 24, 8, false},
        {0x10, 80, 0x8000, 0x3D4, 0x29, 24, 14, false},
        {0x12, 80, 0xA000, 0x3D4, 0x29, 29, 16, false},
        {0x13, 40, 0xFA00, 0x3D4, 0x29, 24, 8, false},
    };
    for (const Case& c : cases) {
        pc::Machine& m = fresh();
        // Leave traces for the mode set to clear.
        video(0x0200, 0, 0, 0x0510);
        // A start line of 20h hides the cursor. The later check for 0607h or 0B0Ch therefore
        // proves that the mode set restored the shape.
        video(0x0100, 0, 0x2000);
        // The fill patterns differ from a blank cell (0720h) and from a cleared plane (0), so
        // memory that was not cleared shows up.
        m.vga.text.fill(0x55);
        for (auto& p : m.vga.planes) p.fill(0xAA);
        video(c.mode);
        SCOPED_TRACE(testing::Message() << "mode " << std::hex << int(c.mode));
        EXPECT_EQ(bda(0x49), c.mode);
        EXPECT_EQ(bdaw(0x4A), c.cols);
        EXPECT_EQ(bdaw(0x4C), c.page_size);
        EXPECT_EQ(bdaw(0x50), 0);
        EXPECT_EQ(bdaw(0x60), c.mode == 0x07 ? 0x0B0C : 0x0607);
        EXPECT_EQ(bda(0x62), 0);
        EXPECT_EQ(bdaw(0x63), c.crtc);
        EXPECT_EQ(bda(0x65), c.mode_select);
        EXPECT_EQ(bda(0x84), c.rows_minus_1);
        EXPECT_EQ(bdaw(0x85), c.char_height);
        // Bit 7 records a mode set that was asked to keep video memory, and these modes are set
        // without that request.
        EXPECT_EQ(bda(0x87) & 0x80, 0);
        EXPECT_EQ(bda(0x88), 0x09);
        EXPECT_EQ(bda(0x89), 0x11);
        const pc::Regs r = video(0x0F00);
        EXPECT_EQ(r.al(), c.mode);
        EXPECT_EQ(r.ah(), c.cols);
        EXPECT_EQ(r.bh(), 0);
        const pc::Regs cur = video(0x0300);
        EXPECT_EQ(cur.dx, 0);
        EXPECT_EQ(cur.cx, c.mode == 0x07 ? 0x0B0C : 0x0607);
        if (c.text) {
            const uint16_t seg = c.mode == 0x07 ? 0xB000 : 0xB800;
            EXPECT_EQ(pc::peekw(seg, 0), 0x0720);
            // Cell 1999 is the last of 80 x 25, at byte offset 3998, so both ends of the screen
            // are checked.
            EXPECT_EQ(pc::peekw(seg, 2 * 1999), 0x0720);
        } else {
            // This also runs for mode 04h, although gfx_pixel() below reads that mode's pixels
            // from the text array and not from the planes.
            for (int p = 0; p < 4; ++p) EXPECT_EQ(m.vga.planes[p][1234], 0) << p;
        }
        // The font of the mode is loaded.
        const auto font = pc::rom_font(c.char_height);
        // Only font.size() bytes are compared, 256 times the character height, so an 8-line font
        // checks just the first 2048 bytes of the loaded font.
        EXPECT_TRUE(std::equal(font.begin(), font.end(), m.vga.font.begin()));
    }
}

TEST(VideoModes, Bit7KeepsMemoryAndUnknownModesChangeNothing) {
    pc::Machine& m = fresh();
    video(0x0012);
    m.vga.planes[2][100] = 0x5A;
    // 92h is mode 12h with bit 7 set, which asks the BIOS not to clear memory.
    video(0x0092);
    EXPECT_EQ(m.vga.planes[2][100], 0x5A);
    EXPECT_EQ(bda(0x87) & 0x80, 0x80);
    EXPECT_EQ(video(0x0F00).al(), 0x92);
    video(0x0066);
    // Mode 66h was ignored, so 12h still stands. The data area stores the number without bit 7,
    // while function 0Fh above reported it as 92h.
    EXPECT_EQ(bda(0x49), 0x12);
}

TEST(VideoModes, PaletteBlockGivesIdentityAndIsBoundedByTheBuffer) {
    pc::Machine& m = fresh();
    video(0x0012);
    // Sixteen palette registers followed by the border colour, which ends up in attribute register
    // 11h.
    std::array<uint8_t, 17> block{};
    for (uint8_t i = 0; i < 16; ++i) block[i] = i;
    block[16] = 0;
    pc::Regs r;
    r.ax = 0x1002;
    r.buf = block;
    pc::int86(0x10, r);
    for (uint8_t i = 0; i < 16; ++i) {
        EXPECT_EQ(m.vga.attr[i], i);
        // With the identity palette, attribute i has to come out at DAC register i after the whole
        // lookup, not just in the attribute register.
        EXPECT_EQ(pc::vga_attr_to_dac(m.vga, i), i);
    }
    EXPECT_EQ(m.vga.attr[0x11], 0);
    // A short buffer sets only what it holds.
    std::array<uint8_t, 3> few = {0x3F, 0x3F, 0x3F};
    r.ax = 0x1002;
    r.buf = few;
    pc::int86(0x10, r);
    // The three bytes reach registers 0 to 2. Register 3 keeps the 3 from the first block, so
    // nothing was read past the end of the buffer.
    EXPECT_EQ(m.vga.attr[2], 0x3F);
    EXPECT_EQ(m.vga.attr[3], 3);
    // Read back through 1009h / 1007h / 1008h.
    std::array<uint8_t, 17> back{};
    r.ax = 0x1009;
    r.buf = back;
    pc::int86(0x10, r);
    EXPECT_EQ(back[2], 0x3F);
    EXPECT_EQ(back[5], 5);
    // 1007h takes the register number in BL and returns its value in BH.
    EXPECT_EQ(video(0x1007, 0x0005).bh(), 5);
    video(0x1001, 0x0700);
    EXPECT_EQ(video(0x1008).bh(), 7);
}

TEST(VideoModes, DacRegistersOneAndBlock) {
    pc::Machine& m = fresh();
    video(0x1010, 60, 0x0102, 0xFF00); // r 3Fh (masked), g 1, b 2
    EXPECT_EQ(m.vga.dac[60], (std::array<uint8_t, 3>{63, 1, 2}));
    const pc::Regs r = video(0x1015, 60);
    EXPECT_EQ(r.dh(), 63);
    EXPECT_EQ(r.ch(), 1);
    EXPECT_EQ(r.cl(), 2);

    // Block of 10 asked, 2 triples given: only 2 registers change.
    std::vector<uint8_t> data = {10, 11, 12, 13, 14, 15};
    // Register 7 would take the third triple, so it is the first one that must stay untouched.
    const auto before = m.vga.dac[7];
    pc::Regs s;
    s.ax = 0x1012;
    s.bx = 5;
    s.cx = 10;
    s.buf = data;
    pc::int86(0x10, s);
    EXPECT_EQ(m.vga.dac[5], (std::array<uint8_t, 3>{10, 11, 12}));
    EXPECT_EQ(m.vga.dac[6], (std::array<uint8_t, 3>{13, 14, 15}));
    EXPECT_EQ(m.vga.dac[7], before);
    // A block running past register 255 stops there.
    std::vector<uint8_t> big(30, 9);
    // Ten registers from 250 would reach 259. Only 250 to 255 exist, which uses 18 of the 30
    // bytes.
    s.bx = 250;
    s.cx = 10;
    s.buf = big;
    pc::int86(0x10, s);
    EXPECT_EQ(m.vga.dac[255][0], 9);

    // Reading 4 registers into a 9-byte span writes only 9 bytes.
    std::vector<uint8_t> out(12, 0xEE);
    s.ax = 0x1017;
    s.bx = 5;
    s.cx = 4;
    // Four registers need 12 bytes, but the span admits three triples. The vector is longer than
    // the span, so its last three bytes act as a guard that would reveal an overrun.
    s.buf = std::span<uint8_t>(out.data(), 9);
    pc::int86(0x10, s);
    EXPECT_EQ(out[0], 10);
    EXPECT_EQ(out[5], 15);
    EXPECT_EQ(out[9], 0xEE);
}

TEST(VideoModes, BlinkIntensitySwitch) {
    pc::Machine& m = fresh();
    video(0x1003, 0);
    // Bit 3 of this register decides whether the top attribute bit means blinking or a bright
    // background. The data area mirrors the choice in bit 5 of 65h.
    EXPECT_EQ(m.vga.attr[0x10] & 0x08, 0);
    EXPECT_EQ(bda(0x65) & 0x20, 0);
    video(0x1003, 1);
    EXPECT_EQ(m.vga.attr[0x10] & 0x08, 0x08);
}

TEST(VideoModes, AdapterIdentificationPerConfig) {
    struct Case {
        pc::Adapter adapter;
        bool dcc;
        uint8_t dcc_bl;
        bool ega;
        uint8_t ega_bh, ega_cl;
    };
    const Case cases[] = {
        {pc::Adapter::vga_colour, true, 0x08, true, 0, 0x09},
        {pc::Adapter::vga_mono, true, 0x07, true, 1, 0x0B},
        {pc::Adapter::mcga, true, 0x0C, false, 0, 0},
        {pc::Adapter::ega_colour, false, 0, true, 0, 0x09},
        {pc::Adapter::ega_mono, false, 0, true, 1, 0x0B},
        {pc::Adapter::cga, false, 0, false, 0, 0},
        {pc::Adapter::mda, false, 0, false, 0, 0},
        {pc::Adapter::hercules, false, 0, false, 0, 0},
        {pc::Adapter::none, false, 0, false, 0, 0},
    };
    for (const Case& c : cases) {
        fresh(c.adapter);
        SCOPED_TRACE(static_cast<int>(c.adapter));
        // AL goes in as 0, so an adapter without this function is recognised by AL staying 0
        // instead of becoming 1Ah.
        const pc::Regs d = video(0x1A00);
        if (c.dcc) {
            EXPECT_EQ(d.al(), 0x1A);
            EXPECT_EQ(d.bl(), c.dcc_bl);
            EXPECT_EQ(d.bh(), 0);
        } else {
            EXPECT_EQ(d.al(), 0x00);
        }
        // BL 10h asks for EGA information. An adapter without the call leaves BL at 10h, and CX
        // starts as FFFFh so that the zero expected in CH must have been written.
        const pc::Regs e = video(0x1200, 0x0010, 0xFFFF);
        if (c.ega) {
            EXPECT_EQ(e.bl(), 0x03);
            EXPECT_EQ(e.bh(), c.ega_bh);
            EXPECT_EQ(e.ch(), 0);
            EXPECT_EQ(e.cl(), c.ega_cl);
        } else {
            EXPECT_EQ(e.bl(), 0x10);
        }
    }
}

TEST(VideoModes, MemorySizeIs640K) {
    fresh();
    pc::Regs r;
    pc::int86(0x12, r);
    EXPECT_EQ(r.ax, 640);
    // INT 12h and the word at 40:13 must give the same size in kilobytes, because programs read
    // either one.
    EXPECT_EQ(bdaw(0x13), 640);
}

TEST(Cursor, SetReadShapeAndCrtc) {
    pc::Machine& m = fresh();
    video(0x0200, 0, 0, 0x0C22); // row 12, column 34
    const pc::Regs r = video(0x0300);
    EXPECT_EQ(r.dh(), 12);
    EXPECT_EQ(r.dl(), 34);
    EXPECT_EQ(bdaw(0x50), 0x0C22);
    // The adapter holds the cursor as a cell number split over two registers: 12 * 80 + 34 = 994,
    // or 03h and E2h.
    EXPECT_EQ((m.vga.crtc[0x0E] << 8 | m.vga.crtc[0x0F]), 12 * 80 + 34);
    video(0x0100, 0, 0x2000);
    EXPECT_EQ(video(0x0300).cx, 0x2000);
    // Bit 5 of the cursor start register switches the cursor off, which is how shape 2000h hides
    // it.
    EXPECT_EQ(m.vga.crtc[0x0A] & 0x20, 0x20);
    video(0x0100, 0, 0x0407);
    EXPECT_EQ(video(0x0300).cx, 0x0407);
    // Parking the cursor off the screen is allowed, and writing there is harmless.
    video(0x0200, 0, 0, 0x5019);
    EXPECT_EQ(video(0x0300).dx, 0x5019);
    // The cursor is now at row 80, column 25. No result is compared here; the call only has to
    // return without disturbing the test.
    video(0x0E41);
}

// Reads n characters from the start of a row of the 80-column colour text screen. A cell is two
// bytes, character then attribute, so the attributes are stepped over.
std::string row_text(int row, int n) {
    std::string s;
    for (int c = 0; c < n; ++c)
        s += static_cast<char>(pc::peekb(0xB800, static_cast<uint16_t>((row * 80 + c) * 2)));
    return s;
}

// Sends the text one character at a time through teletype function 0Eh. The inner cast to uint8_t
// keeps characters from 80h up from being sign-extended into AH, which would change the function
// number. The colour matters in the graphics tests; in text mode the cell keeps its attribute.
void type(std::string_view s, uint8_t colour = 0) {
    for (char ch : s) video(static_cast<uint16_t>(0x0E00 | static_cast<uint8_t>(ch)), colour);
}

TEST(Teletype, TextControlsAndScroll) {
    pc::Machine& m = fresh();
    pc::pokeb(0xB800, 1, 0x1E); // the attribute stays
    // The backspace only moves the cursor back to column 1, so C overwrites B. After CR and LF,
    // "xy" leaves the cursor at row 1, column 2.
    type("AB\bC\r\nxy");
    EXPECT_EQ(row_text(0, 3), "AC ");
    EXPECT_EQ(pc::peekb(0xB800, 1), 0x1E);
    EXPECT_EQ(row_text(1, 2), "xy");
    EXPECT_EQ(video(0x0300).dx, 0x0102);
    type("\r\b"); // backspace at column 0 stays
    EXPECT_EQ(video(0x0300).dx, 0x0100);
    // Line wrap at column 80, scroll at the bottom.
    video(0x0200, 0, 0, 0x1800);
    type("last");
    // A line feed on row 24 scrolls by one: "last" moves to row 23 and "xy" from row 1 to row 0.
    // The column stays at 4, since only CR resets it.
    type("\n");
    EXPECT_EQ(row_text(23, 4), "last");
    EXPECT_EQ(row_text(0, 2), "xy");
    EXPECT_EQ(pc::peekw(0xB800, 24 * 160), 0x0720);
    EXPECT_EQ(video(0x0300).dx, 0x1804);
    // Column 79 of the bottom row: Z fills the last cell, and the wrap then forces a scroll that
    // carries it to row 23.
    video(0x0200, 0, 0, 0x184F);
    type("Z");
    EXPECT_EQ(video(0x0300).dx, 0x1800);
    EXPECT_EQ(pc::peekb(0xB800, 23 * 160 + 79 * 2), 'Z');
    // BEL sounds the speaker and writes nothing.
    type("\a");
    ASSERT_FALSE(m.rec.sound.empty());
    EXPECT_GT(m.rec.sound[0].hz, 0u);
    EXPECT_EQ(video(0x0300).dx, 0x1800);
}

TEST(Teletype, ParkedCursorBelowTheScreenNeitherWritesNorScrolls) {
    fresh();
    type("top");
    // The visible screen is 80 * 25 cells of two bytes, hence 4000 bytes.
    const auto before =
        std::vector<uint8_t>(pc::machine().vga.text.begin(), pc::machine().vga.text.begin() + 4000);
    video(0x0200, 0, 0, 0x1900); // row 25, just below the screen
    type("hidden\r\n");
    EXPECT_EQ(
        std::vector<uint8_t>(pc::machine().vga.text.begin(), pc::machine().vga.text.begin() + 4000),
        before);
    // The line feed still moves the cursor from row 25 to 26. Only the write and the scroll are
    // left out.
    EXPECT_EQ(video(0x0300).dh(), 26);
}

TEST(Teletype, PlanarGlyphInMode12) {
    pc::Machine& m = fresh();
    video(0x0012);
    video(0x0200, 0, 0, 0x0102); // row 1, column 2
    type("A", 0x0E);
    const auto font = pc::rom_font(16);
    for (int r = 0; r < 16; ++r) {
        const size_t off = static_cast<size_t>((16 + r) * 80 + 2);
        const uint8_t g = font['A' * 16 + r];
        // Colour 0Eh is 1110 in binary, so the glyph appears in planes 1 to 3 and plane 0 stays
        // empty.
        EXPECT_EQ(m.vga.planes[0][off], 0) << r;
        EXPECT_EQ(m.vga.planes[1][off], g) << r;
        EXPECT_EQ(m.vga.planes[2][off], g) << r;
        EXPECT_EQ(m.vga.planes[3][off], g) << r;
    }
    EXPECT_EQ(video(0x0300).dx, 0x0103);
    // XOR draws the same glyph away again.
    video(0x0200, 0, 0, 0x0102);
    // Bit 7 of the colour asks for XOR; the low bits 0Eh repeat the first drawing and cancel it.
    type("A", 0x8E);
    for (int r = 0; r < 16; ++r)
        for (int p = 0; p < 4; ++p)
            EXPECT_EQ(m.vga.planes[p][static_cast<size_t>((16 + r) * 80 + 2)], 0);
}

TEST(Teletype, ChainFourGlyphInMode13) {
    fresh();
    video(0x0013);
    type("H", 0x2A);
    const auto font = pc::rom_font(8);
    for (int r = 0; r < 8; ++r)
        for (int b = 0; b < 8; ++b) {
            // The top bit of a font byte is the leftmost pixel.
            const bool on = font['H' * 8 + r] & (0x80 >> b);
            EXPECT_EQ(pc::peekb(0xA000, static_cast<uint16_t>(r * 320 + b)), on ? 0x2A : 0)
                << r << "," << b;
        }
}

TEST(Scroll, WindowUpAndDown) {
    fresh();
    for (int row = 0; row < 5; ++row) {
        video(0x0200, 0, 0, static_cast<uint16_t>(row << 8));
        // Marks each row with its own digit, so the checks can tell which row ended up where.
        type(std::string(1, static_cast<char>('0' + row)));
    }
    // AL is the number of rows to move, BH the fill attribute, CX the top left corner and DX the
    // bottom right one.
    video(0x0601, 0x4F00, 0x0000, 0x024F); // rows 0-2 up one, blank attr 4Fh
    EXPECT_EQ(row_text(0, 1), "1");
    EXPECT_EQ(row_text(1, 1), "2");
    EXPECT_EQ(pc::peekw(0xB800, 2 * 160), 0x4F20);
    EXPECT_EQ(row_text(3, 1), "3");
    // The rows now hold 1, 2, blank, 3, 4. Moving down two puts 1 and 2 in rows 2 and 3 and the
    // blank in row 4, while 3 and 4 drop out.
    video(0x0702, 0x0700, 0x0000, 0x044F); // rows 0-4 down two
    EXPECT_EQ(row_text(2, 1), "1");
    EXPECT_EQ(row_text(4, 1), " ");
    video(0x0600, 0x1700, 0x0000, 0x184F); // AL 0 clears the window
    EXPECT_EQ(pc::peekw(0xB800, 2 * 160), 0x1720);
}

namespace {

// Pixel value at (x, y) of the current graphics mode, read from video memory.
int gfx_pixel(const pc::Machine& m, uint8_t mode, int x, int y) {
    const pc::Vga& v = m.vga;
    if (mode == 0x13) {
        const auto o = static_cast<size_t>(y * 320 + x);
        // The low two bits of the pixel offset choose the plane and the rest is the address within
        // it: pixel (5, 0) is byte 4 of plane 1.
        return v.planes[o & 3][o & 0xFFFC];
    }
    if (mode == 0x04) {
        // Even lines start at 0 and odd lines at 2000h, with four pixels to a byte, leftmost in
        // the top bits. Pixel (5, 3) is in byte 2000h + 80 + 1, shifted right by 4.
        const auto o = static_cast<size_t>((y & 1) * 0x2000 + (y >> 1) * 80 + x / 4);
        return (v.text[o] >> (6 - 2 * (x % 4))) & 3;
    }
    int px = 0;
    // Each plane supplies one bit of the colour, plane p giving bit p. For x = 10 that is bit 5 of
    // the line's byte 1.
    for (int p = 0; p < 4; ++p)
        px |= ((v.planes[p][static_cast<size_t>(y * 80 + x / 8)] >> (7 - x % 8)) & 1) << p;
    return px;
}

} // namespace

// Scrolling in the graphics modes moves whole character rows of pixels inside
// the window, fills the uncovered row with the fill colour and leaves the
// columns outside the window alone.
TEST(Scroll, GraphicsModesMoveCharacterRowsOfPixels) {
    const struct {
        uint8_t mode, colour, fill, fill_pixel;
    } cases[] = {{0x12, 0x0E, 0x05, 0x05}, {0x13, 0x2A, 0x31, 0x31}, {0x04, 0x03, 0x02, 0x02}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << std::hex << int(c.mode));
        pc::Machine& m = fresh();
        video(c.mode);
        const int h = bdaw(0x85);
        // Column 0 lies inside the scroll window and column 2 outside it, so one scroll tests both
        // the move and the boundary.
        for (int col : {0, 2}) {
            video(0x0200, 0, 0, static_cast<uint16_t>(0x0100 | col));
            type("H", c.colour);
        }
        std::vector<int> before;
        for (int y = h; y < 2 * h; ++y)
            for (int x = 0; x < 24; ++x) before.push_back(gfx_pixel(m, c.mode, x, y));
        // Without this, a glyph that was never drawn would let the comparisons below pass on blank
        // pixels.
        ASSERT_TRUE(std::count(before.begin(), before.end(), c.colour) > 0);
        video(0x0601, static_cast<uint16_t>(c.fill << 8), 0x0000, 0x0201); // rows 0-2, cols 0-1
        size_t i = 0;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < 24; ++x, ++i) {
                const int row0 = gfx_pixel(m, c.mode, x, y);
                const int row1 = gfx_pixel(m, c.mode, x, y + h);
                if (x < 16) {
                    EXPECT_EQ(row0, before[i]) << x << "," << y;
                    // Row 2 is the row uncovered by scrolling up, so it must hold the fill colour
                    // across the window.
                    EXPECT_EQ(gfx_pixel(m, c.mode, x, y + 2 * h), c.fill_pixel);
                } else {
                    EXPECT_EQ(row0, 0) << "outside the window " << x << "," << y;
                    EXPECT_EQ(row1, before[i]) << "outside the window " << x << "," << y;
                }
            }
        video(0x0701, static_cast<uint16_t>(c.fill << 8), 0x0000, 0x0201); // and back down
        i = 0;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < 16; ++x, ++i) {
                // The saved lines are 24 pixels wide although only the 16 inside the window are
                // compared here, hence the index y * 24 + x.
                EXPECT_EQ(gfx_pixel(m, c.mode, x, y + h), before[static_cast<size_t>(y * 24 + x)]);
                EXPECT_EQ(gfx_pixel(m, c.mode, x, y), c.fill_pixel);
            }
    }
}

TEST(CgaPalette, BackgroundAndPaletteSelect) {
    pc::Machine& m = fresh();
    video(0x0004);
    video(0x0B00, 0x0001);
    // BH 1 makes BL a palette number, whereas BH 0 above made it the background colour.
    video(0x0B00, 0x0101);
    EXPECT_EQ(bda(0x66) & 0x1F, 1);
    EXPECT_EQ(bda(0x66) & 0x20, 0x20);
    EXPECT_EQ(m.vga.attr[0], 1);
    // Palette 1 starts with cyan, colour 3. The mask leaves the intensity bits out of the
    // comparison.
    EXPECT_EQ(m.vga.attr[1] & 0x0F, 3);
}

} // namespace

namespace {

// Glyphs are stored one after another, h bytes each, so the glyph for code starts at code * h.
bool blank(std::span<const uint8_t> font, int h, int code) {
    for (int r = 0; r < h; ++r)
        if (font[static_cast<size_t>(code * h + r)] != 0) return false;
    return true;
}

TEST(RomFonts, CodePage437GlyphsArePresent) {
    // Printable ASCII, the card symbols, accented letters, shades, the box
    // pieces the text screens frame with, and the blocks.
    const int must[] = {0x01, 0x03, 0x10, 0x1E, 0x80, 0x82, 0x9A, 0xB0, 0xB1, 0xB2, 0xB3, 0xBA,
                        0xBB, 0xBC, 0xC4, 0xC8, 0xC9, 0xCD, 0xDA, 0xDB, 0xDC, 0xDF, 0xFE};
    for (const int h : {16, 14, 8}) {
        const auto font = pc::rom_font(h);
        ASSERT_EQ(font.size(), static_cast<size_t>(256 * h));
        EXPECT_TRUE(blank(font, h, 0x00));
        EXPECT_TRUE(blank(font, h, 0x20));
        for (int c = 0x21; c < 0x7F; ++c) EXPECT_FALSE(blank(font, h, c)) << h << " " << c;
        for (const int c : must) EXPECT_FALSE(blank(font, h, c)) << h << " " << c;
        // The full block is all ink; the single horizontal line is not.
        for (int r = 0; r < h; ++r) EXPECT_EQ(font[static_cast<size_t>(0xDB * h + r)], 0xFF);
        // Only the top scan line is examined: the full block has ink there, and a line through the
        // middle of the cell does not.
        EXPECT_NE(font[static_cast<size_t>(0xC4 * h)], 0xFF);
    }
    // Distinct glyphs for letters that differ (no shifted mapping).
    const auto f16 = pc::rom_font(16);
    EXPECT_FALSE(
        std::equal(f16.begin() + 'A' * 16, f16.begin() + 'B' * 16, f16.begin() + 'B' * 16));
}

} // namespace
