// The checks of the lease/buy calculator's fields and of the additional
// charges' amounts, and the sum as the charges screen draws it.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "../library/gfx_test_util.h"
#include "detail.h"
#include "fnt_ega.h"
#include "fnt_func.h"
#include "fnt_para.h"
#include "lease_bu.h"
#include "quoved.h"
#include "token.h"

namespace {

// The output matters on failure too: the digits copied before the refused character stay in it.
// "12,3a4" returns 0 but leaves "123", and "$100" leaves an empty string. Blanks, tabs, newlines,
// signs and dots are copied through, so an accepted text need not be a number, as "+-." shows.
TEST(PricingLeaseChecks, StripCommasStopsAtTheFirstOtherCharacter) {
    const struct {
        const char* text;
        const char* out;
        int ok;
    } cases[] = {
        {"1,500", "1500", 1}, {" 1,234.50 ", " 1234.50 ", 1},
        {"+-.", "+-.", 1},    {"", "", 1},
        {"$100", "", 0},      {"1e3", "1", 0},
        {"12,3a4", "123", 0}, {"\t7\n", "\t7\n", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        char out[32];
        // The buffer is filled with a non-zero byte so that the string comparison passes only if
        // the function writes its own terminator, even when it copies nothing.
        std::memset(out, 'x', sizeof out);
        EXPECT_EQ(do_strip_commas(out, c.text), c.ok);
        EXPECT_STREQ(out, c.out);
    }
}

// Field numbers: 0 additional charges, 1 tax rate, 2 down payment, 3 lease
// term, 4 loan term, 5 loan rate.
TEST(PricingLeaseChecks, EveryFieldAtItsLimits) {
    // The price is an exclusive upper limit for fields 0 and 2: at 12995, a down payment of
    // 12994.9 passes and 12995 does not. With a price of 0 that limit drops out, but negative
    // values are still refused. The two terms differ at 60 months, which only the loan accepts.
    const struct {
        int field;
        const char* text;
        double msrp;
        bool ok;
    } cases[] = {
        {0, "12994", 12995, true},
        {0, "12995", 12995, false},
        {0, "-1", 12995, false},
        {0, "12,994.99", 12995, true},
        // A model priced "n/a": nothing to check against.
        {0, "20000", 0, true},
        {2, "20000", 0, true},
        {2, "-1", 0, false},
        {1, "10", 12995, true},
        {1, "10.00", 12995, true},
        {1, "10.01", 12995, false},
        {1, "0", 12995, true},
        {1, "-0.5", 12995, false},
        {1, "6%", 12995, false},
        {2, "12994", 12995, true},
        {2, "12995", 12995, false},
        {2, "12994.9", 12995, true},
        {2, "1,500", 12995, true},
        {2, "$100", 12995, false},
        {2, "1e3", 12995, false},
        {3, "24", 12995, true},
        {3, "36", 12995, true},
        {3, "48", 12995, true},
        {3, "60", 12995, false},
        {3, "0", 12995, false},
        {3, "12", 12995, false},
        {3, "72", 12995, false},
        {4, "24", 12995, true},
        {4, "36", 12995, true},
        {4, "48", 12995, true},
        {4, "60", 12995, true},
        {4, "0", 12995, false},
        {4, "12", 12995, false},
        {4, "72", 12995, false},
        {5, "25", 12995, true},
        {5, "25.5", 12995, false},
        {5, "0", 12995, true},
        {5, "-1", 12995, false},
    };
    for (const auto& c : cases) {
        // The same text recurs with other fields and prices, so the trace names all three.
        SCOPED_TRACE(std::to_string(c.field) + " " + c.text + " " + std::to_string(c.msrp));
        EXPECT_EQ(lease_value_ok(c.field, c.text, c.msrp), c.ok);
    }
}

TEST(PricingLeaseChecks, AmountsOfTheAdditionalCharges) {
    const struct {
        const char* text;
        double msrp;
        bool ok;
    } cases[] = {
        {"100.25", 12995, true}, {"12994.99", 12995, true}, {"12995", 12995, false},
        {"-5", 12995, false},    {"-0.01", 12995, false},   {"1,000", 12995, true},
        {"50$", 12995, false},   {"99999", 0, true},        {"-1", 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(detail_amount_ok(c.text, c.msrp), c.ok);
    }
}

// The sum's place on the screen: its well under the amounts' wells, which end
// at x 463; the sum ends 3 pixels inside.
std::vector<int> sum_pixels() {
    std::vector<int> px;
    for (unsigned y = 298; y < 318; ++y)
        for (unsigned x = 370; x < 464; ++x) px.push_back(gfx_test::pixel(x, y));
    return px;
}

// A fresh screen with the figure font current.
void boot_with_figure_font() {
    gfx_test::boot_mode3();
    fnt_disp_ch_func = fnt_ega_disp_ch;
    fnt_reset_func = fnt_ega_reset;
    EXPECT_EQ(register_fnt("SYSSET.SET"), 0);
    font_init(0); // with the margins the resource nodes start from
}

std::vector<int> drawn(const char* text) {
    boot_with_figure_font();
    fnt_disp_para(463 - 3 - fnt_str_len(text), 300, 14, text, static_cast<int>(std::strlen(text)),
                  0);
    std::vector<int> px = sum_pixels();
    fnt_eject(0);
    return px;
}

TEST(PricingLeaseChecks, SumOfTheSixAmountsWithTwoDecimalsAndCommas) {
    gfx_test::TempDir dir;
    std::filesystem::copy(std::string(PRICING_FIXTURE) + "/SYSSET.SET", dir.file("SYSSET.SET"));
    const std::vector<int> want = drawn("1,100.25");
    // These two checks prove that the comparison means something: a missing comma changes the
    // picture, and the expected picture is not blank.
    ASSERT_NE(want, drawn("1100.25"));
    ASSERT_NE(want, std::vector<int>(want.size(), 0));
    boot_with_figure_font();
    const float amounts[6] = {100.25f, 0, 0, 0, 0, 1000};
    // The size is taken from the destination, so NEW must not be larger than the six floats copied
    // into it.
    std::memcpy(NEW, amounts, sizeof NEW);
    EXPECT_DOUBLE_EQ(detail_sum(NEW), 1100.25);
    detail_total(1);
    EXPECT_EQ(sum_pixels(), want);
    fnt_eject(0);
}

// A long sum (wider than its 70-pixel well) followed by a shorter one: the
// place looks as if the shorter sum had been drawn alone.
TEST(PricingLeaseChecks, AShorterSumLeavesNoInkOfALongerOne) {
    gfx_test::TempDir dir;
    std::filesystem::copy(std::string(PRICING_FIXTURE) + "/SYSSET.SET", dir.file("SYSSET.SET"));
    const auto place = [] {
        std::vector<int> px;
        // This area reaches 40 pixels further right than sum_pixels, to catch digits of the longer
        // sum that ran past the well.
        for (unsigned y = 298; y < 318; ++y)
            for (unsigned x = 376; x < 486; ++x) px.push_back(gfx_test::pixel(x, y));
        return px;
    };
    const float longer[6] = {9999.99f, 8888.88f, 0, 0, 0, 0}; // 18,888.87
    const float shorter[6] = {9999.99f, 1, 0, 0, 0, 0};       // 10,000.99
    boot_with_figure_font();
    std::memcpy(NEW, shorter, sizeof NEW);
    detail_total(1);
    const std::vector<int> want = place();
    fnt_eject(0);
    // The second boot removes the reference drawing. No boot comes between the next two totals, so
    // the second detail_total itself has to clear what the first one drew.
    boot_with_figure_font();
    std::memcpy(NEW, longer, sizeof NEW);
    detail_total(1);
    std::memcpy(NEW, shorter, sizeof NEW);
    detail_total(1);
    EXPECT_EQ(place(), want);
    fnt_eject(0);
}

} // namespace
