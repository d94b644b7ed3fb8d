/*
 * Builds clip files and picture libraries as byte vectors in memory. A clip goes from read_png,
 * which yields one colour number a pixel, through to_planes to make_clip, which codes each plane
 * and joins all four behind a 104-byte header. make_glib lays out a library, append_glib puts one
 * behind a program image, and read_glib takes either form apart again. Header and index numbers
 * are stored low byte first. Failures come back as nullopt, false or an empty result, and printing
 * a message is left to the caller.
 */
#include "clipfile.h"

#include <png.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>

namespace gfxtool {

namespace {
void put16(Bytes& v, size_t at, unsigned x) {
    v[at] = static_cast<uint8_t>(x);
    v[at + 1] = static_cast<uint8_t>(x >> 8);
}
void put32(Bytes& v, size_t at, uint32_t x) {
    for (int i = 0; i < 4; ++i) v[at + static_cast<size_t>(i)] = static_cast<uint8_t>(x >> (8 * i));
}
uint32_t get32(const Bytes& v, size_t at) {
    return static_cast<uint32_t>(v[at]) | (static_cast<uint32_t>(v[at + 1]) << 8) |
           (static_cast<uint32_t>(v[at + 2]) << 16) | (static_cast<uint32_t>(v[at + 3]) << 24);
}
unsigned get16(const Bytes& v, size_t at) {
    return v[at] | (v[at + 1] << 8);
}
} // namespace

// Codes a run as a count byte, 0xC0 plus the length, followed by the value. The count has six
// bits, so a run stops at 63: a hundred zero bytes become FF 00 E5 00 (63 and 37). The plane is
// one stream, so runs cross from row to row.
Bytes rle_encode(const Bytes& plane) {
    Bytes out;
    for (size_t i = 0; i < plane.size();) {
        size_t n = 1;
        while (i + n < plane.size() && plane[i + n] == plane[i] && n < 63) ++n;
        // A lone byte with both top bits set would read as a count, so it gets a count of one: C5
        // becomes C1 C5, while a lone 41 stays a single byte.
        if (n > 1 || (plane[i] & 0xC0) == 0xC0) out.push_back(static_cast<uint8_t>(0xC0 | n));
        out.push_back(plane[i]);
        i += n;
    }
    return out;
}

namespace {
// Packs codes in groups of eight at the width the decoder will expect.
struct CodeWriter {
    Bytes out;
    int maxbits;
    int n_bits = 9;
    int maxcode = 511;
    int maxmaxcode;
    std::vector<int> group;
    // Below the top width this is the last code that fits, 511 at 9 bits. At the top width it is 1
    // << maxbits, which `free_ent` never passes.
    int limit() const { return n_bits >= maxbits ? maxmaxcode : (1 << n_bits) - 1; }
    // Packs the waiting codes low bit first. Eight codes fill exactly n_bits bytes; with `whole` a
    // partial group is padded to that size, without it only the bytes in use are written: three
    // 9-bit codes are 27 bits, so 4 bytes, not 9.
    void flush(bool whole) {
        if (group.empty()) return;
        Bytes g(static_cast<size_t>(n_bits), 0);
        int bit = 0;
        for (int c : group)
            for (int i = 0; i < n_bits; ++i, ++bit)
                if (c & (1 << i))
                    g[static_cast<size_t>(bit >> 3)] |= static_cast<uint8_t>(1 << (bit & 7));
        const size_t used = whole ? g.size() : static_cast<size_t>((bit + 7) / 8);
        out.insert(out.end(), g.begin(), g.begin() + static_cast<std::ptrdiff_t>(used));
        group.clear();
    }
    // `free_ent` is the decoder's next free code when it reads this code.
    void put(int code, int free_ent) {
        // The switch comes before this code is queued, because a group is packed at one width and
        // the codes already waiting belong to the old one.
        if (free_ent > maxcode && n_bits < maxbits) {
            flush(true);
            ++n_bits;
            maxcode = limit();
        }
        group.push_back(code);
        if (group.size() == 8) flush(true);
    }
};
} // namespace

// `prefix` is the code of the longest string matched so far; a byte that cannot extend it emits
// that code and opens a new entry. Four bytes 'A' give the codes 65, 257, 65, where 257 is the
// entry "AA" made after the first code.
Bytes lzw_encode(const Bytes& plane, int maxbits) {
    maxbits = std::clamp(maxbits, 9, 12);
    CodeWriter w;
    w.maxbits = maxbits;
    w.maxmaxcode = 1 << maxbits;
    w.maxcode = w.limit();
    w.out = {0x1F, 0x9D, static_cast<uint8_t>(0x80 | maxbits)};
    if (plane.empty()) return w.out;
    std::map<std::pair<int, uint8_t>, int> dict;
    int free_ent = 257; // the encoder's next entry
    int emitted = 0;
    int prefix = plane[0];
    auto emit = [&](int code) {
        // The decoder has added one entry fewer than the encoder: none after the first code.
        const int dec_free = std::min(257 + std::max(emitted - 1, 0), w.maxmaxcode);
        // The 257th code finds `emitted` at 256, so dec_free is 257 + 255 = 512, past 511, and
        // this code is the first with 10 bits. The encoder's own count would widen one code too
        // early and the decoder would lose its place.
        w.put(code, emitted == 0 ? 257 : dec_free);
        ++emitted;
    };
    for (size_t i = 1; i < plane.size(); ++i) {
        const uint8_t c = plane[i];
        auto it = dict.find({prefix, c});
        if (it != dict.end()) {
            prefix = it->second;
            continue;
        }
        emit(prefix);
        if (free_ent < w.maxmaxcode) dict[{prefix, c}] = free_ent++;
        prefix = c;
    }
    emit(prefix);
    w.flush(false);
    return w.out;
}

// Bit p of each colour number goes to plane p, the leftmost pixel in bit 0x80. Colour 5 at x = 10
// sets bit 0x20 of the row's second byte in planes 0 and 2. A width of 10 gives bwidth 2, and the
// six padding pixels stay colour 0.
std::array<Bytes, 4> to_planes(const Indexed& img, int& bwidth) {
    bwidth = (img.width + 7) / 8;
    std::array<Bytes, 4> planes;
    for (auto& p : planes)
        p.assign(static_cast<size_t>(bwidth) * static_cast<size_t>(img.height), 0);
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x) {
            const uint8_t c = img.pixels[static_cast<size_t>(y * img.width + x)];
            for (int p = 0; p < 4; ++p)
                if (c & (1 << p))
                    planes[static_cast<size_t>(p)][static_cast<size_t>(y * bwidth + x / 8)] |=
                        static_cast<uint8_t>(0x80 >> (x & 7));
        }
    return planes;
}

