// Option packages: the build, its data errors, the cache, the selection
// rules with their price effects and the package-contents map.
#include "vdb_test_util.h"

using namespace vdbtest;

namespace {

using Strings = std::vector<std::string>;

// Items of package 0 of model A100 in list order.
enum Item { E001, E002, O001, M001, M002, O002, B001, T001 };

// Fixture for the tests on built packages. The static helpers copy the library's arrays into
// vectors, so a captured state stays as it was while later toggles change the arrays behind the
// getters.
class Packages : public VdbTest {
  protected:
    // Returns the first of the three packages. It uses EXPECT and not ASSERT because an ASSERT
    // cannot return from a function with a result. A failed open or count therefore marks the test
    // failed but lets it run on, and callers that need the pointer check it themselves.
    OptionPackage* build_a100() {
        EXPECT_EQ(open_db(), 0);
        int n = -1;
        OptionPackage* p = get_option_pack_data(0, 0, 0, &n);
        EXPECT_EQ(n, 3);
        return p;
    }
    // The 16-bit flags are widened to int so that they compare directly with int vectors. The
    // length comes from the variable list, as the map has one flag per variable item.
    static std::vector<int> selected(int pkg) {
        const int16_t* m = get_selected_map(pkg);
        return std::vector<int>(m, m + get_num_variable_list(pkg));
    }
    static std::vector<int> selectable(int pkg) {
        const int16_t* m = get_selectable_map(pkg);
        return std::vector<int>(m, m + get_num_variable_list(pkg));
    }
    static std::vector<double> prices(int pkg) {
        const double* p = get_option_prices(pkg);
        return std::vector<double>(p, p + get_num_variable_list(pkg));
    }
    // Prices of package 0 by Item position before any toggle. The negative entries are marks, not
    // amounts: -2 for E001 is included and -1 for T001 is no charge. Tests compare with this list
    // to show that undone price changes leave no remainder.
    static const std::vector<double>& built_prices() {
        static const std::vector<double> v{-2, 895, 595, 45, 60, 290, 150, -1};
        return v;
    }
};

// Each list's kill leaves its getter answering NULL, not the emptied array.
TEST_F(Packages, KilledListsGiveNull) {
    // The build has to succeed first. Otherwise the three NULL answers below could come from a
    // failed load and would say nothing about the kills.
    ASSERT_NE(build_a100(), nullptr);
    kill_package_names();
    kill_package_prices();
    kill_package_savings();
    EXPECT_EQ(get_package_names(), nullptr);
    EXPECT_EQ(get_package_prices(), nullptr);
    EXPECT_EQ(get_package_savings(), nullptr);
}

TEST_F(Packages, BuildReadsPackagesItemsAndModelValues) {
    OptionPackage* p = build_a100();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(strings(get_package_names(), 3), (Strings{"221A", "222A", "223A"}));
    EXPECT_EQ(std::vector<double>(get_package_prices(), get_package_prices() + 3),
              (std::vector<double>{0, 950, 1200}));
    EXPECT_EQ(std::vector<double>(get_package_savings(), get_package_savings() + 3),
              (std::vector<double>{0, 300, 1200}));
    EXPECT_EQ(p[0].pkg_code, "P1A");
    // standard items: "x" counts in either case, other AUTOSELECT values are ignored
    EXPECT_EQ(strings(get_fixed_list(0), get_num_fixed_list(0)),
              (Strings{"Power steering", "Tinted glass"}));
    // Codes run parallel to the names of the fixed list, so position 0 is both S001 and Power
    // steering.
    EXPECT_EQ(p[0].fixed_codes, (Strings{"S001", "S002"}));
    // an optional item is followed by its added items in COPTION order
    EXPECT_EQ(strings(get_variable_list(0), get_num_variable_list(0)),
              (Strings{"2.0L engine", "3.0L engine", "Moonroof", "Sunshade", "Wind deflector",
                       "Power seat", "Cassette player", "Manual gearbox"}));
    // One character per item by position: E001 and E002 share A, O001 and O002 have O, M001, M002
    // and B001 are blank, and T001 has a lower-case a. The exclusion cases in the rule table rest
    // on these classes.
    EXPECT_EQ(p[0].class_codes, "AAO  O a");
    EXPECT_EQ(prices(0), built_prices());
    // M001 and M002 start at 0 because they are added items of O001 and open up when it is
    // selected.
    EXPECT_EQ(selectable(0), (std::vector<int>{1, 1, 1, 0, 0, 1, 1, 1}));
    EXPECT_EQ(selected(0), (std::vector<int>(8, 0)));
    // Added items are held as positions in the variable list, not as codes, so the order of that
    // list must not change after the build.
    EXPECT_EQ(p[0].added_items[O001], (std::vector<int>{M001, M002}));
    EXPECT_TRUE(p[0].added_items[M001].empty());
    // an adjustment naming no item of the package is left out
    EXPECT_TRUE(p[0].adjustments[E001].empty());
    // The size is asserted before entry 0 is read, since indexing an empty vector would be
    // undefined.
    ASSERT_EQ(p[0].adjustments[E002].size(), 1u);
    EXPECT_EQ(p[0].adjustments[E002][0].target, B001);
    // The delta is added to the target's price while E002 is selected: the cassette player goes
    // from 150 to 300.
    EXPECT_EQ(p[0].adjustments[E002][0].delta, 150);
    EXPECT_EQ(strings(get_variable_list(1), get_num_variable_list(1)),
              (Strings{"2.0L engine", "Cellular phone", "Phone antenna"}));
    // The same call that builds the packages also loads the model's price and lease values, and
    // the getter must agree with the global.
    EXPECT_EQ(MSRP, 15995);
    EXPECT_EQ(get_msrp(), 15995);
    EXPECT_EQ((std::vector<double>{get_lease_adj(0), get_lease_adj(1), get_lease_adj(2)}),
              (std::vector<double>{56, 52, 45}));
    EXPECT_FALSE(db.has_log());
}

TEST_F(Packages, FaultyRowsAreLoggedAndLeftOut) {
    ASSERT_EQ(open_db(), 0);
    int n = -1;
    // The third position picks A200 in the same line and style. Its faulty rows must not stop the
    // build, so both packages are still counted.
    OptionPackage* p = get_option_pack_data(0, 0, 1, &n);
    ASSERT_NE(p, nullptr);
    ASSERT_EQ(n, 2);
    // The whole list is compared in order, so a lost, extra or moved message fails the test as
    // much as a changed text does.
    EXPECT_EQ(log_messages(db.log()),
              (Strings{"Error option code YYYY option.dbf (#13).",
                       "Error option code YYYY in option.dbf (#6).",
                       "Error model code A200 pkg code P2B poption.dbf (#4).",
                       "Error model code A200 pkg code P2B poption.dbf (#4.1).",
                       "Error option code ZZZZ in options.dbf (#8).",
                       "Error option code XXXX options.dbf (#9).",
                       "Error model code A200 and pkg code P2Bpoption.dbf#7).",
                       "Error option code ZZZZ in options.dbf #11).",
                       "Error option code XXXX in options (#12)."}));
    EXPECT_EQ(strings(get_fixed_list(0), get_num_fixed_list(0)), Strings{"Power steering"});
    EXPECT_EQ(strings(get_variable_list(0), get_num_variable_list(0)),
              (Strings{"Moonroof", "Sunshade"}));
    // Positions count the items that were kept: Moonroof is 0 and its added Sunshade is 1, with no
    // gap for a row left out.
    EXPECT_EQ(p[0].added_items[0], std::vector<int>{1});
    // A package can exist with no items. It still counts in n, and its variable list is then NULL
    // and not an empty array, so callers must look at the count before they read the list.
    EXPECT_EQ(get_num_fixed_list(1), 0);
    EXPECT_EQ(get_num_variable_list(1), 0);
    EXPECT_EQ(get_variable_list(1), nullptr);
    EXPECT_EQ(MSRP, 16250);
}

// A damaged memo met while counting latches the kit's error: the later count
// misses its package (#7) and every fill misses its package (#10).
TEST_F(Packages, AnErrorWhileCountingMakesTheFillsMissTheirPackages) {
    ASSERT_EQ(open_db(), 0);
    std::string dbf = slurp(db.dir() / "OPTION.DBF");
    // Bytes 8 and 9 of a DBF file hold the header length, low byte first: 0x61 0x01 gives 0x161,
    // or 353. The casts to uint8_t keep a byte of 0x80 or more from being sign-extended and
    // spoiling the sum.
    const size_t header = static_cast<uint8_t>(dbf[8]) | (static_cast<uint8_t>(dbf[9]) << 8);
    // The search starts behind the header so that the match lies in the record data.
    const size_t at = dbf.find("P001", header); // OPT_CODE 4, CLASS 1, TEXT pointer 10
    ASSERT_NE(at, std::string::npos);
    // The offset 5 skips the code (4) and the class (1). The new pointer is again exactly 10
    // characters, so the records after it keep their places, but it names a block far beyond the
    // memo file.
    dbf.replace(at + 5, 10, "  99999999");
    // The stream is a temporary and closes at the end of this statement, so the changed table is
    // on disk before the build opens it.
    std::ofstream(db.dir() / "OPTION.DBF", std::ios::binary | std::ios::trunc) << dbf;
    // The kit's error report waits for a key. It has to be queued beforehand, as nobody presses
    // one during the call.
    press_keys(1);
    ::testing::internal::CaptureStdout();
    int n = -1;
    get_option_pack_data(0, 0, 0, &n);
    const std::string console = ::testing::internal::GetCapturedStdout();
    EXPECT_NE(console.find("File Name: OPTION.FPT"), std::string::npos) << console;
    // The first and last match are the same place when the text occurs once, so a second report
    // would fail here.
    EXPECT_EQ(console.find("Error Number"), console.rfind("Error Number"));
    EXPECT_EQ(log_messages(db.log()),
              (Strings{"Error model code A100 and pkg code P3Apoption.dbf#7).",
                       "Error model code A100,pkg code P1Apoption.dbf#10).",
                       "Error model code A100,pkg code P2Apoption.dbf#10)."}));
    EXPECT_EQ(get_num_variable_list(0), 0);
    EXPECT_EQ(get_num_variable_list(2), 0);
}

TEST_F(Packages, AModelWithoutPackagesLogsAndStillLoadsItsValues) {
    ASSERT_EQ(open_db(), 0);
    // A100 is loaded first so that there are packages to drop. Without it the empty getters at the
    // end would prove nothing.
    int n = -1;
    get_option_pack_data(0, 0, 0, &n);
    ASSERT_EQ(n, 3);
    EXPECT_EQ(get_option_pack_data(4, 0, 0, &n), nullptr);
    // The count is written on failure too: n still held 3 from the load before.
    EXPECT_EQ(n, 0);
    EXPECT_EQ(log_messages(db.log()), Strings{"Err model code C100 optionp.dbf options module#2"});
    EXPECT_EQ(MSRP, 18000);
    EXPECT_EQ((std::vector<double>{Lease_Adj[0], Lease_Adj[1], Lease_Adj[2]}),
              (std::vector<double>{58, 54, 47}));
    // the old model's packages are gone
    EXPECT_EQ(get_package_names(), nullptr);
    EXPECT_EQ(get_fixed_list(0), nullptr);
    EXPECT_EQ(get_options_total(0), 0);
    int rows = -1;
    // rows starts at -1, so the 0 shows that the call stored a count even with no packages held.
    getPEPMap(&rows);
    EXPECT_EQ(rows, 0);
}

TEST_F(Packages, AModelMissingFromTheModelTableIsLogged) {
    ASSERT_EQ(open_db(), 0);
    // The code is changed in the table in memory after the open. The files stay intact, and just
    // the lookups by this code fail.
    Glob_Model_Style_Table[0][0].model_codes[0] = "ZZZZ";
    int n = -1;
    EXPECT_EQ(get_option_pack_data(0, 0, 0, &n), nullptr);
    // Both lookups log their own message, so the failed search for the model's values does not
    // keep the package search from running.
    EXPECT_EQ(log_messages(db.log()),
              (Strings{"Err mod code AAA   ZZZZ model.dbf options e#1.",
                       "Err model code ZZZZ optionp.dbf options module#2"}));
}

TEST_F(Packages, TheSameModelKeepsItsSelectionsAnotherModelBuildsAnew) {
    build_a100();
    // The result is 1 because selecting E002 also changes the price of the cassette player.
    ASSERT_EQ(handle_option_menu_interaction(0, E002), 1);
    int n = -1;
    // The same three positions give back the packages already held, with their state: E002 is
    // still selected and B001 still costs 150 + 150 = 300.
    OptionPackage* again = get_option_pack_data(0, 0, 0, &n);
    EXPECT_EQ(n, 3);
    EXPECT_EQ(again[0].selected_map[E002], 1);
    EXPECT_EQ(again[0].prices[B001], 300);
    ASSERT_NE(get_option_pack_data(2, 0, 0, &n), nullptr); // the styled Beta sedan
    EXPECT_EQ(n, 1);
    EXPECT_EQ(strings(get_package_names(), 1), Strings{"241A"});
    // Loading the Beta sedan dropped the A100 packages, so this call builds them again and the
    // earlier selection is lost.
    get_option_pack_data(0, 0, 0, &n);
    EXPECT_EQ(selected(0), (std::vector<int>(8, 0)));
    EXPECT_EQ(prices(0), built_prices());
}

TEST_F(Packages, PositionsOutOfRangeGiveNothingAndChangeNothing) {
    build_a100();
    // With three packages, -1 lies below the range, 3 is the first position past it and 6 lies
    // further out.
    for (int pkg : {-1, 3, 6}) {
        EXPECT_EQ(get_fixed_list(pkg), nullptr);
        EXPECT_EQ(get_num_fixed_list(pkg), 0);
        EXPECT_EQ(get_variable_list(pkg), nullptr);
        EXPECT_EQ(get_num_variable_list(pkg), 0);
        EXPECT_EQ(get_option_prices(pkg), nullptr);
        EXPECT_EQ(get_selectable_map(pkg), nullptr);
        EXPECT_EQ(get_selected_map(pkg), nullptr);
        EXPECT_EQ(get_options_total(pkg), 0);
        EXPECT_EQ(handle_option_menu_interaction(pkg, 0), 0);
        EXPECT_EQ(clear_package_selection(pkg), 0);
    }
    // Package 0 has eight items, so 8 is the first position past the last one.
    for (int item : {-1, 8, 100}) EXPECT_EQ(handle_option_menu_interaction(0, item), 0);
    // A null count pointer is accepted. The model is unchanged, so this is the package already
    // held, and the checks on it below look at the live state.
    OptionPackage* p = get_option_pack_data(0, 0, 0, nullptr);
    // The functions that take a package pointer check the item and the pointer themselves and do
    // not rely on the menu handler to do so.
    EXPECT_EQ(select_option(p, 8), 0);
    EXPECT_EQ(deselect_option(nullptr, 0), 0);
    EXPECT_EQ(selected(0), (std::vector<int>(8, 0)));
    EXPECT_EQ(prices(0), built_prices());
}

// One toggle sequence per rule: the items toggled, the result of the last
// toggle, and the selection and prices afterwards.
struct RuleCase {
    const char* rule;
    // Applied in order to package 0 of a fresh build. Naming an item twice selects and then
    // deselects it.
    std::vector<int> toggles;
    // 1 when the toggle changed something besides the item itself, such as another item's price,
    // selection or selectability. 0 covers both a toggle with no side effect (E001) and one that
    // was refused (M001 without O001), so the selected vector has to tell these apart.
    int last_result;
    std::vector<int> selected;
    std::vector<int> selectable;
    std::vector<double> prices;
};

class Rules : public Packages, public ::testing::WithParamInterface<RuleCase> {};

// Checks all three arrays after the sequence, so a rule that gives the right selection but leaves
// a price or a selectable flag behind still fails.
TEST_P(Rules, ToggleApplies) {
    const RuleCase& c = GetParam();
    build_a100();
    int result = -1;
    // Each pass overwrites the result, so the value checked below belongs to the last toggle.
    for (int item : c.toggles) result = handle_option_menu_interaction(0, item);
    EXPECT_EQ(result, c.last_result) << c.rule;
    EXPECT_EQ(selected(0), c.selected) << c.rule;
    EXPECT_EQ(selectable(0), c.selectable) << c.rule;
    EXPECT_EQ(prices(0), c.prices) << c.rule;
}

// The selectable flags as built: positions 3 and 4, the added items M001 and M002, are closed
// until O001 is selected.
const std::vector<int> base_selectable{1, 1, 1, 0, 0, 1, 1, 1};
const std::vector<int> moonroof_on{1, 1, 1, 1, 1, 1, 1, 1};

// Three price changes appear in the table: E002 raises B001 from 150 to 300, O002 lowers M001 from
// 45 to 40, and M002 lowers O002 from 290 to 250. In {E002, E001} both items have class A, so
// selecting E001 deselects E002 and B001 returns to 150. In {O001, M002, O001} the last toggle
// also deselects M002, which puts O002 back to 290.
INSTANTIATE_TEST_SUITE_P(
    SelectionRules, Rules,
    ::testing::Values(RuleCase{"plain item",
                               {E001},
                               0,
                               {1, 0, 0, 0, 0, 0, 0, 0},
                               base_selectable,
                               {-2, 895, 595, 45, 60, 290, 150, -1}},
                      RuleCase{"adjustment raises its target",
                               {E002},
                               1,
                               {0, 1, 0, 0, 0, 0, 0, 0},
                               base_selectable,
                               {-2, 895, 595, 45, 60, 290, 300, -1}},
                      RuleCase{"deselecting undoes the adjustment",
                               {E002, E002},
                               1,
                               {0, 0, 0, 0, 0, 0, 0, 0},
                               base_selectable,
                               {-2, 895, 595, 45, 60, 290, 150, -1}},
                      RuleCase{"same class excludes and undoes the other's adjustment",
                               {E002, E001},
                               1,
                               {1, 0, 0, 0, 0, 0, 0, 0},
                               base_selectable,
                               {-2, 895, 595, 45, 60, 290, 150, -1}},
                      RuleCase{"class case matters",
                               {E001, T001},
                               0,
                               {1, 0, 0, 0, 0, 0, 0, 1},
                               base_selectable,
                               {-2, 895, 595, 45, 60, 290, 150, -1}},
                      RuleCase{"class O never excludes",
                               {O001, O002},
                               1,
                               {0, 0, 1, 0, 0, 1, 0, 0},
                               moonroof_on,
                               {-2, 895, 595, 40, 60, 290, 150, -1}},
                      RuleCase{"blank class never excludes",
                               {B001, T001, O002},
                               1,
                               {0, 0, 0, 0, 0, 1, 1, 1},
                               base_selectable,
                               {-2, 895, 595, 40, 60, 290, 150, -1}},
                      RuleCase{"added items become selectable",
                               {O001},
                               1,
                               {0, 0, 1, 0, 0, 0, 0, 0},
                               moonroof_on,
                               {-2, 895, 595, 45, 60, 290, 150, -1}},
                      RuleCase{"an added item's own adjustment",
                               {O001, M002},
                               1,
                               {0, 0, 1, 0, 1, 0, 0, 0},
                               moonroof_on,
                               {-2, 895, 595, 45, 60, 250, 150, -1}},
                      RuleCase{"deselecting takes its selected added items along",
                               {O001, M002, O001},
                               1,
                               {0, 0, 0, 0, 0, 0, 0, 0},
                               base_selectable,
                               {-2, 895, 595, 45, 60, 290, 150, -1}},
                      RuleCase{"an unselectable added item does not toggle",
                               {M001},
                               0,
                               {0, 0, 0, 0, 0, 0, 0, 0},
                               base_selectable,
                               {-2, 895, 595, 45, 60, 290, 150, -1}},
                      RuleCase{"an added item toggles off alone",
                               {O001, M002, M002},
                               1,
                               {0, 0, 1, 0, 0, 0, 0, 0},
                               moonroof_on,
                               {-2, 895, 595, 45, 60, 290, 150, -1}}));

TEST_F(Packages, OptionsTotalLeavesOutPriceSentinels) {
    build_a100();
    handle_option_menu_interaction(0, E001); // -2 included
    handle_option_menu_interaction(0, T001); // -1 no charge
    // Both selected items carry marks, which would add up to -3 if they were summed as amounts.
    EXPECT_EQ(get_options_total(0), 0);
    // E002 has the same class as E001 and pushes it out. T001 stays selected, so the final total
    // also shows that its -1 is left out: 1790 and not 1789.
    handle_option_menu_interaction(0, E002); // 895, cassette price raised
    handle_option_menu_interaction(0, O001); // 595
    handle_option_menu_interaction(0, B001); // 300 while the 3.0L is chosen
    EXPECT_EQ(get_options_total(0), 895 + 595 + 300);
}

// n/a, n/c and inc. are words on the screen: a price change aimed at an item
// priced with one leaves it as it is, while the same item's changes of amounts
// still apply.
TEST_F(Packages, PriceChangesLeaveItemsPricedWithAWord) {
    ASSERT_EQ(open_db({"word_targets"}), 0);
    int n = -1;
    OptionPackage* p = get_option_pack_data(0, 0, 0, &n);
    ASSERT_NE(p, nullptr);
    ASSERT_EQ(get_num_variable_list(1), 4); // E001, P001, Q001 (added), T001
    // The last price, 0, is the mark shown as n/a, so a change aimed at that item must not turn it
    // into an amount.
    const std::vector<double> built1{-2, 400, 30, 0};
    ASSERT_EQ(prices(0), built_prices());
    ASSERT_EQ(prices(1), built1);
    // One toggle and the prices expected right after it. The steps are not independent: each
    // starts from the state the one before has left.
    struct Step {
        int pkg, item;
        std::vector<double> prices;
    };
    // In package 0, E002 and O002 go on and then off in reverse order. After O002 is deselected
    // the sunshade is back at 45 while the cassette player stays at 300, so undoing one item's
    // change leaves the other's in place.
    const std::vector<Step> steps{
        {0, E002, {-2, 895, 595, 45, 60, 290, 300, -1}}, // cassette +150, n/c kept
        {0, O002, {-2, 895, 595, 40, 60, 290, 300, -1}}, // sunshade -5, inc. kept
        {0, O002, {-2, 895, 595, 45, 60, 290, 300, -1}},
        {0, E002, built_prices()},
        {1, 1, {-2, 400, 20, 0}}, // added item -10, n/a kept
        {1, 1, built1},
    };
    for (const Step& s : steps) {
        handle_option_menu_interaction(s.pkg, s.item);
        EXPECT_EQ(prices(s.pkg), s.prices) << s.pkg << "/" << s.item;
    }
    // A change aimed at an item priced with a word is not in the list. For E002 that leaves the
    // one entry for the cassette player.
    ASSERT_EQ(p[0].adjustments[E002].size(), 1u);
    EXPECT_EQ(p[0].adjustments[E002][0].target, B001);
    EXPECT_FALSE(db.has_log());
}

TEST_F(Packages, ClearingASelectionReturnsToTheBuiltState) {
    build_a100();
    // The order matters: M002 and M001 can be toggled only once O001 has opened them. At the end
    // B001 is 300, O002 is 250 and M001 is 40, so the clearing has several changes to undo.
    for (int item : {E002, O001, M002, O002, M001}) handle_option_menu_interaction(0, item);
    // Guards the test itself: without a changed price, the return to the built state would be no
    // evidence.
    ASSERT_NE(prices(0), built_prices());
    EXPECT_EQ(clear_package_selection(0), 1);
    EXPECT_EQ(selected(0), (std::vector<int>(8, 0)));
    EXPECT_EQ(selectable(0), base_selectable);
    EXPECT_EQ(prices(0), built_prices());
    // A second clearing finds nothing selected and answers 0.
    EXPECT_EQ(clear_package_selection(0), 0);
    // selecting again applies each price change once
    handle_option_menu_interaction(0, E002);
    // 150 + 150 = 300. Had the clearing left the first change in place, this would be 450.
    EXPECT_EQ(prices(0)[B001], 300);
}

TEST_F(Packages, ContentsMapHasOneRowPerStandardItemAndAFlagPerPackage) {
    build_a100();
    int n = -1;
    pep_map_row* map = getPEPMap(&n);
    ASSERT_EQ(n, 3);
    // The flags are indexed by package. The map keeps six of them here although the model has
    // three packages, and the unused ones stay 0.
    struct Row {
        const char* text;
        const char* code;
        std::vector<int16_t> in;
    };
    const std::vector<Row> rows{{"Power steering", "S001", {1, 1, 1, 0, 0, 0}},
                                {"Tinted glass", "S002", {1, 0, 1, 0, 0, 0}},
                                {"Air conditioning", "S003", {0, 1, 1, 0, 0, 0}}};
    for (int i = 0; i < n; ++i) {
        EXPECT_STREQ(map[i].text, rows[i].text);
        EXPECT_EQ(map[i].code, rows[i].code);
        EXPECT_EQ(map[i].in_package, rows[i].in);
    }
    // This compares addresses, not texts. The row borrows the string, so its text is valid only as
    // long as that package's list.
    EXPECT_EQ(map[0].text, get_fixed_list(0)[0]) << "rows point into the first package's list";
    // The row behind the last one can be read and has an empty code. It is not included in n.
    EXPECT_TRUE(map[3].code.empty());
}

} // namespace

