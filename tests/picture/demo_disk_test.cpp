// The picture program's demo disk: every picture and node the screens use is
// on it, each paint ramp runs from shadow to highlight, and a run over every
// screen of the disk logs no database error.
#include <algorithm>
#include <cmath>
#include <map>

#include "clip13.h"
#include "drawlog.h"
#include "fnt_func.h"
#include "glibfile.h"
#include "pc/machine.h"
#include "pc/pc.h"
#include "picture_support.h"
#include "resfile.h"
#include "variant.h"
#include "vdb.h"

namespace pictest {
namespace {

const fs::path kDemo = DEMO_DISK;

// The rows of a table description: its FIELD names and ROW values.
struct table_text {
    std::vector<std::string> fields;
    std::vector<std::vector<std::string>> rows;
};

table_text read_table(const fs::path& p) {
    table_text t;
    std::istringstream in(slurp(p));
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("FIELD ", 0) == 0) t.fields.push_back(line.substr(6, line.find(' ', 6) - 6));
        if (line.rfind("ROW ", 0) != 0) continue;
        std::vector<std::string> v;
        std::istringstream f(line.substr(4));
        for (std::string x; std::getline(f, x, '|');) v.push_back(x);
        t.rows.push_back(v);
    }
    return t;
}

std::string field(const table_text& t, const std::vector<std::string>& row, const char* name) {
    for (size_t i = 0; i < t.fields.size() && i < row.size(); ++i)
        if (t.fields[i] == name) return row[i];
    return {};
}

// The machine booted in the demo disk's folder with the picture program's
// library open; the folder the test came from is restored when it ends.
struct DemoLibrary {
    fs::path old = fs::current_path();
    bool open = false;
    DemoLibrary() {
        fs::current_path(kDemo);
        pc::Config c;
        c.exit_throws = true;
        pc::boot(c);
        lib_set_variant(LibVariant::picture);
        open = init_glibfile("vakoglim.glb") != -1;
    }
    ~DemoLibrary() { fs::current_path(old); }
    DemoLibrary(const DemoLibrary&) = delete;
    DemoLibrary& operator=(const DemoLibrary&) = delete;
};

TEST(PictureDemoDisk, HoldsEveryPictureAndNode) {
    ASSERT_TRUE(fs::exists(kDemo / "vakoglim.glb"));
    const DemoLibrary lib;
    ASSERT_TRUE(lib.open);
    std::vector<std::string> names = {"vakobg.ecp",  "vakofin1.ecl", "corlfin1.ecl", "selvfin1.ecl",
                                      "bottom.ecl",  "show.ecl",     "basegry.ecl",  "glimor-b.ecl",
                                      "tintora.ecl", "COLORBCK.ECL"};
    for (int n : {1, 2, 3, 4, 6})
        for (const char* p : {"basehi", "baseno", "baseprs"})
            names.push_back(p + std::to_string(n) + ".ecl");
    const table_text lines = read_table(fs::path(DEMO_DB_TEXTS) / "MODELLIN.txt");
    ASSERT_EQ(lines.rows.size(), 27u);
    for (const auto& row : lines.rows) {
        const std::string stem = field(lines, row, "CARCLIP");
        names.push_back("t" + stem + ".ecl");
        names.push_back("b" + stem + ".ecl");
        names.push_back("b" + stem + "s.ecl");
    }
    for (const std::string& n : names) EXPECT_GT(look_glib(n.c_str()), 0) << n;
    close_glibfile();
    ASSERT_EQ(res_open("vakoglim.res"), 0);
    for (const char* node :
         {"ui_setup", "mainui", "vehicle_ui", "colorwhl", "colorwhl_none", "colorwhl_more",
          "colorwhl_back", "profile_ui", "profile_heading", "profile", "help"})
        EXPECT_EQ(find_node(node), 1) << node;
    res_close();
    for (const char* f : {"TINY7.SET", "SMALL9.SET", "SYSSET.SET"})
        EXPECT_TRUE(fs::exists(kDemo / f)) << f;
}

