// Transitions: each effect's end state, their steps on the virtual clock and
// retrace counter, keys cutting steps short, and the box and spiral dissolves.
#include <gtest/gtest.h>

#include "dither.h"
#include "ecp_wipe.h"
#include "ega_util.h"
#include "getkey.h"
#include "gfx_golden.h"
#include "gfx_test_util.h"
#include "mouse.h"
#include "palette.h"
#include "putplane.h"

using namespace gfx_test;

namespace {

// A clip with a pattern that shows every plane: colour (bx * 3 + y / 4) & 15.
ecp_head_type* pattern_clip(int x, int y, int w, int h) {
    // Depth 3 is kept for every clip here, and the loops below take height and bwidth back from
    // the clip itself, so they fill exactly what was allocated.
    ecp_head_type* c = new_ecp_clip(3, x, y, w, h);
    // A set colour bit stores F0h and a clear one 0Fh, so the left four pixels of a byte show the
    // colour and the right four its complement. At b = 1, r = 0 the colour is 3: planes 0 and 1
    // get F0h, planes 2 and 3 get 0Fh, and the pixels read 3, 3, 3, 3, 12, 12, 12, 12. No plane
    // byte is zero, so a byte left undrawn on a blank screen changes the hash.
    for (int p = 0; p < 4; ++p)
        for (int r = 0; r < c->height; ++r)
            for (int b = 0; b < c->bwidth; ++b)
                c->data[p][r * c->bwidth + b] = ((b * 3 + r / 4) & 15) & (1 << p) ? 0xF0 : 0x0F;
    // The 48 components run from 10 to 57, all different and all within the six bits of a VGA DAC
    // component.
    for (int i = 0; i < 48; ++i) c->rgb_palette[i] = static_cast<uint8_t>(i + 10);
    return c;
}

// Rebuilds one pixel's colour from the four planes. Bit 7 is the leftmost pixel, so x = 10 is byte
// 1 with mask 20h. There is no bounds check; x and y must lie inside the clip.
int clip_pixel(const ecp_head_type* c, int x, int y) {
    int v = 0;
    for (int p = 0; p < 4; ++p)
        if (c->data[p][y * c->bwidth + x / 8] & (0x80 >> (x & 7))) v |= 1 << p;
    return v;
}

// Gives the hash of the visible rows with the clip drawn in one go on a blank screen. It boots the
// machine anew, so whatever was on the screen before the call is gone.
uint64_t reference_hash(int x, int y, int w, int h) {
    boot_mode3();
    ecp_head_type* c = pattern_clip(x, y, w, h);
    ecp_put_xy(c->x, c->y, c);
    ecp_kill(c);
    return planes_hash(0, 480);
}

// Works on the virtual clock and rounds down to whole milliseconds: 9999 microseconds give 9.
uint64_t elapsed_ms(uint64_t since_us) {
    return (pc::micros() - since_us) / 1000;
}

} // namespace

// Each effect runs twice. The first run checks the return value, the pointer counter and the
// graphics controller registers; the second, on a fresh screen, is compared with a plain put of
// the same clip and with the stored golden hash.
TEST(GfxTransition, EveryEffectEndsWithTheWholeClip) {
    const struct {
        int effect;
        const char* name;
    } cases[] = {{1, "effect1_columns_left_to_right"},
                 {2, "effect2_columns_right_to_left"},
                 {9, "effect9_rows_top_down"},
                 {10, "effect10_rows_bottom_up"},
                 {20, "effect20_dither"},
                 {5, "effect_other_latch_copy"}};
    for (const auto& c : cases) {
        boot_mode3();
        // The box takes its width in bytes, so 80 covers all 640 pixels. A background other than 0
        // shows an effect that clears or spills over the area around the clip.
        set_box(0, 0, 80, 480, 3);
        ecp_head_type* clip = pattern_clip(80, 40, 320, 200);
        // An effect may hide the pointer while it draws, but it must leave the counter as it found
        // it.
        const int counter = get_mouse_counter();
        EXPECT_EQ(show_effect(clip, 0, c.effect), 0) << c.name;
        EXPECT_EQ(get_mouse_counter(), counter) << c.name;
        expect_gc_defaults(c.name);
        // The clip covers its area; the rest of the screen keeps colour 3.
        boot_mode3();
        set_box(0, 0, 80, 480, 3);
        ecp_head_type* ref = pattern_clip(80, 40, 320, 200);
        ecp_put_xy(80, 40, ref);
        // The hash has to be taken before the next boot wipes the reference picture.
        const uint64_t ref_hash = planes_hash(0, 480);
        ecp_kill(ref);
        boot_mode3();
        set_box(0, 0, 80, 480, 3);
        // The clip built before the reboots is used again, so this also shows that the first run
        // left its data intact.
        show_effect(clip, 0, c.effect);
        EXPECT_EQ(planes_hash(0, 480), ref_hash) << c.name;
        expect_golden("transitions.txt", c.name, planes_hash(0, 480));
        ecp_kill(clip);
    }
}

