// The resource command interpreter: line kinds, keywords in graphics and text
// mode, nested nodes, alignments and the errors that end the program.
#include <gtest/gtest.h>

#include "egabox.h"
#include "res_support.h"
#include "txt_func.h"

namespace {

using textsup::drawn_text;
using textsup::draws;
using textsup::FontSpec;
using Lines = std::vector<std::string>;

// Runs resource commands against four test fonts with a renderer that records characters, so that
// tests can check positions and order instead of pixels. SetUp leaves font 0 selected and mode 3,
// graphics, recorded; tests of text mode change that themselves.
class ResCmd : public textsup::ResTest {
  protected:
    void SetUp() override {
        ResTest::SetUp();
        FontSpec s;
        // The fonts get the handles 0 to 3 and the heights 8 to 11, so the row pitches worked out
        // in the tests depend on which font is selected.
        for (int i = 0; i < 4; ++i) {
            s.height = 8 + i;
            font(s);
        }
        set_fnt(0);
        fnt_disp_ch_func = textsup::recording_renderer;
        fnt_reset_func = fnt_ega_reset;
        fnt_reset();
        vmode_tell(3);
    }
    void run(const Lines& node_lines) {
        // The star line names the node that do_node looks up. Without it the lines would belong to
        // no node.
        Lines lines{"*Run"};
        lines.insert(lines.end(), node_lines.begin(), node_lines.end());
        open_res(lines);
        EXPECT_EQ(do_node("Run"), 1);
    }
};

TEST_F(ResCmd, ParseCommandReadsKeywordAndNumber) {
    const struct {
        const char* line;
        const char* keyword;
        int number;
    } cases[] = {
        {".XPOS 100", "XPOS", 100}, {".  xpos   -12", "XPOS", -12},
        {".xpos", "XPOS", 0},       {".xpos abc", "XPOS", 0},
        {".Font\t3", "FONT", 3},    {".(Other)", "(OTHER)", 0},
        {".dx +7", "DX", 7},        {".yp 99999999999", "YP", 2147483647},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        std::string keyword;
        EXPECT_EQ(parse_command(c.line, keyword), c.number);
        EXPECT_EQ(keyword, c.keyword);
    }
    std::string keyword;
    parse_command(("." + std::string(200, 'k')).c_str(), keyword);
    // A keyword is cut to 79 characters, however long the line is.
    EXPECT_EQ(keyword.size(), 79u);
}

TEST_F(ResCmd, FontCommandInAnyCaseSelectsAndResets) {
    for (const char* line : {".font 3", ".FONT 3", ".fo 3"}) {
        SCOPED_TRACE(line);
        set_fnt(0);
        // The state is filled with other values first, so that the defaults checked below can only
        // come from the command.
        glob_fnt_ctrl.cpx = glob_fnt_ctrl.cpy = 300;
        glob_fnt_ctrl.color = 2;
        glob_fnt_ctrl.slow_del_time = 99;
        cmd_process(line);
        EXPECT_EQ(glob_fnt_ctrl.handle, 3);
        EXPECT_EQ(glob_fnt_ctrl.cpx, 10);
        EXPECT_EQ(glob_fnt_ctrl.cpy, 10);
        EXPECT_EQ(glob_fnt_ctrl.color, 15);
        EXPECT_EQ(glob_fnt_ctrl.slow_del_time, 20);
        // The gaps and the space width are kept in the font and not in the text state, so
        // selecting a font changes that font for later users too.
        EXPECT_EQ(glob_fnt_ctrl.font->v_gap, 0);
        EXPECT_EQ(glob_fnt_ctrl.font->h_gap, 2);
        EXPECT_EQ(glob_fnt_ctrl.font->space_size, 6);
    }
}

// One command and the field it changes, named by a member pointer, so that a single loop can set
// the field, run the line and compare.
struct GraphicsCase {
    const char* line;
    int fnt_ctrl_stru::*field;
    int before, after;
};

TEST_F(ResCmd, GraphicsModeCommandsSetTheTextState) {
    const GraphicsCase cases[] = {
        {".LM 40", &fnt_ctrl_stru::lmarg, 0, 40},
        {".LEFT 41", &fnt_ctrl_stru::lmarg, 0, 41},
        {".RM 500", &fnt_ctrl_stru::rmarg, 0, 500},
        {".RIGHT 501", &fnt_ctrl_stru::rmarg, 0, 501},
        {".XPOS 12", &fnt_ctrl_stru::cpx, 5, 12},
        {".XPOS", &fnt_ctrl_stru::cpx, 5, 0},
        {".XP 13", &fnt_ctrl_stru::cpx, 5, 13},
        {".YPOS 14", &fnt_ctrl_stru::cpy, 5, 14},
        {".YP 15", &fnt_ctrl_stru::cpy, 5, 15},
        {".YFPOS 16", &fnt_ctrl_stru::cpy, 5, 16 + 480},
        {".DX 3", &fnt_ctrl_stru::cpx, 5, 8},
        {".DY -3", &fnt_ctrl_stru::cpy, 5, 2},
        {".DLM 4", &fnt_ctrl_stru::lmarg, 5, 9},
        {".DRM -4", &fnt_ctrl_stru::rmarg, 5, 1},
        {".COLOR 9", &fnt_ctrl_stru::color, 5, 9},
        {".SL 1", &fnt_ctrl_stru::slow_typer, 0, 1},
        {".SL 2", &fnt_ctrl_stru::slow_typer, 1, 0},
        {".OUTLINE 1", &fnt_ctrl_stru::outl_stat, 0, 1},
        {".OUTLINE 5", &fnt_ctrl_stru::outl_stat, 1, 0},
        {".SHADOW 1", &fnt_ctrl_stru::shad_stat, 0, 1},
        {".SHADOW 0", &fnt_ctrl_stru::shad_stat, 1, 0},
        {".SH_COL 6", &fnt_ctrl_stru::shadow_color, 0, 6},
    };
    // .YFPOS counts from this line, so 16 gives 16 + 480 = 496. The commands that start with .D
    // add to the old value instead: 5 + 3 is 8. The switches go on for 1 alone; 2 or 5 turns them
    // off.
    S2_LINE = 480;
    for (const GraphicsCase& c : cases) {
        SCOPED_TRACE(c.line);
        glob_fnt_ctrl.*c.field = c.before;
        cmd_process(c.line);
        EXPECT_EQ(glob_fnt_ctrl.*c.field, c.after);
    }
    cmd_process(".OUT_COL 11");
    // The outline colour is in the first entry of the shadow table and not in a plain field, so it
    // cannot be a row of the table above.
    EXPECT_EQ(glob_fnt_ctrl.shad_table[0].color, 11);
    cmd_process(".ALIGN 2");
    EXPECT_EQ(alignment, 2);
}

TEST_F(ResCmd, GapAndSpaceCommandsStayWithTheFont) {
    run({".VGAP 5", ".HGAP 4", ".SPACE 9", ".FO 1", ".FO 0"});
    const font_stru* f0 = registered_fonts[0].font.get();
    // .FO 0 resets gaps of font 0 again; font 1 keeps what .FO 1 set.
    EXPECT_EQ(f0->space_size, 6);
    // The first run ended with .FO 0, so these commands again meet font 0. This time no later
    // command selects it, and its values stay.
    run({".VGAP 5", ".HGAP 4", ".SPACE 9", ".FO 1"});
    EXPECT_EQ(f0->v_gap, 5);
    EXPECT_EQ(f0->h_gap, 4);
    EXPECT_EQ(f0->space_size, 9);
    EXPECT_EQ(glob_fnt_ctrl.handle, 1);
}

TEST_F(ResCmd, CommentsDrawNothingAndEmptyLinesStartNewLines) {
    run({".XPOS 50", ".YPOS 20", ".LM 30", "# comment", ""});
    EXPECT_TRUE(draws().empty());
    // The empty line took x from 50 back to the left margin and moved y down one row, 20 + 10. The
    // comment line moved nothing, or y would be 40.
    EXPECT_EQ(glob_fnt_ctrl.cpx, 30);
    EXPECT_EQ(glob_fnt_ctrl.cpy, 30); // row pitch 8 + 2
}

TEST_F(ResCmd, NestedNodeRunsThenTheOuterNodeGoesOn) {
    // A nested node that does not exist is passed over, and the outer node goes on with "D".
    open_res({"*Outer", "A", ".(Inner)", "C", ".(Missing)", "D", "*Inner", "B"});
    do_node("Outer");
    EXPECT_EQ(drawn_text(), "ABCD");
}

TEST_F(ResCmd, NestedNameIsCutAtTheParenthesis) {
    // Text after the closing parenthesis is dropped, a missing one does no harm, and the case of
    // the name does not matter. Both lines therefore run the same node.
    open_res({"*Outer", ".(inner) trailing", ".(INNER", "*Inner", "B"});
    do_node("Outer");
    EXPECT_EQ(drawn_text(), "BB");
}

TEST_F(ResCmd, SelfRunningNodesStopAtDepth32) {
    open_res({"*Loop", "A", ".(Loop)"});
    EXPECT_EQ(do_node("Loop"), 1);
    // Each level draws its "A" before it nests, so the number of letters is the depth reached. At
    // the limit the nested line is skipped and do_node still reports success.
    EXPECT_EQ(drawn_text(), std::string(32, 'A'));
    open_res({"*Ping", "P", ".(Pong)", "*Pong", "Q", ".(Ping)"});
    draws().clear();
    do_node("Ping");
    // Two nodes that run each other share the same limit: it counts the nesting and not the runs
    // of one name.
    EXPECT_EQ(drawn_text().size(), 32u);
    // After the cut the next run starts from the top again.
    draws().clear();
    do_node("Pong");
    EXPECT_EQ(drawn_text().substr(0, 2), "QP");
}

TEST_F(ResCmd, NodesRunningThemselvesTwiceStopAfterTheRunBudget) {
    // Two self-runs per level would make 2^32 runs inside the nesting limit.
    open_res({"*Fork", "F", ".(Fork)", ".(Fork)"});
    EXPECT_EQ(do_node("Fork"), 1);
    // Each run draws one "F". The outermost run is not charged to the budget of nested runs, hence
    // the one more.
    EXPECT_EQ(drawn_text().size(), static_cast<size_t>(kMaxNestedRuns) + 1);
    // The budget is per outermost run: the next one draws as much again.
    draws().clear();
    do_node("Fork");
    EXPECT_EQ(drawn_text().size(), static_cast<size_t>(kMaxNestedRuns) + 1);
}

// A big node running itself twice per level would redraw its text thousands
// of times; the text one outermost run processes is bounded instead.
TEST_F(ResCmd, SelfRunningBigNodesStopAfterTheTextBudget) {
    std::vector<std::string> lines{"*Fork"};
    // One run draws 400 x 49 = 19600 characters before it reaches its two nested lines, so the
    // text limit is used up long before the run budget could matter.
    for (int i = 0; i < 400; ++i) lines.push_back(std::string(49, 'A' + i % 26));
    lines.push_back(".(Fork)");
    lines.push_back(".(Fork)");
    open_res(lines);
    EXPECT_EQ(do_node("Fork"), 1);
    const size_t drawn = drawn_text().size();
    EXPECT_LE(drawn, static_cast<size_t>(kMaxRunText));
    // At least 96 percent of the limit must be drawn, which leaves room for a last line that no
    // longer fits.
    EXPECT_GE(drawn, static_cast<size_t>(kMaxRunText) * 48 / 50) << "the budget is used, not less";
    // Honest nesting within the budget runs whole, and each outermost run has its own budget.
    open_res({"*Outer", "A", ".(Inner)", ".(Inner)", "C", "*Inner", "B"});
    draws().clear();
    do_node("Outer");
    EXPECT_EQ(drawn_text(), "ABBC");
}

TEST_F(ResCmd, CenteredAlignmentCentresBetweenTheMarginsAndMovesDown) {
    run({".LM 100", ".RM 300", ".YPOS 40", ".ALIGN 2", "AB"});
    ASSERT_EQ(draws().size(), 2u);
    // "AB" measures 2 x (8 + 1): centre 200, start 200 - 9
    EXPECT_EQ(draws()[0].x, 191);
    EXPECT_EQ(draws()[0].y, 40);
    // An aligned line ends by itself: y goes down by the row pitch, 8 + 2, and x returns to the
    // left margin.
    EXPECT_EQ(glob_fnt_ctrl.cpy, 50);
    EXPECT_EQ(glob_fnt_ctrl.cpx, 100);
}

TEST_F(ResCmd, RightAlignmentEndsAtTheRightMargin) {
    run({".LM 10", ".RM 300", ".YPOS 40", ".ALIGN 1", "AB", "A"});
    ASSERT_EQ(draws().size(), 3u);
    // Each character is 8 + 1 wide, so "AB" starts at 300 - 18 = 282 and the single "A" at 300 - 9
    // = 291. The third draw is the second line, one row of 10 lower.
    EXPECT_EQ(draws()[0].x, 282);
    EXPECT_EQ(draws()[2].x, 291);
    EXPECT_EQ(draws()[2].y, 50);
}

TEST_F(ResCmd, ClipAlignmentsDrawIntoTheGlobalClip) {
    int clip = 0;
    global_clip = &clip;
    // Both clip alignments must send their text to the clip and not to the screen, so the flag is
    // checked for each draw.
    run({".ALIGN 3", "A", ".ALIGN 4", "B"});
    ASSERT_EQ(draws().size(), 2u);
    EXPECT_TRUE(draws()[0].into_clip);
    EXPECT_TRUE(draws()[1].into_clip);
}

TEST_F(ResCmd, LongTextLinesAreCut) {
    run({std::string(600, 'A')});
    // 600 characters are cut to 511, and the same cut shows in the converted text that the drawing
    // starts from.
    EXPECT_EQ(draws().size(), 511u);
    EXPECT_EQ(convert_str.size(), 511u);
}

TEST_F(ResCmd, BadAlignmentEndsWithCode1) {
    // This error waits for a key before the program ends, so keys are supplied first.
    keys();
    // The message names do_text, so a line of text has to follow the bad alignment for the error
    // to appear.
    EXPECT_EQ(exit_code_of([this] { run({".ALIGN 5", "text"}); }), 1);
    EXPECT_NE(console().find("Error in function do_text in cmdproc\n"), std::string::npos);
}

TEST_F(ResCmd, UnknownKeywordEndsWith255WithoutAKey) {
    EXPECT_EQ(exit_code_of([] { cmd_process(".NOSUCH 3"); }), 255);
    EXPECT_NE(console().find("Command NOSUCH NOT FOUND\n"), std::string::npos);
}

TEST_F(ResCmd, CommandsOfTheOtherModeEndWith255AfterAKey) {
    const struct {
        int mode;
        const char* line;
        int id;
    } cases[] = {
        {0, ".FONT 2", TOK_FONT},
        {0, ".DLM 1", TOK_DLM},
        {0, ".BOXX 1", TOK_BOXX},
        {0, ".YFPOS 1", TOK_YFPOS},
        {0, ".OUTLINE 1", TOK_OUTLINE},
        {0, ".HGAP 1", TOK_HGAP},
        {0, ".BOXCLR4 1", TOK_BOXCLR4},
        {0, ".CBOX 1", TOK_CBOX},
        {0, ".KILLBOX 1", TOK_KILLBOX},
        {3, ".MAX_ANSWERS 2", TOK_MAX_ANSWERS},
        {3, ".CORR_ANSWER 1", TOK_CORR_ANSWER},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        vmode_tell(c.mode);
        keys(1);
        EXPECT_EQ(exit_code_of([&] { cmd_process(c.line); }), 255);
        EXPECT_NE(console().find("Error in Function EXEC_COMMAND (" + std::to_string(c.id) + ")\n"),
                  std::string::npos);
        EXPECT_TRUE(pc::kbd_empty(pc::machine())); // the key was waited for
    }
}

TEST_F(ResCmd, TextModeCommandsSetGit) {
    vmode_tell(0);
    txt_reset();
    const struct {
        const char* line;
        int txt_ctrl_stru::*field;
        int after;
    } cases[] = {
        {".LM 3", &txt_ctrl_stru::lmarg, 3},      {".RM 60", &txt_ctrl_stru::rmarg, 60},
        {".XPOS 7", &txt_ctrl_stru::cpx, 7},      {".YPOS 8", &txt_ctrl_stru::cpy, 8},
        {".DX 2", &txt_ctrl_stru::cpx, 9},        {".DY -1", &txt_ctrl_stru::cpy, 7},
        {".SL 1", &txt_ctrl_stru::slow_typer, 1}, {".SL 0", &txt_ctrl_stru::slow_typer, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        cmd_process(c.line);
        EXPECT_EQ(Git.*c.field, c.after);
    }
    cmd_process(".COLOR 0x1E");
    // Numbers are read as decimal, so "0x1E" stops at the x and gives 0.
    EXPECT_EQ(Git.attr, 0);
    // 286 is 256 + 30, and the attribute keeps the 30.
    cmd_process(".COLOR 286"); // low byte
    EXPECT_EQ(Git.attr, 30);
    cmd_process(".MAX_ANSWERS 7");
    cmd_process(".CORR_ANSWER 2");
    EXPECT_EQ(MAX_ANSWERS, 7);
    EXPECT_EQ(CORRECT_ANSWER, 2);
    cmd_process(".ALIGN 1");
    EXPECT_EQ(alignment, 1);
    // The margins were 3 and 60 from the rows above, so 10 and 70 show that the reset put them
    // back.
    cmd_process(".RESET");
    EXPECT_EQ(Git.lmarg, 10);
    EXPECT_EQ(Git.rmarg, 70);
}

TEST_F(ResCmd, BoxCommandsFillTheCopyBoxOnlyWhenBound) {
    box b{};
    run({".BOXX 10", ".BOXCLR1 3"}); // unbound: nothing happens
    copy_box_ptr = &b;
    // Static, because the four hooks capture nothing. Each one notes its letter and number, so the
    // list shows both which hook ran and in what order.
    static std::vector<std::pair<char, int>> calls;
    calls.clear();
    copy_box_func = [](int n) { return calls.emplace_back('d', n), 0; };
    copy_box_save = [](int n) { return calls.emplace_back('s', n), 0; };
    copy_box_restore = [](int n) { return calls.emplace_back('r', n), 0; };
    copy_box_kill = [](int n) { return calls.emplace_back('k', n), 0; };
    run({".BOXX 10", ".BOXY 20", ".BOXW 30", ".BOXH 40", ".BOXCLR1 1", ".BOXCLR2 2", ".BOXCLR3 3",
         ".BOXCLR4 4", ".CBOX 5", ".SAVEBOX 6", ".RESTOREBOX 7", ".KILLBOX 8"});
    EXPECT_EQ(b.x, 10);
    EXPECT_EQ(b.y, 20);
    EXPECT_EQ(b.w, 30);
    EXPECT_EQ(b.h, 40);
    EXPECT_EQ(b.clr1, 1);
    EXPECT_EQ(b.clr2, 2);
    EXPECT_EQ(b.clr3, 3);
    // The fourth colour is a global of its own; the box record holds just three.
    EXPECT_EQ(boxclr4, 4);
    EXPECT_EQ(calls, (std::vector<std::pair<char, int>>{{'d', 5}, {'s', 6}, {'r', 7}, {'k', 8}}));
    run({".BOX_BEVEL_THICK 5", ".BOX_SHADOW_THICK 6"});
    EXPECT_EQ(get_box_bevel_thickness(), 5);
    EXPECT_EQ(get_box_shadow_thickness(), 6);
    // The thicknesses are global and outlive the test, so they are set to 3 again for the tests
    // that follow.
    set_box_bevel_thickness(3);
    set_box_shadow_thickness(3);
}

TEST_F(ResCmd, PictureBuildLacksThreeBoxCommands) {
    const struct {
        const char* line;
        LibVariant variant;
        int exit_code; // 0: runs
    } cases[] = {
        {".BOXCLR4 2", LibVariant::pricing, 0},
        {".BOXCLR4 2", LibVariant::picture, 255},
        {".BOX_BEVEL_THICK 2", LibVariant::pricing, 0},
        {".BOX_BEVEL_THICK 2", LibVariant::picture, 255},
        {".BOX_SHADOW_THICK 2", LibVariant::pricing, 0},
        {".BOX_SHADOW_THICK 2", LibVariant::picture, 255},
        {".BOXCLR3 2", LibVariant::picture, 0},
        {".KILLBOX 2", LibVariant::picture, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        lib_set_variant(c.variant);
        // Stays 0 when the command returns, so one comparison covers both the commands that run
        // and those that end the program.
        int code = 0;
        try {
            cmd_process(c.line);
        } catch (const pc::ProgramExit& e) {
            code = e.code;
        }
        EXPECT_EQ(code, c.exit_code);
    }
    set_box_bevel_thickness(3);
    set_box_shadow_thickness(3);
    lib_set_variant(LibVariant::pricing);
    size_t all = 0;
    for (const token& t : Token_List) all += t.pricing_only ? 0 : 1;
    // Exactly three tokens are marked as pricing only, which matches the three commands refused
    // above. A fourth one would need its own rows in the table.
    EXPECT_EQ(Token_List.size() - all, 3u);
}

TEST_F(ResCmd, DelayAndKeyWaitCommands) {
    uint64_t t0 = pc::micros();
    cmd_process(".DEL 300");
    // The number is in milliseconds, and the clock counts microseconds.
    EXPECT_GE(pc::micros() - t0, 300000u);
    keys(1);
    t0 = pc::micros();
    cmd_process(".WKEY 5");
    // The key is already in the buffer, so the wait must end at once and take the key with it.
    EXPECT_LT(pc::micros() - t0, 1000000u);
    EXPECT_TRUE(pc::kbd_empty(pc::machine()));
}

} // namespace