// Every model line's name fits a row of the vehicle list (x 90, 140 wide) in
// its font: from the text's start at x + 10 to the highlight's right edge at
// x + w - 23, clear of the arrows.
TEST(PictureDemoDisk, VehicleNamesFitTheList) {
    const fs::path old = fs::current_path();
    fs::current_path(kDemo);
    pc::Config c;
    c.exit_throws = true;
    pc::boot(c);
    lib_set_variant(LibVariant::picture);
    VDBSetVariant(VdbVariant::picture);
    ASSERT_EQ(VDBInitVakoDb(1), 0);
    char** names = get_model_line_strs();
    const int count = get_num_model_line_records();
    ASSERT_EQ(register_fnt("TINY7.SET"), 0);
    ASSERT_EQ(res_open("vakoglim.res"), 0);
    do_node("ui_setup"); // the list's font and gaps
    constexpr int kWidth = 140 - 10 - 23;
    ASSERT_EQ(count, 27);
    for (int i = 0; i < count; ++i) EXPECT_LE(fnt_str_len(names[i]), kWidth) << names[i];
    res_close();
    fnt_eject(0);
    kill_char_array(&names, count);
    VDBDeInitVakoDb();
    VDBSetVariant(VdbVariant::pricing);
    fs::current_path(old);
}

