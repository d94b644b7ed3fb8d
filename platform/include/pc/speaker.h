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
    bool latch_low = true;    // next 42h write is the low byte
    uint8_t pending_low = 0;  // low byte written, waiting for the high byte
    uint8_t port61_reads = 0; // bit 4 of 61h toggles with every read (refresh)
    uint32_t current_hz = 0;  // sounding now (0 silent)
    uint64_t since_us = 0;    // when the current tone started
};

// Frequency of a PIT divisor (0 counts as 65536).
uint32_t pit_hz(uint16_t divisor);

uint8_t speaker_in(Machine& m, uint16_t port);
void speaker_out(Machine& m, uint16_t port, uint8_t value);
// Close the running event (at exit and when the recorder is read).
void speaker_flush(Machine& m);
void speaker_off(Machine& m);

} // namespace pc
