/*
 * Turns PNG pictures into 256-colour clip files and clip files back into RGB pixels. Reading a PNG
 * gives an Indexed256, with either the PNG's own colour map or a palette supplied by the caller,
 * and make_clip256 lays that out as a header with the palette and one byte a pixel. Palettes are
 * held in 0..63 steps throughout, so colours are scaled down from 8 bits on the way in and widened
 * again on the way out. No state is kept between calls.
 */
#include "clip256.h"

#include <png.h>

#include <cstring>
#include <fstream>
#include <sstream>

namespace gfxtool {

namespace {

// Header numbers are stored low byte first. The caller must have checked that at + 1 lies inside
// the buffer.
unsigned get16(const Bytes& b, size_t at) {
    return static_cast<unsigned>(b[at] | (b[at + 1] << 8));
}

// Keeps only the low 16 bits of `v`, so a caller has to hold larger values back itself.
void set16(Bytes& b, size_t at, unsigned v) {
    b[at] = static_cast<uint8_t>(v & 0xFF);
    b[at + 1] = static_cast<uint8_t>((v >> 8) & 0xFF);
}

// Compares by squared distance over red, green and blue, trying all 256 entries. On a tie the
// lowest index wins, since only a smaller distance replaces the best so far.
int nearest(const Palette256& pal, const uint8_t* rgb) {
    int best = 0;
    long best_d = -1;
    for (int c = 0; c < 256; ++c) {
        long d = 0;
        for (size_t k = 0; k < 3; ++k) {
            // The palette's 0..63 is stretched to 0..255 before comparing: 63 gives 255 and 32
            // gives 129.
            const long v = pal[static_cast<size_t>(c)][k] * 255 / 63 - rgb[k];
            d += v * v;
        }
        if (best_d < 0 || d < best_d) best = c, best_d = d;
    }
    return best;
}

} // namespace

// With a null `palette` the PNG's indices are kept unchanged; otherwise each pixel is converted to
// RGB and matched. `error` is set on each nullopt return.
std::optional<Indexed256> read_png256(const std::string& path, const Palette256* palette,
                                      std::string& error) {
    png_image im;
    std::memset(&im, 0, sizeof im);
    im.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&im, path.c_str())) {
        error = im.message;
        return std::nullopt;
    }
    Indexed256 out;
    out.width = static_cast<int>(im.width);
    out.height = static_cast<int>(im.height);
    out.pixels.resize(static_cast<size_t>(out.width) * static_cast<size_t>(out.height));
    if (palette == nullptr) {
        if (!(im.format & PNG_FORMAT_FLAG_COLORMAP)) {
            // Leaving between the begin and finish calls means freeing the image here;
            // png_image_finish_read releases it by itself, on failure too.
            png_image_free(&im);
            error = "not a palette PNG (give a palette to match against)";
            return std::nullopt;
        }
        im.format = PNG_FORMAT_RGB_COLORMAP;
        // Room for a full map, zeroed so that entries a shorter PNG map does not fill stay black.
        std::vector<uint8_t> cmap(3 * 256, 0);
        if (!png_image_finish_read(&im, nullptr, out.pixels.data(), 0, cmap.data())) {
            error = im.message;
            return std::nullopt;
        }
        // Dropping two bits brings 0..255 down to 0..63: 255 becomes 63 and 128 becomes 32.
        for (size_t i = 0; i < 256; ++i)
            for (size_t k = 0; k < 3; ++k)
                out.palette[i][k] = static_cast<uint8_t>(cmap[3 * i + k] >> 2);
        return out;
    }
    im.format = PNG_FORMAT_RGB;
    std::vector<uint8_t> rgb(PNG_IMAGE_SIZE(im));
    if (!png_image_finish_read(&im, nullptr, rgb.data(), 0, nullptr)) {
        error = im.message;
        return std::nullopt;
    }
    out.palette = *palette;
    for (size_t i = 0; i < out.pixels.size(); ++i)
        out.pixels[i] = static_cast<uint8_t>(nearest(*palette, &rgb[3 * i]));
    return out;
}

