// String, far-string and fill helpers.
#include <cstring>
#include <string>

#include "doscreen.h"
#include "f_memset.h"
#include "far_str.h"
#include "lib_strings.h"
#include "libbase_fixture.h"
#include "memtrap.h"

namespace {

// These tests pin down the edge cases of the string, far-string and fill helpers, then the stub
// screen of both library variants. Buffers are mostly filled with a marker byte first, so a
// missing terminator or a write past the end becomes visible. Sizes do not mean the same
// everywhere: some count the terminator, others count characters, words or pairs of words.
TEST(Strings, StrcpySafe) {
    // The size includes the terminator, so 4 keeps three letters and 1 gives an empty string.
    const std::tuple<const char*, int, std::string> cases[] = {
        {"ABCDEF", 4, "ABC"}, {"AB", 10, "AB"}, {"ABC", 1, ""}, {"", 5, ""}};
    for (const auto& [src, n, expect] : cases) {
        char d[16];
        std::memset(d, 'z', sizeof d);
        strcpy_safe(d, src, n);
        EXPECT_EQ(std::string(d), expect) << src << n;
    }
    // With no room at all, not even a terminator is written.
    for (int n : {0, -3}) {
        char d[4] = {'z', 'z', 'z', 'z'};
        strcpy_safe(d, "ABC", n);
        EXPECT_EQ(std::string(d, 4), "zzzz") << n;
    }
}

TEST(Strings, StrStrip) {
    // Only leading spaces are removed; tabs and trailing spaces stay. Skipped spaces use up part
    // of the limit: a size of 5 keeps just ABC after two of them.
    const std::tuple<std::string, int, std::string> cases[] = {
        {"  XY", 6, "XY"},    {"    ", 4, ""},      {"  ABCDEF", 5, "ABC"},
        {"ABCDEF", 4, "ABC"}, {"A B ", 10, "A B "}, {"\tX", 5, "\tX"}};
    for (const auto& [src, n, expect] : cases) {
        char d[16];
        std::memset(d, 'z', sizeof d);
        str_strip(d, src.c_str(), n);
        EXPECT_EQ(std::string(d), expect) << src << n;
    }
    char d[2] = {'z', 'z'};
    str_strip(d, "AB", 0);
    EXPECT_EQ(d[0], 'z');
}

TEST(Strings, CentreAndCentredCopy) {
    char s[16] = "AB";
    // The left padding is (7 - 2) / 2 = 2 spaces, and nothing is added on the right.
    str_center(s, 7);
    EXPECT_STREQ(s, "  AB");
    char longer[16] = "ABCDEFGH";
    str_center(longer, 4);
    EXPECT_STREQ(longer, "ABCDEFGH");
    char src[16] = "AB";
    char d[16];
    // The source is centred in place before the copy, so the caller's string changes as well.
    strcpy_cnt(d, src, 7);
    EXPECT_STREQ(src, "  AB");
    EXPECT_STREQ(d, "  AB");
}

TEST(Strings, StripWhiteSpace) {
    // Mode 0 strips the end, 1 the start and 2 both, while 5 strips nothing.
    const std::tuple<const char*, int, std::string> cases[] = {
        {" A ", 2, "A"},  {" A ", 5, " A "},     {" A ", 0, " A"},
        {" A ", 1, "A "}, {"\t\r\nA\f", 2, "A"}, {"   ", 2, ""}};
    for (const auto& [src, mode, expect] : cases) {
        char d[16];
        std::memset(d, 'z', sizeof d);
        str_strip_wspace(d, src, mode);
        EXPECT_EQ(std::string(d), expect) << mode;
        // The freed tail is zeroed up to the length of the source, not merely terminated.
        for (size_t i = expect.size(); i <= std::strlen(src); ++i) EXPECT_EQ(d[i], '\0');
    }
}

TEST(Strings, EmptyAndSpaces) {
    // A null pointer counts as empty.
    const std::pair<const char*, int> cases[] = {
        {"", 1}, {" \t\r\n\v\f", 1}, {" a ", 0}, {nullptr, 1}};
    for (auto [s, expect] : cases) {
        EXPECT_EQ(is_empty(s), expect);
        EXPECT_EQ(is_spaces(s), expect);
    }
}

TEST(FarStr, CompareAndCopy) {
    EXPECT_EQ(far_stricmp("ab", "AB"), 0);
    // Case is ignored when matching, but the result subtracts the characters as they stand: 97 -
    // 66 = 31, not -1.
    EXPECT_EQ(far_stricmp("a", "B"), 97 - 66);
    EXPECT_EQ(far_stricmp("CAR.ECL", "car.ecl"), 0);
    EXPECT_LT(far_stricmp("a", "ab"), 0);
    EXPECT_EQ(far_strcmp("abc", "abc"), 0);
    // Characters are compared as signed values, so 0x80 counts as -128.
    EXPECT_EQ(far_strcmp("a\x80", "a"), -128);
    EXPECT_EQ(far_strlen(reinterpret_cast<const unsigned char*>("hello")), 5u);
    char d[8];
    std::memset(d, 'z', sizeof d);
    far_strncpy(d, "ab", 5);
    // A short source is padded with zeros up to the count, and the byte after that is left alone.
    EXPECT_EQ(std::string(d, 5), std::string("ab\0\0\0", 5));
    EXPECT_EQ(d[5], 'z');
    far_strncpy(d, "abcdefg", 3);
    EXPECT_EQ(std::string(d, 4), std::string("abc\0", 4)); // no terminator added
    char s[] = "xyz";
    EXPECT_EQ(far_strchr(s, 'y'), s + 1);
    EXPECT_EQ(far_strchr(s, '\0'), s + 3);
    EXPECT_EQ(far_strchr(s, 'q'), nullptr);
    boot_machine();
    char* dup = far_strdup("copy");
    ASSERT_NE(dup, nullptr);
    EXPECT_STREQ(dup, "copy");
    // The copy belongs to the caller, who releases it with `ffreetrap`.
    ffreetrap(dup);
}

TEST(FMemset, Fills) {
    unsigned char p[16];
    std::memset(p, 0xEE, sizeof p);
    // The count is in pairs of words: 3 pairs fill 12 bytes, low byte first, and the thirteenth
    // keeps its marker.
    f_memset2w(p, 1, 2, 3);
    const unsigned char expect[] = {1, 0, 2, 0, 1, 0, 2, 0, 1, 0, 2, 0, 0xEE};
    EXPECT_EQ(std::memcmp(p, expect, sizeof expect), 0);
    std::memset(p, 0xEE, sizeof p);
    f_memset2w(p, 1, 2, 0);
    f_memsetw(p, 0x1234, 0);
    f_memsetb(p, 7, 0);
    EXPECT_EQ(p[0], 0xEE);
    f_memsetw(p, 0x1234, 2);
    EXPECT_EQ(p[0], 0x34);
    EXPECT_EQ(p[3], 0x12);
    EXPECT_EQ(p[4], 0xEE);
    // Only the low byte of the value is used, so 0x1FF fills with 0xFF.
    f_memsetb(p, 0x1FF, 3);
    EXPECT_EQ(p[2], 0xFF);
    clear_far_buffer(p, 2);
    EXPECT_EQ(p[1], 0);
    EXPECT_EQ(p[2], 0xFF);
}

TEST(DoScreen, StubScreenByVariant) {
    const std::pair<LibVariant, std::string> cases[] = {
        {LibVariant::pricing, "Now in stub: MENU\n"}, {LibVariant::picture, ""}};
    for (const auto& [variant, printed] : cases) {
        boot_machine();
        lib_set_variant(variant);
        // The cursor starts away from the corner, yet the message is expected at the start of row
        // 0.
        put_cursor(5, 10);
        EXPECT_EQ(do_screen("MENU"), 0);
        EXPECT_EQ(pc::machine().rec.console, printed) << static_cast<int>(variant);
        if (!printed.empty()) {
            EXPECT_EQ(screen_row(0).substr(0, 17), "Now in stub: MENU");
        }
    }
}

} // namespace
