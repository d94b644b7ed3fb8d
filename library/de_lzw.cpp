#include "de_lzw.h"

#include <algorithm>
#include <array>
#include <vector>

#include "pc/pc.h"

namespace {

constexpr int kInitBits = 9;
constexpr int kClear = 256;
constexpr int kStackSize = 20012 - 4096;

// The code reader: codes packed LSB first in byte groups of n_bits bytes.
struct CodeReader {
    std::span<const uint8_t> in;
    size_t pos = 0;
    int n_bits = kInitBits;
    int maxbits = kLzwMaxBits;
    int maxcode = (1 << kInitBits) - 1;
    int maxmaxcode = 1 << kLzwMaxBits;
    bool clear_flg = false;
    std::array<uint8_t, kLzwMaxBits> group{};
    int offset = 0; // bit position in the group
    int size = 0;   // usable bits in the group

    // The largest code of the current width; at the widest, the table's end.
    int limit() const { return n_bits >= maxbits ? maxmaxcode : (1 << n_bits) - 1; }

    int getcode(int free_ent) {
        if (clear_flg || offset >= size || free_ent > maxcode) {
            if (free_ent > maxcode && n_bits < kLzwMaxBits) {
                ++n_bits;
                maxcode = limit();
            }
            if (clear_flg) {
                n_bits = kInitBits;
                maxcode = limit();
                clear_flg = false;
            }
            if (pos >= in.size()) return -1;
            size_t take = std::min(in.size() - pos, static_cast<size_t>(n_bits));
            for (size_t i = 0; i < take; ++i) group[i] = in[pos + i];
            pos += take;
            offset = 0;
            size = static_cast<int>(take) * 8 - (n_bits - 1);
            if (size <= 0) return -1; // a short last group with no whole code
        }
        int code = 0;
        for (int i = 0; i < n_bits; ++i) {
            int bit = offset + i;
            if (group[static_cast<size_t>(bit >> 3)] & (1 << (bit & 7))) code |= 1 << i;
        }
        offset += n_bits;
        return code;
    }
};

// The code tables: the prefix and suffix of every code, and the stack that
// turns a code's string around.
struct Tables {
    std::vector<uint16_t> prefix = std::vector<uint16_t>(1 << kLzwMaxBits, 0);
    std::vector<uint8_t> suffix = std::vector<uint8_t>(1 << kLzwMaxBits, 0);
    std::vector<uint8_t> stack = std::vector<uint8_t>(kStackSize);
    Tables() {
        for (int c = 0; c < 256; ++c) suffix[static_cast<size_t>(c)] = static_cast<uint8_t>(c);
    }
};

// Writes the string of `code` (for the next free code: the previous string
// plus its own first byte) into dst from `out`, as far as dst reaches; false
// when the chain is longer than any string can be.
bool put_string(Tables& t, int code, int oldcode, int free_ent, int& finchar,
                std::span<uint8_t> dst, size_t& out) {
    size_t sp = 0;
    if (code == free_ent) {
        t.stack[sp++] = static_cast<uint8_t>(finchar);
        code = oldcode;
    }
    while (code >= 256 && sp < t.stack.size()) {
        t.stack[sp++] = t.suffix[static_cast<size_t>(code)];
        code = t.prefix[static_cast<size_t>(code)];
    }
    if (code >= 256) return false;
    finchar = t.suffix[static_cast<size_t>(code)];
    if (sp < t.stack.size()) t.stack[sp++] = static_cast<uint8_t>(finchar);
    while (sp > 0 && out < dst.size()) dst[out++] = t.stack[--sp];
    return true;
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
    Tables t;

    CodeReader rd;
    rd.in = src.subspan(3);
    rd.maxbits = maxbits;
    rd.maxmaxcode = 1 << maxbits;
    rd.maxcode = rd.limit();
    int free_ent = block ? 257 : 256;
    size_t out = 0;

    int oldcode = rd.getcode(free_ent);
    if (oldcode < 0 || oldcode > 255) return 0; // no stream, or no literal to start with
    int finchar = oldcode;
    if (out < dst.size()) dst[out++] = static_cast<uint8_t>(finchar);

    for (int code; (code = rd.getcode(free_ent)) >= 0;) {
        if (code == kClear && block) {
            std::fill_n(t.prefix.begin(), 256, 0);
            rd.clear_flg = true;
            free_ent = 256;
            if ((code = rd.getcode(free_ent)) < 0) break;
        }
        if (code > free_ent) break; // not a code this stream can hold yet
        if (!put_string(t, code, oldcode, free_ent, finchar, dst, out)) break;
        if (out >= dst.size()) break;
        if (free_ent < rd.maxmaxcode) {
            t.prefix[static_cast<size_t>(free_ent)] = static_cast<uint16_t>(oldcode);
            t.suffix[static_cast<size_t>(free_ent)] = static_cast<uint8_t>(finchar);
            ++free_ent;
        }
        oldcode = code;
    }
    return static_cast<int>(out);
}
