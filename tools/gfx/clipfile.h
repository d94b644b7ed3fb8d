// Host-side helpers of the picture tools: clip files written in each storage
// form, the compress-format LZW and run-length encoders, PNG in and out, and
// picture library files in both forms.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace gfxtool {

using Bytes = std::vector<uint8_t>;
using Palette = std::array<std::array<uint8_t, 3>, 16>; // 0..63 each

// An image of colour numbers 0..15, one byte a pixel.
struct Indexed {
    int width = 0, height = 0;
    std::vector<uint8_t> pixels;
    Palette palette{};
};

Bytes rle_encode(const Bytes& plane);
// LZW in the compress format, block mode, codes of 9 to `maxbits` (<= 12) bits.
Bytes lzw_encode(const Bytes& plane, int maxbits = 12);

// The four planes of an image whose width is padded to a multiple of 8.
std::array<Bytes, 4> to_planes(const Indexed& img, int& bwidth);
// A clip file: header and stored planes ('D', 'C' or 'Z'); empty when a
// stored plane would pass the 65535 bytes its header size can give.
Bytes make_clip(const Indexed& img, char storage, int x = 0, int y = 0);

// PNG reading: a palette PNG of at most 16 colours, or any PNG matched to the
// nearest colour of `palette` (0..63 values). nullopt with `error` set.
std::optional<Indexed> read_png(const std::string& path, const Palette* palette,
                                std::string& error);
bool write_png_rgb(const std::string& path, int w, int h, const std::vector<uint8_t>& rgb);
// A palette file: 16 lines of "r g b", 0..63.
std::optional<Palette> read_palette(const std::string& path, std::string& error);

struct LibItem {
    std::string name;
    Bytes content;
};
// A library of its own, or appended after "GLIB" to a program image.
Bytes make_glib(const std::vector<LibItem>& items);
Bytes append_glib(const Bytes& program, const std::vector<LibItem>& items);
// The items of a library in either form; nullopt with `error` when damaged.
std::optional<std::vector<LibItem>> read_glib(const Bytes& file, std::string& error);

std::optional<Bytes> read_file(const std::string& path);
bool write_file(const std::string& path, const Bytes& data);

} // namespace gfxtool
