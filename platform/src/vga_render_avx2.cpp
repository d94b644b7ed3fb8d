// The planar 16-colour render 32 plane bytes (256 pixels) a step with AVX2:
// the SSSE3 kernel's steps on both 128-bit lanes, with two cross-lane moves
// so that each store holds eight neighbouring pixels. The chain-4 256-colour
// render 32 pixels a step: vector shifts put the four planes' bytes in pixel
// order, and the colours are looked up one by one into vector registers.
#include "vga_render_rows.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

#if defined(__x86_64__)
#include <immintrin.h>

namespace pc::render_rows {

bool have_avx2() {
    __builtin_cpu_init(); // may run before the CPU model is known (static initialisation)
    return __builtin_cpu_supports("avx2");
}

namespace {

#define VPC_AVX2 __attribute__((target("avx2")))

template <int from, int to>
VPC_AVX2 inline __m256i bit(__m256i v) {
    const __m256i m = _mm256_set1_epi8(static_cast<char>(1 << to));
    if constexpr (from > to) return _mm256_and_si256(_mm256_srli_epi16(v, from - to), m);
    if constexpr (from < to) return _mm256_and_si256(_mm256_slli_epi16(v, to - from), m);
    return _mm256_and_si256(v, m);
}

// Pixel values of column 7-k: bit k of plane p moved to bit p of each byte.
template <int k>
VPC_AVX2 inline __m256i column(__m256i p0, __m256i p1, __m256i p2, __m256i p3) {
    return _mm256_or_si256(_mm256_or_si256(bit<k, 0>(p0), bit<k, 1>(p1)),
                           _mm256_or_si256(bit<k, 2>(p2), bit<k, 3>(p3)));
}

struct Channels {
    __m256i r, g, b, a;
};

// 32 pixel values in screen order to 32 RGBA pixels.
VPC_AVX2 inline void put32(const Channels& c, __m256i idx, uint32_t* out) {
    // Groups of four in the order 0 2 4 6 | 1 3 5 7, so that the in-lane
    // unpacks below give pixels 0-7, 8-15, 16-23, 24-31.
    idx = _mm256_permutevar8x32_epi32(idx, _mm256_setr_epi32(0, 2, 4, 6, 1, 3, 5, 7));
    const __m256i r = _mm256_shuffle_epi8(c.r, idx);
    const __m256i g = _mm256_shuffle_epi8(c.g, idx);
    const __m256i b = _mm256_shuffle_epi8(c.b, idx);
    const __m256i rg_lo = _mm256_unpacklo_epi8(r, g), rg_hi = _mm256_unpackhi_epi8(r, g);
    const __m256i ba_lo = _mm256_unpacklo_epi8(b, c.a), ba_hi = _mm256_unpackhi_epi8(b, c.a);
    auto* o = reinterpret_cast<__m256i*>(out);
    _mm256_storeu_si256(o + 0, _mm256_unpacklo_epi16(rg_lo, ba_lo));
    _mm256_storeu_si256(o + 1, _mm256_unpackhi_epi16(rg_lo, ba_lo));
    _mm256_storeu_si256(o + 2, _mm256_unpacklo_epi16(rg_hi, ba_hi));
    _mm256_storeu_si256(o + 3, _mm256_unpackhi_epi16(rg_hi, ba_hi));
}

VPC_AVX2 Channels channels(const uint32_t lut[16]) {
    alignas(16) uint8_t t[4][16];
    for (int i = 0; i < 16; ++i)
        for (int c = 0; c < 4; ++c) t[c][i] = static_cast<uint8_t>(lut[i] >> (8 * c));
    auto load = [&t](int c) VPC_AVX2 {
        return _mm256_broadcastsi128_si256(_mm_load_si128(reinterpret_cast<const __m128i*>(t[c])));
    };
    return {load(0), load(1), load(2), load(3)};
}

// The values of 32 chain-4 pixels in screen order: byte 4g of plane p is the
// value of pixel 4g + p, so each doubleword of the planes gives one byte.
VPC_AVX2 inline __m256i chain4_values(const uint8_t* const planes[4], std::size_t at) {
    const __m256i low = _mm256_set1_epi32(0xFF);
    auto plane = [&](int p) VPC_AVX2 {
        return _mm256_and_si256(
            _mm256_loadu_si256(reinterpret_cast<const __m256i*>(planes[p] + at)), low);
    };
    return _mm256_or_si256(
        _mm256_or_si256(plane(0), _mm256_slli_epi32(plane(1), 8)),
        _mm256_or_si256(_mm256_slli_epi32(plane(2), 16), _mm256_slli_epi32(plane(3), 24)));
}

// The colours of the four pixel values in `v` (the first in the low byte).
VPC_AVX2 inline __m128i colours4(const uint32_t lut[256], uint32_t v) {
    const uint32_t h = v >> 16;
    __m128i c = _mm_cvtsi32_si128(static_cast<int>(lut[v & 0xFF]));
    c = _mm_insert_epi32(c, static_cast<int>(lut[(v >> 8) & 0xFF]), 1);
    c = _mm_insert_epi32(c, static_cast<int>(lut[h & 0xFF]), 2);
    return _mm_insert_epi32(c, static_cast<int>(lut[h >> 8]), 3);
}

} // namespace

// The pixel values of a block go through a buffer: read back as integers
// once they are in the cache, which is faster than taking them out of the
// vector registers (and than a gather, on the CPUs this was measured on).
VPC_AVX2 void chain4_avx2(const uint8_t* const planes[4], int steps, const uint32_t lut[256],
                          uint32_t* out) {
    constexpr int kBlock = 32; // steps a block
    alignas(32) uint8_t values[32 * kBlock];
    for (int first = 0; first < steps; first += kBlock) {
        const int n = std::min(kBlock, steps - first);
        const std::size_t at = 32 * static_cast<std::size_t>(first);
        for (int i = 0; i < n; ++i)
            _mm256_store_si256(reinterpret_cast<__m256i*>(values + 32 * i),
                               chain4_values(planes, at + 32 * static_cast<std::size_t>(i)));
        uint32_t* o = out + at;
        for (int x = 0; x < 32 * n; x += 8) {
            uint32_t a = 0, b = 0;
            std::memcpy(&a, values + x, 4);
            std::memcpy(&b, values + x + 4, 4);
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(o + x),
                                _mm256_set_m128i(colours4(lut, b), colours4(lut, a)));
        }
    }
}

