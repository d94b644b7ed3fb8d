// The text-mode screen: cells, blocks, frames, the cursor and the layout engine.
#include <vector>

#include "cursor.h"
#include "libbase_fixture.h"
#include "textout.h"
#include "textwind.h"
#include "txt_para.h"

namespace {

// Gives each test a freshly booted machine in text mode with the layout state reset.
class TextTest : public ::testing::Test {
  protected:
    // Also called inside the loops of some tests to get a blank page for each case. The machine
    // must be booted before the mode is set on it, and the remembered mode is dropped first so
    // that one left by an earlier test has no influence. Slow typing is off unless a test turns it
    // on after this.
    void SetUp() override {
        boot_machine();
        vmode_tell(-1);
        vmode(0);
        txt_reset();
        Git.slow_typer = 0;
    }
    // Returns a reference to the live screen memory, with character and attribute bytes in turn.
    // The visible page of 80 by 25 cells is its first 4000 bytes.
    const auto& text() { return pc::machine().vga.text; }
};

// The gap is added after each counted character, the last one included: "a b" with gap 1 is 3 + 3
// = 6. The characters ~, | and ^ add no width, spaces count as space_size, and null measures 0
// like an empty string.
TEST_F(TextTest, StrLen) {
    const std::tuple<const char*, int, int, int> cases[] = {
        {"a b", 1, 0, 3}, {"a b", 1, 1, 6}, {"x~", 1, 0, 1},   {"a|^b", 1, 0, 2},
        {"  ", 3, 0, 6},  {"", 1, 5, 0},    {nullptr, 1, 0, 0}};
    for (const auto& [s, space, gap, expect] : cases) {
        Git.space_size = space;
        Git.h_gap = gap;
        EXPECT_EQ(txt_str_len(s), expect) << (s ? s : "null");
    }
}

TEST_F(TextTest, WordWrapAtTheRightMargin) {
    // The right margin is the first column that may not be used. From column 60, ten letters end
    // at 69 and stay on row 3. Eleven would reach 70, so the word moves to row 4 at the left
    // margin, column 10.
    const std::pair<int, int> cases[] = {{10, 0}, {11, 1}};
    for (auto [width, rows_down] : cases) {
        SetUp();
        txt_page_init(60, 3, 10, 70);
        const std::string word(static_cast<size_t>(width), 'w');
        txt_disp_para(60, 3, 7, reinterpret_cast<const unsigned char*>(word.data()), width, 0);
        EXPECT_EQ(screen_row(3 + rows_down).substr(rows_down ? 10 : 60, 1), "w") << width;
        EXPECT_EQ(Git.cpy, 3 + rows_down);
    }
}

// A line that ends in a full stop is followed by two spaces before the next text. An empty line
// ends the paragraph and returns to the left margin one row down, and null does the same.
TEST_F(TextTest, ResourceLinesRunOnAsOneParagraph) {
    txt_page_init(10, 2, 10, 70);
    txt_outpara("Ends here.");
    txt_outpara("Then more");
    EXPECT_EQ(screen_row(2).substr(10, 22), "Ends here.  Then more ");
    txt_outpara("");
    EXPECT_EQ(Git.cpy, 3);
    EXPECT_EQ(Git.cpx, 10);
    txt_outpara(nullptr);
    EXPECT_EQ(Git.cpy, 4);
}

TEST_F(TextTest, LongResourceLineIsKept) {
    txt_page_init(0, 0, 0, 79);
    const std::string line(700, 'a');
    txt_outpara(line.c_str());
    // Too wide for the line: it starts on the next one and is written whole.
    size_t count = 0;
    // Counts over the whole page, so a lost or overwritten letter shows wherever it falls. 700
    // letters from row 1 fill eight rows and 60 cells of a ninth, well within the page.
    for (int row = 0; row < 25; ++row)
        for (char ch : screen_row(row)) count += ch == 'a';
    EXPECT_EQ(count, 700u);
    EXPECT_EQ(screen_row(1), std::string(80, 'a'));
}

TEST_F(TextTest, RightJustifiedAndCentred) {
    // Column 70 is just past the text: three letters start at 70 - 3 = 67 and end at 69.
    txt_rj_disp_str(70, 4, 7, reinterpret_cast<const unsigned char*>("abc"), 0);
    EXPECT_EQ(screen_row(4).substr(66, 5), " abc ");
    // The return value is the column where the text starts: 10 + (30 - 10 - 4) / 2 = 18.
    EXPECT_EQ(txt_cnt_disp_str(10, 30, 5, 7, reinterpret_cast<const unsigned char*>("abcd"), 0),
              18);
    EXPECT_EQ(screen_row(5).substr(18, 4), "abcd");
}

TEST_F(TextTest, SpecialCharactersAndCharsOnly) {
    // The column that ^ jumps to, and where the text goes on after | has moved it down a row. So b
    // and c both land in column 5, although the string began in column 0. The ~ is drawn as
    // character 7.
    Git.special_x = 5;
    txt_disp_str(0, 6, 0x1F, reinterpret_cast<const unsigned char*>("a~^b|c"), 0);
    EXPECT_EQ(screen_row(6).substr(0, 6), std::string("a\x07   b", 6));
    EXPECT_EQ(screen_row(7).substr(5, 1), "c");
    // Lays down three cells with a known attribute. The text written over them passes 0x11, but
    // with TXT_CHARS_ONLY the old 0x4E must remain.
    text_chars('x', 0x4E, 8, 0, 3);
    txt_disp_str(0, 8, 0x11, reinterpret_cast<const unsigned char*>("yy"), TXT_CHARS_ONLY);
    EXPECT_EQ(screen_row(8).substr(0, 3), "yyx");
    EXPECT_EQ(screen_attr(8, 0), 0x4E);
}

TEST_F(TextTest, SlowTypingPausesUnlessOff) {
    // Both settings have to be nonzero for a pause. Four characters must then take at least 40 ms
    // together, and less than that in the other two cases.
    const std::tuple<int, int, bool> cases[] = {{1, 1, true}, {1, 0, false}, {0, 1, false}};
    for (auto [slow, scale, pauses] : cases) {
        SetUp();
        delay(5);
        Git.slow_typer = slow;
        DELAY_SCALE_FACTOR = scale;
        const double t0 = now_ms();
        txt_disp_str(0, 0, 7, reinterpret_cast<const unsigned char*>("abcd"), 0);
        EXPECT_EQ(now_ms() - t0 >= 40.0, pauses) << slow << scale;
    }
}

TEST_F(TextTest, CellsRunOnAndStayOnThePage) {
    // The arguments are character, attribute, row, column and count. Two cells fit on row 0 and
    // the other two go on at the start of row 1.
    text_chars('A', 0x07, 0, 78, 4);
    EXPECT_EQ(screen_row(0).substr(78, 2), "AA");
    EXPECT_EQ(screen_row(1).substr(0, 2), "AA");
    // A copy, not a reference, so later writes can be compared with it.
    const auto before = text();
    text_chars('B', 0x07, 24, 79, 5); // one cell on the page
    text_chars('C', 0x07, 25, 0, 10); // past the page
    text_chars('D', 0x07, -1, 0, 10); //
    text_chars('E', 0x07, 3, 0, 0);   // nothing
    text_chars('E', 0x07, 3, 0, -5);  //
    text_string(static_cast<const char*>(nullptr), 7, 3, 0);
    EXPECT_EQ(text_string(static_cast<const char*>(nullptr), 7, 3, 0), 0);
    // The box reaches past both the right and the bottom edge. The last visible cell is filled,
    // and nothing from byte 4000 on may change.
    text_box_fill(70, 20, 20, 10, 'F', 7);
    for (size_t i = 4000; i < before.size(); ++i) ASSERT_EQ(text()[i], before[i]) << i;
    EXPECT_EQ(screen_row(24).substr(79, 1), "F");
    EXPECT_EQ(screen_row(3).substr(0, 1), " ");
}

TEST_F(TextTest, BlockSaveFillRestore) {
    text_string("hello", 0x1E, 2, 2);
    // The box calls take column before row, while text_string takes row before column. The buffer
    // size comes from text_box_size because the saved block starts with its width and height,
    // ahead of the cells.
    std::vector<uint8_t> buf(text_box_size(5, 1));
    text_box_get(2, 2, 5, 1, buf.data());
    EXPECT_EQ(buf[0], 5);
    EXPECT_EQ(buf[1], 1);
    text_box_fill(2, 2, 5, 1, '*', 0x70);
    EXPECT_EQ(screen_row(2).substr(2, 5), "*****");
    text_box_attr(2, 2, 5, 1, 0x4F);
    EXPECT_EQ(screen_attr(2, 3), 0x4F);
    text_box_put(2, 2, 5, 1, buf.data());
    EXPECT_EQ(screen_row(2).substr(2, 5), "hello");
    EXPECT_EQ(screen_attr(2, 3), 0x1E);
    // Clearing blanks the characters and leaves the attributes as they were.
    clear_text_box(2, 2, 2, 1);
    EXPECT_EQ(screen_row(2).substr(2, 5), "  llo");
    EXPECT_EQ(screen_attr(2, 2), 0x1E);
}

TEST_F(TextTest, Scroll) {
    text_string("r0", 7, 0, 0);
    text_string("r1", 7, 1, 0);
    text_string("r2", 7, 2, 0);
    // The last argument is the direction: 0 moves the rows up and fills the bottom one, 1 moves
    // them down and fills the top one. The row pushed out is lost. Other values, such as the 2
    // below, change nothing.
    text_box_scroll(0, 0, 2, 3, '-', 7, 0);
    EXPECT_EQ(screen_row(0).substr(0, 2), "r1");
    EXPECT_EQ(screen_row(1).substr(0, 2), "r2");
    EXPECT_EQ(screen_row(2).substr(0, 2), "--");
    text_box_scroll(0, 0, 2, 3, '+', 7, 1);
    EXPECT_EQ(screen_row(0).substr(0, 2), "++");
    EXPECT_EQ(screen_row(1).substr(0, 2), "r1");
    EXPECT_EQ(screen_row(2).substr(0, 2), "r2");
    text_box_scroll(0, 0, 2, 3, '?', 7, 2);
    EXPECT_EQ(screen_row(0).substr(0, 2), "++");
}

TEST_F(TextTest, Borders) {
    // The expected rows are code page 437 bytes: single lines, double lines, a mix of blocks and
    // single lines, and plain ASCII for type 2.
    const std::tuple<int, std::string, std::string, std::string> cases[] = {
        {0, "\xDA\xC4\xC4\xBF", "\xB3  \xB3", "\xC0\xC4\xC4\xD9"},
        {1, "\xC9\xCD\xCD\xBB", "\xBA  \xBA", "\xC8\xCD\xCD\xBC"},
        {3, "\xDC\xC4\xC4\xBF", "\xDB  \xB3", "\xDB\xDC\xDC\xD9"},
        {2, "+--+", "|  |", "+--+"},
    };
    for (const auto& [type, top, middle, bottom] : cases) {
        SetUp();
        text_box_border(10, 5, 4, 3, type, 7);
        EXPECT_EQ(screen_row(5).substr(10, 4), top) << type;
        EXPECT_EQ(screen_row(6).substr(10, 4), middle) << type;
        EXPECT_EQ(screen_row(7).substr(10, 4), bottom) << type;
    }
    SetUp();
    // A wider box shows that the sides follow the width: 20 columns leave 18 between them.
    text_box_border(10, 5, 20, 3, 0, 7);
    EXPECT_EQ(screen_row(6).substr(10, 20), "\xB3" + std::string(18, ' ') + "\xB3");
}

TEST_F(TextTest, CursorShape) {
    // The high byte is the first scan line of the cursor and the low byte the last, and bit 5 of
    // the high byte hides it. 0x000D matches neither the half nor the hidden shape and is reported
    // as the default.
    const std::pair<uint16_t, cursor_type> cases[] = {{0x0407, HALF_CURSOR},
                                                      {0x2000, NO_CURSOR},
                                                      {0x0607, DEFAULT_CURSOR},
                                                      {0x000D, DEFAULT_CURSOR}};
    for (auto [shape, expect] : cases) {
        pc::Regs r;
        r.ax = 0x0100;
        r.cx = shape;
        pc::int86(0x10, r);
        EXPECT_EQ(get_cursor_type(), expect) << shape;
    }
    set_cursor_type(HALF_CURSOR);
    EXPECT_EQ(get_cursor_type(), HALF_CURSOR);
}

TEST_F(TextTest, ClearToColour) {
    text_string("x", 0x1F, 12, 40);
    clear_text_screen_to_color(0x17);
    EXPECT_EQ(screen_row(12), std::string(80, ' '));
    EXPECT_EQ(screen_attr(12, 40), 0x17);
    EXPECT_EQ(screen_attr(0, 0), 0x17);
}

} // namespace
