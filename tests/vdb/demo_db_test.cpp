// The built demo vehicle database reads clean: every query over every model
// line, style, model and package, in both builds, leaves no ERRORS.LOG entry
// beyond the one a model without packages gives by design, and the data
// exercises every option rule.
#include <algorithm>
#include <set>

#include "pc/pc.h"
#include "vdb_test_util.h"

using namespace vdbtest;
using namespace vdb;

namespace {

// Fixture for the tests that walk the whole database. Each test calls open itself, because the two
// programs need different variants and start flags, and each works on a copy in the test's own
// folder, where ERRORS.LOG is looked for afterwards.
class DemoDatabase : public VdbTest {
  protected:
    // The variant is set before VDBInitVakoDb, so the start-up already runs as the chosen program.
    // The count of 27 model lines is checked here because the loops of the tests run up to
    // Num_Model_Lines and would pass without testing anything if it were 0.
    void open(VdbVariant v, int flag) {
        db.copy_from(fs::path(DEMO_DB_DIR));
        VDBSetVariant(v);
        ASSERT_EQ(VDBInitVakoDb(flag), 0);
        ASSERT_EQ(Num_Model_Lines, 27);
    }
};

// An empty string passes too, so the caller checks the length next to it.
bool no_blank(const std::string& s) {
    return s.find(' ') == std::string::npos;
}

// Run by both tests after open. The number of profile lines is asserted before the labels and the
// profile data are taken with it as their length.
void check_line_lists() {
    const int n = Num_Model_Lines;
    for (const std::string& s : take(get_model_line_strs(), n)) EXPECT_GT(s.size(), 5u) << s;
    for (const std::string& s : take(get_model_line_price_strs(), n))
        EXPECT_EQ(s.find("n/a"), std::string::npos) << s;
    for (const std::string& s : take(get_model_line_clip_strs(0), n)) EXPECT_FALSE(s.empty());
    ASSERT_GE(Num_Profile_Lines, 9);
    for (const std::string& s : take(get_profile_labels(), Num_Profile_Lines))
        EXPECT_FALSE(s.empty());
    for (int mll = 0; mll < n; ++mll) {
        EXPECT_EQ(Glob_Mod_Line_Table[mll].mll_code.size(), 3u);
        EXPECT_TRUE(no_blank(Glob_Mod_Line_Table[mll].mll_code));
        for (const std::string& s : take(get_profile_data(mll), Num_Profile_Lines))
            EXPECT_FALSE(s.empty()) << mll;
    }
}

// What the demo data makes the rules do, gathered over all packages.
struct RuleCoverage {
    // The flags are only ever set, never cleared, so one package anywhere in the database is
    // enough to prove a rule. The adjustment flag covers a price change after any click,
    // added_adjustment one caused by an item that was not selectable at first.
    bool exclusion = false, added = false, adjustment = false, added_adjustment = false;
    std::set<double> sentinels;
    bool free_package = false, shared_item = false;
    std::vector<std::string> without_packages; // model codes
};

// Clicks through one package of the model loaded last and notes which rules answered. Selections
// are left to pile up during both passes, since an exclusion shows only when an earlier choice is
// still there to be dropped.
void toggle_every_item(int pkg, RuleCoverage& cov) {
    const int n = get_num_variable_list(pkg);
    // Copies the prices out, so that a snapshot keeps its values when a later click changes the
    // library's array.
    auto prices_now = [pkg, n] {
        return std::vector<double>(get_option_prices(pkg), get_option_prices(pkg) + n);
    };
    const std::vector<double> built = prices_now();
    for (double p : built)
        if (p == 0 || p == -1 || p == -2) cov.sentinels.insert(p);
    // These two pointers are fetched once and read again after every click, so the loop counts on
    // the library updating the maps in place. Snapshots for comparison must be copies, as
    // built_able is.
    const int16_t* sel = get_selected_map(pkg);
    const int16_t* able = get_selectable_map(pkg);
    const std::vector<int16_t> built_able(able, able + n);
    // every item in turn, then every item that became selectable on the way
    for (int pass = 0; pass < 2; ++pass) {
        for (int i = 0; i < n; ++i) {
            // Pass 0 takes the items that were selectable when the package was built, pass 1 those
            // that were not but are now. For an item with built_able 0, pass 0 compares false with
            // false and skips it, while pass 1 compares true with false and clicks it.
            if (sel[i] != 0 || able[i] == 0 || (pass == 1) == (built_able[i] != 0)) continue;
            const std::vector<int16_t> sel_before(sel, sel + n), able_before(able, able + n);
            const std::vector<double> prices_before = prices_now();
            handle_option_menu_interaction(pkg, i);
            for (int k = 0; k < n; ++k) {
                // The clicked item was unselected before, so a selection that disappears belongs
                // to another item: the click has excluded it.
                if (k != i && sel_before[k] != 0 && sel[k] == 0) cov.exclusion = true;
                if (able_before[k] == 0 && able[k] != 0) cov.added = true;
            }
            if (prices_now() != prices_before) {
                cov.adjustment = true;
                if (pass == 1) cov.added_adjustment = true;
            }
        }
    }
    // Clearing must undo everything the clicks did: the prices return exactly to those of the
    // fresh package, with no adjustment left behind, and no item stays selected.
    clear_package_selection(pkg);
    EXPECT_EQ(prices_now(), built);
    EXPECT_EQ(std::count(sel, sel + n, 1), 0);
}

// n starts at -1 so that a count of 0 proves the call wrote it even when it returns null. For
// added items the list positions are checked: if item 4 adds two items, they must be items 5 and
// 6.
void check_packages(int mll, int sty, int mod, RuleCoverage& cov) {
    int n = -1;
    OptionPackage* p = get_option_pack_data(mll, sty, mod, &n);
    if (p == nullptr) {
        EXPECT_EQ(n, 0);
        // The codes are kept in the order of the queries, because the test later builds the
        // expected log from them, entry by entry.
        cov.without_packages.push_back(*model_code_of(mll, sty, mod));
        return;
    }
    EXPECT_GE(n, 1);
    EXPECT_LE(n, 6);
    const double* price = get_package_prices();
    const double* savings = get_package_savings();
    for (int k = 0; k < n; ++k) {
        EXPECT_EQ(p[k].pkg_code.size(), 3u);
        EXPECT_LE(std::string(get_package_names()[k]).size(), 4u);
        EXPECT_GT(get_num_fixed_list(k), 0);
        EXPECT_GT(get_num_variable_list(k), 0);
        if (price[k] == 0) cov.free_package = true;
        // Savings must stay below the price. For a free package the limit is 1 instead of 0, so
        // savings of 0 pass and savings of 1 fail.
        EXPECT_LT(savings[k], price[k] > 0 ? price[k] : 1) << get_package_names()[k];
        // added items follow their item
        for (size_t i = 0; i < p[k].added_items.size(); ++i)
            for (size_t a = 0; a < p[k].added_items[i].size(); ++a)
                EXPECT_EQ(p[k].added_items[i][a], static_cast<int>(i + a + 1));
        toggle_every_item(k, cov);
    }
    int rows = 0;
    // A row of the map has one mark per package, so more than one mark of 1 in a row means that
    // several packages share the item.
    pep_map_row* map = getPEPMap(&rows);
    EXPECT_GT(rows, 0);
    for (int r = 0; r < rows; ++r)
        if (std::count(map[r].in_package.begin(), map[r].in_package.end(), 1) > 1)
            cov.shared_item = true;
}

void check_model(int mll, int sty, int mod, RuleCoverage& cov) {
    // The codes are 3, 3 and 4 characters long, which makes 10. The key must have that length even
    // for a line without styles, whose style code is empty.
    EXPECT_EQ(build_mll_sty_mod_key(mll, sty, mod).size(), 10u);
    check_packages(mll, sty, mod, cov);

    const std::vector<feature_record> features = VDBGetFeatures(mll, sty, mod);
    EXPECT_GE(features.size(), 10u);
    for (const feature_record& f : features) {
        EXPECT_FALSE(f.cat_text.empty()) << "every feature type has a category";
        EXPECT_NE(f.feat_text.find(" - "), std::string::npos) << f.feat_text;
    }
    char** spec = get_specification_data(mll, sty, mod);
    ASSERT_NE(spec, nullptr);
    EXPECT_GE(Num_Spec_Lines, 10);
    EXPECT_FALSE(std::string(spec[0]).empty());
    kill_specification_data(&spec);

    double tax = 0, loan = 0, lease = 0, rounded = 0;
    // MSRP and Lease_Adj are shared state that this function reads but does not set, so moving
    // these lines ahead of the queries above could change what they test.
    vCalcPayments(MSRP, 1000, 6, &tax, 8.5, 48, &loan, 36, &lease, &rounded);
    EXPECT_GT(loan, 0);
    EXPECT_GT(lease, 0);
    EXPECT_GT(Lease_Adj[0], 0);
}

TEST_F(DemoDatabase, EveryPricingQueryReadsClean) {
    open(VdbVariant::pricing, 0);
    check_line_lists();
    RuleCoverage cov;
    int styled = 0;
    for (int mll = 0; mll < Num_Model_Lines; ++mll) {
        // A line without styles still has one entry in the style table, with an empty code, that
        // holds its models. Taking at least 1 keeps those models in the walk.
        const int styles = std::max<int>(1, Num_Styles[mll]);
        if (Num_Styles[mll] > 0) {
            ++styled;
            for (const std::string& s : take(get_style_strs(mll), Num_Styles[mll]))
                EXPECT_FALSE(s.empty());
        }
        for (int sty = 0; sty < styles; ++sty) {
            const style_entry& st = Glob_Model_Style_Table[mll][sty];
            EXPECT_EQ(st.sty_code.size(), Num_Styles[mll] > 0 ? 3u : 0u);
            int n = -1;
            char** names = get_model_strs(mll, sty, &n);
            ASSERT_GT(n, 0) << mll << "/" << sty;
            kill_char_array(&names, n);
            char** prices = get_model_price_strs(mll, sty, &n);
            for (const std::string& s : take(prices, n)) EXPECT_EQ(s.size(), 7u) << s;
            for (int mod = 0; mod < st.model_count; ++mod) {
                EXPECT_EQ(st.model_codes[mod].size(), 4u);
                check_model(mll, sty, mod, cov);
            }
        }
    }
    EXPECT_GE(styled, 2);
    ASSERT_FALSE(cov.without_packages.empty());
    EXPECT_TRUE(cov.exclusion);
    EXPECT_TRUE(cov.added);
    EXPECT_TRUE(cov.adjustment);
    EXPECT_TRUE(cov.added_adjustment);
    EXPECT_EQ(cov.sentinels, (std::set<double>{-2, -1, 0}));
    EXPECT_TRUE(cov.free_package);
    EXPECT_TRUE(cov.shared_item);
    // the one entry a model without packages makes, each time it is asked for
    std::vector<std::string> expected;
    // One entry per model is right only because check_packages asks for the packages once per
    // model. A second query for the same model would add another entry and break the comparison,
    // which covers the whole log and its order.
    for (const std::string& m : cov.without_packages)
        expected.push_back("Err model code " + m + " optionp.dbf options module#2");
    EXPECT_EQ(log_messages(db.log()), expected);
}

TEST_F(DemoDatabase, PictureProgramQueriesAndColoursReadClean) {
    open(VdbVariant::picture, 1);
    check_line_lists();
    for (const std::string& s : take(get_model_line_clip_strs(1), Num_Model_Lines))
        EXPECT_FALSE(s.empty());
    std::vector<std::string> field_names;
    // Builds the 210 names R00 to R69, G00 to G69 and B00 to B69.
    for (char ch : {'R', 'G', 'B'})
        for (int i = 0; i < 70; ++i) field_names.push_back(pc::format("%c%02d", ch, i));
    for (int mll = 0; mll < Num_Model_Lines; ++mll) {
        const std::string& code = Glob_Mod_Line_Table[mll].mll_code;
        DbTable* colorm = openDbfFile("COLORM");
        DbTable* color = openDbfFile("COLOR");
        ASSERT_NE(colorm, nullptr);
        ASSERT_NE(color, nullptr);
        // d4seek searches by the selected tag, so both tags must be chosen before the first seek.
        d4tag_select(colorm, d4tag(colorm, "COLORM"));
        d4tag_select(color, d4tag(color, "COLOR"));
        d4top(colorm);
        ASSERT_EQ(d4seek(colorm, code.c_str()), 0) << code;
        int colours = 0;
        // The seek stops at the line's first record, and the tag's order keeps records of one code
        // together, so the loop ends at the first other code or at the end of the table.
        while (d4eof(colorm) == 0 && same_text_ci(field_text(d4field(colorm, "MLL_CODE")), code)) {
            ++colours;
            for (const std::string& f : field_names) {
                DbField* fld = d4field(colorm, f.c_str());
                ASSERT_NE(fld, nullptr) << f;
                const int v = f4int(fld);
                EXPECT_GE(v, 0);
                EXPECT_LE(v, 63);
            }
            d4top(color);
            const std::string clr = field_text(d4field(colorm, "CLR_CODE"));
            ASSERT_EQ(d4seek(color, clr.c_str()), 0) << clr;
            EXPECT_FALSE(trimmed(field_text(d4field(color, "CLR_NAME"))).empty());
            d4skip(colorm, 1);
        }
        // Closes every table open on Code_Base, which is why both tables are opened again for the
        // next line and no pointer to them may be kept.
        d4close_all(&Code_Base);
        EXPECT_GE(colours, 1) << code;
        EXPECT_LE(colours, 40) << code;
    }
    // Unlike the pricing test, this one asks for no packages, so not even the entry for a model
    // without packages may appear.
    EXPECT_FALSE(db.has_log()) << db.log();
}

} // namespace
