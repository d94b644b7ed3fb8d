#include "pc/host.h"
#include "pc/keyboard.h"
#include "pc/pc.h"
#include "pc/script.h"
#include "test_util.h"

using namespace vpc_test;

namespace {

// Shots go to the current directory, so a test that checks for them must make its TempDir first.
pc::Machine& scripted(const std::string& script, uint32_t settle_us = 50000) {
    pc::Config c;
    c.script_text = script;
    c.script_settle_us = settle_us;
    c.shot_dir = ".";
    return fresh_machine(c);
}

// INT 16h function 1 looks without removing: the zero flag set means no key, and then word holds
// nothing of use.
bool peek(uint16_t& word) {
    pc::Regs r;
    r.ax = 0x0100;
    pc::int86(0x16, r);
    word = r.ax;
    return !r.zflag;
}

uint16_t read_key() {
    pc::Regs r;
    r.ax = 0x0000;
    pc::int86(0x16, r);
    return r.ax;
}

// What the library does before each key wait: read away what is waiting.
int discard_typeahead() {
    int n = 0;
    uint16_t w;
    while (peek(w)) {
        read_key();
        ++n;
    }
    return n;
}

// A polling key wait; the word, or nothing after `limit_us`.
std::optional<uint16_t> poll_for_key(uint64_t limit_us) {
    const uint64_t start = pc::micros();
    uint16_t w;
    // The loop can end without a key because peek itself takes virtual time.
    while (pc::micros() - start < limit_us)
        if (peek(w)) return read_key();
    return std::nullopt;
}

// -1 says that fn returned normally. The parameter is a plain function pointer, so the lambdas
// given to it cannot capture.
int exit_code_of(void (*fn)()) {
    try {
        fn();
    } catch (const pc::ProgramExit& e) {
        return e.code;
    }
    return -1;
}

} // namespace

TEST(Script, ParsesEveryCommand) {
    std::string error;
    auto ev = pc::parse_script("# comment\n"
                               "key alt+o\n"
                               "  key enter   # trailing comment\n"
                               "text Ab 1\n"
                               "altpad 130\n"
                               "typeahead f10\n"
                               "move 10 20\n"
                               "click 30 40 right\n"
                               "press\nrelease left\n"
                               "wait 250\n"
                               "shot menu\n"
                               "shot end.png\n"
                               "break\r\n"
                               "\n",
                               error);
    ASSERT_TRUE(ev) << error;
    using Op = pc::ScriptOp;
    // text Ab 1 makes four keys, one of them the space, and altpad one more, so seven keys come
    // before typeahead. click makes a press and a release; the press carries the position, so
    // there is no move event for it.
    const std::vector<Op> ops{Op::key,     Op::key,   Op::key,       Op::key,  Op::key,
                              Op::key,     Op::key,   Op::typeahead, Op::move, Op::press,
                              Op::release, Op::press, Op::release,   Op::wait, Op::shot,
                              Op::shot,    Op::brk};
    ASSERT_EQ(ev->size(), ops.size());
    for (size_t i = 0; i < ops.size(); ++i) EXPECT_EQ((*ev)[i].op, ops[i]) << i;
    EXPECT_EQ((*ev)[0].word, *pc::key_word_of("alt+o"));
    EXPECT_EQ((*ev)[1].word, 0x1C0D);
    EXPECT_EQ((*ev)[2].word & 0xFF, 'A');
    EXPECT_EQ((*ev)[3].word & 0xFF, 'b');
    EXPECT_EQ((*ev)[4].word & 0xFF, ' ');
    EXPECT_EQ((*ev)[5].word & 0xFF, '1');
    EXPECT_EQ((*ev)[6].word, 130); // Alt+keypad: scan code 0
    EXPECT_EQ((*ev)[7].word, 0x4400);
    EXPECT_EQ((*ev)[8].x, 10);
    EXPECT_EQ((*ev)[8].y, 20);
    EXPECT_EQ((*ev)[9].button, 1);
    EXPECT_TRUE((*ev)[9].has_pos);
    EXPECT_EQ((*ev)[10].button, 1);
    // The release of a click repeats its button, while a bare press further down means the left
    // one, 0.
    EXPECT_EQ((*ev)[11].button, 0);
    EXPECT_EQ((*ev)[13].ms, 250u);
    EXPECT_EQ((*ev)[14].name, "menu.png");
    EXPECT_EQ((*ev)[15].name, "end.png");
}

