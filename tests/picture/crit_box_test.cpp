// The critical-error box over the showroom's 320x200x256 screens of the demo
// disk: with the palette of each of their pictures in the DAC, every line of
// the box reads at a contrast ratio of at least 4.5:1 against its fill, and
// the screen under it comes back.
#include <unistd.h>

#include <string>
#include <vector>

#include "clip13.h"
#include "crit_box_view.h"
#include "glibfile.h"
#include "liberrno.h"
#include "pc/machine.h"
#include "pc/pc.h"
#include "picture_support.h"
#include "variant.h"
#include "vidlib.h"
#include "vmode.h"

namespace pictest {
namespace {

std::vector<uint8_t> screen256() {
    std::vector<uint8_t> s;
    for (long off = 0; off < 64000; ++off)
        s.push_back(pc::peekb(0xA000, static_cast<uint16_t>(off)));
    return s;
}

TEST(PictureCritBox, ReadsClearlyOnThePaletteOfEveryShowroomScreen) {
    const fs::path old = fs::current_path();
    ASSERT_EQ(::chdir(DEMO_DISK), 0) << DEMO_DISK;
    // The intro and drive background, the list and main-menu pictures, the
    // colour screen's panels and a model line's car pictures (paint ramps).
    for (const char* name :
         {"vakobg.ecp", "basegry.ecl", "bottom.ecl", "tintora.ecl", "glimor-b.ecl", "COLORBCK.ECL",
          "tTESS.ecl", "bTESS.ecl", "bTESSs.ecl"}) {
        SCOPED_TRACE(name);
        pc::Config c;
        c.exit_throws = true;
        c.echo_console = false;
        c.shot_dir = ::testing::TempDir();
        c.script_text = "shot crit-box-showroom\nkey esc\n";
        pc::boot(c);
        lib_set_variant(LibVariant::picture);
        videoid();
        liberrno_settings(1, 0);
        bios_mode_set(0x13);
        vmode_tell(4);
        ASSERT_NE(init_glibfile("vakoglim.glb"), -1);
        ecp256_head_type* clip = load_clip13(name);
        ASSERT_NE(clip, nullptr);
        clip_palette_to_table(clip, palette_table);
        upload_palette(palette_table);
        show_clip13_plain(clip);
        const std::vector<uint8_t> before = screen256();
        EXPECT_EQ(crit_view::run_box(), 0);
        const std::vector<std::string> faults = crit_view::graphics_faults(crit_view::view());
        EXPECT_TRUE(faults.empty()) << ::testing::PrintToString(faults);
        EXPECT_TRUE(screen256() == before) << "the screen under the box is not put back";
        free_clip13(clip);
        close_glibfile();
    }
    fs::current_path(old);
}

} // namespace
} // namespace pictest