TEST(GfxTransition, NullClipsAndOffscreenOnlyEffects) {
    boot_mode3();
    // All 819 rows are hashed, the off-screen ones included, because some of these calls work on
    // the off-screen page and a stray write there would not show in the first 480 rows.
    const uint64_t blank = planes_hash(0, 819);
    EXPECT_EQ(show_effect(nullptr, 0, 9), 0);
    EXPECT_EQ(planes_hash(0, 819), blank);
    // A null clip is answered in two ways: the wipes and openings return -1, while show_effect and
    // the dither calls return 0.
    EXPECT_EQ(ecp_vwipe(nullptr, 0, 0), -1);
    EXPECT_EQ(horiz_open_ecp(nullptr, 3, 0), -1);
    EXPECT_EQ(offscreen_vopen_blade(nullptr, 0, 0, 0), -1);
    EXPECT_EQ(dither_clip(nullptr, 0), 0);
    EXPECT_EQ(dither_hwipe(nullptr, 0, 1), 0);
    EXPECT_EQ(planes_hash(0, 819), blank);
}

TEST(GfxTransition, Effect99DrawsOnlyIntoTheOffscreenPage) {
    boot_mode3();
    const uint64_t visible = planes_hash(0, 480);
    ecp_head_type* clip = pattern_clip(0, 0, 64, 10);
    show_effect(clip, 0, 99);
    EXPECT_EQ(planes_hash(0, 480), visible);
    // Byte 1 of row 480, the first row below the visible screen, is at offset 38401. The pattern
    // there has colour 3, so planes 0 and 1 hold F0h and planes 2 and 3 hold 0Fh; byte 0 would
    // hold the same value in all four planes and could not show a mix-up of planes.
    for (int p = 0; p < 4; ++p) EXPECT_EQ(plane_byte(p, 480 * 80 + 1), clip->data[p][1]);
    ecp_kill(clip);
}

// An effect number without a case of its own chooses by height: up to 333 rows the clip is copied
// at once, from 334 rows it is wiped in.
TEST(GfxTransition, OtherEffectsCopyShortClipsAndWipeTallOnes) {
    const struct {
        int height;
        bool wiped;
    } cases[] = {{300, false}, {333, false}, {334, true}, {480, true}};
    for (const auto& c : cases) {
        boot_mode3();
        ecp_head_type* clip = pattern_clip(0, 0, 640, c.height);
        // The keys are queued before the effect starts, so whether they are still waiting
        // afterwards tells which way was taken.
        for (int k = 0; k < 3; ++k) pc::kbd_push(pc::machine(), 0x1C0D);
        show_effect(clip, 0, 7);
        // Only a wipe has steps that take the waiting keys.
        EXPECT_EQ(pc::kbd_empty(pc::machine()), c.wiped) << c.height;
        // Pixel 8 is the first of byte 1, where the pattern starts from 3. For height 334 the last
        // row is 333, so 333 / 4 = 83 and (3 + 83) & 15 = 6. Reading the last row shows that the
        // full height was drawn.
        EXPECT_EQ(pixel(8, static_cast<unsigned>(c.height - 1)), ((3 + (c.height - 1) / 4) & 15))
            << c.height;
        ecp_kill(clip);
    }
}

