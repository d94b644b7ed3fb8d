// Build-time converter: reads PC screen fonts (PSF1, gzip-compressed, with a
// Unicode table) and writes a C++ source holding code page 437 glyph arrays.
// Each code is looked up by its Unicode character in the fonts in the order
// given; a code no font covers stays blank and is marked so in the output.
//
// usage: vpc_fontgen OUT.cpp NAME:HEIGHT:font.psf.gz[,fallback.psf.gz...] ...
// A font written as cp850=PATH has no table and holds its glyphs in code page 850 order.
#include <zlib.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Code page 437 as Unicode; a second value is an accepted alternative glyph.
struct Cp437 {
    // u is searched in all fonts before alt is tried; an alt of 0 means there is no alternative.
    uint16_t u, alt;
};
// The position in the table is the character code, so entries must not be moved. Codes 1 to 31 and
// 127 stand for the symbols drawn on screen, not for control characters. Code 255, the no-break
// space, may fall back to the plain space.
constexpr std::array<Cp437, 256> kCp437 = {{
    {0, 0},           {0x263A, 0},      {0x263B, 0},      {0x2665, 0},      {0x2666, 0},
    {0x2663, 0},      {0x2660, 0},      {0x2022, 0},      {0x25D8, 0},      {0x25CB, 0},
    {0x25D9, 0},      {0x2642, 0},      {0x2640, 0},      {0x266A, 0},      {0x266B, 0},
    {0x263C, 0x00A4}, {0x25BA, 0x25B6}, {0x25C4, 0x25C0}, {0x2195, 0},      {0x203C, 0},
    {0x00B6, 0},      {0x00A7, 0},      {0x25AC, 0},      {0x21A8, 0},      {0x2191, 0},
    {0x2193, 0},      {0x2192, 0},      {0x2190, 0},      {0x221F, 0},      {0x2194, 0},
    {0x25B2, 0},      {0x25BC, 0},      {0x20, 0},        {0x21, 0},        {0x22, 0},
    {0x23, 0},        {0x24, 0},        {0x25, 0},        {0x26, 0},        {0x27, 0},
    {0x28, 0},        {0x29, 0},        {0x2A, 0},        {0x2B, 0},        {0x2C, 0},
    {0x2D, 0},        {0x2E, 0},        {0x2F, 0},        {0x30, 0},        {0x31, 0},
    {0x32, 0},        {0x33, 0},        {0x34, 0},        {0x35, 0},        {0x36, 0},
    {0x37, 0},        {0x38, 0},        {0x39, 0},        {0x3A, 0},        {0x3B, 0},
    {0x3C, 0},        {0x3D, 0},        {0x3E, 0},        {0x3F, 0},        {0x40, 0},
    {0x41, 0},        {0x42, 0},        {0x43, 0},        {0x44, 0},        {0x45, 0},
    {0x46, 0},        {0x47, 0},        {0x48, 0},        {0x49, 0},        {0x4A, 0},
    {0x4B, 0},        {0x4C, 0},        {0x4D, 0},        {0x4E, 0},        {0x4F, 0},
    {0x50, 0},        {0x51, 0},        {0x52, 0},        {0x53, 0},        {0x54, 0},
    {0x55, 0},        {0x56, 0},        {0x57, 0},        {0x58, 0},        {0x59, 0},
    {0x5A, 0},        {0x5B, 0},        {0x5C, 0},        {0x5D, 0},        {0x5E, 0},
    {0x5F, 0},        {0x60, 0},        {0x61, 0},        {0x62, 0},        {0x63, 0},
    {0x64, 0},        {0x65, 0},        {0x66, 0},        {0x67, 0},        {0x68, 0},
    {0x69, 0},        {0x6A, 0},        {0x6B, 0},        {0x6C, 0},        {0x6D, 0},
    {0x6E, 0},        {0x6F, 0},        {0x70, 0},        {0x71, 0},        {0x72, 0},
    {0x73, 0},        {0x74, 0},        {0x75, 0},        {0x76, 0},        {0x77, 0},
    {0x78, 0},        {0x79, 0},        {0x7A, 0},        {0x7B, 0},        {0x7C, 0},
    {0x7D, 0},        {0x7E, 0},        {0x2302, 0},      {0x00C7, 0},      {0x00FC, 0},
    {0x00E9, 0},      {0x00E2, 0},      {0x00E4, 0},      {0x00E0, 0},      {0x00E5, 0},
    {0x00E7, 0},      {0x00EA, 0},      {0x00EB, 0},      {0x00E8, 0},      {0x00EF, 0},
    {0x00EE, 0},      {0x00EC, 0},      {0x00C4, 0},      {0x00C5, 0},      {0x00C9, 0},
    {0x00E6, 0},      {0x00C6, 0},      {0x00F4, 0},      {0x00F6, 0},      {0x00F2, 0},
    {0x00FB, 0},      {0x00F9, 0},      {0x00FF, 0},      {0x00D6, 0},      {0x00DC, 0},
    {0x00A2, 0},      {0x00A3, 0},      {0x00A5, 0},      {0x20A7, 0},      {0x0192, 0},
    {0x00E1, 0},      {0x00ED, 0},      {0x00F3, 0},      {0x00FA, 0},      {0x00F1, 0},
    {0x00D1, 0},      {0x00AA, 0},      {0x00BA, 0},      {0x00BF, 0},      {0x2310, 0},
    {0x00AC, 0},      {0x00BD, 0},      {0x00BC, 0},      {0x00A1, 0},      {0x00AB, 0},
    {0x00BB, 0},      {0x2591, 0},      {0x2592, 0},      {0x2593, 0},      {0x2502, 0},
    {0x2524, 0},      {0x2561, 0},      {0x2562, 0},      {0x2556, 0},      {0x2555, 0},
    {0x2563, 0},      {0x2551, 0},      {0x2557, 0},      {0x255D, 0},      {0x255C, 0},
    {0x255B, 0},      {0x2510, 0},      {0x2514, 0},      {0x2534, 0},      {0x252C, 0},
    {0x251C, 0},      {0x2500, 0},      {0x253C, 0},      {0x255E, 0},      {0x255F, 0},
    {0x255A, 0},      {0x2554, 0},      {0x2569, 0},      {0x2566, 0},      {0x2560, 0},
    {0x2550, 0},      {0x256C, 0},      {0x2567, 0},      {0x2568, 0},      {0x2564, 0},
    {0x2565, 0},      {0x2559, 0},      {0x2558, 0},      {0x2552, 0},      {0x2553, 0},
    {0x256B, 0},      {0x256A, 0},      {0x2518, 0},      {0x250C, 0},      {0x2588, 0},
    {0x2584, 0},      {0x258C, 0},      {0x2590, 0},      {0x2580, 0},      {0x03B1, 0},
    {0x00DF, 0x03B2}, {0x0393, 0},      {0x03C0, 0},      {0x03A3, 0},      {0x03C3, 0},
    {0x00B5, 0x03BC}, {0x03C4, 0},      {0x03A6, 0},      {0x0398, 0},      {0x03A9, 0x2126},
    {0x03B4, 0},      {0x221E, 0},      {0x03C6, 0x2205}, {0x03B5, 0x2208}, {0x2229, 0},
    {0x2261, 0},      {0x00B1, 0},      {0x2265, 0},      {0x2264, 0},      {0x2320, 0},
    {0x2321, 0},      {0x00F7, 0},      {0x2248, 0},      {0x00B0, 0},      {0x2219, 0x00B7},
    {0x00B7, 0x2219}, {0x221A, 0},      {0x207F, 0},      {0x00B2, 0},      {0x25A0, 0},
    {0x00A0, 0x0020},
}};

