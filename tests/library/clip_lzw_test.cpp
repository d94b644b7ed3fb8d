// The LZW plane decoder against streams of the Unix compress program, and
// its refusals of streams it cannot hold.
#include <algorithm>
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "de_lzw.h"
#include "gfx_test_util.h"

namespace {

bool have_compress() {
    return std::system("command -v compress >/dev/null 2>&1") == 0;
}

// Runs compress with `args` over `data` in a temp folder; the stream, or
// nothing when compress's own decoder cannot restore `data` from it (this
// ncompress writes unreadable streams for -b 9 once its table fills, and for -C).
std::vector<uint8_t> compress_with(const std::vector<uint8_t>& data, const std::string& args) {
    gfx_test::TempDir dir;
    dir.write("plane.raw", data);
    const std::string cmd = "compress -f -c " + args + " plane.raw > plane.Z 2>/dev/null";
    (void)std::system(cmd.c_str());
    if (std::system("compress -d -c plane.Z 2>/dev/null | cmp -s - plane.raw") != 0) return {};
    std::ifstream f(dir.file("plane.Z"), std::ios::binary);
    return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

std::vector<uint8_t> picture_like(size_t n) {
    std::vector<uint8_t> v(n);
    for (size_t i = 0; i < n; ++i)
        v[i] = static_cast<uint8_t>((i / 80) % 7 == 0 ? 0xFF : (i * 13) >> 5);
    return v;
}

std::vector<uint8_t> noisy(size_t n, unsigned seed) {
    std::mt19937 rng(seed);
    std::vector<uint8_t> v(n);
    // Runs of random bytes: the table fills and compress clears it in block mode.
    for (size_t i = 0; i < n; ++i) v[i] = static_cast<uint8_t>(rng() % 40);
    return v;
}

} // namespace

TEST(ClipLzw, DecodesCompressStreamsOfEveryWidth) {
    if (!have_compress()) GTEST_SKIP() << "compress is not installed";
    gfx_test::boot_plain();
    const struct {
        const char* args;
        const char* what;
    } cases[] = {{"-b 9", "9 bits, block"},         {"-b 10", "10 bits, block"},
                 {"-b 11", "11 bits, block"},       {"-b 12", "12 bits, block"},
                 {"-C -b 9", "9 bits, no block"},   {"-C -b 10", "10 bits, no block"},
                 {"-C -b 11", "11 bits, no block"}, {"-C -b 12", "12 bits, no block"}};
    const std::vector<std::vector<uint8_t>> inputs = {
        picture_like(38400), noisy(38400, 7), noisy(60000, 3), picture_like(300), {0x41}};
    int decoded = 0;
    for (const auto& c : cases) {
        for (const auto& in : inputs) {
            const auto z = compress_with(in, c.args);
            if (z.empty()) continue; // compress cannot read this one back either
            ++decoded;
            std::vector<uint8_t> out(in.size() + 2, 0xEE);
            const int n = lzw_decompress(z, out);
            ASSERT_EQ(n, static_cast<int>(in.size())) << c.what << ", input of " << in.size();
            EXPECT_TRUE(std::equal(in.begin(), in.end(), out.begin())) << c.what;
            EXPECT_EQ(out[in.size()], 0xEE) << c.what << ": nothing written past the data";
        }
    }
    EXPECT_GE(decoded, 12) << "the 10- to 12-bit block-mode streams must all be there";
}

namespace {

// A compress-format encoder of the test's own: codes 9 bits wide growing to
// `maxbits`, written LSB first in byte groups, the group padded out when the
// width changes; in block mode a full table is cleared with code 256. It makes
// the 9-bit and non-block streams that this ncompress cannot write readably.
class LzwEncoder {
  public:
    LzwEncoder(int maxbits, bool block)
        : maxbits_(maxbits), block_(block), maxmaxcode_(1 << maxbits),
          free_ent_(block ? 257 : 256) {
        out_ = {0x1F, 0x9D, static_cast<uint8_t>(maxbits | (block ? 0x80 : 0))};
        maxcode_ = limit();
    }

    std::vector<uint8_t> encode(const std::vector<uint8_t>& in) {
        if (in.empty()) return out_;
        std::map<uint32_t, int> table;
        int ent = in[0];
        for (size_t i = 1; i < in.size(); ++i) {
            const uint32_t key = static_cast<uint32_t>(ent) << 8 | in[i];
            if (auto it = table.find(key); it != table.end()) {
                ent = it->second;
                continue;
            }
            put(ent);
            ent = in[i];
            if (free_ent_ < maxmaxcode_) {
                table[key] = free_ent_++;
            } else if (block_) {
                table.clear();
                free_ent_ = 257;
                clear_ = true;
                put(256);
            }
        }
        put(ent);
        flush(static_cast<size_t>((offset_ + 7) / 8));
        return out_;
    }