// Each waiting key ends one step's pause. Of ten pauses of 1000 ms, 3 keys leave seven, about 7000
// ms, and 10 keys leave none.
TEST(GfxTransition, WipeStepsFollowTheTimingAndKeysCutThemShort) {
    const struct {
        int keys;
        uint64_t min_ms, max_ms;
    } cases[] = {{0, 9990, 10100}, {3, 6990, 7100}, {10, 0, 50}};
    for (const auto& c : cases) {
        boot_mode3();
        ecp_head_type* clip = pattern_clip(0, 0, 64, 10);
        for (int k = 0; k < c.keys; ++k) pc::kbd_push(pc::machine(), 0x1C0D);
        // The clock is read after the clip is built and the keys are queued, so only the wipe is
        // measured.
        const uint64_t t0 = pc::micros();
        ecp_vwipe(clip, 0, 1000); // 10 s over 10 rows
        const uint64_t ms = elapsed_ms(t0);
        EXPECT_GE(ms, c.min_ms) << c.keys << " keys";
        EXPECT_LE(ms, c.max_ms) << c.keys << " keys";
        // The wipe must take one key a step and leave none for the code that runs after it; with
        // 10 keys and 10 rows the last step takes the last key.
        EXPECT_TRUE(pc::kbd_empty(pc::machine()));
        ecp_kill(clip);
    }
}

// With a delay of 0 the retrace alone sets the pace. 160 pixels are 20 byte columns, so at least
// 20 retraces must pass; the upper bound leaves room for one more.
TEST(GfxTransition, ColumnWipeWaitsForARetracePerColumn) {
    boot_mode3();
    ecp_head_type* clip = pattern_clip(0, 0, 160, 20);
    // The counter runs on from boot, so the test works with the difference.
    const uint64_t r0 = pc::machine().vga.retraces;
    ecp_hwipe(clip, 0, 0);
    EXPECT_GE(pc::machine().vga.retraces - r0, 20u);
    EXPECT_LE(pc::machine().vga.retraces - r0, 21u);
    ecp_kill(clip);
}

TEST(GfxTransition, RowWipeWithABarAheadOfTheEdge) {
    boot_mode3();
    // The clip fills rows 100 to 199, which makes row 200 the first one a leftover bar would
    // colour.
    ecp_head_type* clip = pattern_clip(0, 100, 64, 100);
    // Colour 0Fh bar, 10 rows: after the wipe the rows below the clip keep no bar
    // (the bar is not drawn on the last 10 steps, and each row covers the one before).
    ecp_vwipe_blade(clip, 0, 0, 0x0F0A);
    EXPECT_EQ(pixel(0, 200), 0);
    // Row 199 is row 99 of the clip: 99 / 4 = 24 and 24 & 15 = 8, so a bar still covering it would
    // read 15 instead.
    EXPECT_EQ(pixel(0, 199), (3 * 0 + 99 / 4) & 15);
    // Direction 2 is checked for its return value only.
    EXPECT_EQ(ecp_vopen_blade(clip, 2, 0, 0), 0);
    ecp_kill(clip);
}

TEST(GfxTransition, InterlacedRevealAndVerticalOpenEndWithTheClip) {
    const uint64_t want = reference_hash(0, 0, 64, 30);
    // 0 iterations must still end with the whole clip, and neither 4 nor 7 divides the 30 rows
    // evenly, so the rows left over have to be drawn too.
    for (int it : {0, 1, 4, 7}) {
        boot_mode3();
        ecp_head_type* clip = pattern_clip(0, 0, 64, 30);
        EXPECT_EQ(horiz_open_ecp(clip, it, 0), 0) << it;
        EXPECT_EQ(planes_hash(0, 480), want) << it << " iterations";
        ecp_kill(clip);
    }
    for (int dir : {0, 1}) {
        boot_mode3();
        ecp_head_type* clip = pattern_clip(0, 0, 64, 30);
        ecp_vopen_blade(clip, dir, 0, 0);
        EXPECT_EQ(planes_hash(0, 480), want) << "direction " << dir;
        ecp_kill(clip);
    }
}

