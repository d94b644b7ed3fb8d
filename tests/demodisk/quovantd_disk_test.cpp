// The pricing program's demo disk as its screens use it: every picture they
// load is in the picture library, on whole bytes, inside the screen and in
// the disk's one palette; every model line of the database has its own car
// picture; every touch rectangle that a touch node records lies over the
// picture that a buyer sees as that button; the report's summary lines hold
// the conversions the report fills in.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "ecp_func.h"
#include "fnt_func.h"
#include "libbase_fixture.h"
#include "resfile.h"
#include "vdb.h"
#include "vgastart.h"
#include "vmode.h"

namespace {

const char* const kFonts[] = {"SYSSET.SET",   "BFKLN24A.SET", "BFKLN18A.SET", "BFKLN14A.SET",
                              "BFKLN12A.SET", "BSTONE24.SET", "BSTONE18.SET", "BSTONE14.SET",
                              "BSTONE12.SET", "SMALL9.SET"};

class QuovantdDisk : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_EQ(::chdir(DEMO_DISK), 0) << DEMO_DISK;
        boot_machine();
        vga_startup("quovantd.glb");
        vmode(3);
        for (const char* f : kFonts) ASSERT_GE(register_fnt(f), 0) << f;
        res_open("quovantd.res");
    }
    void TearDown() override {
        res_close();
        for (int h = 0; h < 10; ++h) fnt_eject(h);
        vmode(0);
    }
};

struct Box {
    int x1, y1, x2, y2;
};

// The screen rectangle a clip covers as its header places it (x on whole bytes).
Box clip_box(const char* name) {
    ecp_head_type* c = ecp_load(name);
    if (c == nullptr) {
        ADD_FAILURE() << name << " is not on the disk";
        return {0, 0, -1, -1};
    }
    const int x = c->x / 8 * 8;
    Box b{x, c->y, x + c->width - 1, c->y + c->height - 1};
    ecp_kill(c);
    return b;
}

// Every picture that the screens load by a fixed name.
const char* const kPictures[] = {
    "main1a.ecl",   "main1b.ecl",   "main1c.ecl",   "main1d.ecl",   "nameback.ecl", "logov.ecl",
    "logoc.ecl",    "logos.ecl",    "bb1.ecl",      "br1.ecl",      "bh1.ecl",      "bb2.ecl",
    "br2.ecl",      "bh2.ecl",      "bb3.ecl",      "br3.ecl",      "bh3.ecl",      "bb4.ecl",
    "br4.ecl",      "bh4.ecl",      "bb5.ecl",      "br5.ecl",      "bh5.ecl",      "bb6.ecl",
    "br6.ecl",      "bh6.ecl",      "help.ecl",     "helpr.ecl",    "print.ecl",    "printr.ecl",
    "mmenu.ecl",    "mmenur.ecl",   "MODEL1.ECL",   "MODELU.ECL",   "MODELL.ECL",   "ok.ecl",
    "okr.ecl",      "cancel.ecl",   "cancelr.ecl",  "up1.ecl",      "up1r.ecl",     "dn1.ecl",
    "dn1r.ecl",     "up2.ecl",      "up2r.ecl",     "dn2.ecl",      "dn2r.ecl",     "opt1a.ecl",
    "opt1b.ecl",    "opt1c.ecl",    "opt1d.ecl",    "pageup1.ecl",  "pageup1r.ecl", "pagedn1.ecl",
    "pagedn1r.ecl", "indiv.ecl",    "indivr.ecl",   "cancel1.ecl",  "cancel1r.ecl", "WIN1.ECL",
    "win2.ecl",     "opt2ba.ecl",   "opt2bb.ecl",   "opt2bc.ecl",   "opt2bd.ecl",   "ok3.ecl",
    "ok3r.ecl",     "cancel2.ecl",  "cancel2r.ecl", "up3.ecl",      "up3r.ecl",     "check.ecl",
    "checkr.ecl",   "dn3.ecl",      "dn3r.ecl",     "INDWIN1.ECL",  "indwin2.ecl",  "helpback.ecl",
    "PROFILE1.ECL", "PROFILE0.ECL", "ok1.ecl",      "ok1r.ecl",     "subbacka.ecl", "subbackb.ecl",
    "subbackc.ecl", "subbackd.ecl", "SPECS1.ECL",   "pageup.ecl",   "pageupr.ecl",  "pagedn.ecl",
    "pagednr.ecl",  "highlit.ecl",  "highlitr.ecl", "ok2.ecl",      "ok2r.ecl",     "feats3a.ecl",
    "feats3b.ecl",  "feats3c.ecl",  "feats3d.ecl",  "ANIMF.ECL",    "demo.ecl",     "demor.ecl",
    "ok4.ecl",      "ok4r.ecl",     "lease1a.ecl",  "lease1b.ecl",  "lease1c.ecl",  "lease1d.ecl",
    "lease3ba.ecl", "lease3bb.ecl", "lease3bc.ecl", "lease3bd.ecl", "lease4a.ecl",  "lease4b.ecl",
    "lease4c.ecl",  "lease4d.ecl",  "overvie.ecl",  "overvier.ecl", "detail.ecl",   "detailr.ecl",
    "cancel3.ecl",  "cancel3r.ecl", "ok5.ecl",      "ok5r.ecl",     "compare.ecl",  "comparer.ecl",
    "cancel4.ecl",  "cancel4r.ecl", "ADDCHARG.ECL"};

