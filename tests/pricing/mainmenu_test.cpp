// The main menu and the model screen from the outside: the golden main menu
// on the demo disk, the financing inputs after a model change, the model
// screen on a line without models.
#include <gtest/gtest.h>

#include <map>

#include "e2e_support.h"

using pricing_test::Disk;
using pricing_test::Image;
using pricing_test::load_png;
using pricing_test::to_line0;

namespace {}

namespace pricing_test {
void PrintTo(const Image& i, std::ostream* os) {
    *os << i.width << "x" << i.height << " image";
}
} // namespace pricing_test

namespace {

// The summary of the main menu: vehicle name, prices and payments.
Image summary_area(const Image& img) {
    Image out;
    out.width = 460;
    out.height = 260;
    for (int y = 150; y < 150 + out.height; ++y)
        for (int x = 170; x < 170 + out.width; ++x)
            for (int c = 0; c < 3; ++c)
                out.rgb.push_back(img.rgb[static_cast<size_t>((y * img.width + x) * 3 + c)]);
    return out;
}

std::optional<Image> summary_of(const Disk& d, const std::string& shot) {
    auto img = load_png(d.shot(shot));
    if (!img || img->width != 640 || img->height != 480) return std::nullopt;
    return summary_area(*img);
}

// The mouse pointer out of the summary.
const std::string kPointerAway = "move 5 470\n";

// Packages, individual options of package 0, its second and fifth options
// checked (priced items of the fixture), OK.
const std::string kCheckAnOption = "key alt+o\nkey alt+i\nkey tab\nkey tab\nkey down\nkey "
                                   "enter\nkey down\nkey down\nkey down\nkey enter\n"
                                   "key alt+o\n";
// The model screen, a click on the third model line, OK.
const std::string kChangeToLine2 = "key alt+m\nclick 300 220\nmove 5 470\nkey alt+o\n";
// The model screen, then Cancel.
const std::string kModelCancel = "key alt+m\nclick 300 220\nmove 5 470\nkey esc\n";

TEST(PricingMainMenu, ModelChangeResetsTheFinancingCancelAndUnchangedOkKeepIt) {
    Disk fresh;
    fresh.start(kPointerAway + to_line0() + "shot line0\n" + kChangeToLine2 + "shot line2\n");
    Disk changed;
    changed.start(kPointerAway + to_line0() + kCheckAnOption + "shot options\n" + kChangeToLine2 +
                  "shot line2\n");
    Disk cancelled;
    cancelled.start(kPointerAway + to_line0() + kCheckAnOption + "shot options\n" + kModelCancel +
                    "shot back\n");
    Disk unchanged;
    unchanged.start(kPointerAway + to_line0() + kCheckAnOption + "shot options\n" +
                    "key alt+m\nkey alt+o\nshot back\n");
    for (const Disk* d : {&fresh, &changed, &cancelled, &unchanged}) EXPECT_EQ(d->exit_code, 86);
    const auto line0 = summary_of(fresh, "line0");
    const auto line2 = summary_of(fresh, "line2");
    const auto with_options = summary_of(changed, "options");
    const auto after_change = summary_of(changed, "line2");
    const auto with_options2 = summary_of(cancelled, "options");
    const auto after_cancel = summary_of(cancelled, "back");
    ASSERT_TRUE(line0 && line2 && with_options && after_change && with_options2 && after_cancel);
    EXPECT_NE(*with_options, *line0) << "the checked option did not reach the summary";
    EXPECT_NE(*line2, *line0) << "the click did not change the model line";
    EXPECT_EQ(*after_change, *line2) << "the options total survived the model change";
    EXPECT_EQ(*after_cancel, *with_options2) << "Cancel changed the configuration";
    const auto with_options3 = summary_of(unchanged, "options");
    const auto after_ok = summary_of(unchanged, "back");
    ASSERT_TRUE(with_options3 && after_ok);
    EXPECT_EQ(*after_ok, *with_options3) << "OK without a change reset the configuration";
}

TEST(PricingMainMenu, OkOnALineWithoutModelsKeepsTheVehicle) {
    // Line 1 of the fixture has no models: its list stays empty and OK cancels.
    Disk d;
    d.start(kPointerAway + to_line0() +
            "shot line0\nkey alt+m\nclick 300 203\nmove 5 470\nshot nomodels\nkey alt+o\n"
            "shot after\n");
    EXPECT_EQ(d.exit_code, 86);
    const auto before = summary_of(d, "line0");
    const auto after = summary_of(d, "after");
    ASSERT_TRUE(before && after);
    EXPECT_EQ(*after, *before);
    // The model list window is empty: no highlight bar (colour 14) in it.
    const auto img = load_png(d.shot("nomodels"));
    ASSERT_TRUE(img);
    const auto& f = *img;
    int yellow = 0;
    for (int y = 325; y < 415; ++y)
        for (int x = 160; x < 570; ++x) {
            const size_t i = static_cast<size_t>((y * f.width + x) * 3);
            if (f.rgb[i] > 200 && f.rgb[i + 1] > 200 && f.rgb[i + 2] < 100) ++yellow;
        }
    EXPECT_EQ(yellow, 0);
}

// Pixels of the summary's yellow (colour 14) in a rectangle of a shot.
int yellow_pixels(const Image& f, int x0, int y0, int x1, int y1) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            const size_t i = static_cast<size_t>((y * f.width + x) * 3);
            if (f.rgb[i] > 200 && f.rgb[i + 1] > 200 && f.rgb[i + 2] < 100) ++n;
        }
    return n;
}

