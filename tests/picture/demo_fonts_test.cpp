// The picture program's fonts on the demo disk: every printable character
// has a glyph of its own, and the letters that a small font tends to merge
// ("f" and "t", "x" and "z", "G" and "O", parentheses and "l" or "J") stand
// apart by more than a stray pixel.
#include <string>
#include <vector>

#include "picture_support.h"
#include "setfile.h"

namespace pictest {
namespace {

const fs::path kDemo = DEMO_DISK;

settool::SetFont load_font(const char* name) {
    std::vector<uint8_t> bytes;
    EXPECT_TRUE(settool::read_file((kDemo / name).string(), bytes)) << name;
    auto f = settool::decode(bytes);
    EXPECT_TRUE(f.has_value()) << name;
    return f.value_or(settool::SetFont{});
}

bool has_glyph(const settool::SetFont& f, int code) {
    return code >= f.first_char && code < f.first_char + f.num_chars;
}

// The pixels in which two glyphs differ, both drawn at the same pen position.
int distance(const settool::SetFont& f, int a, int b) {
    const int ia = a - f.first_char, ib = b - f.first_char;
    int n = 0;
    for (int y = 0; y < f.height; ++y)
        for (int x = 0; x < f.bwidth * 8; ++x) n += f.pixel(ia, x, y) != f.pixel(ib, x, y);
    return n;
}

TEST(PictureDemoFonts, EveryPrintableGlyphIsItsOwn) {
    for (const char* name : {"TINY7.SET", "SMALL9.SET", "SYSSET.SET"}) {
        SCOPED_TRACE(name);
        const settool::SetFont f = load_font(name);
        for (int a = 33; a < 127; ++a) {
            ASSERT_TRUE(has_glyph(f, a)) << char(a);
            for (int b = a + 1; b < 127; ++b)
                EXPECT_GT(distance(f, a, b), 0) << "'" << char(a) << "' and '" << char(b) << "'";
        }
    }
}

TEST(PictureDemoFonts, LookAlikesDifferByMoreThanTwoPixels) {
    static const char pairs[][3] = {"ft", "xz", "GO", "(l", ")J", "Il", "l1", "I1", "O0",
                                    "ao", "aq", "gq", "gy", "uv", "ce", "S5", "B8", "|l",
                                    "|I", "!i", ".,", ":;", "Z2", "D0", "rn"};
    for (const char* name : {"TINY7.SET", "SMALL9.SET"}) {
        SCOPED_TRACE(name);
        const settool::SetFont f = load_font(name);
        for (const char* p : pairs)
            EXPECT_GT(distance(f, p[0], p[1]), 2) << "'" << p[0] << "' and '" << p[1] << "'";
    }
}

} // namespace
} // namespace pictest
