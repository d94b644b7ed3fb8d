// Glyph output: the text escapes, the specials and the code page translation,
// seen through a renderer that records each glyph it is asked for.
#include <gtest/gtest.h>

#include "fnt_func.h"
#include "text_support.h"

namespace {

using textsup::drawn_text;
using textsup::draws;
using textsup::FontSpec;

// Drives fnt_disp_str with texts full of escapes and compares the pen (cpx, cpy), the colour, the
// font and the left margin with what the recording renderer was asked to draw. SetUp leaves two
// fonts registered, a proportional one as handle 0 and a fixed-pitch one as handle 1. Pen,
// settings, recorded glyphs and a half-read escape all carry over from one call to the next within
// a test, so tests that loop over texts put back what the next row depends on.
class FntEscape : public textsup::TextTest {
  protected:
    void SetUp() override {
        TextTest::SetUp();
        FontSpec s; // 8x8 blocks, advance 8, gap 1, space 4
        font(s);
        FontSpec other;
        other.proport = 0, other.cell = 10, other.bwidth = 2, other.height = 12, other.h_gap = 3;
        font(other);
        // Registering a font also makes it the current one, so without this call the tests would
        // start in the fixed-pitch font.
        set_fnt(0);
        fnt_disp_ch_func = textsup::recording_renderer;
        glob_fnt_ctrl.color = 15;
        glob_fnt_ctrl.lmarg = 20;
    }
    // Passing the current colour keeps a colour escape of an earlier text in force. Position
    // defaults to 0, 0, so the pen results can be read as distances.
    void out(const char* s, int x = 0, int y = 0) { fnt_disp_str(x, y, glob_fnt_ctrl.color, s, 0); }
};

struct PenCase {
    const char* text;
    int x, y;          // pen afterwards
    const char* drawn; // glyphs drawn
};

TEST_F(FntEscape, PenAndDrawnGlyphs) {
    // A glyph moves the pen 8 + gap 1 and a space moves it 4, so "A B" ends at 9 + 4 + 9 = 22. \b
    // takes one space back (18 - 4 = 14). \n and \r leave the pen at 16, the margin 20 less one
    // space, while | lands on the margin itself, so the B after it ends at 29.
    const PenCase cases[] = {
        {"\\x100\\", 100, 0, ""},
        {"\\x100\\\\y50\\", 100, 50, ""},
        {"AB", 18, 0, "AB"},
        {"A B", 22, 0, "AB"},
        {"\\x100\\A", 109, 0, "A"},
        {"\\x100 A", 113, 0, "A"}, // the space that ends it still moves the pen
        {"\\x100A", 109, 0, "A"},
        {"\\x+20\\", 20, 0, ""},
        {"\\x-5\\", -5, 0, ""},
        {"\\y+7\\\\y+7\\", 0, 14, ""},
        {"\\\\", 9, 0, "\\"},
        {"\\zA", 18, 0, "zA"},
        {"AB\\b", 14, 0, "AB"},
        {"AB\\n", 16, 10, "AB"},
        {"AB\\r", 16, 0, "AB"},
        {"A|B", 29, 10, "AB"},
        {"A\x01"
         "B",
         18, 0, "AB"},            // outside the font: skipped, no move
        {"\\x65536\\", 0, 0, ""}, // the number is 16 bits
    };
    for (const PenCase& c : cases) {
        SCOPED_TRACE(c.text);
        // A row that left an escape open would otherwise swallow the start of the next text.
        fnt_escape_clear();
        draws().clear();
        glob_fnt_ctrl.lmarg = 20;
        out(c.text);
        EXPECT_EQ(glob_fnt_ctrl.cpx, c.x);
        EXPECT_EQ(glob_fnt_ctrl.cpy, c.y);
        EXPECT_EQ(drawn_text(), c.drawn);
    }
}

TEST_F(FntEscape, ChainedEscapesEachWithTheirOwnBackslashPlaceAWord) {
    // The doubled backslash in the middle is two characters with two jobs: the first closes \x100,
    // the second opens \y50.
    out("\\x100\\\\y50\\Word");
    ASSERT_FALSE(draws().empty());
    EXPECT_EQ(draws()[0], (textsup::Draw{100, 50, 15, 'W', false}));
    EXPECT_EQ(drawn_text(), "Word");
}

TEST_F(FntEscape, SingleBackslashBetweenEscapesDrawsTheSecondAsText) {
    // The middle backslash is used up closing \x100, so y50 is ordinary text and cpy stays 0. The
    // last backslash draws nothing.
    out("\\x100\\y50\\");
    EXPECT_EQ(drawn_text(), "y50");
    EXPECT_EQ(glob_fnt_ctrl.cpy, 0);
}

TEST_F(FntEscape, NoDigitsRestoresWhatTheLastEscapeReplaced) {
    // \x30 sets 30, then \x+20 replaces that 30 with 50, so 30 is the value remembered for a later
    // \x without digits.
    out("\\x30\\\\x+20\\");
    EXPECT_EQ(glob_fnt_ctrl.cpx, 50);
    // The call itself puts the pen at 77, yet the result is the remembered 30.
    out("\\x\\", 77, 0);
    EXPECT_EQ(glob_fnt_ctrl.cpx, 30);

    // Set directly rather than by an escape: \c4 must remember whatever colour was in force, here
    // 2.
    glob_fnt_ctrl.color = 2;
    out("\\c4\\");
    EXPECT_EQ(glob_fnt_ctrl.color, 4);
    out("\\c\\A");
    EXPECT_EQ(glob_fnt_ctrl.color, 2);
    EXPECT_EQ(draws().back().color, 2);

    glob_fnt_ctrl.lmarg = 11;
    out("\\l60\\");
    EXPECT_EQ(glob_fnt_ctrl.lmarg, 60);
    out("\\l\\");
    EXPECT_EQ(glob_fnt_ctrl.lmarg, 11);

    out("\\y9\\\\y\\");
    EXPECT_EQ(glob_fnt_ctrl.cpy, 0);
}

TEST_F(FntEscape, ColourEndedBySpaceMovesThePen) {
    out("\\c4\\");
    EXPECT_EQ(glob_fnt_ctrl.color, 4);
    EXPECT_EQ(glob_fnt_ctrl.cpx, 0);
    // The space does two jobs: it ends the number and then moves the pen by its own width of 4.
    out("\\c5 ");
    EXPECT_EQ(glob_fnt_ctrl.color, 5);
    EXPECT_EQ(glob_fnt_ctrl.cpx, 4);
}

TEST_F(FntEscape, FontEscapeSelectsAndFixesTheSpaceOfFixedPitchFonts) {
    out("\\f1\\");
    EXPECT_EQ(glob_fnt_ctrl.handle, 1);
    EXPECT_EQ(glob_fnt_ctrl.font->space_size, 13); // width 10 + gap 3
    out("\\f\\");
    EXPECT_EQ(glob_fnt_ctrl.handle, 0);
    EXPECT_EQ(glob_fnt_ctrl.font->space_size, 4); // proportional: unchanged
}

TEST_F(FntEscape, PositionsAreRecorded) {
    out("\\p3\\", 40, 60);
    out("\\q4\\", 41, 61);
    EXPECT_EQ(fnt_pos_table[3].x, 40);
    EXPECT_EQ(fnt_pos_table[3].y, 60);
    EXPECT_EQ(fnt_pos_table[4].x, 41);
    EXPECT_EQ(fnt_pos_table[4].y, 69); // one font height lower
    out("\\p+5\\", 1, 2);              // a sign is ignored
    EXPECT_EQ(fnt_pos_table[5].x, 1);
}

TEST_F(FntEscape, PositionNumbersOfFiftyOrMoreRecordNothing) {
    // 32767 is the largest signed 16-bit number and 40000 would turn negative as one (-25536), so
    // the range check has to hold at both ends.
    for (const char* text : {"\\p50\\", "\\q50\\", "\\p99\\", "\\q32767\\", "\\p40000\\"}) {
        SCOPED_TRACE(text);
        // Every entry starts as 7, 7 and the text is placed at 300, 300, so a write to any entry
        // shows.
        fnt_pos_table.fill(point{7, 7});
        out(text, 300, 300);
        for (const point& p : fnt_pos_table) {
            EXPECT_EQ(p.x, 7);
            EXPECT_EQ(p.y, 7);
        }
    }
}

TEST_F(FntEscape, PositionEscapeWithoutDigitsFillsTheTable) {
    // Unlike \x or \c, \p without a number restores nothing: it stores the pen in every entry.
    out("\\p\\", 12, 34);
    for (const point& p : fnt_pos_table) {
        EXPECT_EQ(p.x, 12);
        EXPECT_EQ(p.y, 34);
    }
}

TEST_F(FntEscape, EscapeLeftOpenContinuesWithTheNextText) {
    // The digits read so far survive the end of the call, so 1 and 20 join to 120. This is why the
    // looping tests call fnt_escape_clear.
    out("\\x1");
    out("20\\");
    EXPECT_EQ(glob_fnt_ctrl.cpx, 120);
    EXPECT_TRUE(draws().empty());
}

TEST_F(FntEscape, CodePageTranslation) {
    EXPECT_EQ(remap_850_byte(0x81), 0xB7);
    EXPECT_EQ(remap_850_byte(0x9E), 0x3F);
    EXPECT_EQ(remap_850_byte(0xFF), 0x3F);
    EXPECT_EQ(remap_850_byte(0x41), 0x41);
    // The literal is split because a hex escape takes every hex digit that follows, and the a
    // would become part of \x9E.
    char s[] = "\x81\x9E"
               "a";
    translate_850_string(s);
    EXPECT_EQ(std::string(s), "\xB7?a");
    // 9Eh is drawn with the glyph of '?'; the renderer gets the text byte.
    out("\x9E");
    ASSERT_EQ(draws().size(), 1u);
    EXPECT_EQ(draws()[0].ch, 0x9E);
    EXPECT_EQ(glob_fnt_ctrl.cpx, 9);
    // 81h maps to B7h, outside this font: skipped.
    out("\x81");
    // The count is still 1 from the glyph before, so this byte added nothing.
    EXPECT_EQ(draws().size(), 1u);
}

TEST_F(FntEscape, HashPausesOnScreenAndIsAGlyphInAClip) {
    const uint64_t t0 = pc::micros();
    out("#");
    EXPECT_GE(pc::micros() - t0, 400000u);
    EXPECT_TRUE(draws().empty());
    int clip = 0;
    fnt_clip_disp_str(0, 0, 15, "#", 0, &clip);
    ASSERT_EQ(draws().size(), 1u);
    EXPECT_EQ(draws()[0].ch, '#');
    EXPECT_TRUE(draws()[0].into_clip);
}

TEST_F(FntEscape, HashPauseEndsAtAWaitingKey) {
    keys(1);
    const uint64_t t0 = pc::micros();
    out("#");
    EXPECT_LT(pc::micros() - t0, 400000u);
    // The key that cuts the pause short is also taken from the buffer.
    EXPECT_TRUE(pc::kbd_empty(pc::machine()));
}

TEST_F(FntEscape, DeadOptionsDrawNothing) {
    // The pen stays at 0 instead of going to 5, so the call returns before it places anything.
    EXPECT_EQ(fnt_disp_str(5, 5, 1, "ABC", 0xDEAD), -1);
    EXPECT_TRUE(draws().empty());
    EXPECT_EQ(glob_fnt_ctrl.cpx, 0);
}

TEST_F(FntEscape, TxyAndOutstrUseThePen) {
    // txy sets the left margin along with the pen. The A then moves the pen from 33 to 42, where
    // fnt_outstr goes on.
    txy(33, 44, "A");
    EXPECT_EQ(glob_fnt_ctrl.lmarg, 33);
    EXPECT_EQ(draws().back(), (textsup::Draw{33, 44, 15, 'A', false}));
    fnt_outstr("B");
    EXPECT_EQ(draws().back(), (textsup::Draw{42, 44, 15, 'B', false}));
}

TEST_F(FntEscape, BellEscapeSounds) {
    out("\\d");
    EXPECT_FALSE(pc::machine().rec.sound.empty());
    EXPECT_TRUE(draws().empty());
}

TEST_F(FntEscape, NoRendererEndsTheProgram) {
    fnt_disp_ch_func = nullptr;
    keys();
    EXPECT_EQ(exit_code_of([] { fnt_outch('A'); }), 1);
    EXPECT_NE(console().find("Font code not initialized."), std::string::npos);
    keys();
    EXPECT_EQ(exit_code_of([] { fnt_disp_ch(0, 0, 1, 'A', 0); }), 1);
}

struct VariantCase {
    const char* text;
    LibVariant variant;
    const char* drawn;
    int handle, lmarg;
};

TEST_F(FntEscape, PictureBuildKnowsNeitherFontNorMarginEscapes) {
    const VariantCase cases[] = {
        {"\\f1\\", LibVariant::pricing, "", 1, 20},
        {"\\f1\\", LibVariant::picture, "f1", 0, 20},
        {"\\l60\\", LibVariant::pricing, "", 0, 60},
        {"\\l60\\", LibVariant::picture, "l60", 0, 20},
    };
    for (const VariantCase& c : cases) {
        SCOPED_TRACE(c.text);
        lib_set_variant(c.variant);
        // The first row leaves font 1 selected, so each row has to select font 0 again.
        set_fnt(0);
        // In the picture rows the closing backslash has no escape to close and is left over as the
        // start of a new one, which would run into the next row's text.
        fnt_escape_clear();
        draws().clear();
        glob_fnt_ctrl.lmarg = 20;
        out(c.text);
        EXPECT_EQ(drawn_text(), c.drawn);
        EXPECT_EQ(glob_fnt_ctrl.handle, c.handle);
        EXPECT_EQ(glob_fnt_ctrl.lmarg, c.lmarg);
    }
}

} // namespace
