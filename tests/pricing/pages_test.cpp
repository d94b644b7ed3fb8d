// The text pages (profile, specifications, features), the feature animations
// and the overview, compare and help screens driven headless on variants of
// the fixture disk: the tables of the first model, Tessara LX (line 0, model
// 0), are rewritten for each case, and the pages are read back from the
// screenshots row by row.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <set>

#include "e2e_support.h"

using pricing_test::Disk;
using pricing_test::Image;
using pricing_test::load_png;
using pricing_test::read_file;
using pricing_test::to_line0;
using pricing_test::write_file;

namespace {

namespace fs = std::filesystem;

const std::string W = "wait 6000\n";
const std::string quit = "key alt+f5\n";

std::string start_at_line0() {
    return "move 639 479\n" + W + to_line0() + W;
}

std::vector<std::string> split(const std::string& s, char sep) {
    std::vector<std::string> out;
    size_t from = 0;
    for (size_t at; (at = s.find(sep, from)) != std::string::npos; from = at + 1)
        out.push_back(s.substr(from, at - from));
    out.push_back(s.substr(from));
    return out;
}

std::string join(const std::vector<std::string>& v, char sep) {
    std::string s;
    for (size_t i = 0; i < v.size(); ++i) s += (i ? std::string(1, sep) : "") + v[i];
    return s;
}

// The description text of a fixture table.
std::string table_text(const std::string& table) {
    return read_file(std::string(PRICING_FIXTURE) + "_db/" + table + ".txt");
}

// Rows of a table text whose line starts with `prefix` are dropped or replaced.
std::string replace_rows(const std::string& text, const std::string& prefix,
                         const std::vector<std::string>& rows) {
    std::string out;
    bool put = false;
    for (const std::string& line : split(text, '\n')) {
        if (line.rfind(prefix, 0) == 0) {
            if (!put)
                for (const std::string& r : rows) out += r + "\n";
            put = true;
            continue;
        }
        if (!line.empty()) out += line + "\n";
    }
    if (!put)
        for (const std::string& r : rows) out += r + "\n";
    return out;
}

// A disk copy whose named tables are made from the given texts.
void make_tables(Disk& d, const std::map<std::string, std::string>& tables) {
    for (const auto& [name, text] : tables) {
        const std::string txt = d.file(name + ".txt");
        write_file(txt, text);
        const std::string cmd =
            std::string("\"") + DBFMAKE_PATH + "\" \"" + txt + "\" \"" + d.dir + "\" > /dev/null";
        ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
        fs::remove(txt);
    }
}

// Tessara LX with `n` specification lines "Value k" of one category, and
// lines without a value (an empty text) after the given positions.
std::map<std::string, std::string> spec_tables(int n, std::set<int> empty_after = {},
                                               const std::map<int, std::string>& texts = {}) {
    std::vector<std::string> spec_rows;
    std::vector<std::string> codes;
    int made = 0;
    for (int k = 0; k < n; ++k) {
        const std::string code = "T" + std::to_string(1000 + k);
        const auto text = texts.find(k);
        spec_rows.push_back("ROW " + code + "|D|" +
                            (text != texts.end() ? text->second : "Value " + std::to_string(k)));
        codes.push_back(code);
        if (empty_after.count(k) != 0) {
            const std::string e = "E" + std::to_string(1000 + made++);
            spec_rows.push_back("ROW " + e + "|D|");
            codes.push_back(e);
        }
    }
    std::string spec = table_text("SPEC");
    for (const std::string& r : spec_rows) spec += r + "\n";
    std::string model = table_text("MODEL");
    const std::string prefix = "ROW TES||TS10|";
    std::string row;
    for (const std::string& line : split(model, '\n'))
        if (line.rfind(prefix, 0) == 0) row = line;
    std::vector<std::string> f = split(row, '|');
    for (size_t i = 0; i < 28; ++i) f[8 + i] = i < codes.size() ? codes[i] : "";
    return {{"SPEC", spec}, {"MODEL", replace_rows(model, prefix, {join(f, '|')})}};
}

// One window row of a page screenshot: the 17-pixel band of row r of the list
// window at (32, 60), from x 32 to 635.
constexpr int kPitch = 17;
std::vector<uint8_t> band(const Image& img, int r, int x0 = 32, int x1 = 636, int y0 = 60) {
    std::vector<uint8_t> out;
    for (int y = y0 + kPitch * r; y < y0 + kPitch * (r + 1); ++y)
        for (int x = x0; x < x1; ++x)
            for (int c = 0; c < 3; ++c)
                out.push_back(img.rgb[static_cast<size_t>((y * img.width + x) * 3 + c)]);
    return out;
}
bool blank(const std::vector<uint8_t>& b) {
    return std::all_of(b.begin(), b.end(), [](uint8_t v) { return v == 0; });
}
// The rows of the window holding anything.
std::vector<int> text_rows(const Image& img, int rows = 20) {
    std::vector<int> out;
    for (int r = 0; r < rows; ++r)
        if (!blank(band(img, r))) out.push_back(r);
    return out;
}
// The same for the profile window: 13 rows at (118, 190) up to pixel 610.
std::vector<uint8_t> profile_band(const Image& img, int r) {
    return band(img, r, 118, 611, 190);
}
std::vector<int> profile_rows(const Image& img) {
    std::vector<int> out;
    for (int r = 0; r < 13; ++r)
        if (!blank(profile_band(img, r))) out.push_back(r);
    return out;
}

Image shot(const Disk& d, const std::string& name) {
    auto img = load_png(d.shot(name));
    EXPECT_TRUE(img.has_value()) << name;
    return img.value_or(Image{});
}

// Page lines 0..19 of the first page and where a page starts after the keys:
// a page step is 19 rows, a page of exactly 20 lines has no second page, page
// up from row 19 goes to 0; a line without a value is not a page line.
struct SpecCase {
    int lines;        // specification lines with a value
    std::string keys; // typed once the page is up
    int first;        // page line in the window's top row
};

TEST(PricingPages, SpecificationsPageByNineteenRows) {
    const SpecCase cases[] = {
        {20, "", 0},
        {20, "key pgdn\n", 0},
        {20, "key alt+d\n", 0},
        {21, "", 0},
        {21, "key pgdn\n", 19},
        {21, "key alt+d\n", 19},
        {21, "key pgdn\n" + W + "key pgdn\n", 19},
        {21, "key pgdn\n" + W + "key pgup\n", 0},
        {21, "key alt+d\n" + W + "key alt+u\n", 0},
        {21, "key pgup\n", 0},
        {21, "key alt+u\n", 0},
        {21, "key pgdn\n" + W + "key esc\n" + W + "key alt+s\n", 0},
        {21, "key pgdn\n" + W + "key alt+o\n" + W + "key alt+s\n", 0},
        {26, "key pgdn\n" + W + "key pgdn\n", 19},
    };
    for (const SpecCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.lines) + " lines, keys: " + c.keys);
        Disk d;
        // Two lines without a value (an empty text) among them are skipped.
        make_tables(d, spec_tables(c.lines, {2, 9}));
        ASSERT_EQ(d.start(start_at_line0() + "key alt+s\n" + W + "shot first\n" + c.keys + W +
                          "shot after\n" + quit),
                  0)
            << d.records;
        const Image first = shot(d, "first"), after = shot(d, "after");
        std::vector<int> want_first, want_after;
        for (int r = 0; r < 20; ++r) {
            if (r < c.lines) want_first.push_back(r);
            if (c.first + r < c.lines) want_after.push_back(r);
        }
        EXPECT_EQ(text_rows(first), want_first);
        EXPECT_EQ(text_rows(after), want_after);
        for (int r = 0; c.first + r < 20; ++r)
            EXPECT_EQ(band(after, r), band(first, c.first + r)) << "window row " << r;
    }
}

