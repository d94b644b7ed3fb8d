// The machine clock: virtual microseconds when headless, the host's steady
// clock in a window. BIOS timer ticks are derived from it, never counted.
#include <chrono>
#include <thread>

#include "pc/host.h"
#include "pc/machine.h"

namespace pc {

namespace {

uint64_t host_steady_us() {
    using namespace std::chrono;
    return static_cast<uint64_t>(
        duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count());
}

} // namespace

void clock_start(Machine& m) {
    m.clock.host_start_us = host_steady_us();
    m.clock.program_start_us = clock_now_us(m);
}

void clock_mark_program_start(Machine& m) {
    m.clock.program_start_us = clock_now_us(m);
}

uint64_t clock_now_us(const Machine& m) {
    if (!m.clock.host_time) return m.clock.virt_us;
    const uint64_t now = host_steady_us();
    return now > m.clock.host_start_us ? now - m.clock.host_start_us : 0;
}

void clock_advance(Machine& m, uint64_t us) {
    if (!m.clock.host_time) {
        m.clock.virt_us += us;
        return;
    }
    if (m.host)
        m.host->wait_us(m, us);
    else
        std::this_thread::sleep_for(std::chrono::microseconds(us));
}

void clock_poll(Machine& m, uint64_t us) {
    // On host time the poll itself takes real time; nothing to add.
    if (!m.clock.host_time) m.clock.virt_us += us;
}

uint32_t clock_ticks_at(uint64_t us) {
    // us * 1193180 / 65536 / 10^6 without overflow for centuries of uptime.
    const unsigned __int128 t = static_cast<unsigned __int128>(us) * kPitHz;
    return static_cast<uint32_t>(t / (static_cast<uint64_t>(kTickDivisor) * 1000000u));
}

uint32_t clock_ticks(const Machine& m) {
    return clock_ticks_at(clock_now_us(m));
}

int32_t clock_program_ticks(const Machine& m) {
    return static_cast<int32_t>(clock_ticks(m) - clock_ticks_at(m.clock.program_start_us));
}

} // namespace pc
