// The packages and individual options screens run in this process on a copy
// of the fixture disk: the keys of a script move and check, and the run ends
// when the script is used up while the screen waits, leaving the screen's
// state and its draw record to read.
//
// Line 0's first model has three packages (210A, 211A, 212A), its second five.
// Line 0's second model, package 221A: items 0 2.0L engine (inc), 1 2.5L V6
// (650), 2 manual (n/a), 3 automatic (n/c), 4 keyless entry (215; lowers the
// alarm by 50), ..., 14 alarm (185), ..., 24 radio delete (-95).
// Line 0's fourth model, package 222A: item 0 2.0L engine (a credit, -390),
// ..., 18 bodyside moldings (65), the last item.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#include "drawlog.h"
#include "driver.h"
#include "e2e_support.h"
#include "ind_opt.h"
#include "model.h"
#include "mouse.h"
#include "options.h"
#include "pc/machine.h"
#include "pc/pc.h"
#include "quoved.h"
#include "state_run.h"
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

// What the last run left on the screen.
draw_record last_record;

// Runs `screen` on package `pep` of line 0's model `model` with the script
// until the script is used up, recording what it draws.
void run_screen(int model, int pep, const std::string& script,
                const std::function<void()>& screen) {
    pricing_test::run_on_program_state(disk(), (disk() / "shots").string(), model, script, [&] {
        CURRENT_PEP = pep;
        drawlog_enable(true);
        screen();
    });
    last_record = drawlog_get();
    drawlog_enable(false);
}