// The three calls run one after another on the same screen, and each check of an untouched row
// relies on the colour left by the call before it.
TEST(GfxTransition, WipeoutsFillEveryRow) {
    boot_mode3();
    wipeout_to_color(5);
    expect_gc_defaults("wipeout_to_color");
    // Row 818 is the last whole row in a 64 KB plane: 819 rows of 80 bytes take 65520 bytes. This
    // wipeout therefore has to reach the off-screen rows as well as the visible ones.
    for (unsigned y : {0u, 479u, 480u, 818u}) EXPECT_EQ(pixel(321, y), 5) << y;
    wipeout_to_screen(6);
    EXPECT_EQ(pixel(0, 479), 6);
    EXPECT_EQ(pixel(0, 480), 6) << "the row it copies from";
    // Row 500 still has the 5 of the first wipeout, so the second one stays out of the off-screen
    // page beyond its source row.
    EXPECT_EQ(pixel(0, 500), 5);
    // The corners and the middle are read because an opening reaches them at different times; row
    // 481 must keep its 5.
    open_to_color(9);
    EXPECT_EQ(pixel(0, 0), 9);
    EXPECT_EQ(pixel(639, 479), 9);
    EXPECT_EQ(pixel(320, 240), 9);
    EXPECT_EQ(pixel(0, 481), 5);
}

TEST(GfxDissolve, BoxScreenToBlackTakesItsBoxesTwoMillisecondsApart) {
    boot_mode3();
    set_box(0, 0, 80, 480, 7);
    // A fixed seed makes the order of the boxes the same on each run. The seed outlives a reboot
    // in this test program, so it is put back to -1 at the end.
    box_dissolve_seed(1);
    const uint64_t t0 = pc::micros();
    EXPECT_EQ(box_screen(nullptr), 0);
    // 320 boxes at 2 ms each make 640 ms; the upper bound leaves 260 ms for everything else.
    EXPECT_GE(elapsed_ms(t0), 640u) << "320 boxes";
    EXPECT_LE(elapsed_ms(t0), 900u);
    EXPECT_EQ(planes_hash(0, 480), [] {
        boot_mode3();
        return planes_hash(0, 480);
    }());
    box_dissolve_seed(-1);
}

// The same transition runs in two video modes. In mode 3 the palette moves to the clip's along
// with the boxes; in mode 2 the DAC must not change at all.
TEST(GfxDissolve, BoxDissolveMorphsThePaletteOnVgaOutsideMode2) {
    const struct {
        int mode;
        bool morphs;
    } cases[] = {{3, true}, {2, false}};
    for (const auto& c : cases) {
        boot_mode3();
        if (c.mode == 2) {
            // The mode is held both in this global and in the hardware, and both must be changed
            // before the clip is made and the DAC is copied.
            GRAPHICS_MODE = 2;
            vmode(2);
        }
        ecp_head_type* clip = pattern_clip(0, 0, 640, c.mode == 3 ? 480 : 350);
        box_dissolve_seed(5);
        // This is a copy, not a reference, so it keeps the values from before the transition.
        const auto dac_before = pc::machine().vga.dac;
        box_transition_engine(clip, 20, 16, 0, 0);
        // Sixteen colours are compared. For entry 5 the third component is byte 17 of the clip's
        // palette, which pattern_clip set to 27.
        for (int i = 0; i < 16; ++i) {
            const auto& d = pc::machine().vga.dac[static_cast<size_t>(i)];
            if (c.morphs)
                EXPECT_EQ(d[2], clip->rgb_palette[3 * i + 2]) << "the 16th step ends on the clip's";
            else
                EXPECT_EQ(d, dac_before[static_cast<size_t>(i)]) << "mode 2 keeps the palette";
        }
        ecp_kill(clip);
    }
    box_dissolve_seed(-1);
}

