// Planar drawing: register set-ups, fills, pixels, bitmaps, latch copies,
// lines and boxes, checked on the plane bytes.
#include <gtest/gtest.h>

#include "ega_util.h"
#include "gfx_test_util.h"
#include "mover.h"
#include "set_boxp.h"

using namespace gfx_test;

TEST(GfxDraw, SetBoxFillsWholeBytesInAllPlanes) {
    boot_mode3();
    set_box(100, 10, 3, 2, 4);
    expect_gc_defaults("set_box");
    for (unsigned y = 9; y <= 12; ++y)
        for (unsigned b = 11; b <= 15; ++b) {
            const bool inside = y >= 10 && y <= 11 && b >= 12 && b <= 14;
            EXPECT_EQ(plane_byte(2, y * 80 + b), inside ? 0xFF : 0x00) << y << "," << b;
            EXPECT_EQ(plane_byte(0, y * 80 + b), 0x00);
        }
    set_line(5, 9);
    for (unsigned b = 0; b < 80; ++b) {
        EXPECT_EQ(plane_byte(0, 5 * 80 + b), 0xFF);
        EXPECT_EQ(plane_byte(3, 5 * 80 + b), 0xFF);
        EXPECT_EQ(plane_byte(1, 5 * 80 + b), 0x00);
    }
}

TEST(GfxDraw, BitmapsSplitAtThePixelPhase) {
    const struct {
        int x;
        std::vector<uint8_t> bits;
        int bwidth;
        std::vector<std::pair<unsigned, uint8_t>> plane0; // offset, byte
        const char* what;
    } cases[] = {{13, {0xFF}, 1, {{1, 0x07}, {2, 0xF8}}, "FFh at x 13"},
                 {16, {0xA5, 0x00, 0x81}, 3, {{2, 0xA5}, {3, 0x00}, {4, 0x81}}, "aligned"},
                 {3, {0x00, 0x00}, 2, {{0, 0x00}, {1, 0x00}, {2, 0x00}}, "all zero"}};
    for (const auto& c : cases) {
        boot_mode3();
        evga_bitmap(c.x, 0, 1, 1, 8 * c.bwidth, c.bwidth, c.bits.data(), 0);
        expect_gc_defaults(c.what);
        for (auto [off, v] : c.plane0) EXPECT_EQ(plane_byte(0, off), v) << c.what << " @" << off;
        for (unsigned off = 0; off < 8; ++off) EXPECT_EQ(plane_byte(1, off), 0) << c.what;
    }
}

// A bitmap running off an edge of video memory draws only its part on it:
// nothing lands on the next row, the previous one or the segment's other end.
TEST(GfxDraw, BitmapsAreCutAtTheEdges) {
    const struct {
        int x, y, height;
        std::vector<std::pair<unsigned, uint8_t>> plane0; // offset, byte
        const char* what;
    } cases[] = {{636, 0, 1, {{79, 0x0F}, {80, 0x00}}, "off the right edge"},
                 {640, 0, 1, {{80, 0x00}, {79, 0x00}}, "wholly right of the screen"},
                 {-3, 0, 1, {{0, 0xF8}, {65535, 0x00}}, "off the left edge"},
                 {-3, 1, 1, {{80, 0xF8}, {79, 0x00}}, "off the left edge, not the row above"},
                 {0, -1, 2, {{0, 0xFF}, {65456 + 0, 0x00}, {65535, 0x00}}, "off the top"},
                 {0, 818, 2, {{818 * 80, 0xFF}, {819 * 80, 0x00}, {0, 0x00}}, "off the last row"}};
    const uint8_t bits[] = {0xFF, 0xFF};
    for (const auto& c : cases) {
        boot_mode3();
        evga_bitmap(c.x, c.y, 1, c.height, 8, 1, bits, 0);
        expect_gc_defaults(c.what);
        for (auto [off, v] : c.plane0) EXPECT_EQ(plane_byte(0, off), v) << c.what << " @" << off;
    }
}

