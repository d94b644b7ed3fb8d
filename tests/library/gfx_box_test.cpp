// Colour changes, raised boxes, copy-box styles and the save stack.
#include <gtest/gtest.h>

#include <vector>

#include "egabox.h"
#include "egacolor.h"
#include "gfx_golden.h"
#include "gfx_test_util.h"
#include "variant.h"

using namespace gfx_test;

namespace {
// Puts the copy box, thicknesses and save stack back to fixed values. They are globals that
// outlive a test, and the rectangle and stack tests rely on these exact numbers.
void reset_boxes() {
    ega_copybox = {3, 3, 100, 100, 170, 255, 0};
    boxclr4 = 0;
    set_box_bevel_thickness(3);
    set_box_shadow_thickness(3);
    // The loop variable is a reference so that the result of ecp_kill goes back into the slot;
    // with a copy, the slots would keep their old pointers.
    for (auto*& c : ega_copy_clips) c = ecp_kill(c);
}
} // namespace

// New colour 4 sets only plane 2, so on a black screen that plane alone shows which pixels
// changed; old colour -1 matches every pixel. For x 3 and width 10, pixels 3..7 are the low five
// bits of byte 0 (1Fh) and 8..12 the high five of byte 1 (F8h). At x -3 only pixels 0..6 remain,
// giving FEh.
TEST(GfxColour, ChangesOnlyTheRectangleAndTheMatchingColour) {
    const struct {
        int x, y, w, h, newc, oldc;
        // The offset is y * 80 + x / 8. Bytes expected to stay 0 guard a cut: an overrun of row 0
        // would land at 80, and a step left of offset 0 would wrap to 65535.
        std::vector<std::pair<unsigned, uint8_t>> plane2; // offset, byte
        const char* what;
    } cases[] = {{3, 0, 10, 1, 4, -1, {{0, 0x1F}, {1, 0xF8}, {2, 0}}, "masks 1Fh and F8h"},
                 {0, 0, 16, 1, 4, -1, {{0, 0xFF}, {1, 0xFF}, {2, 0}}, "ends on a byte boundary"},
                 {2, 0, 3, 1, 4, -1, {{0, 0x38}, {1, 0}}, "inside one byte"},
                 {0, 0, 0, 1, 4, -1, {{0, 0}}, "no width"},
                 {0, 0, 8, 0, 4, -1, {{0, 0}}, "no height"},
                 {-3, 0, 10, 1, 4, -1, {{0, 0xFE}, {1, 0}}, "cut at the left edge"},
                 {0, -2, 8, 3, 4, -1, {{0, 0xFF}, {80, 0}, {819 * 80, 0}}, "cut at the top"},
                 {-8, 0, 8, 1, 4, -1, {{0, 0}, {65535, 0}}, "wholly left of the screen"},
                 {630, 0, 20, 1, 4, -1, {{78, 0x03}, {79, 0xFF}, {80, 0}}, "cut at the right edge"},
                 {640, 0, 8, 1, 4, -1, {{80, 0}, {79, 0}}, "wholly right of the screen"},
                 {0,
                  817,
                  8,
                  4,
                  4,
                  -1,
                  {{817 * 80, 0xFF}, {818 * 80, 0xFF}, {819 * 80, 0}, {0, 0}, {80, 0}},
                  "cut after the last row of video memory"}};
    for (const auto& c : cases) {
        boot_mode3();
        ega_color_change(c.x, c.y, c.w, c.h, c.newc, c.oldc);
        expect_gc_defaults(c.what);
        for (auto [off, v] : c.plane2) EXPECT_EQ(plane_byte(2, off), v) << c.what << " @" << off;
    }
    boot_mode3();
    set_box(0, 0, 1, 1, 2);
    set_box(8, 0, 1, 1, 5);
    ega_color_change(0, 0, 16, 1, 4, 2);
    EXPECT_EQ(pixel(0, 0), 4);
    EXPECT_EQ(pixel(8, 0), 5) << "only pixels of the old colour";
    // Bit 15 of the new colour selects exclusive or with the low bits instead of replacement: 4
    // becomes 11 and 5 becomes 10.
    ega_color_change(0, 0, 16, 1, static_cast<int>(0x8000 | 0x0F), -1);
    EXPECT_EQ(pixel(0, 0), 4 ^ 15);
    EXPECT_EQ(pixel(8, 0), 5 ^ 15);
}

