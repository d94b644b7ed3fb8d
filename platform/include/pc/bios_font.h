// The BIOS ROM fonts: code page 437 glyphs, 8 pixels wide (bit 7 = leftmost),
// one byte per row, glyph c at c * height. Generated at build time from the
// console fonts of the build machine.
#pragma once

#include <array>
#include <cstdint>
#include <span>

namespace pc {

extern const std::array<uint8_t, 256 * 16> kRomFont8x16;
extern const std::array<uint8_t, 256 * 14> kRomFont8x14;
extern const std::array<uint8_t, 256 * 8> kRomFont8x8;

// The ROM font of a character height (16, 14, else 8).
std::span<const uint8_t> rom_font(int height);

} // namespace pc