Bytes make_clip(const Indexed& img, char storage, int x, int y) {
    int bwidth = 0;
    const auto planes = to_planes(img, bwidth);
    Bytes head(104, 0);
    const uint8_t id[6] = {0x07, 'C', 'L', 'I', 'P', 0x1A};
    std::memcpy(head.data(), id, 6);
    head[6] = 3;
    head[7] = static_cast<uint8_t>(storage);
    put16(head, 8, static_cast<unsigned>(x));
    put16(head, 10, static_cast<unsigned>(y));
    // The stored width is the padded one, to agree with the planes: an image 10 pixels wide is
    // recorded as 16, and its own width is not kept.
    put16(head, 12, static_cast<unsigned>(bwidth * 8));
    put16(head, 14, static_cast<unsigned>(img.height));
    put16(head, 16, static_cast<unsigned>(bwidth));
    put16(head, 18, 640);
    put16(head, 20, 480);
    head[22] = 16, head[23] = 64, head[24] = 4, head[25] = 0x0F;
    for (int i = 0; i < 16; ++i)
        for (int k = 0; k < 3; ++k)
            head[static_cast<size_t>(32 + 3 * i + k)] =
                img.palette[static_cast<size_t>(i)][static_cast<size_t>(k)];
    std::array<Bytes, 4> stored;
    for (int p = 0; p < 4; ++p) {
        const Bytes& raw = planes[static_cast<size_t>(p)];
        stored[static_cast<size_t>(p)] = storage == 'C'   ? rle_encode(raw)
                                         : storage == 'Z' ? lzw_encode(raw)
                                                          : raw;
        // The header holds 16-bit plane sizes: a longer stored plane makes no clip.
        if (stored[static_cast<size_t>(p)].size() > 65535) return {};
        put16(head, static_cast<size_t>(80 + 2 * p),
              static_cast<unsigned>(stored[static_cast<size_t>(p)].size()));
    }
    Bytes out = head;
    for (const auto& s : stored) out.insert(out.end(), s.begin(), s.end());
    return out;
}