// The headlamp stands apart from the paint: in every car picture no pixel
// of the lamp's colour touches a pixel of the paint ramp (176..245), which a
// paint close to the lamp's yellow would otherwise run into.
TEST(PictureDemoDisk, HeadlampsStandApartFromThePaint) {
    const DemoLibrary lib;
    ASSERT_TRUE(lib.open);
    const table_text lines = read_table(fs::path(DEMO_DB_TEXTS) / "MODELLIN.txt");
    for (const auto& row : lines.rows) {
        const std::string stem = field(lines, row, "CARCLIP");
        for (const std::string& name : {"t" + stem + ".ecl", "b" + stem + ".ecl"}) {
            SCOPED_TRACE(name);
            ecp256_head_type* clip = load_clip13(name.c_str());
            ASSERT_NE(clip, nullptr);
            // The lamp: the palette entry outside the ramp holding its pale yellow.
            int lamp = -1;
            for (int i = 0; i < 256 && lamp < 0; ++i) {
                const uint8_t* p = &clip->rgb_palette[3 * i];
                if ((i < 176 || i > 245) && p[0] == 63 && p[1] == 63 && p[2] == 42) lamp = i;
            }
            ASSERT_GE(lamp, 0);
            const int w = clip->width, h = clip->height;
            auto at = [&](int x, int y) { return clip->data[0][static_cast<size_t>(y) * w + x]; };
            int lamp_pixels = 0, touching = 0;
            for (int y = 1; y + 1 < h; ++y)
                for (int x = 1; x + 1 < w; ++x) {
                    if (at(x, y) != lamp) continue;
                    ++lamp_pixels;
                    for (const auto& [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
                        const int n = at(x + dx, y + dy);
                        touching += n >= 176 && n <= 245;
                    }
                }
            EXPECT_GT(lamp_pixels, 0);
            EXPECT_EQ(touching, 0);
            free_clip13(clip);
        }
    }
    close_glibfile();
}

// The length of a car's roof: the columns where the painted top edge is
// within a pixel of its highest row.
int roof_length(const ecp256_head_type* clip) {
    const int w = clip->width, h = clip->height;
    std::vector<int> top;
    for (int x = 0; x < w; ++x)
        for (int y = 0; y < h; ++y) {
            const int v = clip->data[0][static_cast<size_t>(y) * w + x];
            if (v >= 176 && v <= 245) {
                top.push_back(y);
                break;
            }
        }
    if (top.empty()) return 0;
    const int peak = *std::min_element(top.begin(), top.end());
    return static_cast<int>(
        std::count_if(top.begin(), top.end(), [&](int y) { return y <= peak + 1; }));
}

// Cars of one body type keep their own shapes: the fastback's roof slopes
// down from a short top where the coupe (Rovena) keeps a long flat roof over
// its notch; the pickup's bed is open, its far wall's inner face in the
// ramp's shadow over the near side, and no door line crosses it.
TEST(PictureDemoDisk, CarPicturesShowTheirOwnBodies) {
    const DemoLibrary lib;
    ASSERT_TRUE(lib.open);
    ecp256_head_type* fastback = load_clip13("tK240F.ecl");
    ecp256_head_type* coupe = load_clip13("tROVE.ecl");
    ecp256_head_type* pickup = load_clip13("tBRAV.ecl");
    ASSERT_TRUE(fastback != nullptr && coupe != nullptr && pickup != nullptr);
    const int fastback_roof = roof_length(fastback), coupe_roof = roof_length(coupe);
    EXPECT_GT(fastback_roof, 0);
    EXPECT_LT(4 * fastback_roof, 3 * coupe_roof) << fastback_roof << " vs " << coupe_roof;
    // The pickup's bed spans x 40..120 of its picture: under the lit rail,
    // three rows deep in the ramp's shadow with the lit side below, and no
    // column is one long run of a colour (a door line).
    const int w = pickup->width, h = pickup->height;
    auto px = [&](int x, int y) { return pickup->data[0][static_cast<size_t>(y) * w + x]; };
    auto paint = [](int v) { return v >= 176 && v <= 245; };
    for (int x = 40; x <= 120; x += 8) {
        SCOPED_TRACE(x);
        int top = 0;
        while (top < h && !paint(px(x, top))) ++top;
        int wall = top; // under the rail, lit in the ramp's top
        while (wall < h && px(x, wall) >= 176 + 50 && paint(px(x, wall))) ++wall;
        ASSERT_GT(wall, top) << "no rail";
        ASSERT_LT(wall + 12, h) << "no body";
        for (int y = wall; y < wall + 3; ++y) EXPECT_LT(px(x, y), 176 + 20) << "row " << y;
        int lit = 0;
        for (int y = wall + 3; y < wall + 12; ++y) lit = std::max(lit, px(x, y) - 176);
        EXPECT_GT(lit, 40) << "no lit side under the inner wall";
        int run = 1, longest = 1;
        for (int y = top + 1; y < h && paint(px(x, y)); ++y) {
            run = px(x, y) == px(x, y - 1) ? run + 1 : 1;
            longest = std::max(longest, run);
        }
        EXPECT_LT(longest, 10) << "a door line";
    }
    for (ecp256_head_type* clip : {fastback, coupe, pickup}) free_clip13(clip);
    close_glibfile();
}

// Each colour's 70 entries go from the body's shadow (entry 0) to its
// highlight (entry 69): brightness never falls along the ramp.
TEST(PictureDemoDisk, PaintRampsRunFromShadowToHighlight) {
    const table_text colorm = read_table(fs::path(DEMO_DB_TEXTS) / "COLORM.txt");
    ASSERT_FALSE(colorm.rows.empty());
    for (const auto& row : colorm.rows) {
        ASSERT_EQ(row.size(), 2u + 210u);
        double last = -1;
        for (int i = 0; i < 70; ++i) {
            const double r = std::stoi(row[2 + static_cast<size_t>(i)]);
            const double g = std::stoi(row[72 + static_cast<size_t>(i)]);
            const double b = std::stoi(row[142 + static_cast<size_t>(i)]);
            const double y = 0.299 * r + 0.587 * g + 0.114 * b;
            EXPECT_GE(y + 0.5, last) << row[0] << " " << row[1] << " entry " << i;
            last = y;
        }
        EXPECT_GT(last, 0) << row[0] << " " << row[1];
    }
}

// The pixels of swatch i's two outer rings, where the selection frame goes
// (first row at y 149, second at 170); the face inside shows the paint.
std::vector<uint8_t> swatch_pixels(const shot& s, int i) {
    std::vector<uint8_t> px;
    const int x0 = 9 + 25 * (i % 10), y0 = i < 10 ? 149 : 170;
    for (int y = y0; y < y0 + 21; ++y)
        for (int x = x0; x < x0 + 25; ++x) {
            const bool ring = x < x0 + 2 || x > x0 + 22 || y < y0 + 2 || y > y0 + 18;
            if (ring)
                for (uint8_t v : s.at(x, y)) px.push_back(v);
        }
    return px;
}

// A page change leaves only the new page's selection framed: the swatch
// chosen on the page before shows its plain border again.
TEST(PictureDemoDisk, PageChangeLeavesOneSwatchFramed) {
    DiskRun r(kDemo);
    // Selvane Mirande: 26 paints, two pages. Left from swatch 0 selects 19.
    const std::string script = "key right\nkey enter\nshot first\nkey left\nshot left\n"
                               "key pgdn\nshot second\nkey right\nkey pgup\nshot back\n";
    EXPECT_EQ(r.run({"-c13"}, script), 86) << r.output(); // 86: the script ended
    const shot first = r.screenshot("first"), left = r.screenshot("left"),
               second = r.screenshot("second"), back = r.screenshot("back");
    ASSERT_TRUE(first.ok() && left.ok() && second.ok() && back.ok());
    ASSERT_TRUE(swatch_pixels(left, 19) != swatch_pixels(first, 19)); // framed
    ASSERT_TRUE(swatch_pixels(left, 0) == swatch_pixels(first, 1));   // plain again
    // The second page holds six swatches: the first framed, the rest plain.
    EXPECT_TRUE(swatch_pixels(second, 0) == swatch_pixels(left, 19)) << "PgDn";
    EXPECT_TRUE(swatch_pixels(second, 1) == swatch_pixels(first, 1)) << "PgDn";
    EXPECT_TRUE(swatch_pixels(second, 5) == swatch_pixels(first, 5)) << "PgDn";
    EXPECT_TRUE(swatch_pixels(back, 1) == swatch_pixels(first, 1)) << "PgUp";
    EXPECT_TRUE(swatch_pixels(back, 19) == swatch_pixels(first, 19)) << "PgUp";
    EXPECT_TRUE(swatch_pixels(back, 0) == swatch_pixels(first, 0));
}

// The highlight moved off a main-menu button and back leaves the frame as it
// was: each button the highlight has left looks like the ones it never had.
TEST(PictureDemoDisk, MenuButtonsLookAlikeOnceTheHighlightLeaves) {
    static const char* const moves[] = {"key right\nkey left\n", "key left\nkey right\n",
                                        "key right\nkey right\nkey right\nkey right\nkey right\n"};
    for (const char* m : moves) {
        DiskRun r(kDemo);
        EXPECT_EQ(r.run({"-c0"}, std::string("shot before\n") + m + "shot after\n"), 86)
            << r.output();
        ASSERT_TRUE(r.screenshot("after").ok()) << m;
        EXPECT_TRUE(r.shot_bytes("before") == r.shot_bytes("after")) << m;
    }
}

// A demo palette colour (0..63 a channel) as a screenshot shows it.
std::array<uint8_t, 3> demo_colour(int r, int g, int b) {
    return {dac8(r), dac8(g), dac8(b)};
}

// The rows of column x between y0 and y1 that show colour c.
std::vector<int> rows_in(const shot& s, int x, int y0, int y1, std::array<uint8_t, 3> c) {
    std::vector<int> out;
    for (int y = y0; y <= y1; ++y)
        if (s.at(x, y) == c) out.push_back(y);
    return out;
}

// The drive set-up's panels (x 90 or 65, 140 or 190 wide), reached from the
// main menu and with the program started at that screen: the return button's
// outline ends above the down arrow, with panel colour under it, and every
// text drawn (title, rows, button) lies inside its panel.
TEST(PictureDemoDisk, DriveSetUpPanelsHoldTheirTextAndButton) {
    const struct {
        const char* arg;
        const char* to_drive;
    } starts[] = {{"-c0", "key right\nkey right\nkey right\nkey enter\n"}, {"-n6", ""}};
    const auto line = demo_colour(30, 44, 63);
    struct panel_case {
        const char* shot;
        int x, y, w, h;
    };
    static const panel_case cases[] = {
        {"skill", 90, 72, 140, 55}, {"sound", 90, 72, 140, 55}, {"car", 65, 53, 190, 94}};
    for (const auto& start : starts) {
        SCOPED_TRACE(start.arg);
        DiskRun r(kDemo);
        r.env("VPC_DRAWLOG", "1");
        const std::string script =
            std::string(start.to_drive) +
            "shot skill\nkey enter\nshot sound\nkey enter\nshot car\nkey esc\n";
        EXPECT_EQ(r.run({start.arg}, script), 86) << r.output(); // 86: the script ended
        for (const panel_case& c : cases) {
            SCOPED_TRACE(c.shot);
            const shot s = r.screenshot(c.shot);
            ASSERT_TRUE(s.ok());
            const std::vector<int> box = rows_in(s, 160, 30, 170, line);
            const std::vector<int> arrows = rows_in(s, c.x + c.w - 11, 30, 170, line);
            ASSERT_GE(arrows.size(), 12u);
            ASSERT_FALSE(box.empty());
            const int box_bottom = box.back(), arrow_top = arrows[arrows.size() - 6];
            const auto panel = s.at(c.x + 6, box_bottom); // the panel's face, left of the button
            EXPECT_LT(box_bottom, arrow_top);
            for (int y = box_bottom + 1; y <= box_bottom + 3; ++y)
                EXPECT_EQ(s.at(160, y), panel) << "row " << y;
            const draw_record rec =
                drawlog_parse(slurp(r.dir() / "shots" / (std::string(c.shot) + ".draw")));
            int texts = 0;
            for (const draw_text_run& t : rec.texts) {
                if (t.ink.x1 <= t.ink.x0 || t.cell.y0 >= 170) continue; // the menu's legend
                ++texts;
                EXPECT_TRUE(t.ink.x0 >= c.x + 4 && t.ink.x1 <= c.x + c.w - 4 &&
                            t.ink.y0 >= c.y - 10 && t.ink.y1 <= c.y + c.h)
                    << t.text << " at " << t.ink.x0 << "," << t.ink.y0 << "-" << t.ink.x1 << ","
                    << t.ink.y1;
            }
            EXPECT_GT(texts, 0);
        }
    }
}

// The brand intro's tour shows each badge whole, pixel for pixel as its clip
// holds it in the palette of the first badge, and the badge's corners are the
// showroom hall's own pixels rather than a black box around it.
TEST(PictureDemoDisk, IntroTourShowsEachBadgeOnTheHall) {
    DiskRun r(kDemo);
    EXPECT_EQ(r.run({"-n1", "-c13"}, slurp(fs::path(DEMO_INTRO_TOUR))), 0) << r.output();
    EXPECT_TRUE(r.screenshot("00-intro-4-main-menu").ok());
    const DemoLibrary lib;
    ASSERT_TRUE(lib.open);
    ecp256_head_type* hall = load_clip13("vakobg.ecp");
    ecp256_head_type* first = load_clip13("vakofin1.ecl");
    ASSERT_NE(hall, nullptr);
    ASSERT_NE(first, nullptr);
    struct badge_case {
        const char* clip;
        const char* shot;
    };
    static const badge_case cases[] = {{"vakofin1.ecl", "00-intro-1-vako"},
                                       {"corlfin1.ecl", "00-intro-2-corlask"},
                                       {"selvfin1.ecl", "00-intro-3-selvane"}};
    for (const badge_case& b : cases) {
        ecp256_head_type* badge = load_clip13(b.clip);
        ASSERT_NE(badge, nullptr) << b.clip;
        const shot s = r.screenshot(b.shot);
        ASSERT_TRUE(s.ok()) << b.shot;
        int wrong = 0;
        for (int y = 0; y < badge->height; ++y)
            for (int x = 0; x < badge->width; ++x) {
                const uint8_t i = badge->data[0][y * badge->width + x];
                const std::array<uint8_t, 3> want = {dac8(first->rgb_palette[3 * i]),
                                                     dac8(first->rgb_palette[3 * i + 1]),
                                                     dac8(first->rgb_palette[3 * i + 2])};
                wrong += s.at(badge->x + x, badge->y + y) != want;
            }
        EXPECT_EQ(wrong, 0) << b.shot;
        for (const auto& [x, y] : {std::pair{0, 0}, {badge->width - 1, badge->height - 1}})
            EXPECT_EQ(badge->data[0][y * badge->width + x],
                      hall->data[0][(badge->y + y) * hall->width + badge->x + x])
                << b.clip << " corner " << x << "," << y;
        free_clip13(badge);
    }
    free_clip13(first);
    free_clip13(hall);
    close_glibfile();
}

// The paints of a model line in COLORM order: entry k of each as the
// screenshot shows it.
std::vector<std::array<uint8_t, 3>> line_paints(const std::string& code, int k) {
    const table_text colorm = read_table(fs::path(DEMO_DB_TEXTS) / "COLORM.txt");
    std::vector<std::array<uint8_t, 3>> out;
    for (const auto& row : colorm.rows) {
        if (row.size() < 212 || row[0] != code) continue;
        const size_t i = static_cast<size_t>(k);
        out.push_back({dac8(std::stoi(row[2 + i])), dac8(std::stoi(row[72 + i])),
                       dac8(std::stoi(row[142 + i]))});
    }
    return out;
}

// Whether every pixel of the box (x0, y0)-(x1, y1), corners included, is one colour.
bool uniform(const shot& s, int x0, int y0, int x1, int y1) {
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x)
            if (s.at(x, y) != s.at(x0, y0)) return false;
    return true;
}

