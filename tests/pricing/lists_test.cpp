// The list positions of the packages and individual options screens, run in
// this process on a generated database (one model with six packages of 50
// standard and 50 optional items, several hundred contents rows): the keys of
// a script move the lists, and the run ends when the script is used up while
// the screen waits, leaving the screen's state to be read.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "drawlog.h"
#include "driver.h"
#include "ind_opt.h"
#include "model.h"
#include "mouse.h"
#include "options.h"
#include "pc/machine.h"
#include "pc/pc.h"
#include "quoved.h"
#include "screen.h"
#include "state_run.h"
#include "variant.h"
#include "vgastart.h"
#include "vmode.h"

namespace {

namespace fs = std::filesystem;

// The generated tables beside the fixture disk's pictures, fonts and resource
// file, written once for the test program.
const fs::path& disk() {
    static const fs::path d = [] {
        const fs::path dir =
            fs::temp_directory_path() / ("pricing_lists_" + std::to_string(::getpid()));
        fs::create_directories(dir);
        const std::string cmd = std::string("\"") + GEN_LARGE_DB_PATH + "\" \"" + DEMO_DB_TEXTS +
                                "\" \"" + dir.string() + "\" 1 1 > /dev/null";
        EXPECT_EQ(std::system(cmd.c_str()), 0) << cmd;
        for (const auto& e : fs::directory_iterator(fs::path(PRICING_FIXTURE))) {
            const std::string ext = e.path().extension().string();
            if (ext == ".DBF" || ext == ".CDX" || ext == ".FPT") continue;
            fs::copy_file(e.path(), dir / e.path().filename(),
                          fs::copy_options::overwrite_existing);
        }
        return dir;
    }();
    return d;
}

struct Cleanup {
    ~Cleanup() {
        std::error_code ec;
        fs::remove_all(fs::temp_directory_path() / ("pricing_lists_" + std::to_string(::getpid())),
                       ec);
    }
} cleanup;

// Starts the program's state on the generated model and runs `screen` with
// the script until the script is used up.
template <class F>
void run_screen(const std::string& script, F screen) {
    pricing_test::run_on_program_state(disk(), ::testing::TempDir(), 0, script, screen);
}

// Keys each typed once the list has been drawn again (a key during the
// drawing would cut its picture's effect short and be taken by it).
std::string keys(const char* key, int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s += std::string("key ") + key + "\nwait 6000\n";
    return s;
}

// The screens keep their focus between visits; these keys put it on PgUp,
// and on the individual options' list, from wherever it was.
const std::string kToPgUp = "key pgup\nwait 6000\n";
const std::string kToList = "key up\nkey right\nkey up\nkey tab\nkey tab\n";

// Pages of 15 rows move by 14; the last page is the first whose bottom row
// reaches the last row, and the first page stays at 0.
int paged_top(int downs, int ups, int last) {
    int top = 0;
    for (int i = 0; i < downs; ++i)
        if (top + 14 < last) top += 14;
    for (int i = 0; i < ups; ++i)
        if (top != 0) top = top - 15 < 0 ? 0 : top - 14;
    return top;
}

struct PageCase {
    int downs, ups;
};

TEST(PricingLists, PackageContentsPageByFourteenRows) {
    for (const PageCase c : {PageCase{1, 0}, PageCase{2, 0}, PageCase{40, 0}, PageCase{40, 1},
                             PageCase{40, 40}, PageCase{0, 3}}) {
        run_screen(kToPgUp + keys("alt+d", c.downs) + keys("alt+u", c.ups), [] { options(0); });
        ASSERT_GT(options_last, 15 * 14) << "the model should have many contents rows";
        EXPECT_EQ(options_top, paged_top(c.downs, c.ups, options_last))
            << c.downs << " down, " << c.ups << " up";
    }
}

// Six packages: the focus cycles through the four commands and all six labels.
TEST(PricingLists, SixPackagesAreAllReached) {
    run_screen(kToPgUp + keys("right", 9), [] { options(0); });
    EXPECT_EQ(CURRENT_PEP, 5);
    run_screen(kToPgUp + keys("right", 8), [] { options(0); });
    EXPECT_EQ(CURRENT_PEP, 4);
    run_screen(kToPgUp + "key left\n", [] { options(0); });
    EXPECT_EQ(CURRENT_PEP, 5);
}

// Six packages: every label and price is drawn whole inside the screen, and
// a click on the sixth label chooses the sixth package.
TEST(PricingLists, SixPackagesAreAllOnTheScreen) {
    std::vector<std::string> names, prices;
    run_screen(kToPgUp + "click 600 31\nwait 6000\n", [&] {
        for (int p = 0; p < num_pep; ++p) {
            names.emplace_back(pep_names[p]);
            std::string t = price_to_buf(static_cast<float>(pep_price[p]), 1, 1);
            t.erase(t.find_last_not_of(' ') + 1);
            t.erase(0, t.find_first_not_of(' '));
            prices.push_back(t);
        }
        drawlog_enable(true);
        options(0);
    });
    EXPECT_EQ(CURRENT_PEP, 5);
    ASSERT_EQ(names.size(), 6u);
    const draw_record& rec = drawlog_get();
    const auto drawn_whole = [&](const std::string& text, int y0, int y1) {
        for (const draw_text_run& t : rec.texts)
            if (t.text == text && t.ink.y0 >= y0 && t.ink.y1 <= y1 && t.ink.x0 >= 0 &&
                t.ink.x1 <= 640)
                return true;
        return false;
    };
    for (size_t p = 0; p < names.size(); ++p) {
        EXPECT_TRUE(drawn_whole(names[p], 18, 56)) << "label of package " << p;
        EXPECT_TRUE(drawn_whole(prices[p], 348, 366)) << "price of package " << p;
    }
    drawlog_enable(false);
}

// The highlight of the individual options walks item by item; the window
// scrolls by one item when the highlight leaves it and stops at both ends.
TEST(PricingLists, IndividualOptionsScrollItemByItem) {
    for (const PageCase c :
         {PageCase{5, 0}, PageCase{30, 0}, PageCase{200, 0}, PageCase{30, 10}, PageCase{30, 40}}) {
        run_screen(kToList + keys("down", c.downs) + keys("up", c.ups), [] { ind_opt(0); });
        ASSERT_GT(ind_items, 40);
        int want = std::min(c.downs, ind_items - 1);
        want = std::max(0, want - c.ups);
        EXPECT_EQ(ind_current, want) << c.downs << " down, " << c.ups << " up";
        EXPECT_LE(ind_top, ind_current);
        EXPECT_LE(ind_current, ind_last_shown);
        int rows = 0;
        for (int i = ind_top; i <= ind_last_shown; ++i) rows += lengths[static_cast<size_t>(i)];
        EXPECT_LE(rows, ind_rows);
    }
}

} // namespace
