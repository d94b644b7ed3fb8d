// The rendered frame: planar, chain-4, CGA and text memory through the
// attribute controller and the DAC into RGBA.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <functional>
#include <iterator>
#include <vector>

#include "pc/machine.h"
#include "pc/pc.h"

namespace {

// Boots a machine and programs the mode's registers directly. The port and memory helpers take no
// machine argument and work on the one booted here, so call this before using them. A refused mode
// is reported but does not stop the test.
pc::Machine& fresh(uint8_t mode) {
    pc::Config c;
    c.exit_throws = true;
    pc::Machine& m = pc::boot(c);
    EXPECT_TRUE(pc::vga_program_mode(m.vga, mode));
    return m;
}

// Red goes in the lowest byte and full alpha in the highest, matching Frame::rgba: pure red is
// 0xFF0000FF.
uint32_t rgb(uint8_t r, uint8_t g, uint8_t b) {
    return r | (g << 8) | (b << 16) | 0xFF000000u;
}

// Rows lie end to end without padding. An index past the frame throws from at(), but an x beyond
// the width lands in the next row, so x must stay below it.
uint32_t pixel(const pc::Frame& f, int x, int y) {
    return f.rgba.at(static_cast<size_t>(y * f.width + x));
}

// Each call fills a new Frame, so a picture taken earlier keeps its pixels while registers change.
pc::Frame render(const pc::Machine& m) {
    pc::Frame f;
    pc::vga_render(m.vga, f);
    return f;
}

// Reading 3DAh first makes the next write to 3C0h an index, whatever was written before. An index
// with bit 5 clear takes the palette away from the display, so without the last write render()
// would show the overscan colour instead of the pixels.
void attr(uint8_t index, uint8_t value) {
    (void)pc::inp(0x3DA);
    pc::outp(0x3C0, index);
    pc::outp(0x3C0, value);
    pc::outp(0x3C0, 0x20); // give the palette back to the display
}

TEST(VgaRender, DacValuesScaleToEightBitsInRgbOrder) {
    pc::Machine& m = fresh(0x13);
    pc::pokeb(0xA000, 0, 1);
    for (uint8_t v = 0; v < 64; ++v) {
        // Three data writes move the index on to 2, so it is set back to 1 for every value.
        pc::outp(0x3C8, 1);
        pc::outp(0x3C9, v);
        pc::outp(0x3C9, static_cast<uint8_t>(63 - v));
        pc::outp(0x3C9, static_cast<uint8_t>(v / 2));
        const uint32_t p = pixel(render(m), 0, 0);
        EXPECT_EQ(p, rgb(pc::dac_to_8bit(v), pc::dac_to_8bit(63 - v), pc::dac_to_8bit(v / 2)))
            << int(v);
        // The tolerance of one leaves room for integer rounding; the two ends of the range are
        // pinned exactly after the loop.
        EXPECT_NEAR(pc::dac_to_8bit(v), v * 255.0 / 63.0, 1.0);
    }
    EXPECT_EQ(pc::dac_to_8bit(0), 0);
    EXPECT_EQ(pc::dac_to_8bit(63), 255);
}

TEST(VgaRender, Chain4PixelsFollowOffsetsThroughTheDacMask) {
    pc::Machine& m = fresh(0x13);
    // Offsets count pixels row by row, so 321 is 1 * 320 + 1. DAC entries 28h, 20h, 0Fh and 1Fh
    // hold red, blue and two whites by default.
    pc::pokeb(0xA000, 0, 0x28);             // (0, 0) red
    pc::pokeb(0xA000, 3, 0x20);             // (3, 0) blue
    pc::pokeb(0xA000, 199 * 320 + 319, 15); // last pixel white
    pc::pokeb(0xA000, 321, 0x1F);           // (1, 1)
    pc::Frame f = render(m);
    ASSERT_EQ(f.width, 320);
    ASSERT_EQ(f.height, 200);
    EXPECT_EQ(pixel(f, 0, 0), rgb(255, 0, 0));
    EXPECT_EQ(pixel(f, 3, 0), rgb(0, 0, 255));
    EXPECT_EQ(pixel(f, 319, 199), rgb(255, 255, 255));
    EXPECT_EQ(pixel(f, 1, 1), rgb(255, 255, 255));
    EXPECT_EQ(pixel(f, 1, 0), rgb(0, 0, 0));
    pc::outp(0x3C6, 0x0F); // 28h -> 08h, dark grey
    EXPECT_EQ(pixel(render(m), 0, 0), rgb(85, 85, 85));
}

TEST(VgaRender, PlanarBitsMakeColourNumbersLeftmostBitFirst) {
    pc::Machine& m = fresh(0x12);
    // Byte 1 of row 2 (x = 8..15): planes give pixel 8 colour 15, pixel 9 colour 1,
    // pixel 15 colour 12.
    const uint16_t at = 2 * 80 + 1;
    // Bit 7 is the leftmost pixel and plane p supplies bit p of the colour. Pixel 15 reads bit 0
    // of each plane: 0, 0, 1, 1, which is 4 + 8 = 12.
    m.vga.planes[0][at] = 0xC0;
    m.vga.planes[1][at] = 0x80;
    m.vga.planes[2][at] = 0x81;
    m.vga.planes[3][at] = 0x81;
    pc::Frame f = render(m);
    ASSERT_EQ(f.width, 640);
    ASSERT_EQ(f.height, 480);
    EXPECT_EQ(pixel(f, 8, 2), rgb(255, 255, 255));
    EXPECT_EQ(pixel(f, 9, 2), rgb(0, 0, 170));
    EXPECT_EQ(pixel(f, 10, 2), rgb(0, 0, 0));
    EXPECT_EQ(pixel(f, 15, 2), rgb(255, 85, 85));
    // The neighbours to the left and above stay black, which catches a picture shifted by one
    // pixel or one row.
    EXPECT_EQ(pixel(f, 7, 2), rgb(0, 0, 0));
    EXPECT_EQ(pixel(f, 8, 1), rgb(0, 0, 0));
}

TEST(VgaRender, Mode10hShows350RowsOfTheSamePlanes) {
    pc::Machine& m = fresh(0x10);
    // Bit 0 of the last byte of row 349 is x = 79 * 8 + 7 = 639, the bottom right pixel. Set in
    // all four planes it is colour 15.
    for (int p = 0; p < 4; ++p) m.vga.planes[p][349 * 80 + 79] = 0x01;
    pc::Frame f = render(m);
    ASSERT_EQ(f.height, 350);
    EXPECT_EQ(pixel(f, 639, 349), rgb(255, 255, 255));
}

// One setting of the registers between a pixel's colour number and its DAC entry. The pixel is
// colour 0Bh in every case.
struct PathCase {
    const char* what;
    uint8_t palette_b; // palette register 0Bh (0xFF: leave the default 3Bh)
    uint8_t plane_enable, mode_control, colour_select, dac_mask;
    uint8_t dac_index; // what pixel colour 0Bh shows
};

// The steps are plane enable, palette, colour select, then DAC mask. Plane enable 07h turns 0Bh
// into 03h before the palette lookup. Colour select bits 2-3 become DAC bits 6-7: 3Bh with 0Ch
// gives FBh. With bit 7 of the mode control set, bits 4-5 come from colour select as well: 0Bh
// from the palette plus 02h << 4 gives 2Bh.
const PathCase kPaths[] = {
    {"defaults", 0xFF, 0x0F, 0x01, 0x00, 0xFF, 0x3B},
    {"palette register", 0x2A, 0x0F, 0x01, 0x00, 0xFF, 0x2A},
    {"plane enable 07h", 0xFF, 0x07, 0x01, 0x00, 0xFF, 0x03},
    {"plane enable 0", 0xFF, 0x00, 0x01, 0x00, 0xFF, 0x00},
    {"colour select bits 6-7", 0xFF, 0x0F, 0x01, 0x0C, 0xFF, 0xFB},
    {"P54S takes bits 4-5 from colour select", 0xFF, 0x0F, 0x81, 0x02, 0xFF, 0x2B},
    {"P54S with all select bits", 0xFF, 0x0F, 0x81, 0x0F, 0xFF, 0xFB},
    {"colour select 4-5 ignored without P54S", 0xFF, 0x0F, 0x01, 0x03, 0xFF, 0x3B},
    {"DAC mask", 0xFF, 0x0F, 0x01, 0x00, 0x0F, 0x0B},
};

TEST(VgaRender, PixelPathThroughPaletteEnableSelectAndMask) {
    for (const PathCase& c : kPaths) {
        SCOPED_TRACE(c.what);
        pc::Machine& m = fresh(0x12);
        // Red holds the low six bits of the index and green the top two, so no two entries match
        // and a wrong index cannot pass by showing an equal colour.
        for (int i = 0; i < 256; ++i) // a distinct colour in every DAC register
            m.vga.dac[i] = {static_cast<uint8_t>(i & 63), static_cast<uint8_t>((i >> 6) * 16), 5};
        m.vga.planes[0][0] = m.vga.planes[1][0] = m.vga.planes[3][0] = 0x80; // colour 0Bh
        if (c.palette_b != 0xFF) attr(0x0B, c.palette_b);
        attr(0x12, c.plane_enable);
        attr(0x10, c.mode_control);
        attr(0x14, c.colour_select);
        pc::outp(0x3C6, c.dac_mask);
        const auto& d = m.vga.dac[c.dac_index];
        EXPECT_EQ(pixel(render(m), 0, 0),
                  rgb(pc::dac_to_8bit(d[0]), pc::dac_to_8bit(d[1]), pc::dac_to_8bit(d[2])));
        // The lookup helper has to agree with the renderer, DAC mask included: the last case
        // expects 0Bh, not 3Bh.
        EXPECT_EQ(pc::vga_attr_to_dac(m.vga, 0x0B), c.dac_index);
    }
}

TEST(VgaRender, PaletteLoadingShowsTheOverscanColour) {
    pc::Machine& m = fresh(0x12);
    m.vga.planes[0][0] = 0xFF;
    (void)pc::inp(0x3DA);
    // Bit 5 of this index is clear, so the display shows overscan until an index with that bit set
    // is written.
    pc::outp(0x3C0, 0x11);
    pc::outp(0x3C0, 0x04); // overscan = DAC 4
    EXPECT_EQ(pixel(render(m), 0, 0), rgb(170, 0, 0));
    // The data write has returned the flip-flop to the index state, so this is taken as an index.
    // Bit 5 brings back the pixels, here colour 1.
    pc::outp(0x3C0, 0x20);
    EXPECT_EQ(pixel(render(m), 0, 0), rgb(0, 0, 170));
}

TEST(VgaRender, CgaModeTwoBitPixelsInterleavedRows) {
    pc::Machine& m = fresh(0x04);
    // Each byte holds four pixels, highest bits first: 1Bh is 00 01 10 11. Even rows follow each
    // other 80 bytes apart, and odd rows start 2000h further on.
    m.vga.text[0] = 0x1B;      // row 0: colours 0 1 2 3
    m.vga.text[0x2000] = 0xC0; // row 1: colour 3 at x = 0
    m.vga.text[80] = 0x40;     // row 2: colour 1 at x = 0
    pc::Frame f = render(m);
    ASSERT_EQ(f.width, 320);
    ASSERT_EQ(f.height, 200);
    EXPECT_EQ(pixel(f, 0, 0), rgb(0, 0, 0));
    EXPECT_EQ(pixel(f, 1, 0), rgb(85, 255, 255)); // bright cyan
    EXPECT_EQ(pixel(f, 2, 0), rgb(255, 85, 255)); // bright magenta
    EXPECT_EQ(pixel(f, 3, 0), rgb(255, 255, 255));
    EXPECT_EQ(pixel(f, 0, 1), rgb(255, 255, 255));
    EXPECT_EQ(pixel(f, 0, 2), rgb(85, 255, 255));
}

// Runs the text tests on mode 03h with a font of known shapes and no cursor, so each lit dot can
// be traced to one cell. The machine belongs to the pc library; the fixture keeps a plain pointer.
class VgaText : public ::testing::Test {
  protected:
    void SetUp() override {
        m_ = &fresh(0x03);
        // With an empty font the other characters show just their background.
        m_->vga.font.fill(0);
        for (int r = 0; r < 16; ++r) {
            // Both edge columns are lit in every row, plus one dot that moves with the row to
            // expose swapped or mirrored rows. C4h and B0h are both solid, so a difference between
            // them comes from the character code.
            m_->vga.font[0x41 * 16 + r] = static_cast<uint8_t>(0x81 | (1 << (r % 8)));
            m_->vga.font[0xC4 * 16 + r] = 0xFF;
            m_->vga.font[0xB0 * 16 + r] = 0xFF;
        }
        cursor_off();
    }
    // A row is 80 cells of two bytes, character then attribute. Rows from 25 on reach the memory
    // behind the first page.
    void cell(int row, int col, uint8_t ch, uint8_t at) {
        m_->vga.text[static_cast<size_t>(row * 160 + col * 2)] = ch;
        m_->vga.text[static_cast<size_t>(row * 160 + col * 2 + 1)] = at;
    }
    void crtc(uint8_t i, uint8_t v) {
        pc::outp(0x3D4, i);
        pc::outp(0x3D5, v);
    }
    // Bit 5 of the cursor start register hides the cursor.
    void cursor_off() { crtc(0x0A, 0x20); }
    pc::Machine* m_ = nullptr;
};

const uint32_t kBlue = rgb(0, 0, 170), kYellow = rgb(255, 255, 85), kBlack = rgb(0, 0, 0),
               kRed = rgb(170, 0, 0), kBrightRed = rgb(255, 85, 85), kGrey = rgb(170, 170, 170);

TEST_F(VgaText, GlyphCellNineDotsWide) {
    cell(2, 3, 0x41, 0x1E);
    pc::Frame f = render(*m_);
    ASSERT_EQ(f.width, 720);
    ASSERT_EQ(f.height, 400);
    for (int r = 0; r < 16; ++r) {
        // The same pattern as in SetUp(). Cell (2, 3) begins at x = 3 * 9 = 27 and y = 2 * 16 =
        // 32.
        const int bits = 0x81 | (1 << (r % 8));
        for (int x = 0; x < 8; ++x) {
            const bool on = (bits >> (7 - x)) & 1;
            EXPECT_EQ(pixel(f, 27 + x, 32 + r), on ? kYellow : kBlue) << r << "," << x;
        }
        // The eighth column is lit in every row of this glyph, so a background dot here proves
        // that it was not repeated.
        EXPECT_EQ(pixel(f, 27 + 8, 32 + r), kBlue) << r; // 9th column: background
    }
    EXPECT_EQ(pixel(f, 26, 32), kBlack); // cell to the left (blank 07h)
}

TEST_F(VgaText, LineGraphicsRepeatTheEighthColumn) {
    cell(0, 0, 0xC4, 0x07);
    cell(0, 1, 0xB0, 0x07);
    pc::Frame f = render(*m_);
    EXPECT_EQ(pixel(f, 8, 0), kGrey);
    EXPECT_EQ(pixel(f, 9 + 8, 0), kBlack);
    // 08h clears bit 2, line graphics, and keeps bit 3, blinking, as the mode set it.
    attr(0x10, 0x08); // line graphics off
    f = render(*m_);
    EXPECT_EQ(pixel(f, 8, 0), kBlack);
}

TEST_F(VgaText, AttributeBit7BlinksOrBrightensBackground) {
    cell(0, 0, 0x20, 0xC1);
    EXPECT_EQ(pixel(render(*m_), 0, 0), kRed); // blinking on: background 4 (bit 7 blinks)
    // Clearing bit 3 makes attribute bit 7 part of the background: C1h then means background 12
    // instead of 4.
    attr(0x10, 0x04);
    EXPECT_EQ(pixel(render(*m_), 0, 0), kBrightRed);
}

TEST_F(VgaText, CursorCoversItsScanLinesInTheForeground) {
    cell(1, 2, 0x20, 0x1E);
    crtc(0x0E, 0x00);
    crtc(0x0F, 82); // row 1, column 2
    // This write also clears bit 5, which shows the cursor again. The cell holds a blank, so
    // yellow can come from the cursor alone.
    crtc(0x0A, 14);
    crtc(0x0B, 15);
    pc::Frame f = render(*m_);
    EXPECT_EQ(pixel(f, 18, 16 + 13), kBlue);
    EXPECT_EQ(pixel(f, 18, 16 + 14), kYellow);
    EXPECT_EQ(pixel(f, 26, 16 + 15), kYellow);
    cursor_off();
    EXPECT_EQ(pixel(render(*m_), 18, 16 + 14), kBlue);
}

TEST_F(VgaText, StartAddressSelectsThePage) {
    cell(0, 0, 0x41, 0x4F);
    cell(25, 0, 0x20, 0x1F); // cell 2000, where the second page starts
    crtc(0x0C, 0x07);
    crtc(0x0D, 0xD0); // 2000 cells
    // Dot 4 of the glyph's top row is unlit, so the first page would show red here. Blue means
    // that the picture starts at 07D0h.
    EXPECT_EQ(pixel(render(*m_), 4, 0), kBlue);
}

TEST(VgaRender, ScreenOffIsBlack) {
    pc::Machine& m = fresh(0x12);
    m.vga.planes[0][0] = 0xFF;
    pc::outp(0x3C4, 1);
    // Bit 5 turns the screen off; otherwise the pixel would be blue.
    pc::outp(0x3C5, 0x21);
    EXPECT_EQ(pixel(render(m), 0, 0), rgb(0, 0, 0));
}

} // namespace

