// The pricing screens' shared routines: money texts, the MSRP read back from
// its text, the car picture's crop, the brand logo, and the word wrap.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "../library/gfx_test_util.h"
#include "fnt_func.h"
#include "fnt_para.h"
#include "mainmenu.h"
#include "quoved.h"
#include "screen.h"

namespace {

// One row of the table: an amount, the two switches passed on to price_to_buf, and the exact text
// expected, padding included.
struct PriceCase {
    float value;
    int left, nc;
    const char* text;
};

// With `nc` set, zero and negative amounts become a right-aligned "n/c", even when `left` is set;
// with `nc` clear they print as 0. A comma can lengthen left-aligned text: 42 fills seven
// characters, 1,234 fills eight.
TEST(PricingScreen, PriceToBuf) {
    const PriceCase cases[] = {
        {0, 0, 1, "    n/c"},         {-4, 0, 1, "    n/c"},    {-1, 1, 1, "    n/c"},
        {-5, 0, 0, "      0"},        {0, 0, 0, "      0"},     {12, 0, 0, "     12"},
        {1234, 0, 0, "  1,234"},      {1234, 1, 0, "1,234   "}, {999999, 0, 0, "999,999"},
        {1234567, 0, 0, "1,234,567"}, {1030, 0, 1, "  1,030"},  {42.4f, 1, 0, "42     "},
    };
    // Both overloads run on every row, so the string result and the buffer result cannot drift
    // apart.
    for (const PriceCase& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(price_to_buf(c.value, c.left, c.nc), c.text);
        char buf[64];
        price_to_buf(c.value, buf, c.left, c.nc);
        EXPECT_STREQ(buf, c.text);
    }
}

// Typed charges keep their cents; a whole amount is written as the other
// figures; an exact half is never rounded to the even dollar.
TEST(PricingScreen, CentsText) {
    const struct {
        double value;
        int left;
        const char* text;
    } cases[] = {
        {690.5, 0, " 690.50"},
        {690.5, 1, "690.50 "},
        {1500.5, 0, "1,500.50"},
        {690, 0, "    690"},
        {690, 1, "690    "},
        {0, 0, "      0"},
        {689.999, 0, "    690"},
        {0.05, 1, "0.05   "},
        {59999.94140625, 0, "59,999.94"},
        {1234567.25, 1, "1,234,567.25"},
    };
    for (const auto& c : cases) EXPECT_EQ(cents_text(c.value, c.left), c.text) << c.value;
    // An amount far beyond any price is written out, not cut.
    EXPECT_GE(cents_text(1e300, 0).size(), 301u);
}

// A credit is written as a price list writes it: the minus before the dollar.
TEST(PricingScreen, CreditsPutTheMinusBeforeTheDollarSign) {
    const std::pair<const char*, const char*> words[] = {
        {"-390  ", "-$390 "}, {"   -175", "  -$175"}, {"-1,250", "-$1,250"},
        {"650   ", "650   "}, {"-95", "-$95"},        {"", ""},
    };
    for (const auto& [in, out] : words) EXPECT_EQ(credit_text(in), out) << in;
    const std::pair<const char*, const char*> lines[] = {
        {"Individual options .... $-175   ", "Individual options .... -$175   "},
        {"Total: $-1,325", "Total: -$1,325"},
        {"Total: $175", "Total: $175"},
        {"$- a dash after the sign stays", "$- a dash after the sign stays"},
        {"$-9 and $-10", "-$9 and -$10"},
    };
    for (const auto& [in, out] : lines) EXPECT_EQ(credit_sign_first(in), out) << in;
}

// The routine takes no argument and reads glob_info.msrp_text, so each row writes that shared
// field first. Text without a number, such as " n/a" or an empty string, gives 0.
TEST(PricingScreen, ConvertMsrpRemovesEveryComma) {
    const std::pair<const char*, double> cases[] = {
        {" 12,995", 12995}, {"1,234,567", 1234567}, {"   999", 999}, {" n/a", 0}, {"", 0},
    };
    for (const auto& [text, value] : cases) {
        SCOPED_TRACE(text);
        std::snprintf(glob_info.msrp_text, sizeof glob_info.msrp_text, "%s", text);
        EXPECT_DOUBLE_EQ(convert_MSRP(), value);
    }
}

// A one-colour clip file of `bwidth` bytes a row.
std::vector<uint8_t> solid_clip(unsigned bwidth, unsigned height, uint8_t colour) {
    gfx_test::ClipFile f(bwidth, height);
    for (int p = 0; p < 4; ++p) {
        // Bit p of the colour decides whether plane p is all ones or all zeros: colour 12 is
        // binary 1100, so planes 2 and 3 are filled and planes 0 and 1 stay clear.
        f.planes.emplace_back(bwidth * height, (colour >> p) & 1 ? 0xFF : 0x00);
        f.set_size(p, static_cast<uint16_t>(bwidth * height));
    }
    return f.bytes();
}

// Columns 344 onwards of row 20 that hold colour `c`, counted from 344.
int run_of_colour(int c) {
    // The bound of 640 is tested before the pixel is read, so a run reaching the right edge ends
    // there.
    int n = 0;
    while (344 + n < 640 && gfx_test::pixel(static_cast<unsigned>(344 + n), 20) == c) ++n;
    return n;
}

TEST(PricingScreen, CarPictureIsCroppedAndNeverWiderThanItself) {
    // A byte holds 8 pixels: 20 bytes show all 160, while 35 bytes would be 280 and are cut to 34
    // bytes, or 272.
    const struct {
        unsigned bwidth;
        int shown;
    } cases[] = {{20, 160}, {34, 272}, {35, 272}, {50, 272}, {80, 272}}; // whole bytes of 278
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bwidth);
        gfx_test::boot_mode3();
        gfx_test::TempDir dir;
        dir.write("car.ecl", solid_clip(c.bwidth, 40, 12));
        // The off-screen page holds another colour: a copy wider than the
        // picture would bring it on screen.
        for (unsigned off = 480 * 80; off < 0x10000; ++off)
            for (int p = 0; p < 4; ++p)
                pc::machine().vga.planes[static_cast<size_t>(p)][off] = 0xFF;
        show_car_clip("car.ecl");
        EXPECT_EQ(run_of_colour(12), c.shown);
        // The pixels on both sides must still be 0, neither the picture's 12 nor the off-screen
        // filler.
        EXPECT_EQ(gfx_test::pixel(static_cast<unsigned>(344 + c.shown), 20), 0);
        EXPECT_EQ(gfx_test::pixel(343, 20), 0);
    }
}

