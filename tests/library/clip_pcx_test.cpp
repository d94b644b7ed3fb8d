// The run-length plane decoder.
#include <gtest/gtest.h>

#include <vector>

#include "decode.h"

// Feeds pcx_decode short coded streams and checks the count it returns, the bytes it writes and
// the guard bytes after its span. A byte with its top two bits set carries a run count in its low
// six bits, so 0xC3 0x07 gives three bytes of 7.
TEST(ClipRunLength, DecodesAndStaysInsideItsBuffers) {
    const struct {
        std::vector<uint8_t> in;
        size_t out_size;
        std::vector<uint8_t> expect;
        const char* what;
    } cases[] = {
        {{0xC3, 0x07, 0x41}, 8, {0x07, 0x07, 0x07, 0x41}, "a run and a literal"},
        {{0xC0, 0x55, 0x41}, 8, {0x41}, "a count of 0 writes nothing"},
        {{0xFF, 0x00}, 70, std::vector<uint8_t>(63, 0x00), "the longest run"},
        {{0x12, 0xC5}, 8, {0x12}, "a count byte as the last input byte"},
        {{0xC9, 0xAA, 0x01}, 4, {0xAA, 0xAA, 0xAA, 0xAA}, "a run past the buffer is cut"},
        {{0xC1, 0xC4, 0xC2, 0x33}, 8, {0xC4, 0x33, 0x33}, "a run of a count-like byte"},
    };
    for (const auto& c : cases) {
        // Four bytes more than the decoder is told about, so an overrun shows as a changed 0xEE.
        std::vector<uint8_t> out(c.out_size + 4, 0xEE);
        const unsigned n = pcx_decode(c.in, std::span<uint8_t>(out).first(c.out_size));
        ASSERT_EQ(n, c.expect.size()) << c.what;
        EXPECT_TRUE(std::equal(c.expect.begin(), c.expect.end(), out.begin())) << c.what;
        for (size_t i = c.out_size; i < out.size(); ++i) EXPECT_EQ(out[i], 0xEE) << c.what;
    }
}
