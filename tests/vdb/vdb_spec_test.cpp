// Specification lines: placeholders, labels by position, category order.
#include "pc/pc.h"
#include "vdb_test_util.h"

using namespace vdbtest;

namespace {

using Strings = std::vector<std::string>;

struct SpecCase {
    const char* overlay; // "" for the base fixture
    int mll, sty, mod;
    Strings lines;
    int found;
    Strings log;
};

class Specifications : public VdbTest, public ::testing::WithParamInterface<SpecCase> {};

TEST_P(Specifications, ListLinesByCategory) {
    const SpecCase& c = GetParam();
    if (*c.overlay != '\0')
        ASSERT_EQ(open_db({c.overlay}), 0);
    else
        ASSERT_EQ(open_db(), 0);
    char** list = get_specification_data(c.mll, c.sty, c.mod);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(strings(list, Max_Spec_Lines), c.lines);
    EXPECT_EQ(kill_specification_data(&list), nullptr);
    EXPECT_EQ(list, nullptr);
    EXPECT_EQ(Num_Spec_Lines, c.found);
    EXPECT_EQ(log_messages(db.log()), c.log);
}

const Strings a200{"Engine:\t3.0 litre V6", "Wheelbase:\t103.5 in", "Weight:\t3,100 lb", ""};

INSTANTIATE_TEST_SUITE_P(
    Models, Specifications,
    ::testing::Values(
        // DDD, a code, a blank and ppp: one line with the second label
        SpecCase{"", 0, 0, 0, {"Engine:\t103.5 in", "", "", ""}, 1, {}},
        SpecCase{
            "", 0, 0, 1, a200, 3, {"Error locating specification data for X999 , field==11 (#2)."}},
        // a line whose type is in no category is counted, not listed
        SpecCase{"", 2, 0, 0, {"Engine:\t103.5 in", "", "", ""}, 2, {}},
        SpecCase{"spec_cat_twice",
                 0,
                 0,
                 1,
                 a200,
                 3,
                 {"Error locating specification data for X999 , field==11 (#2)."}},
        // fewer labels than code fields: later positions are not read
        SpecCase{
            "short_modellab", 0, 0, 1, {"Engine:\t3.0 litre V6", "Wheelbase:\t103.5 in"}, 2, {}},
        // more labels than code fields: positions past the last field read blank
        SpecCase{"long_modellab",
                 0,
                 0,
                 1,
                 {"Engine:\t3.0 litre V6", "Wheelbase:\t103.5 in", "Weight:\t3,100 lb", "", "", ""},
                 3,
                 {"Error locating specification data for X999 , field==11 (#2)."}}));

class SpecificationErrors : public VdbTest {};

TEST_F(SpecificationErrors, AModelNotFoundIsLoggedWithItsTriple) {
    ASSERT_EQ(open_db(), 0);
    Glob_Model_Style_Table[2][1].model_codes[0] = "ZZZZ";
    EXPECT_EQ(get_specification_data(2, 1, 0), nullptr);
    EXPECT_EQ(log_messages(db.log()),
              Strings{"Error locating specification data for mll==2, sty==1, mod==0 in "
                      "model.dbf (#1)."});
}

// A triple naming no model has no key: it is logged as a model not found
// rather than seeking an empty key and listing the first model's lines.
TEST_F(SpecificationErrors, ATripleNamingNoModelIsLoggedAndGivesNull) {
    const struct {
        int mll, sty, mod;
        bool empty_line; // the line's style holds no models
    } cases[] = {
        {0, 0, 99, false}, {0, 0, -1, false}, {0, 7, 0, false}, {99, 0, 0, false}, {0, 0, 0, true}};
    for (const auto& c : cases) {
        ASSERT_EQ(open_db(), 0);
        if (c.empty_line) Glob_Model_Style_Table[c.mll][c.sty].model_codes.clear();
        EXPECT_EQ(get_specification_data(c.mll, c.sty, c.mod), nullptr) << c.mll << c.sty << c.mod;
        EXPECT_EQ(
            log_messages(db.log()),
            Strings{pc::format("Error locating specification data for mll==%d, sty==%d, mod==%d in "
                               "model.dbf (#1).",
                               c.mll, c.sty, c.mod)})
            << c.mll << c.sty << c.mod;
        VDBDeInitVakoDb();
        fs::remove(db.dir() / "ERRORS.LOG");
    }
}

TEST_F(SpecificationErrors, LabelsOfTheFoundLines) {
    ASSERT_EQ(open_db(), 0);
    char** list = get_specification_data(0, 0, 1);
    kill_specification_data(&list);
    ASSERT_EQ(Num_Spec_Lines, 3);
    EXPECT_EQ(take(get_specification_labels(), Num_Spec_Lines),
              (Strings{"Wheelbase", "Engine", "Fuel tank"}));
}

TEST(Placeholder, Codes) {
    struct Case {
        const char* code;
        int invalid;
    };
    for (const Case& c : {Case{"", 1}, Case{"     ", 1}, Case{"DDD", 1}, Case{"ddd  ", 1},
                          Case{"EEE", 1}, Case{"fFf", 1}, Case{"PPP  ", 1}, Case{"DD", 0},
                          Case{"DDDD", 0}, Case{" DDD", 0}, Case{"W100", 0}})
        EXPECT_EQ(invalid_fld(c.code), c.invalid) << "'" << c.code << "'";
}

} // namespace
