// Resource nodes drawn on the text screen, checked cell by cell.
#include <gtest/gtest.h>

#include "res_support.h"
#include "txt_func.h"
#include "vmode.h"

namespace {

// These tests run resource nodes in text mode and read the outcome straight from the emulated
// video memory. `SetUp` calls `vmode_tell(-1)` before `vmode(0)`, then resets the text state, so
// each test starts from the same screen set-up.
class ResTextMode : public textsup::ResTest {
  protected:
    void SetUp() override {
        ResTest::SetUp();
        vmode_tell(-1);
        vmode(0);
        txt_reset();
    }
    // A cell takes two bytes, character first, and a row takes 160. Row 3, column 5 is at 3 * 160
    // + 10 = 490, with its attribute at 491.
    char ch(int row, int col) const {
        return static_cast<char>(pc::machine().vga.text[static_cast<size_t>(row * 160 + col * 2)]);
    }
    uint8_t attr(int row, int col) const {
        return pc::machine().vga.text[static_cast<size_t>(row * 160 + col * 2 + 1)];
    }
    std::string row_text(int row) const {
        std::string s;
        for (int c = 0; c < 80; ++c) s += ch(row, c);
        return s;
    }
};

TEST_F(ResTextMode, FixtureNodeFlowsBetweenTheMargins) {
    copy_fixture("TEXT.RES");
    ASSERT_EQ(res_open("TEXT.RES"), 0);
    // Dots make untouched cells differ from spaces the node writes.
    for (int r = 0; r < 25; ++r)
        for (int c = 0; c < 80; ++c)
            pc::machine().vga.text[static_cast<size_t>(r * 160 + c * 2)] = '.';
    try {
        EXPECT_EQ(do_node("TextMode"), 1);
    } catch (const pc::ProgramExit& e) {
        // A node that ends the program is reported with its exit code and console text.
        FAIL() << "exit " << e.code << " " << console();
    }
    const std::vector<std::string> expect = {
        std::string(80, '.'),
        "..Text mode words flow between the ....." + std::string(40, '.'),
        "..margins of the screen.  .............." + std::string(40, '.'),
    };
    for (int r = 0; r < 3; ++r) EXPECT_EQ(row_text(r), expect[static_cast<size_t>(r)]) << r;
    for (int c = 2; c < 6; ++c) EXPECT_EQ(attr(1, c), 30) << c;
    EXPECT_EQ(row_text(3), std::string(80, '.'));
}

TEST_F(ResTextMode, CommandsMoveTheTextCursor) {
    open_res({"*T", ".RESET", ".SL 0", ".COLOR 31", ".XPOS 5", ".YPOS 3", ".LM 5", "Hi", ".DY 2",
              ".XPOS 40", "There"});
    // `.DY 2` moves from row 3 to row 5, and There fills columns 40 to 44.
    EXPECT_EQ(do_node("T"), 1);
    EXPECT_EQ(ch(3, 5), 'H');
    EXPECT_EQ(ch(3, 6), 'i');
    EXPECT_EQ(attr(3, 5), 31);
    EXPECT_EQ(ch(5, 40), 'T');
    EXPECT_EQ(ch(5, 44), 'e');
}

} // namespace
