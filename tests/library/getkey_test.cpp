// Key reading, the key hook, the timed waits and the delays.
#include <vector>

#include "delay.h"
#include "libbase_fixture.h"
#include "timecalc.h"

namespace {

// Pushes BIOS key words into the emulated keyboard and checks what the reading, waiting and delay
// calls return, which keys pass through the get_key_extend hook, and how much time goes by on the
// machine clock. SetUp boots a machine and installs record_hook, which notes each code here in
// order and hands it back unchanged. Reading, discarding and timing all share the one keyboard
// buffer, so many tests end by asking whether a key is still waiting.
std::vector<int> g_hooked;
int record_hook(int code) {
    g_hooked.push_back(code);
    return code;
}

class KeyTest : public ::testing::Test {
  protected:
    void SetUp() override {
        boot_machine();
        g_hooked.clear();
        // Set after the boot; SingleStepWaitsForAKeyPress boots again and sets it again too.
        get_key_extend = record_hook;
    }
};

struct KeyCase {
    // The scan code is the high byte, the character the low byte.
    uint16_t word;
    int code;
    bool hooked;
};

TEST_F(KeyTest, TranslatesBiosWordsAndPassesTheHookExceptAltKeypad) {
    // A character byte with a scan code is the key itself, so 0x10E1 gives 0xE1. With a character
    // byte of 0 the scan code is looked up in the table. A character without a scan code comes
    // from Alt and the keypad: it gets 256 added (65 gives 321) and skips the hook.
    const KeyCase cases[] = {
        {0x0000, 224, true},                // Ctrl-Break: both bytes 0
        {key_word("alt+a"), 193, true},     // Alt-A
        {key_word("alt+z"), 218, true},     //
        {key_word("f1"), 128, true},        //
        {key_word("shift+f10"), 147, true}, //
        {key_word("alt+f10"), 167, true},   //
        {key_word("ctrl+left"), 234, true}, //
        {key_word("shift+tab"), 219, true}, //
        {key_word("alt+0"), 176, true},     //
        {key_word("alt+9"), 185, true},     //
        {0x8400, 238, true},                // Ctrl-PgUp, scan 132
        {0x8500, 0, true},                  // scan code past the table
        {0xFF00, 0, true},                  //
        {0x4500, 0, true},                  // unmapped scan code in the table
        {key_word("enter"), 13, true},      //
        {key_word("q"), 'q', true},         //
        {0x10E1, 0xE1, true},               // high character byte with a scan code
        {0x0041, 321, false},               // Alt+keypad 65
        {0x00FF, 511, false},               // Alt+keypad 255
    };
    for (const KeyCase& c : cases) {
        g_hooked.clear();
        push_keys({c.word});
        EXPECT_EQ(get_key(), c.code) << std::hex << c.word;
        EXPECT_EQ(g_hooked.size(), c.hooked ? 1u : 0u) << std::hex << c.word;
        if (c.hooked && !g_hooked.empty()) {
            EXPECT_EQ(g_hooked[0], c.code);
        }
    }
}

// Every scan code 0..132 against the keyboard's layout, through the named codes:
// anything not listed here must map to 0.
TEST_F(KeyTest, WholeScanTableMatchesTheNamedKeyCodes) {
    // Starts as all zeros, so a scan code that no line below fills in is expected to give 0.
    int expect[133] = {};
    expect[0] = KEY_CTRL_BREAK;
    expect[15] = KEY_SHIFT_TAB;
    // Scan codes follow the keyboard rows while key codes follow the alphabet: Q has scan code 16
    // and becomes KEY_ALT_A + 16 = 209.
    const std::pair<unsigned, const char*> letter_rows[] = {
        {16, "QWERTYUIOP"}, {30, "ASDFGHJKL"}, {44, "ZXCVBNM"}};
    for (auto [first, letters] : letter_rows)
        for (unsigned i = 0; letters[i] != 0; ++i)
            expect[first + i] = KEY_ALT_A + (letters[i] - 'A');
    for (int i = 0; i < 10; ++i) {
        expect[59 + i] = KEY_F1 + i;
        expect[84 + i] = KEY_SHIFT_F1 + i;
        expect[94 + i] = KEY_CTRL_F1 + i;
        expect[104 + i] = KEY_ALT_F1 + i;
    }
    // On the keyboard the digits run 1 to 9 and then 0, so 0 has the last scan code, 129, although
    // its key code comes first.
    for (int d = 1; d <= 9; ++d) expect[119 + d] = KEY_ALT_0 + d;
    expect[129] = KEY_ALT_0;
    const std::pair<unsigned, int> singles[] = {
        {71, KEY_HOME},        {72, KEY_UP},          {73, KEY_PGUP},        {75, KEY_LEFT},
        {77, KEY_RIGHT},       {79, KEY_END},         {80, KEY_DOWN},        {81, KEY_PGDN},
        {82, KEY_INS},         {83, KEY_DEL},         {114, KEY_CTRL_PRTSC}, {115, KEY_CTRL_LEFT},
        {116, KEY_CTRL_RIGHT}, {117, KEY_CTRL_END},   {118, KEY_CTRL_PGDN},  {119, KEY_CTRL_HOME},
        {130, KEY_ALT_MINUS},  {131, KEY_ALT_EQUALS}, {132, KEY_CTRL_PGUP},
    };
    for (auto [scan, code] : singles) expect[scan] = code;
    for (unsigned scan = 0; scan < 133; ++scan)
        EXPECT_EQ(scan_to_key(scan), expect[scan]) << "scan " << scan;
    // 133 is the first value past the table, and such numbers must give 0 rather than read beyond
    // it.
    for (unsigned scan : {133u, 255u, 1000u}) EXPECT_EQ(scan_to_key(scan), 0) << scan;
}

// The named codes hold the values the programs' tables were written with.
TEST_F(KeyTest, NamedCodesHaveTheirValues) {
    // The scan table test uses these names for its expected values, so a changed constant would
    // pass there. Here the numbers themselves are pinned.
    const std::pair<int, int> cases[] = {
        {KEY_F1, 128},          {KEY_F10, 137},       {KEY_SHIFT_F1, 138},  {KEY_SHIFT_F10, 147},
        {KEY_CTRL_F1, 148},     {KEY_CTRL_F10, 157},  {KEY_ALT_F1, 158},    {KEY_ALT_F5, 162},
        {KEY_ALT_F10, 167},     {KEY_ALT_0, 176},     {KEY_ALT_9, 185},     {KEY_ALT_A, 193},
        {KEY_ALT_M, 128 + 'M'}, {KEY_ALT_Z, 218},     {KEY_CTRL_HOME, 232}, {KEY_CTRL_END, 233},
        {KEY_CTRL_PGUP, 238},   {KEY_CTRL_PGDN, 239}, {KEY_ALT_MINUS, 220}, {KEY_ALT_EQUALS, 221},
        {KEY_CTRL_PRTSC, 225},  {KEY_BACKSPACE, 8},
    };
    for (auto [name, value] : cases) EXPECT_EQ(name, value) << value;
}

TEST_F(KeyTest, HookResultIsTheKey) {
    // Callers get what the hook returns, not the key that was read.
    get_key_extend = [](int code) { return code == 'x' ? 'y' : code; };
    push_keys({key_word("x")});
    EXPECT_EQ(get_key(), 'y');
}

TEST_F(KeyTest, ChkKeyRemovesNothingAndNoKeyDiscardsThroughTheHook) {
    EXPECT_EQ(chk_key(), 0);
    push_keys({key_word("a"), key_word("f1"), 0x0041});
    EXPECT_EQ(chk_key(), 1);
    EXPECT_EQ(chk_key(), 1);
    EXPECT_TRUE(g_hooked.empty());
    EXPECT_EQ(no_key(), 0);
    EXPECT_EQ(chk_key(), 0);
    // Three keys were discarded but two are recorded: the Alt+keypad key bypasses the hook here as
    // well.
    EXPECT_EQ(g_hooked, (std::vector<int>{'a', 128}));
}

TEST_F(KeyTest, ClearKbbufBypassesTheHook) {
    push_keys({key_word("a"), key_word("f1")});
    clear_kbbuf();
    EXPECT_EQ(chk_key(), 0);
    EXPECT_TRUE(g_hooked.empty());
}

TEST_F(KeyTest, WaitKeyZeroSecondsReturnsAtOnce) {
    const int32_t t0 = pc::clock();
    EXPECT_EQ(wait_key(0, 255), 255);
    EXPECT_LE(pc::clock() - t0, 1);
    push_keys({key_word("b")});
    // Even with no time to wait the keyboard is looked at once, and a waiting key wins over the
    // default value.
    EXPECT_EQ(wait_key(0, 255), 'b');
}

TEST_F(KeyTest, WaitKeyDeadlineInTicks) {
    // The clock makes 18.2 ticks a second and fractions are dropped: 1 second is 18 ticks, 5 are
    // 91. 2000 seconds give 36400, more than a signed 16-bit number holds.
    const std::pair<int, int32_t> cases[] = {{1, 18}, {5, 91}, {10, 182}, {2000, 36400}};
    for (auto [seconds, ticks] : cases) {
        const int32_t t0 = pc::clock();
        EXPECT_EQ(marked_time_end(seconds) - t0, ticks) << seconds;
    }
    const int32_t t0 = pc::clock();
    EXPECT_EQ(wait_key(5, 77), 77);
    const int32_t waited = pc::clock() - t0;
    EXPECT_GE(waited, 91);
    EXPECT_LE(waited, 92);
}

TEST_F(KeyTest, WaitKeyDoesNotDiscardWaitingKeys) {
    push_keys({key_word("c")});
    EXPECT_EQ(wait_key(3, 255), 'c');
}

TEST_F(KeyTest, NegativeTimeCountsFromTheMark) {
    pc::sleep_us(1'000'000); // a mark at clock 0 would read as no mark
    mark_time_now();
    pc::sleep_us(4'000'000);
    const int32_t t0 = pc::clock();
    // The three seconds are counted from the mark, which is already four seconds old, so the wait
    // is over at once.
    EXPECT_EQ(wait_key(-3, 42), 42);
    EXPECT_LE(pc::clock() - t0, 1);
    mark_time_now();
    // 3 * 18.2 = 54.6, cut to 54 ticks.
    EXPECT_EQ(marked_time_end(-3) - pc::clock(), 54);
    EXPECT_GE(marked_time_elapsed(), 0);
}

TEST_F(KeyTest, WaitKeyClicksDiscardsTypeAheadThroughTheHook) {
    push_keys({key_word("a"), key_word("b")});
    const int32_t t0 = pc::clock();
    // The time is in clock ticks. Unlike wait_key, this call first throws away what was typed
    // earlier, so the keys neither end the wait nor are returned.
    EXPECT_EQ(wait_key_clicks(10, 255), 255);
    EXPECT_GE(pc::clock() - t0, 10);
    EXPECT_EQ(g_hooked, (std::vector<int>{'a', 'b'}));
}

TEST_F(KeyTest, JdelayWithAKeyWaitingReturnsAtOnceAndConsumesIt) {
    push_keys({key_word("a")});
    const double t0 = now_ms();
    jdelay(400);
    EXPECT_LT(now_ms() - t0, 5.0);
    EXPECT_EQ(chk_key(), 0);
}

TEST_F(KeyTest, JdelayTimesOnTheMachineClock) {
    delay(5); // calibration done
    // Zero and negative times return without waiting.
    const std::pair<int, double> cases[] = {{400, 400.0}, {1, 1.0}, {0, 0.0}, {-50, 0.0}};
    for (auto [ms, expect] : cases) {
        const double t0 = now_ms();
        jdelay(ms);
        EXPECT_NEAR(now_ms() - t0, expect, 2.0) << ms;
    }
}

TEST_F(KeyTest, SingleStepWaitsForAKeyPress) {
    pc::Config c;
    // The key arrives only after three seconds, so a delay of 10 ms that lasts this long must have
    // been waiting for the key, not the time.
    c.script_text = "wait 3000\nkey x\n";
    boot_machine(c);
    get_key_extend = record_hook;
    global_single_step = 1;
    const double t0 = now_ms();
    jdelay(10);
    EXPECT_GE(now_ms() - t0, 3000.0);
    EXPECT_EQ(g_hooked, std::vector<int>{'x'});
}

TEST_F(KeyTest, FirstDelayOfARunReturnsAfterTheCalibration) {
    // Forgets the measured loop count, so the next delay has to calibrate again whatever ran
    // before.
    delay_cal_reset();
    const double t0 = now_ms();
    delay(5);
    const double first = now_ms() - t0;
    EXPECT_GT(delay_loops_per_ms_value(), 0u);
    const double t1 = now_ms();
    delay(5);
    // With the calibration done, the second call takes just its 5 ms.
    EXPECT_NEAR(now_ms() - t1, 5.0, 1.0);
    EXPECT_LT(first, 120.0); // the calibration: one or two ticks, nothing after
}

TEST_F(KeyTest, KeydelayCountsAcrossTheMinute) {
    // Tick count of 59.9 s into a minute.
    const auto ticks = static_cast<uint32_t>(59.9 * 1193180.0 / 65536.0);
    pc::Regs r;
    // Function 01h of the BIOS clock interrupt sets the tick count, high word in CX and low word
    // in DX. The value is 1090 ticks, so the 500 ms wait begins just before the minute and ends
    // after it.
    r.ax = 0x0100;
    r.cx = static_cast<uint16_t>(ticks >> 16);
    r.dx = static_cast<uint16_t>(ticks & 0xFFFF);
    pc::int86(0x1A, r);
    const double t0 = now_ms();
    keydelay(500);
    // The tolerance covers the clock's step of about 55 ms.
    EXPECT_NEAR(now_ms() - t0, 500.0, 70.0);
}

TEST_F(KeyTest, KeydelayIsCappedBelowOneMinute) {
    const double t0 = now_ms();
    keydelay(70000);
    // 70 seconds were asked for; the wait ends at about 60.
    const double waited = now_ms() - t0;
    EXPECT_GT(waited, 59990.0);
    EXPECT_LT(waited, 60100.0);
}

TEST_F(KeyTest, KeydelayEndsOnAKey) {
    push_keys({key_word("k")});
    const double t0 = now_ms();
    keydelay(5000);
    EXPECT_LT(now_ms() - t0, 5.0);
    EXPECT_EQ(g_hooked, std::vector<int>{'k'});
}

TEST_F(KeyTest, KeydelayByVariant) {
    // The picture row must stay last: the lines after the loop rely on that variant and its
    // machine still being in place.
    const std::pair<LibVariant, double> cases[] = {{LibVariant::pricing, 300.0},
                                                   {LibVariant::picture, 0.0}};
    for (auto [variant, waited] : cases) {
        // Each variant gets a fresh machine, so no key or clock state comes over from the other.
        boot_machine();
        lib_set_variant(variant);
        const double t0 = now_ms();
        keydelay(300);
        EXPECT_NEAR(now_ms() - t0, waited, 70.0) << static_cast<int>(variant);
    }
    // The picture build's call leaves a waiting key alone.
    push_keys({key_word("k")});
    keydelay(300);
    EXPECT_EQ(chk_key(), 1);
    EXPECT_TRUE(g_hooked.empty());
}

// The hidden keys of both programs' hooks: the quit sequence needs Alt-B
// Alt-Y Alt-E with nothing between; the switches set the delay flags.
TEST_F(KeyTest, SharedHiddenKeys) {
    const std::pair<std::vector<int>, bool> quits[] = {
        {{KEY_ALT_B, KEY_ALT_Y, KEY_ALT_E}, true},
        {{KEY_ALT_B, KEY_ALT_B, KEY_ALT_Y, KEY_ALT_E}, true},
        {{'x', KEY_ALT_B, KEY_ALT_Y, KEY_ALT_E}, true},
        {{KEY_ALT_Y, KEY_ALT_E}, false},
        {{KEY_ALT_B, 'x', KEY_ALT_Y, KEY_ALT_E}, false},
        {{KEY_ALT_B, KEY_ALT_Y, KEY_ALT_Y, KEY_ALT_E}, false},
        {{KEY_ALT_B, KEY_ALT_E}, false},
    };
    for (const auto& [keys, quits_now] : quits) {
        boot_machine();
        int last = 0;
        for (size_t i = 0; i + 1 < keys.size(); ++i) shared_hidden_keys(keys[i], last);
        if (quits_now) {
            EXPECT_EQ(exit_code_of([&] { shared_hidden_keys(keys.back(), last); }), 0);
            EXPECT_EQ(vmode_ask(), 0);
        } else {
            shared_hidden_keys(keys.back(), last);
        }
    }
    int last = 0;
    shared_hidden_keys(KEY_ALT_D, last);
    EXPECT_EQ(DELAY_SCALE_FACTOR, 0);
    shared_hidden_keys(KEY_ALT_N, last);
    EXPECT_EQ(DELAY_SCALE_FACTOR, 1);
    shared_hidden_keys(KEY_CTRL_LEFT, last);
    EXPECT_EQ(global_single_step, 1);
    shared_hidden_keys(KEY_CTRL_RIGHT, last);
    EXPECT_EQ(global_single_step, 0);
}

struct TimeCase {
    int total, a, b, expect;
};

// The rows fit total * 10 / (a * b): 100 with 4 and 5 gives 1000 / 20 = 50. A factor below 1
// counts as 1, a negative total gives 0, and a positive total gives at least 1, as with 1 spread
// over 100 * 100. The last two rows pass 65535, so the result needs more than 16 bits.
TEST(TimeCalc, SpreadsTheTotal) {
    const TimeCase cases[] = {
        {0, 4, 5, 0},       {1, 100, 100, 1},      {100, 0, 0, 1000},
        {100, 4, 5, 50},    {-10, 2, 2, 0},        {100, -3, 0, 1000},
        {100, 0, -1, 1000}, {30000, 1, 1, 300000}, {32767, 0, 0, 327670},
    };
    for (const TimeCase& c : cases)
        EXPECT_EQ(time_calc(c.total, c.a, c.b), c.expect) << c.total << " " << c.a << " " << c.b;
}

} // namespace
