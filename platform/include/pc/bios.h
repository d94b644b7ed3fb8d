// BIOS services: INT 10h video (mode sets, cursor, teletype, palette and DAC
// calls, display combination and EGA information), INT 12h memory size, INT
// 1Ah time, and the BIOS data area at 0040h.
#pragma once

#include <array>
#include <cstdint>

namespace pc {

struct Machine;
struct Regs;

struct Bios {
    std::array<uint8_t, 256>
        bda{};           // 0040:0000-00FF (tick count at 6Ch is kept live from the clock)
    uint8_t mode = 0x03; // current BIOS mode
    bool mode_set_done = false;
};

void bios_reset(Machine& m); // power-on: BDA filled, mode 03h set
void int10(Machine& m, Regs& r);
void int12(Machine& m, Regs& r);
void int1a(Machine& m, Regs& r);
void bios_set_mode(Machine& m, uint8_t mode);
// Write one character as INT 10h AH=0Eh does (text or graphics modes).
void bios_teletype(Machine& m, uint8_t ch, uint8_t colour);
uint8_t bda_read(Machine& m, uint16_t off);
void bda_write(Machine& m, uint16_t off, uint8_t value);

} // namespace pc
