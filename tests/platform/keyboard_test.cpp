#include <gtest/gtest.h>

#include <string>

#include "pc/host.h"
#include "pc/machine.h"
#include "pc/pc.h"

namespace {

pc::Machine& fresh() {
    pc::Config c;
    // Makes pc::exit throw instead of ending the whole test runner.
    c.exit_throws = true;
    return pc::boot(c);
}

using pc::mod_alt;
using pc::mod_ctrl;
using pc::mod_none;
using pc::mod_shift;

TEST(KeyTable, BiosWordsOfARepresentativeUsKeyboard) {
    struct Case {
        uint8_t scan, mods;
        uint16_t word;
    };
    // The high byte is normally the scan code and the low byte the character: 1Eh gives 1E61h for
    // "a", 1E41h with Shift and 1E01h with Ctrl. Keys without a character have a low byte of 0,
    // and some combinations get a code of their own, such as Alt-F1, which is 6800h and not 3B00h.
    const Case cases[] = {
        {0x1E, mod_none, 0x1E61},  {0x1E, mod_shift, 0x1E41}, {0x1E, mod_ctrl, 0x1E01},
        {0x1E, mod_alt, 0x1E00},   {0x2C, mod_ctrl, 0x2C1A},  {0x18, mod_alt, 0x1800},
        {0x02, mod_none, 0x0231},  {0x02, mod_shift, 0x0221}, {0x03, mod_shift, 0x0340},
        {0x02, mod_alt, 0x7800},   {0x0B, mod_alt, 0x8100},   {0x0C, mod_alt, 0x8200},
        {0x0D, mod_alt, 0x8300},   {0x1C, mod_none, 0x1C0D},  {0x01, mod_none, 0x011B},
        {0x0E, mod_none, 0x0E08},  {0x0F, mod_none, 0x0F09},  {0x0F, mod_shift, 0x0F00},
        {0x39, mod_none, 0x3920},  {0x3B, mod_none, 0x3B00},  {0x44, mod_none, 0x4400},
        {0x3B, mod_shift, 0x5400}, {0x44, mod_shift, 0x5D00}, {0x3B, mod_ctrl, 0x5E00},
        {0x44, mod_ctrl, 0x6700},  {0x3B, mod_alt, 0x6800},   {0x44, mod_alt, 0x7100},
        {0x57, mod_none, 0x8500},  {0x58, mod_none, 0x8600},  {0x47, mod_none, 0x4700},
        {0x48, mod_none, 0x4800},  {0x49, mod_none, 0x4900},  {0x4B, mod_none, 0x4B00},
        {0x4D, mod_none, 0x4D00},  {0x4F, mod_none, 0x4F00},  {0x50, mod_none, 0x5000},
        {0x51, mod_none, 0x5100},  {0x52, mod_none, 0x5200},  {0x53, mod_none, 0x5300},
        {0x4B, mod_ctrl, 0x7300},  {0x4D, mod_ctrl, 0x7400},  {0x47, mod_ctrl, 0x7700},
        {0x4F, mod_ctrl, 0x7500},  {0x49, mod_ctrl, 0x8400},  {0x51, mod_ctrl, 0x7600},
        {0x4B, mod_shift, 0x4B34}, {0x37, mod_ctrl, 0x7200},  {0x35, mod_shift, 0x353F},
        {0x28, mod_shift, 0x2822}, {0x1A, mod_ctrl, 0x1A1B},
    };
    for (const Case& c : cases) {
        const auto w = pc::bios_key_word(c.scan, c.mods);
        // ASSERT stops before an empty result is dereferenced. The casts to int make the codes
        // print as numbers, as uint8_t would print as a character.
        ASSERT_TRUE(w.has_value()) << std::hex << int(c.scan) << "/" << int(c.mods);
        EXPECT_EQ(*w, c.word) << std::hex << int(c.scan) << "/" << int(c.mods);
    }
}

// A dropped key gives an empty optional, not the word 0, because 0 is a real entry: the one for
// Ctrl-Break.
TEST(KeyTable, KeysTheBiosDrops) {
    EXPECT_FALSE(pc::bios_key_word(0x1D, mod_none)); // Ctrl alone
    EXPECT_FALSE(pc::bios_key_word(0x2A, mod_none)); // Shift alone
    EXPECT_FALSE(pc::bios_key_word(0x02, mod_ctrl)); // Ctrl-1
    EXPECT_FALSE(pc::bios_key_word(0x4B, mod_alt));  // Alt + keypad is number entry
    EXPECT_FALSE(pc::bios_key_word(0xFF, mod_none));
}

TEST(KeyNames, ScriptKeyTexts) {
    struct Case {
        const char* text;
        uint16_t word;
    };
    const Case cases[] = {
        {"a", 0x1E61},
        {"A", 0x1E41},
        {"alt+o", 0x1800},
        {"ALT+O", 0x1800},
        {"shift+tab", 0x0F00},
        {"ctrl+left", 0x7300},
        {"F10", 0x4400},
        {"shift+f1", 0x5400},
        {"alt+f10", 0x7100},
        {"enter", 0x1C0D},
        {"esc", 0x011B},
        {"!", 0x0221},
        {"?", 0x353F},
        {"space", 0x3920},
        {" ", 0x3920},
        {"alt+1", 0x7800},
        {"alt+minus", 0x8200},
        {"alt+=", 0x8300},
        {"ctrl+pgup", 0x8400},
        {"ctrl+end", 0x7500},
        {"ctrl+break", 0x0000},
        {"del", 0x5300},
        {"kp8", 0x4800},
        {"ctrl+c", 0x2E03},
        {"backspace", 0x0E08},
        {"f12", 0x8600},
        {"+", 0x0D2B},
        {"kp+", 0x4E2B},
        // The keypad's middle key with Num Lock off, as the enhanced keyboard's BIOS stores it.
        {"kp5", 0x4C00},
        {"center", 0x4C00},
        {"shift+kp5", 0x4C35},
    };
    for (const Case& c : cases) {
        const auto w = pc::key_word_of(c.text);
        ASSERT_TRUE(w.has_value()) << c.text;
        EXPECT_EQ(*w, c.word) << c.text;
    }
    for (const char* bad : {"", "nosuchkey", "alt+", "ctrl+nothing", "f13"})
        EXPECT_FALSE(pc::key_word_of(bad)) << bad;
    EXPECT_EQ(pc::scancode_of("Left"), 0x4B);
    EXPECT_EQ(pc::scancode_of("Z"), 0x2C);
}

TEST(KeyBuffer, HoldsFifteenWordsInOrder) {
    pc::Machine& m = fresh();
    for (uint16_t i = 0; i < 15; ++i) EXPECT_TRUE(pc::kbd_push(m, 0x1E00 + i)) << i;
    // A push into a full buffer is refused and changes nothing, which the loop below confirms by
    // reading back the first fifteen words.
    EXPECT_FALSE(pc::kbd_push(m, 0x2222));
    for (uint16_t i = 0; i < 15; ++i) {
        pc::Regs r;
        // Function 01h shows the next word and leaves it; function 00h, below, takes it out. Both
        // must return the same word.
        r.ax = 0x0100;
        pc::int86(0x16, r);
        EXPECT_FALSE(r.zflag);
        EXPECT_EQ(r.ax, 0x1E00 + i);
        r.ax = 0x0000;
        pc::int86(0x16, r);
        EXPECT_EQ(r.ax, 0x1E00 + i);
    }
    EXPECT_TRUE(pc::kbd_empty(m));
    // The ring wraps around.
    for (int round = 0; round < 40; ++round) {
        EXPECT_TRUE(pc::kbd_push(m, static_cast<uint16_t>(round)));
        EXPECT_EQ(pc::kbd_pop(m), round);
    }
}

TEST(KeyBuffer, PeekOnEmptyBufferSetsZeroFlagAndCountsTheWait) {
    pc::Machine& m = fresh();
    const uint64_t t0 = pc::clock_now_us(m);
    pc::Regs r;
    for (int i = 0; i < 3; ++i) {
        r.ax = 0x0100;
        pc::int86(0x16, r);
        EXPECT_TRUE(r.zflag);
    }
    EXPECT_EQ(m.kbd.empty_polls, 3u);
    // The start of the wait is the time of the first empty poll, taken before that poll's own cost
    // is added; later polls do not move it.
    EXPECT_EQ(m.kbd.waiting_since_us, t0);
    EXPECT_GT(pc::clock_now_us(m), t0); // polling costs machine time
    pc::kbd_push(m, 0x3920);
    // Function 11h is the peek for extended keyboards and sees the same buffer.
    r.ax = 0x1100;
    pc::int86(0x16, r);
    EXPECT_FALSE(r.zflag);
    EXPECT_EQ(r.ax, 0x3920);
    // Finding a key ends the wait and clears the count.
    EXPECT_EQ(m.kbd.empty_polls, 0u);
    EXPECT_FALSE(pc::kbd_empty(m)); // peek leaves the key
}

TEST(KeyBuffer, PushServiceAndSpecialEntries) {
    pc::Machine& m = fresh();
    pc::Regs r;
    // Function 05h pushes the word in CX and answers in AL: 0 when stored, 1 when the buffer is
    // full.
    r.ax = 0x0500;
    r.cx = 0x2C7A;
    pc::int86(0x16, r);
    EXPECT_EQ(r.al(), 0);
    pc::kbd_alt_keypad(m, 65);
    pc::kbd_ctrl_break(m);
    // Ctrl-Break sets this flag and also queues the word 0 behind the waiting keys, so the reads
    // below return the three entries in order.
    EXPECT_TRUE(m.kbd.break_pending);
    r.ax = 0x1000;
    pc::int86(0x16, r);
    EXPECT_EQ(r.ax, 0x2C7A);
    r.ax = 0x0000;
    pc::int86(0x16, r);
    EXPECT_EQ(r.ax, 0x0041); // scan code 0: keypad entry
    r.ax = 0x0000;
    pc::int86(0x16, r);
    EXPECT_EQ(r.ax, 0x0000); // Ctrl-Break
    for (int i = 0; i < 15; ++i) pc::kbd_push(m, 1);
    // AX is loaded again because each service overwrites it; CX still holds the word to push.
    r.ax = 0x0500;
    pc::int86(0x16, r);
    EXPECT_EQ(r.al(), 1); // full
}

TEST(KeyBuffer, ShiftFlagsAndBufferPointersInTheDataArea) {
    pc::Machine& m = fresh();
    // Written straight into the shift flags at 0040:0017, so the service has to read memory rather
    // than a private copy.
    pc::pokeb(0x40, 0x17, 0x0A);
    pc::Regs r;
    r.ax = 0x0200;
    pc::int86(0x16, r);
    EXPECT_EQ(r.al(), 0x0A);
    pc::kbd_push(m, 0x1C0D);
    // The head at 1Ah and the tail at 1Ch hold offsets in segment 40h. The first word goes to 1Eh
    // and moves the tail on by two bytes, to 20h.
    EXPECT_EQ(pc::peekw(0x40, 0x1A), 0x1E);
    EXPECT_EQ(pc::peekw(0x40, 0x1C), 0x20);
    EXPECT_EQ(pc::peekw(0x40, 0x1E), 0x1C0D);
    // Emptying the buffer the way programs do: head = tail.
    pc::pokew(0x40, 0x1A, pc::peekw(0x40, 0x1C));
    // Works only if the pointers in memory are what decides whether the buffer is empty.
    EXPECT_TRUE(pc::kbd_empty(m));
}

} // namespace

