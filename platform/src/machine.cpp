// The machine object and the routing of ports, memory and interrupts to the
// devices that answer them.
#include "pc/machine.h"

#include "pc/host.h"
#include "pc/pc.h"
#include "pc/trace.h"

namespace pc {

namespace {

// Holds the one emulated machine and sends port, memory and interrupt accesses to its devices.
// boot builds and resets it; the access functions fetch it through machine(), which boots a
// default configuration if none exists yet. Ports and addresses are matched by range, interrupts
// by number, and whatever no device claims gets a fixed answer or is ignored. Word accesses are
// split into two byte accesses, low byte first, so they follow the same routing.
std::unique_ptr<Machine> g_machine;

// Widening before the shift keeps the carry: 0040:0017 gives 00417h, while FFFF:FFFF gives
// 10FFEFh, beyond 20 bits, which callers must mask.
constexpr uint32_t linear(uint16_t seg, uint16_t off) {
    return (static_cast<uint32_t>(seg) << 4) + off;
}

// The PRN device header that a critical-error handler reads through BP:SI:
// next-device link, attributes (character device), strategy and interrupt
// entries, then the eight-character name.
constexpr uint8_t kPrnHeader[18] = {0xFF, 0xFF, 0xFF, 0xFF, 0xC0, 0xA0, 0,   0,   0,
                                    0,    'P',  'R',  'N',  ' ',  ' ',  ' ', ' ', ' '};
constexpr uint32_t kPrnHeaderAt = (uint32_t{kPrnHeaderSeg} << 4) + kPrnHeaderOff;

} // namespace

Machine& boot(const Config& config) {
    // Destroys any earlier machine, so references obtained from boot or machine() before this call
    // are no longer valid.
    g_machine = std::make_unique<Machine>();
    Machine& m = *g_machine;
    m.config = config;
    m.clock.host_time = config.window;
    // These three adapter choices leave the VGA absent; it is decided before the resets below run.
    m.vga.present = config.adapter != Adapter::none && config.adapter != Adapter::mda &&
                    config.adapter != Adapter::hercules;
    vga_reset(m.vga);
    bios_reset(m);
    // Comes after bios_reset because the pointer's range and start position depend on the current
    // BIOS video mode.
    mouse_reset(m);
    m.host = make_headless_host(m);
    return m;
}

Machine& machine() {
    if (!g_machine) boot(Config{});
    return *g_machine;
}

uint8_t inp(uint16_t port) {
    Machine& m = machine();
    if (port == 0x42 || port == 0x43 || port == 0x61) return speaker_in(m, port);
    if ((port >= 0x3B0 && port <= 0x3DF)) return vga_in(m, port);
    // A port that no device answers reads as all ones.
    return 0xFF;
}

void outp(uint16_t port, uint8_t value) {
    Machine& m = machine();
    if (port == 0x42 || port == 0x43 || port == 0x61) return speaker_out(m, port, value);
    if (port >= 0x3B0 && port <= 0x3DF) return vga_out(m, port, value);
}

uint16_t inpw(uint16_t port) {
    const uint8_t lo = inp(port);
    const uint8_t hi = inp(static_cast<uint16_t>(port + 1));
    return static_cast<uint16_t>(lo | (hi << 8));
}

// The low byte goes out first, which suits VGA index/data pairs: outpw(0x3C4, 0x0F02) selects
// register 02h at 3C4h, then writes 0Fh to 3C5h.
void outpw(uint16_t port, uint16_t value) {
    outp(port, static_cast<uint8_t>(value & 0xFF));
    outp(static_cast<uint16_t>(port + 1), static_cast<uint8_t>(value >> 8));
}

uint8_t peekb(uint16_t seg, uint16_t off) {
    Machine& m = machine();
    // Addresses wrap at 1 MB as with 20 address lines, so FFFF:0010 reads address 0.
    const uint32_t a = linear(seg, off) & 0xFFFFF;
    uint8_t value = 0;
    // Video memory is asked first; a true result means it has supplied the value. The BIOS data
    // area at 400h-4FFh and the PRN header come next, and other addresses read as 0.
    if (vga_cpu_read(m.vga, a, value)) return value;
    if (a >= 0x400 && a < 0x500) return bda_read(m, static_cast<uint16_t>(a - 0x400));
    if (a >= kPrnHeaderAt && a < kPrnHeaderAt + sizeof kPrnHeader)
        return kPrnHeader[a - kPrnHeaderAt];
    return 0;
}

// Takes the same route as peekb except for the PRN header, which is read-only; writes that nobody
// claims are dropped.
void pokeb(uint16_t seg, uint16_t off, uint8_t value) {
    Machine& m = machine();
    const uint32_t a = linear(seg, off) & 0xFFFFF;
    if (vga_cpu_write(m.vga, a, value)) return;
    if (a >= 0x400 && a < 0x500) bda_write(m, static_cast<uint16_t>(a - 0x400), value);
}

uint16_t peekw(uint16_t seg, uint16_t off) {
    const uint8_t lo = peekb(seg, off);
    // The offset wraps within the segment: the high byte for offset FFFFh comes from offset 0 of
    // the same segment.
    const uint8_t hi = peekb(seg, static_cast<uint16_t>(off + 1));
    return static_cast<uint16_t>(lo | (hi << 8));
}

void pokew(uint16_t seg, uint16_t off, uint16_t value) {
    pokeb(seg, off, static_cast<uint8_t>(value & 0xFF));
    pokeb(seg, static_cast<uint16_t>(off + 1), static_cast<uint8_t>(value >> 8));
}

void int86(uint8_t intno, Regs& regs) {
    Machine& m = machine();
    // Traced before dispatch, so the line shows the registers as the caller passed them, also for
    // interrupts that are not handled.
    if (!m.config.trace.empty())
        trace(m, "int %02Xh ax=%04X bx=%04X cx=%04X dx=%04X", intno, regs.ax, regs.bx, regs.cx,
              regs.dx);
    switch (intno) {
    case 0x10:
        int10(m, regs);
        break;
    case 0x12:
        int12(m, regs);
        break;
    case 0x16:
        int16(m, regs);
        break;
    case 0x1A:
        int1a(m, regs);
        break;
    case 0x33:
        int33(m, regs);
        break;
    default:
        break;
    }
}

void disable() {}
void enable() {}

} // namespace pc
