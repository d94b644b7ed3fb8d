// The critical-error box in graphics mode saves the screen under it and puts
// it back when the user answers.
#include <gtest/gtest.h>

#include "egacrit.h"
#include "gfx_test_util.h"

using namespace gfx_test;

TEST(GfxCritBox, GraphicsScreenUnderTheBoxIsSavedAndRestored) {
    const struct {
        const char* script;
        int result;
    } cases[] = {{"key a\nkey space\n", 1}, {"key esc\n", 0}};
    for (const auto& c : cases) {
        boot_mode3(c.script);
        err_buf = nullptr;
        install_ega_handlers();
        ASSERT_NE(err_buf, nullptr);
        EXPECT_EQ(err_buf->x, 184);
        EXPECT_EQ(err_buf->bwidth, 28);
        for (unsigned y = 0; y < 480; y += 2) set_box(0, y, 80, 1, (y / 2) & 15);
        // The save area reaches the last pixel row of the box's last text
        // line (text row 15 ends at row 255), so the whole screen comes back.
        EXPECT_EQ(err_buf->y, 98);
        EXPECT_EQ(err_buf->height, 256 - 98);
        const uint64_t before = planes_hash(0, 480);
        disk_error_flag = 0;
        EXPECT_EQ(criterr_handler(2, 0x0000, 0, 0), c.result);
        EXPECT_EQ(planes_hash(0, 480), before);
        expect_gc_defaults("critical-error box");
        // What the box covered is in the save area, its last rows included.
        for (const unsigned row : {5u, 139u, 140u, 157u})
            for (int p = 0; p < 4; ++p)
                EXPECT_EQ(err_buf->data[p][row * 28 + 3], plane_byte(p, (98 + row) * 80 + 23 + 3))
                    << "row " << row << " plane " << p;
        err_buf = ecp_kill(err_buf);
    }
}