// The planar picture computed pixel by pixel, the plainest way.
std::vector<uint32_t> plain_planar(const pc::Vga& v) {
    std::vector<uint32_t> out;
    // The offset register counts words, so 28h means 80 bytes per row.
    const int stride = 2 * v.crtc[0x13];
    const int start = (v.crtc[0x0C] << 8) | v.crtc[0x0D];
    for (int y = 0; y < v.geom.height; ++y)
        for (int x = 0; x < v.geom.width; ++x) {
            // The cast wraps the address at 64K, so a picture starting near the end of the planes
            // continues at offset 0.
            const auto a = static_cast<uint16_t>(start + y * stride + x / 8);
            int value = 0;
            for (int p = 0; p < 4; ++p) value |= ((v.planes[p][a] >> (7 - x % 8)) & 1) << p;
            const int reg = v.attr[value & v.attr[0x12] & 0x0F];
            int dac =
                (v.attr[0x10] & 0x80) ? (reg & 0x0F) | ((v.attr[0x14] & 0x03) << 4) : reg & 0x3F;
            // Select bits 2-3 move to bits 6-7, and the mask comes last so that it covers them
            // too.
            dac = (dac | ((v.attr[0x14] & 0x0C) << 4)) & v.dac_mask;
            const auto& c = v.dac[static_cast<size_t>(dac)];
            out.push_back(rgb(pc::dac_to_8bit(c[0]), pc::dac_to_8bit(c[1]), pc::dac_to_8bit(c[2])));
        }
    return out;
}

