// The individual options screen run in this process on a copy of the fixture
// disk: the keys of a script check items, and the run ends when the script is
// used up while the screen waits, leaving its lines, prices and total to read.
//
// Line 0's second model, package 221A: items 0 2.0L engine (inc), 1 2.5L V6
// (650), 2 manual (n/a), 3 automatic (n/c), 4 keyless entry (215; lowers the
// alarm by 50), ..., 14 alarm (185), ..., 24 radio delete (-95).
// Line 0's fourth model, package 222A: item 0 2.0L engine (a credit, -390),
// ..., 18 bodyside mouldings (65), the last item.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>

#include "driver.h"
#include "e2e_support.h"
#include "ind_opt.h"
#include "model.h"
#include "mouse.h"
#include "pc/machine.h"
#include "pc/pc.h"
#include "quoved.h"
#include "variant.h"
#include "vgastart.h"
#include "vmode.h"

namespace {

namespace fs = std::filesystem;
using pricing_test::Image;
using pricing_test::load_png;

const fs::path& disk() {
    static const fs::path d = [] {
        const fs::path dir =
            fs::temp_directory_path() / ("pricing_indopt_" + std::to_string(::getpid()));
        fs::create_directories(dir / "shots");
        for (const auto& e : fs::directory_iterator(fs::path(PRICING_FIXTURE)))
            if (e.is_regular_file())
                fs::copy_file(e.path(), dir / e.path().filename(),
                              fs::copy_options::overwrite_existing);
        return dir;
    }();
    return d;
}

struct Cleanup {
    ~Cleanup() {
        std::error_code ec;
        fs::remove_all(fs::temp_directory_path() / ("pricing_indopt_" + std::to_string(::getpid())),
                       ec);
    }
} cleanup;

std::string shot_path(const std::string& name) {
    return (disk() / "shots" / (name + ".png")).string();
}

// Runs the individual options of package `pep` of line 0's model `model`
// with the script until the script is used up.
void run_ind_opt(int model, int pep, const std::string& script) {
    const fs::path old = fs::current_path();
    fs::current_path(disk());
    pc::Config c;
    c.exit_throws = true;
    c.echo_console = false;
    c.shot_dir = (disk() / "shots").string();
    c.script_settle_us = 3000000;
    c.script_text = "wait 6000\n" + script;
    pc::boot(c);
    int ended = -1;
    try {
        lib_set_variant(LibVariant::pricing);
        VDBSetVariant(VdbVariant::pricing);
        VDBInitVakoDb(0);
        vga_startup("quovantd.glb");
        vmode(3);
        pd_init();
        open_fonts_and_resources();
        num_modline = get_num_model_line_records();
        model_line_names = get_model_line_strs();
        MODEL_LINE = 0;
        get_model_text();
        MODEL = model;
        package_update();
        CURRENT_PEP = pep;
        ind_opt(0);
    } catch (const pc::ProgramExit& e) {
        ended = e.code;
    }
    EXPECT_EQ(ended, 86) << "the run should end while the screen waits for a key";
    close_fonts_and_resources();
    kill_char_array(&model_line_names, num_modline);
    VDBDeInitVakoDb();
    fs::current_path(old);
}

// From wherever the focus was left, onto the list; then each key once the
// screen has drawn again.
const std::string kToList = "key up\nkey right\nkey up\nkey tab\nkey tab\n";
std::string keys(const char* key, int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s += std::string("key ") + key + "\nwait 3000\n";
    return s;
}

// The price word at the end of item i's first line.
std::string price_word_of(int i) {
    const std::string& line = wrapped.at(static_cast<size_t>(begins.at(static_cast<size_t>(i))));
    const size_t at = line.rfind("\\x530\\");
    return at == std::string::npos ? "" : line.substr(at + 6);
}

struct CheckCase {
    const char* name;
    int model, pep;
    std::string script;
    double total;                                         // the total shown and committed at OK
    std::vector<std::pair<int, std::string>> price_words; // item, its price word in the list
};

const CheckCase check_cases[] = {
    // Keyless entry lowers the alarm's price: the list shows the price that
    // counts, as the total does.
    {"price change",
     1,
     1,
     kToList + keys("down", 4) + "key enter\n",
     215,
     {{4, "215   "}, {14, "135   "}}},
    {"price change undone",
     1,
     1,
     kToList + keys("down", 4) + "key enter\nkey enter\n",
     0,
     {{14, "185   "}}},
    // The first item and the last: a credit and a price.
    {"first and last item",
     3,
     2,
     kToList + "key enter\n" + keys("down", 18) + "key enter\n",
     -325,
     {{0, "-$390 "}, {18, "65    "}}},
};

TEST(PricingIndividualOptions, ChecksShowTheirPricesAndTotal) {
    for (const CheckCase& c : check_cases) {
        run_ind_opt(c.model, c.pep, c.script);
        EXPECT_EQ(total_add, c.total) << c.name;
        for (const auto& [item, word] : c.price_words)
            EXPECT_EQ(price_word_of(item), word) << c.name << ", item " << item;
    }
}

// The pixels of a rectangle of a shot.
std::vector<uint8_t> crop(const Image& img, int x, int y, int w, int h) {
    std::vector<uint8_t> out;
    for (int row = y; row < y + h; ++row)
        for (int col = x; col < x + w; ++col)
            for (int k = 0; k < 3; ++k)
                out.push_back(img.rgb[static_cast<size_t>((row * img.width + col) * 3 + k)]);
    return out;
}

// The panel behind the total is there from the start, as after a check; an
// item drawn plain again by the highlight keeps to the rows of the window.
TEST(PricingIndividualOptions, PanelAndRowsStayPut) {
    run_ind_opt(1, 1,
                kToList + "shot entry\nkey enter\nwait 3000\nkey enter\nwait 3000\nshot checked\n" +
                    "key down\nwait 3000\nshot moved\n");
    const auto entry = load_png(shot_path("entry"));
    const auto checked = load_png(shot_path("checked"));
    const auto moved = load_png(shot_path("moved"));
    ASSERT_TRUE(entry && checked && moved);
    // The panel left of the total (the label and the dollar sign included).
    EXPECT_EQ(crop(*entry, 8, 376, 520, 40), crop(*checked, 8, 376, 520, 40));
    // Item 0 drawn plain by the highlight's move, item 2 by the window: the
    // check boxes of both unchecked and at the same place in their rows (the
    // rows below the first, which the bar of item 1 may reach, and above the
    // last, which it covers for item 2).
    const int pitch = 17;
    const int row0 = 55 + begins.at(0) * pitch, row2 = 55 + begins.at(2) * pitch;
    EXPECT_EQ(crop(*moved, 17, row0, 28, pitch - 2), crop(*moved, 17, row2, 28, pitch - 2));
}

} // namespace
