// Writes the glyph sheet of a .SET font as PNG: 16 glyphs a row, each in its
// cell with the advance marked by a grey bar under it.
//   fntview FONT.SET OUT.png [SCALE]
#include "setfile.h"

#include <png.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// Rows go out as w bytes each with no padding, so px must hold at least w * h bytes.
bool write_png_gray(const std::string& path, int w, int h, const std::vector<uint8_t>& px) {
    FILE* fp = std::fopen(path.c_str(), "wb");
    if (!fp) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    // libpng reports a later error by jumping back to this setjmp, so this one branch cleans up
    // for failed allocation and for failed writes alike.
    if (!png || !info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fclose(fp);
        return false;
    }
    png_init_io(png, fp);
    png_set_IHDR(png, info, static_cast<png_uint_32>(w), static_cast<png_uint_32>(h), 8,
                 PNG_COLOR_TYPE_GRAY, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < h; ++y)
        png_write_row(png, const_cast<png_bytep>(px.data() + static_cast<size_t>(y) * w));
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    // Buffered bytes may reach the disk only at the close, so its result decides success.
    return std::fclose(fp) == 0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: fntview FONT.SET OUT.png [SCALE]\n");
        return 2;
    }
    int scale = argc > 3 ? std::atoi(argv[3]) : 2;
    // Text that is not a number reads as 0 and so falls back to 2, as does 17 or more; nothing is
    // clamped to 16.
    if (scale < 1 || scale > 16) scale = 2;
    std::vector<uint8_t> bytes;
    if (!settool::read_file(argv[1], bytes)) {
        std::fprintf(stderr, "fntview: cannot read %s\n", argv[1]);
        return 1;
    }
    auto font = settool::decode(bytes);
    if (!font) {
        std::fprintf(stderr, "fntview: %s is not a usable font file\n", argv[1]);
        return 1;
    }
    const settool::SetFont& f = *font;
    // The cell adds a blank column on each side; below the glyph come a blank row, the advance bar
    // and another blank row.
    const int cw = f.bwidth * 8 + 2, ch = f.height + 4;
    // Rounds up, so 224 glyphs take 14 rows and 225 take 15.
    const int cols = 16, rows = (f.num_chars + cols - 1) / cols;
    // The sheet stays within a bound: a smaller scale for large glyphs.
    constexpr int64_t max_pixels = int64_t{1} << 26;
    // Needs 64 bits: one 255-row glyph of 255 bytes a row gives 32672 * 259 pixels, which at scale
    // 16 is past the int range. The loop below brings that sheet down to scale 2.
    auto sheet = [&](int s) { return int64_t{cols} * cw * s * (int64_t{rows} * ch * s); };
    const int asked = scale;
    while (scale > 1 && sheet(scale) > max_pixels) --scale;
    if (sheet(scale) > max_pixels) {
        std::fprintf(stderr, "fntview: %s: the glyph sheet would be too large\n", argv[1]);
        return 1;
    }
    if (scale != asked) std::fprintf(stderr, "fntview: scale %d, to bound the sheet\n", scale);
    const int w = cols * cw * scale, h = rows * ch * scale;
    std::vector<uint8_t> px(static_cast<size_t>(w) * h, 255);
    // Takes unscaled sheet coordinates and fills a scale by scale block; it has no bounds check,
    // so callers must stay inside the sheet.
    auto put = [&](int x, int y, uint8_t v) {
        for (int dy = 0; dy < scale; ++dy)
            for (int dx = 0; dx < scale; ++dx)
                px[static_cast<size_t>(y * scale + dy) * w + x * scale + dx] = v;
    };
    for (int i = 0; i < f.num_chars; ++i) {
        int ox = (i % cols) * cw + 1, oy = (i / cols) * ch + 1;
        // Ink is black; with width 12 and bwidth 2, blank columns 0 to 11 get 235 and the padding
        // bits 12 to 15 the darker 215.
        for (int y = 0; y < f.height; ++y)
            for (int x = 0; x < f.bwidth * 8; ++x)
                put(ox + x, oy + y, f.pixel(i, x, y) ? 0 : (x < f.width ? 235 : 215));
        // The bar stops at the glyph's last stored column, so a larger advance does not run into
        // the next cell.
        for (int x = 0; x < f.widths[static_cast<size_t>(i)] && x < f.bwidth * 8; ++x)
            put(ox + x, oy + f.height + 1, 128);
    }
    if (!write_png_gray(argv[2], w, h, px)) {
        std::fprintf(stderr, "fntview: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
