// Run-length decoding of one clip plane.
#pragma once

#include <cstdint>
#include <span>

// Decodes all of `src`; output stops at the end of `dst`. Returns the bytes written.
unsigned pcx_decode(std::span<const uint8_t> src, std::span<uint8_t> dst);
