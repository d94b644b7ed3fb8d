// The draw record: text runs from the glyphs drawn, pictures and filled boxes
// placed, what a later opaque box covers dropped, and the text form read back.
#include <gtest/gtest.h>

#include <functional>

#include "drawlog.h"
#include "fnt_func.h"
#include "fnt_para.h"
#include "text_support.h"

namespace {

using textsup::FontSpec;

// Fixture for tests of the drawing record. The record is global state reached through free
// functions, so it is switched on last in SetUp, once the fonts and the renderer are in place, and
// switched off first in TearDown. Tests therefore start with recording on and two fonts loaded:
// font 0 is current, font 1 is the taller one.
class Drawlog : public textsup::TextTest {
  protected:
    void SetUp() override {
        TextTest::SetUp();
        FontSpec s; // 8x8 blocks, advance 8 + gap 1, space 4
        font(s);
        // Only the height differs from font 0, so a run in font 1 shows in its cell box: 12 rows
        // instead of 8.
        FontSpec tall;
        tall.height = 12;
        font(tall);
        set_fnt(0);
        fnt_disp_ch_func = textsup::recording_renderer;
        drawlog_enable(true);
    }
    void TearDown() override {
        drawlog_enable(false);
        TextTest::TearDown();
    }
    // Refers into the live record, so later drawing or clearing changes what it shows; take
    // references to runs only once drawing is done.
    const std::vector<draw_text_run>& texts() const { return drawlog_get().texts; }
};

TEST_F(Drawlog, OffRecordsNothing) {
    drawlog_enable(false);
    fnt_disp_str(0, 0, 15, "AB", 0);
    drawlog_fill(0, 0, 5, 5, 1);
    drawlog_picture(nullptr, 0, 0, 5, 5);
    EXPECT_TRUE(texts().empty());
    EXPECT_TRUE(drawlog_get().fills.empty());
    EXPECT_TRUE(drawlog_get().pictures.empty());
}

struct RunCase {
    // Drawing is held as a callable because it must run after the loop has cleared the record.
    const char* what;
    std::function<void()> draw;
    std::vector<std::string> runs; // the runs recorded
};

TEST_F(Drawlog, GlyphsMakeRunsPerStringLineFontAndColour) {
    const RunCase cases[] = {
        {"one string", [] { fnt_disp_str(10, 20, 15, "AB", 0); }, {"AB"}},
        {"a blank is a pen move", [] { fnt_disp_str(0, 0, 15, "A B", 0); }, {"A B"}},
        {"two strings end to end",
         [] {
             fnt_disp_str(0, 0, 15, "AB", 0);
             // 18 is where the pen stands after AB (two advances of 9), so the strings touch
             // without a gap and still stay two runs: a run never spans two calls.
             fnt_disp_str(18, 0, 15, "CD", 0);
         },
         {"AB", "CD"}},
        {"a pen move back", [] { fnt_disp_str(0, 0, 15, "AB\\x0\\C", 0); }, {"AB", "C"}},
        {"a pen move on", [] { fnt_disp_str(0, 0, 15, "AB\\x+40\\C", 0); }, {"AB", "C"}},
        {"a new line", [] { fnt_disp_str(0, 0, 15, "A|B", 0); }, {"A", "B"}},
        {"a font change", [] { fnt_disp_str(0, 0, 15, "A\\f1\\B", 0); }, {"A", "B"}},
        {"a colour change", [] { fnt_disp_str(0, 0, 15, "A\\c3\\B", 0); }, {"A", "B"}},
        {"centred", [] { fnt_cnt_disp_str(0, 100, 5, 15, "AB", 0); }, {"AB"}},
        {"single glyphs",
         [] {
             // The same holds for single glyphs: B starts at 9, exactly one advance after A.
             fnt_disp_ch(0, 0, 15, 'A', 0);
             fnt_disp_ch(9, 0, 15, 'B', 0);
         },
         {"A", "B"}},
        {"a wrapped paragraph",
         [] {
             // Each word advances 18 pixels, so two of them need at least 36 and cannot share a
             // line of 30; every word becomes a run of its own.
             page_init(0, 0, 0, 30);
             fnt_disp_para(0, 0, 15, "AB CD EF", 8, 0);
         },
         {"AB", "CD", "EF"}},
        {"into a clip",
         [] {
             // Text drawn into a clip leaves no run, as it is not put on the screen by this call.
             int clip = 0;
             fnt_clip_disp_str(0, 0, 15, "AB", 0, &clip);
         },
         {}},
    };
    for (const RunCase& c : cases) {
        drawlog_clear();
        c.draw();
        std::vector<std::string> got;
        for (const draw_text_run& t : texts()) got.push_back(t.text);
        EXPECT_EQ(got, c.runs) << c.what;
    }
}

TEST_F(Drawlog, RunBoxesFontAndColour) {
    fnt_disp_str(10, 20, 15, "AB", 0);
    set_fnt(1);
    fnt_disp_str(0, 40, 7, "C", 0);
    ASSERT_EQ(texts().size(), 2u);
    const draw_text_run& a = texts()[0];
    EXPECT_EQ(a.cell, (draw_box{10, 20, 28, 28})); // two advances of 8 + 1
    EXPECT_EQ(a.ink, (draw_box{10, 20, 27, 28}));  // the last glyph's gap has no ink
    EXPECT_EQ(a.font, 0);
    EXPECT_EQ(a.colour, 15);
    const draw_text_run& c = texts()[1];
    // Boxes are half-open: one advance of 9 from x 0, and 40 + 12 rows of the tall font.
    EXPECT_EQ(c.cell, (draw_box{0, 40, 9, 52}));
    EXPECT_EQ(c.font, 1);
    EXPECT_EQ(c.colour, 7);
    EXPECT_LT(a.order, c.order);
}

TEST_F(Drawlog, WhatALaterBoxCoversWholeIsDropped) {
    fnt_disp_str(10, 10, 15, "AB", 0); // ink 10..26 x 10..17
    drawlog_picture(nullptr, 100, 100, 50, 50);
    drawlog_fill(0, 0, 20, 20, 3); // covers part of the text
    // Ink columns 20 to 26 still show beside the fill, and a partly covered run is kept whole.
    EXPECT_EQ(texts().size(), 1u);
    drawlog_fill(0, 0, 40, 40, 3); // covers it and the first fill
    EXPECT_TRUE(texts().empty());
    // The one left is the second fill; the first, 0..20 each way, lay wholly under it.
    ASSERT_EQ(drawlog_get().fills.size(), 1u);
    EXPECT_EQ(drawlog_get().fills[0].box, (draw_box{0, 0, 40, 40}));
    drawlog_picture(nullptr, 90, 90, 70, 70);
    ASSERT_EQ(drawlog_get().pictures.size(), 1u);
    EXPECT_EQ(drawlog_get().pictures[0].box, (draw_box{90, 90, 160, 160}));
}

TEST_F(Drawlog, BoxesThatTogetherCoverAnItemDropIt) {
    fnt_disp_str(10, 10, 15, "AB", 0); // ink 10..26 x 10..17
    drawlog_fill(0, 0, 40, 14, 0);     // the upper rows
    drawlog_fill(0, 14, 15, 10, 0);    // the lower rows, left part
    // Columns 15 to 26 of rows 14 to 17 are still uncovered here.
    EXPECT_EQ(texts().size(), 1u);
    // No single box holds the whole ink; only the union of two fills and a picture does, so
    // coverage has to add up across both kinds.
    drawlog_picture(nullptr, 15, 14, 30, 10); // the rest
    EXPECT_TRUE(texts().empty());
}

TEST_F(Drawlog, APlacementRecordsItsNameOnceAndNotWhatItDrawsOnTheWay) {
    int clip = 0;
    drawlog_name_clip(&clip, "PANEL");
    {
        // While this object lives, the drawing calls below add no items of their own; the
        // placement counts as one picture, 8 + 64 by 16 + 32. The block must close before the next
        // fill, or that fill would go unrecorded too.
        const drawlog_picture_scope placed(&clip, 8, 16, 64, 32);
        drawlog_picture(nullptr, 8, 16, 64, 1); // a row of a wipe
        drawlog_fill(8, 17, 64, 4, 0);          // its blade
        fnt_disp_str(10, 20, 15, "A", 0);
    }
    drawlog_fill(0, 100, 10, 10, 14);
    // The label goes to the fill recorded just before, so it has to follow that call directly.
    drawlog_label_fill("bar");
    // A null name takes the clip's name away, so the picture placed next is recorded with an empty
    // one.
    drawlog_name_clip(&clip, nullptr);
    drawlog_picture(&clip, 0, 200, 8, 8);
    const draw_record& r = drawlog_get();
    ASSERT_EQ(r.pictures.size(), 2u);
    EXPECT_EQ(r.pictures[0].name, "PANEL");
    EXPECT_EQ(r.pictures[0].box, (draw_box{8, 16, 72, 48}));
    EXPECT_EQ(r.pictures[1].name, "");
    ASSERT_EQ(r.fills.size(), 1u);
    EXPECT_EQ(r.fills[0].label, "bar");
    EXPECT_TRUE(r.texts.empty());
}

TEST_F(Drawlog, TextFormReadsBackInDrawingOrder) {
    int clip = 0;
    // Tabs separate the fields of the text form, so a tab inside a name must come back as part of
    // the name.
    drawlog_name_clip(&clip, "tab\tname");
    drawlog_picture(&clip, 0, 0, 8, 8);
    fnt_disp_str(10, 20, 15, "A\\\\B", 0); // draws A, a backslash, B
    drawlog_fill(100, 0, 4, 4, 9);
    const std::string text = drawlog_text();
    // The picture was drawn first and so comes first, ahead of the text and the fill.
    EXPECT_EQ(text.substr(0, 4), "pic\t");
    // The appended lines are an unknown kind, an empty line and a text line with too few fields;
    // the counts of one below show that they add nothing.
    const draw_record back = drawlog_parse(text + "junk\tline\n\ntext\t1\n");
    const draw_record& r = drawlog_get();
    ASSERT_EQ(back.texts.size(), 1u);
    EXPECT_EQ(back.texts[0].text, r.texts[0].text);
    EXPECT_EQ(back.texts[0].cell, r.texts[0].cell);
    EXPECT_EQ(back.texts[0].ink, r.texts[0].ink);
    EXPECT_EQ(back.texts[0].order, r.texts[0].order);
    ASSERT_EQ(back.pictures.size(), 1u);
    EXPECT_EQ(back.pictures[0].name, "tab\tname");
    ASSERT_EQ(back.fills.size(), 1u);
    EXPECT_EQ(back.fills[0].colour, 9);
}

// The dac line written beside a screenshot reads back as one colour an
// index; a damaged entry ends the list there.
TEST_F(Drawlog, DacLineReadsBackAsColours) {
    using rgb = std::array<uint8_t, 3>;
    const struct {
        const char* line;
        std::vector<rgb> colours;
    } cases[] = {
        {"dac\t000000 ff8010 0a0b0c\n", {{0, 0, 0}, {255, 128, 16}, {10, 11, 12}}},
        {"dac\tffffff zz0000 000000\n", {{255, 255, 255}}},
        {"dac\t\n", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(drawlog_parse(c.line).dac, c.colours);
    }
}

} // namespace