std::optional<Indexed> read_png(const std::string& path, const Palette* palette,
                                std::string& error) {
    png_image im;
    std::memset(&im, 0, sizeof im);
    im.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&im, path.c_str())) {
        error = im.message;
        return std::nullopt;
    }
    Indexed out;
    out.width = static_cast<int>(im.width);
    out.height = static_cast<int>(im.height);
    if (palette == nullptr) {
        if (!(im.format & PNG_FORMAT_FLAG_COLORMAP) || im.colormap_entries > 16) {
            // png_image_finish_read releases the reader itself, so a return before that call has
            // to free it here.
            png_image_free(&im);
            error = "not a palette PNG of at most 16 colours (give a palette to match against)";
            return std::nullopt;
        }
        im.format = PNG_FORMAT_RGB_COLORMAP;
        std::vector<uint8_t> cmap(3 * 256, 0);
        out.pixels.resize(static_cast<size_t>(out.width) * static_cast<size_t>(out.height));
        if (!png_image_finish_read(&im, nullptr, out.pixels.data(), 0, cmap.data())) {
            error = im.message;
            return std::nullopt;
        }
        for (size_t i = 0; i < 16; ++i)
            for (size_t k = 0; k < 3; ++k)
                out.palette[i][k] = static_cast<uint8_t>(cmap[3 * i + k] >> 2);
        for (uint8_t& p : out.pixels) p &= 0x0F;
        return out;
    }
    im.format = PNG_FORMAT_RGB;
    std::vector<uint8_t> rgb(PNG_IMAGE_SIZE(im));
    if (!png_image_finish_read(&im, nullptr, rgb.data(), 0, nullptr)) {
        error = im.message;
        return std::nullopt;
    }
    out.palette = *palette;
    out.pixels.resize(static_cast<size_t>(out.width) * static_cast<size_t>(out.height));
    for (size_t i = 0; i < out.pixels.size(); ++i) {
        int best = 0;
        long best_d = -1;
        // Squared RGB distance on the 0..255 scale, where palette value 63 becomes 255 and 32
        // becomes 129. The strict comparison lets the lowest index win a tie, as between duplicate
        // palette entries.
        for (int c = 0; c < 16; ++c) {
            long d = 0;
            for (size_t k = 0; k < 3; ++k) {
                const long v = (*palette)[static_cast<size_t>(c)][k] * 255 / 63 - rgb[3 * i + k];
                d += v * v;
            }
            if (best_d < 0 || d < best_d) best = c, best_d = d;
        }
        out.pixels[i] = static_cast<uint8_t>(best);
    }
    return out;
}

bool write_png_rgb(const std::string& path, int w, int h, const std::vector<uint8_t>& rgb) {
    png_image im;
    std::memset(&im, 0, sizeof im);
    im.version = PNG_IMAGE_VERSION;
    im.width = static_cast<png_uint_32>(w);
    im.height = static_cast<png_uint_32>(h);
    im.format = PNG_FORMAT_RGB;
    return png_image_write_to_file(&im, path.c_str(), 0, rgb.data(), 0, nullptr) != 0;
}

std::optional<Palette> read_palette(const std::string& path, std::string& error) {
    std::ifstream in(path);
    if (!in) {
        error = "cannot read " + path;
        return std::nullopt;
    }
    Palette p{};
    for (auto& c : p) {
        int r, g, b;
        if (!(in >> r >> g >> b) || r < 0 || g < 0 || b < 0 || r > 63 || g > 63 || b > 63) {
            error = path + ": 16 lines of r g b, each 0..63";
            return std::nullopt;
        }
        c = {static_cast<uint8_t>(r), static_cast<uint8_t>(g), static_cast<uint8_t>(b)};
    }
    return p;
}

