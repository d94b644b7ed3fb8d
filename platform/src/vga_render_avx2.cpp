// The planar 16-colour render 32 plane bytes (256 pixels) a step with AVX2:
// the SSSE3 kernel's steps on both 128-bit lanes, with two cross-lane moves
// so that each store holds eight neighbouring pixels.
#include "vga_render_rows.h"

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

} // namespace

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

} // namespace pc::render_rows

#endif
