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
    uint32_t tick_base = 0;    // INT 1Ah AH=01h: tick count set by the program, at...
    uint32_t tick_base_at = 0; // ...this clock tick
    uint32_t days_seen = 0;    // midnights already reported through INT 1Ah / 0040:0070
};

// BIOS data area offsets (segment 0040h).
constexpr uint16_t kBdaEquipment = 0x10, kBdaMemory = 0x13, kBdaShift = 0x17;
constexpr uint16_t kBdaKbdHead = 0x1A, kBdaKbdTail = 0x1C, kBdaKbdBuffer = 0x1E;
constexpr uint16_t kBdaMode = 0x49, kBdaColumns = 0x4A, kBdaPageSize = 0x4C, kBdaPageStart = 0x4E;
constexpr uint16_t kBdaCursor = 0x50, kBdaCursorShape = 0x60, kBdaPage = 0x62;
constexpr uint16_t kBdaCrtcBase = 0x63, kBdaModeSelect = 0x65, kBdaPalette = 0x66;
constexpr uint16_t kBdaTicks = 0x6C, kBdaMidnight = 0x70;
constexpr uint16_t kBdaRows = 0x84, kBdaCharHeight = 0x85, kBdaEgaInfo = 0x87;
constexpr uint16_t kBdaEgaSwitches = 0x88, kBdaVgaFlags = 0x89;
constexpr uint32_t kTicksPerDay = 0x1800B0;
// Machine time a read of the tick count costs (the program polls it).
constexpr uint64_t kTickReadUs = 5;

void bios_reset(Machine& m); // power-on: BDA filled, mode 03h set
void int10(Machine& m, Regs& r);
void int12(Machine& m, Regs& r);
void int1a(Machine& m, Regs& r);
void bios_set_mode(Machine& m, uint8_t mode);
// Write one character as INT 10h AH=0Eh does (text or graphics modes): CR,
// LF, BS and BEL act, the screen scrolls at the bottom. `colour` is the
// foreground of graphics modes (bit 7: XOR); text keeps the cell's attribute.
void bios_teletype(Machine& m, uint8_t ch, uint8_t colour);
// The BIOS tick count of the day (0040:006Ch) now. It starts at 0 (midnight)
// at power-on, so headless runs repeat; INT 1Ah AH=01h sets it.
uint32_t bios_tick_count(Machine& m);
uint8_t bda_read(Machine& m, uint16_t off);
void bda_write(Machine& m, uint16_t off, uint8_t value);

} // namespace pc
