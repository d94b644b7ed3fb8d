/*
 * Tests the runtime services a DOS program leans on: exit handling, console output, keyboard
 * reads, Ctrl-Break, time, and settings from the environment. Tests that need a machine take one
 * from fresh_machine, except the last, which goes through pc::start. A program end arrives as a
 * pc::ProgramExit exception, so its code can be checked. The hooks are plain functions that report
 * through globals; these outlive a machine, so tests set them before use.
 */
#include <cstdlib>

#include "pc/dosstate.h"
#include "pc/host.h"
#include "pc/pc.h"
#include "test_util.h"

using namespace vpc_test;

namespace {

std::string g_order;
void first_fn() {
    g_order += "1";
}
void second_fn() {
    g_order += "2";
}
void exiting_fn() {
    g_order += "x";
    pc::exit(9); // an exit inside an exit function ends at once
}

// A text cell takes two bytes, character first and attribute second, hence the factor 2: row 1,
// column 8 is offset (80 + 8) * 2 = 176.
char cell(int row, int col) {
    return static_cast<char>(pc::peekb(0xB800, static_cast<uint16_t>((row * 80 + col) * 2)));
}

// What the hook returns: 1 lets the program go on, 0 ends it.
int g_break_answer = 1;
int g_break_calls = 0;
int break_handler() {
    ++g_break_calls;
    return g_break_answer;
}

} // namespace

TEST(Runtime, ExitRunsExitFunctionsLastFirstAndRecordsTheCode) {
    pc::Machine& m = fresh_machine();
    g_order.clear();
    pc::at_exit(&first_fn);
    pc::at_exit(&second_fn);
    try {
        pc::exit(3);
        // Reached only if pc::exit returned instead of throwing.
        ADD_FAILURE();
    } catch (const pc::ProgramExit& e) {
        EXPECT_EQ(e.code, 3);
    }
    EXPECT_EQ(g_order, "21");
    EXPECT_EQ(m.rec.exits, std::vector<int>{3});

    fresh_machine();
    g_order.clear();
    pc::at_exit(&first_fn);
    // Registered last, so it runs first. Its own exit stops the chain before first_fn, which
    // leaves "x" and not "x1".
    pc::at_exit(&exiting_fn);
    EXPECT_THROW(pc::exit(4), pc::ProgramExit);
    EXPECT_EQ(g_order, "x");
}

TEST(Runtime, ExitSwitchesTheSpeakerOff) {
    pc::Machine& m = fresh_machine();
    // B6h sets timer channel 2 to a square wave with the divisor sent low byte first: 04A9h =
    // 1193, and 1193180 / 1193 is about 1000 Hz. Bits 0 and 1 of port 61h then gate the timer and
    // connect the speaker; the OR keeps the other bits.
    pc::outp(0x43, 0xB6);
    pc::outp(0x42, 0xA9);
    pc::outp(0x42, 0x04); // about 1000 Hz
    pc::outp(0x61, static_cast<uint8_t>(pc::inp(0x61) | 3));
    EXPECT_NE(m.speaker.current_hz, 0u);
    EXPECT_THROW(pc::exit(0), pc::ProgramExit);
    EXPECT_EQ(m.speaker.current_hz, 0u);
    EXPECT_EQ(pc::inp(0x61) & 3, 0);
}

TEST(Runtime, ConsoleTextAppearsOnTheScreenWithDosLineEnds) {
    pc::Machine& m = fresh_machine();
    pc::con_write("ab\ncd");
    // Output carries on at the cursor, after "cd". "42" fills columns 2 and 3, so the tab moves
    // from column 4 to 8.
    pc::con_printf("%d\tx\n", 42);
    EXPECT_EQ(cell(0, 0), 'a');
    EXPECT_EQ(cell(0, 1), 'b');
    EXPECT_EQ(cell(1, 0), 'c'); // LF went to the start of the next line
    EXPECT_EQ(cell(1, 1), 'd');
    EXPECT_EQ(cell(1, 2), '4');
    EXPECT_EQ(cell(1, 3), '2');
    EXPECT_EQ(cell(1, 8), 'x'); // tab to the next multiple of eight
    // The record keeps the text as the program wrote it, with bare LF and an unexpanded tab. Error
    // output below is appended to the same record.
    EXPECT_EQ(m.rec.console, "ab\ncd42\tx\n");
    pc::con_eprintf("err %s\n", "text");
    EXPECT_EQ(cell(2, 0), 'e');
    EXPECT_EQ(m.rec.console, "ab\ncd42\tx\nerr text\n");
}