TEST(PricingMainMenu, ModelWithoutPackagesShowsNoPackage) {
    // The second model of line 3 of the fixture has no packages.
    Disk d;
    d.start(kPointerAway + to_line0() + "shot before\nkey alt+m\nclick 300 236\nclick 300 356\n" +
                kPointerAway + "key alt+o\nshot after\nkey alt+o\nshot packages\n",
            {}, {});
    EXPECT_EQ(d.exit_code, 86) << d.records;
    const auto before = load_png(d.shot("before"));
    const auto after = load_png(d.shot("after"));
    ASSERT_TRUE(before && after);
    // The package name at (470, 220); its price at (540, 220) shows "n/c".
    EXPECT_GT(yellow_pixels(*before, 465, 218, 520, 236), 0);
    EXPECT_EQ(yellow_pixels(*after, 465, 218, 520, 236), 0);
    EXPECT_GT(yellow_pixels(*after, 540, 218, 620, 236), 0);
    // The packages screen has nothing to show and returns to the menu.
    const auto packages = load_png(d.shot("packages"));
    ASSERT_TRUE(packages);
    EXPECT_TRUE(summary_area(*packages) == summary_area(*after));
}

// A rectangle of a shot, row by row.
std::vector<uint8_t> area(const Image& f, int x0, int y0, int x1, int y1) {
    std::vector<uint8_t> out;
    for (int y = y0; y < y1; ++y)
        out.insert(out.end(), f.rgb.begin() + (y * f.width + x0) * 3,
                   f.rgb.begin() + (y * f.width + x1) * 3);
    return out;
}

TEST(PricingMainMenu, FocusMovesAlongTheButtonLinks) {
    // The focus look of three buttons: Model (0), Lease/Buy (5), Main Menu (8).
    struct Button {
        int x0, y0, x1, y1;
    };
    const Button model_b{12, 108, 156, 150}, lease_b{12, 368, 156, 410}, exit_b{484, 432, 618, 470};
    Disk d;
    d.start(kPointerAway + "shot start\nkey shift+tab\nshot exit\nkey tab\nshot model\n"
                           "key left\nshot lease\nkey right\nshot model2\n");
    EXPECT_EQ(d.exit_code, 86);
    std::map<std::string, Image> shots;
    for (const char* n : {"start", "exit", "model", "lease", "model2"}) {
        auto img = load_png(d.shot(n));
        ASSERT_TRUE(img) << n;
        shots[n] = *img;
    }
    auto look = [&](const char* shot, const Button& b) {
        return area(shots[shot], b.x0, b.y0, b.x1, b.y1);
    };
    // Shift-Tab from Model goes to Main Menu, Tab wraps back to Model.
    EXPECT_NE(look("exit", model_b), look("start", model_b));
    EXPECT_NE(look("exit", exit_b), look("start", exit_b));
    EXPECT_EQ(look("model", model_b), look("start", model_b));
    EXPECT_EQ(look("model", exit_b), look("start", exit_b));
    // Left from Model goes to Lease/Buy, Right from there back to Model.
    EXPECT_NE(look("lease", lease_b), look("start", lease_b));
    EXPECT_NE(look("lease", model_b), look("start", model_b));
    EXPECT_EQ(look("model2", model_b), look("start", model_b));
    EXPECT_EQ(look("model2", lease_b), look("start", lease_b));
}

TEST(PricingMainMenu, GoldenMainMenuOnTheDemoDisk) {
    Disk d(PRICING_DEMO_DISK);
    d.start(kPointerAway + to_line0() + "shot menu\n");
    EXPECT_EQ(d.exit_code, 86);
    const auto shot = load_png(d.shot("menu"));
    ASSERT_TRUE(shot);
    const std::string golden_path = std::string(PRICING_GOLDEN_DIR) + "/mainmenu_demo.png";
    if (std::getenv("PRICING_UPDATE_GOLDEN")) {
        pricing_test::fs::copy(d.shot("menu"), golden_path,
                               pricing_test::fs::copy_options::overwrite_existing);
        GTEST_SKIP() << "golden written: " << golden_path;
    }
    const auto golden = load_png(golden_path);
    ASSERT_TRUE(golden) << golden_path;
    EXPECT_TRUE(*shot == *golden) << "differs from " << golden_path << " (new shot in "
                                  << d.shot("menu") << " with PRICING_KEEP=1)";
}

} // namespace
