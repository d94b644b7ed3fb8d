/*
 * Expands PCX run-length data into a buffer of fixed size.
 */
#include "decode.h"

#include <algorithm>

unsigned pcx_decode(std::span<const uint8_t> src, std::span<uint8_t> dst) {
    size_t in = 0, out = 0;
    while (in < src.size()) {
        uint8_t b = src[in++];
        size_t count = 1;
        // Both top bits set mark a count: C5h 41h writes 41h five times, while 41h alone is
        // written once.
        if ((b & 0xC0) == 0xC0) {
            count = b & 0x3F;
            if (in >= src.size()) break; // count byte with nothing to repeat
            b = src[in++];
        }
        count = std::min(count, dst.size() - out);
        std::fill_n(dst.begin() + static_cast<std::ptrdiff_t>(out), count, b);
        out += count;
    }
    return static_cast<unsigned>(out);
}
