// The critical-error box over the 16-colour screens of the demo disk: with the
// palette of the pricing program's pictures, and with that of the
// questionnaire's wheel picture (where the letter is printed), every line of
// the box reads at a contrast ratio of at least 4.5:1 against its fill.
#include <gtest/gtest.h>

#include <unistd.h>

#include <string>
#include <vector>

#include "crit_box_view.h"
#include "ecp_func.h"
#include "libbase_fixture.h"
#include "palette.h"
#include "vgastart.h"
#include "vmode.h"

namespace {

TEST(DemoDiskCritBox, ReadsClearlyOnThePaletteOfThe16ColourScreens) {
    const struct {
        const char* screens;
        const char* picture; // whose palette the screens show
    } cases[] = {{"pricing", "bb1.ecl"}, {"questionnaire", "wheelbx.ecp"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.screens);
        ASSERT_EQ(::chdir(DEMO_DISK), 0) << DEMO_DISK;
        pc::Config config;
        config.script_text = std::string("shot crit-box-") + c.screens + "\nkey esc\n";
        boot_machine(config);
        vga_startup("quovantd.glb");
        vmode(3);
        ecp_head_type* clip = ecp_load(c.picture);
        ASSERT_NE(clip, nullptr);
        pal_from_clip(clip, _DST);
        do_pal(_DST);
        ecp_disp(clip);
        EXPECT_EQ(crit_view::run_box(), 0);
        const std::vector<std::string> faults = crit_view::graphics_faults(crit_view::view());
        EXPECT_TRUE(faults.empty()) << ::testing::PrintToString(faults);
        ecp_kill(clip);
        vmode(0);
    }
}

} // namespace