// Upper half of code page 850, for fonts stored in that order without a table.
constexpr std::array<uint16_t, 128> kCp850High = {{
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
}};

// One font in memory. Glyph g occupies the height bytes from g * height, one byte per line of 8
// pixels, top line first.
struct Font {
    int height = 0;
    std::vector<uint8_t> glyphs;        // count * height bytes
    // Several characters may share a glyph. Entries are added with emplace, so the first glyph
    // that claims a character keeps it.
    std::map<uint16_t, size_t> by_char; // Unicode -> glyph index
};

// Returns the unpacked contents, or nothing when the file cannot be opened or zlib reports an
// error. gzread also passes through files that are not compressed, so a plain .psf works too.
std::optional<std::vector<uint8_t>> read_gz(const std::string& path) {
    gzFile f = gzopen(path.c_str(), "rb");
    if (!f) return std::nullopt;
    std::vector<uint8_t> out;
    std::array<uint8_t, 65536> buf{};
    int n;
    // gzread returns the byte count, 0 at the end and -1 on an error. The last value of n is
    // therefore what tells a complete read from a failed one.
    while ((n = gzread(f, buf.data(), static_cast<unsigned>(buf.size()))) > 0)
        out.insert(out.end(), buf.begin(), buf.begin() + n);
    const bool ok = n == 0;
    gzclose(f);
    if (!ok) return std::nullopt;
    return out;
}