// A wrapped entry stays on one page: a page ends before an entry that does
// not fit whole, and the next page begins with the last entry of the one
// before (all of its rows); page up goes back to where the page began.
TEST(PricingPages, SpecificationsPageKeepsAWrappedEntryWhole) {
    // (The database holds at most 100 characters of an entry's text.)
    std::string two_rows, three_rows;
    for (int i = 0; i < 4; ++i) two_rows += "Independent suspension ";
    for (int i = 0; i < 9; ++i) three_rows += "MMMMMMMMM ";
    struct Case {
        std::string text; // of entry 18 of 21
        std::string keys;
        std::vector<int> first_rows, after_rows; // window rows holding text
        int after_row0;                          // page line in the window's top row after the keys
    };
    std::vector<int> all20, first18;
    for (int r = 0; r < 20; ++r) all20.push_back(r);
    for (int r = 0; r < 18; ++r) first18.push_back(r);
    const Case cases[] = {
        {two_rows, "key pgdn\n", all20, {0, 1, 2, 3}, 18},
        {three_rows, "key pgdn\n", first18, {0, 1, 2, 3, 4, 5}, 17},
        {three_rows, "key pgdn\n" + W + "key pgup\n", first18, first18, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.text.size()) + " characters, keys: " + c.keys);
        Disk d;
        make_tables(d, spec_tables(21, {}, {{18, c.text}}));
        ASSERT_EQ(d.start(start_at_line0() + "key alt+s\n" + W + "shot first\n" + c.keys + W +
                          "shot after\n" + quit),
                  0)
            << d.records;
        const Image first = shot(d, "first"), after = shot(d, "after");
        EXPECT_EQ(text_rows(first), c.first_rows);
        EXPECT_EQ(text_rows(after), c.after_rows);
        for (int r = 0; c.after_row0 + r < static_cast<int>(c.first_rows.size()); ++r)
            EXPECT_EQ(band(after, r), band(first, c.after_row0 + r)) << "window row " << r;
    }
}

