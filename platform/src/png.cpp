// Screenshots: a rendered frame as an 8-bit RGB PNG through libpng.
#include <png.h>

#include <csetjmp>
#include <cstdio>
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

// libpng reports errors by longjmp; keep the C++ objects outside this frame.
bool write_rows(std::FILE* f, int w, int h, std::vector<png_bytep>& rows) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!png) return false;
    png_infop info = png_create_info_struct(png);
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, info ? &info : nullptr);
        return false;
    }
    png_init_io(png, f);
    png_set_IHDR(png, info, static_cast<png_uint_32>(w), static_cast<png_uint_32>(h), 8,
                 PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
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
    const size_t w = static_cast<size_t>(f.width);
    std::vector<uint8_t> rgb(w * static_cast<size_t>(f.height) * 3);
    for (size_t i = 0; i < w * static_cast<size_t>(f.height); ++i) {
        const uint32_t p = f.rgba[i];
        rgb[i * 3] = static_cast<uint8_t>(p & 0xFF);
        rgb[i * 3 + 1] = static_cast<uint8_t>((p >> 8) & 0xFF);
        rgb[i * 3 + 2] = static_cast<uint8_t>((p >> 16) & 0xFF);
    }
    std::vector<png_bytep> rows(static_cast<size_t>(f.height));
    for (size_t y = 0; y < rows.size(); ++y) rows[y] = rgb.data() + y * w * 3;
    FileCloser out{std::fopen(path.c_str(), "wb")};
    if (!out.f) return false;
    const bool ok = write_rows(out.f, f.width, f.height, rows);
    const bool closed = std::fclose(out.f) == 0;
    out.f = nullptr;
    return ok && closed;
}

} // namespace pc