TEST(PricingScreen, LogoByTheFirstLetterAndNoneForAnother) {
    // The match is case-sensitive: "vako lower" draws nothing although "Vako Tessara" does.
    const struct {
        const char* name;
        bool drawn;
    } cases[] = {{"Vako Tessara", true},
                 {"Corlask Bravik", true},
                 {"Selvane Orsay", true},
                 {"Xantor Something", false},
                 {"", false},
                 {"vako lower", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        gfx_test::boot_mode3();
        gfx_test::TempDir dir;
        // Only the three brands have logos; another name must not be looked for.
        for (const char* logo : {"logov.ecl", "logoc.ecl", "logos.ecl"})
            dir.write(logo, solid_clip(4, 8, 10));
        draw_logo(c.name);
        EXPECT_EQ(gfx_test::pixel(5, 5) == 10, c.drawn);
        EXPECT_TRUE(gfx_test::console().empty()) << gfx_test::console();
    }
}

TEST(PricingScreen, WordWrapKeepsLinesWithinTheMargins) {
    gfx_test::boot_mode3();
    gfx_test::TempDir dir;
    std::filesystem::copy(std::string(PRICING_FIXTURE) + "/BSTONE12.SET", dir.file("BSTONE12.SET"));
    ASSERT_EQ(register_fnt("BSTONE12.SET"), 0);
    ASSERT_EQ(set_fnt(0), 0);
    ASSERT_NE(glob_fnt_ctrl.font, nullptr);
    // Fixed at 8 so that the width sum below, which adds 8 a word, agrees with the wrap's own
    // count.
    glob_fnt_ctrl.font->space_size = 8;
    const std::string text = "Power windows and door locks with a one-touch express-down driver "
                             "window, an extraordinarilylongwordthatfitsnowhere and more";
    std::vector<std::string> out;
    // The first prefix goes on the first line and the second on each later one. The doubled
    // backslashes make the latter five literal characters, not an escape.
    word_wrap(text, 45, 300, "[ ] ", "\\x45\\", out, 255);
    ASSERT_GE(out.size(), 3u);
    EXPECT_EQ(out[0].rfind("[ ] Power ", 0), 0u);
    std::string joined;
    for (size_t i = 0; i < out.size(); ++i) {
        const std::string prefix = i == 0 ? "[ ] " : "\\x45\\";
        ASSERT_EQ(out[i].rfind(prefix, 0), 0u) << out[i];
        const std::string body = out[i].substr(prefix.size());
        joined += body;
        // Each word's width plus the space size, as the wrap counts it.
        int width = 0, words = 0;
        for (size_t p = 0; p < body.size();) {
            size_t e = body.find(' ', p);
            // A word keeps its trailing space, so the pieces join back into the exact text.
            e = e == std::string::npos ? body.size() : e + 1;
            const std::string w = body.substr(p, e - p);
            width += fnt_word_width(w.data(), w.data() + w.size()) + 8;
            ++words;
            p = e;
        }
        // A word too long for the margins stands alone on its line, so a single word is exempt
        // from the limit.
        if (words > 1) {
            // The right margin is inclusive: starting at 45, a width of 256 ends exactly at 300.
            EXPECT_LE(45 + width - 1, 300) << out[i];
        }
    }
    EXPECT_EQ(joined, text); // nothing lost, nothing added
    out.clear();
    word_wrap(text, 45, 300, "", "", out, 2);
    EXPECT_EQ(out.size(), 2u); // the limit drops the rest
    fnt_eject(0);
}

} // namespace
