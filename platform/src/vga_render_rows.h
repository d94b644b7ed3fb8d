// Row kernels of the planar 16-colour and chain-4 256-colour renders, shared
// by their portable and vector paths.
#pragma once

#include <array>
#include <cstdint>

namespace pc::render_rows {

// Whether this CPU runs the SSSE3 / AVX2 / AVX-512 (with byte permutes) kernels.
bool have_ssse3();
bool have_avx2();
bool have_avx512();

// 16 * `chunks` plane bytes from each of `planes[0..3]` (no wrap inside) as
// 128 * `chunks` pixels: the colour of pixel value i is lut[i].
void planar16_ssse3(const uint8_t* const planes[4], int chunks, const uint32_t lut[16],
                    uint32_t* out);
// The same, 32 * `chunks` bytes (256 * `chunks` pixels).
void planar16_avx2(const uint8_t* const planes[4], int chunks, const uint32_t lut[16],
                   uint32_t* out);

// Chain-4 rows: pixel 4g + p has the value planes[p][4g]. 32 * `steps`
// pixels (each plane read over 32 * `steps` bytes, no wrap inside), the
// colour of value i being lut[i].
void chain4_avx2(const uint8_t* const planes[4], int steps, const uint32_t lut[256], uint32_t* out);

// The colour table as four byte channels (red, green, blue, alpha), made once
// a frame for the AVX-512 kernel.
struct Channels256 {
    alignas(64) std::array<std::array<uint8_t, 256>, 4> bytes{};
    bool one_alpha = true; // every colour has the alpha of colour 0
};
Channels256 channels256(const std::array<uint32_t, 256>& lut);
// Chain-4 rows: pixel 4g + p has the value planes[p][4g]. 16 * `steps` groups
// (64 * `steps` pixels; each plane read over 64 * `steps` bytes, no wrap
// inside), the colour of value i being the four channel bytes of entry i.
void chain4_avx512(const uint8_t* const planes[4], int steps, const Channels256& colours,
                   uint32_t* out);

} // namespace pc::render_rows
