// Clip placement: the plane copier, the clipped sub-rectangle display,
// display and capture of whole clips, and the data-window mover.
#include <gtest/gtest.h>

#include "ecp_get.h"
#include "ega_util.h"
#include "gfx_test_util.h"
#include "mover.h"
#include "putplane.h"

using namespace gfx_test;

namespace {
// A clip whose pixel (x, y) has colour (x / 8 + y) & 15.
ecp_head_type* striped(int x, int y, int w, int h) {
    ecp_head_type* c = new_ecp_clip(3, x, y, w, h);
    // One plane byte covers eight pixels, so it is all ones or all zeros according to bit p of the
    // colour.
    for (int p = 0; p < 4; ++p)
        for (int r = 0; r < c->height; ++r)
            for (int b = 0; b < c->bwidth; ++b)
                c->data[p][r * c->bwidth + b] = ((b + r) & 15) & (1 << p) ? 0xFF : 0x00;
    return c;
}
// The expected colour in clip coordinates. It must stay the same formula as the fill in striped.
int stripe(int cx, int cy) {
    return (cx / 8 + cy) & 15;
}
} // namespace

TEST(GfxPlace, PutXyDrawsTheWholeClipPlaneByPlane) {
    boot_mode3();
    ecp_head_type* c = striped(0, 0, 32, 5);
    EXPECT_EQ(ecp_put_xy(16, 7, c), 0);
    expect_gc_defaults("ecp_put_xy");
    // One sample per byte is enough, since the eight pixels of a byte share a colour.
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 32; x += 8)
            EXPECT_EQ(pixel(static_cast<unsigned>(16 + x), static_cast<unsigned>(7 + y)),
                      stripe(x, y));
    EXPECT_EQ(pc::machine().vga.seq[2], 0x01) << "the copier leaves plane 0 selected";
    ecp_kill(c);
}

TEST(GfxPlace, PlacementsThatDoNotFitAreRefused) {
    boot_mode3();
    ecp_head_type* tall = new_ecp_clip(3, 0, 0, 16, 480);
    // 32 * 30 = 960 bytes is the whole plane: 2 bytes a row times 480 rows.
    for (auto* d : tall->data) std::fill_n(d, 32 * 30, 0xFF);
    latch_planes(&glob_planes, tall);
    // Hashes down to row 818, the last full 80-byte row in a 64 KB plane, so stray writes below
    // the visible 480 rows show up too.
    const uint64_t before = planes_hash(0, 819);
    // Rows 400 to 879 would be needed.
    EXPECT_EQ(put_plane(0, 0, 400, 2, 480, &glob_planes), -1) << "rows past 818";
    // The refusal is not passed on, so a caller cannot tell from this result that nothing was
    // drawn.
    EXPECT_EQ(ecp_put_xy(0, 400, tall), 0) << "ecp_put_xy still returns 0";
    EXPECT_EQ(put_plane_box_mass(0, 0, 0, 80, 480, &glob_planes), -1) << "wider than the planes";
    // One row too many: 10 + 471 = 481, and the clip has 480.
    EXPECT_EQ(put_plane_subclip(0, 0, 10, 2, 471, &glob_planes, 0, 0, 0), -1)
        << "rows past the clip";
    // The 960 packed bytes would start at 812 * 80 = 64960 and end at 65920, past the 65536 bytes
    // of a plane.
    EXPECT_EQ(put_plane_subclip(0, 0, 0, 2, 480, &glob_planes, 0, 812, 1), -1)
        << "packed rows past the end of the page";
    EXPECT_EQ(planes_hash(0, 819), before);
    ecp_kill(tall);
}

TEST(GfxPlace, AMissingPlaneKeepsItsBits) {
    boot_mode3();
    // Colour 4 is the bit of the third plane alone, the one whose pointer is cleared below. The
    // clip's other planes are zero, so a pixel still reads 4 only if that plane was left
    // untouched.
    set_box(0, 0, 2, 2, 4);
    ecp_head_type* c = new_ecp_clip(3, 0, 0, 16, 2);
    for (auto* d : c->data) std::fill_n(d, 4, 0x00);
    latch_planes(&glob_planes, c);
    glob_planes.p3_beg = nullptr;
    EXPECT_EQ(put_plane(0, 0, 0, 2, 2, &glob_planes), 0);
    EXPECT_EQ(pixel(0, 0), 4);
    EXPECT_EQ(pixel(15, 1), 4);
    ecp_kill(c);
}

