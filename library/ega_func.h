// The lowest drawing layer of the 16-colour planar modes: register set-ups,
// filled rows and boxes, pixels, one-bit bitmaps, latch copies, and the
// guarded mode change. Video memory: four planes at A000h, 80 bytes a row,
// rows 0..818; the off-screen page is rows S2_LINE..818.
#pragma once

#include <cstdint>

#include "ecp_func.h"
#include "geometry.h"

constexpr uint16_t kVideoSeg = 0xA000;
constexpr int kLastRow = 818;

extern uint8_t BitMask;

// Graphics controller / sequencer register writes (index, value).
void gc_set(uint8_t index, uint8_t value);
void seq_map_mask(uint8_t mask);

void ega_writemode_1();
void ega_writemode_2();
void set_pixel_mode();
void set_xor_pixel_mode();
void set_word_mode(unsigned color);
void clear_pixel_mode();

// Offset in segment A000h of pixel (x, y); sets BitMask.
uint16_t egaaddr(unsigned x, unsigned y);
void set_word(unsigned x, unsigned y);
void set_line(unsigned y, unsigned color);
void set_box(unsigned x, unsigned y, unsigned bwidth, unsigned ysize, unsigned color);
void set_pixel(unsigned x, unsigned y, unsigned color);
void set_pixel_byte(unsigned x, unsigned y, unsigned color, unsigned char pattern);
void evga_bitmap(int x, int y, int color, int height, int width, int bwidth, const uint8_t* data,
                 int options);
void evga_bitmap_clip(int x, int y, int color, int height, int width, int bwidth,
                      const uint8_t* data, int options, ecp_head_type* clip);
void set_clip_byte(int x, int y, int color, unsigned bits, ecp_head_type* clip);
void color_fill_ecp(ecp_head_type* clip, int color);
void ega_move(unsigned newx, unsigned newy, unsigned oldx, unsigned oldy, unsigned xsize,
              unsigned ysize);
void ega_move_mass(unsigned newx, unsigned newy, unsigned oldx, unsigned oldy, unsigned xsize,
                   unsigned ysize);
void ega_put(const uint8_t* data, int x, int y, int w, int h);
int ega_need_mode(int mode);
int vga_need_mode(int mode);

void evga_vwipe(unsigned topy, unsigned boty, unsigned color, unsigned dir);
void open_to_color(unsigned color);
