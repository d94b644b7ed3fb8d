// Makes a .SET bitmap font from a TrueType font rendered with FreeType.
//   fntmake FONT.ttf HEIGHT OUT.SET [--fixed] [--ink] [--first N] [--last N] [--hgap N] [--vgap N]
//           [--ppem N [--baseline B]]
// Codes 7Fh-FFh hold the code page 850 characters where the library's
// code-page table looks for them. HEIGHT is the glyph cell height in rows;
// the outline is scaled down until ascender and descender fit in it. The gaps
// default to 2 so that the usual shadow at (1, 2) and the one-pixel outline
// stay clear of the next glyph and line. --ink sets each glyph flush left with
// an advance of its ink width, so that the space between characters is the
// font's h_gap alone; the digits keep one common width, centred, so that
// figures line up. --ppem renders at that pixel size instead, with the
// baseline at row B (default: as many rows as the descender needs above the
// cell's bottom); ink outside the cell is cut, which suits small screen fonts
// whose accents and tallest ascenders may lose a row.
#include "fnt_func.h"
#include "setfile.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <array>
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
    int ppem = 0, baseline = -1;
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
        } else if (a == "--ppem") {
            if (!next(o.ppem)) return false;
        } else if (a == "--baseline") {
            if (!next(o.baseline)) return false;
        } else
            return false;
    }
    return o.height > 0 && o.height < 256 && o.first >= 32 && o.last <= 255 && o.first <= o.last &&
           o.ppem >= 0 && o.ppem < 256 && o.baseline < o.height;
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

// Code page 850: the character of each byte 80h-FFh.
static const std::array<uint16_t, 128> cp850_chars = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA, 0x00EB, 0x00E8, 0x00EF,
    0x00EE, 0x00EC, 0x00C4, 0x00C5, 0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,
    0x00FF, 0x00D6, 0x00DC, 0x00F8, 0x00A3, 0x00D8, 0x00D7, 0x0192, 0x00E1, 0x00ED, 0x00F3, 0x00FA,
    0x00F1, 0x00D1, 0x00AA, 0x00BA, 0x00BF, 0x00AE, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x00C1, 0x00C2, 0x00C0, 0x00A9, 0x2563, 0x2551, 0x2557,
    0x255D, 0x00A2, 0x00A5, 0x2510, 0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x00E3, 0x00C3,
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x00A4, 0x00F0, 0x00D0, 0x00CA, 0x00CB,
    0x00C8, 0x0131, 0x00CD, 0x00CE, 0x00CF, 0x2518, 0x250C, 0x2588, 0x2584, 0x00A6, 0x00CC, 0x2580,
    0x00D3, 0x00DF, 0x00D4, 0x00D2, 0x00F5, 0x00D5, 0x00B5, 0x00FE, 0x00DE, 0x00DA, 0x00DB, 0x00D9,
    0x00FD, 0x00DD, 0x00AF, 0x00B4, 0x00AD, 0x00B1, 0x2017, 0x00BE, 0x00B6, 0x00A7, 0x00F7, 0x00B8,
    0x00B0, 0x00A8, 0x00B7, 0x00B9, 0x00B3, 0x00B2, 0x25A0, 0x00A0,
};

// The character whose glyph the library draws from font code `code`: text
// bytes are code page 850, looked up through the library's table of font
// codes; a code no byte leads to stays blank (0).
unsigned long char_of_code(int code) {
    for (int b = 0x80; b <= 0xFF; ++b) {
        const int k = remap_850_byte(static_cast<unsigned char>(b));
        if (k == code && k != '?') return cp850_chars[static_cast<size_t>(b - 0x80)];
    }
    return code < 0x7F ? static_cast<unsigned long>(code) : 0;
}

// The vertical extents (26.6 pixels, y up) of the parts of an outline that
// lie one above another with space between them, as the dot of an "i" above
// its stem: the contours' extents merged where they overlap, lowest first.
struct Extent {
    long y0, y1;
};
std::vector<Extent> stacked_parts(const FT_Outline& o) {
    std::vector<Extent> parts;
    int start = 0;
    for (int c = 0; c < o.n_contours; ++c) {
        const int end = o.contours[c];
        Extent e{o.points[start].y, o.points[start].y};
        for (int p = start; p <= end; ++p)
            e.y0 = std::min(e.y0, o.points[p].y), e.y1 = std::max(e.y1, o.points[p].y);
        parts.push_back(e);
        start = end + 1;
    }
    std::sort(parts.begin(), parts.end(), [](Extent a, Extent b) { return a.y0 < b.y0; });
    std::vector<Extent> merged;
    for (const Extent& e : parts) {
        if (!merged.empty() && e.y0 <= merged.back().y1)
            merged.back().y1 = std::max(merged.back().y1, e.y1);
        else
            merged.push_back(e);
    }
    return merged;
}

