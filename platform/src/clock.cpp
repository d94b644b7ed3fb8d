// Stub: replaced by the clock implementation.
#include "pc/machine.h"
namespace pc {
uint64_t clock_now_us(const Machine& m) {
    return m.clock.virt_us;
}
void clock_advance(Machine& m, uint64_t us) {
    m.clock.virt_us += us;
}
void clock_poll(Machine& m, uint64_t us) {
    m.clock.virt_us += us;
}
uint32_t clock_ticks(const Machine& m) {
    return static_cast<uint32_t>(m.clock.virt_us * 1193180ull / 65536ull / 1000000ull);
}
int32_t clock_program_ticks(const Machine& m) {
    return static_cast<int32_t>(clock_ticks(m));
}
} // namespace pc
