// Library video modes: 0 text, 1 320x200x4, 2 640x350x16, 3 640x480x16,
// 4 320x200x256. The library remembers the mode it set last.
#pragma once

#include <cstdint>

extern int GRAPHICS_MODE; // library mode of the graphics screen
extern int S2_LINE;       // first scan line of the off-screen page
extern int G_BWIDTH;      // bytes per scan line of planar video memory
extern uint16_t T_VIDSEG; // segment of the text screen

void vmode(int mode);
void vmode_tell(int mode);
int vmode_ask();
void mode_text();
void mode_graphics();
void grphmode();
void pal_squeeze();

// Set BIOS video mode `bios_mode` (INT 10h AH=00h).
void bios_mode_set(uint8_t bios_mode);
// Set one DAC register (INT 10h AX=1010h).
void dac_set(uint8_t reg, uint8_t r, uint8_t g, uint8_t b);
