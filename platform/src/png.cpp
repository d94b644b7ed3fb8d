// Screenshots: a rendered frame as PNG through libpng. Frames of at most 16
// colours are written as 4-bit palette images, of at most 256 as 8-bit ones
// (else 8-bit RGB), unfiltered and with the fastest deflate level: a
// screenshot costs about a millisecond.
#include <png.h>
#include <zlib.h>

#include <array>
#include <csetjmp>
#include <cstdio>
#include <optional>
#include <vector>

#include "pc/host.h"
#include "pc/vga.h"

namespace pc {

namespace {

struct FileCloser {
    std::FILE* f;
    ~FileCloser() {
        if (f) std::fclose(f);
    }
};

// The image as libpng takes it: rows of packed samples and the palette.
struct PngImage {
    int width = 0, height = 0;
    int bit_depth = 8;
    int colour_type = PNG_COLOR_TYPE_RGB;
    std::vector<png_color> palette;
    std::vector<uint8_t> data;
    size_t row_bytes = 0;
};

// Colour -> palette index for up to 256 colours: open addressing over 512
// slots, a slot's key the colour with its alpha byte set (never 0).
class PaletteMap {
  public:
    // The index of `c`, adding it; nullopt once more than 256 colours.
    std::optional<uint8_t> index(uint32_t c) {
        const uint32_t key = c | 0xFF000000u;
        size_t h = (key * 2654435761u) >> 23; // 9 bits
        for (;; h = (h + 1) & 511) {
            if (keys_[h] == key) return index_[h];
            if (keys_[h] == 0) break;
        }
        if (colours.size() == 256) return std::nullopt;
        keys_[h] = key;
        index_[h] = static_cast<uint8_t>(colours.size());
        colours.push_back(c);
        return index_[h];
    }
    std::vector<uint32_t> colours;

  private:
    std::array<uint32_t, 512> keys_{};
    std::array<uint8_t, 512> index_{};
};

// Pixel indices into `idx` and the palette; false with more than 256 colours.
// Screens are mostly runs of one colour: four pixels at a time are checked
// against the last one before any lookup.
bool index_pixels(const Frame& f, std::vector<uint8_t>& idx, PaletteMap& map) {
    const size_t n = f.rgba.size();
    idx.resize(n);
    if (n == 0) return true;
    const uint32_t* px = f.rgba.data();
    uint8_t* out = idx.data();
    std::optional<uint8_t> first = map.index(px[0] & 0x00FFFFFFu);
    uint32_t last = px[0];
    uint8_t last_index = *first;
    for (size_t i = 0; i < n;) {
        if (i + 4 <= n && px[i] == last && px[i + 1] == last && px[i + 2] == last &&
            px[i + 3] == last) {
            out[i] = out[i + 1] = out[i + 2] = out[i + 3] = last_index;
            i += 4;
            continue;
        }
        if (px[i] != last) {
            const std::optional<uint8_t> k = map.index(px[i] & 0x00FFFFFFu);
            if (!k) return false;
            last = px[i];
            last_index = *k;
        }
        out[i++] = last_index;
    }
    return true;
}

PngImage make_image(const Frame& f) {
    PngImage img;
    img.width = f.width;
    img.height = f.height;
    const size_t w = static_cast<size_t>(f.width), h = static_cast<size_t>(f.height);
    std::vector<uint8_t> idx;
    PaletteMap map;
    if (!index_pixels(f, idx, map)) {
        img.row_bytes = w * 3;
        img.data.resize(img.row_bytes * h);
        for (size_t i = 0; i < w * h; ++i) {
            const uint32_t p = f.rgba[i];
            img.data[i * 3] = static_cast<uint8_t>(p & 0xFF);
            img.data[i * 3 + 1] = static_cast<uint8_t>((p >> 8) & 0xFF);
            img.data[i * 3 + 2] = static_cast<uint8_t>((p >> 16) & 0xFF);
        }
        return img;
    }
    img.colour_type = PNG_COLOR_TYPE_PALETTE;
    for (const uint32_t c : map.colours)
        img.palette.push_back(png_color{static_cast<png_byte>(c & 0xFF),
                                        static_cast<png_byte>((c >> 8) & 0xFF),
                                        static_cast<png_byte>((c >> 16) & 0xFF)});
    if (map.colours.size() > 16) {
        img.row_bytes = w;
        img.data = std::move(idx);
        return img;
    }
    img.bit_depth = 4; // two pixels a byte, the left one in the high nibble
    img.row_bytes = (w + 1) / 2;
    img.data.assign(img.row_bytes * h, 0);
    for (size_t y = 0; y < h; ++y) {
        const uint8_t* in = &idx[y * w];
        uint8_t* out = &img.data[y * img.row_bytes];
        for (size_t x = 0; x + 1 < w; x += 2)
            out[x / 2] = static_cast<uint8_t>((in[x] << 4) | in[x + 1]);
        if (w % 2) out[w / 2] = static_cast<uint8_t>(in[w - 1] << 4);
    }
    return img;
}

// libpng reports errors by longjmp; keep the C++ objects outside this frame.
bool write_rows(std::FILE* f, const PngImage& img, std::vector<png_bytep>& rows) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!png) return false;
    png_infop info = png_create_info_struct(png);
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, info ? &info : nullptr);
        return false;
    }
    png_init_io(png, f);
    png_set_IHDR(png, info, static_cast<png_uint_32>(img.width),
                 static_cast<png_uint_32>(img.height), img.bit_depth, img.colour_type,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (!img.palette.empty())
        png_set_PLTE(png, info, img.palette.data(), static_cast<int>(img.palette.size()));
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
    png_set_compression_level(png, Z_BEST_SPEED);
    png_write_info(png, info);
    png_write_image(png, rows.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

} // namespace

bool write_png(const std::string& path, const Frame& f) {
    if (f.width <= 0 || f.height <= 0 ||
        f.rgba.size() < static_cast<size_t>(f.width) * static_cast<size_t>(f.height))
        return false;
    Frame exact; // exactly width x height pixels
    const Frame* src = &f;
    if (f.rgba.size() != static_cast<size_t>(f.width) * static_cast<size_t>(f.height)) {
        exact = f;
        exact.rgba.resize(static_cast<size_t>(f.width) * static_cast<size_t>(f.height));
        src = &exact;
    }
    PngImage img = make_image(*src);
    std::vector<png_bytep> rows(static_cast<size_t>(img.height));
    for (size_t y = 0; y < rows.size(); ++y) rows[y] = img.data.data() + y * img.row_bytes;
    FileCloser out{std::fopen(path.c_str(), "wb")};
    if (!out.f) return false;
    const bool ok = write_rows(out.f, img, rows);
    const bool closed = std::fclose(out.f) == 0;
    out.f = nullptr;
    return ok && closed;
}

} // namespace pc
