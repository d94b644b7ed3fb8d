/*
 * Converts .SET fonts between file bytes and SetFont, and reads and writes whole files. encode and
 * decode share one layout of header, offsets, widths and glyph rows, so a change to a header
 * position must be made in both. Neither touches the disk: callers pair read_file with decode, and
 * encode with write_file. Bad sizes come back as an empty vector from encode and as nullopt from
 * decode.
 */
#include "setfile.h"

#include <fstream>
#include <iterator>

namespace settool {

namespace {
constexpr size_t kHeader = 62;
} // namespace

std::vector<uint8_t> encode(const SetFont& f) {
    const size_t n = static_cast<size_t>(f.num_chars);
    const size_t glyph_bytes = n * f.height * f.bwidth;
    // The 0xFFFF bound on the glyph data keeps each offset within its two bytes.
    if (n == 0 || n > 255 || f.first_char < 32 || f.first_char + n - 1 > 255 || f.height < 1 ||
        f.height > 255 || f.bwidth < 1 || f.bwidth > 255 || glyph_bytes > 0xFFFF ||
        f.widths.size() != n || f.data.size() != glyph_bytes)
        return {};
    std::vector<uint8_t> out(kHeader, 0);
    out[0] = 0x10;
    out[15] = static_cast<uint8_t>(f.baseline);
    out[16] = static_cast<uint8_t>(n);
    out[17] = static_cast<uint8_t>(f.first_char - 32);
    out[18] = static_cast<uint8_t>(f.proport);
    out[19] = static_cast<uint8_t>(f.width);
    out[20] = static_cast<uint8_t>(f.height);
    out[21] = static_cast<uint8_t>(f.bwidth);
    out[22] = static_cast<uint8_t>(f.space_size);
    out[23] = static_cast<uint8_t>(f.h_gap);
    // Goes through int8_t because the gap may be negative: -2 is stored as 0xFE, and decode casts
    // it back.
    out[24] = static_cast<uint8_t>(static_cast<int8_t>(f.v_gap));
    for (size_t i = 0; i < n; ++i) {
        // Offsets count from the start of the glyph data, low byte first. With 16 rows of 2 bytes,
        // glyph 10 starts at 320 and is stored as 0x40, 0x01.
        const size_t off = i * f.height * f.bwidth;
        out.push_back(static_cast<uint8_t>(off & 0xFF));
        out.push_back(static_cast<uint8_t>(off >> 8));
    }
    out.insert(out.end(), f.widths.begin(), f.widths.end());
    out.insert(out.end(), f.data.begin(), f.data.end());
    return out;
}

std::optional<SetFont> decode(const std::vector<uint8_t>& b) {
    if (b.size() < kHeader || b[0] != 0x10) return std::nullopt;
    SetFont f;
    f.baseline = b[15];
    f.num_chars = b[16];
    f.first_char = b[17] + 32;
    f.proport = b[18];
    f.width = b[19];
    f.height = b[20];
    f.bwidth = b[21];
    f.space_size = b[22];
    f.h_gap = b[23];
    f.v_gap = static_cast<int8_t>(b[24]);
    const size_t n = static_cast<size_t>(f.num_chars);
    const size_t glyph_bytes = n * f.height * f.bwidth;
    // A font from 32 may hold up to 224 characters, which ends at code 255.
    if (f.first_char + n > 256 || glyph_bytes > 0xFFFF) return std::nullopt;
    // The offset table is stepped over, as glyphs are taken to follow each other in order. For 224
    // characters the widths start at 510 and the glyph data at 734.
    const size_t widths_at = kHeader + 2 * n;
    const size_t data_at = widths_at + n;
    // Bytes beyond the glyph data are accepted and ignored.
    if (b.size() < data_at + glyph_bytes) return std::nullopt;
    f.widths.assign(b.begin() + widths_at, b.begin() + data_at);
    f.data.assign(b.begin() + data_at, b.begin() + data_at + glyph_bytes);
    return f;
}

// Leaves out unchanged when the file cannot be opened, and otherwise replaces its contents.
bool read_file(const std::string& path, std::vector<uint8_t>& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

bool write_file(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    // A failed open leaves the stream in a failed state, so this test covers that case too.
    return static_cast<bool>(out);
}

} // namespace settool
