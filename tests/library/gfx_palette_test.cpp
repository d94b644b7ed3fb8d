// Palettes: EGA colour values, the DAC block calls, the blocking and the
// stepwise morph, colour cycling.
#include <gtest/gtest.h>

#include "gfx_test_util.h"
#include "palette.h"

using namespace gfx_test;

namespace {
// One value serves red, green and blue, so a check can sample whichever entry and component it
// likes and still expect v.
pal_list flat(int v) {
    pal_list p{};
    pal_init(&p, v);
    return p;
}
// Bypasses the library and reads the emulated DAC, so a match shows that the colour reached the
// card.
int dac_red(int reg) {
    return pc::machine().vga.dac[static_cast<size_t>(reg)][0];
}
} // namespace

TEST(GfxPalette, EgaColourValues) {
    // With scaler 64 the rows fit four levels a component: 0 or less is level 0, 1 to 21 level 1,
    // 22 to 42 level 2, 43 and up level 3. Level 1 sets the component's high bit (0x20, 0x10,
    // 0x08), level 2 its low bit (0x04, 0x02, 0x01), level 3 both. So 63, 30, 10 gives 0x24 + 0x02
    // + 0x08 = 0x2E. A scaler of 100 yields 0 even for a red of 63.
    const struct {
        int r, g, b, scaler, ega;
    } to_ega[] = {{63, 30, 10, 64, 0x2E}, {255, 0, 0, 256, 0x24},
                  {63, 0, 0, 100, 0},     {0, 0, 0, 64, 0},
                  {-3, 21, 22, 64, 0x11}, {43, 42, 1, 64, 0x24 | 0x02 | 0x08}};
    for (const auto& c : to_ega)
        EXPECT_EQ(rgb_to_ega(c.r, c.g, c.b, c.scaler), c.ega) << c.r << "," << c.g << "," << c.b;
    unsigned char r = 0, g = 0, b = 0;
    // The way back gives 21 times the level, not the colour that went in: 30 returns as 42 and 10
    // as 21.
    ega_to_rgb(0x2E, &r, &g, &b, 64);
    EXPECT_EQ(r, 63);
    EXPECT_EQ(g, 42);
    EXPECT_EQ(b, 21);
}

TEST(GfxPalette, BlockCallsReachTheDacAndStayInTheirBuffer) {
    boot_mode3();
    pal_list p{};
    for (int i = 0; i < 16; ++i) p.color[i] = {i, 2 * i, 63 - i};
    do_pal(&p);
    for (int i = 0; i < 16; ++i) {
        EXPECT_EQ(pc::machine().vga.dac[static_cast<size_t>(i)][1], 2 * i);
        EXPECT_EQ(pc::machine().vga.dac[static_cast<size_t>(i)][2], 63 - i);
    }
    pal_list back{};
    pal_from_screen(&back);
    for (int i = 0; i < 16; ++i) EXPECT_EQ(back.color[i].b, 63 - i);
    // A block call never asks for more registers than its buffer holds.
    pc::machine().vga.dac[22][0] = 5;
    // Six bytes hold two RGB triples, so of the 16 registers asked for, 20 and 21 are written and
    // the marker in 22 stays 5.
    std::array<uint8_t, 6> small{9, 9, 9, 8, 8, 8};
    block_set(20, 16, small);
    EXPECT_EQ(pc::machine().vga.dac[20][0], 9);
    EXPECT_EQ(pc::machine().vga.dac[21][0], 8);
    EXPECT_EQ(pc::machine().vga.dac[22][0], 5);
    // Colour numbers outside the palette are ignored.
    auto blk = glob_pal_block();
    std::vector<uint8_t> before(blk.begin(), blk.end());
    glob_set(16, 1, 1, 1);
    glob_set(-1, 1, 1, 1);
    glob_set(300, 1, 1, 1);
    EXPECT_TRUE(std::equal(before.begin(), before.end(), glob_pal_block().begin()));
}

TEST(GfxPalette, MorphStepsAndRetraces) {
    // The frame count is the step count plus one, with steps held to 1..63: 0 and -5 run as 1, 100
    // as 63. The start list advances by a truncated increment in 256ths: 10 to 20 in 3 steps adds
    // 2560 / 3 = 853 each time and stops at 5119, one short of 5120. The DAC must still end on the
    // exact target.
    const struct {
        int from, to, steps;
        int frames;     // block writes, one retrace each
        int from_after; // the start palette after the morph, x 256
    } cases[] = {
        {10, 20, 3, 4, 2560 + 3 * 853}, {20, 10, 3, 4, 5120 - 3 * 853},
        {10, 20, 0, 2, 5120},           {10, 20, -5, 2, 5120},
        {0, 63, 100, 64, 63 * 256},     {0, 62, 63, 64, 63 * 251} /* truncated increments */};
    for (const auto& c : cases) {
        boot_mode3();
        pal_list a = flat(c.from), b = flat(c.to);
        const uint64_t r0 = pc::machine().vga.retraces;
        pal_morph(&a, &b, c.steps);
        EXPECT_EQ(pc::machine().vga.retraces - r0, static_cast<uint64_t>(c.frames)) << c.steps;
        EXPECT_EQ(dac_red(7), c.to) << "ends exactly on the target";
        // Both lists come back in 256ths, so a target of 20 now reads 5120.
        EXPECT_EQ(b.color[3].g, c.to * 256);
        EXPECT_EQ(a.color[3].g, c.from_after) << c.from << " to " << c.to << " in " << c.steps;
    }
}

