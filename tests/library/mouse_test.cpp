// The mouse wrappers: presence, show/hide count by variant, coordinate scaling.
#include "amouse.h"
#include "libbase_fixture.h"

namespace {

class MouseTest : public ::testing::Test {
  protected:
    void SetUp() override { boot_machine(); }
    // Asks for the machine on each call, so it also fits tests that boot again in a loop.
    pc::Mouse& drv() { return pc::machine().mouse; }
};

TEST_F(MouseTest, ShowHideCountByVariant) {
    // Each row holds the variant and the counter expected after two shows and one hide. In the
    // picture variant the second show adds nothing: -1, 0, 0, then -1 after the hide.
    const std::tuple<LibVariant, int, int> cases[] = {{LibVariant::pricing, 0, 0},
                                                      {LibVariant::picture, -1, -1}};
    for (auto [variant, counter, reported] : cases) {
        boot_machine();
        lib_set_variant(variant);
        ASSERT_EQ(pd_init(), 1);
        EXPECT_EQ(Mouse_Counter, -1);
        pd_show();
        pd_show();
        pd_hide();
        EXPECT_EQ(Mouse_Counter, counter) << static_cast<int>(variant);
        pd_hide();
        pd_hide();
        // Two more hides take the picture variant from -1 to -3, so it needs as many shows to undo
        // them. The pricing variant reports 0 here.
        EXPECT_EQ(get_mouse_counter(), variant == LibVariant::picture ? -3 : 0);
        (void)reported;
    }
}

TEST_F(MouseTest, PositionScaledByModeAndVariant) {
    struct Case {
        int mode;
        LibVariant variant;
        int dx, dy, x, y;
    };
    // Mode 0 turns pixels into character cells of 8: 639 / 8 is 79 and 199 / 8 is 24. Mode 1
    // halves x in both variants, mode 4 only in the picture variant. Halving rounds towards zero,
    // so -3 gives -1 and not -2.
    const Case cases[] = {
        {0, LibVariant::pricing, 639, 199, 79, 24},   {1, LibVariant::pricing, -3, 10, -1, 10},
        {3, LibVariant::pricing, 600, 400, 600, 400}, {4, LibVariant::pricing, 600, 100, 600, 100},
        {4, LibVariant::picture, 600, 100, 300, 100}, {4, LibVariant::picture, -3, 5, -1, 5},
        {1, LibVariant::picture, 9, 0, 4, 0},
    };
    for (const Case& c : cases) {
        boot_machine();
        lib_set_variant(c.variant);
        vmode_tell(c.mode);
        // The lower bound is moved down so that the negative positions lie within the driver's
        // range.
        drv().min_x = -100;
        drv().x = c.dx;
        drv().y = c.dy;
        int x = 0, y = 0;
        pd_read(&x, &y);
        EXPECT_EQ(x, c.x) << c.mode;
        EXPECT_EQ(y, c.y) << c.mode;
    }
}

TEST_F(MouseTest, WithoutADriver) {
    drv().installed = false;
    EXPECT_EQ(pd_init(), -1);
    EXPECT_EQ(Mouse_Installed, 0);
    int x = 5, y = 5;
    // Without a driver the outputs are still written: the 5s become 0, so callers never go on with
    // stale coordinates.
    EXPECT_EQ(pd_read(&x, &y), 0);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
    EXPECT_EQ(mouse_dump_coords(), -1);
    EXPECT_EQ(pc::machine().rec.console, "");
    get_point(&x, &y); // returns at once
    pd_pause();
    EXPECT_EQ(mouse_check(), -1);
    pd_show();
    // A show without a driver must not count, or the counter would say that a cursor is visible.
    EXPECT_EQ(Mouse_Counter, -1);
}

// The button count the driver's reset answers decides presence; FFFFh is the
// usual two-button mouse.
TEST_F(MouseTest, PresenceByResetButtonCount) {
    // Each row holds the driver's answer, then the results of pd_init and mouse_check. Two buttons
    // or more count as a mouse. With one button pd_init refuses, but mouse_check still tells the
    // 1. 0x8000 is read as a signed number, -32768, and so counts as absent.
    const std::tuple<uint16_t, int, int> cases[] = {
        {2, 1, 2}, {3, 1, 3}, {0xFFFF, 1, 2}, {1, -1, 1}, {0, -1, -1}, {0x8000, -1, -32768},
    };
    for (auto [answer, init, check] : cases) {
        boot_machine();
        drv().reset_buttons = answer;
        EXPECT_EQ(pd_init(), init) << answer;
        EXPECT_EQ(Mouse_Installed, init == 1 ? 1 : 0) << answer;
        EXPECT_EQ(MOUSE_ON, init == 1 ? 1 : 0) << answer;
        EXPECT_EQ(mouse_check(), check) << answer;
    }
}

TEST_F(MouseTest, BoundsByMode) {
    // The rows give the mode, then both x bounds, then both y bounds. The x range is the same for
    // all four modes; modes 2 and 3 start y at 1.
    const std::tuple<int, int, int, int, int> cases[] = {
        {2, 0, 638, 1, 348}, {3, 0, 638, 1, 479}, {0, 0, 638, 0, 198}, {4, 0, 638, 0, 198}};
    for (auto [mode, x1, x2, y1, y2] : cases) {
        boot_machine();
        vmode_tell(mode);
        reset_mouse_bounds();
        EXPECT_EQ(drv().min_x, x1);
        EXPECT_EQ(drv().max_x, x2);
        EXPECT_EQ(drv().min_y, y1);
        EXPECT_EQ(drv().max_y, y2) << mode;
    }
}

TEST_F(MouseTest, StatusAndBox) {
    pd_init();
    vmode_tell(3);
    drv().x = 20;
    drv().y = 20;
    drv().buttons = 2;
    mouse_struct m{};
    EXPECT_EQ(get_mouse_status(&m), 1);
    EXPECT_EQ(m.left_button, 0);
    // The button fields keep the driver's bit, so the right button reads 2 when pressed, while
    // any_button is a plain 0 or 1.
    EXPECT_EQ(m.right_button, 2);
    EXPECT_EQ(m.any_button, 1);
    // The box is given by two corners, and both edges belong to it: 20 is inside and 21 is
    // outside.
    EXPECT_EQ(mouse_in_box(10, 10, 20, 20, &m), 1);
    m.x = 21;
    EXPECT_EQ(mouse_in_box(10, 10, 20, 20, &m), 0);
    mouse_struct old = m;
    old.any_button = 0;
    m.any_button = 0;
    // Same place and no button is no activity, although the mouse is outside the box; a change of
    // y alone is enough.
    EXPECT_EQ(mouse_active(&m, &old), 0);
    m.y = 3;
    EXPECT_EQ(mouse_active(&m, &old), 1);
}

TEST_F(MouseTest, PositionIsSentScaled) {
    pd_init();
    vmode_tell(0);
    // The bounds come first so that the target, 10 x 8 = 80 and 5 x 8 = 40, lies within the range
    // of this mode.
    reset_mouse_bounds();
    pd_pos(10, 5);
    EXPECT_EQ(drv().x, 80);
    EXPECT_EQ(drv().y, 40);
}

// Press and release information: unscaled positions, counts since the last call.
TEST_F(MouseTest, PressAndReleaseInfo) {
    ASSERT_EQ(pd_init(), 1);
    vmode_tell(0);
    drv().x = 120;
    drv().y = 64;
    pc::mouse_button(pc::machine(), 1, true);
    drv().x = 200;
    pc::mouse_button(pc::machine(), 1, false);
    pc::mouse_button(pc::machine(), 1, true);
    int state = -1, x = -1, y = -1;
    // The button went down twice, at x 120 and at x 200, and the position of the last press is
    // given. State 2 is the bit of button 1, which is still held.
    EXPECT_EQ(pd_press_info(1, &state, &x, &y), 2);
    EXPECT_EQ(state, 2);
    // Mode 0 would scale this to 200 / 8 = 25 in pd_read; here the driver's value passes through.
    EXPECT_EQ(x, 200);
    EXPECT_EQ(y, 64);
    EXPECT_EQ(pd_press_info(1, &state, &x, &y), 0);
    // Reading the presses cleared their count but not that of the releases, which are kept apart.
    EXPECT_EQ(pd_release_info(1, &state, &x, &y), 1);
    EXPECT_EQ(x, 200);
    EXPECT_EQ(pd_release_info(0, nullptr, nullptr, nullptr), 0);
}

} // namespace
