// Styles and models: the style table, the model key and the model lists.
#include "vdb_test_util.h"

using namespace vdbtest;

namespace {

using Strings = std::vector<std::string>;

class Styles : public VdbTest {};

TEST_F(Styles, TableHoldsStylesAndModelCodesPerLine) {
    ASSERT_EQ(open_db(), 0);
    // The count is 0 for a line without styles, yet the table below still holds one entry for it,
    // with an empty style code that carries the models. Code that loops by Num_Styles alone would
    // miss those models.
    EXPECT_EQ(Num_Styles, (std::vector<int16_t>{0, 0, 3, 0, 0}));
    ASSERT_EQ(Glob_Model_Style_Table.size(), 5u);
    struct Case {
        int mll, sty;
        const char* sty_code;
        Strings codes;
    };
    for (const Case& c :
         {Case{0, 0, "", {"A100", "A200"}}, Case{1, 0, "", {"12"}},
          Case{2, 0, "SED", {"B110", "B120"}}, Case{2, 1, "WAG", {"B210"}}, Case{2, 2, "CNV", {}},
          // styled, but without STYLE rows: one empty style, no models
          Case{3, 0, "", {}}, Case{4, 0, "", {"C100"}}}) {
        const style_entry& s = Glob_Model_Style_Table[c.mll][c.sty];
        EXPECT_EQ(s.sty_code, c.sty_code) << c.mll << "/" << c.sty;
        EXPECT_EQ(s.model_codes, c.codes) << c.mll << "/" << c.sty;
        EXPECT_EQ(s.model_count, static_cast<int>(c.codes.size()));
    }
    EXPECT_EQ(Glob_Model_Style_Table[3].size(), 1u);
}

// The key is the line code, three characters of style and the model code. Without a style those
// three are blanks, as in "ABC   12". An index out of range, or a style without models such as
// 2/2, gives an empty key.
TEST_F(Styles, ModelKeyJoinsLineStyleTextAndModel) {
    ASSERT_EQ(open_db(), 0);
    struct Case {
        int mll, sty, mod;
        const char* key;
    };
    for (const Case& c :
         {Case{1, 0, 0, "ABC   12"}, Case{0, 0, 1, "AAA   A200"}, Case{2, 1, 0, "BBBWAGB210"},
          Case{2, 0, 1, "BBBSEDB120"}, Case{2, 2, 0, ""}, Case{0, 0, 2, ""}, Case{0, 1, 0, ""},
          Case{5, 0, 0, ""}, Case{-1, 0, 0, ""}})
        EXPECT_EQ(build_mll_sty_mod_key(c.mll, c.sty, c.mod), c.key)
            << c.mll << "/" << c.sty << "/" << c.mod;
}

TEST_F(Styles, ModelNamesAndPricesByStyle) {
    ASSERT_EQ(open_db(), 0);
    struct Case {
        int mll, sty;
        Strings names, prices;
    };
    for (const Case& c : {Case{0, 0, {"Alpha Sedan", "Alpha Coupe"}, {" 15,995", " 16,250"}},
                          Case{1, 0, {"Alphabet 12"}, {"  9,999"}},
                          Case{2, 0, {"Beta Sedan", "Beta Sedan LX"}, {" 20,000", " 22,000"}},
                          Case{2, 1, {"Beta Wagon"}, {" 24,000"}}}) {
        // The count is reset to -1 before each call, so a count left over from the previous call
        // cannot pass.
        int n = -1;
        char** names = get_model_strs(c.mll, c.sty, &n);
        EXPECT_EQ(n, static_cast<int>(c.names.size()));
        EXPECT_EQ(take(names, n), c.names) << c.mll << "/" << c.sty;
        n = -1;
        char** prices = get_model_price_strs(c.mll, c.sty, &n);
        EXPECT_EQ(n, static_cast<int>(c.prices.size()));
        // Prices keep their leading blanks and come in the order of the names, so one index serves
        // both lists.
        EXPECT_EQ(take(prices, n), c.prices);
    }
    EXPECT_EQ(take(get_style_strs(2), Num_Styles[2]), (Strings{"Sedan", "Wagon", "Convertible"}));
}

TEST_F(Styles, AStyleWithoutModelsGivesNoList) {
    ASSERT_EQ(open_db(), 0);
    struct Case {
        int mll, sty;
    };
    // In order: a style without models, the empty style of a line without STYLE rows, a style past
    // the last, and a line past the last. Each gives a null list and sets the count to 0.
    for (const Case& c : {Case{2, 2}, Case{3, 0}, Case{2, 3}, Case{9, 0}}) {
        int n = -1;
        EXPECT_EQ(get_model_strs(c.mll, c.sty, &n), nullptr);
        EXPECT_EQ(n, 0);
        n = -1;
        EXPECT_EQ(get_model_price_strs(c.mll, c.sty, &n), nullptr);
        EXPECT_EQ(n, 0);
    }
}

TEST_F(Styles, AModelOrStyleWhoseKeyIsMissingFailsTheWholeList) {
    ASSERT_EQ(open_db(), 0);
    // Only the second of two codes is broken. The first could still be found, but a partial list
    // would no longer match the model indexes, so the result is null with a count of 0.
    Glob_Model_Style_Table[0][0].model_codes[1] = "ZZZZ";
    int n = -1;
    EXPECT_EQ(get_model_strs(0, 0, &n), nullptr);
    EXPECT_EQ(n, 0);
    // The same holds for styles: one unknown code among three loses the whole list, and neither
    // failure is logged.
    Glob_Model_Style_Table[2][1].sty_code = "ZZZ";
    EXPECT_EQ(get_style_strs(2), nullptr);
    EXPECT_FALSE(db.has_log());
}

} // namespace