TEST(GfxColour, CheckerboardIsFixedToTheScreen) {
    boot_mode3();
    // The area starts at row 1 and its first row gets 55h, so the pattern follows the screen row,
    // not the row within the area. Pixels where x + y is even are set.
    ega_dither_area(0, 1, 16, 2, 1, -1);
    EXPECT_EQ(plane_byte(0, 80), 0x55) << "an odd row starts with 55h";
    EXPECT_EQ(plane_byte(0, 160), 0xAA);
    EXPECT_EQ(plane_byte(0, 0), 0x00);
    // Past the right edge nothing reaches the start of the next row.
    boot_mode3();
    ega_dither_area(632, 0, 16, 2, 1, -1);
    EXPECT_EQ(plane_byte(0, 79), 0xAA);
    EXPECT_EQ(plane_byte(0, 80), 0x00);
    EXPECT_EQ(plane_byte(0, 160), 0x00);
    EXPECT_EQ(plane_byte(0, 159), 0x55);
}

TEST(GfxBoxes, CopyBoxStylesEachDrawTheirGoldenPicture) {
    const struct {
        int style;
        LibVariant variant;
        const char* name;
    } cases[] = {
        {0, LibVariant::pricing, "style0"},         {1, LibVariant::pricing, "style1"},
        {2, LibVariant::pricing, "style2"},         {3, LibVariant::pricing, "style3"},
        {4, LibVariant::pricing, "style4"},         {5, LibVariant::pricing, "style5"},
        {6, LibVariant::pricing, "style6"},         {7, LibVariant::pricing, "style7"},
        {4, LibVariant::picture, "picture_style4"}, {7, LibVariant::picture, "picture_style7"}};
    for (const auto& c : cases) {
        boot_mode3();
        reset_boxes();
        lib_set_variant(c.variant);
        set_box(0, 0, 80, 200, 7);
        ega_copybox = {40, 30, 120, 80, 9, 15, 8};
        boxclr4 = 12;
        EXPECT_EQ(draw_ega_copy_box(c.style), 0) << c.name;
        expect_gc_defaults(c.name);
        // This is the centre of the box, clear of the frame and inner lines in every style.
        EXPECT_EQ(pixel(100, 70), 9) << c.name << ": the face";
        expect_golden("boxes.txt", c.name, planes_hash(0, 200));
        lib_set_variant(LibVariant::pricing);
    }
    boot_mode3();
    set_box(0, 0, 80, 200, 7);
    ega_copybox = {40, 30, 120, 80, 9, 15, 8};
    // The box settings are not repeated before the style 0 draw below: they survive boot_mode3,
    // and the equal hashes depend on that.
    draw_ega_copy_box(9);
    const uint64_t nine = planes_hash(0, 200);
    boot_mode3();
    set_box(0, 0, 80, 200, 7);
    draw_ega_copy_box(0);
    EXPECT_EQ(planes_hash(0, 200), nine) << "an unknown style draws style 0";
    vmode(4);
    EXPECT_EQ(draw_ega_copy_box(3), -1);
    reset_boxes();
}

