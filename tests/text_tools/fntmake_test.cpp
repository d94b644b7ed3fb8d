// Fonts made by fntmake hold the accented letters where the library looks
// for them: a code page 850 text byte goes through the library's table to a
// font code, and that code must hold the letter's glyph.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "fnt_func.h"
#include "setfile.h"

namespace {

// Set pixels of glyph `code`, as (x, y) pairs.
std::vector<std::pair<int, int>> pixels(const settool::SetFont& f, int code) {
    std::vector<std::pair<int, int>> out;
    for (int y = 0; y < f.height; ++y)
        for (int x = 0; x < f.bwidth * 8; ++x)
            if (f.pixel(code - f.first_char, x, y)) out.emplace_back(x, y);
    return out;
}

bool covers(const std::vector<std::pair<int, int>>& big,
            const std::vector<std::pair<int, int>>& small) {
    for (const auto& p : small)
        if (std::find(big.begin(), big.end(), p) == big.end()) return false;
    return true;
}

TEST(FontMaker, AccentedLettersSitWhereTheLibraryDrawsThemFrom) {
    const auto dir =
        std::filesystem::temp_directory_path() / ("fntmake_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const std::string out = (dir / "T.SET").string();
    ASSERT_EQ(
        std::system((std::string(FNTMAKE) + " " + DEJAVU + " 24 " + out + " --last 255").c_str()),
        0);
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(settool::read_file(out, bytes));
    std::filesystem::remove_all(dir);
    auto font = settool::decode(bytes);
    ASSERT_TRUE(font.has_value());
    // Code page 850 bytes of letters made of a base letter and an accent: the
    // glyph at the font code the library uses covers the base letter's glyph
    // and has more (the accent).
    const struct {
        unsigned char cp850;
        char base;
    } cases[] = {{0x81, 'u'}, {0x82, 'e'}, {0x84, 'a'}, {0x94, 'o'}, {0x8E, 'A'},
                 {0x99, 'O'}, {0x9A, 'U'}, {0xA4, 'n'}, {0x87, 'c'}, {0x90, 'E'}};
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.cp850));
        const int code = remap_850_byte(c.cp850);
        ASSERT_GE(code, font->first_char);
        const auto accented = pixels(*font, code), base = pixels(*font, c.base);
        ASSERT_FALSE(base.empty());
        EXPECT_GT(accented.size(), base.size());
        EXPECT_TRUE(covers(accented, base));
    }
}

// A small screen font rendered at a given pixel size: letters grow past the
// size that fits ascender and descender, stand on the given baseline, and
// stay inside the cell; a baseline outside the cell is refused.
TEST(FontMaker, PixelSizeAndBaselineForSmallFonts) {
    const auto dir =
        std::filesystem::temp_directory_path() / ("fntmake_ppem_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    auto make = [&](const std::string& name, const std::string& opts) {
        const std::string out = (dir / name).string();
        const int rc =
            std::system((std::string(FNTMAKE) + " " + DEJAVU + " 7 " + out + " " + opts).c_str());
        std::vector<uint8_t> bytes;
        if (rc != 0 || !settool::read_file(out, bytes)) return std::optional<settool::SetFont>{};
        return settool::decode(bytes);
    };
    const auto fitted = make("FIT.SET", "--ink");
    const auto sized = make("PPEM.SET", "--ink --ppem 8 --baseline 6");
    const auto refused = make("BAD.SET", "--ppem 8 --baseline 7");
    std::filesystem::remove_all(dir);
    ASSERT_TRUE(fitted.has_value());
    ASSERT_TRUE(sized.has_value());
    EXPECT_FALSE(refused.has_value());
    EXPECT_EQ(sized->height, 7);
    auto rows = [](const settool::SetFont& f, int code) {
        int top = f.height, bottom = -1;
        for (const auto& [x, y] : pixels(f, code)) {
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
        return std::pair{top, bottom};
    };
    for (const int code : {'H', 'x', 'E'}) {
        SCOPED_TRACE(code);
        const auto [top, bottom] = rows(*sized, code);
        const auto [fit_top, fit_bottom] = rows(*fitted, code);
        EXPECT_EQ(bottom, 5); // the row above the baseline
        EXPECT_GT(bottom - top, fit_bottom - fit_top);
    }
    // The descender keeps the one row left below the baseline.
    EXPECT_EQ(rows(*sized, 'p').second, 6);
}

} // namespace

// The dot of an "i" or "j" stays apart from its stem by a blank row at the
// small sizes of the demo disk's fonts, where the hinted outline puts the dot
// on the row next to the stem, so that "i" never reads as "l"; and "l" is not
// the same bar as "I". Faces and cell heights of the pricing program's fonts.
TEST(FontMaker, DotsStayApartFromTheirStems) {
    const auto dir =
        std::filesystem::temp_directory_path() / ("fntmake_dots_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const struct {
        const char* face;
        int rows;
    } cases[] = {{"DejaVuSansCondensed-Bold", 15}, {"DejaVuSansCondensed-Bold", 17},
                 {"DejaVuSansCondensed-Bold", 21}, {"DejaVuSerifCondensed-Bold", 17},
                 {"DejaVuSerifCondensed", 15},     {"DejaVuSansMono-Bold", 14}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.face) + " " + std::to_string(c.rows));
        const std::string out = (dir / "D.SET").string();
        const std::string cmd = std::string(FNTMAKE) + " " + DEJAVU_DIR + "/" + c.face + ".ttf " +
                                std::to_string(c.rows) + " " + out + " --ink";
        ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
        std::vector<uint8_t> bytes;
        ASSERT_TRUE(settool::read_file(out, bytes));
        const auto font = settool::decode(bytes);
        ASSERT_TRUE(font.has_value());
        for (const int code : {'i', 'j'}) {
            SCOPED_TRACE(static_cast<char>(code));
            std::vector<bool> inked(static_cast<size_t>(font->height), false);
            for (const auto& [x, y] : pixels(*font, code)) inked[static_cast<size_t>(y)] = true;
            const auto first = std::find(inked.begin(), inked.end(), true);
            const auto gap = std::find(first, inked.end(), false);
            EXPECT_TRUE(std::find(gap, inked.end(), true) != inked.end())
                << "no blank row between the dot and the stem";
        }
        EXPECT_NE(pixels(*font, 'i'), pixels(*font, 'l'));
        EXPECT_NE(pixels(*font, 'I'), pixels(*font, 'l')) << "l and I drawn as one bar";
    }
    std::filesystem::remove_all(dir);
}
