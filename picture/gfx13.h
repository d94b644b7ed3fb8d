// Drawing in 320x200x256 (BIOS mode 13h): one byte a pixel at A000h, offset
// y * 320 + x. Pixels outside the screen are dropped.
#pragma once

#include <cstdint>
#include <span>

constexpr int kScreen13W = 320;
constexpr int kScreen13H = 200;
constexpr long kScreen13Bytes = 64000;

void put_pixel13(int colour, int y, int x);
int plot13(int colour, int y, int x);
void put_pixel_offset(int colour, long offset);
int read_pixel13(long offset);
int line13(int colour, int x1, int y1, int x2, int y2);
void box13(int colour, int x1, int y1, int x2, int y2, int filled);
// A one-bit bitmap, ceil(width / 8) bytes a row, most significant bit first;
// rows past the end of `bits` are not drawn.
void blit_glyph13(int x, int y, int height, int width, int colour, std::span<const uint8_t> bits);
void draw_glyph13(int x, int y, int height, int width, int colour, std::span<const uint8_t> bits);
int draw_char13(int x, int y, int colour, unsigned char ch, int ignored, void* target_clip);
void text_window_reset13();
// The bottom strip of the key legend, cleared; show_ui_node clears it and
// draws a legend there.
void clear_ui_strip();
void show_ui_node(const char* name);
void draw_panel(int x, int y, int w, int h, int colour);