VPC_AVX2 void planar16_avx2(const uint8_t* const planes[4], int chunks, const uint32_t lut[16],
                            uint32_t* out) {
    const Channels ch = channels(lut);
    for (int n = 0; n < chunks; ++n) {
        const __m256i p0 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(planes[0] + 32 * n));
        const __m256i p1 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(planes[1] + 32 * n));
        const __m256i p2 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(planes[2] + 32 * n));
        const __m256i p3 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(planes[3] + 32 * n));
        // Columns 0..7 (bits 7..0), one byte per plane address; the low lane
        // holds addresses 0-15, the high lane 16-31.
        const __m256i c0 = column<7>(p0, p1, p2, p3), c1 = column<6>(p0, p1, p2, p3);
        const __m256i c2 = column<5>(p0, p1, p2, p3), c3 = column<4>(p0, p1, p2, p3);
        const __m256i c4 = column<3>(p0, p1, p2, p3), c5 = column<2>(p0, p1, p2, p3);
        const __m256i c6 = column<1>(p0, p1, p2, p3), c7 = column<0>(p0, p1, p2, p3);
        const __m256i a01l = _mm256_unpacklo_epi8(c0, c1), a01h = _mm256_unpackhi_epi8(c0, c1);
        const __m256i a23l = _mm256_unpacklo_epi8(c2, c3), a23h = _mm256_unpackhi_epi8(c2, c3);
        const __m256i a45l = _mm256_unpacklo_epi8(c4, c5), a45h = _mm256_unpackhi_epi8(c4, c5);
        const __m256i a67l = _mm256_unpacklo_epi8(c6, c7), a67h = _mm256_unpackhi_epi8(c6, c7);
        // Per lane: pixels 0-3 (q[0..3]) and 4-7 (q[4..7]) of addresses
        // 0-3, 4-7, 8-11, 12-15 of that lane.
        const __m256i q[8] = {
            _mm256_unpacklo_epi16(a01l, a23l), _mm256_unpackhi_epi16(a01l, a23l),
            _mm256_unpacklo_epi16(a01h, a23h), _mm256_unpackhi_epi16(a01h, a23h),
            _mm256_unpacklo_epi16(a45l, a67l), _mm256_unpackhi_epi16(a45l, a67l),
            _mm256_unpacklo_epi16(a45h, a67h), _mm256_unpackhi_epi16(a45h, a67h),
        };
        uint32_t* o = out + 256 * n;
        for (int g = 0; g < 4; ++g) {
            const __m256i x = _mm256_unpacklo_epi32(q[g], q[g + 4]); // addresses 4g, 4g+1
            const __m256i y = _mm256_unpackhi_epi32(q[g], q[g + 4]); // 4g+2, 4g+3
            put32(ch, _mm256_permute2x128_si256(x, y, 0x20), o + 32 * g);
            put32(ch, _mm256_permute2x128_si256(x, y, 0x31), o + 128 + 32 * g);
        }
    }
}

} // namespace pc::render_rows

#else

namespace pc::render_rows {

bool have_avx2() {
    return false;
}

void planar16_avx2(const uint8_t* const*, int, const uint32_t*, uint32_t*) {}
void chain4_avx2(const uint8_t* const*, int, const uint32_t*, uint32_t*) {}

} // namespace pc::render_rows

#endif
