// 256-colour picture clips: the 848-byte header with a 256-entry palette and
// one byte a pixel, the loader and constructor, the palette table that
// reaches the VGA DAC, and the effects that put clips on the 320x200 screen.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "palette.h"

constexpr unsigned kClip13HeadSize = 848;
constexpr int kClip13Blocks = 8;

struct ecp256_head_type {
    uint8_t clip_id[6];
    uint8_t clip_type;
    uint8_t storage_method; // 'D' in memory
    uint16_t x, y;
    uint16_t width, height, bwidth;
    uint16_t max_x, max_y;
    uint8_t num_colors, max_rgb_val, num_planes, active_planes;
    uint16_t reserved_word_1, reserved_word_2;
    uint16_t reserved_bits;
    uint8_t rgb_palette[768];
    uint16_t data_size[kClip13Blocks];
    uint8_t* data[kClip13Blocks]; // memory only
};

// One paint colour of the colour screen: 70 entries for palette 176..245.
constexpr int kPaintEntries = 70;
constexpr int kPaintFirst = 176;
struct color_palette {
    int16_t rgb[kPaintEntries][3];
};

extern std::array<rgb_node, 256> palette_table;
extern std::array<uint8_t, 768> dac_buffer;

// Header fields from the 848 bytes of a file (little-endian); data pointers
// cleared.
void clip13_head_from_bytes(std::span<const uint8_t, kClip13HeadSize> raw, ecp256_head_type& h);
void clip13_head_to_bytes(const ecp256_head_type& h, std::span<uint8_t, kClip13HeadSize> raw);

ecp256_head_type* load_clip13(const char* name);
// A clip file held in memory (the tools, tests and the fuzzer use it).
ecp256_head_type* load_clip13_image(std::span<const uint8_t> file);
ecp256_head_type* new_clip13(int clip_type, int x, int y, int width, int height);
int free_clip13(ecp256_head_type* clip);

int clip_palette_to_table(const ecp256_head_type* clip, std::array<rgb_node, 256>& table);
int copy_colour_entries(const color_palette* block, std::array<rgb_node, 256>& table);
int set_dac_entry(int index, int r, int g, int b);
int upload_palette(const std::array<rgb_node, 256>& table);

int show_clip13(const ecp256_head_type* clip, int delay, int effect);
int show_clip13_plain(const ecp256_head_type* clip);
int closing_wipe(int colour, int delay);
int reveal_inward(const ecp256_head_type* clip, int delay);
int reveal_from_centre(const ecp256_head_type* clip, int delay);
int recolour_rect(int x1, int y1, int x2, int y2, int old_colour, int new_colour);