// Each swatch of the colour screen shows its paint (the face at its centre in
// the paint's mid tone, entry 52) on both pages; the slots past a page's
// paints are empty, and the page button shows only for a line with a second
// page.
TEST(PictureDemoDisk, SwatchesShowTheLinesPaints) {
    const struct {
        const char* line; // -c option
        const char* code; // its MODLINECOD
        bool second_page;
    } cases[] = {{"-c13", "MIR", true}, {"-c0", "TES", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        DiskRun r(kDemo);
        std::string script = "key right\nkey enter\nshot first\n";
        if (c.second_page) script += "key pgdn\nshot second\n";
        EXPECT_EQ(r.run({c.line}, script), 86) << r.output();
        const auto paints = line_paints(c.code, 52);
        ASSERT_FALSE(paints.empty());
        for (int page = 0; page < (c.second_page ? 2 : 1); ++page) {
            const shot s = r.screenshot(page == 0 ? "first" : "second");
            ASSERT_TRUE(s.ok());
            for (int i = 0; i < 20; ++i) {
                SCOPED_TRACE("page " + std::to_string(page) + " swatch " + std::to_string(i));
                const int x0 = 9 + 25 * (i % 10), y0 = i < 10 ? 149 : 170;
                const size_t paint = static_cast<size_t>(page * 20 + i);
                if (paint < paints.size())
                    EXPECT_EQ(s.at(x0 + 12, y0 + 10), paints[paint]);
                else
                    EXPECT_TRUE(uniform(s, x0, y0, x0 + 24, y0 + 20)) << "an empty slot shows";
            }
            EXPECT_EQ(uniform(s, 263, 148, 313, 165), !c.second_page) << "the page button";
        }
    }
}

// The first colour name is spaced as every later one: the name plate after
// Right and Left (the same colour chosen again) is the one shown at first.
TEST(PictureDemoDisk, FirstColourNameIsSpacedLikeTheRest) {
    DiskRun r(kDemo);
    EXPECT_EQ(
        r.run({"-c13"}, "key right\nkey enter\nshot first\nkey right\nkey left\nshot again\n"), 86)
        << r.output();
    const shot first = r.screenshot("first"), again = r.screenshot("again");
    ASSERT_TRUE(first.ok() && again.ok());
    int differ = 0;
    for (int y = 8; y < 32; ++y)
        for (int x = 0; x < 320; ++x) differ += first.at(x, y) != again.at(x, y);
    EXPECT_EQ(differ, 0);
}

// The help hides the key legend below its panel while it shows.
TEST(PictureDemoDisk, HelpHidesTheKeyLegend) {
    DiskRun r(kDemo);
    EXPECT_EQ(r.run({"-c13"}, "key right\nkey enter\nkey f1\nshot help\n"), 86) << r.output();
    const shot s = r.screenshot("help");
    ASSERT_TRUE(s.ok());
    EXPECT_TRUE(uniform(s, 0, 197, 319, 199));
}

// The questionnaire's text fields show at rest, where their background is
// the page's own colour: each has a frame just outside it.
TEST(PictureDemoDisk, QuestionnaireFieldsShowAtRest) {
    DiskRun r(kDemo);
    // The introduction, how to answer, pages 2 and 3, then page 4 with its six
    // text fields at x 40, rows 126 + 20 i.
    EXPECT_EQ(r.run({"-n8"}, "wait 3000\nkey pgdn\nwait 3000\nkey pgdn\nkey pgdn\nkey pgdn\n"
                             "shot texts\n"),
              86)
        << r.output();
    const shot s = r.screenshot("texts");
    ASSERT_TRUE(s.ok());
    for (int i = 1; i < 6; ++i) {
        SCOPED_TRACE(i);
        const int row = 126 + 20 * i;
        const auto page = s.at(34, row + 4);
        EXPECT_NE(s.at(38, row + 4), page) << "left edge";
        EXPECT_NE(s.at(100, row - 2), page) << "top edge";
        EXPECT_EQ(s.at(100, row + 4), page) << "the field inside";
    }
}

// The age page's nine choices stand in two columns, each choice's number at
// its column's left edge (the proportional font does not line up blanks).
TEST(PictureDemoDisk, QuestionnaireAgeChoicesInTwoColumns) {
    DiskRun r(kDemo);
    r.env("VPC_DRAWLOG", "1");
    EXPECT_EQ(r.run({"-n18"}, "shot age\n"), 86) << r.output();
    const draw_record rec = drawlog_parse(slurp(r.dir() / "shots" / "age.draw"));
    std::map<char, int> left; // a choice's number: the left edge of its run
    for (const draw_text_run& t : rec.texts)
        if (t.text.size() > 2 && t.text[0] >= '1' && t.text[0] <= '9' && t.text[1] == ' ')
            left[t.text[0]] = t.cell.x0;
    ASSERT_EQ(left.size(), 9u) << "a run for each choice";
    for (char c = '2'; c <= '5'; ++c) EXPECT_EQ(left[c], left['1']) << c;
    for (char c = '7'; c <= '9'; ++c) EXPECT_EQ(left[c], left['6']) << c;
    EXPECT_GT(left['6'], left['1']);
}

// Every answer field of the questionnaire's question pages (each started
// directly) stands clear of the page's text: no ink of a label or note meets
// a field's cells (the answers, in the system font) or its frame, three
// pixels round.
TEST(PictureDemoDisk, QuestionnaireFieldsClearOfThePageText) {
    constexpr int kFieldFont = 2, kFrame = 3;
    for (int page = 10; page <= 22; ++page) {
        const std::string arg = "-n" + std::to_string(page);
        SCOPED_TRACE(arg);
        DiskRun r(kDemo);
        r.env("VPC_DRAWLOG", "1");
        EXPECT_EQ(r.run({arg}, "shot page\n"), 86) << r.output();
        const draw_record rec = drawlog_parse(slurp(r.dir() / "shots" / "page.draw"));
        std::vector<draw_box> fields;
        for (const draw_text_run& t : rec.texts)
            if (t.font == kFieldFont)
                fields.push_back({t.cell.x0 - kFrame, t.cell.y0 - kFrame, t.cell.x1 + kFrame,
                                  t.cell.y1 + kFrame});
        EXPECT_FALSE(fields.empty()) << "no answer field";
        for (const draw_text_run& t : rec.texts) {
            if (t.font == kFieldFont || t.ink.x1 <= t.ink.x0) continue;
            for (const draw_box& f : fields)
                EXPECT_FALSE(t.ink.x0 < f.x1 && f.x0 < t.ink.x1 && t.ink.y0 < f.y1 &&
                             f.y0 < t.ink.y1)
                    << t.text << " meets the field at " << f.x0 << "," << f.y0;
        }
    }
}

TEST(PictureDemoDisk, TourOverEveryScreenSmokeRunLogsNothing) {
    DiskRun r(kDemo);
    EXPECT_EQ(r.run({"-c13"}, slurp(fs::path(DEMO_TOUR))), 0) << r.output();
    EXPECT_FALSE(r.has_errors_log()) << r.errors_log();
    EXPECT_EQ(r.output().find("Error"), std::string::npos) << r.output();
    EXPECT_EQ(r.record().find("ZAQ"), std::string::npos);
    EXPECT_TRUE(r.screenshot("16-profile").ok());
}

} // namespace
} // namespace pictest