namespace {

// Uses a fixture set with more packages, items, added items and price changes than the base, to
// show that no list is cut short.
class Capacity : public VdbTest {};

TEST_F(Capacity, DataBeyondTheScreensCapacitiesIsHeldInFull) {
    ASSERT_EQ(open_db({"capacity"}), 0);
    int n = -1;
    OptionPackage* p = get_option_pack_data(0, 0, 0, &n);
    ASSERT_NE(p, nullptr);
    ASSERT_EQ(n, 7);
    EXPECT_EQ(strings(get_package_names(), 7),
              (std::vector<std::string>{"N1", "N2", "N3", "N4", "N5", "N6", "N7"}));
    // the moonroof brings six items, the comfort group changes nine prices
    ASSERT_EQ(get_num_variable_list(0), 1 + 6 + 1 + 9);
    EXPECT_EQ(p[0].added_items[0], (std::vector<int>{1, 2, 3, 4, 5, 6}));
    ASSERT_EQ(p[0].adjustments[7].size(), 9u);
    // Taken once, before the toggles. Prices are changed in place, so the pointer shows the new
    // values after each toggle.
    const double* price = get_option_prices(0);
    EXPECT_EQ(handle_option_menu_interaction(0, 0), 1);
    for (int a = 1; a <= 6; ++a) EXPECT_EQ(get_selectable_map(0)[a], 1) << a;
    EXPECT_EQ(handle_option_menu_interaction(0, 7), 1);
    // Position 0 is the moonroof, 1 to 6 its added items and 7 the comfort group, so the nine
    // targets start at 8. Target j is built with price j + 1 and raised by 10: the first goes from
    // 1 to 11, the last from 9 to 19.
    for (int j = 0; j < 9; ++j) EXPECT_EQ(price[8 + j], j + 1 + 10) << j;
    EXPECT_EQ(handle_option_menu_interaction(0, 7), 1);
    for (int j = 0; j < 9; ++j) EXPECT_EQ(price[8 + j], j + 1) << j;
    EXPECT_EQ(get_num_variable_list(1), 120);
    EXPECT_STREQ(get_variable_list(1)[119], "Optional item 120");
    EXPECT_EQ(get_option_prices(1)[119], 120);
    // The result is 0 because no other item changed. The next check shows that the item was
    // selected all the same.
    EXPECT_EQ(handle_option_menu_interaction(1, 119), 0);
    EXPECT_EQ(get_selected_map(1)[119], 1);
    int rows = -1;
    pep_map_row* map = getPEPMap(&rows);
    ASSERT_EQ(rows, 1);
    // Seven packages give seven flags, one more than the six kept for a model with three.
    EXPECT_EQ(map[0].in_package, (std::vector<int16_t>{1, 1, 1, 1, 1, 1, 1}));
    EXPECT_FALSE(db.has_log());
}

} // namespace
