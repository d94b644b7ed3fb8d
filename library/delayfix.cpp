#include "delayfix.h"

#include <cstdint>

#include "pc/pc.h"

namespace {

uint16_t delay_loops_per_ms = 0;

// The count the calibration reports: the delay itself is timed by the machine
// clock, so the figure is only nominal (a 55 ms tick of 65535 loops).
constexpr uint16_t kNominalLoopsPerMs = 65535 / 55;

void wait_tick_edge() {
    const int32_t t = pc::clock();
    while (pc::clock() == t) pc::sleep_us(1000);
}

} // namespace

void delay_cal() {
    wait_tick_edge();
    wait_tick_edge();
    delay_loops_per_ms = kNominalLoopsPerMs;
}

unsigned delay(unsigned ms) {
    if (delay_loops_per_ms == 0) {
        const int32_t before = pc::clock();
        delay_cal();
        const auto spent = static_cast<uint32_t>(pc::clock() - before) * 55u;
        if (spent >= ms) return delay_loops_per_ms;
        ms -= spent;
    }
    if (ms > 0) pc::sleep_us(static_cast<uint64_t>(ms) * 1000u);
    return delay_loops_per_ms;
}

unsigned delay_loops_per_ms_value() {
    return delay_loops_per_ms;
}

void delay_cal_reset() {
    delay_loops_per_ms = 0;
}