// What each style draws, pixel by pixel, for the copy box (40, 30, 120, 80)
// with face 9, frame 15, shadow 8 and fourth colour 12 on a colour-7 screen:
// R spans x 40..159, y 30..109; the shadow bands sit 3 pixels off.
TEST(GfxBoxes, CopyBoxStylesDrawTheirEdgesInTheirColours) {
    struct Px {
        unsigned x, y;
        int colour;
    };
    // Many pixels pair a drawn spot with a neighbour that keeps its colour. In style 1 the shadow
    // starts 3 pixels down, so (160, 33) is 8 while (160, 32) stays 7. The black shadows of styles
    // 4, 6 and 7 are a checkerboard set where x + y is even: (161, 35) is 0 but (162, 35) still
    // shows 7. Pricing style 4 also has a black line one pixel outside the box, at (39, 29), which
    // the picture variant lacks.
    const struct {
        int style;
        LibVariant variant;
        std::vector<Px> px;
    } cases[] = {
        {0, LibVariant::pricing, {{40, 30, 9}, {159, 109, 9}, {39, 30, 7}, {160, 109, 7}}},
        {1,
         LibVariant::pricing,
         {{40, 30, 9},
          {41, 31, 15},
          {41, 70, 15},
          {42, 32, 9},
          {162, 112, 8},
          {160, 33, 8},
          {42, 112, 7},
          {160, 32, 7}}},
        {2, LibVariant::pricing, {{40, 30, 9}, {41, 31, 15}, {42, 32, 9}, {162, 112, 7}}},
        {3,
         LibVariant::pricing,
         {{40, 30, 15},
          {42, 70, 15},
          {43, 70, 9},
          {159, 109, 8},
          {157, 70, 8},
          {156, 70, 9},
          {39, 29, 7},
          {160, 110, 7}}},
        {4,
         LibVariant::pricing,
         {{42, 70, 15},
          {157, 70, 8},
          {39, 29, 0},
          {160, 110, 0},
          {161, 35, 0},
          {162, 35, 7},
          {44, 112, 0},
          {45, 112, 7},
          {163, 112, 7}}},
        {5, LibVariant::pricing, {{40, 30, 15}, {41, 70, 9}, {159, 109, 8}, {158, 70, 9}}},
        {6,
         LibVariant::pricing,
         {{41, 70, 9}, {39, 29, 7}, {160, 34, 0}, {160, 35, 7}, {43, 110, 7}, {44, 110, 0}}},
        {7,
         LibVariant::pricing,
         {{42, 70, 15},
          {39, 29, 0},
          {161, 35, 0},
          {45, 35, 12},
          {46, 36, 12},
          {47, 37, 9},
          {45, 70, 12},
          {100, 35, 12}}},
        {4,
         LibVariant::picture,
         {{42, 70, 15}, {157, 70, 8}, {39, 29, 7}, {160, 34, 0}, {160, 35, 7}}},
        {7, LibVariant::picture, {{40, 30, 9}, {42, 70, 9}, {45, 35, 9}, {160, 34, 7}}}};
    for (const auto& c : cases) {
        boot_mode3();
        reset_boxes();
        lib_set_variant(c.variant);
        set_box(0, 0, 80, 200, 7);
        ega_copybox = {40, 30, 120, 80, 9, 15, 8};
        boxclr4 = 12;
        draw_ega_copy_box(c.style);
        for (const Px& p : c.px)
            EXPECT_EQ(pixel(p.x, p.y), p.colour)
                << "style " << c.style << " at (" << p.x << ", " << p.y << ")";
        lib_set_variant(LibVariant::pricing);
    }
    reset_boxes();
}

TEST(GfxBoxes, RaisedBoxEdgesAndShadows) {
    boot_mode3();
    coord_stru r{};
    rect_set_area(&r, 16, 16, 32, 20);
    const int cols[3] = {1, 2, 3};
    // The colours go in as base, highlight, shadow. With a bevel of 2 the second column, x 17, is
    // still highlight.
    draw_raised_box(&r, cols, 2);
    EXPECT_EQ(pixel(16, 16), 2) << "top-left in highlight";
    EXPECT_EQ(pixel(47, 35), 3) << "bottom-right in shadow";
    EXPECT_EQ(pixel(17, 30), 2) << "left side of the inner bevel";
    EXPECT_EQ(pixel(30, 25), 1) << "inside in base";
    set_box(0, 40, 10, 10, 6);
    rect_set_area(&r, 0, 40, 16, 4);
    // The rectangle is x 0..15, y 40..43, and its shadow lies 4 across and 2 down. The bottom band
    // therefore starts at x 4 and leaves (3, 44) in the colour 6 laid down before.
    draw_box_shadow_solid(&r, 4, 2);
    EXPECT_EQ(pixel(16, 42), 0) << "right band";
    EXPECT_EQ(pixel(5, 44), 0) << "bottom band";
    EXPECT_EQ(pixel(3, 44), 6) << "offset by the shadow width";
}

// The bare box is 100 pixels from 3 to 102. The shadow adds 3, so picture style 4 ends at 105.
// Pricing styles 4 and 7 also have the outer line: they start at 2, are 1 + 100 + 1 + 3 = 105 wide
// and end at 106.
TEST(GfxBoxes, CopyBoxRectangles) {
    const struct {
        LibVariant v;
        int which;
        coord_stru want;
    } cases[] = {{LibVariant::pricing, 4, {2, 2, 105, 105, 106, 106}},
                 {LibVariant::pricing, 3, {3, 3, 100, 100, 102, 102}},
                 {LibVariant::pricing, 7, {2, 2, 105, 105, 106, 106}},
                 {LibVariant::picture, 4, {3, 3, 103, 103, 105, 105}},
                 {LibVariant::picture, 7, {3, 3, 100, 100, 102, 102}}};
    for (const auto& c : cases) {
        reset_boxes();
        lib_set_variant(c.v);
        coord_stru r{};
        get_cbox_rect(&r, c.which);
        EXPECT_EQ(r.x1, c.want.x1) << c.which;
        EXPECT_EQ(r.width, c.want.width) << c.which;
        EXPECT_EQ(r.y2, c.want.y2) << c.which;
    }
    lib_set_variant(LibVariant::pricing);
}