TEST(Runtime, ConsoleTextInGraphicsModeGoesThroughTheTeletype) {
    pc::Machine& m = fresh_machine();
    pc::Regs r;
    r.ax = 0x0012;
    pc::int86(0x10, r);
    const uint8_t text_before = pc::peekb(0xB800, 0);
    pc::con_write("A\nB");
    pc::Frame f;
    pc::vga_render(m.vga, f);
    // Counts the pixels that are not black in the 8x16 character cell whose top left is x0,y0. The
    // mask drops the alpha byte, which is set even for black.
    auto lit = [&](int x0, int y0) {
        int n = 0;
        for (int y = y0; y < y0 + 16; ++y)
            for (int x = x0; x < x0 + 8; ++x)
                n += (f.rgba[static_cast<size_t>(y * f.width + x)] & 0xFFFFFF) != 0;
        return n;
    };
    EXPECT_GT(lit(0, 0), 0);  // A in row 0
    EXPECT_GT(lit(0, 16), 0); // B at the start of row 1
    // An LF that moved down without returning to column 0 would have put B here.
    EXPECT_EQ(lit(8, 16), 0);
    EXPECT_EQ(pc::peekb(0xB800, 0), text_before); // nothing went to text memory
}

TEST(Runtime, GetchGivesTheScanCodeAfterAnExtendedKey) {
    fresh_machine();
    // A key word has the scan code in the high byte and the character in the low byte. Up has
    // character 0, so getch returns 0 and holds 48h for its next call; 'a' needs one call only.
    pc::kbd_push(pc::machine(), 0x4800); // Up
    pc::kbd_push(pc::machine(), 0x1E61); // a
    EXPECT_EQ(pc::kbhit(), 1);
    EXPECT_EQ(pc::getch(), 0);
    EXPECT_EQ(pc::kbhit(), 1);
    EXPECT_EQ(pc::getch(), 0x48);
    EXPECT_EQ(pc::getch(), 'a');
    EXPECT_EQ(pc::kbhit(), 0);
}

TEST(Runtime, CtrlBreakCallsTheInt23Hook) {
    // The hook says go on: the break word is dropped and the next key is read.
    fresh_machine();
    g_break_calls = 0;
    g_break_answer = 1;
    pc::set_int23(&break_handler);
    // The break is raised before the key is pushed, so getch meets it first and must call the hook
    // before it can return 'a'.
    pc::dos_ctrl_break(pc::machine());
    pc::kbd_push(pc::machine(), 0x1E61);
    EXPECT_EQ(pc::getch(), 'a');
    EXPECT_EQ(g_break_calls, 1);

    // The hook says abort: the program ends as DOS ends it.
    fresh_machine();
    g_break_answer = 0;
    pc::set_int23(&break_handler);
    pc::dos_ctrl_break(pc::machine());
    try {
        // A poll is enough to meet the break; the program need not be reading a key.
        pc::kbhit();
        ADD_FAILURE();
    } catch (const pc::ProgramExit& e) {
        EXPECT_EQ(e.code, pc::kDosAbortExit);
    }
    // The counter was not cleared between the halves, so 2 means one call in each.
    EXPECT_EQ(g_break_calls, 2);
}

TEST(Runtime, FreeMemoryIsTheSetting) {
    pc::Config c;
    c.free_memory = 399999;
    fresh_machine(c);
    EXPECT_EQ(pc::farcoreleft(), 399999u);
}

