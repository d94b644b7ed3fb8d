// The model screen from the outside: focus frames of its two lists as Tab
// moves the focus, and the model list following the model-line cursor.
#include <gtest/gtest.h>

#include "e2e_support.h"

using pricing_test::Disk;
using pricing_test::load_png;

namespace {

// The focus rectangle's colour (9, light blue) at a point of its top edge.
bool frame_on(const pricing_test::Image& f, int x, int y) {
    const size_t i = static_cast<size_t>((y * f.width + x) * 3);
    return f.rgb[i] < 120 && f.rgb[i + 2] > 200;
}

TEST(PricingModel, TabMovesTheFocusFramesBetweenTheLists) {
    // Fresh program: the focus starts on OK; Tab runs OK, Cancel, upper list,
    // lower list, OK.
    const struct {
        const char* shot;
        bool upper, lower;
    } steps[] = {{"ok", false, false},   {"cancel", false, false}, {"upper", true, false},
                 {"lower", false, true}, {"ok2", false, false},    {"back", false, true}};
    Disk d;
    d.start("move 5 470\nkey alt+m\nshot ok\nkey tab\nshot cancel\nkey tab\nshot upper\n"
            "key tab\nshot lower\nkey tab\nshot ok2\nkey shift+tab\nshot back\n");
    EXPECT_EQ(d.exit_code, 86) << d.records;
    for (const auto& s : steps) {
        SCOPED_TRACE(s.shot);
        const auto img = load_png(d.shot(s.shot));
        ASSERT_TRUE(img);
        // Top edges: frame(151, 171, ...) at y 175, frame(153, 323, ...) at y 327.
        EXPECT_EQ(frame_on(*img, 300, 175), s.upper);
        EXPECT_EQ(frame_on(*img, 300, 327), s.lower);
    }
}

TEST(PricingModel, AnotherLineStartsAtItsFirstModel) {
    // Line 0's third model chosen, then the cursor to line 2 and back to 0:
    // the model is line 0's first again, as after a fresh choice of line 0.
    Disk moved;
    moved.start("move 5 470\n" + pricing_test::to_line0() +
                "key alt+m\nclick 300 370\nkey tab\nkey tab\nkey tab\nkey down\nkey down\n"
                "key up\nkey up\nmove 5 470\nkey alt+o\nshot menu\n");
    Disk third;
    third.start("move 5 470\n" + pricing_test::to_line0() +
                "key alt+m\nclick 300 370\nmove 5 470\nkey alt+o\nshot menu\n");
    Disk first;
    first.start("move 5 470\n" + pricing_test::to_line0() + "shot menu\n");
    const auto a = load_png(moved.shot("menu"));
    const auto b = load_png(third.shot("menu"));
    const auto c = load_png(first.shot("menu"));
    ASSERT_TRUE(a && b && c);
    EXPECT_FALSE(*b == *c) << "the click did not choose the third model";
    // The main menu's focus may differ; compare the vehicle and summary rows.
    auto rows = [](const pricing_test::Image& i) {
        return std::vector<uint8_t>(i.rgb.begin() + 150 * i.width * 3,
                                    i.rgb.begin() + 420 * i.width * 3);
    };
    EXPECT_EQ(rows(*a), rows(*c));
}

} // namespace
