// Input status timing on the virtual clock, retrace counting, and the 6845
// probes of each adapter configuration.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>

#include "pc/host.h"
#include "pc/machine.h"
#include "pc/pc.h"

namespace {

// The adapter decides which ports answer, so the probe tests pass their own and the timing tests
// keep colour VGA.
pc::Machine& fresh(uint8_t mode, pc::Adapter adapter = pc::Adapter::vga_colour) {
    pc::Config c;
    c.exit_throws = true;
    c.adapter = adapter;
    pc::Machine& m = pc::boot(c);
    pc::vga_program_mode(m.vga, mode);
    return m;
}

// Bit 3 is set during vertical retrace. Polling also moves the virtual clock, which is how the
// loops below come to an end.
bool vtrace() {
    return (pc::inp(0x3DA) & 0x08) != 0;
}
// Bit 0 is set whenever no picture is being drawn, in horizontal and vertical blanking alike.
bool blank() {
    return (pc::inp(0x3DA) & 0x01) != 0;
}

// The library's waits: to the start of a vertical retrace, and to its end.
void wait_vtrace() {
    // Leaves a retrace already under way first, so the wait ends at the start of the next one and
    // not in the middle of this one.
    while (vtrace()) {
    }
    while (!vtrace()) {
    }
}
void wait_vtrace_end() {
    // Finds a retrace before waiting for its end; a call made between retraces would otherwise
    // return at once.
    while (!vtrace()) {
    }
    while (vtrace()) {
    }
}

// Counts finished frames and ignores the other callbacks, so waits take no real time.
struct CountingHost : pc::Host {
    int frames = 0;
    void input_poll(pc::Machine&, bool) override {}
    void frame_ready(pc::Machine&) override { ++frames; }
    void wait_us(pc::Machine&, uint64_t) override {}
    void tone(pc::Machine&, uint32_t) override {}
    void at_exit(pc::Machine&, int) override {}
};

struct RateCase {
    uint8_t mode;
    int retraces;
    uint64_t expect_us; // retraces / refresh rate
};

// 60 retraces at 60 Hz take 1000000 us and 3 take 50000; the 70 Hz modes need 500000 us for 35.
const RateCase kRates[] = {{0x12, 60, 1000000},
                           {0x12, 3, 50000},
                           {0x03, 70, 1000000},
                           {0x13, 35, 500000},
                           {0x10, 7, 100000}};

TEST(VgaStatus, WaitingForRetracesTakesTheirTimeOnTheMachineClock) {
    for (const RateCase& c : kRates) {
        SCOPED_TRACE(int(c.mode));
        pc::Machine& m = fresh(c.mode);
        auto host = std::make_unique<CountingHost>();
        // The reference is taken before the move empties the pointer, and stays valid while the
        // machine owns the host.
        CountingHost& counter = *host;
        m.host = std::move(host);
        // Starts the measurement on the edge of a retrace, so that it spans whole frames.
        wait_vtrace();
        const uint64_t t0 = pc::clock_now_us(m);
        const uint64_t r0 = m.vga.retraces;
        const int f0 = counter.frames;
        for (int i = 0; i < c.retraces; ++i) wait_vtrace();
        const uint64_t elapsed = pc::clock_now_us(m) - t0;
        EXPECT_NEAR(static_cast<double>(elapsed), static_cast<double>(c.expect_us), 40.0);
        EXPECT_EQ(m.vga.retraces - r0, static_cast<uint64_t>(c.retraces));
        EXPECT_EQ(counter.frames - f0, c.retraces);
    }
}

TEST(VgaStatus, VerticalRetraceLastsTwoScanLines) {
    pc::Machine& m = fresh(0x12);
    wait_vtrace();
    const uint64_t t0 = pc::clock_now_us(m);
    while (vtrace()) {
    }
    // 525 lines at 60 Hz give about 31.7 us per line, so the retrace lasts about 63.5 us.
    const double line_us = 1e6 / (60.0 * 525);
    EXPECT_NEAR(static_cast<double>(pc::clock_now_us(m) - t0), 2 * line_us, 2.0);
}

TEST(VgaStatus, EveryDisplayedLineHasOneHorizontalBlank) {
    for (const auto& [mode, lines] : {std::pair{0x12, 480}, {0x03, 400}, {0x10, 350}}) {
        SCOPED_TRACE(mode);
        fresh(static_cast<uint8_t>(mode));
        wait_vtrace_end();
        int starts = 0;
        // Blanking is still on just after the retrace. Starting with false would count it as an
        // extra line.
        bool was = true;
        for (uint8_t s = pc::inp(0x3DA); (s & 0x08) == 0; s = pc::inp(0x3DA)) {
            const bool now = (s & 0x01) != 0;
            // Counts where blanking begins. That of the last line runs on into the vertical blank
            // and still counts once.
            if (now && !was) ++starts;
            was = now;
        }
        EXPECT_EQ(starts, lines);
    }
}

TEST(VgaStatus, DisplayEnabledDuringMostOfAVisibleLine) {
    pc::Machine& m = fresh(0x12);
    wait_vtrace_end();
    while (blank()) {
    } // top of the next frame
    const uint64_t t0 = pc::clock_now_us(m);
    while (!blank()) {
    }
    const uint64_t t1 = pc::clock_now_us(m);
    while (blank()) {
    }
    const uint64_t t2 = pc::clock_now_us(m);
    const double line_us = 1e6 / (60.0 * 525);
    EXPECT_NEAR(static_cast<double>(t2 - t0), line_us, 2.0);
    // t0 to t1 is the visible part of the line, t1 to t2 its blank.
    EXPECT_GT(t1 - t0, t2 - t1);
}

TEST(VgaStatus, RetracesPassedWithoutPollingAreCountedAtTheNextRead) {
    pc::Machine& m = fresh(0x12);
    (void)pc::inp(0x3DA);
    const uint64_t r0 = m.vga.retraces;
    pc::clock_advance(m, 1000000);
    (void)pc::inp(0x3DA);
    // The start lies anywhere within a frame, so one retrace more or less may fall inside the
    // second.
    EXPECT_NEAR(static_cast<double>(m.vga.retraces - r0), 60.0, 1.0);
}

// The beam counted the plainest way, from machine time alone: millionths of
// a scan line since power-on.
struct PlainBeam {
    uint64_t rate, lines, visible, retrace_start, retrace_lines;
    explicit PlainBeam(const pc::VgaGeometry& g)
        : rate(static_cast<uint64_t>(g.refresh_hz) * static_cast<uint64_t>(g.lines)),
          lines(static_cast<uint64_t>(g.lines)), visible(static_cast<uint64_t>(g.visible_lines)),
          retrace_start(static_cast<uint64_t>(g.retrace_start)),
          retrace_lines(static_cast<uint64_t>(g.retrace_lines)) {}
    uint64_t line(uint64_t us) const { return us * rate / 1000000 % lines; }
    uint8_t bits(uint64_t us) const {
        const uint64_t l = line(us);
        uint8_t s = 0;
        if (l >= visible || us * rate % 1000000 >= 800000) s |= 0x01;
        if (l >= retrace_start && l < retrace_start + retrace_lines) s |= 0x08;
        return s;
    }
    // A read is a busy poll: machine time moves on to the first whole
    // microsecond at or after the next place where a bit may change (the
    // display-enable mark and end of a displayed line; the retrace's start
    // and end and the frame's end in the blank lines), at most a line on.
    uint64_t next_read_time(uint64_t us) const {
        const uint64_t pos = us * rate, n = pos / 1000000, part = pos % 1000000, l = n % lines;
        uint64_t to = 0;
        if (l < visible) {
            to = n * 1000000 + (part < 800000 ? 800000 : 1000000);
        } else {
            const uint64_t base = n - l;
            for (uint64_t at : {retrace_start, retrace_start + retrace_lines, lines})
                if ((base + at) * 1000000 > pos) {
                    to = (base + at) * 1000000;
                    break;
                }
        }
        to = std::min(to, pos + 1000000);
        return std::max(us + 1, (to + rate - 1) / rate);
    }
    uint64_t retrace_starts(uint64_t us) const {
        const uint64_t line_abs = us * rate / 1000000;
        return line_abs < retrace_start ? 0 : (line_abs - retrace_start) / lines + 1;
    }
};

// Every read against the plain count, through runs of polls, jumps of machine
// time and mode changes (the read steps on from the last one's beam, and must
// not carry it over a jump or a new geometry).
TEST(VgaStatus, EveryReadMatchesTheBeamCountedFromMachineTime) {
    const uint8_t modes[] = {0x12, 0x03, 0x13, 0x10};
    pc::Machine& m = fresh(0x12);
    uint32_t seed = 7;
    auto next = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return seed >> 8;
    };
    uint64_t last = pc::clock_now_us(m);
    uint64_t retraces = m.vga.retraces;
    for (int i = 0; i < 60000; ++i) {
        if (i % 5000 == 4999) pc::vga_program_mode(m.vga, modes[next() % 4]);
        if (i % 997 == 0) pc::clock_advance(m, next() % 50000);
        const PlainBeam plain(m.vga.geom);
        const uint64_t t0 = pc::clock_now_us(m);
        const uint8_t s = pc::inp(0x3DA) & 0x09;
        const uint64_t t1 = pc::clock_now_us(m);
        ASSERT_EQ(t1, plain.next_read_time(t0)) << "read " << i << " at " << t0;
        ASSERT_EQ(s, plain.bits(t1)) << "read " << i << " at " << t1;
        retraces += plain.retrace_starts(t1) - plain.retrace_starts(last);
        ASSERT_EQ(m.vga.retraces, retraces) << "read " << i;
        last = t1;
    }
}