// The first grid does not divide the height: 3 boxes of 33 rows cover 99 of the 100 rows, and the
// last row stays blank. Chunk counts of 0 must still draw the clip.
TEST(GfxDissolve, BoxGridsCoverTheWidthAndSmallGridsStillRun) {
    const struct {
        int w, h;
        unsigned xchunk, ychunk;
        bool last_row_drawn;
    } cases[] = {{100, 100, 3, 3, false}, {64, 16, 0, 0, true}, {16, 8, 1, 1, true}};
    for (const auto& c : cases) {
        boot_mode3();
        ecp_head_type* clip = pattern_clip(0, 0, c.w, c.h);
        box_dissolve_seed(2);
        EXPECT_EQ(box_transition_engine(clip, c.xchunk, c.ychunk, 0, 0), 0);
        // The right edge comes from the clip's own width, not from the width asked for in the
        // case.
        EXPECT_EQ(pixel(static_cast<unsigned>(clip->width - 1), 0),
                  clip_pixel(clip, clip->width - 1, 0))
            << "the width is always covered";
        // The pattern is not 0 at the left end of any of these last rows (8, 3 and 1), so a pixel
        // of 0 means that the row was not drawn.
        EXPECT_EQ(pixel(0, static_cast<unsigned>(c.h - 1)) != 0, c.last_row_drawn) << c.w;
        ecp_kill(clip);
    }
    box_dissolve_seed(-1);
}

TEST(GfxDissolve, BoxOrderIsA15BitShuffleFromItsSeed) {
    box_dissolve_seed(-1);
    for (int i = 0; i < 1000; ++i) {
        // ASSERT stops at the first value out of range, so a broken generator does not report a
        // thousand failures.
        const int r = box_rand();
        ASSERT_GE(r, 0);
        ASSERT_LT(r, 32768);
    }
}

TEST(GfxDissolve, SpiralTakes41StepsOnTheFullScreen) {
    for (int in : {0, 1}) {
        boot_mode3();
        ecp_head_type* clip = pattern_clip(0, 0, 640, 480);
        const uint64_t t0 = pc::micros();
        const uint64_t r0 = pc::machine().vga.retraces;
        spiral_to_ecp(clip, in);
        // 41 steps of 2 ms are 82 ms. Eighteen retraces at 60 Hz add about 300 ms, which keeps the
        // sum below the upper bound of 450.
        EXPECT_GE(elapsed_ms(t0), 82u);
        EXPECT_LE(elapsed_ms(t0), 450u) << "41 steps of 2 ms and 18 retrace waits";
        EXPECT_EQ(pc::machine().vga.retraces - r0, 2u + 16u);
        EXPECT_EQ(planes_hash(0, 480), reference_hash(0, 0, 640, 480)) << "spiral in " << in;
        ecp_kill(clip);
    }
    boot_mode3();
    set_box(0, 0, 80, 480, 4);
    // A null clip closes to black. The screen is filled with 4 first, so a 0 in the middle and in
    // the corner can only come from the closing.
    aperture_close(nullptr);
    EXPECT_EQ(pixel(320, 240), 0);
    EXPECT_EQ(pixel(0, 0), 0);
}

TEST(GfxDissolve, DitheredDissolvesEndWithTheClip) {
    const uint64_t want = reference_hash(16, 8, 48, 20);
    const struct {
        int which;
        const char* what;
    } cases[] = {{0, "direct"},
                 {1, "left to right"},
                 {2, "right to left"},
                 {3, "edges to middle"},
                 {4, "middle to edges"}};
    for (const auto& c : cases) {
        boot_mode3();
        ecp_head_type* clip = pattern_clip(16, 8, 48, 20);
        // Case 0 has a function of its own; 1 to 4 are passed on as the direction of the dithered
        // wipe.
        if (c.which == 0)
            dither_clip_direct(clip, 0);
        else
            dither_hwipe(clip, 0, c.which);
        // The dither draws through bit masks, and a mask left in the graphics controller would
        // spoil whatever is drawn next.
        expect_gc_defaults(c.what);
        EXPECT_EQ(planes_hash(0, 480), want) << c.what;
        ecp_kill(clip);
    }
    boot_mode3();
    ecp_head_type* two = pattern_clip(0, 0, 16, 4);
    const uint64_t t0 = pc::micros();
    dither_hwipe(two, 10, 2); // loop 5, 4, .., 0
    // Two byte columns take six passes of 10 ms, 60 ms in all. The upper bound of 70 rules out a
    // seventh pause.
    EXPECT_GE(elapsed_ms(t0), 60u);
    EXPECT_LT(elapsed_ms(t0), 70u);
    ecp_kill(two);
}

