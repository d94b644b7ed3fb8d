// Text on every screen of the picture program and the questionnaire, measured
// from what was drawn. Contrast: each text run of the draw record (its colour
// a palette index) against the colour that covers most of its cell in the
// frame, both through the DAC at the screenshot, reaches 4.5:1. The key legend
// on the bottom strip keeps clear rows below and above its ink and says what
// the colour screen's page keys do; the small font is set at the legends'
// pitch in the questionnaire too.
#include <algorithm>
#include <cmath>
#include <map>
#include <set>

#include "../common/contrast.h"
#include "drawlog.h"
#include "picture_support.h"

namespace pictest {
namespace {

const fs::path kDemo = DEMO_DISK;

using test_contrast::rgb;

using test_contrast::contrast;

// Every text run of each screenshot whose record was written: the runs that
// show (a pixel of their colour within their ink) and fall short of 4.5:1,
// as "shot: text (ratio)".
std::vector<std::string> low_contrast(const DiskRun& r, const std::vector<std::string>& shots) {
    std::vector<std::string> out;
    for (const std::string& name : shots) {
        const fs::path png = r.dir() / "shots" / (name + ".png");
        const shot s = read_shot(png);
        const draw_record rec = drawlog_parse(slurp(r.dir() / "shots" / (name + ".draw")));
        const std::vector<rgb>& pal = rec.dac;
        EXPECT_TRUE(s.ok() && !pal.empty()) << name;
        EXPECT_FALSE(rec.texts.empty()) << name;
        if (!s.ok() || pal.empty()) continue;
        int measured = 0;
        for (const draw_text_run& t : rec.texts) {
            if (t.colour < 0 || t.colour >= static_cast<int>(pal.size())) continue;
            const rgb ink = pal[static_cast<size_t>(t.colour)];
            const draw_box c{std::max(t.cell.x0, 0), std::max(t.cell.y0, 0),
                             std::min(t.cell.x1, s.width), std::min(t.cell.y1, s.height)};
            std::map<rgb, int> count;
            for (int y = c.y0; y < c.y1; ++y)
                for (int x = c.x0; x < c.x1; ++x) ++count[s.at(x, y)];
            bool shows = false;
            for (int y = std::max(t.ink.y0, 0); y < std::min(t.ink.y1, s.height) && !shows; ++y)
                for (int x = std::max(t.ink.x0, 0); x < std::min(t.ink.x1, s.width); ++x)
                    if (s.at(x, y) == ink) shows = true;
            if (!shows || count.empty()) continue;
            const auto behind = std::max_element(count.begin(), count.end(), [](auto& a, auto& b) {
                                    return a.second < b.second;
                                })->first;
            ++measured;
            const double ratio = contrast(ink, behind);
            if (ratio < 4.5)
                out.push_back(name + ": \"" + t.text + "\" (" + std::to_string(ratio) + ")");
        }
        EXPECT_GT(measured, 0) << name << ": no text shows";
    }
    return out;
}

std::vector<std::string> shots_of(const std::string& script) {
    std::vector<std::string> out;
    std::istringstream in(script);
    for (std::string line; std::getline(in, line);)
        if (line.rfind("shot ", 0) == 0) out.push_back(line.substr(5));
    return out;
}

TEST(PictureContrast, EveryTextOfTheShowroomReadsClearly) {
    DiskRun r(kDemo);
    r.env("VPC_DRAWLOG", "1");
    const std::string tour = slurp(fs::path(DEMO_TOUR));
    EXPECT_EQ(r.run({"-c13"}, tour), 0) << r.output();
    const std::vector<std::string> low = low_contrast(r, shots_of(tour));
    EXPECT_TRUE(low.empty()) << ::testing::PrintToString(low);
}

TEST(PictureContrast, EveryTextOfTheQuestionnaireReadsClearly) {
    DiskRun r(kDemo);
    r.env("VPC_DRAWLOG", "1");
    // Each page once, with answers in a rating page and a text page.
    std::string script = "wait 3000\nshot intro\nkey pgdn\nwait 3000\nshot how-to\nkey pgdn\n"
                         "text 8\nkey tab\nshot page-2\nkey pgdn\n";
    for (int page = 3; page <= 13; ++page) {
        if (page == 4 || page == 13) script += "text Selvane Mirande\nkey tab\n";
        script += "shot page-" + std::to_string(page) + "\nkey pgdn\n";
    }
    script += "shot final\n";
    EXPECT_EQ(r.run({"-n8"}, script), 86) << r.output();
    const std::vector<std::string> low = low_contrast(r, shots_of(script));
    EXPECT_TRUE(low.empty()) << ::testing::PrintToString(low);
}

// The texts set into the questionnaire's background picture read at 4.5:1
// against what lies behind them.
TEST(PictureContrast, TextsSetIntoTheQuestionnairePictureReadClearly) {
    DiskRun r(kDemo);
    EXPECT_EQ(r.run({"-n8"}, "wait 3000\nshot intro\n"), 86) << r.output();
    const shot s = r.screenshot("intro");
    ASSERT_TRUE(s.ok());
    const struct {
        const char* text;
        int x0, y0, x1, y1; // the text on its background, nothing else
    } set_texts[] = {
        {"VAKO SIMULATOR 6.0", 10, 6, 220, 24},
        {"Customer Feedback", 480, 6, 630, 24},
        {"Tell us about your drive", 420, 332, 594, 350},
        {"Vako - Selvane - Corlask", 420, 388, 594, 404},
        {"Your answers stay on this computer", 150, 453, 490, 468},
    };
    for (const auto& t : set_texts)
        EXPECT_GE(test_contrast::set_text_contrast([&](int x, int y) { return s.at(x, y); }, t.x0,
                                                   t.y0, t.x1, t.y1),
                  4.5)
            << t.text;
}

// The text runs of the key legend: those on the bottom strip.
std::vector<draw_text_run> legend_runs(const draw_record& rec) {
    std::vector<draw_text_run> out;
    for (const draw_text_run& t : rec.texts)
        if (t.cell.y0 >= 186 && t.cell.y0 < 200) out.push_back(t);
    return out;
}

std::string legend_text(const draw_record& rec) {
    std::string out;
    for (const draw_text_run& t : legend_runs(rec)) out += t.text + " ";
    return out;
}

draw_record record_of(const DiskRun& r, const std::string& name) {
    return drawlog_parse(slurp(r.dir() / "shots" / (name + ".draw")));
}

bool meets(const draw_box& a, const draw_box& b) {
    return a.x0 < b.x1 && b.x0 < a.x1 && a.y0 < b.y1 && b.y0 < a.y1;
}

bool covers(const draw_box& a, const draw_box& b) {
    return a.x0 <= b.x0 && a.y0 <= b.y0 && b.x1 <= a.x1 && b.y1 <= a.y1;
}

// Every screen of the tour that shows the key legend: its ink ends above the
// screen's last row, and the legend's zone (one column either side of its
// ink, from one row above it to the bottom of the screen) is cleared by one
// fill, after which nothing but the legend is drawn there.
TEST(PictureLegend, KeepsClearRowsBelowAndAbove) {
    DiskRun r(kDemo);
    r.env("VPC_DRAWLOG", "1");
    const std::string tour = slurp(fs::path(DEMO_TOUR));
    EXPECT_EQ(r.run({"-c13"}, tour), 0) << r.output();
    std::set<std::string> with_legend;
    for (const std::string& name : shots_of(tour)) {
        SCOPED_TRACE(name);
        const draw_record rec = record_of(r, name);
        const std::vector<draw_text_run> runs = legend_runs(rec);
        if (runs.empty()) continue;
        with_legend.insert(name);
        draw_box zone{320, 200, 0, 200};
        uint32_t first = UINT32_MAX;
        for (const draw_text_run& t : runs) {
            if (t.ink.x1 <= t.ink.x0) continue;
            EXPECT_LE(t.ink.y1, 199) << t.text;
            zone = {std::min(zone.x0, t.ink.x0 - 1), std::min(zone.y0, t.ink.y0 - 1),
                    std::max(zone.x1, t.ink.x1 + 1), 200};
            first = std::min(first, t.order);
        }
        ASSERT_LT(zone.x0, zone.x1);
        uint32_t cleared = 0;
        for (const draw_fill& f : rec.fills)
            if (f.order < first && covers(f.box, zone)) cleared = std::max(cleared, f.order);
        EXPECT_GT(cleared, 0u) << "no fill clears the legend's zone";
        for (const draw_picture& p : rec.pictures)
            EXPECT_FALSE(p.order > cleared && meets(p.box, zone)) << p.name;
        for (const draw_fill& f : rec.fills)
            EXPECT_FALSE(f.order > cleared && meets(f.box, zone)) << f.colour << " " << f.label;
        for (const draw_text_run& t : rec.texts)
            EXPECT_FALSE(t.order > cleared && t.cell.y0 < 186 && meets(t.ink, zone)) << t.text;
    }
    for (const char* name : {"01-main-menu", "03-colours", "07-colours-second-page",
                             "12-vehicle-list", "16-profile", "17-menu-again"})
        EXPECT_EQ(with_legend.count(name), 1u) << name << " shows no legend";
}

// The colour screen's legend names the page key only where it works, and as
// what it does on that page: on to more paints from the first page of a line
// with two, back to the first paints from the second; nothing on a line with
// one page; only Esc when the paints cannot be read (the colour names' table
// unreadable: a key closes the kit's report).
TEST(PictureLegend, ColourScreenSaysWhatThePageKeysDo) {
    const struct {
        const char* line;
        const char* keys; // after the colour screen opens
        std::vector<std::string> says, never;
        const char* fault = "";
    } cases[] = {
        {"-c13", "key space\n", {"Esc: back"}, {"repaint", "More", "PgDn", "PgUp"}, "COLOR.DBF"},
        {"-c13", "", {"repaint", "Esc", "PgDn/More: more paints"}, {"first paints", "PgUp"}},
        {"-c13", "key pgdn\n", {"repaint", "Esc", "PgUp/More: first paints"}, {"more", "PgDn"}},
        {"-c13", "key pgdn\nkey pgup\n", {"PgDn/More: more paints"}, {"first paints"}},
        {"-c13", "key right\n", {"PgDn/More: more paints"}, {"first paints"}},
        {"-c0", "", {"repaint", "Esc"}, {"More", "more", "PgDn", "PgUp"}},
        {"-c0", "key right\nkey left\n", {"repaint", "Esc"}, {"More", "PgDn", "PgUp"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.line) + " after \"" + c.keys + "\"");
        DiskRun r(kDemo);
        r.env("VPC_DRAWLOG", "1");
        if (*c.fault != 0) r.env("VPC_FAULT", std::string("disk:") + c.fault);
        EXPECT_EQ(r.run({c.line}, std::string("key right\nkey enter\n") + c.keys + "shot s\n"), 86)
            << r.output();
        const std::string text = legend_text(record_of(r, "s"));
        for (const std::string& t : c.says) EXPECT_NE(text.find(t), std::string::npos) << text;
        for (const std::string& t : c.never) EXPECT_EQ(text.find(t), std::string::npos) << text;
    }
}

// The narrowest run of blank columns between two inked columns of a text run
// in the frame (a column is inked where a pixel of the run's colour shows
// within its ink box); 0 when the ink is one piece.
int narrowest_gap(const shot& s, const draw_text_run& t, const rgb& ink) {
    int narrowest = 0, blank = 0;
    bool inked_before = false;
    for (int x = std::max(t.ink.x0, 0); x < std::min(t.ink.x1, s.width); ++x) {
        bool inked = false;
        for (int y = std::max(t.ink.y0, 0); y < std::min(t.ink.y1, s.height) && !inked; ++y)
            inked = s.at(x, y) == ink;
        if (!inked) {
            ++blank;
            continue;
        }
        if (inked_before && blank > 0)
            narrowest = narrowest == 0 ? blank : std::min(narrowest, blank);
        inked_before = true;
        blank = 0;
    }
    return narrowest;
}

// The questionnaire's small-font lines are set as the key legends of the
// 320x200 screens are, one blank column between glyphs, so that they read as
// words (the font's reset leaves two).
TEST(PictureLegend, QuestionnaireSmallTextAtTheLegendsPitch) {
    DiskRun r(kDemo);
    r.env("VPC_DRAWLOG", "1");
    // The rating, text, choice and number pages: each layout node once.
    std::string script = "wait 3000\nkey pgdn\nwait 3000\nkey pgdn\n";
    const std::set<int> shown = {2, 4, 5, 6, 8, 10, 12};
    for (int page = 2; page <= 12; ++page) {
        if (shown.count(page) != 0) script += "shot page-" + std::to_string(page) + "\n";
        script += "key pgdn\n";
    }
    EXPECT_EQ(r.run({"-n8"}, script), 86) << r.output();
    for (int page : shown) {
        const std::string name = "page-" + std::to_string(page);
        SCOPED_TRACE(name);
        const shot s = r.screenshot(name);
        const draw_record rec = record_of(r, name);
        ASSERT_TRUE(s.ok() && !rec.dac.empty());
        int small = 0;
        for (const draw_text_run& t : rec.texts) {
            if (t.font != 0) continue;
            ++small;
            EXPECT_EQ(narrowest_gap(s, t, rec.dac.at(static_cast<size_t>(t.colour))), 1) << t.text;
        }
        EXPECT_GT(small, 0) << "no small text";
    }
}

// On the pages with one number field no label runs into the field: every
// text run that begins left of the field's frame ends its ink before it.
TEST(PictureQuestionnaireLayout, LabelsStopShortOfTheNumberField) {
    struct field_case {
        int page, col, row, len;
    };
    static const field_case cases[] = {
        {5, 235, 66, 1}, {6, 100, 83, 2}, {8, 120, 66, 1}, {10, 160, 49, 1}};
    DiskRun r(kDemo);
    r.env("VPC_DRAWLOG", "1");
    std::string script = "wait 3000\nkey pgdn\nwait 3000\nkey pgdn\n"; // to page 2
    for (int page = 2; page <= 10; ++page) {
        for (const field_case& c : cases)
            if (c.page == page) script += "shot page-" + std::to_string(page) + "\n";
        script += "key pgdn\n";
    }
    EXPECT_EQ(r.run({"-n8"}, script), 86) << r.output();
    for (const field_case& c : cases) {
        const std::string name = "page-" + std::to_string(c.page);
        const draw_record rec = drawlog_parse(slurp(r.dir() / "shots" / (name + ".draw")));
        ASSERT_FALSE(rec.texts.empty()) << name;
        const int left = c.col - 2, top = c.row - 2, bottom = c.row + 14;
        for (const draw_text_run& t : rec.texts) {
            if (t.cell.x0 >= left || t.ink.x1 <= t.ink.x0) continue;
            const bool same_rows = t.ink.y0 < bottom && t.ink.y1 > top;
            EXPECT_FALSE(same_rows && t.ink.x1 > left) << name << ": \"" << t.text << "\"";
        }
    }
}

} // namespace
} // namespace pictest