TEST(GfxPlace, SubRectanglesAreCutToThePlanes) {
    // A negative clipx moves the drawn start right by the same amount: -16 skips two bytes,
    // leaving 48 of the 64 pixels. A clipx of 32 leaves 64 - 32 = 32 pixels, columns 80 to 111.
    // Widths count in whole bytes, so 7 draws nothing.
    const struct {
        int scr_x, width, clipx;
        int first_x, last_x; // drawn screen columns, -1 none
        const char* what;
    } cases[] = {{100 * 8, 64, -16, 800 + 16, 800 + 63, "left of the clip"},
                 {80, 64, 0, 80, 143, "inside"},
                 {80, 64, 32, 80, 80 + 31, "cut at the right edge"},
                 {80, 64, 64, -1, -1, "at the planes' width"},
                 {80, 7, 0, -1, -1, "no whole byte"}};
    for (const auto& c : cases) {
        boot_mode3();
        ecp_head_type* clip = striped(0, 0, 64, 4);
        // Replaces the stripes with plain colour 1, so that each column reads simply as drawn or
        // not.
        for (int p = 0; p < 4; ++p) std::fill_n(clip->data[p], 32, p == 0 ? 0xFF : 0);
        latch_planes(&glob_planes, clip);
        // The first row's 800 stands for screen column 8. Its expected columns are moved likewise
        // below, from 816..863 to 24..71.
        const int sx = c.scr_x > 639 ? 8 : c.scr_x;
        rep_sub_ecp(&glob_planes, sx, 10, c.width, 2, c.clipx, 0);
        for (int x = 0; x < 200; ++x) {
            const int want_first = c.first_x > 639 ? 8 + 16 : c.first_x;
            const int want_last = c.last_x > 639 ? 8 + 63 : c.last_x;
            const bool in = want_first >= 0 && x >= want_first && x <= want_last;
            EXPECT_EQ(pixel(static_cast<unsigned>(x), 10), in ? 1 : 0) << c.what << " x " << x;
        }
        ecp_kill(clip);
    }
}

TEST(GfxPlace, DisplayAreaOutsideItsClipIsRefused) {
    // Each rectangle starts with x, y, width and height inside a 64 by 8 clip. The refused ones
    // reach 40 + 32 = 72 columns, reach 6 + 3 = 9 rows, or start left of 0. The full 64 by 8 is
    // still accepted.
    const struct {
        coord_stru r;
        int result;
    } cases[] = {{{16, 2, 32, 3, 0, 0}, 0},
                 {{0, 0, 64, 8, 0, 0}, 0},
                 {{40, 0, 32, 2, 0, 0}, -1},
                 {{0, 6, 8, 3, 0, 0}, -1},
                 {{-8, 0, 8, 1, 0, 0}, -1}};
    for (const auto& c : cases) {
        boot_mode3();
        ecp_head_type* clip = striped(0, 0, 64, 8);
        coord_stru r = c.r;
        // The error message waits for a key, so one is queued before the call.
        if (c.result < 0) pc::kbd_push(pc::machine(), 0x1C0D);
        EXPECT_EQ(ecp_disp_area(clip, &r), c.result) << r.x1 << "," << r.y1;
        if (c.result == 0) {
            EXPECT_EQ(pixel(static_cast<unsigned>(r.x1), static_cast<unsigned>(r.y1)),
                      stripe(r.x1, r.y1));
            expect_gc_defaults("ecp_disp_area");
        } else {
            EXPECT_NE(console().find("Error.  Unable to display clip\nPress a key to continue.\n"),
                      std::string::npos);
        }
        ecp_kill(clip);
    }
}