// In each phase the masks must not overlap and must together give FFh. A gap would leave pixels
// that no pass draws, and an overlap would draw some twice.
TEST(GfxDissolve, DitherMasksCoverEveryBitOnce) {
    for (int phase = 0; phase < 4; ++phase) {
        int all = 0, right = 0;
        for (const uint8_t* m : std_masks) {
            // The new mask is tested against the bits gathered so far before it is added to them.
            EXPECT_EQ(all & m[phase], 0);
            all |= m[phase];
        }
        for (const uint8_t* m : right_masks) {
            EXPECT_EQ(right & m[phase], 0);
            right |= m[phase];
        }
        EXPECT_EQ(all, 0xFF);
        EXPECT_EQ(right, 0xFF);
    }
}

// The vertical opening from the off-screen page copies the picture that stands
// there; its steps wait four times as long as the clip form's (height / 4).
TEST(GfxTransition, VerticalOpenFromTheOffscreenPage) {
    const uint64_t want = reference_hash(16, 8, 64, 40);
    const struct {
        bool offscreen;
        uint64_t min_ms, max_ms; // 20 steps of 100 ms, or of 25 ms
    } cases[] = {{true, 1990, 2100}, {false, 490, 560}};
    for (const auto& c : cases) {
        boot_mode3();
        ecp_head_type* clip = pattern_clip(16, 8, 64, 40);
        const uint64_t t0 = pc::micros();
        if (c.offscreen) {
            // The picture goes to the same column, S2_LINE rows further down, while the rectangle
            // below names the visible place where it is to appear.
            ecp_put_xy(16, 8 + S2_LINE, clip);
            coord_stru r{};
            rect_set_area(&r, 16, 8, 64, 40);
            EXPECT_EQ(offscreen_vopen_blade(&r, 0, 100, 0), 0);
        } else {
            EXPECT_EQ(ecp_vopen_blade(clip, 0, 100, 0), 0);
        }
        // Forty rows open in 20 steps: 20 x 100 ms = 2000 ms from the page and 20 x 25 ms = 500 ms
        // from the clip. The put to the page falls inside the measured time as well.
        const uint64_t ms = elapsed_ms(t0);
        EXPECT_GE(ms, c.min_ms) << c.offscreen;
        EXPECT_LE(ms, c.max_ms) << c.offscreen;
        expect_gc_defaults("vertical open");
        EXPECT_EQ(planes_hash(0, 480), want) << (c.offscreen ? "from the page" : "from the clip");
        ecp_kill(clip);
    }
}

// Several clips dissolved together: each pass reaches every clip, and the end
// is each clip drawn in its place.
TEST(GfxDissolve, DitheredArrayEndsWithEveryClip) {
    boot_mode3();
    ecp_head_type* a = pattern_clip(16, 8, 48, 20);
    ecp_head_type* b = pattern_clip(200, 100, 32, 12);
    // reference_hash draws a single clip, so the reference with both is drawn here and hashed
    // before the reboot.
    ecp_put_xy(a->x, a->y, a);
    ecp_put_xy(b->x, b->y, b);
    const uint64_t want = planes_hash(0, 480);
    boot_mode3();
    ecp_head_type* both[2] = {a, b};
    const uint64_t t0 = pc::micros();
    EXPECT_EQ(dither_clip_array(both, 5, 2), 0);
    // 40 ms are eight pauses of 5 ms. A pause after each of the two clips would make 80 ms and
    // break the upper bound.
    EXPECT_GE(elapsed_ms(t0), 40u) << "one pause a pass, after all the clips";
    EXPECT_LT(elapsed_ms(t0), 60u);
    expect_gc_defaults("dither array");
    EXPECT_EQ(planes_hash(0, 480), want);
    ecp_kill(a);
    ecp_kill(b);
}