  private:
    int limit() const { return n_bits_ == maxbits_ ? maxmaxcode_ : (1 << n_bits_) - 1; }

    void flush(size_t bytes) {
        out_.insert(out_.end(), group_.begin(), group_.begin() + static_cast<long>(bytes));
        group_.fill(0);
        offset_ = 0;
    }

    void put(int code) {
        for (int b = 0; b < n_bits_; ++b, ++offset_)
            if (code & (1 << b)) group_[static_cast<size_t>(offset_ >> 3)] |= 1 << (offset_ & 7);
        if (offset_ == n_bits_ * 8) flush(static_cast<size_t>(n_bits_));
        if (free_ent_ > maxcode_ || clear_) {
            if (offset_ > 0) flush(static_cast<size_t>(n_bits_));
            n_bits_ = clear_ ? 9 : n_bits_ + 1;
            clear_ = false;
            maxcode_ = limit();
        }
    }

    int maxbits_;
    bool block_;
    int maxmaxcode_, free_ent_, maxcode_ = 0;
    int n_bits_ = 9, offset_ = 0;
    bool clear_ = false;
    std::array<uint8_t, 16> group_{};
    std::vector<uint8_t> out_;
};

// What compress itself makes of a stream: its output, or nothing when it
// refuses the stream.
std::optional<std::vector<uint8_t>> uncompress_with_tool(const std::vector<uint8_t>& z) {
    gfx_test::TempDir dir;
    dir.write("plane.Z", z);
    if (std::system("compress -d -c plane.Z > plane.raw 2>/dev/null") != 0) return std::nullopt;
    std::ifstream f(dir.file("plane.raw"), std::ios::binary);
    return std::vector<uint8_t>{std::istreambuf_iterator<char>(f),
                                std::istreambuf_iterator<char>()};
}

} // namespace

TEST(ClipLzw, DecodesNineBitAndNonBlockStreamsOfItsOwnEncoder) {
    gfx_test::boot_plain();
    // compress -d reads the streams of 10 bits and more back (so it checks the
    // encoder); at 9 bits its reader widens the codes once the table is full.
    const struct {
        int bits;
        bool block;
    } cases[] = {{9, true},   {9, false}, {10, false}, {11, false},
                 {12, false}, {10, true}, {11, true},  {12, true}};
    // The noisy inputs fill the table several times: clears in block mode,
    // a full table that stays full without it.
    const std::vector<std::vector<uint8_t>> inputs = {
        picture_like(38400), noisy(38400, 7), noisy(60000, 3), picture_like(300), {0x41}};
    for (const auto& c : cases) {
        for (const auto& in : inputs) {
            const auto z = LzwEncoder(c.bits, c.block).encode(in);
            const std::string what = std::to_string(c.bits) + (c.block ? " bits, block" : " bits") +
                                     ", input of " + std::to_string(in.size());
            if (c.bits >= 10 && have_compress()) {
                const auto back = uncompress_with_tool(z);
                ASSERT_TRUE(back.has_value()) << what << ": compress refuses it";
                EXPECT_EQ(*back, in) << what << " (compress)";
            }
            std::vector<uint8_t> out(in.size() + 2, 0xEE);
            ASSERT_EQ(lzw_decompress(z, out), static_cast<int>(in.size())) << what;
            EXPECT_TRUE(std::equal(in.begin(), in.end(), out.begin())) << what;
            EXPECT_EQ(out[in.size()], 0xEE) << what << ": nothing written past the data";
        }
    }
}

TEST(ClipLzw, OutputStopsAtTheEndOfThePlaneBuffer) {
    if (!have_compress()) GTEST_SKIP() << "compress is not installed";
    gfx_test::boot_plain();
    const auto in = picture_like(5000);
    const auto z = compress_with(in, "-b 12");
    std::vector<uint8_t> out(1000 + 16, 0xEE);
    const int n = lzw_decompress(z, std::span<uint8_t>(out).first(1000));
    EXPECT_EQ(n, 1000);
    EXPECT_TRUE(std::equal(in.begin(), in.begin() + 1000, out.begin()));
    for (size_t i = 1000; i < out.size(); ++i) EXPECT_EQ(out[i], 0xEE);
}

TEST(ClipLzw, RefusesWhatItCannotHold) {
    const struct {
        std::vector<uint8_t> stream;
        const char* message;
        const char* what;
    } cases[] = {
        {{0x1F, 0x8B, 0x08, 0x41}, "Input not in compressed format\n", "other magic"},
        {{0x1F}, "Input not in compressed format\n", "cut inside the magic"},
        {{0x1F, 0x9D, 0x8D, 0x41, 0x00},
         "data compressed with 13 bits, can only handle 12 bits\n",
         "13 bits, block mode"},
        {{0x1F, 0x9D, 0x10, 0x41, 0x00},
         "data compressed with 16 bits, can only handle 12 bits\n",
         "16 bits"},
    };
    for (const auto& c : cases) {
        gfx_test::boot_plain();
        std::vector<uint8_t> out(64, 0);
        EXPECT_EQ(lzw_decompress(c.stream, out), 0) << c.what;
        EXPECT_EQ(gfx_test::console(), c.message) << c.what;
    }
}

namespace {
// Packs 9-bit codes LSB first, as a 9-bit group stream.
std::vector<uint8_t> pack9(std::initializer_list<int> codes, uint8_t flags = 0x8C) {
    std::vector<uint8_t> out = {0x1F, 0x9D, flags};
    uint32_t acc = 0;
    int bits = 0;
    for (int c : codes) {
        acc |= static_cast<uint32_t>(c) << bits;
        bits += 9;
        while (bits >= 8) {
            out.push_back(static_cast<uint8_t>(acc));
            acc >>= 8;
            bits -= 8;
        }
    }
    if (bits > 0) out.push_back(static_cast<uint8_t>(acc));
    return out;
}
} // namespace

TEST(ClipLzw, DamagedCodesEndThePlaneWhereItStands) {
    gfx_test::boot_plain();
    const struct {
        std::vector<uint8_t> stream;
        std::vector<uint8_t> expect;
        const char* what;
    } cases[] = {
        {pack9({'A', 'B', 257, 'C'}), {'A', 'B', 'A', 'B', 'C'}, "codes in order"},
        {pack9({'A', 257, 'C'}),
         {'A', 'A', 'A', 'C'},
         "the next free code decodes as the last plus its first"},
        {pack9({'A', 300, 'C'}), {'A'}, "a code beyond the next free code"},
        {pack9({300, 'A'}), {}, "a first code of 256 or more"},
        {pack9({'A', 256, 0, 0, 0, 0, 0, 0, 'B', 'C'}),
         {'A', 'B', 'C'},
         "a clear drops the rest of its byte group"},
        {pack9({'A', 'B'}, 0x0C), {'A', 'B'}, "no block mode"},
        {{0x1F, 0x9D, 0x8C}, {}, "no codes at all"},
    };
    for (const auto& c : cases) {
        std::vector<uint8_t> out(16, 0);
        const int n = lzw_decompress(c.stream, out);
        ASSERT_EQ(n, static_cast<int>(c.expect.size())) << c.what;
        EXPECT_TRUE(std::equal(c.expect.begin(), c.expect.end(), out.begin())) << c.what;
    }
}

TEST(ClipLzw, AStreamCutInsideACodeUsesOnlyItsWholeCodes) {
    gfx_test::boot_plain();
    auto s = pack9({'A', 'B', 'C'});
    s.pop_back(); // 27 bits in 3 bytes + 1 byte: the last code loses its top bits
    std::vector<uint8_t> out(16, 0);
    EXPECT_EQ(lzw_decompress(s, out), 2);
    EXPECT_EQ(out[0], 'A');
    EXPECT_EQ(out[1], 'B');
}

// Runs of one byte make strings of every length 1, 2, 3, ...; whatever
// length the last one has, the decoder writes not one byte past the data
// (the buffer is exactly the data's size, the bytes after it are checked).
TEST(ClipLzw, NoStringEndWritesPastTheData) {
    gfx_test::boot_plain();
    for (size_t len = 1; len <= 700; ++len) {
        const std::vector<uint8_t> in(len, 0x41);
        const auto z = LzwEncoder(12, true).encode(in);
        std::vector<uint8_t> buf(len + 16, 0xEE);
        ASSERT_EQ(lzw_decompress(z, std::span<uint8_t>(buf.data(), len)), static_cast<int>(len))
            << len;
        EXPECT_TRUE(std::equal(in.begin(), in.end(), buf.begin())) << len;
        EXPECT_TRUE(std::all_of(buf.begin() + static_cast<long>(len), buf.end(),
                                [](uint8_t b) { return b == 0xEE; }))
            << "written past a run of " << len;
    }
}
