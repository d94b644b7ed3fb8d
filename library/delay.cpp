/*
 * Timed waits that a waiting key or single-step mode turns into a key read.
 */
#include "delay.h"

#include "pc/pc.h"
#include "variant.h"

void jdelay(int ms) {
    // The key is tested only before the delay; one pressed during it does not shorten it.
    if (chk_key() || global_single_step) {
        get_key();
        return;
    }
    if (ms <= 0) return;
    delay(static_cast<unsigned>(ms));
}

long dos_sec_hundredths() {
    pc::Regs r;
    r.ax = 0x0000;
    pc::int86(0x1A, r);
    const uint64_t ticks = (static_cast<uint64_t>(r.cx) << 16) | r.dx;
    // DOS derives its time of day from the BIOS tick count (65536 / 1193180 s).
    const uint64_t hundredths = ticks * 65536u * 100u / 1193180u;
    return static_cast<long>(hundredths % 6000u);
}

void keydelay(unsigned ms) {
    if (lib_is_picture()) return; // that build has no wall-clock delay
    // Elapsed time is measured on a clock that wraps each minute, so the wait is kept below one.
    if (ms > 59999) ms = 59999;
    const long start = dos_sec_hundredths();
    long last = start;
    long wrap = 0;
    for (;;) {
        if (chk_key() || global_single_step) {
            get_key();
            return;
        }
        const long now = dos_sec_hundredths();
        // A smaller reading means the minute wrapped: from 5990 to 10 gives 10 + 6000 - 5990 = 20
        // hundredths.
        if (now < last) wrap += 6000;
        last = now;
        if (now + wrap - start > static_cast<long>(ms / 10)) return;
    }
}
