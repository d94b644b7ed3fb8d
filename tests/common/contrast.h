// The contrast ratio of two screen colours, from their relative luminance
// (sRGB channels linearised, weighted 0.2126/0.7152/0.0722): text is legible
// at 4.5:1 or more against the colour behind it.
#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <map>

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

// The contrast of a text set into a picture, measured in a box that holds the
// text on its background: the colour covering most of the box is the
// background, and the text's ink is the colour standing out most from it among
// those covering at least 2% of the box (edge-smoothing tones lie between the
// two). `at(x, y)` gives a pixel of the frame.
template <class At>
double set_text_contrast(At at, int x0, int y0, int x1, int y1) {
    std::map<rgb, int> count;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) ++count[at(x, y)];
    if (count.empty()) return 0;
    const auto behind = std::max_element(count.begin(), count.end(), [](auto& a, auto& b) {
                            return a.second < b.second;
                        })->first;
    const int least = (x1 - x0) * (y1 - y0) / 50;
    double best = 1;
    for (const auto& [c, n] : count)
        if (n >= least) best = std::max(best, contrast(c, behind));
    return best;
}

} // namespace test_contrast