TEST(GfxDraw, BitmapIntoAClipLeavesTheScreenAlone) {
    boot_mode3();
    ecp_head_type* clip = new_ecp_clip(3, 8, 20, 16, 2);
    ASSERT_NE(clip, nullptr);
    for (auto* d : clip->data) std::fill_n(d, 4, 0);
    const uint8_t bits[] = {0xFF, 0xFF};
    evga_bitmap_clip(13, 20, 5, 2, 8, 1, bits, 0, clip);
    EXPECT_EQ(clip->data[0][0], 0x07);
    EXPECT_EQ(clip->data[0][1], 0xF8);
    EXPECT_EQ(clip->data[2][2], 0x07);
    EXPECT_EQ(clip->data[1][0], 0x00);
    EXPECT_EQ(planes_hash(), [] {
        boot_mode3();
        return planes_hash();
    }());
    ecp_kill(clip);
}

TEST(GfxDraw, SetClipByteStaysInsideTheClip) {
    boot_mode3();
    ecp_head_type* clip = new_ecp_clip(3, 16, 10, 16, 2);
    const struct {
        int x, y;
        bool lands;
    } cases[] = {{16, 10, true},  {31, 11, true},  {15, 10, false}, {16, 9, false},
                 {32, 10, false}, {16, 12, false}, {-5, 10, false}};
    for (const auto& c : cases) {
        for (auto* d : clip->data) std::fill_n(d, 4, 0);
        set_clip_byte(c.x, c.y, 15, 0xFF, clip);
        int set = 0;
        for (int i = 0; i < 4; ++i) set += clip->data[3][i] != 0;
        EXPECT_EQ(set, c.lands ? 1 : 0) << c.x << "," << c.y;
    }
    ecp_kill(clip);
}

TEST(GfxDraw, LatchCopyMovesAllFourPlanes) {
    boot_mode3();
    set_box(0, 0, 2, 3, 0x0A);
    ega_move(80, 100, 0, 0, 16, 3);
    clear_pixel_mode();
    for (unsigned r = 100; r < 103; ++r) {
        EXPECT_EQ(plane_byte(1, r * 80 + 10), 0xFF);
        EXPECT_EQ(plane_byte(3, r * 80 + 11), 0xFF);
        EXPECT_EQ(plane_byte(0, r * 80 + 10), 0x00);
        EXPECT_EQ(plane_byte(1, r * 80 + 12), 0x00);
    }
    // Rows laid back to back: a 2-byte-wide picture at (0, S2_LINE).
    set_box(0, 480, 1, 1, 3);
    ega_move_mass(160, 200, 0, 480, 16, 2); // row 2 of the source is byte 1 of row 480
    clear_pixel_mode();
    EXPECT_EQ(pixel(160, 200), 3);
    EXPECT_EQ(pixel(168, 200), 0);
    EXPECT_EQ(pixel(160, 201), 0);
}

// Latch copies stop at the last row of video memory and at the right edge,
// so no row wraps to the top of the segment or onto the next row.
TEST(GfxDraw, LatchCopiesAreCutAtTheEdges) {
    boot_mode3();
    set_box(0, 100, 4, 4, 5);
    ega_move(0, 817, 0, 100, 32, 4);
    clear_pixel_mode();
    EXPECT_EQ(pixel(0, 817), 5);
    EXPECT_EQ(pixel(31, 818), 5);
    EXPECT_EQ(plane_byte(0, 819 * 80), 0) << "past the last row";
    for (unsigned off = 0; off < 160; ++off)
        EXPECT_EQ(plane_byte(0, off), 0) << "wrapped to the top @" << off;

    boot_mode3();
    set_box(0, 100, 4, 1, 5);
    ega_move(624, 10, 0, 100, 32, 1);
    clear_pixel_mode();
    EXPECT_EQ(pixel(624, 10), 5);
    EXPECT_EQ(pixel(639, 10), 5);
    EXPECT_EQ(plane_byte(0, 11 * 80), 0) << "onto the next row";
    EXPECT_EQ(plane_byte(0, 11 * 80 + 1), 0) << "onto the next row";

    // Back to back source rows: the last rows of the segment are the end.
    boot_mode3();
    set_box(0, 818, 80, 1, 3);
    ega_move_mass(0, 10, 0, 818, 320,
                  4); // 40 bytes a row: rows 2 and 3 would read past the segment
    clear_pixel_mode();
    EXPECT_EQ(pixel(0, 10), 3);
    EXPECT_EQ(pixel(0, 11), 3);
    EXPECT_EQ(pixel(0, 12), 0);
    EXPECT_EQ(pixel(0, 13), 0);
}

