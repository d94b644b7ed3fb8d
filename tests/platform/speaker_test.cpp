/*
 * Plays tones by writing the timer and speaker ports, as a DOS program would, and checks what the
 * machine makes of them: the current frequency, the recorded tones with their lengths, and the
 * calls to the host. Time is moved by hand with clock_advance, so the lengths are predictable. A
 * tone enters the record when it ends, so a test must change it, switch it off or flush before
 * looking.
 */
#include <gtest/gtest.h>

#include <vector>

#include "pc/host.h"
#include "pc/machine.h"
#include "pc/pc.h"

namespace {

pc::Machine& fresh() {
    pc::Config c;
    c.exit_throws = true;
    return pc::boot(c);
}

// What the run-time sound() and nosound() do to the hardware.
void sound(uint16_t divisor) {
    // B6h selects channel 2 and announces the low divisor byte first, then the high one, so the
    // order of the next two writes matters.
    pc::outp(0x43, 0xB6);
    pc::outp(0x42, static_cast<uint8_t>(divisor & 0xFF));
    pc::outp(0x42, static_cast<uint8_t>(divisor >> 8));
    pc::outp(0x61, static_cast<uint8_t>(pc::inp(0x61) | 3));
}
void nosound() {
    pc::outp(0x61, static_cast<uint8_t>(pc::inp(0x61) & ~3));
}

TEST(Speaker, ToneSequenceIsRecordedWithDurations) {
    pc::Machine& m = fresh();
    pc::clock_advance(m, 30000); // leading silence: not recorded
    sound(1193);                 // 1000 Hz
    pc::clock_advance(m, 100000);
    nosound();
    pc::clock_advance(m, 50000);
    sound(11931); // 100 Hz
    pc::clock_advance(m, 20400);
    pc::speaker_off(m);
    // 1193180 / 1193 gives 1000 and 1193180 / 11931 gives 100; the last tone's 20400 us are cut to
    // 20 ms.
    const std::vector<pc::SoundEvent> want = {{1000, 100}, {0, 50}, {100, 20}};
    EXPECT_EQ(m.rec.sound, want);
    EXPECT_EQ(pc::inp(0x61) & 3, 0);
}

TEST(Speaker, FrequencyChangeWhileSoundingClosesTheTone) {
    pc::Machine& m = fresh();
    sound(2711); // 440 Hz
    pc::clock_advance(m, 10000);
    sound(1193);
    pc::clock_advance(m, 5000);
    pc::speaker_flush(m);
    const std::vector<pc::SoundEvent> want = {{440, 10}, {1000, 5}};
    EXPECT_EQ(m.rec.sound, want);
}

TEST(Speaker, SoundsOnlyWithGateAndDataBits) {
    pc::Machine& m = fresh();
    pc::outp(0x43, 0xB6);
    pc::outp(0x42, 0xA9);
    pc::outp(0x42, 0x04);
    for (const uint8_t bits : {0x01, 0x02, 0x00}) {
        pc::outp(0x61, bits);
        EXPECT_EQ(m.speaker.current_hz, 0u) << int(bits);
    }
    pc::outp(0x61, 0x03);
    EXPECT_EQ(m.speaker.current_hz, 1193180u / 0x04A9);
}

TEST(Speaker, DivisorTakesEffectAfterTheHighByte) {
    pc::Machine& m = fresh();
    sound(1193);
    pc::outp(0x43, 0xB6);
    pc::outp(0x42, 0x0B); // low byte alone changes nothing
    EXPECT_EQ(m.speaker.current_hz, 1000u);
    pc::outp(0x42, 0x2E); // 2E0Bh = 11787
    EXPECT_EQ(m.speaker.current_hz, 1193180u / 11787);
    // Other channels' commands do not disturb channel 2.
    pc::outp(0x43, 0x36);
    EXPECT_EQ(m.speaker.current_hz, 1193180u / 11787);
}

TEST(Speaker, DivisorZeroCountsAs65536) {
    // 1193180 / 65536 = 18.2, cut to 18.
    EXPECT_EQ(pc::pit_hz(0), 18u);
    EXPECT_EQ(pc::pit_hz(1), 1193180u);
}

} // namespace

namespace {

// Keeps the frequencies it is told and ignores the rest of the host interface.
struct ToneHost : pc::Host {
    std::vector<uint32_t> tones;
    void input_poll(pc::Machine&, bool) override {}
    void frame_ready(pc::Machine&) override {}
    void wait_us(pc::Machine&, uint64_t) override {}
    void tone(pc::Machine&, uint32_t hz) override { tones.push_back(hz); }
    void at_exit(pc::Machine&, int) override {}
};

TEST(Speaker, HostHearsEachChangeOnly) {
    pc::Machine& m = fresh();
    auto host = std::make_unique<ToneHost>();
    ToneHost& h = *host;
    // The machine takes ownership; h still refers to the same object, which stays put when the
    // pointer moves.
    m.host = std::move(host);
    sound(1193);
    sound(1193); // the same tone again: no change
    nosound();
    nosound();
    sound(2711);
    pc::speaker_off(m);
    EXPECT_EQ(h.tones, (std::vector<uint32_t>{1000, 0, 440, 0}));
}

} // namespace