// The first model line's profile with some values replaced (field 6 on:
// body, seating, engines, transmissions, drive, economy, warranty, plant).
std::map<std::string, std::string> profile_tables(const std::map<int, std::string>& values) {
    const std::string text = table_text("MODELLIN");
    const std::string prefix = "ROW VAKO|TES|";
    std::string row;
    for (const std::string& line : split(text, '\n'))
        if (line.rfind(prefix, 0) == 0) row = line;
    std::vector<std::string> f = split(row, '|');
    for (const auto& [field, value] : values) f[static_cast<size_t>(field)] = value;
    return {{"MODELLIN", replace_rows(text, prefix, {join(f, '|')})}};
}

// A label with an empty value is dropped; a value past pixel 610 wraps onto a
// row of its own; of more than 13 page lines only the first 13 are shown.
TEST(PricingPages, ProfileRowsAndTheirLimit) {
    const std::string longv = "Front-wheel drive with traction control, AWD.";
    ASSERT_EQ(longv.size(), 45u);
    struct Case {
        std::map<int, std::string> values;
        std::vector<int> rows;
    };
    const std::vector<int> all13 = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    const Case cases[] = {
        {{}, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}},
        {{{6, ""}, {10, ""}}, {0, 1, 2, 3, 4, 5, 6, 7}},
        {{{6, longv}}, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
        {{{6, longv}, {7, longv}, {8, longv}, {9, longv}}, all13},
        {{{6, longv}, {7, longv}, {8, longv}, {9, longv}, {10, longv}, {11, longv}}, all13},
    };
    std::optional<Image> plain;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.values.size());
        Disk d;
        make_tables(d, profile_tables(c.values));
        ASSERT_EQ(d.start(start_at_line0() + "key alt+p\n" + W + "shot page\n" + quit), 0)
            << d.records;
        const Image page = shot(d, "page");
        EXPECT_EQ(profile_rows(page), c.rows);
        if (!plain) plain = page;
        // Below the 13th row the page looks as with ten short lines.
        EXPECT_EQ(profile_band(page, 13), profile_band(*plain, 13));
    }
}

// Tessara LX with the given features (category type, text) in three
// categories: "Exterior Trim", then "Exterior" (its prefix), then "Interior".
std::map<std::string, std::string>
feature_tables(const std::vector<std::pair<std::string, std::string>>& features) {
    std::string cats = "TABLE FEAT_CAT\nVERSION 03\nFIELD TYPE C 3\nFIELD TEXT C 30\n"
                       "ROW XT|Exterior Trim\nROW EXT|Exterior\nROW INT|Interior\n";
    std::string texts = table_text("FEATTEXT");
    std::vector<std::string> links;
    for (size_t i = 0; i < features.size(); ++i) {
        const std::string code = "Z" + std::to_string(100 + i);
        texts += "ROW " + code + "|" + features[i].first + "|" + features[i].second + "\n";
        links.push_back("ROW TS10|" + code);
    }
    return {{"FEAT_CAT", cats},
            {"FEATTEXT", texts},
            {"FEATLINK", replace_rows(table_text("FEATLINK"), "ROW TS10|", links)}};
}

