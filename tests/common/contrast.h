// The contrast ratio of two screen colours, from their relative luminance
// (sRGB channels linearised, weighted 0.2126/0.7152/0.0722): text is legible
// at 4.5:1 or more against the colour behind it.
#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

namespace test_contrast {

using rgb = std::array<uint8_t, 3>;

inline double luminance(const rgb& c) {
    auto lin = [](uint8_t v) {
        const double s = v / 255.0;
        return s <= 0.03928 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * lin(c[0]) + 0.7152 * lin(c[1]) + 0.0722 * lin(c[2]);
}

inline double contrast(const rgb& a, const rgb& b) {
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

} // namespace test_contrast
