// Every pricing screen of the demo disk read from its draw record: no two text
// runs overlap, no text crosses the column or window it belongs to, no row is
// cut by a highlight bar, no text is cut by the screen's edge, and every
// button that the screen's key legend names is on the screen, not hidden by a
// picture drawn after it, level with the buttons beside it. Measured from
// what the program drew (the text runs and pictures placed), not from pixels.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <map>
#include <sstream>

#include "../common/contrast.h"
#include "drawlog.h"
#include "e2e_support.h"

using pricing_test::Disk;
using pricing_test::keys;
using pricing_test::read_file;

namespace {

const std::string W = "wait 6000\n";

// The model screen with model line `line` and its model `model` highlighted
// (the lower list has the focus).
std::string model_screen(int line, int model) {
    return W + "key alt+m\n" + W + "key tab\nkey tab\n" + keys("up", 40) + keys("down", line) +
           "key tab\n" + keys("down", model);
}

// The main menu with that vehicle chosen.
std::string vehicle(int line, int model) {
    return model_screen(line, model) + "key alt+o\n" + W;
}

// A column of a page: a text run whose ink starts in [x0, x1) must end by x1.
struct Column {
    int x0, x1;
};

struct ScreenCase {
    const char* name;
    std::string script; // from program start to the screen
    std::vector<Column> columns;
    // Windows and panels: a text run that meets one lies wholly inside it.
    // A box, or the name of a picture whose box the record gives.
    std::vector<draw_box> windows;
    std::vector<const char*> window_pictures;
    // Buttons the screen's key legend names, by picture stem (the stem or
    // its highlight form stem + "r"; "a|b" for a button of several looks).
    std::vector<const char*> buttons;
    std::vector<const char*> forbidden; // texts no run may read
    // Texts that stand on one row: the tops of their ink, or the bottoms (one
    // text may have descenders the other lacks), within a pixel.
    std::vector<std::pair<const char*, const char*>> same_row = {};
    // Between two runs, one above the other, at least this many pixels.
    int row_gap = 0;
};

// Defects of screens that another change is fixing: the case runs, but its
// failures are not counted until that change lands. Remove a row here when
// its fix is on main.
const std::vector<std::pair<std::string, std::string>> kKnownFailures = {};

// Screens whose text contrast another change is fixing: the case runs, but
// its low-contrast texts are not counted until that change lands.
const std::vector<std::pair<std::string, std::string>> kKnownLowContrast = {};

// The panel that holds the vehicle's name above the picture, on the main
// menu and the screens drawn over it.
const char* const kNamePanel = "nameback.ecl";

// The main menu's buttons: normal, highlight or pressed picture.
const char* const kMainButtons[] = {"bb1|br1|bh1", "bb2|br2|bh2", "bb3|br3|bh3",
                                    "bb4|br4|bh4", "bb5|br5|bh5", "bb6|br6|bh6",
                                    "help",        "print",       "mmenu"};

// The script to page `downs` of the screen that key `key` opens from the main
// menu with vehicle (line, model) chosen, each page down by Alt-D.
std::string page_script(int line, int model, const char* key, int downs) {
    std::string s = vehicle(line, model) + "key " + key + "\n" + W;
    for (int i = 0; i < downs; ++i) s += "key alt+d\n" + W;
    return s;
}

// A page of the specifications: label and value columns in the page window.
ScreenCase spec_page(const char* name, int line, int model, int downs) {
    return {name,
            page_script(line, model, "alt+s", downs),
            {{24, 208}, {216, 636}},
            {{17, 53, 639, 407}},
            {},
            {"pageup", "pagedn", "ok2"},
            {}};
}

// A page of the features: labels end before their descriptions' column.
ScreenCase features_page(const char* name, int line, int model, int downs) {
    return {name,
            page_script(line, model, "alt+f", downs),
            {{40, 242}, {250, 630}},
            {{17, 53, 639, 407}},
            {},
            {"pageup", "pagedn", "highlit", "ok2"},
            {}};
}

std::vector<ScreenCase> cases() {
    const std::vector<const char*> main_buttons(std::begin(kMainButtons), std::end(kMainButtons));
    const std::vector<const char*> model_buttons = {"ok", "cancel", "up1", "dn1", "up2", "dn2"};
    // The model lists' focus frames: rows stay inside them.
    const std::vector<draw_box> model_windows = {{154, 176, 572, 284}, {156, 328, 571, 415}};
    const std::vector<Column> model_columns = {{150, 430}, {430, 572}};
    const std::vector<Column> profile_columns = {{110, 302}, {310, 630}};
    // The packages' amounts: each label beside its explanation.
    const std::vector<std::pair<const char*, const char*>> package_rows = {
        {"Retail price", "before the discount"},
        {"Discount", "taken off in the package"},
        {"Net price", "what the package adds"}};
    // The longest feature labels and the most feature text are those of
    // model (17, 1); the most specification text is model (22, 0)'s, the
    // longest specification line model (0, 2)'s.
    std::vector<ScreenCase> c = {
        {"main-menu", vehicle(2, 1), {}, {}, {kNamePanel}, main_buttons, {}},
        {"model-most-models",
         model_screen(0, 6),
         model_columns,
         model_windows,
         {kNamePanel},
         model_buttons,
         {}},
        {"model-corlask",
         model_screen(18, 3),
         model_columns,
         model_windows,
         {kNamePanel},
         model_buttons,
         {}},
        {"model-long-name",
         model_screen(12, 0),
         model_columns,
         model_windows,
         {kNamePanel},
         model_buttons,
         {}},
        {"model-one-price",
         model_screen(16, 0),
         model_columns,
         model_windows,
         {kNamePanel},
         model_buttons,
         {"12,380 - 12,380"}},
        {"profile",
         vehicle(2, 1) + "key alt+p\n" + W,
         profile_columns,
         {{111, 183, 629, 417}},
         {kNamePanel},
         {"ok1"},
         {}},
        spec_page("specifications", 2, 1, 0),
        spec_page("specifications-page-2", 2, 1, 1),
        spec_page("specifications-most-text", 22, 0, 0),
        spec_page("specifications-most-text-page-2", 22, 0, 1),
        spec_page("specifications-longest-line", 0, 2, 0),
        features_page("features", 2, 1, 0),
        features_page("features-page-2", 2, 1, 1),
        features_page("features-longest", 17, 1, 0),
        features_page("features-longest-page-2", 17, 1, 1),
        features_page("features-longest-page-3", 17, 1, 2),
        {"animations",
         vehicle(2, 1) + "key alt+f\n" + W + "key alt+h\n" + W,
         {},
         {{17, 37, 367, 295}},
         {},
         {"demo", "ok4"},
         {}},
        {"animations-scrolled",
         vehicle(2, 1) + "key alt+f\n" + W + "key alt+h\n" + W + "click 100 274\n" + W +
             "key down\n" + W,
         {},
         {{17, 37, 367, 295}},
         {},
         {"demo", "ok4"},
         {}},
        {"print-menu",
         vehicle(2, 1) + "key alt+t\n" + W,
         {},
         {{195, 95, 621, 417}},
         {},
         {"ok3", "cancel2"},
         {}},
        {"help", vehicle(2, 1) + "key alt+h\n" + W, {}, {{195, 95, 621, 417}}, {}, {"ok2"}, {}},
        {"packages-5",
         vehicle(0, 1) + "key alt+o\n" + W,
         {},
         {},
         {},
         {"pageup1", "pagedn1", "indiv", "cancel1"},
         {},
         package_rows,
         4},
        {"packages-6",
         vehicle(8, 1) + "key alt+o\n" + W,
         {},
         {},
         {},
         {"pageup1", "pagedn1", "indiv", "cancel1"},
         {},
         package_rows,
         4},
        {"individual-options",
         vehicle(0, 1) + "key alt+o\n" + W + "key alt+i\n" + W + "key tab\nkey tab\n" +
             keys("down", 3),
         {},
         {{9, 41, 583, 371}},
         {},
         {"ok3", "cancel2", "up3", "check", "dn3"},
         {}},
        {"lease-buy",
         vehicle(2, 1) + "key alt+l\n" + W,
         {},
         {},
         {},
         {"overvie", "ok4", "cancel3", "detail"},
         {}},
        {"lease-buy-refused",
         vehicle(2, 1) + "key alt+l\n" + W + "key tab\nkey tab\nkey tab\nkey tab\nkey tab\n" +
             "key ctrl+d\ntext 30\nkey tab\n" + W,
         {},
         {},
         {},
         {},
         {}},
        {"lease-overview",
         vehicle(2, 1) + "key alt+l\n" + W + "key alt+l\n" + W,
         {},
         {},
         {},
         {"ok5", "compare"},
         {}},
        {"lease-compare",
         vehicle(2, 1) + "key alt+l\n" + W + "key alt+l\n" + W + "key alt+c\n" + W,
         {},
         {},
         {},
         {"ok5"},
         {}},
        {"additional-charges",
         vehicle(2, 1) + "key alt+l\n" + W + "key alt+d\n" + W,
         {},
         {},
         {"ADDCHARG.ECL"},
         {"ok5", "cancel4"},
         {}},
    };
    return c;
}

bool meets(const draw_box& a, const draw_box& b) {
    return a.x0 < b.x1 && b.x0 < a.x1 && a.y0 < b.y1 && b.y0 < a.y1;
}

bool inside(const draw_box& in, const draw_box& out) {
    return in.x0 >= out.x0 && in.y0 >= out.y0 && in.x1 <= out.x1 && in.y1 <= out.y1;
}

bool empty(const draw_box& b) {
    return b.x1 <= b.x0 || b.y1 <= b.y0;
}

std::string show(const draw_box& b) {
    std::ostringstream s;
    s << "(" << b.x0 << "," << b.y0 << ")-(" << b.x1 << "," << b.y1 << ")";
    return s.str();
}

std::string show(const draw_text_run& t) {
    return "\"" + t.text + "\" " + show(t.ink);
}

std::string lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// The stem of a picture name: "OKR.ECL" -> "okr".
std::string stem(const std::string& name) {
    return lower(name.substr(0, name.find('.')));
}

// The faults one screen's record shows, one line each.
std::vector<std::string> faults(const ScreenCase& c, const draw_record& r) {
    std::vector<std::string> out;
    std::vector<const draw_text_run*> texts;
    for (const draw_text_run& t : r.texts)
        if (!empty(t.ink) && t.ink.y0 < 480) texts.push_back(&t);
    const draw_box screen{0, 0, 640, 480};
    for (const draw_text_run* t : texts)
        if (!inside(t->ink, screen)) out.push_back("off the screen: " + show(*t));
    for (size_t i = 0; i < texts.size(); ++i)
        for (size_t k = i + 1; k < texts.size(); ++k)
            if (meets(texts[i]->ink, texts[k]->ink) &&
                !(texts[i]->text == texts[k]->text && texts[i]->ink == texts[k]->ink))
                out.push_back("overlap: " + show(*texts[i]) + " and " + show(*texts[k]));
    for (const Column& col : c.columns)
        for (const draw_text_run* t : texts)
            if (t->ink.x0 >= col.x0 && t->ink.x0 < col.x1 && t->ink.x1 > col.x1)
                out.push_back("past its column's edge " + std::to_string(col.x1) + ": " + show(*t));
    std::vector<std::pair<draw_box, uint32_t>> windows;
    for (const draw_box& w : c.windows) windows.emplace_back(w, 0);
    for (const char* name : c.window_pictures)
        for (const draw_picture& p : r.pictures)
            if (lower(p.name) == lower(name)) windows.emplace_back(p.box, p.order);
    for (const auto& [w, order] : windows)
        for (const draw_text_run* t : texts)
            if (t->order > order && meets(t->ink, w) && !inside(t->ink, w))
                out.push_back("cut by the edge of " + show(w) + ": " + show(*t));
    for (const draw_fill& f : r.fills) {
        if (f.label != "bar") {
            // Text that a picture drawn since covers in part (a box behind a
            // dialog) is that picture's to cut.
            auto behind_a_picture = [&](const draw_text_run* t) {
                return std::any_of(
                    r.pictures.begin(), r.pictures.end(), [&](const draw_picture& p) {
                        return p.order > t->order && p.order < f.order && meets(p.box, t->ink);
                    });
            };
            for (const draw_text_run* t : texts)
                if (t->order < f.order && meets(t->ink, f.box) && !behind_a_picture(t))
                    out.push_back("cut by a box drawn after it " + show(f.box) + ": " + show(*t));
            continue;
        }
        for (const draw_text_run* t : texts)
            if (t->order < f.order && meets(t->ink, f.box))
                out.push_back("cut by the highlight bar " + show(f.box) + ": " + show(*t));
            else if (t->order > f.order && meets(t->ink, f.box) && !inside(t->ink, f.box))
                out.push_back("sticks out of the highlight bar " + show(f.box) + ": " + show(*t));
    }
    std::vector<std::pair<const char*, draw_box>> shown_buttons;
    for (const char* b : c.buttons) {
        std::vector<std::string> looks;
        std::istringstream in(b);
        for (std::string s; std::getline(in, s, '|');) looks.push_back(s);
        if (looks.size() == 1) looks.push_back(looks[0] + "r");
        auto is_look = [&](const draw_picture& p) {
            return std::find(looks.begin(), looks.end(), stem(p.name)) != looks.end();
        };
        const draw_picture* shown = nullptr;
        for (const draw_picture& p : r.pictures)
            if (is_look(p)) shown = &p;
        if (!shown) {
            out.push_back(std::string("button not on the screen: ") + b);
            continue;
        }
        // Buttons side by side, their rows overlapping, make one row of
        // buttons: one top and one bottom.
        for (const auto& [other, box] : shown_buttons)
            if (box.y0 < shown->box.y1 && shown->box.y0 < box.y1 &&
                (box.y0 != shown->box.y0 || box.y1 != shown->box.y1))
                out.push_back(std::string("buttons on one row, not level: ") + other + " " +
                              show(box) + " and " + b + " " + show(shown->box));
        shown_buttons.emplace_back(b, shown->box);
        for (const draw_picture& p : r.pictures)
            if (p.order > shown->order && meets(p.box, shown->box) && !is_look(p))
                out.push_back(std::string("button ") + b + " partly hidden by " + p.name + " " +
                              show(p.box));
    }
    for (const auto& [a, b] : c.same_row) {
        const draw_text_run* ta = nullptr;
        const draw_text_run* tb = nullptr;
        for (const draw_text_run* t : texts) {
            if (t->text == a) ta = t;
            if (t->text == b) tb = t;
        }
        if (!ta || !tb) {
            out.push_back(std::string("not on the screen: ") + (ta ? b : a));
            continue;
        }
        if (std::abs(ta->ink.y0 - tb->ink.y0) > 1 && std::abs(ta->ink.y1 - tb->ink.y1) > 1)
            out.push_back("not on one row: " + show(*ta) + " and " + show(*tb));
    }
    if (c.row_gap > 0)
        for (const draw_text_run* t : texts)
            for (const draw_text_run* u : texts)
                if (t->ink.x0 < u->ink.x1 && u->ink.x0 < t->ink.x1 && u->ink.y0 >= t->ink.y1 &&
                    u->ink.y0 - t->ink.y1 < c.row_gap)
                    out.push_back("rows closer than " + std::to_string(c.row_gap) + ": " +
                                  show(*t) + " and " + show(*u));
    for (const char* bad : c.forbidden)
        for (const draw_text_run* t : texts)
            if (t->text.find(bad) != std::string::npos) out.push_back("reads " + show(*t));
    return out;
}

// The defect a list of known failures gives for screen `name`, or null.
const char* known(const std::vector<std::pair<std::string, std::string>>& list,
                  const std::string& name) {
    for (const auto& [screen, defect] : list)
        if (screen == name) return defect.c_str();
    return nullptr;
}

// Runs the case's script on the demo disk in `d` and shoots its screen;
// the screen's draw record (empty when the run drew none).
std::string shoot(Disk& d, const ScreenCase& c) {
    d.start(c.script + "shot screen\n", {}, {"VPC_DRAWLOG=1"});
    return read_file(d.shots + "/screen.draw");
}

// Findings one to a line, for a failure message.
std::string listed(const std::vector<std::string>& found) {
    std::string all;
    for (const std::string& f : found) all += "\n  " + f;
    return all;
}

class PricingLayout : public ::testing::TestWithParam<ScreenCase> {};

TEST_P(PricingLayout, TextAndButtonsReadCleanly) {
    const ScreenCase& c = GetParam();
    if (const char* defect = known(kKnownFailures, c.name))
        GTEST_SKIP() << "known failure, being fixed elsewhere: " << defect;
    Disk d(PRICING_DEMO_DISK);
    const std::string text = shoot(d, c);
    ASSERT_FALSE(text.empty()) << "no draw record; exit code " << d.exit_code;
    const std::vector<std::string> found = faults(c, drawlog_parse(text));
    EXPECT_TRUE(found.empty()) << c.name << ":" << listed(found);
}

// On the main menu each term stands a word space (8 pixels of the labels'
// font) apart from the "month ..." label after it: "24 month lease".
TEST(PricingMainMenuLayout, TermsStandAWordApartFromTheirLabels) {
    struct TermRow {
        int y;             // the row's pen top
        const char* label; // the label's first word
    };
    static const TermRow rows[] = {{380, "month lease"}, {400, "month loan"}};
    constexpr int kWordGap = 8;
    Disk d(PRICING_DEMO_DISK);
    d.start(vehicle(2, 1) + "shot screen\n", {}, {"VPC_DRAWLOG=1"});
    const draw_record r = drawlog_parse(read_file(d.shots + "/screen.draw"));
    for (const TermRow& row : rows) {
        const draw_text_run *term = nullptr, *label = nullptr;
        for (const draw_text_run& t : r.texts) {
            if (t.cell.y0 != row.y) continue;
            if (t.text.rfind(row.label, 0) == 0) label = &t;
            if (t.text.size() == 2 && std::isdigit(static_cast<unsigned char>(t.text[0])))
                term = &t;
        }
        ASSERT_TRUE(term && label) << row.label;
        EXPECT_GE(label->ink.x0 - term->ink.x1, kWordGap) << show(*term) << " and " << show(*label);
    }
}

using test_contrast::rgb;

using test_contrast::contrast;

// Pixel (x, y) of a screenshot.
rgb pixel(const pricing_test::Image& img, int x, int y) {
    const size_t i = static_cast<size_t>((y * img.width + x) * 3);
    return rgb{img.rgb[i], img.rgb[i + 1], img.rgb[i + 2]};
}

// The text runs of a frame that show (a pixel of their colour within their
// ink) and fall short of 4.5:1 against the colour covering most of their
// cell, both through the DAC at the screenshot, as "text (ratio)".
std::vector<std::string> low_contrast(const draw_record& r, const pricing_test::Image& img) {
    std::vector<std::string> out;
    auto at = [&](int x, int y) { return pixel(img, x, y); };
    for (const draw_text_run& t : r.texts) {
        if (t.colour < 0 || t.colour >= static_cast<int>(r.dac.size())) continue;
        const rgb ink = r.dac[static_cast<size_t>(t.colour)];
        std::map<rgb, int> count;
        for (int y = std::max(t.cell.y0, 0); y < std::min(t.cell.y1, img.height); ++y)
            for (int x = std::max(t.cell.x0, 0); x < std::min(t.cell.x1, img.width); ++x)
                ++count[at(x, y)];
        bool shows = false;
        for (int y = std::max(t.ink.y0, 0); y < std::min(t.ink.y1, img.height) && !shows; ++y)
            for (int x = std::max(t.ink.x0, 0); x < std::min(t.ink.x1, img.width); ++x)
                if (at(x, y) == ink) shows = true;
        if (!shows || count.empty()) continue;
        const rgb behind = std::max_element(count.begin(), count.end(), [](auto& a, auto& b) {
                               return a.second < b.second;
                           })->first;
        const double ratio = contrast(ink, behind);
        if (ratio < 4.5) {
            char buf[32];
            std::snprintf(buf, sizeof buf, "%.2f", ratio);
            out.push_back(show(t) + " (" + buf + ":1)");
        }
    }
    return out;
}

class PricingContrast : public ::testing::TestWithParam<ScreenCase> {};

// Every text of the screen reads at a contrast of at least 4.5:1.
TEST_P(PricingContrast, EveryTextReadsClearly) {
    const ScreenCase& c = GetParam();
    if (const char* defect = known(kKnownLowContrast, c.name))
        GTEST_SKIP() << "known failure, being fixed elsewhere: " << defect;
    Disk d(PRICING_DEMO_DISK);
    const std::string text = shoot(d, c);
    ASSERT_FALSE(text.empty()) << "no draw record; exit code " << d.exit_code;
    const draw_record r = drawlog_parse(text);
    ASSERT_FALSE(r.dac.empty());
    const auto img = pricing_test::load_png(d.shot("screen"));
    ASSERT_TRUE(img);
    const std::vector<std::string> low = low_contrast(r, *img);
    EXPECT_TRUE(low.empty()) << c.name << ":" << listed(low);
}

// Texts set into the screens' pictures (the title bands' hints, the compare
// table's row labels, the profile's side title) read at 4.5:1 as well.
TEST(PricingPictureContrast, TextsSetIntoPicturesReadClearly) {
    const struct {
        const char* screen;
        const char* text;
        draw_box box; // the text on its background, nothing else
    } set_texts[] = {
        {"lease-buy", "type a value, Tab for the next", {430, 20, 620, 36}},
        {"specifications", "Alt-U / Alt-D turn the pages", {430, 20, 620, 36}},
        {"animations", "choose a feature, then Demo", {430, 9, 620, 25}},
        {"lease-compare", "Monthly payment", {30, 118, 200, 136}},
        {"profile", "AT A GLANCE", {28, 188, 82, 410}},
    };
    const std::vector<ScreenCase> all = cases();
    for (const auto& t : set_texts) {
        SCOPED_TRACE(std::string(t.screen) + ": " + t.text);
        const auto c = std::find_if(all.begin(), all.end(), [&](const ScreenCase& s) {
            return s.name == std::string(t.screen);
        });
        ASSERT_NE(c, all.end());
        Disk d(PRICING_DEMO_DISK);
        shoot(d, *c);
        const auto img = pricing_test::load_png(d.shot("screen"));
        ASSERT_TRUE(img);
        auto at = [&](int x, int y) { return pixel(*img, x, y); };
        EXPECT_GE(test_contrast::set_text_contrast(at, t.box.x0, t.box.y0, t.box.x1, t.box.y1),
                  4.5);
    }
}

std::string case_name(const ::testing::TestParamInfo<ScreenCase>& i) {
    std::string n = i.param.name;
    std::replace(n.begin(), n.end(), '-', '_');
    return n;
}

INSTANTIATE_TEST_SUITE_P(DemoDisk, PricingContrast, ::testing::ValuesIn(cases()), case_name);

INSTANTIATE_TEST_SUITE_P(DemoDisk, PricingLayout, ::testing::ValuesIn(cases()), case_name);

} // namespace
