// The .SET bitmap font file as the tools see it: a 62-byte header, a two-byte
// offset per character, a width byte per character, then the glyph rows.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace settool {

struct SetFont {
    int first_char = 32;
    int num_chars = 0;
    int proport = 1;
    int width = 0; // cell width in pixels
    int height = 0;
    int bwidth = 0;
    int baseline = 0;
    int space_size = 0;
    int h_gap = 0;
    int v_gap = 0;
    std::vector<uint8_t> widths; // num_chars
    std::vector<uint8_t> data;   // num_chars * height * bwidth

    bool pixel(int index, int x, int y) const {
        size_t at = (static_cast<size_t>(index) * height + y) * bwidth + x / 8;
        return at < data.size() && (data[at] & (0x80 >> (x % 8))) != 0;
    }
};

// Encodes a font; empty when its sizes do not fit the format.
std::vector<uint8_t> encode(const SetFont& f);
// Decodes a font file; nothing when it is damaged or short.
std::optional<SetFont> decode(const std::vector<uint8_t>& bytes);

bool read_file(const std::string& path, std::vector<uint8_t>& out);
bool write_file(const std::string& path, const std::vector<uint8_t>& bytes);

} // namespace settool