TEST(GfxDraw, TopToOffscreenCopiesOnlyTheRowsThePageHolds) {
    boot_mode3();
    set_box(0, 0, 80, 350, 6);
    ega_move_top_to_offscreen();
    expect_gc_defaults("top to offscreen");
    EXPECT_EQ(pixel(0, 480), 6);
    EXPECT_EQ(pixel(639, 818), 6);
    EXPECT_EQ(plane_byte(1, 819 * 80 + 3), 0) << "the unused end of the segment";
    set_box(0, 480, 80, 10, 2);
    ega_move_offscreen_to_top();
    EXPECT_EQ(pixel(5, 0), 2);
    EXPECT_EQ(pixel(5, 338), 6);
}

TEST(GfxDraw, NeedModeOnlyChangesADifferentMode) {
    boot_mode3();
    EXPECT_EQ(ega_need_mode(3), 3);
    set_box(0, 0, 1, 1, 7);
    boot_plain();
    VideoCard1 = VC_VGA;
    vmode(0);
    EXPECT_EQ(ega_need_mode(3), 0);
    EXPECT_EQ(vmode_ask(), 3);
    expect_gc_defaults("need mode");
}

// From text mode: the text screen is cleared row by row (one retrace wait a
// row), mode 3 is set with its mouse range, a 200 ms wait runs (cut short and
// consumed by a waiting key) and the cursor is parked off the screen.
TEST(GfxDraw, NeedModeFromTextMode) {
    uint64_t took[2] = {};
    for (const bool key_waiting : {false, true}) {
        SCOPED_TRACE(key_waiting ? "a key waiting" : "no key");
        boot_plain();
        VideoCard1 = VC_VGA;
        GRAPHICS_MODE = 3;
        S2_LINE = 480;
        vmode_tell(-1);
        vmode(0);
        pc::Machine& m = pc::machine();
        m.mouse.min_x = 5, m.mouse.max_x = 6, m.mouse.min_y = 7, m.mouse.max_y = 8;
        if (key_waiting) push_keys({key_word("x")});
        const uint64_t r0 = m.vga.retraces;
        const uint64_t t0 = pc::micros();
        EXPECT_EQ(ega_need_mode(3), 0);
        const uint64_t ms = (pc::micros() - t0) / 1000;
        EXPECT_GE(m.vga.retraces - r0, 25u) << "the 25 text rows cleared after a retrace each";
        EXPECT_EQ(vmode_ask(), 3);
        EXPECT_EQ(pc::peekb(0x40, 0x49), 0x12) << "BIOS mode 12h";
        EXPECT_EQ(m.mouse.min_x, 0);
        EXPECT_EQ(m.mouse.max_x, 638);
        EXPECT_EQ(m.mouse.min_y, 1);
        EXPECT_EQ(m.mouse.max_y, 479);
        EXPECT_EQ(pc::peekb(0x40, 0x51), 25) << "cursor row";
        EXPECT_EQ(pc::peekb(0x40, 0x50), 80) << "cursor column";
        if (key_waiting) {
            EXPECT_EQ(pc::kbhit(), 0) << "the key is consumed";
        }
        took[key_waiting ? 1 : 0] = ms;
        expect_gc_defaults("need mode from text");
    }
    // The clear takes the same time in both runs; the wait only without a key.
    EXPECT_GE(took[0], took[1] + 190) << took[0] << " vs " << took[1];
    EXPECT_LE(took[0], took[1] + 230) << took[0] << " vs " << took[1];
}

TEST(GfxLines, EndpointsOutsideTheSpaceDrawNothing) {
    const struct {
        unsigned x1, y1, x2, y2;
        bool draws;
    } cases[] = {{639, 0, 640, 0, false},
                 {0, 819, 5, 819, true},
                 {0, 820, 5, 820, false},
                 {10, 10, 10, 10, true},
                 {3, 0, 0, 0, true}};
    for (const auto& c : cases) {
        boot_mode3();
        const uint64_t before = planes_hash(0, 820);
        set_line_pel(c.x1, c.y1, c.x2, c.y2, 15);
        expect_gc_defaults("line");
        EXPECT_EQ(planes_hash(0, 820) != before, c.draws) << c.x1 << "," << c.y1;
    }
}

