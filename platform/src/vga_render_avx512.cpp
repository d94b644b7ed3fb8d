// The chain-4 256-colour render 64 pixels a step with AVX-512 byte permutes:
// two permutes gather the 64 pixel values from the four planes,
// and each colour channel is looked up as bytes from its 256-entry table (two
// 128-entry permutes, chosen by the value's top bit). The values are put in
// an order that makes the byte unpacks, which stay in 128-bit lanes, store
// sixteen neighbouring pixels at a time.
#include "vga_render_rows.h"

#include <cstddef>

namespace pc::render_rows {

Channels256 channels256(const std::array<uint32_t, 256>& lut) {
    Channels256 c;
    for (std::size_t i = 0; i < 256; ++i) {
        for (std::size_t k = 0; k < 4; ++k) c.bytes[k][i] = static_cast<uint8_t>(lut[i] >> (8 * k));
        c.one_alpha = c.one_alpha && c.bytes[3][i] == c.bytes[3][0];
    }
    return c;
}

} // namespace pc::render_rows

#if defined(__x86_64__)
#include <immintrin.h>

namespace pc::render_rows {

bool have_avx512() {
    __builtin_cpu_init(); // may run before the CPU model is known (static initialisation)
    return __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") &&
           __builtin_cpu_supports("avx512vbmi");
}

namespace {

#define VPC_AVX512 __attribute__((target("avx512f,avx512bw,avx512vbmi")))

// The unpacks put byte q of the channel vectors into store (q >> 2) & 3,
// dword 4 * (q >> 4) + (q & 3): so byte q takes pixel 16 * ((q >> 2) & 3) +
// 4 * (q >> 4) + (q & 3), which is plane q & 3 at group 4 * ((q >> 2) & 3) +
// (q >> 4). Selectors into a pair of planes (64 bytes each, the group's byte
// at 4 * group): planes 0-1 for q & 3 < 2, planes 2-3 otherwise.
struct Selectors {
    std::array<uint8_t, 64> pair{};
};

constexpr Selectors make_selectors() {
    Selectors s{};
    for (int q = 0; q < 64; ++q) {
        const int group = 4 * ((q >> 2) & 3) + (q >> 4);
        const int second = q & 1; // plane 1 of the pair 0-1, or 3 of 2-3
        s.pair[static_cast<std::size_t>(q)] = static_cast<uint8_t>(64 * second + 4 * group);
    }
    return s;
}
constexpr Selectors kSelectors = make_selectors();
constexpr __mmask64 kUpperPair = 0xCCCCCCCCCCCCCCCCull; // bytes whose plane is 2 or 3

struct Channel {
    __m512i t0, t1, t2, t3; // entries 0-63, 64-127, 128-191, 192-255
};

VPC_AVX512 Channel channel(const std::array<uint8_t, 256>& t) {
    return {_mm512_load_si512(t.data()), _mm512_load_si512(t.data() + 64),
            _mm512_load_si512(t.data() + 128), _mm512_load_si512(t.data() + 192)};
}

VPC_AVX512 inline __m512i look_up(const Channel& ch, __m512i idx, __mmask64 top) {
    const __m512i lo = _mm512_permutex2var_epi8(ch.t0, idx, ch.t1);
    const __m512i hi = _mm512_permutex2var_epi8(ch.t2, idx, ch.t3);
    return _mm512_mask_blend_epi8(top, lo, hi);
}

} // namespace

VPC_AVX512 void chain4_avx512(const uint8_t* const planes[4], int steps, const Channels256& colours,
                              uint32_t* out) {
    const Channel r = channel(colours.bytes[0]), g = channel(colours.bytes[1]);
    const Channel b = channel(colours.bytes[2]), a = channel(colours.bytes[3]);
    const bool one_alpha = colours.one_alpha; // then no look-up
    const __m512i alpha = _mm512_set1_epi8(static_cast<char>(colours.bytes[3][0]));
    const __m512i sel = _mm512_loadu_si512(kSelectors.pair.data());
    for (int n = 0; n < steps; ++n) {
        const std::size_t at = 64 * static_cast<std::size_t>(n);
        const __m512i p0 = _mm512_loadu_si512(planes[0] + at);
        const __m512i p1 = _mm512_loadu_si512(planes[1] + at);
        const __m512i p2 = _mm512_loadu_si512(planes[2] + at);
        const __m512i p3 = _mm512_loadu_si512(planes[3] + at);
        const __m512i idx =
            _mm512_mask_blend_epi8(kUpperPair, _mm512_permutex2var_epi8(p0, sel, p1),
                                   _mm512_permutex2var_epi8(p2, sel, p3));
        const __mmask64 top = _mm512_movepi8_mask(idx);
        const __m512i rv = look_up(r, idx, top), gv = look_up(g, idx, top);
        const __m512i bv = look_up(b, idx, top), av = one_alpha ? alpha : look_up(a, idx, top);
        const __m512i rg_lo = _mm512_unpacklo_epi8(rv, gv), rg_hi = _mm512_unpackhi_epi8(rv, gv);
        const __m512i ba_lo = _mm512_unpacklo_epi8(bv, av), ba_hi = _mm512_unpackhi_epi8(bv, av);
        uint32_t* o = out + at;
        _mm512_storeu_si512(o + 0, _mm512_unpacklo_epi16(rg_lo, ba_lo));
        _mm512_storeu_si512(o + 16, _mm512_unpackhi_epi16(rg_lo, ba_lo));
        _mm512_storeu_si512(o + 32, _mm512_unpacklo_epi16(rg_hi, ba_hi));
        _mm512_storeu_si512(o + 48, _mm512_unpackhi_epi16(rg_hi, ba_hi));
    }
}

} // namespace pc::render_rows

#else

namespace pc::render_rows {

bool have_avx512() {
    return false;
}

void chain4_avx512(const uint8_t* const*, int, const Channels256&, uint32_t*) {}

} // namespace pc::render_rows

#endif
