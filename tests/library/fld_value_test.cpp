// Field values as text and back for every field type, thousands commas, and
// the bounds of the formats.
#include <cstring>
#include <string>
#include <vector>

#include "commas.h"
#include "input_support.h"

using namespace inputsup;

namespace {

// Fields other than the ones set here start at zero from the empty braces. The address is only
// borrowed, so the variable behind it must outlive every use of the field.
field make_field(fld_type type, int len, int prec, void* address, unsigned options = 0) {
    field f{};
    f.len = len;
    f.type = type;
    f.float_precision = prec;
    f.address = address;
    f.options = options;
    f.print = 0;
    f.rt_arrow_dest = f.left_arrow_dest = f.up_arrow_dest = f.down_arrow_dest = FLD_AUTO;
    f.tab_dest = f.backtab_dest = f.cr_dest = FLD_AUTO;
    return f;
}

// The text of a field, read into a buffer of exactly len + 1 bytes.
std::string text_of(field f) {
    // Filling with 0x7f instead of zero means the formatter has to write its own terminator; a
    // zeroed buffer would hide a missing one. The returned string ends at the first NUL, so its
    // size is the length of the formatted text, not the buffer size.
    std::vector<char> buf(static_cast<size_t>(f.len) + 1, '\x7f');
    var_to_buf(&f, buf.data());
    return buf.data();
}

// One variable of any field type.
struct Var {
    // The members are separate rather than a union, so a value stored through the wrong type
    // leaves the expected member at zero and the comparison shows it.
    int32_t l = 0;
    int16_t w = 0;
    uint8_t b = 0;
    float f = 0;
    double d = 0;
    char s[120] = {};
    void* of(fld_type t) {
        switch (t) {
        case FE_LONG:
            return &l;
        case FE_WORD:
            return &w;
        case FE_BYTE:
            return &b;
        case FE_DOUBLE:
            return &d;
        case FE_STR:
        case FE_CENTER_STR:
            return s;
        // FE_FLOAT, FE_DOLLAR and FE_PERCENT all land here: the three share float storage.
        default:
            return &f;
        }
    }
    void set(fld_type t, double v, const char* str) {
        l = static_cast<int32_t>(v);
        w = static_cast<int16_t>(v);
        b = static_cast<uint8_t>(v);
        f = static_cast<float>(v);
        d = v;
        // Copying at most 119 characters leaves the last byte at its initial zero, so s stays
        // terminated for longer text.
        std::strncpy(s, str, sizeof s - 1);
        (void)t;
    }
};

struct FormatCase {
    fld_type type;
    int len, prec;
    unsigned options;
    double value;
    const char* str;
    const char* text;
};

class FieldValueTest : public ::testing::Test {
  protected:
    void SetUp() override { boot_scripted(); }
};

TEST_F(FieldValueTest, EveryTypeFormatsWithCommasWhereTheyFit) {
    // The width counts the sign, the dollar and the commas. 1234.50 takes 7 columns, and a comma
    // and the dollar bring it to 9, which fits; 12345.50 would need 10, so it loses its comma.
    // Padding goes between the dollar and the digits. A percent is stored as a fraction, 0.125 for
    // 12.5%. FLD_REVERSE_COMMAS turns commas off for numbers but on for strings.
    const FormatCase cases[] = {
        {FE_DOLLAR, 9, 2, 0, 1234.5, "", "$1,234.50"},
        {FE_DOLLAR, 9, 2, 0, 12345.5, "", "$12345.50"}, // the comma would not fit
        {FE_DOLLAR, 8, 2, 0, 1234.5, "", "$1234.50"},
        {FE_DOLLAR, 9, 2, 0, 5, "", "$    5.00"},
        {FE_PERCENT, 6, 1, 0, 0.125, "", " 12.5%"},
        {FE_WORD, 5, 0, 0, 1234, "", "1,234"},
        {FE_WORD, 5, 0, FLD_REVERSE_COMMAS, 1234, "", " 1234"},
        {FE_WORD, 6, 0, 0, -1234, "", "-1,234"},
        {FE_WORD, 3, 0, 0, 12345, "", "123"}, // too wide: its first characters
        {FE_LONG, 10, 0, 0, 1234567, "", " 1,234,567"},
        {FE_LONG, 8, 0, 0, -1234567, "", "-1234567"},
        {FE_BYTE, 3, 0, 0, 200, "", "200"},
        {FE_FLOAT, 8, 2, 0, 1234.567, "", "1,234.57"},
        {FE_FLOAT, 6, 0, 0, 12, "", "    12"},
        {FE_DOUBLE, 12, 3, 0, 1234567.25, "", " 1234567.250"}, // 13 would reach n
        {FE_DOUBLE, 14, 3, 0, 1234567.25, "", " 1,234,567.250"},
        {FE_STR, 8, 0, 0, 0, "Hello world", "Hello wo"},
        {FE_STR, 8, 0, 0, 0, "12345", "12345"},
        {FE_STR, 8, 0, FLD_REVERSE_COMMAS, 0, "12345", "12,345"},
        {FE_CENTER_STR, 10, 0, 0, 0, "  abc  ", "  abc  "},
    };
    for (const FormatCase& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " len " + std::to_string(c.len));
        Var v;
        v.set(c.type, c.value, c.str);
        EXPECT_EQ(text_of(make_field(c.type, c.len, c.prec, v.of(c.type), c.options)),
                  std::string(c.text).substr(0, static_cast<size_t>(c.len)));
    }
}