void run_ind_opt(int model, int pep, const std::string& script) {
    run_screen(model, pep, script, [] { ind_opt(0); });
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
        // The total drawn right after the panel's dollar sign, with no blank
        // between them ("$175" as one text), a credit's minus sign before it.
        std::string shown, sign;
        draw_box dollar{};
        for (const draw_text_run& t : last_record.texts) {
            if (t.cell.y0 != 384) continue;
            if (t.cell.x0 == 530) shown = t.text;
            if (t.text == "$") dollar = t.cell;
        }
        for (const draw_text_run& t : last_record.texts)
            if (t.cell.y0 == 384 && t.text == "-" && t.cell.x1 <= dollar.x0) sign = t.text;
        EXPECT_EQ(dollar.x1, 530) << c.name << ": the dollar sign's advance ends where the total "
                                  << "begins";
        const long whole = std::lround(std::fabs(c.total));
        // Thousands apart by a comma.
        const std::string digits = std::to_string(whole);
        const size_t head = whole >= 1000 ? digits.size() - 3 : digits.size();
        std::string want = digits.substr(0, head);
        if (head < digits.size()) want.append(1, ',').append(digits, head, std::string::npos);
        EXPECT_EQ(shown, want) << c.name;
        EXPECT_EQ(sign, c.total < 0 ? "-" : "") << c.name;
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

// The runs of the last record inside a box, by kind: the list's texts
// (colour 15), its marks ('x' and '-' in colour 14), the amounts below it.
std::vector<draw_text_run> runs(int y0, int y1, int colour,
                                const std::function<bool(const std::string&)>& want) {
    std::vector<draw_text_run> out;
    for (const draw_text_run& t : last_record.texts)
        if (t.ink.y0 >= y0 && t.ink.y1 <= y1 && t.colour == colour && want(t.text))
            out.push_back(t);
    std::sort(out.begin(), out.end(),
              [](const draw_text_run& a, const draw_text_run& b) { return a.ink.x0 < b.ink.x0; });
    return out;
}

bool is_mark(const std::string& t) {
    return t == "x" || t == "-";
}

int centre(const draw_box& b) {
    return (b.x0 + b.x1) / 2;
}

struct PackagesCase {
    const char* name;
    int model, packages;
    std::string script;
};

const PackagesCase packages_cases[] = {
    {"three packages", 0, 3, ""},
    {"three packages, second page", 0, 3, "key alt+d\n"},
    {"five packages", 1, 5, ""},
    {"five packages, second page", 1, 5, "key alt+d\n"},
};

// Each package's marks stand in the middle of its amounts; the items' texts
// end clear of the first column of marks; the marked label has a blank
// between its mark and its name.
TEST(PricingPackages, MarksAmountsAndTextsKeepToTheirColumns) {
    for (const PackagesCase& c : packages_cases) {
        SCOPED_TRACE(c.name);
        run_screen(c.model, 0, "key pgup\nwait 3000\n" + c.script, [] { options(0); });
        const auto marks = runs(78, 340, 14, is_mark);
        const auto texts = runs(78, 340, 15, [](const std::string& t) { return !t.empty(); });
        ASSERT_FALSE(marks.empty());
        ASSERT_FALSE(texts.empty());
        // Columns of marks, left to right: the distinct middles.
        std::vector<int> mark_centres;
        for (const draw_text_run& m : marks)
            if (mark_centres.empty() || centre(m.ink) - mark_centres.back() > 8)
                mark_centres.push_back(centre(m.ink));
        ASSERT_EQ(mark_centres.size(), static_cast<size_t>(c.packages));
        for (const draw_text_run& m : marks) {
            const auto near =
                std::min_element(mark_centres.begin(), mark_centres.end(), [&](int a, int b) {
                    return std::abs(a - centre(m.ink)) < std::abs(b - centre(m.ink));
                });
            EXPECT_LE(std::abs(*near - centre(m.ink)), 1) << "a mark out of its column";
        }
        // The widest of each column's three amounts (right of the labels
        // before them), centred on its marks.
        const auto any = [](const std::string& t) { return !t.empty(); };
        std::vector<draw_text_run> rows[3] = {runs(348, 366, 14, any), runs(365, 385, 14, any),
                                              runs(385, 403, 14, any)};
        for (auto& row : rows)
            std::erase_if(row, [](const draw_text_run& t) { return t.ink.x0 < 296; });
        for (int p = 0; p < c.packages; ++p) {
            draw_box widest{};
            for (const auto& row : rows) {
                ASSERT_EQ(row.size(), static_cast<size_t>(c.packages));
                const draw_box& b = row[static_cast<size_t>(p)].ink;
                if (b.x1 - b.x0 > widest.x1 - widest.x0) widest = b;
            }
            EXPECT_LE(std::abs(centre(widest) - mark_centres[static_cast<size_t>(p)]), 2)
                << "package " << p;
        }
        int text_end = 0;
        for (const draw_text_run& t : texts) text_end = std::max(text_end, t.ink.x1);
        EXPECT_GE(marks.front().ink.x0 - text_end, 12) << "texts end at " << text_end;
        // The marked label: "(x)", then a blank, then the name.
        const auto labels = runs(18, 56, 15, [](const std::string& t) { return !t.empty(); });
        const auto mark = std::find_if(labels.begin(), labels.end(), [](const draw_text_run& t) {
            return t.text.starts_with("(x)");
        });
        ASSERT_NE(mark, labels.end());
        ASSERT_NE(mark + 1, labels.end());
        EXPECT_EQ(mark->text, "(x)");
        EXPECT_GE((mark + 1)->ink.x0 - mark->ink.x1, 3) << (mark + 1)->text;
    }
}

// The amounts under each package, price, savings and net price, as the main
// menu and the report write them: a price of 0 is "n/c", no savings are 0.
TEST(PricingPackages, AmountsWrittenAsTheMenuAndReportWriteThem) {
    run_screen(0, 0, "key pgup\nwait 3000\n", [] { options(0); });
    const auto any = [](const std::string& t) { return !t.empty(); };
    const struct {
        int y0, y1;
        std::vector<std::string> want; // packages 210A, 211A, 212A
    } rows[] = {
        {348, 366, {"n/c", "1,385", "2,305"}},
        {365, 385, {"0", "210", "395"}},
        {385, 403, {"n/c", "1,175", "1,910"}},
    };
    for (const auto& row : rows) {
        auto got = runs(row.y0, row.y1, 14, any);
        std::erase_if(got, [](const draw_text_run& t) { return t.ink.x0 < 296; });
        std::vector<std::string> texts;
        for (const draw_text_run& t : got) texts.push_back(t.text);
        EXPECT_EQ(texts, row.want) << "row at y " << row.y0;
    }
}

struct FocusCase {
    const char* name;
    int model;
    int label_x; // a point of the second package's label
};

const FocusCase focus_cases[] = {
    {"three packages", 0, 310 + 78},
    {"five packages", 1, 310 + 64},
};

// The focus rectangle around a chosen package's label keeps clear of its
// glyphs: no pixel of the labels' colour within two pixels of a label's ink
// other than the labels' own.
TEST(PricingPackages, FocusFrameClearOfTheLabel) {
    for (const FocusCase& c : focus_cases) {
        SCOPED_TRACE(c.name);
        run_screen(c.model, 0,
                   "click " + std::to_string(c.label_x) +
                       " 33\nmove 5 470\nwait 3000\nshot focus\n",
                   [] { options(0); });
        const auto shot = load_png(shot_path("focus"));
        ASSERT_TRUE(shot);
        const auto labels = runs(18, 56, 15, [](const std::string& t) { return !t.empty(); });
        ASSERT_FALSE(labels.empty());
        auto pixel = [&](int x, int y) {
            const size_t at = static_cast<size_t>((y * shot->width + x) * 3);
            return (uint32_t{shot->rgb[at]} << 16) | (uint32_t{shot->rgb[at + 1]} << 8) |
                   shot->rgb[at + 2];
        };
        // The labels' colour: the brightest pixel of the first label's ink.
        uint32_t white = 0;
        for (int y = labels[0].ink.y0; y < labels[0].ink.y1; ++y)
            for (int x = labels[0].ink.x0; x < labels[0].ink.x1; ++x)
                white = std::max(white, pixel(x, y));
        auto in_a_label = [&](int x, int y) {
            return std::any_of(labels.begin(), labels.end(), [&](const draw_text_run& t) {
                return x >= t.ink.x0 && x < t.ink.x1 && y >= t.ink.y0 && y < t.ink.y1;
            });
        };
        for (const draw_text_run& t : labels)
            for (int y = t.ink.y0 - 2; y < t.ink.y1 + 2; ++y)
                for (int x = t.ink.x0 - 2; x < t.ink.x1 + 2; ++x) {
                    if (in_a_label(x, y)) continue;
                    EXPECT_NE(pixel(x, y), white) << "at (" << x << "," << y << ") by " << t.text;
                }
    }
}

} // namespace
