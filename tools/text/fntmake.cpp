// Makes a .SET bitmap font from a TrueType font rendered with FreeType.
//   fntmake FONT.ttf HEIGHT OUT.SET [--fixed] [--ink] [--first N] [--last N] [--hgap N] [--vgap N]
// HEIGHT is the glyph cell height in rows; the outline is scaled down until
// ascender and descender fit in it. The gaps default to 2 so that the usual
// shadow at (1, 2) and the one-pixel outline stay clear of the next glyph
// and line. --ink sets each glyph flush left with an advance of its ink
// width, so that the space between characters is the font's h_gap alone;
// the digits keep one common width, centred, so that figures line up.
#include "setfile.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

struct Options {
    std::string ttf, out;
    int height = 0;
    bool fixed = false;
    bool ink = false;
    int first = 32, last = 126;
    int h_gap = 2, v_gap = 2;
};

struct Rendered {
    int left = 0, top = 0, w = 0, h = 0, advance = 0;
    std::vector<uint8_t> bits; // w*h, 1 = set
};

bool parse(int argc, char** argv, Options& o) {
    if (argc < 4) return false;
    o.ttf = argv[1];
    o.height = std::atoi(argv[2]);
    o.out = argv[3];
    for (int i = 4; i < argc; ++i) {
        std::string a = argv[i];
        auto next = [&](int& v) {
            if (i + 1 >= argc) return false;
            v = std::atoi(argv[++i]);
            return true;
        };
        if (a == "--fixed")
            o.fixed = true;
        else if (a == "--ink")
            o.ink = true;
        else if (a == "--first") {
            if (!next(o.first)) return false;
        } else if (a == "--last") {
            if (!next(o.last)) return false;
        } else if (a == "--hgap") {
            if (!next(o.h_gap)) return false;
        } else if (a == "--vgap") {
            if (!next(o.v_gap)) return false;
        } else
            return false;
    }
    return o.height > 0 && o.height < 256 && o.first >= 32 && o.last <= 255 && o.first <= o.last;
}

// Largest pixel size whose ascender + descender fit in `rows`; the baseline.
int fit_size(FT_Face face, int rows, int& baseline) {
    for (int ppem = rows; ppem > 1; --ppem) {
        FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(ppem));
        int asc = static_cast<int>(std::ceil(face->size->metrics.ascender / 64.0));
        int desc = static_cast<int>(std::ceil(-face->size->metrics.descender / 64.0));
        if (asc + desc <= rows) {
            baseline = asc;
            return ppem;
        }
    }
    baseline = rows;
    return 1;
}

Rendered render(FT_Face face, unsigned long code) {
    Rendered r;
    if (FT_Load_Char(face, code, FT_LOAD_RENDER | FT_LOAD_TARGET_MONO)) return r;
    FT_GlyphSlot g = face->glyph;
    r.left = g->bitmap_left;
    r.top = g->bitmap_top;
    r.w = static_cast<int>(g->bitmap.width);
    r.h = static_cast<int>(g->bitmap.rows);
    r.advance = static_cast<int>((g->advance.x + 32) >> 6);
    r.bits.assign(static_cast<size_t>(r.w) * r.h, 0);
    for (int y = 0; y < r.h; ++y)
        for (int x = 0; x < r.w; ++x) {
            const uint8_t* row = g->bitmap.buffer + y * g->bitmap.pitch;
            r.bits[static_cast<size_t>(y) * r.w + x] = (row[x / 8] >> (7 - x % 8)) & 1;
        }
    return r;
}

void blit(settool::SetFont& f, int index, const Rendered& r, int xoff) {
    for (int y = 0; y < r.h; ++y)
        for (int x = 0; x < r.w; ++x) {
            int px = x + xoff, py = f.baseline - r.top + y;
            if (!r.bits[static_cast<size_t>(y) * r.w + x] || px < 0 || px >= f.width || py < 0 ||
                py >= f.height)
                continue;
            size_t at = (static_cast<size_t>(index) * f.height + py) * f.bwidth + px / 8;
            f.data[at] |= static_cast<uint8_t>(0x80 >> (px % 8));
        }
}

} // namespace

int main(int argc, char** argv) {
    Options o;
    if (!parse(argc, argv, o)) {
        std::fprintf(stderr, "usage: fntmake FONT.ttf HEIGHT OUT.SET [--fixed] [--ink] [--first N] "
                             "[--last N] [--hgap N] [--vgap N]\n");
        return 2;
    }
    FT_Library lib;
    FT_Face face;
    if (FT_Init_FreeType(&lib) || FT_New_Face(lib, o.ttf.c_str(), 0, &face)) {
        std::fprintf(stderr, "fntmake: cannot read %s\n", o.ttf.c_str());
        return 1;
    }
    settool::SetFont f;
    f.height = o.height;
    fit_size(face, o.height, f.baseline);
    f.first_char = o.first;
    f.num_chars = o.last - o.first + 1;
    f.proport = o.fixed ? 0 : 1;
    f.h_gap = o.h_gap;
    f.v_gap = o.v_gap;

    std::vector<Rendered> glyphs;
    int cell = 1;
    for (int c = o.first; c <= o.last; ++c) {
        glyphs.push_back(render(face, static_cast<unsigned long>(c)));
        const Rendered& r = glyphs.back();
        cell = std::max({cell, std::max(r.left, 0) + r.w, r.advance});
    }
    f.width = cell;
    f.bwidth = (cell + 7) / 8;
    f.space_size = std::max(1, render(face, ' ').advance);
    if (o.fixed) f.space_size = cell;
    f.data.assign(static_cast<size_t>(f.num_chars) * f.height * f.bwidth, 0);
    int digit_w = 1;
    for (int c = std::max(o.first, int{'0'}); c <= std::min(o.last, int{'9'}); ++c)
        digit_w = std::max(digit_w, glyphs[static_cast<size_t>(c - o.first)].w);
    for (int i = 0; i < f.num_chars; ++i) {
        const Rendered& r = glyphs[static_cast<size_t>(i)];
        const bool digit = o.first + i >= '0' && o.first + i <= '9';
        int xoff = o.fixed  ? (cell - r.w) / 2
                   : !o.ink ? std::max(r.left, 0)
                   : digit  ? (digit_w - r.w) / 2
                            : 0;
        blit(f, i, r, xoff);
        int adv = o.fixed  ? cell
                  : !o.ink ? std::max(r.advance, std::max(r.left, 0) + r.w)
                  : digit  ? digit_w
                           : std::max(1, r.w);
        f.widths.push_back(static_cast<uint8_t>(std::min(adv, 255)));
    }
    FT_Done_Face(face);
    FT_Done_FreeType(lib);

    std::vector<uint8_t> bytes = settool::encode(f);
    if (bytes.empty()) {
        std::fprintf(stderr, "fntmake: %d characters of %dx%d do not fit a font file\n",
                     f.num_chars, f.width, f.height);
        return 1;
    }
    if (!settool::write_file(o.out, bytes)) {
        std::fprintf(stderr, "fntmake: cannot write %s\n", o.out.c_str());
        return 1;
    }
    return 0;
}
