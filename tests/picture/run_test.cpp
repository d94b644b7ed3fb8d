// Whole runs of VAKOGLIM: command line, quit keys, memory notice, hand-over,
// the vehicle list, the colour screen, the profile page and the help.
#include "picture_support.h"

namespace pictest {
namespace {

constexpr int kScriptEnd = 86;

TEST(PictureRun, MainMenuShowsTheLineOfTheOption) {
    DiskRun r;
    r.database({});
    EXPECT_EQ(r.run({"-c5"}, "shot menu\n"), kScriptEnd) << r.output();
    EXPECT_EQ(shown_line(r.screenshot("menu")), 5);
}

} // namespace
} // namespace pictest
