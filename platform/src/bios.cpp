// Stub: replaced by the BIOS implementation.
#include "pc/machine.h"
namespace pc {
void bios_reset(Machine&) {}
void int10(Machine&, Regs&) {}
void int12(Machine&, Regs& r) {
    r.ax = 640;
}
void int1a(Machine&, Regs&) {}
void bios_set_mode(Machine& m, uint8_t mode) {
    m.bios.mode = mode;
}
void bios_teletype(Machine&, uint8_t, uint8_t) {}
uint8_t bda_read(Machine& m, uint16_t off) {
    return m.bios.bda[off & 0xFF];
}
void bda_write(Machine& m, uint16_t off, uint8_t v) {
    m.bios.bda[off & 0xFF] = v;
}
} // namespace pc