// The animation frames: clip stem and frame count of each feature; frame k
// is the stem with its third character the digit k.
const std::pair<const char*, int> kAnimations[] = {
    {"AC", 3}, {"DF", 3}, {"KE", 2}, {"SA", 5}, {"BU", 3}, {"MR", 3}, {"RS", 2}, {"PL", 3},
    {"WI", 3}, {"AB", 3}, {"HM", 3}, {"TI", 2}, {"BA", 4}, {"SB", 2}, {"SO", 2}};

TEST_F(QuovantdDisk, EveryPictureOnWholeBytesInsideTheScreenInOnePalette) {
    ecp_head_type* first = ecp_load(kPictures[0]);
    ASSERT_NE(first, nullptr);
    for (const char* name : kPictures) {
        ecp_head_type* c = ecp_load(name);
        ASSERT_NE(c, nullptr) << name;
        EXPECT_EQ(c->x % 8, 0) << name;
        EXPECT_EQ(c->width % 8, 0) << name;
        EXPECT_LE(c->x + c->width, 640) << name;
        EXPECT_LE(c->y + c->height, 480) << name;
        EXPECT_EQ(std::memcmp(c->rgb_palette, first->rgb_palette, sizeof c->rgb_palette), 0)
            << name << " has a palette of its own";
        ecp_kill(c);
    }
    ecp_kill(first);
}

// Frames drawn at (428, 39) stay right of the arrows and above the
// description box at y 311; each feature has its description node.
TEST_F(QuovantdDisk, AnimationFramesFitTheirPlaceAndDiffer) {
    int frames = 0;
    for (const auto& [stem, n] : kAnimations) {
        std::set<std::string> seen;
        for (int k = 0; k < n; ++k) {
            const std::string name = std::string(stem) + std::to_string(k) + ".ECL";
            ecp_head_type* c = ecp_load(name.c_str());
            ASSERT_NE(c, nullptr) << name;
            EXPECT_LE(428 / 8 * 8 + c->width, 640) << name;
            EXPECT_LE(39 + c->height, 311) << name;
            const size_t plane = static_cast<size_t>(c->bwidth) * c->height;
            std::string bytes;
            for (int p = 0; p < 4; ++p)
                bytes.append(reinterpret_cast<const char*>(c->data[p]), plane);
            EXPECT_TRUE(seen.insert(bytes).second) << name << " repeats a frame";
            ecp_kill(c);
            ++frames;
        }
        EXPECT_EQ(find_node(stem), 1) << stem;
    }
    EXPECT_EQ(frames, 43);
}

// The ten fonts: right-aligned figures line up (the ten digits share one
// advance), and in the proportional faces a letter advances by its own ink
// width, so that the gap between letters is the font's h_gap alone.
TEST_F(QuovantdDisk, FontsLineUpFiguresAndSpaceLettersByTheirInk) {
    for (int h = 0; h < 10; ++h) {
        SCOPED_TRACE(kFonts[h]);
        ASSERT_EQ(set_fnt(h), h);
        const int zero = fnt_width('0');
        EXPECT_GT(zero, 0);
        for (unsigned char d = '1'; d <= '9'; ++d) EXPECT_EQ(fnt_width(d), zero) << d;
        if (h == 0) continue; // SYSSET is the fixed-pitch face of the figures
        const font_stru* f = glob_fnt_ctrl.font;
        for (unsigned char ch : {'H', 'l', 'm', 'W'}) {
            const uint8_t* g = fnt_data(ch);
            int left = 999, right = -1;
            for (int y = 0; y < f->height; ++y)
                for (int x = 0; x < f->bwidth * 8; ++x)
                    if (g[y * f->bwidth + x / 8] & (0x80 >> (x % 8)))
                        left = std::min(left, x), right = std::max(right, x);
            EXPECT_EQ(left, 0) << ch;
            EXPECT_EQ(right, fnt_width(ch) - 1) << ch;
        }
    }
}

