// Display adapters and displays, found once at start-up; the text cursor.
#pragma once

#include <cstdint>

// Adapter codes of VideoCard1/2.
enum : uint8_t {
    VC_NONE = 0,
    VC_MDA = 1,
    VC_CGA = 2,
    VC_EGA = 3,
    VC_MCGA = 4,
    VC_VGA = 5,
    VC_HERCULES = 0x80
};
// Display codes of VideoMon1/2.
enum : uint8_t {
    VM_NONE = 0,
    VM_MONO = 1,
    VM_CGA = 2,
    VM_EGA = 3,
    VM_PS2_MONO = 4,
    VM_PS2_COLOUR = 5
};

extern uint8_t VideoCard1, VideoCard2, VideoMon1, VideoMon2;

void videoid();
void FindPS2();
void FindEGA();
void FindCGA();
int Find6845(unsigned port);
void FindMono();
// FindPS2's use of the active (bl) and inactive (bh) display combination codes.
void ps2_apply(uint8_t bl, uint8_t bh);
// Which of two found subsystems is active, from the BIOS mode.
void videoid_choose_active(uint8_t bios_mode);
// A subsystem found by a probe goes into the first free slot.
void found_subsystem(uint8_t card, uint8_t mon);

int is_mono();
void put_cursor(int row, int col);
void no_cursor();
void v_pokew(unsigned seg, unsigned offs, unsigned value);
