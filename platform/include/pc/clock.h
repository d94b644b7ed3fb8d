// The machine clock. Headless, time is virtual: it advances only while the
// program waits or polls, so every run sees the same timings. In a window it
// follows the host's steady clock.
#pragma once

#include <cstdint>

namespace pc {

struct Machine;

constexpr uint32_t kPitHz = 1193180;     // PIT input clock
constexpr uint32_t kTickDivisor = 65536; // BIOS timer: 1193180/65536 Hz

struct Clock {
    bool host_time = false; // follow the host clock (window) instead of virtual time
    uint64_t virt_us = 0;   // virtual time since power-on
    uint64_t host_start_us = 0;
    uint64_t program_start_us = 0; // clock() counts from here
};

// Power-on: the host clock origin is taken now; program ticks count from here.
void clock_start(Machine& m);
// The program starts now (clock_program_ticks counts from this moment).
void clock_mark_program_start(Machine& m);
uint64_t clock_now_us(const Machine& m);
// Let time pass: virtual time advances; on host time the host sleeps.
void clock_advance(Machine& m, uint64_t us);
// A busy poll (status port, tick counter, keyboard peek) costs this much time.
void clock_poll(Machine& m, uint64_t us);
// BIOS timer ticks at a machine time, since power-on / since the program started.
uint32_t clock_ticks_at(uint64_t us);
uint32_t clock_ticks(const Machine& m);
int32_t clock_program_ticks(const Machine& m);

} // namespace pc
