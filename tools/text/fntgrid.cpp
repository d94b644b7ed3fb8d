// Makes a .SET bitmap font from a text source that draws each glyph pixel by
// pixel, for screen fonts too small to scale from an outline.
//   fntgrid GLYPHS.txt OUT.SET
// The source: lines "height N", "baseline N", "space N", "hgap N", "vgap N",
// "first N", "last N" (codes, default 32 and 126), then per character a line
// "= C" (C the character itself, or "= 0xNN" for a code) followed by `height`
// rows of '.' (clear) and '#' (set), all of one length: the glyph's advance.
// Blank lines and lines beginning with ';' are ignored. Every code from first
// to last except the space needs a glyph; the space advances by "space".
#include "setfile.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace {

// One drawn character. `line` is where its '=' line stands, kept so that check_glyphs can point
// there after reading is over.
struct Glyph {
    int line = 0;
    std::vector<std::string> rows;
};

// The map holds the defaults and is also the list of setting names accepted. A height of 0 fails
// the range check in main, so the source must give one, and a negative baseline stands for one not
// given.
struct Source {
    std::map<std::string, int> values = {{"height", 0}, {"baseline", -1}, {"space", 3}, {"hgap", 1},
                                         {"vgap", 1},   {"first", 32},    {"last", 126}};
    std::map<int, Glyph> glyphs;
};

bool fail(const std::string& where, int line, const std::string& what) {
    std::fprintf(stderr, "%s:%d: %s\n", where.c_str(), line, what.c_str());
    return false;
}

// The code a "= C" line names, or -1.
int code_of(const std::string& name) {
    // A single character is its own byte value, so "= 0" means code 48; only longer names are
    // tried as hex.
    if (name.size() == 1) return static_cast<unsigned char>(name[0]);
    if (name.size() > 2 && name[0] == '0' && (name[1] == 'x' || name[1] == 'X')) {
        char* end = nullptr;
        const long v = std::strtol(name.c_str() + 2, &end, 16);
        // The whole rest must be hex digits in byte range: 0x41 gives 65, while 0x100 and 0x4G
        // fall through to -1.
        if (*end == '\0' && v >= 0 && v <= 255) return static_cast<int>(v);
    }
    return -1;
}

bool is_row(const std::string& s) {
    return !s.empty() && s.find_first_not_of(".#") == std::string::npos;
}

// Sorts each line into a glyph heading, a glyph row or a setting, in that order. Row counts and
// widths are left to check_glyphs, because the height may be set after the glyphs.
bool read_source(const std::string& path, Source& src) {
    std::ifstream in(path);
    if (!in) return fail(path, 0, "cannot read the file");
    // Points at the glyph that receives the rows. Inserting into a std::map does not move its
    // other elements, so the pointer stays good as glyphs are added.
    Glyph* open = nullptr;
    int n = 0;
    for (std::string line; std::getline(in, line);) {
        ++n;
        // Sources with CR LF line ends leave a CR here, which would otherwise spoil the row and
        // number tests.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == ';') continue;
        if (line.rfind("= ", 0) == 0) {
            const int code = code_of(line.substr(2));
            if (code < 0) return fail(path, n, "no character or code after '='");
            if (src.glyphs.count(code)) return fail(path, n, "a second glyph for this character");
            open = &src.glyphs[code];
            open->line = n;
            continue;
        }
        // Rows go to the latest '=' line, even when blank lines, comments or settings stand
        // between them.
        if (is_row(line)) {
            if (open == nullptr) return fail(path, n, "a glyph row before any '=' line");
            open->rows.push_back(line);
            continue;
        }
        const size_t blank = line.find(' ');
        const std::string key = line.substr(0, blank);
        auto it = src.values.find(key);
        // A line without a blank has no value, and its whole text was taken as the key. A setting
        // given twice keeps the later value.
        if (it == src.values.end() || blank == std::string::npos)
            return fail(path, n, "not a setting, a '=' line or a glyph row");
        char* end = nullptr;
        const long v = std::strtol(line.c_str() + blank + 1, &end, 10);
        if (*end != '\0' || v < -128 || v > 255) return fail(path, n, "a setting needs a number");
        it->second = static_cast<int>(v);
    }
    return true;
}