// The library's 6845 probe: write 66h into the cursor-low register and read it back.
bool find_6845(uint16_t port) {
    pc::outp(port, 0x0F);
    // The data port follows the index port. Where nothing answers, it reads FFh and the comparison
    // with 66h fails.
    const uint8_t saved = pc::inp(static_cast<uint16_t>(port + 1));
    pc::outp(static_cast<uint16_t>(port + 1), 0x66);
    const bool answered = pc::inp(static_cast<uint16_t>(port + 1)) == 0x66;
    pc::outp(static_cast<uint16_t>(port + 1), saved);
    return answered;
}

// Whether bit 7 of 3BAh changes within the probe's 32768 reads.
bool mono_sync_toggles() {
    const uint8_t first = pc::inp(0x3BA) & 0x80;
    for (int i = 0; i < 32768; ++i)
        if ((pc::inp(0x3BA) & 0x80) != first) return true;
    return false;
}

// Whether a 6845 answers at 3D4h and at 3B4h, and whether bit 7 of 3BAh changes. That last answer
// is what tells Hercules from MDA.
struct ProbeCase {
    pc::Adapter adapter;
    bool colour, mono, toggles;
};

const ProbeCase kProbes[] = {
    {pc::Adapter::vga_colour, true, false, false}, {pc::Adapter::ega_colour, true, false, false},
    {pc::Adapter::cga, true, false, false},        {pc::Adapter::mda, false, true, false},
    {pc::Adapter::hercules, false, true, true},    {pc::Adapter::ega_mono, false, true, false},
};

