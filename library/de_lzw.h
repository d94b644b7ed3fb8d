// LZW decoding of one clip plane stored in the format of the Unix compress
// program (magic 1Fh 9Dh, at most 12-bit codes, block mode optional).
#pragma once

#include <cstdint>
#include <span>

constexpr int kLzwMaxBits = 12;

// Decodes `src` into `dst`; the bytes written, 0 when the input is refused.
// A code beyond the next free code ends the plane where it stands.
int lzw_decompress(std::span<const uint8_t> src, std::span<uint8_t> dst);