namespace {

// A host whose person types a key after a few polls of a waiting read.
struct TypingHost : pc::Host {
    // Counted apart so that a test can tell waiting reads from status polls.
    int blocking_polls = 0, status_polls = 0;
    int type_after = 3;
    uint16_t word = 0x1C0D;
    void input_poll(pc::Machine& m, bool blocking) override {
        if (!blocking) {
            ++status_polls;
            return;
        }
        // The equality types the key exactly once, on poll number type_after; later polls add
        // nothing.
        if (++blocking_polls == type_after) pc::kbd_push(m, word);
    }
    void frame_ready(pc::Machine&) override {}
    // Does nothing, so a simulated wait costs no real time here.
    void wait_us(pc::Machine&, uint64_t) override {}
    void tone(pc::Machine&, uint32_t) override {}
    void at_exit(pc::Machine&, int) override {}
};

TEST(KeyBuffer, ReadWaitsThroughTheHostWhileTimePasses) {
    pc::Machine& m = fresh();
    auto host = std::make_unique<TypingHost>();
    // Taken before the move. The pointer changes owner but the object stays where it is, so the
    // reference holds while the machine keeps this host.
    TypingHost& h = *host;
    m.host = std::move(host);
    const uint64_t t0 = pc::clock_now_us(m);
    pc::Regs r;
    r.ax = 0x0000;
    pc::int86(0x16, r);
    EXPECT_EQ(r.ax, 0x1C0D);
    EXPECT_EQ(h.blocking_polls, 3);
    // Three polls but two wait steps: the first two polls find no key and each adds a step, and
    // the third brings the key that ends the read.
    EXPECT_EQ(pc::clock_now_us(m) - t0, 2 * pc::kKbdWaitStepUs);
    EXPECT_EQ(m.kbd.empty_polls, 0u);
    // A key already waiting is read without asking the host.
    pc::kbd_push(m, 0x011B);
    r.ax = 0x1000;
    pc::int86(0x16, r);
    EXPECT_EQ(r.ax, 0x011B);
    // Still three, so a read with a key waiting did not poll.
    EXPECT_EQ(h.blocking_polls, 3);
    // Status polls ask the host without blocking.
    r.ax = 0x0100;
    pc::int86(0x16, r);
    EXPECT_EQ(h.status_polls, 1);
}

} // namespace
