/*
 * Checks the emulated int 33h mouse driver from both ends. Host-side input goes in through
 * pc::mouse_move_pixels and pc::mouse_button, and the results are read back through driver calls
 * or straight from the machine's mouse state. Tests that depend on coordinates set the video mode
 * first and then reset the driver, because the reset takes its ranges from the mode in force.
 */
#include <gtest/gtest.h>

#include <vector>

#include "pc/machine.h"
#include "pc/pc.h"

namespace {

// The installed flag is set after boot, so passing false gives a machine whose int 33h has no
// driver behind it.
pc::Machine& fresh(bool mouse = true) {
    pc::Config c;
    c.exit_throws = true;
    pc::Machine& m = pc::boot(c);
    m.mouse.installed = mouse;
    return m;
}

void set_mode(uint8_t mode) {
    pc::Regs r;
    r.ax = mode;
    pc::int86(0x10, r);
}

// One int 33h call with the function number in ax. The returned registers hold the driver's
// answer, or the inputs where it changed nothing.
pc::Regs call(uint16_t ax, uint16_t bx = 0, uint16_t cx = 0, uint16_t dx = 0) {
    pc::Regs r;
    r.ax = ax;
    r.bx = bx;
    r.cx = cx;
    r.dx = dx;
    pc::int86(0x33, r);
    return r;
}

TEST(Mouse, ResetReportsTheDriver) {
    fresh();
    const pc::Regs r = call(0);
    EXPECT_EQ(r.ax, 0xFFFF);
    EXPECT_EQ(r.bx, 2);
    fresh(false);
    EXPECT_EQ(call(0).ax, 0);
}

TEST(Mouse, CoordinatesFollowTheVideoMode) {
    struct Case {
        uint8_t mode;
        int px, py; // rendered-frame pixel
        int x, y;   // driver coordinates
        int max_y;  // vertical range after reset
    };
    // Text mode renders 9x16 cells but the driver counts 8 units a cell: pixel 100,50 is column
    // 11, row 3, so 88,24. The 320-pixel modes double x (319 becomes 638), which keeps the
    // horizontal range at 0 to 639.
    const Case cases[] = {
        {0x03, 0, 0, 0, 0, 199},         {0x03, 719, 399, 632, 192, 199},
        {0x03, 100, 50, 88, 24, 199},    {0x12, 639, 479, 639, 479, 479},
        {0x12, 320, 17, 320, 17, 479},   {0x10, 100, 349, 100, 349, 349},
        {0x13, 319, 199, 638, 199, 199}, {0x13, 1, 5, 2, 5, 199},
        {0x04, 160, 100, 320, 100, 199},
    };
    for (const Case& c : cases) {
        pc::Machine& m = fresh();
        set_mode(c.mode);
        call(0);
        EXPECT_EQ(m.mouse.max_y, c.max_y) << std::hex << int(c.mode);
        EXPECT_EQ(m.mouse.max_x, 639);
        pc::mouse_move_pixels(m, c.px, c.py);
        const pc::Regs r = call(3);
        EXPECT_EQ(r.cx, c.x) << std::hex << int(c.mode) << " " << c.px;
        EXPECT_EQ(r.dx, c.y) << std::hex << int(c.mode) << " " << c.py;
    }
}

TEST(Mouse, RangesClampThePosition) {
    pc::Machine& m = fresh();
    set_mode(0x12);
    call(0);
    call(7, 0, 0, 638);
    call(8, 0, 348, 1); // given the wrong way round
    EXPECT_EQ(m.mouse.min_y, 1);
    EXPECT_EQ(m.mouse.max_y, 348);
    pc::mouse_move_pixels(m, 639, 479);
    pc::Regs r = call(3);
    EXPECT_EQ(r.cx, 638);
    EXPECT_EQ(r.dx, 348);
    // FFFFh must be taken as signed: -1 clamps to the minimum 0, while 65535 would clamp to 638.
    // The y of 0 is raised to the minimum 1.
    call(4, 0, 0xFFFF, 0); // -1, 0
    r = call(3);
    EXPECT_EQ(r.cx, 0);
    EXPECT_EQ(r.dx, 1);
}

TEST(Mouse, PressAndReleaseCountsResetOnRead) {
    pc::Machine& m = fresh();
    set_mode(0x12);
    call(0);
    pc::mouse_move_pixels(m, 100, 200);
    pc::mouse_button(m, 0, true);
    // Moving between the press and the release gives each event its own position, so function 5
    // must report the last press at 110,210 and not the first at 100,200.
    pc::mouse_move_pixels(m, 110, 210);
    pc::mouse_button(m, 0, false);
    pc::mouse_button(m, 0, true);
    pc::mouse_button(m, 1, true);
    pc::Regs r = call(3);
    EXPECT_EQ(r.bx, 3);
    r = call(5, 0);
    EXPECT_EQ(r.ax, 3); // button state
    EXPECT_EQ(r.bx, 2); // presses of the left button
    EXPECT_EQ(r.cx, 110);
    EXPECT_EQ(r.dx, 210);
    // The read above cleared the left press count. Release counts and the right button's counts
    // are kept apart and survive it.
    EXPECT_EQ(call(5, 0).bx, 0);
    r = call(6, 0);
    EXPECT_EQ(r.bx, 1);
    EXPECT_EQ(r.cx, 110);
    EXPECT_EQ(call(5, 1).bx, 1);
    EXPECT_EQ(call(6, 1).bx, 0);
}

// A click whose press and release both come between two status calls (a
// touchpad tap) is reported down once, then up; a button already seen down
// goes up at once.
TEST(Mouse, ShortClickBetweenTwoStatusCallsIsSeen) {
    // The expected reads include those made by an 's' event; the loop after the events makes the
    // rest. For "prp" both reads are 1, as the short release in between is not reported, yet two
    // presses are counted.
    const struct {
        const char* what;
        const char* events; // p press, r release, s a status call in between
        std::vector<uint16_t> reads;
        uint16_t presses;
    } cases[] = {
        {"press and release before a call", "pr", {1, 0}, 1},
        {"press seen, then released", "psr", {1, 0}, 1},
        {"two clicks before a call", "prpr", {1, 0}, 2},
        {"a click, then held again", "prp", {1, 1}, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        pc::Machine& m = fresh();
        call(0);
        std::vector<uint16_t> reads;
        for (const char* e = c.events; *e; ++e) {
            if (*e == 's')
                reads.push_back(call(3).bx);
            else
                pc::mouse_button(m, 0, *e == 'p');
        }
        // Taken before the remaining status calls, so it reflects the events alone.
        const uint16_t presses = m.mouse.press_count[0];
        while (reads.size() < c.reads.size()) reads.push_back(call(3).bx);
        EXPECT_EQ(reads, c.reads);
        EXPECT_EQ(presses, c.presses);
    }
}

TEST(Mouse, ShowHideCounterAndOverlay) {
    pc::Machine& m = fresh();
    set_mode(0x12);
    call(0);
    pc::mouse_move_pixels(m, 100, 100);
    pc::Frame f;
    f.width = 640;
    f.height = 480;
    f.rgba.assign(640 * 480, 0xFF112233u);
    pc::mouse_overlay(m, f); // hidden after reset
    EXPECT_EQ(f.rgba[100 * 640 + 100], 0xFF112233u);
    call(1);
    call(1); // a second show does not go below zero
    // One hide must be enough after two shows. If shows added up, the arrow would still be drawn
    // here.
    call(2);
    pc::mouse_overlay(m, f);
    EXPECT_EQ(f.rgba[100 * 640 + 100], 0xFF112233u);
    call(1);
    const auto before = m.vga.planes;
    pc::mouse_overlay(m, f);
    EXPECT_NE(f.rgba[100 * 640 + 100], 0xFF112233u);
    EXPECT_EQ(m.vga.planes, before); // never into video memory
    // At the corner the arrow is cut at the frame edge.
    pc::mouse_move_pixels(m, 639, 479);
    // The hot spot is now the last pixel, index 479 * 640 + 639 = 307199, so any unclipped part of
    // the arrow would fall outside the frame's rows or its vector.
    pc::mouse_overlay(m, f);
}

TEST(Mouse, ModeSetLeavesTheDriverAlone) {
    pc::Machine& m = fresh();
    set_mode(0x12);
    call(0);
    call(1);
    // y = 400 lies beyond the 349 that a reset in mode 10h would set, so a mode set that clamped
    // the position or renewed the range would show.
    call(4, 0, 300, 400);
    set_mode(0x10);
    EXPECT_EQ(m.mouse.hide_count, 0);
    EXPECT_EQ(m.mouse.max_y, 479);
    EXPECT_EQ(call(3).dx, 400);
}

TEST(Mouse, WithoutDriverCallsChangeNothing) {
    fresh(false);
    const pc::Regs r = call(3, 7, 7, 7);
    EXPECT_EQ(r.ax, 3);
    EXPECT_EQ(r.bx, 7);
}

} // namespace