TEST_F(FieldValueTest, TextsParseBackWithCommasRemovedAndIntegersSaturate) {
    // The wanted values are doubles so that one table serves every type; they hold the integer
    // limits exactly, and the cast back in the switch loses nothing. Out-of-range integers stop at
    // the nearest limit instead of wrapping: 40000 gives 32767 for a word, and -5 gives 0 for a
    // byte.
    const struct {
        fld_type type;
        unsigned options;
        const char* text;
        double want;
    } cases[] = {
        {FE_PERCENT, 0, "7.5", 0.075},
        {FE_DOLLAR, 0, "$ 1,234.50", 1234.5},
        {FE_DOLLAR, 0, "  $$12", 12},
        {FE_DOLLAR, 0, "\r$\v$\f8", 8}, // every white-space character is skipped
        {FE_FLOAT, 0, "1,234.57", 1234.57},
        {FE_FLOAT, FLD_REVERSE_COMMAS, "1,234.57", 1}, // commas kept: stops at one
        {FE_DOUBLE, 0, "-2,000.125", -2000.125},
        {FE_LONG, 0, "1,234,567", 1234567},
        {FE_LONG, 0, "99999999999", 2147483647},
        {FE_LONG, 0, "-99999999999", -2147483648.0},
        {FE_WORD, 0, "1,234", 1234},
        {FE_WORD, 0, "40000", 32767},
        {FE_WORD, 0, "-40000", -32768},
        {FE_BYTE, 0, "200", 200},
        {FE_BYTE, 0, "300", 255},
        {FE_BYTE, 0, "-5", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        Var v;
        field f = make_field(c.type, 12, 2, v.of(c.type), c.options);
        buf_to_var(&f, c.text);
        switch (c.type) {
        case FE_LONG:
            EXPECT_EQ(v.l, static_cast<int32_t>(c.want));
            break;
        case FE_WORD:
            EXPECT_EQ(v.w, static_cast<int16_t>(c.want));
            break;
        case FE_BYTE:
            EXPECT_EQ(v.b, static_cast<uint8_t>(c.want));
            break;
        case FE_DOUBLE:
            EXPECT_DOUBLE_EQ(v.d, c.want);
            break;
        // Dollar, percent and float results are read from v.f. The comparison allows a few units
        // of rounding, since values such as 0.075 have no exact float form.
        default:
            EXPECT_FLOAT_EQ(v.f, static_cast<float>(c.want));
            break;
        }
    }
}

TEST_F(FieldValueTest, StringsAreStoredBoundedAndCentredOnes_Centred) {
    Var v;
    // Width 7 less 3 characters leaves 4 spare columns; half of them become leading blanks, and no
    // trailing blanks are stored.
    field f = make_field(FE_CENTER_STR, 7, 0, v.s);
    buf_to_var(&f, "abc");
    EXPECT_STREQ(v.s, "  abc");
    // The same storage still holds the five characters of the centred text. Without a new
    // terminator after the fourth character, the old c would follow and the result would read
    // abcdc.
    f = make_field(FE_STR, 4, 0, v.s);
    buf_to_var(&f, "abcdefgh");
    EXPECT_STREQ(v.s, "abcd");
}

TEST_F(FieldValueTest, WideValuesFormatIntoBoundedBuffers) {
    Var v;
    // Written out in full, 1e300 has 301 digits before the decimal point, far beyond the 20
    // columns, so this exercises clipping of the formatted text.
    v.d = 1e300;
    EXPECT_EQ(text_of(make_field(FE_DOUBLE, 20, 2, &v.d)).size(), 20u);
    v.f = 3e38f;
    EXPECT_EQ(text_of(make_field(FE_DOLLAR, 99, 40, &v.f)).size(), 99u);
    // Widths past 99 are formatted at 99.
    std::vector<char> buf(200, '\0');
    // The buffer is larger than the field, so the length found is the formatter's own limit. The
    // value needs only 42 characters with two decimals, and padding supplies the rest.
    field f = make_field(FE_FLOAT, 150, 2, &v.f);
    var_to_buf(&f, buf.data());
    EXPECT_EQ(std::strlen(buf.data()), 99u);
}

TEST_F(FieldValueTest, UnknownTypesEndTheProgramWithTheirNumber) {
    Var v;
    // One field with an undefined type serves both directions. The two messages name different
    // functions, so the second search cannot be satisfied by the first message.
    field f = make_field(static_cast<fld_type>(42), 5, 0, &v.l);
    EXPECT_EQ(exit_code_of([&] { text_of(f); }), 255);
    EXPECT_NE(pc::machine().rec.console.find("Bad/unknown type 42 passed to var_to_buf()\n"),
              std::string::npos);
    EXPECT_EQ(exit_code_of([&] { buf_to_var(&f, "1"); }), 255);
    EXPECT_NE(pc::machine().rec.console.find("Bad/unknown type 42 passed to buf_to_var()\n"),
              std::string::npos);
}

TEST_F(FieldValueTest, ThePictureBuildNumbersTypesFromZeroWithoutDouble) {
    // Numbers in the picture variant are one lower than in pricing: FE_WORD is 3 in one and 2 in
    // the other. The shift also covers values outside the known types, as 43 becoming 42 shows.
    const struct {
        LibVariant variant;
        fld_type type;
        int number;
    } cases[] = {
        {LibVariant::pricing, FE_STR, 1},    {LibVariant::pricing, FE_WORD, 3},
        {LibVariant::pricing, FE_DOUBLE, 9}, {LibVariant::picture, FE_STR, 0},
        {LibVariant::picture, FE_WORD, 2},   {LibVariant::picture, FE_PERCENT, 7},
        {LibVariant::picture, FE_DOUBLE, 8}, {LibVariant::picture, static_cast<fld_type>(43), 42},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(variant_name(c.variant)) + " " + std::to_string(c.type));
        // The variant is global state that both conversions depend on, so it must be set before
        // either is called.
        lib_set_variant(c.variant);
        EXPECT_EQ(fe_type_number(c.type), c.number);
        EXPECT_EQ(fe_type_of_number(c.number), c.type);
    }
    // The picture build has no double: its number 8 is an unknown type, and
    // is reported by that number.
    lib_set_variant(LibVariant::picture);
    Var v;
    field f = make_field(fe_type_of_number(8), 5, 0, &v.d);
    EXPECT_EQ(exit_code_of([&] { text_of(f); }), 255);
    EXPECT_NE(pc::machine().rec.console.find("Bad/unknown type 8 passed to var_to_buf()\n"),
              std::string::npos);
    f = make_field(fe_type_of_number(-1), 5, 0, &v.d);
    EXPECT_EQ(exit_code_of([&] { buf_to_var(&f, "1"); }), 255);
    EXPECT_NE(pc::machine().rec.console.find("Bad/unknown type -1 passed to buf_to_var()\n"),
              std::string::npos);
    // Later tests in the same process format doubles, which the picture variant rejects, so the
    // setting must not carry over.
    lib_set_variant(LibVariant::pricing);
}