bool blank_row(const Rendered& r, int y) {
    for (int x = 0; x < r.w; ++x)
        if (r.bits[static_cast<size_t>(y) * r.w + x]) return false;
    return true;
}

// At small sizes the dot of an "i" or "j" (or any part above another with
// space between them in the outline) can land on the row next to the part
// below, and the "i" reads as an "l": the row where the outline has its gap
// is cleared so that a blank row parts them again.
void keep_parts_apart(Rendered& r, const std::vector<Extent>& parts) {
    for (size_t i = 0; i + 1 < parts.size(); ++i) {
        // Bitmap row k (0 at the top) covers y from (top - 1 - k) to (top - k)
        // pixels above the baseline.
        auto row_of = [&](long y) { return r.top - 1 - static_cast<int>(y >> 6); };
        const int upper_bottom = row_of(parts[i + 1].y0);
        const int lower_top = row_of(parts[i].y1 - 1);
        const int gap = row_of((parts[i].y1 + parts[i + 1].y0) / 2);
        if (gap < 1 || gap + 2 >= r.h) continue;
        bool parted = false;
        for (int y = std::max(upper_bottom, 0); y <= std::min(lower_top, r.h - 1) && !parted; ++y)
            parted = blank_row(r, y);
        if (parted || blank_row(r, gap - 1) || blank_row(r, gap + 1)) continue;
        for (int x = 0; x < r.w; ++x) r.bits[static_cast<size_t>(gap) * r.w + x] = 0;
    }
}

Rendered render(FT_Face face, unsigned long code) {
    Rendered r;
    if (FT_Load_Char(face, code, FT_LOAD_TARGET_MONO | FT_LOAD_NO_BITMAP)) return r;
    FT_GlyphSlot g = face->glyph;
    const std::vector<Extent> parts =
        g->format == FT_GLYPH_FORMAT_OUTLINE ? stacked_parts(g->outline) : std::vector<Extent>{};
    if (FT_Render_Glyph(g, FT_RENDER_MODE_MONO)) return r;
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
    keep_parts_apart(r, parts);
    return r;
}

// Where "l" comes out as the same bar as "I" (a small sans face, whose
// ascender and capital height round to one row), the "l" rises a row above
// the capitals, as its outline's ascender does, while the cell has the row.
void set_l_apart(Rendered& l, const Rendered& capital_i, int baseline) {
    const bool same = l.left == capital_i.left && l.top == capital_i.top && l.w == capital_i.w &&
                      l.h == capital_i.h && l.bits == capital_i.bits;
    if (!same || l.h == 0 || baseline - l.top - 1 < 0) return;
    std::vector<uint8_t> bits(l.bits.begin(), l.bits.begin() + l.w); // the top row again
    bits.insert(bits.end(), l.bits.begin(), l.bits.end());
    l.bits = std::move(bits);
    ++l.h;
    ++l.top;
}

// The glyph cut to the columns that hold ink (a glyph without ink keeps its size).
Rendered ink_only(const Rendered& r) {
    int first = r.w, last = -1;
    for (int y = 0; y < r.h; ++y)
        for (int x = 0; x < r.w; ++x)
            if (r.bits[static_cast<size_t>(y) * r.w + x])
                first = std::min(first, x), last = std::max(last, x);
    if (last < 0) return r;
    Rendered out = r;
    out.left = r.left + first;
    out.w = last - first + 1;
    out.bits.assign(static_cast<size_t>(out.w) * r.h, 0);
    for (int y = 0; y < r.h; ++y)
        for (int x = 0; x < out.w; ++x)
            out.bits[static_cast<size_t>(y) * out.w + x] =
                r.bits[static_cast<size_t>(y) * r.w + x + first];
    return out;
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
                             "[--last N] [--hgap N] [--vgap N] [--ppem N [--baseline B]]\n");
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
    if (o.ppem > 0) {
        FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(o.ppem));
        const int desc = static_cast<int>(std::ceil(-face->size->metrics.descender / 64.0));
        f.baseline = o.baseline >= 0 ? o.baseline : std::max(0, o.height - desc);
    } else {
        fit_size(face, o.height, f.baseline);
    }
    f.first_char = o.first;
    f.num_chars = o.last - o.first + 1;
    f.proport = o.fixed ? 0 : 1;
    f.h_gap = o.h_gap;
    f.v_gap = o.v_gap;

    std::vector<Rendered> glyphs;
    int cell = 1;
    for (int c = o.first; c <= o.last; ++c) {
        const unsigned long ch = char_of_code(c);
        glyphs.push_back(ch ? render(face, ch) : Rendered{});
        if (o.ink) glyphs.back() = ink_only(glyphs.back());
        const Rendered& r = glyphs.back();
        cell = std::max({cell, std::max(r.left, 0) + r.w, r.advance});
    }
    if (o.first <= 'I' && 'l' <= o.last)
        set_l_apart(glyphs['l' - o.first], glyphs['I' - o.first], f.baseline);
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
