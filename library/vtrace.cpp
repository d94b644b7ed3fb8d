#include "vtrace.h"

#include "pc/pc.h"

namespace {

constexpr uint16_t kStatus = 0x3DA;
constexpr uint8_t kVRetrace = 0x08;
constexpr uint8_t kHRetrace = 0x01;
// A display that never changes its status bit (no colour adapter answers at
// 3DAh) must not hang the program: a wait for the bit gives up after 20 ms,
// longer than the frame of any colour display (a driven bit changes sooner),
// or after this many polls should the clock not move.
constexpr long kMaxPolls = 200000;
constexpr uint64_t kGiveUpUs = 20000;

void wait_while(uint8_t bit, bool set) {
    const uint64_t start = pc::micros();
    for (long n = 0; n < kMaxPolls && pc::micros() - start < kGiveUpUs; ++n)
        if (((pc::inp(kStatus) & bit) != 0) != set) return;
}

} // namespace

void WAIT_FOR_VTRACE() {
    wait_while(kVRetrace, true);
    wait_while(kVRetrace, false);
    pc::enable();
}

void WAIT_FOR_VTRACE_END() {
    wait_while(kVRetrace, false);
    wait_while(kVRetrace, true);
    pc::enable();
}

void WAIT_FOR_SCANLINE(unsigned scanline) {
    if (scanline == 0) scanline = 1;
    WAIT_FOR_VTRACE_END();
    for (unsigned i = 0; i < scanline; ++i) {
        wait_while(kHRetrace, true);
        wait_while(kHRetrace, false);
    }
    pc::enable();
}

void DO_TXT_DELAY(int count) {
    for (int i = 0; i < count; ++i) {
        wait_while(kVRetrace, false);
        wait_while(kVRetrace, true);
    }
    pc::enable();
}

void DO_DELAY(unsigned count) {
    // 300 empty turns per count: on the machine clock, a few microseconds.
    pc::sleep_us(static_cast<uint64_t>(count) * 3);
}

void wait_hblank() {
    wait_while(kHRetrace, true);
    wait_while(kHRetrace, false);
}