// n is a limit the finished text must stay below, leaving room for the terminator. The result is 1
// when the text fits, even if no comma was needed, and 0 when the source is copied unchanged.
struct CommaCase {
    const char* src;
    int n;
    const char* dest;
    int result;
};

TEST(Commas, InsertedEveryThreeIntegerDigitsWhenTheyFit) {
    // Leading blanks are used up before the text grows. With one blank and two commas, 8
    // characters become 9; with three blanks and one comma, the length stays at 7.
    const CommaCase cases[] = {
        {"   1234", 8, "  1,234", 1},       // a leading blank pays for the comma
        {"1234567", 10, "1,234,567", 1},    // no blanks: the text grows
        {"1234567", 9, "1234567", 0},       // would reach n
        {"123", 10, "123", 1},              //
        {"-1234", 10, "-1,234", 1},         //
        {"-123", 10, "-123", 1},            // the sign counts but takes no comma
        {" 1234567", 12, "1,234,567", 1},   // fewer blanks than commas
        {"12345.678", 20, "12,345.678", 1}, // only the integer part
        {".5", 5, ".5", 1},                 //
        {"", 5, "", 1},                     //
        {"abc", 5, "abc", 1},               //
        {"x 12345 y", 20, "x 12,345 y", 1}, //
    };
    for (const CommaCase& c : cases) {
        SCOPED_TRACE(c.src);
        // Guard bytes on both sides of the destination.
        std::vector<char> mem(64, '#');
        char* dest = mem.data() + 8;
        EXPECT_EQ(insert_commas(dest, c.src, c.n), c.result);
        EXPECT_STREQ(dest, c.dest);
        // The string comparison starts at dest and cannot see a write that lands before it, so the
        // eight bytes in front are checked separately.
        for (int i = 0; i < 8; ++i) EXPECT_EQ(mem[static_cast<size_t>(i)], '#') << i;
    }
}

TEST(Commas, StripRemovesEveryComma) {
    char out[16];
    strip_commas(out, "1,234,567");
    EXPECT_STREQ(out, "1234567");
    // The buffer still holds the previous digits, so an empty result also proves that a terminator
    // is written when nothing is copied.
    strip_commas(out, ",,");
    EXPECT_STREQ(out, "");
}

} // namespace
