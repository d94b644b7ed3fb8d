// The planar 16-colour render sixteen plane bytes (128 pixels) a step with
// SSSE3 byte shuffles: bit k of the four planes makes the pixel values of
// column 7-k, three unpack levels put them in screen order, and one shuffle
// per colour channel looks up sixteen pixels at once.
#include "vga_render_rows.h"

#if defined(__x86_64__)
#include <immintrin.h>

namespace pc::render_rows {

bool have_ssse3() {
    __builtin_cpu_init(); // may run before the CPU model is known (static initialisation)
    return __builtin_cpu_supports("ssse3");
}

namespace {

// Pixel values of column 7-k: bit k of plane p moved to bit p of each byte.
// A 16-bit shift stays correct per byte because only bit p survives the mask.
template <int k>
__attribute__((target("ssse3"))) inline __m128i column(__m128i p0, __m128i p1, __m128i p2,
                                                       __m128i p3) {
    auto bit = [](__m128i v, int from, int to) {
        const __m128i m = _mm_set1_epi8(static_cast<char>(1 << to));
        if (from > to) return _mm_and_si128(_mm_srli_epi16(v, from - to), m);
        if (from < to) return _mm_and_si128(_mm_slli_epi16(v, to - from), m);
        return _mm_and_si128(v, m);
    };
    return _mm_or_si128(_mm_or_si128(bit(p0, k, 0), bit(p1, k, 1)),
                        _mm_or_si128(bit(p2, k, 2), bit(p3, k, 3)));
}

struct Channels {
    __m128i r, g, b, a;
};

// Sixteen pixel values in screen order to sixteen RGBA pixels.
__attribute__((target("ssse3"))) inline void put16(const Channels& c, __m128i idx, uint32_t* out) {
    const __m128i r = _mm_shuffle_epi8(c.r, idx);
    const __m128i g = _mm_shuffle_epi8(c.g, idx);
    const __m128i b = _mm_shuffle_epi8(c.b, idx);
    const __m128i rg_lo = _mm_unpacklo_epi8(r, g), rg_hi = _mm_unpackhi_epi8(r, g);
    const __m128i ba_lo = _mm_unpacklo_epi8(b, c.a), ba_hi = _mm_unpackhi_epi8(b, c.a);
    auto* o = reinterpret_cast<__m128i*>(out);
    _mm_storeu_si128(o + 0, _mm_unpacklo_epi16(rg_lo, ba_lo));
    _mm_storeu_si128(o + 1, _mm_unpackhi_epi16(rg_lo, ba_lo));
    _mm_storeu_si128(o + 2, _mm_unpacklo_epi16(rg_hi, ba_hi));
    _mm_storeu_si128(o + 3, _mm_unpackhi_epi16(rg_hi, ba_hi));
}

__attribute__((target("ssse3"))) Channels channels(const uint32_t lut[16]) {
    alignas(16) uint8_t t[4][16];
    for (int i = 0; i < 16; ++i)
        for (int c = 0; c < 4; ++c) t[c][i] = static_cast<uint8_t>(lut[i] >> (8 * c));
    auto load = [&t](int c) { return _mm_load_si128(reinterpret_cast<const __m128i*>(t[c])); };
    return {load(0), load(1), load(2), load(3)};
}

} // namespace

__attribute__((target("ssse3"))) void planar16_ssse3(const uint8_t* const planes[4], int chunks,
                                                     const uint32_t lut[16], uint32_t* out) {
    const Channels ch = channels(lut);
    for (int n = 0; n < chunks; ++n) {
        auto load = [n](const uint8_t* p) {
            return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * n));
        };
        const __m128i p0 = load(planes[0]), p1 = load(planes[1]), p2 = load(planes[2]),
                      p3 = load(planes[3]);
        // Columns 0..7 (bits 7..0), one byte per plane address.
        const __m128i c0 = column<7>(p0, p1, p2, p3), c1 = column<6>(p0, p1, p2, p3);
        const __m128i c2 = column<5>(p0, p1, p2, p3), c3 = column<4>(p0, p1, p2, p3);
        const __m128i c4 = column<3>(p0, p1, p2, p3), c5 = column<2>(p0, p1, p2, p3);
        const __m128i c6 = column<1>(p0, p1, p2, p3), c7 = column<0>(p0, p1, p2, p3);
        // Pairs, then quads, then the eight pixels of each address in order.
        const __m128i a01l = _mm_unpacklo_epi8(c0, c1), a01h = _mm_unpackhi_epi8(c0, c1);
        const __m128i a23l = _mm_unpacklo_epi8(c2, c3), a23h = _mm_unpackhi_epi8(c2, c3);
        const __m128i a45l = _mm_unpacklo_epi8(c4, c5), a45h = _mm_unpackhi_epi8(c4, c5);
        const __m128i a67l = _mm_unpacklo_epi8(c6, c7), a67h = _mm_unpackhi_epi8(c6, c7);
        const __m128i q[8] = {
            _mm_unpacklo_epi16(a01l, a23l), _mm_unpackhi_epi16(a01l, a23l), // addresses 0-3, 4-7
            _mm_unpacklo_epi16(a01h, a23h), _mm_unpackhi_epi16(a01h, a23h), // 8-11, 12-15
            _mm_unpacklo_epi16(a45l, a67l), _mm_unpackhi_epi16(a45l, a67l),
            _mm_unpacklo_epi16(a45h, a67h), _mm_unpackhi_epi16(a45h, a67h),
        };
        uint32_t* o = out + 128 * n;
        for (int g = 0; g < 4; ++g) {
            put16(ch, _mm_unpacklo_epi32(q[g], q[g + 4]), o + 32 * g);
            put16(ch, _mm_unpackhi_epi32(q[g], q[g + 4]), o + 32 * g + 16);
        }
    }
}

} // namespace pc::render_rows

#else

namespace pc::render_rows {

bool have_ssse3() {
    return false;
}

void planar16_ssse3(const uint8_t* const*, int, const uint32_t*, uint32_t*) {}

} // namespace pc::render_rows

#endif