// A 16-bit index length comes first, then 17-byte entries of offset and zero-ended name, then each
// item as a 32-bit length and its bytes. The extra entry stays zero and ends the list. With one
// item the index is 34 bytes and the item starts at offset 36.
Bytes make_glib(const std::vector<LibItem>& items) {
    const size_t index = (items.size() + 1) * 17;
    Bytes out(2 + index, 0);
    put16(out, 0, static_cast<unsigned>(index));
    for (size_t i = 0; i < items.size(); ++i) {
        const size_t e = 2 + i * 17;
        put32(out, e, static_cast<uint32_t>(out.size()));
        const std::string& n = items[i].name;
        std::memcpy(&out[e + 4], n.data(), std::min<size_t>(n.size(), 12));
        Bytes len(4);
        put32(len, 0, static_cast<uint32_t>(items[i].content.size()));
        out.insert(out.end(), len.begin(), len.end());
        out.insert(out.end(), items[i].content.begin(), items[i].content.end());
    }
    return out;
}

Bytes append_glib(const Bytes& program, const std::vector<LibItem>& items) {
    Bytes out = program;
    if (out.size() < 6 || out[0] != 'M' || out[1] != 'Z') return {};
    const size_t pages = get16(out, 4), last = get16(out, 2);
    if (last >= 512 || pages == 0) return {};
    // The program header counts 512-byte pages and the bytes used in the last one, 0 meaning a
    // full page: 3 pages with 100 bytes in the last make 1536 - 412 = 1124.
    size_t image = pages * 512;
    if (last != 0) image -= 512 - last;
    // Whatever follows the image is cut, an earlier library included, and a file shorter than its
    // header states is filled up with zeros.
    out.resize(image, 0);
    const char sig[6] = {'G', 'L', 'I', 'B', 0, 0};
    out.insert(out.end(), sig, sig + 6);
    const Bytes lib = make_glib(items);
    out.insert(out.end(), lib.begin(), lib.end());
    return out;
}

std::optional<std::vector<LibItem>> read_glib(const Bytes& f, std::string& error) {
    size_t base = 0;
    // A library from make_glib cannot be taken for a program: these two bytes would be an index
    // length of 23117, which is not a multiple of 17.
    if (f.size() >= 6 && f[0] == 'M' && f[1] == 'Z') {
        size_t image = static_cast<size_t>(get16(f, 4)) * 512;
        if (get16(f, 2) >= 512 || image == 0) {
            error = "a damaged program header";
            return std::nullopt;
        }
        if (get16(f, 2) != 0) image -= 512 - get16(f, 2);
        if (image + 8 > f.size() || std::memcmp(&f[image], "GLIB", 4) != 0) {
            error = "no GLIB after the program image";
            return std::nullopt;
        }
        // Skips "GLIB" and the two zero bytes append_glib writes after it; item offsets count from
        // here.
        base = image + 6;
    }
    if (base + 2 > f.size()) {
        error = "too short";
        return std::nullopt;
    }
    const size_t index = get16(f, base);
    std::vector<LibItem> items;
    // Ends at the index length, the end of the file or the first zero offset, whichever comes
    // first, so an empty library gives an empty list and no error.
    for (size_t e = base + 2; e + 17 <= base + 2 + index && e + 17 <= f.size(); e += 17) {
        const uint32_t off = get32(f, e);
        if (off == 0) break;
        const size_t at = base + off;
        if (at + 4 > f.size() || at + 4 + get32(f, at) > f.size()) {
            error = "an item lies past the end of the file";
            return std::nullopt;
        }
        char name[14] = {};
        std::memcpy(name, &f[e + 4], 13);
        name[12] = 0;
        const size_t len = get32(f, at);
        items.push_back({name, Bytes(f.begin() + static_cast<std::ptrdiff_t>(at + 4),
                                     f.begin() + static_cast<std::ptrdiff_t>(at + 4 + len))});
    }
    return items;
}

std::optional<Bytes> read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool write_file(const std::string& path, const Bytes& data) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(data.data()),
              static_cast<std::streamsize>(data.size()));
    return static_cast<bool>(out);
}

} // namespace gfxtool