TEST(GfxPlace, CaptureAndClipFromScreen) {
    boot_mode3();
    ecp_head_type* src = striped(0, 0, 80, 30);
    ecp_put_xy(0, 0, src);
    coord_stru r{};
    // Pixels 13 to 22 touch bytes 1 and 2, so the capture is two bytes wide and its data begins at
    // pixel 8, although x stays 13.
    rect_set_area(&r, 13, 20, 10, 4);
    ecp_head_type* cap = clip_from_screen(&r);
    ASSERT_NE(cap, nullptr);
    EXPECT_EQ(cap->bwidth, 2);
    EXPECT_EQ(cap->x, 13);
    EXPECT_EQ(cap->y, 20);
    // The source clip has 10 bytes a row and was put at the screen's origin, so screen row 20,
    // byte 1 is its offset 20 * 10 + 1.
    for (int p = 0; p < 4; ++p)
        for (int row = 0; row < 4; ++row)
            for (int b = 0; b < 2; ++b)
                EXPECT_EQ(cap->data[p][row * 2 + b], src->data[p][(20 + row) * 10 + 1 + b]);
    const auto& gc = pc::machine().vga.gc;
    // The capture must leave read map select at 0, and colour don't care and the map mask on all
    // four planes.
    EXPECT_EQ(gc[4], 0);
    EXPECT_EQ(gc[7], 0x0F);
    EXPECT_EQ(pc::machine().vga.seq[2], 0x0F);
    ecp_kill(cap);
    ecp_kill(src);

    // 648 pixels make 81 bytes, one more than a screen row holds.
    ecp_head_type* wide = new_ecp_clip(3, 0, 0, 648, 1);
    pc::kbd_push(pc::machine(), 0x1C0D);
    // The clip comes back even when the capture is refused, so the result does not signal the
    // error.
    EXPECT_EQ(ecp_get_xy(8, 9, wide), wide);
    EXPECT_EQ(wide->x, 8) << "the new place is kept";
    EXPECT_NE(console().find("Error.  Clip is too wide to be captured\n"), std::string::npos);
    pc::kbd_push(pc::machine(), 0x1C0D);
    EXPECT_EQ(ecp_put_xy(0, 0, wide), -1);
    EXPECT_NE(console().find("Error.  Clip is too wide to be displayed\n"), std::string::npos);
    ecp_kill(wide);
}

TEST(GfxPlace, MoverCopiesWindowsAndRefusesOnesOutsideTheClips) {
    boot_mode3();
    ecp_head_type* a = striped(0, 0, 32, 4);
    ecp_head_type* b = new_ecp_clip(3, 0, 0, 32, 4);
    for (auto* d : b->data) std::fill_n(d, 16, 0);
    coord_stru w{};
    // A 16 by 2 window from (8, 1) in the first clip to (0, 2) in the second, hence the source's
    // extra row and byte in the comparison below.
    init_datawin(&w, 16, 2, 8, 1, 0, 2);
    EXPECT_EQ(mover(0, a, b, &w), 1);
    for (int p = 0; p < 4; ++p)
        for (int r = 0; r < 2; ++r)
            for (int k = 0; k < 2; ++k)
                EXPECT_EQ(b->data[p][(2 + r) * 4 + k], a->data[p][(1 + r) * 4 + 1 + k]);
    // In turn: 24 + 16 = 40 columns of 32, a target row of 4 where the last is 3, rows 3 and 4 of
    // the source, a negative width, and a negative source x.
    const coord_stru outside[] = {{24, 0, 16, 1, 0, 0},
                                  {0, 0, 8, 1, 0, 4},
                                  {0, 3, 8, 2, 0, 0},
                                  {0, 0, -8, 1, 0, 0},
                                  {-8, 0, 8, 1, 0, 0}};
    // Taken by value, because the call needs a pointer to a window that is not const.
    for (coord_stru o : outside) EXPECT_EQ(clip_to_clip(a, b, &o), -1) << o.x1 << "," << o.y1;
    EXPECT_EQ(clip_to_clip(nullptr, b, &w), -1);

    // With both clips null the mover copies from screen to screen: the byte of colour 9 at (0, 0)
    // must appear at (80, 50).
    set_box(0, 0, 1, 1, 9);
    init_datawin(&w, 8, 1, 0, 0, 80, 50);
    EXPECT_EQ(mover(0, nullptr, nullptr, &w), 1);
    EXPECT_EQ(pixel(80, 50), 9);
    ecp_kill(a);
    ecp_kill(b);
}