std::optional<Palette256> read_palette256(const std::string& path, std::string& error) {
    std::ifstream in(path);
    if (!in) {
        error = "cannot read " + path;
        return std::nullopt;
    }
    Palette256 p{};
    std::string line;
    size_t n = 0;
    while (std::getline(in, line)) {
        // Blank lines and lines starting with '#' take no palette entry, so the numbering follows
        // the colour lines only.
        if (line.empty() || line[0] == '#') continue;
        std::istringstream fields(line);
        int r, g, b;
        if (n >= 256 || !(fields >> r >> g >> b) || r < 0 || g < 0 || b < 0 || r > 63 || g > 63 ||
            b > 63) {
            error = path + ": at most 256 lines of r g b, each 0..63";
            return std::nullopt;
        }
        p[n++] = {static_cast<uint8_t>(r), static_cast<uint8_t>(g), static_cast<uint8_t>(b)};
    }
    return p;
}

// Starts from a zeroed header, so bytes not set below stay 0. The pixel count is kept in 16 bits,
// and the caller must limit the picture to 65535 pixels for it to be exact.
Bytes make_clip256(const Indexed256& img, int x, int y) {
    Bytes out(kClip256Head, 0);
    const uint8_t id[6] = {0x07, 'C', 'L', 'I', 'P', 0x1A};
    std::memcpy(out.data(), id, 6);
    out[6] = 4;
    out[7] = 'D';
    set16(out, 8, static_cast<unsigned>(x));
    set16(out, 10, static_cast<unsigned>(y));
    set16(out, 12, static_cast<unsigned>(img.width));
    set16(out, 14, static_cast<unsigned>(img.height));
    // The width in bytes at eight pixels to the byte, rounded up: 320 gives 40 and 321 gives 41.
    set16(out, 16, static_cast<unsigned>((img.width + 7) / 8));
    set16(out, 18, 320);
    set16(out, 20, 200);
    out[kClip256Planes] = 8;
    out[25] = 0x0F;
    for (size_t i = 0; i < 256; ++i)
        for (size_t k = 0; k < 3; ++k) out[32 + 3 * i + k] = img.palette[i][k];
    set16(out, 800, static_cast<unsigned>(img.pixels.size() & 0xFFFF));
    out.insert(out.end(), img.pixels.begin(), img.pixels.end());
    return out;
}

bool looks_like_clip256(const Bytes& file) {
    const uint8_t id[6] = {0x07, 'C', 'L', 'I', 'P', 0x1A};
    return file.size() > kClip256Planes && std::memcmp(file.data(), id, 6) == 0 &&
           file[kClip256Planes] == 8;
}

std::optional<std::vector<uint8_t>> clip256_rgb(const Bytes& file, int& width, int& height) {
    const uint8_t id[6] = {0x07, 'C', 'L', 'I', 'P', 0x1A};
    // The length test comes first, since the id, the sizes and the palette, which ends at byte
    // 800, are all read from the header.
    if (file.size() < kClip256Head || std::memcmp(file.data(), id, 6) != 0) return std::nullopt;
    width = static_cast<int>(get16(file, 12));
    height = static_cast<int>(get16(file, 14));
    const size_t n = static_cast<size_t>(width) * static_cast<size_t>(height);
    if (file.size() < kClip256Head + n) return std::nullopt;
    std::vector<uint8_t> rgb(n * 3);
    for (size_t i = 0; i < n; ++i) {
        const uint8_t c = file[kClip256Head + i];
        for (size_t k = 0; k < 3; ++k) {
            // Widens 6 bits to 8 by repeating the top two bits at the bottom, so 63 becomes 255
            // rather than 252, and 0 stays 0.
            const int v = file[32 + 3 * size_t{c} + k] & 63;
            rgb[3 * i + k] = static_cast<uint8_t>((v << 2) | (v >> 4));
        }
    }
    return rgb;
}

} // namespace gfxtool
