#include "de_lzw.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "pc/pc.h"

namespace {

constexpr int kInitBits = 9;
constexpr int kClear = 256;
constexpr int kTableSize = 1 << kLzwMaxBits;
// The longest string a code may stand for; a longer chain is a damaged stream.
constexpr uint32_t kMaxString = 20012 - 4096;

// The code reader: codes packed LSB first in groups of n_bits bytes; a width
// change or a clear starts a new group. Each code is cut from one
// little-endian word read at its byte.
struct CodeReader {
    const uint8_t* in = nullptr;
    size_t size = 0;  // bytes of input
    size_t group = 0; // first byte of the current group
    size_t next = 0;  // first byte after it
    int offset = 0;   // bit position in the group
    int usable = 0;   // bit positions in the group where a whole code starts
    int n_bits = kInitBits;
    int maxbits = kLzwMaxBits;
    int maxcode = (1 << kInitBits) - 1;
    int maxmaxcode = 1 << kLzwMaxBits;
    bool clear_flg = false;

    // The largest code of the current width; at the widest, the table's end.
    int limit() const { return n_bits >= maxbits ? maxmaxcode : (1 << n_bits) - 1; }

    // A new group; false at the end of the input.
    bool refill(int free_ent) {
        if (free_ent > maxcode && n_bits < kLzwMaxBits) {
            ++n_bits;
            maxcode = limit();
        }
        if (clear_flg) {
            n_bits = kInitBits;
            maxcode = limit();
            clear_flg = false;
        }
        if (next >= size) return false;
        const size_t take = std::min(size - next, static_cast<size_t>(n_bits));
        group = next;
        next += take;
        offset = 0;
        usable = static_cast<int>(take) * 8 - (n_bits - 1);
        return usable > 0; // a short last group with no whole code ends it
    }

    int getcode(int free_ent) {
        if (clear_flg || offset >= usable || free_ent > maxcode) {
            if (!refill(free_ent)) return -1;
        }
        const size_t at = group + static_cast<size_t>(offset >> 3);
        uint32_t w = 0;
        if (at + 4 <= size) {
            w = static_cast<uint32_t>(in[at]) | static_cast<uint32_t>(in[at + 1]) << 8 |
                static_cast<uint32_t>(in[at + 2]) << 16 | static_cast<uint32_t>(in[at + 3]) << 24;
        } else {
            for (size_t i = 0; at + i < size; ++i)
                w |= static_cast<uint32_t>(in[at + i]) << (8 * i);
        }
        const int code = static_cast<int>((w >> (offset & 7)) & ((1u << n_bits) - 1));
        offset += n_bits;
        return code;
    }
};

// Each code's string is a run of output already written: where it starts
// and how long it is. A new code is the previous string plus the first byte
// of the one after it, which follows it in the output.
struct Entry {
    uint32_t at, len;
};

// `n` bytes from `src` to `dst` (earlier output to later, never overlapping)
// in whole words, with no byte written past dst + n.
inline void copy_string(uint8_t* dst, const uint8_t* src, uint32_t n) {
    uint64_t a, b;
    for (; n >= 16; n -= 16, src += 16, dst += 16) {
        std::memcpy(&a, src, 8);
        std::memcpy(&b, src + 8, 8);
        std::memcpy(dst, &a, 8);
        std::memcpy(dst + 8, &b, 8);
    }
    // 0 to 15 bytes left: two word copies that may overlap each other.
    if (n >= 8) {
        std::memcpy(&a, src, 8);
        std::memcpy(&b, src + n - 8, 8);
        std::memcpy(dst, &a, 8);
        std::memcpy(dst + n - 8, &b, 8);
    } else if (n >= 4) {
        uint32_t c, d;
        std::memcpy(&c, src, 4);
        std::memcpy(&d, src + n - 4, 4);
        std::memcpy(dst, &c, 4);
        std::memcpy(dst + n - 4, &d, 4);
    } else if (n >= 2) {
        uint16_t c, d;
        std::memcpy(&c, src, 2);
        std::memcpy(&d, src + n - 2, 2);
        std::memcpy(dst, &c, 2);
        std::memcpy(dst + n - 2, &d, 2);
    } else if (n == 1) {
        *dst = *src;
    }
}

// The stream's maximum code width and block mode; 0 after the refusal message.
int stream_bits(std::span<const uint8_t> src) {
    if (src.size() < 3 || src[0] != 0x1F || src[1] != 0x9D) {
        pc::con_eprintf("Input not in compressed format\n");
        return 0;
    }
    const int maxbits = src[2] & 0x1F;
    if (maxbits > kLzwMaxBits) {
        pc::con_eprintf("data compressed with %d bits, can only handle %d bits\n", maxbits,
                        kLzwMaxBits);
        return 0;
    }
    return maxbits;
}

} // namespace

int lzw_decompress(std::span<const uint8_t> src, std::span<uint8_t> dst) {
    const int maxbits = stream_bits(src);
    if (maxbits == 0) return 0;
    const bool block = (src[2] & 0x80) != 0;
    std::array<Entry, kTableSize> table; // entries below free_ent are set before use

    CodeReader rd;
    rd.in = src.data() + 3;
    rd.size = src.size() - 3;
    rd.maxbits = maxbits;
    rd.maxmaxcode = 1 << maxbits;
    rd.maxcode = rd.limit();
    int free_ent = block ? 257 : 256;
    uint8_t* const out0 = dst.data();
    const size_t cap = dst.size();

    const int first = rd.getcode(free_ent);
    if (first < 0 || first > 255) return 0; // no stream, or no literal to start with
    if (cap == 0) return 0;
    out0[0] = static_cast<uint8_t>(first);
    size_t out = 1;
    if (out == cap) return 1;
    Entry prev{0, 1}; // the previous code's string in the output

    for (int code; (code = rd.getcode(free_ent)) >= 0;) {
        if (code == kClear && block) {
            rd.clear_flg = true;
            free_ent = 256;
            if ((code = rd.getcode(free_ent)) < 0) break;
        }
        if (code > free_ent) break; // not a code this stream can hold yet
        // The string: a literal, a known code, or (the next free code) the
        // previous string plus its own first byte.
        const Entry s = code < 256         ? Entry{0, 1}
                        : code == free_ent ? Entry{prev.at, prev.len + 1}
                                           : table[static_cast<size_t>(code)];
        if (s.len > kMaxString) break;
        const size_t room = cap - out;
        if (code < 256) {
            out0[out] = static_cast<uint8_t>(code);
        } else if (code == free_ent) {
            const uint32_t n = static_cast<uint32_t>(std::min<size_t>(prev.len, room));
            copy_string(out0 + out, out0 + prev.at, n);
            if (room > prev.len) out0[out + prev.len] = out0[prev.at];
        } else {
            copy_string(out0 + out, out0 + s.at,
                        static_cast<uint32_t>(std::min<size_t>(s.len, room)));
        }
        if (s.len >= room) {
            out = cap;
            break;
        }
        if (free_ent < rd.maxmaxcode) {
            table[static_cast<size_t>(free_ent)] = Entry{prev.at, prev.len + 1};
            ++free_ent;
        }
        prev = Entry{static_cast<uint32_t>(out), s.len};
        out += s.len;
    }
    return static_cast<int>(out);
}