// A fixed pseudo-random byte sequence (a linear congruential generator).
struct ByteSequence {
    uint32_t seed;
    uint8_t operator()() {
        seed = seed * 1664525u + 1013904223u;
        return static_cast<uint8_t>(seed >> 24);
    }
};

// Random bytes in every plane and random 6-bit channels in every DAC entry.
void randomise_planes_and_dac(pc::Vga& v, ByteSequence& next) {
    for (auto& plane : v.planes)
        for (auto& b : plane) b = next();
    for (auto& c : v.dac)
        c = {static_cast<uint8_t>(next() & 63), static_cast<uint8_t>(next() & 63),
             static_cast<uint8_t>(next() & 63)};
}

// Runs `check` once with each render path this CPU has chosen, then puts the
// path that was chosen before back.
template <class F>
void for_each_render_path(F check) {
    const pc::RenderPath before = pc::vga_render_path();
    for (pc::RenderPath path : {pc::RenderPath::portable, pc::RenderPath::ssse3,
                                pc::RenderPath::avx2, pc::RenderPath::avx512}) {
        if (!pc::vga_use_render_path(path)) continue; // this CPU lacks it
        SCOPED_TRACE(static_cast<int>(path));
        check();
    }
    pc::vga_use_render_path(before);
}

// Every render path against the plain one over random planes, palettes,
// attribute settings, DAC contents and masks, and start addresses (some
// wrapping past the end of the planes mid-row).
TEST(VgaRender, EveryPathMatchesThePlainPlanarPicture) {
    ByteSequence next{2024};
    for_each_render_path([&] {
        for (int round = 0; round < 24; ++round) {
            SCOPED_TRACE(round);
            pc::Machine& m = fresh(round % 3 == 0 ? 0x10 : 0x12);
            pc::Vga& v = m.vga;
            randomise_planes_and_dac(v, next);
            for (int i = 0; i < 16; ++i) v.attr[static_cast<size_t>(i)] = next() & 0x3F;
            v.attr[0x10] = static_cast<uint8_t>(0x01 | (round & 1 ? 0x80 : 0));
            v.attr[0x12] = round < 16 ? static_cast<uint8_t>(round) : next() & 0x0F;
            v.attr[0x14] = next() & 0x0F;
            v.dac_mask = round % 4 == 1 ? next() : 0xFF;
            const int start = round % 5 == 2 ? 65536 - 40 * (round % 7) - 3 : next() * 257;
            v.crtc[0x0C] = static_cast<uint8_t>(start >> 8);
            v.crtc[0x0D] = static_cast<uint8_t>(start);
            if (round % 6 == 5) v.crtc[0x13] = 41; // rows wider than the screen
            pc::Frame f = render(m);
            ASSERT_EQ(f.rgba, plain_planar(v));
        }
    });
}