// A picture's normal, highlight and pressed forms cover the same place.
TEST_F(QuovantdDisk, ButtonFormsShareTheirPlace) {
    const std::vector<std::vector<const char*>> forms = {{"bb1.ecl", "br1.ecl", "bh1.ecl"},
                                                         {"bb6.ecl", "br6.ecl", "bh6.ecl"},
                                                         {"help.ecl", "helpr.ecl"},
                                                         {"mmenu.ecl", "mmenur.ecl"},
                                                         {"ok.ecl", "okr.ecl"},
                                                         {"dn2.ecl", "dn2r.ecl"},
                                                         {"indiv.ecl", "indivr.ecl"},
                                                         {"check.ecl", "checkr.ecl"},
                                                         {"cancel2.ecl", "cancel2r.ecl"}};
    for (const auto& set : forms) {
        const Box a = clip_box(set[0]);
        for (const char* other : set) {
            const Box b = clip_box(other);
            EXPECT_TRUE(a.x1 == b.x1 && a.y1 == b.y1 && a.x2 == b.x2 && a.y2 == b.y2) << other;
        }
    }
}

TEST_F(QuovantdDisk, EveryModelLineHasACarPictureOfItsOwn) {
    VDBSetVariant(VdbVariant::pricing);
    ASSERT_EQ(VDBInitVakoDb(0), 0);
    const int n = get_num_model_line_records();
    ASSERT_GT(n, 0);
    char** stems = get_model_line_clip_strs(0);
    ASSERT_NE(stems, nullptr);
    std::set<std::string> pictures;
    for (int i = 0; i < n; ++i) {
        const std::string name = std::string(stems[i]) + "16.ecl";
        ecp_head_type* c = ecp_load(name.c_str());
        ASSERT_NE(c, nullptr) << name;
        EXPECT_GE(c->width, 278) << name;
        EXPECT_GT(c->height, 0) << name;
        const size_t plane = static_cast<size_t>(c->bwidth) * c->height;
        std::string bytes;
        for (int p = 0; p < 4; ++p) bytes.append(reinterpret_cast<const char*>(c->data[p]), plane);
        EXPECT_TRUE(pictures.insert(bytes).second) << name << " repeats another line's car";
        ecp_kill(c);
    }
    kill_char_array(&stems, n);
    VDBDeInitVakoDb();
}

// What a touch rectangle must lie on: a button's own picture, or for a list
// area the list window; `whole` asks that it cover the whole button picture.
// A data-entry field (no picture: `over` null) must cover the sunken frame
// that the screen draws around it in font 0. `dy`: the screen shows the
// picture that many rows below its own place.
struct Touch {
    const char* over;
    bool whole;
    int col = 0, row = 0, len = 0;
    int dy = 0;
};

Touch field(int col, int row, int len) {
    return {nullptr, true, col, row, len};
}

// A button whose screen moves its picture `dy` rows from the picture's place.
Touch shown(const char* over, int dy) {
    return {over, true, 0, 0, 0, dy};
}

Box field_frame(const Touch& t) {
    set_fnt(0);
    const font_stru* f = glob_fnt_ctrl.font;
    const int x1 = t.col - 4, y1 = t.row - 2;
    return {x1, y1, x1 + (f->width + f->bwidth) * t.len + 8 - 1, y1 + f->height + 4 - 1};
}

struct TouchNode {
    const char* node;
    std::vector<Touch> rects;
};