TEST(VgaProbe, The6845AnswersWhereTheAdapterHasOne) {
    for (const ProbeCase& c : kProbes) {
        SCOPED_TRACE(static_cast<int>(c.adapter));
        fresh(0x03, c.adapter);
        EXPECT_EQ(find_6845(0x3D4), c.colour);
        EXPECT_EQ(find_6845(0x3B4), c.mono);
        EXPECT_EQ(mono_sync_toggles(), c.toggles);
        if (!c.mono) {
            // Ports without an adapter behind them read as FFh.
            EXPECT_EQ(pc::inp(0x3B4), 0xFF);
            EXPECT_EQ(pc::inp(0x3B5), 0xFF);
            EXPECT_EQ(pc::inp(0x3BA), 0xFF);
        }
        if (!c.colour) {
            EXPECT_EQ(pc::inp(0x3DA), 0xFF);
        }
    }
}

TEST(VgaProbe, ProbeRestoresTheCursorRegister) {
    pc::Machine& m = fresh(0x03);
    // Any value but 66h would do: it shows that the probe puts back what it found.
    m.vga.crtc[0x0F] = 0x21;
    EXPECT_TRUE(find_6845(0x3D4));
    EXPECT_EQ(m.vga.crtc[0x0F], 0x21);
}

} // namespace