// What a row of the features window shows: "H" a heading (white from x 32),
// "L" a label (white from x 45), "D" a description (yellow from x 250).
std::string row_kind(const Image& img, int r) {
    bool heading = false, label = false, desc = false;
    for (int y = 60 + kPitch * r; y < 60 + kPitch * (r + 1); ++y)
        for (int x = 32; x < 640; ++x) {
            const uint8_t* p = &img.rgb[static_cast<size_t>((y * img.width + x) * 3)];
            const bool white = p[0] > 200 && p[1] > 200 && p[2] > 200;
            const bool yellow = p[0] > 200 && p[1] > 200 && p[2] < 150;
            if (white && x < 45) heading = true;
            if (white && x >= 45 && x < 250) label = true;
            if (yellow && x >= 250) desc = true;
        }
    if (heading) return "H";
    return std::string(label ? "L" : "") + (desc ? "D" : "");
}

std::vector<std::string> feature_rows(const Image& img) {
    std::vector<std::string> out;
    for (int r = 0; r < 20; ++r) out.push_back(row_kind(img, r));
    while (!out.empty() && out.back().empty()) out.pop_back();
    return out;
}

Image features_page(const std::vector<std::pair<std::string, std::string>>& features) {
    Disk d;
    make_tables(d, feature_tables(features));
    EXPECT_EQ(d.start(start_at_line0() + "key alt+f\n" + W + "shot page\n" + quit), 0) << d.records;
    return shot(d, "page");
}

const std::string kLongLabel =
    "Front and Rear Body Colour Energy Absorbing Bumpers with Integrated Step Plates";

// Each category opens with an empty row and its heading ("Exterior" after
// "Exterior Trim" is a new one); a label of several lines beside a one-line
// description; equal labels stacked as one label with its descriptions; a
// text with a hyphen at its start is a description alone, one with a hyphen
// at its end a label alone.
TEST(PricingPages, FeatureColumns) {
    const Image page = features_page({
        {"XT", "Bumpers - Chrome"},
        {"EXT", kLongLabel + " - Chrome"},
        {"EXT", "Upholstery - Cloth seats"},
        {"EXT", "Upholstery - Leather seats"},
        {"INT", "Instrumentation - Tachometer"},
        {"INT", "- Description without a label"},
        {"INT", "Mirrors -"},
    });
    // The long label takes four lines of its column, which ends before the
    // descriptions start.
    const std::vector<std::string> want = {"",  "H",  "LD", "", "H", "LD", "L", "L",
                                           "L", "LD", "D",  "", "H", "LD", "D", "L"};
    EXPECT_EQ(feature_rows(page), want);
}

// Pages that must look the same: a label breaks after a "/" as after a blank.
TEST(PricingPages, FeatureLabelBreaksAfterSlash) {
    const std::string part = "Windshieldshadebandstripe";
    const Image slash = features_page({{"EXT", "Tinted Solar Glass/" + part + " - One"}});
    const Image blank = features_page({{"EXT", "Tinted Solar Glass/ " + part + " - One"}});
    const Image joined = features_page({{"EXT", "Tinted Solar Glassy" + part + " - One"}});
    EXPECT_EQ(feature_rows(slash), (std::vector<std::string>{"", "H", "LD", "L"}));
    EXPECT_EQ(slash, blank);
    EXPECT_NE(slash, joined) << "without the slash the word moves whole";
}