TEST(GfxBoxes, SaveStackHoldsSixteenAreas) {
    boot_mode3();
    reset_boxes();
    // A save returns the slot it filled, or -1 once all sixteen are in use. Restore and kill both
    // take the newest entry and return its slot, so 15 goes first and then 14.
    for (int i = 0; i < 16; ++i) EXPECT_EQ(ega_save_area(3), i);
    EXPECT_EQ(ega_save_area(3), -1);
    EXPECT_EQ(ega_restore_area(0), 15);
    EXPECT_EQ(ega_kill_area(0), 14);
    // Fourteen areas are still held here. Emptying the slots is enough to empty the stack, and the
    // next save gets slot 0 again.
    reset_boxes();
    EXPECT_EQ(ega_restore_area(0), -1);
    EXPECT_EQ(ega_kill_area(0), -1);

    // A save puts back what the box covered.
    set_box(0, 0, 20, 120, 5);
    const uint64_t before = planes_hash(0, 480);
    // Save and restore get the style that is drawn, because the area depends on it: style 4
    // reaches past the box to its outer line and shadow.
    EXPECT_EQ(ega_save_area(4), 0);
    draw_ega_copy_box(4);
    EXPECT_NE(planes_hash(0, 480), before);
    EXPECT_EQ(ega_restore_area(4), 0);
    EXPECT_EQ(planes_hash(0, 480), before);

    // A box larger than video memory is saved cut to it (640 x 819, planes
    // within 64 KB) rather than refused.
    ega_copybox = {0, 0, 640, 820, 1, 2, 3};
    EXPECT_EQ(ega_save_area(3), 0);
    ASSERT_NE(ega_copy_clips[0], nullptr);
    EXPECT_EQ(ega_copy_clips[0]->bwidth, 80);
    EXPECT_EQ(ega_copy_clips[0]->height, 819);
    reset_boxes();
}

// A box at the screen's edge, in each style with a shadow, is saved and put
// back within the screen: after the restore the screen is as before.
TEST(GfxBoxes, SaveAndRestoreAtTheScreenEdges) {
    // At x 0 the outer line of style 4 would fall at -1, so the area must be cut. At (536, 376)
    // the line and shadow add 4 to the last pixel (635, 475), which ends the area exactly at (639,
    // 479).
    const struct {
        LibVariant v;
        int which, x, y;
    } cases[] = {
        {LibVariant::pricing, 4, 0, 0},   {LibVariant::pricing, 1, 0, 40},
        {LibVariant::pricing, 6, 40, 0},  {LibVariant::pricing, 7, 0, 0},
        {LibVariant::picture, 4, 0, 0},   {LibVariant::picture, 6, 0, 0},
        {LibVariant::pricing, 4, 536, 0}, {LibVariant::pricing, 4, 536, 376},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.which) + " at " + std::to_string(c.x) + "," +
                     std::to_string(c.y));
        boot_mode3();
        lib_set_variant(c.v);
        reset_boxes();
        // The position goes in after reset_boxes, which would set it back to (3, 3).
        ega_copybox.x = c.x;
        ega_copybox.y = c.y;
        // Stripes 8 rows high start every 16 rows in colours 1 to 15, then 1 again from row 240,
        // so rows put back slightly too high or low change the hash.
        for (int r = 0; r < 480; r += 16)
            set_box(0, static_cast<unsigned>(r), 80, 8, static_cast<unsigned>(r / 16 % 15 + 1));
        const uint64_t before = planes_hash(0, 480);
        ASSERT_EQ(ega_save_area(c.which), 0);
        draw_ega_copy_box(c.which);
        EXPECT_NE(planes_hash(0, 480), before);
        EXPECT_EQ(ega_restore_area(c.which), 0);
        EXPECT_EQ(planes_hash(0, 480), before);
    }
    lib_set_variant(LibVariant::pricing);
}