// PSF1: 36h 04h, mode (bit 0: 512 glyphs, bit 1: Unicode table), glyph height.
std::optional<Font> parse_psf1(const std::vector<uint8_t>& d, bool cp850_order) {
    // The size test comes first so that the four header bytes can be read.
    if (d.size() < 4 || d[0] != 0x36 || d[1] != 0x04) return std::nullopt;
    Font f;
    // Mode bit 0 doubles the glyph count, which also moves the start of the Unicode table.
    const size_t count = (d[2] & 1) ? 512 : 256;
    f.height = d[3];
    const size_t glyph_bytes = count * static_cast<size_t>(f.height);
    // Height 0 is refused here, so a returned font has at least one line per glyph. A font of 256
    // glyphs with 16 lines needs 4 + 4096 bytes; what follows them is the Unicode table, if there
    // is one.
    if (f.height == 0 || d.size() < 4 + glyph_bytes) return std::nullopt;
    f.glyphs.assign(d.begin() + 4, d.begin() + 4 + static_cast<long>(glyph_bytes));
    // A font that does have a table is read through it, even when it was given with the cp850=
    // prefix.
    if (!(d[2] & 2)) {
        // No Unicode table: only a font stored in code page 850 order can be used.
        if (!cp850_order) return std::nullopt;
        // Codes below 128 are the same in both code pages, so kCp437 serves for the lower half.
        // Only the first 256 glyphs are mapped. The paragraph sign U+00B6 occurs at 20 and again
        // at 244 in this order; emplace keeps glyph 20.
        for (size_t g = 0; g < 256; ++g)
            f.by_char.emplace(g < 128 ? kCp437[g].u : kCp850High[g - 128], g);
        return f;
    }
    // The table holds one list per glyph, in glyph order, each made of 16-bit values with the low
    // byte first and ended by FFFF. A table that stops early leaves the remaining glyphs without
    // characters but is not an error.
    size_t pos = 4 + glyph_bytes;
    for (size_t g = 0; g < count && pos + 1 < d.size(); ++g) {
        // FFFE starts combining sequences, which describe several characters drawn as one glyph.
        // Their parts must not be taken as single characters, so the rest of the list is skipped.
        // The list 0041, 0391, FFFE, 0041, 0301, FFFF maps only U+0041 and U+0391 to the glyph.
        bool in_sequence = false;
        while (pos + 1 < d.size()) {
            const uint16_t u = static_cast<uint16_t>(d[pos] | (d[pos + 1] << 8));
            pos += 2;
            // The end mark is consumed before the break, so pos stands at the next glyph's list.
            if (u == 0xFFFF) break;
            if (u == 0xFFFE) in_sequence = true;
            if (!in_sequence) f.by_char.emplace(u, g);
        }
    }
    return f;
}

