// PC speaker: PIT channel 2 (ports 42h/43h) gated by port 61h bits 0 and 1.
// Tone changes are recorded as (frequency, duration) events; a window host
// also plays them.
#pragma once

#include <cstdint>

namespace pc {

struct Machine;

struct Speaker {
    uint8_t port61 = 0;
    uint16_t divisor = 0;
    uint8_t pit_mode = 0;
    bool latch_low = true;   // next 42h write is the low byte
    uint32_t current_hz = 0; // sounding now (0 silent)
    uint64_t since_us = 0;   // when the current tone started
};

uint8_t speaker_in(Machine& m, uint16_t port);
void speaker_out(Machine& m, uint16_t port, uint8_t value);
// Close the running event (at exit and when the recorder is read).
void speaker_flush(Machine& m);
void speaker_off(Machine& m);

} // namespace pc