TEST(Runtime, SleepAdvancesVirtualTime) {
    fresh_machine();
    const uint64_t t0 = pc::micros();
    const int32_t ticks0 = pc::clock();
    // The clock is virtual, so the elapsed time can be compared exactly. One second is 18.2 ticks,
    // of which 18 are complete.
    pc::sleep_us(1000000);
    EXPECT_EQ(pc::micros() - t0, 1000000u);
    EXPECT_EQ(pc::clock() - ticks0, 18); // 18.2 ticks a second
}

TEST(Runtime, SettingsFromTheEnvironment) {
    // Each row sets one variable and tests the one field it should change. Values that can't be
    // used do not fail: "12x" is refused whole instead of being read as 12, and an unknown adapter
    // name gives the colour VGA.
    const struct {
        const char* var;
        const char* value;
        bool (*check)(const pc::Config&);
    } cases[] = {
        {"VPC_HOST", "headless", [](const pc::Config& c) { return !c.window; }},
        {"VPC_HOST", "window", [](const pc::Config& c) { return c.window; }},
        {"VPC_SCRIPT", "in.txt", [](const pc::Config& c) { return c.script == "in.txt"; }},
        {"VPC_SHOTS", "shots", [](const pc::Config& c) { return c.shot_dir == "shots"; }},
        {"VPC_PRINTER", "|lp -d x", [](const pc::Config& c) { return c.printer == "|lp -d x"; }},
        {"VPC_FREEMEM", "123456", [](const pc::Config& c) { return c.free_memory == 123456; }},
        {"VPC_FREEMEM", "12x", [](const pc::Config& c) { return c.free_memory == 600000; }},
        {"VPC_TRACE", "t.log", [](const pc::Config& c) { return c.trace == "t.log"; }},
        {"VPC_ADAPTER", "hercules",
         [](const pc::Config& c) { return c.adapter == pc::Adapter::hercules; }},
        {"VPC_ADAPTER", "nonsense",
         [](const pc::Config& c) { return c.adapter == pc::Adapter::vga_colour; }},
        {"VPC_PRINTER_STATUS", "paper",
         [](const pc::Config& c) { return c.printer_status == 0x28; }},
        {"VPC_PRINTER_STATUS", "0x10",
         [](const pc::Config& c) { return c.printer_status == 0x10; }},
        {"VPC_FAULT", "disk:A.DAT", [](const pc::Config& c) { return c.fault == "disk:A.DAT"; }},
        {"VPC_RECORD", "r.txt", [](const pc::Config& c) { return c.record == "r.txt"; }},
        {"VPC_DOSPATH", "/a:/b", [](const pc::Config& c) { return c.dos_path == "/a:/b"; }},
        {"VPC_SETTLE_US", "1000", [](const pc::Config& c) { return c.script_settle_us == 1000; }},
        // Shorter than two polls: a still screen could never be seen.
        {"VPC_SETTLE_US", "10",
         [](const pc::Config& c) { return c.script_settle_us == pc::Config{}.script_settle_us; }},
        {"VPC_SETTLE_US", "0",
         [](const pc::Config& c) { return c.script_settle_us == pc::Config{}.script_settle_us; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.var) + "=" + c.value);
        // The 1 replaces a value already in the environment. The variable is removed after the
        // check so that it can't affect the next row; EXPECT_TRUE lets the loop get that far even
        // on a failure.
        setenv(c.var, c.value, 1);
        EXPECT_TRUE(c.check(pc::config_from_env()));
        unsetenv(c.var);
    }
}

TEST(Runtime, StartWithoutAWindowHostRunsHeadless) {
    pc::Config c;
    c.window = true;
    c.exit_throws = true;
    // argv needs writable strings, so the name is an array and not a literal; the list ends with a
    // null pointer, as main's does.
    char name[] = "prog";
    char* argv[] = {name, nullptr};
    pc::Machine& m = pc::start(1, argv, c);
    // The request for a window is dropped in the machine's own config, and time stays virtual
    // instead of following the host.
    EXPECT_FALSE(m.config.window);
    EXPECT_FALSE(m.clock.host_time);
    EXPECT_EQ(m.rec.program, "prog");
    EXPECT_EQ(m.bios.mode, 0x03);
}