// The chain-4 picture computed pixel by pixel, the plainest way: CRTC
// addresses count doublewords, and CPU byte address a lies in plane a & 3 at
// a & FFFCh.
std::vector<uint32_t> plain_chain4(const pc::Vga& v) {
    std::vector<uint32_t> out;
    const int stride = 4 * 2 * v.crtc[0x13];
    const int start = 4 * ((v.crtc[0x0C] << 8) | v.crtc[0x0D]);
    for (int y = 0; y < v.geom.height; ++y)
        for (int x = 0; x < v.geom.width; ++x) {
            const auto a = static_cast<uint16_t>(start + y * stride + x);
            const auto& c = v.dac[static_cast<size_t>(v.planes[a & 3][a & 0xFFFC] & v.dac_mask)];
            out.push_back(rgb(pc::dac_to_8bit(c[0]), pc::dac_to_8bit(c[1]), pc::dac_to_8bit(c[2])));
        }
    return out;
}

// Every path of the 256-colour render against the plain one over random
// memory, DAC contents and masks, start addresses (some wrapping past the end
// of the planes mid-row or mid-frame) and row widths.
TEST(VgaRender, EveryPathMatchesThePlainChain4Picture) {
    ByteSequence next{1993};
    for_each_render_path([&] {
        for (int round = 0; round < 24; ++round) {
            SCOPED_TRACE(round);
            pc::Machine& m = fresh(0x13);
            pc::Vga& v = m.vga;
            randomise_planes_and_dac(v, next);
            v.dac_mask = round % 4 == 1 ? next() : 0xFF;
            // Start addresses count doublewords: 16384 of them span the planes.
            const int start = round % 5 == 2   ? 16384 - 10 * (round % 7) - 1
                              : round % 5 == 4 ? 16384 - 16000 + next()
                                               : (next() * 257) & 0x3FFF;
            v.crtc[0x0C] = static_cast<uint8_t>(start >> 8);
            v.crtc[0x0D] = static_cast<uint8_t>(start);
            if (round % 6 == 5) v.crtc[0x13] = 41; // rows wider than the screen
            if (round % 6 == 3) v.crtc[0x13] = static_cast<uint8_t>(next() % 40);
            pc::Frame f = render(m);
            ASSERT_EQ(f.rgba, plain_chain4(v));
        }
    });
}