// A features page holds whole entries, as the specifications page does: a
// label's wrapped description that does not fit on the page, or a category
// heading with no entry after it on the page, goes to the next page, which
// begins with the last entry of the one before; page up comes back.
TEST(PricingPages, FeaturesPageKeepsAnEntryWhole) {
    std::string four_rows;
    for (int i = 0; i < 12; ++i) four_rows += "MMMMMMMMM ";
    auto entries = [](const char* cat, int from, int n) {
        std::vector<std::pair<std::string, std::string>> out;
        for (int k = from; k < from + n; ++k)
            out.push_back({cat, "Feature " + std::to_string(k) + " - One"});
        return out;
    };
    auto join_all = [](std::vector<std::vector<std::pair<std::string, std::string>>> parts) {
        std::vector<std::pair<std::string, std::string>> out;
        for (auto& p : parts) out.insert(out.end(), p.begin(), p.end());
        return out;
    };
    const std::vector<std::string> ld(1, "LD");
    auto rows = [&](std::vector<std::vector<std::string>> parts) {
        std::vector<std::string> out;
        for (auto& p : parts) out.insert(out.end(), p.begin(), p.end());
        return out;
    };
    auto n_ld = [](int n) { return std::vector<std::string>(static_cast<size_t>(n), "LD"); };
    struct Case {
        const char* what;
        std::vector<std::pair<std::string, std::string>> features;
        std::vector<std::string> first, after; // rows of the first page and after Alt-D
    };
    const Case cases[] = {
        // Rows 0-1 the category, 2-18 one-line entries, 19-22 a wrapped one.
        {"a description of four rows from row 19",
         join_all(
             {entries("EXT", 0, 17), {{"EXT", "Wrapped - " + four_rows}}, entries("EXT", 17, 2)}),
         rows({{"", "H"}, n_ld(17)}), rows({ld, {"LD", "D", "D", "D"}, n_ld(2)})},
        // Rows 0-1 the first category, 2-17 its entries, 18-19 the second one.
        {"a category heading on row 19", join_all({entries("EXT", 0, 16), entries("INT", 16, 2)}),
         rows({{"", "H"}, n_ld(16)}), rows({ld, {"", "H"}, n_ld(2)})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Disk d;
        make_tables(d, feature_tables(c.features));
        ASSERT_EQ(d.start(start_at_line0() + "key alt+f\n" + W + "shot first\n" + "key alt+d\n" +
                          W + "shot after\n" + "key alt+u\n" + W + "shot back\n" + quit),
                  0)
            << d.records;
        const Image first = shot(d, "first");
        EXPECT_EQ(feature_rows(first), c.first);
        EXPECT_EQ(feature_rows(shot(d, "after")), c.after);
        const Image back = shot(d, "back");
        for (int r = 0; r < 20; ++r) EXPECT_EQ(band(back, r), band(first, r)) << "window row " << r;
    }
}

// Machine time (µs) at which the input event of script line `line` came, from
// the run's records; 0 when it never came.
uint64_t input_time(const Disk& d, int line) {
    for (const std::string& rec : d.lines("input")) {
        const std::vector<std::string> f = split(rec, '\t');
        if (f.size() == 2 && std::stoi(f[0]) == line) return std::stoull(f[1]);
    }
    return 0;
}

// The script line (from 1) of the last line that is `what`.
int line_of(const std::string& script, const std::string& what) {
    const std::vector<std::string> lines = split(script, '\n');
    for (size_t i = lines.size(); i-- > 0;)
        if (lines[i] == what) return static_cast<int>(i) + 1;
    return 0;
}

// Machine time from Alt-D on the animations screen (after the clicks
// `before`) to the next key, less the 0.5 s that the program polls for input
// before a scripted key comes (a play of more than four times that is a pause
// of the polls, after which they count again).
uint64_t play_time(const std::string& before) {
    // With keys this soon, a screen's drawing (its fades and wipes) must be
    // over before the next key: longer waits, after every key.
    const std::string L = "wait 20000\n";
    std::string ups; // past the fixture's four model lines
    for (int i = 0; i < 6; ++i) ups += "key up\nwait 1000\n";
    Disk d;
    const std::string script = "move 639 479\n" + L + "key alt+m\n" + L + "key tab\n" + L +
                               "key tab\n" + L + ups + "key alt+o\n" + L + "key alt+f\n" + L +
                               "key alt+h\n" + L + before + L + "key alt+d\n" + quit;
    EXPECT_EQ(d.start(script, {}, {"VPC_SETTLE_US=500000"}), 0) << d.records;
    const uint64_t play = input_time(d, line_of(script, "key alt+d"));
    const uint64_t next = input_time(d, line_of(script, "key alt+f5"));
    EXPECT_GT(play, 0u) << d.records;
    EXPECT_GT(next, play + 500000) << d.records;
    return play == 0 || next <= play + 500000 ? 0 : next - play - 500000;
}

// Playing a feature shows its frames one second apart on the machine clock,
// feature 3's two seconds apart.
TEST(PricingAnimations, PlayTimeOnTheMachineClock) {
    struct Case {
        const char* feature;
        std::string select; // clicks that make it the current one
        double seconds;
    };
    const Case cases[] = {
        {"0", "", 3},
        {"3", "click 100 100\n", 10},
        {"12", "click 100 253\n", 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("feature ") + c.feature);
        const double ms = static_cast<double>(play_time(c.select)) / 1000.0;
        EXPECT_GE(ms, c.seconds * 1000);
        EXPECT_LE(ms, c.seconds * 1000 + 150);
    }
}

// The pixels of a rectangle [x0, x1) x [y0, y1) of a screenshot.
std::vector<uint8_t> area(const Image& img, int x0, int y0, int x1, int y1) {
    std::vector<uint8_t> out;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            for (int c = 0; c < 3; ++c)
                out.push_back(img.rgb[static_cast<size_t>((y * img.width + x) * 3 + c)]);
    return out;
}

// The animations screen after `keys`: its list with the focus rectangle, the
// feature's picture and its description (the buttons left out).
std::vector<uint8_t> anim_state(const std::string& keys) {
    Disk d;
    EXPECT_EQ(d.start(start_at_line0() + "key alt+f\n" + W + "key alt+h\n" + W + keys +
                      "move 639 479\n" + W + "shot s\n" + quit),
              0)
        << d.records;
    const Image img = shot(d, "s");
    std::vector<uint8_t> out = area(img, 16, 36, 370, 298);
    for (uint8_t v : area(img, 424, 39, 632, 303)) out.push_back(v);
    for (uint8_t v : area(img, 21, 311, 623, 416)) out.push_back(v);
    return out;
}

std::string row_click(int row) {
    return "click 100 " + std::to_string(45 + 17 * row + 8) + "\n" + W;
}

// Key sequences that must leave the animations screen in the same state, and
// one pair that must not.
TEST(PricingAnimations, ListMovesAndKeptState) {
    const std::string down = "key down\n" + W, up = "key up\n" + W, tab = "key tab\n" + W;
    struct Case {
        const char* what;
        std::string a, b;
        bool same;
    };
    const Case cases[] = {
        {"Down on the bottom row scrolls; on the last feature it does nothing",
         row_click(13) + down, row_click(13) + down + down, true},
        {"Up from the last feature moves the cursor, not the list", row_click(13) + down + up,
         row_click(13) + down + row_click(12), true},
        {"the arrow buttons move the cursor and turn the list's focus on",
         "click 400 270\n" + W + "click 400 60\n" + W + "click 400 270\n" + W, row_click(1), true},
        {"Up and Down do nothing while the list has no focus", tab + down + down, tab, true},
        {"the list reopens at the feature it was left at",
         row_click(5) + "key alt+o\n" + W + "key alt+h\n" + W + tab,
         row_click(5) + "key alt+o\n" + W + "key alt+h\n" + W + row_click(5), true},
        {"a click on a row changes the feature", row_click(5), "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(anim_state(c.a) == anim_state(c.b), c.same);
    }
}

// After the animations the features page shows the page it showed before.
TEST(PricingAnimations, FeaturesPageKeptOverTheAnimations) {
    Disk d;
    ASSERT_EQ(d.start(start_at_line0() + "key alt+f\n" + W + "key alt+d\n" + W + "shot before\n" +
                      "key alt+h\n" + W + "key alt+o\n" + W + "shot after\n" + quit),
              0)
        << d.records;
    const Image before = shot(d, "before"), after = shot(d, "after");
    EXPECT_FALSE(text_rows(before).empty());
    EXPECT_EQ(area(before, 16, 52, 640, 408), area(after, 16, 52, 640, 408));
}

// The screen after `keys` typed on the main menu of the start vehicle.
Image screen_after(const std::string& keys) {
    Disk d;
    EXPECT_EQ(d.start(start_at_line0() + keys + "move 639 479\n" + W + "shot s\n" + quit), 0)
        << d.records;
    return shot(d, "s");
}

// The help screen leaves on Esc, Enter, Alt-O and a click on OK, back to the
// main menu; Tab and the arrows do nothing there.
TEST(PricingHelpScreens, HelpLeavesOnItsKeys) {
    const Image menu = screen_after("key alt+h\n" + W + "key esc\n" + W);
    const Image help = screen_after("key alt+h\n" + W);
    ASSERT_NE(menu, help);
    const std::pair<std::string, bool> cases[] = {
        {"key enter\n", true},      {"key alt+o\n", true}, {"click 580 452\n", true},
        {"key tab\n", false},       {"key down\n", false}, {"key right\n", false},
        {"key shift+tab\n", false},
    };
    for (const auto& [keys, leaves] : cases) {
        SCOPED_TRACE(keys);
        EXPECT_EQ(screen_after("key alt+h\n" + W + keys + W), leaves ? menu : help);
    }
}

// The calculator's first field, whose cursor blinks, painted over.
Image without_field(Image img) {
    for (int y = 88; y < 114; ++y)
        for (int x = 424; x < 506; ++x)
            for (int c = 0; c < 3; ++c)
                img.rgb[static_cast<size_t>((y * img.width + x) * 3 + c)] = 0;
    return img;
}

// From the lease/buy calculator: the overview, its OK and Compare with the
// focus moved by Tab and the arrows, and the comparison, which goes back to
// the calculator, not to the overview.
TEST(PricingHelpScreens, OverviewAndCompare) {
    const std::string open = "key alt+l\n" + W + "key alt+l\n" + W;
    const Image lease = without_field(screen_after(open + "key esc\n" + W));
    const Image compare = screen_after(open + "key alt+c\n" + W);
    const Image overview = screen_after(open);
    ASSERT_NE(lease, compare);
    ASSERT_NE(lease, overview);
    struct Case {
        std::string keys;
        const Image* shows;
    };
    const Case cases[] = {
        {"key alt+o\n", &lease},
        {"key enter\n", &lease},
        {"click 580 452\n", &lease},
        {"key tab\n" + W + "key enter\n", &compare},
        {"key right\n" + W + "key enter\n", &compare},
        {"key down\n" + W + "key down\n" + W + "key enter\n", &lease},
        {"key alt+c\n" + W + "key esc\n", &lease},
        {"key alt+c\n" + W + "key enter\n", &lease},
        {"key alt+c\n" + W + "key alt+o\n", &lease},
        {"key alt+c\n" + W + "click 580 445\n", &lease},
        {"key alt+c\n" + W + "key tab\n", &compare},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        EXPECT_EQ(without_field(screen_after(open + c.keys + W)), without_field(*c.shows));
    }
}

// A feature table that the disk cannot read (the machine's injected disk
// fault): the kit reports it once and waits for a key, the features page does
// not open and the main menu stays as it was, its figures unchanged; nothing
// is logged (the interface logs data errors, not tables that cannot be opened)
// and the pages read before go on opening.
TEST(PricingPages, FeatureTableTheDiskCannotReadLeavesTheMainMenu) {
    for (const char* table : {"FEATLINK.DBF", "featlink.cdx", "FEATTEXT.DBF"}) {
        SCOPED_TRACE(table);
        Disk d;
        ASSERT_EQ(d.start(start_at_line0() + "shot before\nkey alt+f\n" + W + "key enter\n" + W +
                              "shot after\nkey alt+p\n" + W + "shot profile\n" + quit,
                          {}, {std::string("VPC_FAULT=disk:") + table}),
                  0)
            << d.records;
        const std::string console = d.console();
        EXPECT_NE(console.find("Cannot read file\\nFile Name: "), std::string::npos) << console;
        EXPECT_EQ(console.find("Error Number"), console.rfind("Error Number")) << console;
        const Image before = shot(d, "before"), after = shot(d, "after");
        ASSERT_EQ(before.rgb.size(), after.rgb.size());
        ASSERT_EQ(before.width, 640);
        // Right of the button column the main menu is as it was.
        bool same = true;
        for (int y = 0; y < before.height; ++y)
            for (int x = 170 * 3; x < before.width * 3; ++x) {
                const size_t i = static_cast<size_t>(y * before.width * 3 + x);
                same = same && before.rgb[i] == after.rgb[i];
            }
        EXPECT_TRUE(same);
        EXPECT_FALSE(shot(d, "profile") == after); // the profile page opened
        EXPECT_FALSE(fs::exists(d.file("ERRORS.LOG")));
    }
}

} // namespace