const std::vector<TouchNode> kTouchNodes = {
    {"MM tp",
     {{"bb1.ecl", true},
      {"bb2.ecl", true},
      {"bb3.ecl", true},
      {"bb4.ecl", true},
      {"bb5.ecl", true},
      {"bb6.ecl", true},
      {"help.ecl", true},
      {"print.ecl", true},
      {"mmenu.ecl", true}}},
    {"Model tp",
     {{"ok.ecl", true},
      {"cancel.ecl", true},
      {"up1.ecl", true},
      {"dn1.ecl", true},
      {"up2.ecl", true},
      {"dn2.ecl", true},
      {"MODELU.ECL", false},
      {"MODELL.ECL", false}}},
    {"Options tp",
     {{"pageup1.ecl", true},
      {"pagedn1.ecl", true},
      {"indiv.ecl", true},
      {"cancel1.ecl", true},
      {"opt1a.ecl", false},
      {"opt1a.ecl", false},
      {"opt1a.ecl", false},
      {"opt1a.ecl", false},
      {"opt1a.ecl", false},
      {"opt1a.ecl", false}}},
    {"Ind Options tp",
     {{"ok3.ecl", true},
      {"cancel2.ecl", true},
      {"up3.ecl", true},
      {"check.ecl", true},
      {"dn3.ecl", true},
      {"INDWIN1.ECL", false}}},
    {"Print tp",
     {{"ok3.ecl", true},
      {"cancel2.ecl", true},
      {"helpback.ecl", false},
      {"helpback.ecl", false},
      {"helpback.ecl", false},
      {"helpback.ecl", false}}},
    {"Profile tp", {{"ok1.ecl", true}}},
    {"Specs tp", {{"pageup.ecl", true}, {"pagedn.ecl", true}, {"ok2.ecl", true}}},
    {"Features tp",
     {{"pageup.ecl", true}, {"pagedn.ecl", true}, shown("highlit.ecl", -2), {"ok2.ecl", true}}},
    {"Animation tp",
     {{"ANIMF.ECL", false},
      {"feats3a.ecl", false},
      {"feats3c.ecl", false},
      {"demo.ecl", true},
      {"ok4.ecl", true}}},
    {"Lease Bu tp",
     {{"overvie.ecl", true},
      {"ok4.ecl", true},
      {"cancel3.ecl", true},
      {"detail.ecl", true},
      field(433, 95, 9),
      field(320, 118, 5),
      field(433, 136, 9),
      field(252, 285, 3),
      field(524, 285, 3),
      field(524, 310, 5)}},
    {"Detail tp",
     {{"ok5.ecl", true},
      {"cancel4.ecl", true},
      field(378, 142, 9),
      field(378, 167, 9),
      field(378, 192, 9),
      field(378, 217, 9),
      field(378, 242, 9),
      field(378, 267, 9)}},
    {"Overview tp", {{"lease3bd.ecl", false}, {"compare.ecl", true}}},
    {"Help tp", {{"ok2.ecl", true}}},
};

TEST_F(QuovantdDisk, TouchRectanglesLieOverTheirButtons) {
    for (const TouchNode& t : kTouchNodes) {
        for (auto& p : fnt_pos_table) p = {-1, -1};
        ASSERT_EQ(do_node(t.node), 1) << t.node;
        for (size_t i = 0; i < t.rects.size(); ++i) {
            const point a = fnt_pos_table[2 * i], b = fnt_pos_table[2 * i + 1];
            const Touch& want = t.rects[i];
            Box pic = want.over ? clip_box(want.over) : field_frame(want);
            pic.y1 += want.dy;
            pic.y2 += want.dy;
            SCOPED_TRACE(std::string(t.node) + " rectangle " + std::to_string(i) + " over " +
                         (want.over ? want.over : "a field"));
            if (a.x >= 640) { // a label past the screen's edge: a rectangle no click hits
                EXPECT_LT(b.x, a.x);
                continue;
            }
            EXPECT_LT(a.x, b.x);
            EXPECT_LT(a.y, b.y);
            EXPECT_GE(a.x, pic.x1);
            EXPECT_GE(a.y, pic.y1);
            EXPECT_LE(b.x, std::min(pic.x2, 639));
            EXPECT_LE(b.y, pic.y2);
            if (t.rects[i].whole) {
                // at most the bevel's few pixels of the button lie outside
                EXPECT_LE(a.x - pic.x1 + a.y - pic.y1 + pic.x2 - b.x + pic.y2 - b.y, 8);
            }
        }
    }
}

// The summary's lines and the kinds of values the report passes to each.
TEST_F(QuovantdDisk, PrintPromptsHoldTheConversionsTheReportFills) {
    const char* const expected[15] = {"s", "", "s", "ss", "s", "s", "f", "s",
                                      "s", "", "s", "d",  "s", "d", "s"};
    ASSERT_EQ(find_node("PrintPromts"), 1);
    for (const char* kinds : expected) {
        std::string line;
        ASSERT_EQ(node_get_next_line(line), 1);
        EXPECT_LE(line.size(), 80u) << line;
        std::string seen;
        for (size_t i = 0; i < line.size(); ++i) {
            if (line[i] != '%') continue;
            size_t j = i + 1;
            while (j < line.size() && std::strchr("-+ #0123456789.", line[j]) != nullptr) ++j;
            if (j < line.size()) seen += line[j];
            i = j;
        }
        EXPECT_EQ(seen, kinds) << line;
    }
}

} // namespace
