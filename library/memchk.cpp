/*
 * Probes how much memory the machine has, through the BIOS, the expanded-memory driver and CMOS.
 * get_sysmem answers in bytes and the other size functions in kilobytes. The extended-memory
 * probes return 0 when they have no figure, so taking their maximum lets whichever one has an
 * answer count.
 */
#include "memchk.h"

#include <algorithm>
#include <cstring>

#include "pc/pc.h"

uint16_t psp_segment = 0x1000;

long get_sysmem() {
    pc::Regs r;
    pc::int86(0x12, r);
    // The BIOS counts from address 0, so what lies below the program is taken off: 640 KB with
    // segment 0x1000 leaves 655360 - 65536 = 589824 bytes.
    return static_cast<long>(r.ax) * 1024L - static_cast<long>(psp_segment) * 16L;
}

int emm_installed() {
    // The driver's segment comes from its interrupt vector; its device name stands at offset 10
    // there.
    const uint16_t seg = pc::peekw(0, 0x67 * 4 + 2);
    static constexpr char kName[] = "EMMXXXX0";
    for (int i = 0; i < 8; ++i)
        if (pc::peekb(seg, static_cast<uint16_t>(10 + i)) != static_cast<uint8_t>(kName[i]))
            return 0;
    return 1;
}

namespace {

pc::Regs emm_pages() {
    pc::Regs r;
    r.ax = 0x4200;
    pc::int86(0x67, r);
    return r;
}

int xms_free_kb() {
    pc::Regs r;
    r.ax = 0x4300;
    pc::int86(0x2F, r);
    if (r.al() != 0x80) return 0;
    // The manager's entry point is a far call that the virtual PC does not
    // provide: without it there is no figure.
    return 0;
}

int bios_extended_kb() {
    pc::Regs r;
    r.ax = 0x8800;
    r.cflag = false;
    pc::int86(0x15, r);
    if (r.cflag && (r.ah() == 0x80 || r.ah() == 0x86)) return 0;
    // An unanswered call leaves AX as it was: no figure.
    return r.ax == 0x8800 ? 0 : r.ax;
}

uint8_t cmos(uint8_t reg) {
    // An interrupt between choosing the register and reading it could select another one.
    pc::disable();
    pc::outp(0x70, reg);
    const uint8_t v = pc::inp(0x71);
    pc::enable();
    return v;
}

int cmos_extended_kb() {
    const uint8_t model = pc::peekb(0xF000, 0xFFFE);
    if (model == 0xFF || model == 0xFE || model == 0xFD) return 0;
    pc::Regs r;
    r.ax = 0x3400;
    pc::int86(0x15, r);
    const uint8_t lo_reg = r.cflag ? 0x35 : 0x17;
    const uint8_t lo = cmos(lo_reg);
    const uint8_t hi = cmos(static_cast<uint8_t>(lo_reg + 1));
    (void)cmos(0x0D);
    return lo | (hi << 8);
}

} // namespace

int emm_available() {
    // Pages are 16 KB each, so 64 pages give 1024.
    return emm_installed() ? emm_pages().dx * 16 : -1;
}

int emm_free() {
    return emm_installed() ? emm_pages().bx * 16 : -1;
}

int extended_installed() {
    return std::max({xms_free_kb(), bios_extended_kb(), cmos_extended_kb()});
}
