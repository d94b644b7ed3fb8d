/*
 * Checks the emulated PC's clock: virtual microseconds, the 18.2 Hz tick count derived from them,
 * and the ways a program reads time. Most tests boot a machine, move time by hand with
 * clock_advance() and compare exact tick counts, which works because virtual time does not follow
 * the real clock. The last test switches to host time, where waiting is passed to a pc::Host
 * object.
 */
#include <gtest/gtest.h>

#include "pc/host.h"
#include "pc/machine.h"
#include "pc/pc.h"

namespace {

pc::Machine& fresh() {
    pc::Config c;
    c.exit_throws = true;
    return pc::boot(c);
}

TEST(Clock, VirtualTimeMovesOnlyByWaitsAndPolls) {
    pc::Machine& m = fresh();
    const uint64_t t0 = pc::clock_now_us(m);
    // Asking for the time does not move it, so two readings in a row are equal.
    EXPECT_EQ(pc::clock_now_us(m), t0);
    pc::clock_advance(m, 1500);
    EXPECT_EQ(pc::clock_now_us(m), t0 + 1500);
    pc::clock_poll(m, 7);
    EXPECT_EQ(pc::clock_now_us(m), t0 + 1507);
}

TEST(Clock, TicksRunAtTheBiosRate) {
    struct Case {
        uint64_t us;
        uint32_t ticks;
    };
    // One tick lasts 65536 / 1193180 s = 54925.4 us.
    for (const Case c : {Case{0, 0}, Case{54925, 0}, Case{54926, 1}, Case{1000000, 18},
                         Case{5000000, 91}, Case{10000000, 182}, Case{3600000000ull, 65543}})
        EXPECT_EQ(pc::clock_ticks_at(c.us), c.ticks) << c.us;
}

TEST(Clock, OneSecondOfWaitingGives18Or19Ticks) {
    pc::Machine& m = fresh();
    for (int second = 0; second < 30; ++second) {
        const uint32_t before = pc::clock_ticks(m);
        pc::clock_advance(m, 1000000);
        const uint32_t n = pc::clock_ticks(m) - before;
        // The fraction of 0.2 ticks carries over between seconds, so about one second in five has
        // 19.
        EXPECT_TRUE(n == 18 || n == 19) << "second " << second << ": " << n;
    }
}

TEST(Clock, ProgramTicksCountFromTheProgramStart) {
    pc::Machine& m = fresh();
    pc::clock_advance(m, 3000000); // time before the program starts
    pc::clock_mark_program_start(m);
    EXPECT_EQ(pc::clock_program_ticks(m), 0);
    EXPECT_EQ(pc::clock(), 0);
    pc::sleep_us(10000000);
    EXPECT_EQ(pc::clock_program_ticks(m), 182);
    EXPECT_EQ(pc::clock(), 182);
}

TEST(Clock, TickCountInTheDataAreaIsLive) {
    pc::Machine& m = fresh();
    pc::clock_advance(m, 10000000);
    const uint16_t lo = pc::peekw(0x40, 0x6C);
    const uint16_t hi = pc::peekw(0x40, 0x6E);
    // The count is 32 bits wide, low word at 6Ch and high word at 6Eh.
    EXPECT_EQ((hi << 16 | lo), 182);
    // A program polling the low byte sees it change: each read costs machine time.
    const uint8_t first = pc::peekb(0x40, 0x6C);
    // The limit turns a clock that stands still into a failed check instead of an endless loop.
    int reads = 0;
    while (pc::peekb(0x40, 0x6C) == first && reads < 1000000) ++reads;
    EXPECT_LT(reads, 1000000);
}

TEST(Clock, Int1aReportsTicksAndMidnightOnce) {
    pc::Machine& m = fresh();
    pc::clock_advance(m, 10000000);
    pc::Regs r;
    r.ax = 0x0000;
    pc::int86(0x1A, r);
    EXPECT_EQ(r.cx, 0);
    EXPECT_EQ(r.dx, 182);
    EXPECT_EQ(r.al(), 0);
    // Set the count just before midnight and let it roll over.
    r.ax = 0x0100;
    r.cx = 0x0018;
    r.dx = 0x00AF; // 1800AFh: the last tick of the day
    pc::int86(0x1A, r);
    // This is 3.6 ticks. Three of them pass here: the first wraps the count to 0 and two more
    // bring it to 2.
    pc::clock_advance(m, 200000);
    r.ax = 0x0000;
    pc::int86(0x1A, r);
    EXPECT_EQ(r.al(), 1);
    EXPECT_EQ((r.cx << 16 | r.dx), 2);
    r.ax = 0x0000;
    pc::int86(0x1A, r);
    // Reading the count cleared the midnight flag, so the second call reports 0.
    EXPECT_EQ(r.al(), 0);
}

TEST(Clock, RtcTimeAndDateAreBcd) {
    fresh();
    const pc::DateTime t = pc::now();
    // Puts one decimal digit in each half of the byte: 59 becomes 59h.
    auto bcd = [](int v) { return ((v / 10) % 10) << 4 | (v % 10); };
    pc::Regs r;
    r.ax = 0x0200;
    pc::int86(0x1A, r);
    EXPECT_FALSE(r.cflag);
    EXPECT_EQ(r.ch(), bcd(t.hour));
    EXPECT_EQ(r.cl(), bcd(t.minute));
    r.ax = 0x0400;
    pc::int86(0x1A, r);
    EXPECT_EQ(r.ch(), bcd(t.year / 100));
    EXPECT_EQ(r.cl(), bcd(t.year % 100));
    EXPECT_EQ(r.dh(), bcd(t.month));
    EXPECT_EQ(r.dl(), bcd(t.day));
}

} // namespace

namespace {

// Adds up the waits it is asked for without sleeping, so the test can see what reached the host.
struct SleepHost : pc::Host {
    uint64_t slept = 0;
    void input_poll(pc::Machine&, bool) override {}
    void frame_ready(pc::Machine&) override {}
    void wait_us(pc::Machine&, uint64_t us) override { slept += us; }
    void tone(pc::Machine&, uint32_t) override {}
    void at_exit(pc::Machine&, int) override {}
};

TEST(Clock, HostTimeWaitsThroughTheHostAndNeverRunsBackwards) {
    pc::Machine& m = fresh();
    m.clock.host_time = true;
    pc::clock_start(m);
    auto host = std::make_unique<SleepHost>();
    // Ownership moves to the machine on the next line; this reference stays usable while the
    // machine keeps the host.
    SleepHost& h = *host;
    m.host = std::move(host);
    const uint64_t a = pc::clock_now_us(m);
    pc::clock_advance(m, 2500);
    EXPECT_EQ(h.slept, 2500u);
    EXPECT_EQ(m.clock.virt_us, 0u); // virtual time is not used
    const uint64_t b = pc::clock_now_us(m);
    EXPECT_GE(b, a);
    EXPECT_LT(pc::clock_program_ticks(m), 18); // well under a second since the start
}

} // namespace