TEST(VgaRender, ChangeCheckSeesMemoryAndColourRegisterWrites) {
    pc::Machine& m = fresh(0x12);
    pc::VgaShown shown;
    // A check that finds a change also records the present state in shown, so repeating it returns
    // false.
    EXPECT_TRUE(pc::vga_changed_since(m.vga, shown)); // nothing shown yet
    EXPECT_FALSE(pc::vga_changed_since(m.vga, shown));
    (void)pc::peekb(0xA000, 10); // reads change nothing
    (void)pc::inp(0x3DA);
    EXPECT_FALSE(pc::vga_changed_since(m.vga, shown));
    // The order matters: all writes run on one machine, and the mode set puts text on display
    // before B800h is written.
    const std::function<void()> writes[] = {
        [] { pc::pokeb(0xA000, 10, 0x55); },
        [] { pc::outp(0x3C8, 7), pc::outp(0x3C9, 1), pc::outp(0x3C9, 2), pc::outp(0x3C9, 3); },
        [] { attr(0x03, 0x21); },
        [] { pc::outp(0x3C6, 0x0F); },
        [] { pc::outp(0x3D4, 0x0D), pc::outp(0x3D5, 0x50); }, // start address
        [] {
            pc::Regs r;
            r.ax = 0x0E41, r.bx = 0x0F;
            pc::int86(0x10, r);
        }, // teletype
        [] {
            pc::Regs r;
            r.ax = 0x0003;
            pc::int86(0x10, r);
        },                                 // mode set
        [] { pc::pokeb(0xB800, 0, 'x'); }, // text memory
    };
    for (size_t i = 0; i < std::size(writes); ++i) {
        SCOPED_TRACE(i);
        writes[i]();
        EXPECT_TRUE(pc::vga_changed_since(m.vga, shown));
        EXPECT_FALSE(pc::vga_changed_since(m.vga, shown));
    }
}
