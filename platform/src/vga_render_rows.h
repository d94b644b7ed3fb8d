// Row kernels of the planar 16-colour render, shared by its portable and
// vector paths.
#pragma once

#include <cstdint>

namespace pc::render_rows {

// Whether this CPU runs the SSSE3 / AVX2 kernel.
bool have_ssse3();
bool have_avx2();

// 16 * `chunks` plane bytes from each of `planes[0..3]` (no wrap inside) as
// 128 * `chunks` pixels: the colour of pixel value i is lut[i].
void planar16_ssse3(const uint8_t* const planes[4], int chunks, const uint32_t lut[16],
                    uint32_t* out);
// The same, 32 * `chunks` bytes (256 * `chunks` pixels).
void planar16_avx2(const uint8_t* const planes[4], int chunks, const uint32_t lut[16],
                   uint32_t* out);

} // namespace pc::render_rows
