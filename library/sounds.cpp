/*
 * Plays tones, effects, noise and tunes on the PC speaker by programming timer channel 2 and the
 * low two bits of port 0x61. make_sound maps a number to a note or effect, and tune_play feeds it
 * pairs from a byte string. The flag allowed is tested in make_sound and sweep, while sound, once
 * and noise play whatever its value. Waiting is done by delay, so calls return when the sound's
 * time is over.
 */
#include "sounds.h"

#include <cstdint>

#include "delayfix.h"
#include "pc/pc.h"

int allowed = 1;

// Equal-tempered pitches, key 49 = 440 Hz, in whole hertz.
// clang-format off
const int16_t note_table[89] = {
    0, 27, 29, 31, 33, 35, 37, 39, 41, 44, 46,
    49, 52, 55, 58, 62, 65, 69, 73, 78, 82, 87,
    92, 98, 104, 110, 117, 123, 131, 139, 147, 156, 165,
    175, 185, 196, 208, 220, 233, 247, 262, 277, 294, 311,
    330, 349, 370, 392, 415, 440, 466, 494, 523, 554, 587,
    622, 659, 698, 740, 784, 831, 880, 932, 988, 1047, 1109,
    1175, 1245, 1319, 1397, 1480, 1568, 1661, 1760, 1865, 1976, 2093,
    2217, 2349, 2489, 2637, 2794, 2960, 3136, 3322, 3520, 3729, 3951,
    4186,
};
// clang-format on

namespace {

constexpr uint16_t kSpeakerPort = 0x61;

struct Tone {
    int freq, dur;
};

// Effects 128..134: one tone per repeat.
constexpr Tone kEffects[] = {{100, 50},  {500, 15}, {100, 200}, {2400, 20},
                             {2400, 20}, {400, 90}, {100, 5}};

uint32_t rnd_state = 1;

void seed_from_time_of_day() {
    pc::Regs r;
    r.ax = 0x0000;
    pc::int86(0x1A, r);
    rnd_state = (static_cast<uint32_t>(r.cx) << 16) | r.dx;
}

unsigned rnd15() {
    rnd_state = rnd_state * 1103515245u + 12345u;
    return (rnd_state >> 16) & 0x7FFF;
}

// step must not be 0, or the inner loop may never end. With sound off the delays still run, so a
// sweep takes equally long.
void sweep(int repeats, int from, int to, int step) {
    nosound();
    for (int i = 0; i < repeats; ++i) {
        for (int f = from; step > 0 ? f <= to : f >= to; f += step) {
            if (allowed) sound(static_cast<unsigned>(f));
            delay(3);
        }
    }
    nosound();
}

} // namespace

void sound(unsigned hz) {
    if (hz == 0) return nosound();
    // The timer divides 1193180 Hz: 440 Hz gives 2711, or 0x0A97, sent low byte first as 0xB6
    // announces. Below 19 Hz the divisor exceeds 16 bits and is clamped.
    const uint32_t div = 1193180u / hz;
    const auto d = static_cast<uint16_t>(div > 0xFFFF ? 0xFFFF : div);
    pc::outp(0x43, 0xB6);
    pc::outp(0x42, static_cast<uint8_t>(d & 0xFF));
    pc::outp(0x42, static_cast<uint8_t>(d >> 8));
    pc::outp(kSpeakerPort, static_cast<uint8_t>(pc::inp(kSpeakerPort) | 0x03));
}

void nosound() {
    pc::outp(kSpeakerPort, static_cast<uint8_t>(pc::inp(kSpeakerPort) & ~0x03));
}

void once(int freq, int dur) {
    sound(static_cast<unsigned>(freq));
    if (dur > 0) delay(static_cast<unsigned>(dur));
    nosound();
}

// howlong is a duration for notes and rests but a repeat count from 128 to 135. A note keeps
// sounding after its delay until something else stops it; other numbers do nothing.
void make_sound(int which, int howlong) {
    if (!allowed) return;
    if (which == 0) {
        nosound();
        if (howlong > 0) delay(static_cast<unsigned>(howlong));
    } else if (which >= 1 && which <= 88) {
        sound(static_cast<unsigned>(note_table[which]));
        if (howlong > 0) delay(static_cast<unsigned>(howlong));
    } else if (which >= 128 && which <= 134) {
        const Tone t = kEffects[which - 128];
        for (int i = 0; i < (howlong < 1 ? 1 : howlong); ++i) once(t.freq, t.dur);
    } else if (which == 135) {
        noise(howlong < 1 ? 1u : static_cast<unsigned>(howlong));
    } else if (which == 136) {
        once(300, 10);
        once(1500, 5);
    }
}

int sound_stat() {
    return allowed;
}

void set_sound(int how) {
    allowed = how;
}

void tune_play(const unsigned char* tune) {
    if (tune == nullptr) return;
    const int speed = tune[0];
    const unsigned rep = tune[1];
    // Bit 7 asks for repeats and the low four bits add to two: 0x83 plays 5 passes, 0x03 just one.
    const int passes = (rep & 0x80) ? static_cast<int>(rep & 0x0F) + 2 : 1;
    for (int p = 0; p < passes; ++p) {
        // Both bytes must be 0 to end the tune, so a rest with a duration does not. At speed 10 a
        // duration of 25 becomes 250.
        for (const unsigned char* n = tune + 2; n[0] != 0 || n[1] != 0; n += 2) {
            const int32_t ms = static_cast<int32_t>(n[1]) * speed;
            make_sound(n[0], static_cast<int>(ms));
        }
    }
    nosound();
}

void noise(unsigned count) {
    const uint8_t saved = pc::inp(kSpeakerPort);
    seed_from_time_of_day();
    for (unsigned i = 0; i < count; ++i) {
        unsigned bits = rnd15();
        // Each random bit sets or clears the speaker data bit for one delay, so one count takes 15
        // delays.
        for (int b = 0; b < 15; ++b, bits >>= 1) {
            const uint8_t v = pc::inp(kSpeakerPort);
            pc::outp(kSpeakerPort,
                     (bits & 1) ? static_cast<uint8_t>(v | 0x02) : static_cast<uint8_t>(v & ~0x03));
            delay(1);
        }
    }
    pc::outp(kSpeakerPort, static_cast<uint8_t>(pc::inp(kSpeakerPort) & ~0x03));
    pc::outp(kSpeakerPort, saved);
}

void buzzer() {
    sweep(7, 300, 120, -20);
}
void voopa() {
    sweep(7, 1300, 320, -20);
}
void tweet() {
    sweep(12, 1800, 2320, 130);
}