TEST(GfxLines, HorizontalVerticalAndSlopedLines) {
    boot_mode3();
    set_line_pel(3, 2, 12, 2, 1); // x 3..12: masks 1Fh, F8h
    EXPECT_EQ(plane_byte(0, 160), 0x1F);
    EXPECT_EQ(plane_byte(0, 161), 0xF8);
    set_line_pel(20, 5, 20, 8, 2);
    for (unsigned y = 5; y <= 8; ++y) EXPECT_EQ(pixel(20, y), 2);
    EXPECT_EQ(pixel(20, 9), 0);
    set_line_pel(100, 100, 110, 105, 4);
    EXPECT_EQ(pixel(100, 100), 4);
    EXPECT_EQ(pixel(110, 105), 4);
    int drawn = 0;
    for (unsigned x = 100; x <= 110; ++x)
        for (unsigned y = 100; y <= 105; ++y) drawn += pixel(x, y) == 4;
    EXPECT_EQ(drawn, 11) << "one pixel per column along the longer axis";
}

TEST(GfxBoxes, FilledBoxesOutlinesAndExclusiveOr) {
    boot_mode3();
    set_box_pel(0, 480, 640, 340, 5);
    EXPECT_EQ(pixel(639, 819), 5);
    boot_mode3();
    set_box_pel(0, 481, 640, 340, 5);
    EXPECT_EQ(pixel(0, 481), 0) << "a box past row 819 is not drawn";
    set_box_pel(630, 0, 20, 4, 5);
    EXPECT_EQ(pixel(632, 0), 0) << "a box past column 639 draws none of its rows";
    set_box_pel(8, 8, 8, 2, 6);
    set_box_pel(8, 8, 8, 2, static_cast<unsigned>(-1));
    EXPECT_EQ(pixel(8, 8), 6 ^ 15);
    expect_gc_defaults("xor box");
    set_rect_pel(40, 40, 10, 1, 3);
    EXPECT_EQ(pixel(40, 40), 3);
    EXPECT_EQ(pixel(49, 40), 3);
    EXPECT_EQ(pixel(40, 39), 3) << "a side from one row above";
    EXPECT_EQ(pixel(40, 41), 3) << "to one row below";
    EXPECT_EQ(pixel(45, 39), 0);
}

// A chunky image of two pixels a byte, high nibble first, drawn in write
// mode 2; the rectangle copy moves a window from (x1, y1) to (x2, y2).
TEST(GfxDraw, ChunkyImageAndRectangleCopy) {
    boot_mode3();
    const uint8_t img[] = {0x12, 0x3F, 0xA0, 0x05};
    ega_put(img, 6, 3, 4, 2);
    const int want[2][4] = {{1, 2, 3, 15}, {10, 0, 0, 5}};
    for (unsigned r = 0; r < 2; ++r)
        for (unsigned i = 0; i < 4; ++i)
            EXPECT_EQ(pixel(6 + i, 3 + r), want[r][i]) << i << "," << r;
    EXPECT_EQ(pixel(5, 3), 0);
    EXPECT_EQ(pixel(10, 3), 0);
    EXPECT_EQ(pc::machine().vga.gc[5] & 3, 2) << "left in write mode 2";
    clear_pixel_mode();

    set_box(0, 0, 2, 4, 9);
    coord_stru r{};
    init_datawin(&r, 16, 4, 0, 0, 160, 100);
    EXPECT_EQ(ega_move_rect(&r), 0);
    for (int p = 0; p < 4; ++p) {
        EXPECT_EQ(plane_byte(p, 100 * 80 + 20), (9 >> p) & 1 ? 0xFF : 0x00) << p;
        EXPECT_EQ(plane_byte(p, 103 * 80 + 21), (9 >> p) & 1 ? 0xFF : 0x00) << p;
        EXPECT_EQ(plane_byte(p, 104 * 80 + 20), 0) << p;
    }
}
