// Text measurement, centred and right-justified strings, and paragraphs.
#include <gtest/gtest.h>

#include <cstring>

#include "fnt_func.h"
#include "fnt_para.h"
#include "text_support.h"

namespace {

using textsup::drawn_text;
using textsup::draws;
using textsup::FontSpec;

class FntMeasure : public textsup::TextTest {
  protected:
    void SetUp() override {
        TextTest::SetUp();
        FontSpec s; // advance 8, gap 1, space 4
        font(s);
        fnt_disp_ch_func = textsup::recording_renderer;
    }
};

struct LenCase {
    const char* text;
    int pricing, picture;
};

TEST_F(FntMeasure, StringLengthCountsDrawnCharactersOnly) {
    const LenCase cases[] = {
        {"", 0, 0},           {"A", 9, 9},
        {"AB", 18, 18},       {"A B", 23, 22}, // a space is space_size + gap (picture: space_size)
        {"\\c4\\AB", 18, 18}, {"\\x100\\\\y50\\A", 9, 9},
        {"\\x+20\\A", 9, 9},  {"\\bA\\n\\r\\d", 9, 9},
        {"\\\\", 9, 9},       {"\\f1\\A", 9, 27}, // picture: f is a character, then 1, backslash-A
        {"\\l2\\A", 9, 9},    {"A\x01", 10, 10},  // outside the font: the gap alone
        {"A\\", 9, 9},        {"\\c", 0, 0},
    };
    for (const LenCase& c : cases) {
        SCOPED_TRACE(c.text);
        lib_set_variant(LibVariant::pricing);
        EXPECT_EQ(fnt_str_len(c.text), c.pricing);
        lib_set_variant(LibVariant::picture);
        EXPECT_EQ(fnt_str_len(c.text), c.picture);
    }
}

struct SkipCase {
    const char* text;
    size_t advance;
    unsigned char ch;
};

TEST_F(FntMeasure, SkipEscapeSteps) {
    const SkipCase cases[] = {
        {"A", 1, 'A'},     {"\\", 1, 0},    {"\\b", 2, 0},      {"\\n", 2, 0},     {"\\z", 2, 'z'},
        {"\\c4\\A", 4, 0}, {"\\c4A", 3, 0}, {"\\c+12\\", 6, 0}, {"\\c\\A", 3, 0},  {"\\c A", 2, 0},
        {"\\c", 2, 0},     {"\\c-", 3, 0},  {"\\cA", 2, 0},     {"\\c+-5A", 5, 0}, {"\\c5+3", 3, 0},
    };
    for (const SkipCase& c : cases) {
        SCOPED_TRACE(c.text);
        unsigned char ch = 99;
        const char* next = fnt_skip_escape(c.text, &ch);
        EXPECT_EQ(static_cast<size_t>(next - c.text), c.advance);
        EXPECT_EQ(ch, c.ch);
        EXPECT_LE(static_cast<size_t>(next - c.text), std::strlen(c.text));
    }
}

// A numeric escape ends at the first byte that is neither a digit nor a sign
// before the digits; the measure ends it where drawing does, so a byte that
// drawing shows is measured and one it swallows is not.
TEST_F(FntMeasure, EscapesWithoutDigitsMeasureAsTheyDraw) {
    const LenCase cases[] = {
        {"\\c\\\\x10\\AB", 18, 18}, // the backslash ends \c, then \x10\ moves the pen
        {"\\c A", 14, 13},          // the space ends \c and is drawn
        {"\\cAB", 18, 18},          // A ends \c and is drawn
        {"\\c+A", 9, 9},
        {"\\c5+3A", 27, 27}, // + after a digit ends \c and is drawn
    };
    for (const LenCase& c : cases) {
        SCOPED_TRACE(c.text);
        lib_set_variant(LibVariant::pricing);
        EXPECT_EQ(fnt_str_len(c.text), c.pricing);
        lib_set_variant(LibVariant::picture);
        EXPECT_EQ(fnt_str_len(c.text), c.picture);
    }
    // Without spaces or pen moves the pen advances by exactly the measure.
    lib_set_variant(LibVariant::pricing);
    for (const char* text : {"\\cAB", "\\c\\AB", "\\c-\\A", "\\c+A", "\\c5+3A", "\\cBA\\c7B"}) {
        SCOPED_TRACE(text);
        fnt_escape_clear();
        fnt_disp_str(100, 20, 3, text, 0);
        EXPECT_EQ(glob_fnt_ctrl.cpx - 100, fnt_str_len(text));
    }
}

TEST_F(FntMeasure, WordWidthStopsAtWhiteSpaceOrEndAndLeavesTheTextAlone) {
    const char text[] = "ABC DE";
    EXPECT_EQ(fnt_word_width(text, text + 6), 27);
    EXPECT_EQ(fnt_word_width(text + 4, text + 6), 18);
    EXPECT_EQ(fnt_word_width(text, text + 2), 18);
    EXPECT_EQ(std::string(text), "ABC DE");
    EXPECT_EQ(fnt_str_width(text, text + 6), 3);
    // A word that runs to the end of a buffer without a terminator.
    const char raw[4] = {'A', 'B', 'C', 'D'};
    EXPECT_EQ(fnt_word_width(raw, raw + 4), 36);
}

TEST_F(FntMeasure, CentredStartsHalfTheWidthLeftOfTheCentre) {
    FontSpec wide; // "A" measures 100 + gap 1 = 101
    wide.widths = {100};
    font(wide);
    EXPECT_EQ(fnt_str_len("A"), 101);
    EXPECT_EQ(fnt_cnt_disp_str(0, 639, 30, 6, "A", 5), 269);
    EXPECT_EQ(draws().back(), (textsup::Draw{269, 30, 6, 'A', false}));
    EXPECT_EQ(glob_fnt_ctrl.options, 5);
    EXPECT_EQ(fnt_cnt_disp_str(0, -11, 0, 6, "A", 0), -5 - 50); // both halves towards zero
}

TEST_F(FntMeasure, RightJustifiedEndsAtX) {
    FontSpec w; // measured 100: 99 + gap 1
    w.widths = {99};
    font(w);
    EXPECT_EQ(fnt_rj_disp_str(600, 10, 3, "A", 0), 0);
    EXPECT_EQ(draws().back().x, 500);
}

TEST_F(FntMeasure, TcyCentresOnTheScreen) {
    glob_fnt_ctrl.color = 9;
    tcy(40, "AB"); // 18 wide
    EXPECT_EQ(draws()[0], (textsup::Draw{319 - 9, 40, 9, 'A', false}));
}

class FntPara : public FntMeasure {
  protected:
    void SetUp() override {
        FntMeasure::SetUp();
        glob_fnt_ctrl.lmarg = 10;
        glob_fnt_ctrl.rmarg = 100;
    }
    std::vector<std::pair<int, int>> starts() const {
        std::vector<std::pair<int, int>> v;
        for (const auto& d : draws()) v.emplace_back(d.x, d.y);
        return v;
    }
};

TEST_F(FntPara, WordsBreakAtTheRightMargin) {
    // "AAA" is 27 wide; the third word would end at 10+27+4+27+4+27 = 99 <= 100.
    const char text[] = "AAA BBB CCC DDD";
    fnt_disp_para(10, 50, 2, text, static_cast<int>(std::strlen(text)), 0);
    ASSERT_EQ(draws().size(), 12u);
    EXPECT_EQ(draws()[6].x, 72); // CCC still on the first line
    EXPECT_EQ(draws()[6].y, 50);
    EXPECT_EQ(draws()[9].x, 10); // DDD starts a new line at lmarg
    EXPECT_EQ(draws()[9].y, 60);
}

TEST_F(FntPara, AWordWiderThanTheLineIsNotMovedDown) {
    const char text[] = "AAAAAAAAAAAAAAA";
    fnt_disp_para(10, 50, 2, text, static_cast<int>(std::strlen(text)), 0);
    for (const auto& d : draws()) EXPECT_EQ(d.y, 50);
}

TEST_F(FntPara, LineBreaksReturnToTheLeftMarginNotToX) {
    const char text[] = "AAA BBB CCC";
    fnt_disp_para(60, 0, 2, text, static_cast<int>(std::strlen(text)), 0);
    EXPECT_EQ(draws()[3].x, 10);
    EXPECT_EQ(draws()[3].y, 10);
}

TEST_F(FntPara, DeadOptionsAndLengthBound) {
    EXPECT_EQ(fnt_disp_para(0, 0, 1, "ABC", 3, 0xDEAD), -1);
    EXPECT_TRUE(draws().empty());
    EXPECT_EQ(fnt_disp_para(10, 0, 1, "ABCDEF", 2, 0), 0);
    EXPECT_EQ(drawn_text(), "AB");
}

TEST_F(FntPara, OutparaPadsLinesSoTheyFlowOn) {
    glob_fnt_ctrl.rmarg = 600;
    glob_fnt_ctrl.cpx = 10;
    glob_fnt_ctrl.cpy = 0;
    fnt_outpara("AB.");
    EXPECT_EQ(glob_fnt_ctrl.cpx, 10 + 27 + 8); // two spaces after a full stop
    fnt_outpara("C");
    EXPECT_EQ(draws().back().x, 45);
    EXPECT_EQ(glob_fnt_ctrl.cpx, 45 + 9 + 4); // one space after a letter
    fnt_outpara("D ");
    EXPECT_EQ(glob_fnt_ctrl.cpx, 58 + 9 + 4); // nothing added after a space
    const struct {
        const char* line;
        int pad;
    } ends[] = {{"A;", 8}, {"A?", 8}, {"A!", 4}, {"A,", 4}};
    for (const auto& e : ends) {
        glob_fnt_ctrl.cpx = 10;
        fnt_outpara(e.line);
        EXPECT_EQ(glob_fnt_ctrl.cpx, 10 + 18 + e.pad) << e.line;
    }
}

TEST_F(FntPara, EmptyOutparaIsANewLine) {
    glob_fnt_ctrl.cpx = 77;
    glob_fnt_ctrl.cpy = 5;
    fnt_outpara("");
    EXPECT_EQ(glob_fnt_ctrl.cpx, 10);
    EXPECT_EQ(glob_fnt_ctrl.cpy, 15);
    EXPECT_TRUE(draws().empty());
}

// The slow-typing switch as each glyph is drawn.
std::vector<int> slow_at_draw;
int slow_spy(int x, int y, int color, unsigned char ch, int options, void* clip) {
    slow_at_draw.push_back(glob_fnt_ctrl.slow_typer);
    return textsup::recording_renderer(x, y, color, ch, options, clip);
}

TEST_F(FntPara, WriteToClipSwitchesSlowTypingOffForItsDuration) {
    fnt_disp_ch_func = slow_spy;
    slow_at_draw.clear();
    glob_fnt_ctrl.slow_typer = 1;
    int clip = 0;
    fnt_write_to_clip_outpara("AB", &clip);
    EXPECT_EQ(slow_at_draw, (std::vector<int>{0, 0})) << "off while the glyphs are drawn";
    EXPECT_EQ(glob_fnt_ctrl.slow_typer, 1) << "on again afterwards";
    ASSERT_EQ(draws().size(), 2u);
    EXPECT_TRUE(draws()[0].into_clip);
    // The spy sees the switch: the plain paragraph call draws with it on.
    slow_at_draw.clear();
    fnt_clip_outpara("A", &clip);
    EXPECT_EQ(slow_at_draw, std::vector<int>{1});
}

TEST_F(FntPara, PutWhitespaceMovesBySpacesAndStopsAtTheEnd) {
    const char text[] = "  \0 A";
    glob_fnt_ctrl.cpx = 0;
    const char* p = fnt_put_whitespace(text, text + 5);
    EXPECT_EQ(p, text + 4);
    EXPECT_EQ(glob_fnt_ctrl.cpx, 12);
    EXPECT_EQ(fnt_put_whitespace(text, text + 3), nullptr);
}

} // namespace
