// The critical-error box: in graphics mode it saves the screen under it and
// puts it back when the user answers; every form reads clearly.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "crit_box_view.h"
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

namespace {

// Every pixel of the 320x200x256 screen.
std::vector<uint8_t> screen256() {
    std::vector<uint8_t> s;
    for (long off = 0; off < 64000; ++off)
        s.push_back(pc::peekb(kVideoSeg, static_cast<uint16_t>(off)));
    return s;
}

// The text mode of power-on, in which a program starts up.
void boot_startup_text(const std::string& script) {
    boot_plain(script);
    VideoCard1 = VC_VGA;
    vmode_tell(0);
}

// The text mode the library sets.
void boot_text(const std::string& script) {
    boot_plain(script);
    VideoCard1 = VC_VGA;
    vmode_tell(-1);
    vmode(0);
}

void boot_256(const std::string& script) {
    boot_plain(script);
    VideoCard1 = VC_VGA;
    lib_set_variant(LibVariant::picture);
    vmode_tell(-1);
    vmode(4);
}

} // namespace

// The box in each form, on the adapter's own palette of the mode: each of its
// lines drawn whole on the screen over the box's own fill, and its text at a
// contrast ratio of at least 4.5:1; the screen under it comes back.
TEST(GfxCritBox, EveryFormReadsClearlyAndPutsTheScreenBack) {
    const struct {
        const char* form;
        void (*boot)(const std::string&);
        bool text;
    } cases[] = {
        {"start-up-text", boot_startup_text, true},
        {"text", boot_text, true},
        {"640x480x16", [](const std::string& s) { boot_mode3(s); }, false},
        {"320x200x256", boot_256, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.form);
        c.boot(std::string("shot crit-box-") + c.form + "\nkey esc\n");
        install_ega_handlers();
        const bool planar = pc::machine().vga.geom.kind == pc::ScanKind::planar16;
        if (planar)
            for (unsigned y = 0; y < 480; y += 2) set_box(0, y, 80, 1, (y / 2) & 15);
        if (!c.text && !planar)
            for (long off = 0; off < 64000; ++off)
                pc::pokeb(kVideoSeg, static_cast<uint16_t>(off), static_cast<uint8_t>(off % 251));
        const uint64_t planes_before = planar ? planes_hash(0, 480) : 0;
        const std::vector<uint8_t> before256 =
            c.text || planar ? std::vector<uint8_t>{} : screen256();
        EXPECT_EQ(crit_view::run_box(), 0);
        const crit_view::box_view& v = crit_view::view();
        const std::vector<std::string> faults =
            c.text ? crit_view::text_faults(v) : crit_view::graphics_faults(v);
        EXPECT_TRUE(faults.empty()) << ::testing::PrintToString(faults);
        if (planar) {
            EXPECT_EQ(planes_hash(0, 480), planes_before);
        }
        if (!c.text && !planar) {
            EXPECT_TRUE(screen256() == before256) << "the screen under the box is not put back";
        }
        err_buf = ecp_kill(err_buf);
        lib_set_variant(LibVariant::pricing);
    }
}
