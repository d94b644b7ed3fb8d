// Features grouped in category order, and the category tables.
#include "vdb_test_util.h"

using namespace vdbtest;

namespace {

using Strings = std::vector<std::string>;

Strings describe(const std::vector<feature_record>& records) {
    Strings out;
    for (const feature_record& r : records)
        out.push_back(r.feat_code + "|" + r.cat_type + "|" + r.cat_text + "|" + r.feat_text);
    return out;
}

struct FeatureCase {
    const char* overlay; // "" for the base fixture
    int mll, sty, mod;
    Strings records;
    Strings log;
};

class Features : public VdbTest, public ::testing::WithParamInterface<FeatureCase> {};

TEST_P(Features, ComeInCategoryOrder) {
    const FeatureCase& c = GetParam();
    if (*c.overlay != '\0')
        ASSERT_EQ(open_db({c.overlay}), 0);
    else
        ASSERT_EQ(open_db(), 0);
    EXPECT_EQ(describe(VDBGetFeatures(c.mll, c.sty, c.mod)), c.records);
    EXPECT_EQ(log_messages(db.log()), c.log);
}

const Strings a100{"F001|EXT|Exterior|Bumpers - Body colour", "F004|EXT|Exterior|Mirrors - Heated",
                   "F002|int|Interior|Seats - Cloth buckets, \x82l\x82gant",
                   "F003|SAF|Safety|Airbags - Driver and passenger"};

INSTANTIATE_TEST_SUITE_P(
    Models, Features,
    ::testing::Values(
        // FEATLINK lists them in mixed order; types compare without case
        FeatureCase{"", 0, 0, 0, a100, {}},
        // a type in no category is counted as an empty record at the end
        FeatureCase{"",
                    0,
                    0,
                    1,
                    {"F001|EXT|Exterior|Bumpers - Body colour",
                     "F002|int|Interior|Seats - Cloth buckets, \x82l\x82gant", "|||"},
                    {}},
        // a feature code missing from FEATTEXT fails the model, without a log entry
        FeatureCase{"", 2, 0, 0, {}, {}},
        FeatureCase{"", 4, 0, 0, {}, {"Error locating mod code C100 featlink.dbf (#1)."}},
        FeatureCase{"", 3, 0, 0, {}, {}}, FeatureCase{"", 0, 0, 5, {}, {}},
        // a category type that occurs twice is used once
        FeatureCase{"feat_cat_twice", 0, 0, 0, a100, {}}));

class Categories : public VdbTest {};

TEST_F(Categories, ReadInRecordOrder) {
    ASSERT_EQ(open_db(), 0);
    Strings got;
    std::vector<categories> cats = get_categories("SPEC_CAT.DBF");
    for (const categories& c : cats) got.push_back(c.cat_code + "=" + c.cat_name);
    EXPECT_EQ(got, (Strings{"E=Engine", "D=Dimensions", "W=Weights"}));
    kill_categories(cats);
    EXPECT_TRUE(cats.empty());
}

} // namespace
