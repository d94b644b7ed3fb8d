// The rectangle calculus.
#include <gtest/gtest.h>

#include "ecp_func.h"
#include "geometry.h"
#include "gfx_test_util.h"

// Checks how coord_stru rectangles are completed, compared, inset, fitted to a grid and taken from
// clips. The far corner belongs to the rectangle, so x2 = x1 + width - 1: 10 + 100 - 1 = 109.
TEST(GeomRect, DerivesTheMissingFields) {
    coord_stru r{};
    rect_set_area(&r, 10, 20, 100, 50);
    EXPECT_EQ(r.x2, 109);
    EXPECT_EQ(r.y2, 69);
    rect_set_corners(&r, 10, 20, 109, 69);
    EXPECT_EQ(r.width, 100);
    EXPECT_EQ(r.height, 50);
    rect_init(&r, 0, 0, 500, 500, 10, 10);
    EXPECT_EQ(r.x2, 9) << "a given width wins over a given x2";
    coord_stru u = {1, 2, -1, 5, -1, 9};
    rect_recalc(&u);
    EXPECT_EQ(u.width, -1);
    EXPECT_EQ(u.y2, 9) << "left unchanged";
}

TEST(GeomRect, TestsOverlapsInsetsAndGrids) {
    coord_stru r{}, a{}, b{}, o{};
    rect_set_area(&r, 0, 0, 10, 10);
    EXPECT_EQ(within_rect(&r, 9, 9), 1);
    EXPECT_EQ(within_rect(&r, 10, 9), 0);
    rect_set_area(&a, 0, 0, 10, 10);
    rect_set_area(&b, 20, 0, 5, 5);
    rect_set_overlap(&o, &a, &b);
    // Rectangles that do not meet give a width of 0 or less, which the caller has to test for.
    EXPECT_LE(o.width, 0);
    rect_set_area(&b, 2, 2, 4, 4);
    // The outer rectangle comes first.
    EXPECT_EQ(rect_inside_rect(&a, &b), 1);
    // The inset applies on both sides: 10 - 2 * 3 = 4 high.
    rect_set_inset(&o, &a, 2, 3);
    EXPECT_EQ(o.x1, 2);
    EXPECT_EQ(o.height, 4);
    coord_stru f{};
    rect_set_corners(&f, 13, 7, 30, 20);
    // Edges move outwards to 8-pixel cells: 13 down to 8, 30 up to 31, giving a width of 24.
    ASSERT_NE(rect_fit(&f, 8, 8), nullptr);
    EXPECT_EQ(f.x1, 8);
    EXPECT_EQ(f.y1, 0);
    EXPECT_EQ(f.x2, 31);
    EXPECT_EQ(f.y2, 23);
    EXPECT_EQ(f.width, 24);
    coord_stru g = f;
    // A grid of 0 is refused and the rectangle stays untouched.
    EXPECT_EQ(rect_fit(&g, 0, 8), nullptr);
    EXPECT_EQ(g.x1, f.x1);
}

TEST(GeomRect, RectangleOfAClip) {
    gfx_test::boot_plain();
    ecp_head_type* c = new_ecp_clip(3, 16, 8, 32, 4);
    coord_stru r{};
    rect_from_clip(c, &r);
    EXPECT_EQ(r.x1, 16);
    EXPECT_EQ(r.y2, 11);
    ecp_kill(c);
    zcp_type z{0x07, 'Z', 'A', 'Q', 0x1A, 5, 6, 7, 8, 1, 'D', 0, 0, nullptr};
    rect_from_clip(&z, &r);
    EXPECT_EQ(r.x1, 5);
    EXPECT_EQ(r.height, 8);
    rect_from_clip(nullptr, &r);
    // No clip gives an empty rectangle, with x2 = 0 + 0 - 1.
    EXPECT_EQ(r.width, 0);
    EXPECT_EQ(r.x2, -1);
}