TEST(Script, RejectsBadLinesWithTheirNumber) {
    const struct {
        const char* text;
        const char* line;
    } cases[] = {
        {"key nosuchkey\n", "line 1"},    {"key alt+o\njump 3\n", "line 2"},
        {"altpad 256\n", "line 1"},       {"move 10\n", "line 1"},
        {"click 1 2 middle\n", "line 1"}, {"wait soon\n", "line 1"},
        {"shot ../x\n", "line 1"},        {"shot\n", "line 1"},
        {"\n\npress up\n", "line 3"},     {"key\n", "line 1"},
        {"move -1 5\n", "line 1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        std::string error;
        EXPECT_FALSE(pc::parse_script(c.text, error));
        EXPECT_NE(error.find(c.line), std::string::npos) << error;
    }
}

TEST(Script, DiscardBeforeAWaitDoesNotEatTheScriptedKey) {
    scripted("key a\nkey b\n");
    // Nothing is there yet: one peek is far short of the 50000 us of polling that the key needs.
    EXPECT_EQ(discard_typeahead(), 0);
    auto k = poll_for_key(1000000);
    ASSERT_TRUE(k);
    EXPECT_EQ(*k & 0xFF, 'a');
    EXPECT_EQ(discard_typeahead(), 0); // the next key is not there yet either
    EXPECT_EQ(read_key() & 0xFF, 'b');
}

TEST(Script, DiscardAfterALongPauseDoesNotEatTheScriptedKey) {
    scripted("key a\n");
    EXPECT_EQ(discard_typeahead(), 0);
    // This is 20 times the settle time, yet it must not release the key, since sleeping is not
    // polling.
    pc::sleep_us(1000000); // drawing and delays, no polls
    EXPECT_EQ(discard_typeahead(), 0);
    auto k = poll_for_key(1000000);
    ASSERT_TRUE(k);
    EXPECT_EQ(*k & 0xFF, 'a');
}

TEST(Script, KeyComesOnlyAfterTheProgramHasPolledForTheSettleTime) {
    scripted("key a\n", 50000);
    const uint64_t start = pc::micros();
    auto k = poll_for_key(1000000);
    ASSERT_TRUE(k);
    EXPECT_GE(pc::micros() - start, 50000u);
    EXPECT_LT(pc::micros() - start, 60000u);
}

// One step of a transition: it draws, then peeks for a key that would cut it
// short and, finding none, delays (`delay_us`, 0 none) or draws on.
bool transition_step(int step, uint64_t delay_us) {
    pc::pokeb(0xB800, static_cast<uint16_t>(2 * (step % 2000)), static_cast<uint8_t>(step));
    uint16_t w;
    if (peek(w)) return true;
    if (delay_us) pc::sleep_us(delay_us);
    return false;
}

// Scripted keys typed in a row come as a person types them: when the program
// waits for input with its screen at rest, never inside a transition that only
// peeks for a key between its steps (the key would cut the step short and be
// lost), whether its steps are delayed or follow one another at once.
TEST(Script, KeyWaitsUntilTheScreenIsAtRestInAWaitForInput) {
    const struct {
        const char* what;
        uint64_t delay_us;
        int steps;
    } cases[] = {
        {"a wipe of 200 rows of 20 ms", 20000, 200},
        {"a reveal of 13 frames of 200 ms", 200000, 13},
        {"a fade drawn at once in 3000 steps", 0, 3000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        scripted("key a\nshot done\n");
        for (int i = 0; i < c.steps; ++i) ASSERT_FALSE(transition_step(i, c.delay_us)) << i;
        const uint64_t drawn = pc::micros();
        auto k = poll_for_key(1000000);
        ASSERT_TRUE(k);
        EXPECT_EQ(*k & 0xFF, 'a');
        EXPECT_GE(pc::micros() - drawn, 50000u);
        EXPECT_LT(pc::micros() - drawn, 60000u);
    }
}

// A screenshot between two keys shows the screen the first key led to once
// it has come to rest, not one in the middle of its transition.
TEST(Script, ShotAfterAKeyShowsTheScreenAtRest) {
    TempDir dir;
    pc::Machine& m = scripted("key a\nshot after\nkey b\n");
    ASSERT_EQ(read_key() & 0xFF, 'a');
    for (int i = 0; i < 100; ++i) ASSERT_FALSE(transition_step(i, 20000)) << i;
    const uint64_t drawn_serial = m.vga.mem_serial;
    auto k = poll_for_key(1000000);
    ASSERT_TRUE(k);
    EXPECT_EQ(*k & 0xFF, 'b');
    ASSERT_EQ(m.rec.screenshots.size(), 1u);
    EXPECT_EQ(m.vga.mem_serial, drawn_serial);
    EXPECT_TRUE(exists(dir.file("after.png")));
}

// With the default settle time a key waits out the short holds a program
// makes on a still screen (a pressed button shown for a moment, a
// background before its dialog), which a key would cut short; and it comes
// to a wait with a blinking cursor.
TEST(Script, DefaultSettleWaitsOutShortHoldsAndTakesABlinkingWait) {
    const struct {
        const char* what;
        uint64_t hold_us;  // a still screen polled for this long, then a new screen
        uint64_t blink_us; // then a wait whose cursor blinks at this period (0 none)
    } cases[] = {
        {"a pressed button held 200 ms", 200000, 0},
        {"a background held 1 s before its dialog", 1000000, 0},
        {"a field whose cursor blinks every 330 ms", 0, 330000},
        {"a field whose cursor blinks every 165 ms", 0, 165000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        scripted("key a\n", pc::Config{}.script_settle_us);
        pc::pokeb(0xB800, 0, 'h');
        EXPECT_FALSE(poll_for_key(c.hold_us));
        pc::pokeb(0xB800, 0, 'd'); // the dialog
        const uint64_t drawn = pc::micros();
        uint64_t blinked = drawn;
        bool on = false;
        uint16_t w;
        while (!peek(w) && pc::micros() - drawn < 20000000) {
            if (c.blink_us && pc::micros() - blinked >= c.blink_us) {
                on = !on;
                pc::pokeb(0xB800, 2, on ? '_' : ' ');
                blinked = pc::micros();
            }
        }
        ASSERT_TRUE(peek(w));
        EXPECT_EQ(read_key() & 0xFF, 'a');
        EXPECT_LT(pc::micros() - drawn, 3000000u);
    }
}

// A program that animates while it waits for a key (its screen never at
// rest) still gets the key, after a bounded wait.
TEST(Script, RestlessWaitForInputStillGetsTheKey) {
    scripted("key a\n");
    const uint64_t start = pc::micros();
    bool got = false;
    for (int i = 0; i < 100000 && !got; ++i) got = transition_step(i, 0);
    ASSERT_TRUE(got);
    EXPECT_EQ(read_key() & 0xFF, 'a');
    EXPECT_LE(pc::micros() - start, 11000000u);
}

TEST(Script, TypeaheadIsInTheBufferBeforeTheProgramWaits) {
    scripted("typeahead x\nkey y\n");
    uint16_t w = 0;
    ASSERT_TRUE(peek(w));
    EXPECT_EQ(w & 0xFF, 'x');
    EXPECT_EQ(discard_typeahead(), 1);
    EXPECT_EQ(read_key() & 0xFF, 'y');
}

TEST(Script, WaitHoldsTheNextEventBack) {
    scripted("key a\nwait 2000\nkey b\n");
    EXPECT_EQ(read_key() & 0xFF, 'a');
    const uint64_t t = pc::micros();
    EXPECT_FALSE(poll_for_key(1000000)); // a second of polling: not yet
    EXPECT_EQ(read_key() & 0xFF, 'b');   // a blocking read waits the rest
    EXPECT_GE(pc::micros() - t, 2000000u);
}

TEST(Script, EndOfScriptEndsTheRunWithAFinalScreenshot) {
    TempDir dir;
    scripted("key a\nshot first\n");
    EXPECT_EQ(read_key() & 0xFF, 'a');
    EXPECT_EQ(exit_code_of([] { read_key(); }), pc::kScriptEndExit);
    EXPECT_TRUE(exists(dir.file("first.png")));
    EXPECT_TRUE(exists(dir.file("final.png")));
    EXPECT_EQ(pc::machine().rec.exits, std::vector<int>{pc::kScriptEndExit});
    // first.png, and the final one that the end of the script adds.
    EXPECT_EQ(pc::machine().rec.screenshots.size(), 2u);
}

TEST(Script, PollingAfterTheScriptEndsTheRunToo) {
    scripted("", 1000);
    // A result of -1 would mean that three seconds of polling passed with the run still alive.
    EXPECT_EQ(exit_code_of([] { (void)poll_for_key(3000000); }), pc::kScriptEndExit);
}

TEST(Script, ShortDelaysAfterTheScriptRunOutBeforeTheRunEnds) {
    // A key-skippable delay polls the keyboard; with the script used up it
    // must still run out so the program can draw its next screen.
    pc::Machine& m = scripted("", 1000);
    const uint64_t t = pc::micros();
    EXPECT_FALSE(poll_for_key(500000));
    EXPECT_GE(pc::micros() - t, 500000u);
    EXPECT_TRUE(m.rec.exits.empty());
    // A wait that goes on past the end window ends the run, within it.
    EXPECT_EQ(exit_code_of([] { (void)poll_for_key(10000000); }), pc::kScriptEndExit);
    // Counted from t, so it includes the first 500000 us; the last 100000 are slack.
    EXPECT_LT(pc::micros() - t, 500000u + m.config.script_end_us + 100000u);
}

TEST(Script, MouseEventsReachTheDriver) {
    pc::Machine& m = scripted("click 100 50\n");
    pc::Regs r;
    r.ax = 0x0012; // 640x480: driver coordinates are pixels
    pc::int86(0x10, r);
    r.ax = 0x0000;
    pc::int86(0x33, r); // reset
    const uint64_t start = pc::micros();
    // Polling the mouse alone must bring the click, as no key call is made here. The time limit
    // keeps a lost click from hanging the test.
    while (m.mouse.press_count[0] == 0 && pc::micros() - start < 1000000) {
        r.ax = 0x0003;
        pc::int86(0x33, r);
    }
    EXPECT_EQ(m.mouse.press_count[0], 1);
    EXPECT_EQ(r.cx, 100);
    EXPECT_EQ(r.dx, 50);
}

// A key typed while a button is held stays in the buffer while the program
// waits for the release, which still comes.
TEST(Script, MouseEventsComeWithKeysWaitingInTheBuffer) {
    pc::Machine& m = scripted("press left\nkey a\nmove 30 40\nrelease left\nkey b\n");
    pc::Regs r;
    r.ax = 0x0012;
    pc::int86(0x10, r);
    r.ax = 0x0000;
    pc::int86(0x33, r);
    auto buttons = [&] {
        r.ax = 0x0003;
        pc::int86(0x33, r);
        return r.bx;
    };
    // The three loops share this start, so their limits of 1, 2 and 3 s are points on one time
    // line, not separate allowances.
    const uint64_t start = pc::micros();
    while ((buttons() & 1) == 0 && pc::micros() - start < 1000000) {
    }
    ASSERT_EQ(r.bx & 1, 1);
    uint16_t w = 0;
    while (!peek(w) && pc::micros() - start < 2000000) (void)buttons();
    // peek leaves the key where it is, so a is still in the buffer during the release loop below
    // and comes out first at the end.
    ASSERT_TRUE(peek(w));
    while ((buttons() & 1) != 0 && pc::micros() - start < 3000000) {
    }
    EXPECT_EQ(r.bx & 1, 0);
    EXPECT_EQ(r.cx, 30);
    EXPECT_EQ(r.dx, 40);
    EXPECT_EQ(m.mouse.press_count[0], 1);
    EXPECT_EQ(read_key() & 0xFF, 'a');
    EXPECT_EQ(read_key() & 0xFF, 'b');
}

TEST(Script, BreakSetsTheDosBreak) {
    pc::Machine& m = scripted("break\n");
    // The break reaches a blocking read as the word 0000h; the flag beside it marks the break.
    EXPECT_EQ(read_key(), 0x0000);
    EXPECT_TRUE(m.kbd.break_pending);
}