// Writes one array of 256 * height bytes, one source line per code. The fonts must all have this
// height, as main checks, because it is used as the stride into their glyph data.
bool write_font(std::ostream& out, const std::string& name, int height,
                const std::vector<Font>& fonts) {
    // A const object at namespace scope has internal linkage in C++. The extern declaration ahead
    // of the definition makes the array visible to other source files.
    out << "extern const std::array<uint8_t, " << 256 * height << "> " << name << ";\n";
    out << "const std::array<uint8_t, " << 256 * height << "> " << name << " = {\n";
    for (int code = 0; code < 256; ++code) {
        // Points into fonts, which stays unchanged during the loop. Null after the search means
        // that the code is blank.
        const Font* from = nullptr;
        size_t glyph = 0;
        // The character is the outer loop and the font the inner one, so an exact match in a
        // fallback font beats an alternative in the first font. For code 15, U+263C is looked for
        // in each font before U+00A4 is tried.
        for (const uint16_t u : {kCp437[code].u, kCp437[code].alt}) {
            // Skips the missing alternative; otherwise a font that maps U+0000 would supply a
            // glyph for it.
            if (code != 0 && u == 0) continue;
            for (const Font& f : fonts) {
                auto it = f.by_char.find(u);
                // Code 0 never takes a glyph, even if a font maps U+0000; it stays blank and is
                // not marked as missing.
                if (code != 0 && it != f.by_char.end()) {
                    from = &f;
                    glyph = it->second;
                    break;
                }
            }
            if (from) break;
        }
        out << "    ";
        for (int r = 0; r < height; ++r) {
            const unsigned v =
                from ? from->glyphs[glyph * static_cast<size_t>(height) + static_cast<size_t>(r)]
                     : 0;
            // Room for the five characters of "0xFF," and the terminating zero.
            char hex[8];
            std::snprintf(hex, sizeof hex, "0x%02X,", v);
            out << hex;
        }
        out << " // " << code << (from || code == 0 ? "" : " (no glyph in the fonts: blank)")
            << "\n";
    }
    out << "};\n\n";
    return true;
}

} // namespace

// Returns 2 for a malformed command line and 1 when a font cannot be used or the output file
// cannot be opened.
int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s OUT.cpp NAME:HEIGHT:font[,font...] ...\n", argv[0]);
        return 2;
    }
    // The whole source is gathered in memory and written at the end, so a bad font or argument
    // leaves an existing output file as it was.
    std::ostringstream out;
    out << "// Generated by vpc_fontgen from the console fonts of the build machine.\n"
           "#include <array>\n#include <cstdint>\n\nnamespace pc {\n\n";
    for (int i = 2; i < argc; ++i) {
        const std::string arg = argv[i];
        const size_t c1 = arg.find(':');
        // Only the first two colons separate; later ones belong to the paths.
        // "f16:16:a.psf.gz,b.psf.gz" gives the name f16, height 16 and two fonts. Without a first
        // colon the search result does not matter, since the next test refuses the argument.
        const size_t c2 = arg.find(':', c1 == std::string::npos ? 0 : c1 + 1);
        if (c1 == std::string::npos || c2 == std::string::npos) {
            std::fprintf(stderr, "fontgen: bad argument %s\n", arg.c_str());
            return 2;
        }
        // The name goes into the generated source as it is, so it has to be a valid C++
        // identifier.
        const std::string name = arg.substr(0, c1);
        // Text that is not a number gives 0, which matches no font, as parse_psf1 never returns
        // that height.
        const int height = std::atoi(arg.substr(c1 + 1, c2 - c1 - 1).c_str());
        std::vector<Font> fonts;
        std::stringstream files(arg.substr(c2 + 1));
        std::string path;
        while (std::getline(files, path, ',')) {
            // The prefix applies to one path, not to the whole list, so fonts with and without a
            // table can be mixed.
            const bool cp850_order = path.starts_with("cp850=");
            if (cp850_order) path = path.substr(6);
            auto data = read_gz(path);
            auto font = data ? parse_psf1(*data, cp850_order) : std::nullopt;
            // One message covers three cases: an unreadable file, an unsuitable format and a
            // height other than the one asked for.
            if (!font || font->height != height) {
                std::fprintf(stderr, "fontgen: %s: not a %d-line PSF1 font with a Unicode table\n",
                             path.c_str(), height);
                return 1;
            }
            // The order on the command line is kept and becomes the search order in write_font.
            fonts.push_back(std::move(*font));
        }
        write_font(out, name, height, fonts);
    }
    out << "} // namespace pc\n";
    // Binary mode keeps the line ends as "\n" on hosts that would translate them, so the output is
    // the same everywhere.
    std::ofstream file(argv[1], std::ios::binary);
    file << out.str();
    return file ? 0 : 1;
}