// Runs before main measures or packs a glyph. With a height of at least 1, it ensures that rows[0]
// exists and that all rows of a glyph have its length.
bool check_glyphs(const std::string& path, const Source& src, int height) {
    for (const auto& [code, g] : src.glyphs) {
        if (code < src.values.at("first") || code > src.values.at("last"))
            return fail(path, g.line, "the character lies outside first..last");
        if (static_cast<int>(g.rows.size()) != height)
            return fail(path, g.line,
                        "the glyph has " + std::to_string(g.rows.size()) + " rows, not " +
                            std::to_string(height));
        // The limit of 255 comes from the advance, which is stored in one byte.
        for (const std::string& r : g.rows)
            if (r.size() != g.rows[0].size() || r.size() > 255)
                return fail(path, g.line, "the glyph's rows differ in length");
    }
    return true;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: fntgrid GLYPHS.txt OUT.SET\n");
        return 2;
    }
    const std::string path = argv[1];
    Source src;
    if (!read_source(path, src)) return 1;
    const int height = src.values["height"], first = src.values["first"], last = src.values["last"];
    int baseline = src.values["baseline"];
    // This comes before check_glyphs, which relies on a height of at least 1 for its promise about
    // rows[0].
    if (height < 1 || height > 255 || first < 32 || last > 255 || first > last) {
        fail(path, 0, "height, first or last out of range");
        return 1;
    }
    // Without a baseline setting the baseline lies at the cell's bottom edge.
    if (baseline < 0) baseline = height;
    if (!check_glyphs(path, src, height)) return 1;

    settool::SetFont f;
    f.height = height;
    f.baseline = baseline;
    f.first_char = first;
    f.num_chars = last - first + 1;
    f.proport = 1;
    f.space_size = src.values["space"];
    f.h_gap = src.values["hgap"];
    f.v_gap = src.values["vgap"];
    // The cell is as wide as the widest glyph, and each row takes whole bytes: a widest glyph of
    // 13 pixels gives 2 bytes a row.
    int cell = 1;
    for (const auto& entry : src.glyphs) cell = std::max(cell, int(entry.second.rows[0].size()));
    f.width = cell;
    f.bwidth = (cell + 7) / 8;
    f.data.assign(static_cast<size_t>(f.num_chars) * f.height * f.bwidth, 0);
    // Each code adds exactly one width, in code order, so that widths and bitmaps share the index
    // c - first.
    for (int c = first; c <= last; ++c) {
        auto it = src.glyphs.find(c);
        if (it == src.glyphs.end()) {
            // Only the space may go undrawn. Its bitmap stays clear and its advance comes from the
            // setting, but a space drawn in the source takes its advance from its rows.
            if (c != ' ') {
                std::fprintf(stderr, "%s: no glyph for code %d ('%c')\n", path.c_str(), c,
                             c < 127 ? c : '?');
                return 1;
            }
            f.widths.push_back(static_cast<uint8_t>(f.space_size));
            continue;
        }
        const std::vector<std::string>& rows = it->second.rows;
        const size_t index = static_cast<size_t>(c - first);
        // Packs pixels with the leftmost in the high bit. For glyph index 2, height 8 and 1 byte a
        // row, pixel x 5 of row 3 goes to byte (2 * 8 + 3) * 1 + 0 = 19 with mask 0x04.
        for (int y = 0; y < height; ++y)
            for (size_t x = 0; x < rows[static_cast<size_t>(y)].size(); ++x)
                if (rows[static_cast<size_t>(y)][x] == '#')
                    f.data[(index * f.height + static_cast<size_t>(y)) * f.bwidth + x / 8] |=
                        static_cast<uint8_t>(0x80 >> (x % 8));
        f.widths.push_back(static_cast<uint8_t>(rows[0].size()));
    }
    const std::vector<uint8_t> bytes = settool::encode(f);
    // An empty result is how the encoder reports a font it cannot store, so nothing is written
    // then.
    if (bytes.empty()) {
        std::fprintf(stderr, "fntgrid: the glyphs do not fit a font file\n");
        return 1;
    }
    if (!settool::write_file(argv[2], bytes)) {
        std::fprintf(stderr, "fntgrid: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