TEST(GfxPalette, FadesCanBeSwitchedOff) {
    boot_mode3();
    pal_list a = flat(10), b = flat(20);
    do_pal(&a);
    // With fades off the morph neither scales the lists nor sends the target, so register 1 keeps
    // the 10 that do_pal put there.
    FADES_ALLOWED = 0;
    pal_morph(&a, &b, 5);
    FADES_ALLOWED = 1;
    EXPECT_EQ(a.color[0].r, 10) << "left unscaled";
    EXPECT_EQ(b.color[0].r, 20);
    EXPECT_EQ(dac_red(1), 10);
}

TEST(GfxPalette, StepwiseMorphShowsOnePaletteAPhase) {
    boot_mode3();
    pal_list a = flat(10), b = flat(20);
    pm_init(&a, &b, 3);
    // The first phase shows the start palette. The second adds one increment: (2560 + 853) / 256 =
    // 13. The third jumps to the end palette, and a fourth leaves it standing.
    const int shown[] = {10, 13, 20, 20};
    for (int v : shown) {
        pm_phase();
        EXPECT_EQ(dac_red(2), v);
    }
    pal_list c = flat(0), d = flat(63);
    pm_init(&c, &d, 16);
    for (int i = 0; i < 15; ++i) pm_phase();
    EXPECT_NE(dac_red(0), 63);
    pm_phase();
    EXPECT_EQ(dac_red(0), 63) << "the 16th phase shows the end palette";
    const uint64_t r0 = pc::machine().vga.retraces;
    pm_phase();
    EXPECT_EQ(pc::machine().vga.retraces, r0) << "a 17th changes nothing";
}

TEST(GfxPalette, Permutations) {
    // Direction 0 moves the last element of the range to its front, and a nonzero direction moves
    // the first to its end. Elements 0 and 5 lie outside the range and must stay put.
    const struct {
        int direction;
        int expect[6];
    } cases[] = {{0, {0, 4, 1, 2, 3, 5}}, {1, {0, 2, 3, 4, 1, 5}}, {7, {0, 2, 3, 4, 1, 5}}};
    for (const auto& c : cases) {
        int a[6] = {0, 1, 2, 3, 4, 5};
        permute(a, 1, 4, c.direction);
        for (int i = 0; i < 6; ++i) EXPECT_EQ(a[i], c.expect[i]) << c.direction << " @" << i;
    }
    int a[4] = {1, 2, 3, 4};
    // The entries apply one after the other, so two over the same range rotate it twice: 1 2 3 4
    // becomes 4 1 2 3, then 3 4 1 2.
    const col_cyc_stru cyc[2] = {{0, 4, 0}, {0, 4, 0}};
    color_cycle(a, cyc, 2);
    EXPECT_EQ(a[0], 3);
    EXPECT_EQ(a[3], 2);
}

// On EGA a palette is the sixteen 6-bit registers, sent and read back whole,
// with the overscan register set to 0.
TEST(GfxPalette, EgaBlockCallsUseThePaletteRegisters) {
    boot_mode3();
    // Must follow boot_mode3, which sets the card to VGA.
    VideoCard1 = 3;
    // A nonzero start value, so that the 0 expected below can come only from the block call.
    pc::machine().vga.attr[0x11] = 9;
    pal_list p{};
    for (int i = 0; i < 16; ++i) p.color[i] = {0, 0, 0};
    p.color[1] = {63, 30, 10};
    p.color[2] = {21, 42, 63};
    do_pal(&p);
    EXPECT_EQ(pc::machine().vga.attr[1], 0x2E);
    EXPECT_EQ(pc::machine().vga.attr[2], 0x20 | 0x02 | 0x09);
    EXPECT_EQ(pc::machine().vga.attr[0x11], 0) << "the overscan";
    pal_list back{};
    pal_from_screen(&back);
    EXPECT_EQ(back.color[1].r, 63);
    EXPECT_EQ(back.color[1].g, 42);
    EXPECT_EQ(back.color[1].b, 21);
    // A buffer too short for the 17 registers is not sent.
    std::array<uint8_t, 16> small{};
    small.fill(7);
    // Unlike the DAC case, no partial write happens here: if the 16 bytes were sent, register 1
    // would read 7.
    block_set(0, 16, small);
    EXPECT_EQ(pc::machine().vga.attr[1], 0x2E);
}

// Without a clip there is nothing to fade to: the screen and the palette stay
// as they are, and no retrace is waited for.
TEST(GfxPalette, FadeToNoClipReturnsAtOnce) {
    boot_mode3();
    pal_list a = flat(10);
    do_pal(&a);
    // Something visible on the screen, so that a fade or a clear would change the hash.
    set_box(0, 0, 4, 4, 3);
    const uint64_t screen = planes_hash(0, 480);
    const uint64_t r0 = pc::machine().vga.retraces;
    EXPECT_EQ(fade_to_clip(nullptr), 0);
    EXPECT_EQ(pc::machine().vga.retraces, r0);
    EXPECT_EQ(dac_red(1), 10);
    EXPECT_EQ(planes_hash(0, 480), screen);
}
