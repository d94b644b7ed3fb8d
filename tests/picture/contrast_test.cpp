// Text contrast on every screen of the picture program and the
// questionnaire, measured from what was drawn: each text run of the draw
// record (its colour a palette index) against the colour that covers most of
// its cell in the frame, both through the DAC at the screenshot, reaches
// a contrast ratio of at least 4.5:1.
#include <algorithm>
#include <cmath>
#include <map>

#include "drawlog.h"
#include "picture_support.h"

namespace pictest {
namespace {

const fs::path kDemo = DEMO_DISK;

using rgb = std::array<uint8_t, 3>;

double luminance(const rgb& c) {
    auto lin = [](uint8_t v) {
        const double s = v / 255.0;
        return s <= 0.03928 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * lin(c[0]) + 0.7152 * lin(c[1]) + 0.0722 * lin(c[2]);
}

double contrast(const rgb& a, const rgb& b) {
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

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
