/*
 * Fills memory with a repeated byte, word or pair of words, storing each word low byte first
 * whatever the host's byte order.
 */
#include "f_memset.h"

#include <cstring>

namespace {

unsigned char* put_word(unsigned char* p, unsigned w) {
    p[0] = static_cast<unsigned char>(w & 0xFF);
    p[1] = static_cast<unsigned char>((w >> 8) & 0xFF);
    return p + 2;
}

} // namespace

void f_memsetw(unsigned char* p, unsigned w, unsigned count) {
    for (unsigned i = 0; i < count; ++i) p = put_word(p, w);
}

void f_memsetb(unsigned char* p, unsigned b, unsigned count) {
    if (count > 0) std::memset(p, static_cast<int>(b & 0xFF), count);
}

// `count` counts pairs, so 4 * count bytes are written.
void f_memset2w(unsigned char* p, unsigned w1, unsigned w2, unsigned count) {
    for (unsigned i = 0; i < count; ++i) p = put_word(put_word(p, w1), w2);
}
