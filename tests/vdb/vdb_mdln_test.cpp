// Model lines: the walk over the makes, the display lists and the profile.
#include "vdb_test_util.h"

using namespace vdbtest;

namespace {

using Strings = std::vector<std::string>;

struct WalkCase {
    const char* overlay; // "" for the base fixture
    Strings names;
    Strings codes;
};

class ModelLineWalk : public VdbTest, public ::testing::WithParamInterface<WalkCase> {};

// Names and codes are checked separately but share their order: entry i of the display list
// belongs to entry i of Glob_Mod_Line_Table.
TEST_P(ModelLineWalk, ListsTheLinesOfTheSwitchedOnMakesInMakeOrder) {
    const WalkCase& c = GetParam();
    if (*c.overlay != '\0')
        ASSERT_EQ(open_db({c.overlay}), 0);
    else
        ASSERT_EQ(open_db(), 0);
    // The global count and the getter must agree, also at 0 when no make is on.
    EXPECT_EQ(Num_Model_Lines, static_cast<int>(c.names.size()));
    EXPECT_EQ(get_num_model_line_records(), static_cast<int>(c.names.size()));
    EXPECT_EQ(take(get_model_line_strs(), Num_Model_Lines), c.names);
    Strings codes;
    for (int i = 0; i < Num_Model_Lines; ++i) codes.push_back(Glob_Mod_Line_Table[i].mll_code);
    EXPECT_EQ(codes, c.codes);
    EXPECT_FALSE(db.has_log());
}

// Switching off one make removes all its lines, here BBB and EMP, and the rest close up. Opening
// still succeeds with no lines at all, and none of these setups writes a log entry.
INSTANTIATE_TEST_SUITE_P(
    Configurations, ModelLineWalk,
    ::testing::Values(
        WalkCase{"",
                 {"Vako Alpha", "Vako Alphabet", "Selvane Beta", "Selvane Empty", "Corlask Gamma"},
                 {"AAA", "ABC", "BBB", "EMP", "CCC"}},
        WalkCase{
            "selvane_off", {"Vako Alpha", "Vako Alphabet", "Corlask Gamma"}, {"AAA", "ABC", "CCC"}},
        WalkCase{"all_off", {}, {}},
        WalkCase{"lower_make",
                 {"Vako Alpha", "Vako Alphabet", "Corlask Gamma"},
                 {"AAA", "ABC", "CCC"}}));

class ModelLines : public VdbTest {};

// The blanks are part of the expected text, while the profile shows the same prices without them,
// as "$995". Texts such as n/a pass through in place of a number.
TEST_F(ModelLines, PriceRangesKeepTheBlanksOfBothPriceTexts) {
    ASSERT_EQ(open_db(), 0);
    EXPECT_EQ(take(get_model_line_price_strs(), Num_Model_Lines),
              (Strings{" 15,995 - 16,250", "   995 -  1,000", " 20,000 - 24,000", "   n/a -   n/a",
                       "   n/a -   n/c"}));
    // A line without a clip text keeps its place as an empty string, so the indexes still match
    // the table.
    EXPECT_EQ(take(get_model_line_clip_strs(0), Num_Model_Lines),
              (Strings{"ALPH", "ALBT", "BETA", "", "GAMM"}));
    std::vector<int> flags;
    for (int i = 0; i < Num_Model_Lines; ++i) flags.push_back(Glob_Mod_Line_Table[i].style_flag);
    // The fourth line, EMP, is flagged as styled although it has no styles to list.
    EXPECT_EQ(flags, (std::vector<int>{0, 0, 1, 1, 0}));
}

// An empty list is still an allocated array whose first entry is the null terminator, so the
// caller has to release it like any other.
TEST_F(ModelLines, NoLinesGiveEmptyLists) {
    ASSERT_EQ(open_db({"all_off"}), 0);
    char** names = get_model_line_strs();
    ASSERT_NE(names, nullptr);
    EXPECT_EQ(names[0], nullptr);
    kill_char_array(&names, 0);
    EXPECT_EQ(get_profile_data(0), nullptr) << "no line 0 to read";
}

TEST_F(ModelLines, ProfileLabelsComeInTagOrderAndPairWithValues) {
    ASSERT_EQ(open_db(), 0);
    EXPECT_EQ(take(get_profile_labels(), Num_Profile_Lines),
              (Strings{"Price from", "Price to", "Body style", "Seating"}));
    struct Case {
        int mll;
        Strings values;
    };
    // Values pair with labels by position. The second line has no seating text and returns an
    // empty string for it, which keeps the list at four entries.
    for (const Case& c : {Case{0, {"$15,995", "$16,250", "4-door sedan", "5 passengers"}},
                          Case{1, {"$995", "$1,000", "Kit car", ""}},
                          Case{4, {"$n/a", "$n/c", "Full-size van", "8 passengers"}}})
        EXPECT_EQ(take(get_profile_data(c.mll), Num_Profile_Lines), c.values) << c.mll;
    // Five lines are loaded, so 5 is the first index past the end. A bad index gives a null
    // pointer, not a list of blanks.
    EXPECT_EQ(get_profile_data(5), nullptr);
    EXPECT_EQ(get_profile_data(-1), nullptr);
}

TEST_F(ModelLines, ProfileFieldsPastTheLastFieldReadBlank) {
    ASSERT_EQ(open_db({"long_profile"}), 0);
    ASSERT_EQ(Num_Profile_Lines, 12);
    // The profile asks for twelve values but only six can be read. The other six come back empty,
    // so the list stays as long as the labels.
    EXPECT_EQ(take(get_profile_data(0), Num_Profile_Lines),
              (Strings{"$15,995", "$16,250", "4-door sedan", "5 passengers", "ALPH", "SALPH", "",
                       "", "", "", "", ""}));
}

TEST_F(ModelLines, AProfileWhoseLineIsNotFoundGivesEmptyValues) {
    ASSERT_EQ(open_db(), 0);
    // Only the table in memory changes, so the index is valid but its code matches no record. That
    // gives one empty string per label, unlike the null pointer for a bad index.
    Glob_Mod_Line_Table[0].mll_code = "ZZZ";
    EXPECT_EQ(take(get_profile_data(0), Num_Profile_Lines), (Strings{"", "", "", ""}));
    EXPECT_FALSE(db.has_log());
}

} // namespace
