// Option packages of one model, cached until another model is asked for, and
// the selection rules and contents map that work on them.
#include <algorithm>
#include <cctype>

#include "pc/pc.h"
#include "vdb.h"

using namespace vdb;

double MSRP = 0;
// Percentages indexed by term_index in the payment code: 1 for 36 months, 2 for 48, 0 for other
// terms.
double Lease_Adj[3] = {0, 0, 0};

namespace {

// Doubles as the cache's validity flag: 0 means nothing is built, so the next request reads the
// tables again.
int num_packages = 0;
std::vector<OptionPackage> option_packages;
// Owns the characters that package_names points into; the two must be filled and cleared together.
std::vector<std::string> package_name_texts;
std::vector<char*> package_names;
std::vector<double> package_prices;
std::vector<double> package_savings;
std::vector<pep_map_row> pep_map;
// The triple of the last request, whether or not its build succeeded.
int last_mll = -1, last_sty = -1, last_mod = -1;
std::string current_mod_code;

// The four tables of a package build, each with its tag selected.
struct PackageTables {
    DbTable* poption = nullptr;
    DbTable* option = nullptr;
    DbTable* coption = nullptr;
    DbTable* optioncc = nullptr;
};

std::string text_of(DbTable* t, const char* field) {
    return field_text(d4field(t, field));
}

// Case is ignored, but the length must agree, and the field is compared at its stored width.
bool matches(DbTable* t, const char* field, const std::string& value) {
    return same_text_ci(text_of(t, field), value);
}

double number_of(DbTable* t, const char* field) {
    double v = 0;
    f4double2(d4field(t, field), &v);
    return v;
}

// Reads the row the OPTION table stands on, so a successful find_option has to come first. A NULL
// memo gives an empty text.
std::string option_text(const PackageTables& tb) {
    const char* memo = f4memo_str(d4field(tb.option, "TEXT"));
    return trimmed(memo != nullptr ? memo : "");
}

// Besides answering, this leaves the table on the found row, from which the text and CLASS are
// then read.
bool find_option(const PackageTables& tb, const std::string& code) {
    return d4seek(tb.option, code.c_str()) == 0;
}

// The count passes read an item's text as the fill will (its length sizes
// the fill's strings), so a damaged memo stops the build at the count.
bool count_option(const PackageTables& tb, const std::string& code) {
    if (!find_option(tb, code)) return false;
    (void)f4memo_str(d4field(tb.option, "TEXT"));
    return true;
}

// Seeks a package's POPTION rows; `each` gets every row of the package.
template <class Each>
bool walk_package(const PackageTables& tb, const std::string& mod, const std::string& pkg,
                  Each each) {
    // False means that the first seek found nothing, which callers log. The callback may move the
    // other tables but not POPTION, because the loop goes on from the current row.
    d4top(tb.poption);
    if (d4seek(tb.poption, (mod + pkg).c_str()) != 0) return false;
    while (d4eof(tb.poption) == 0 && matches(tb.poption, "MOD_CODE", mod) &&
           matches(tb.poption, "PKG_CODE", pkg)) {
        each();
        if (d4skip(tb.poption, 1) != 0) break;
    }
    return true;
}

// The COPTION (or OPTIONCC) rows of one item of a package.
template <class Each>
void walk_item_rows(DbTable* t, const std::string& mod, const std::string& pkg,
                    const std::string& opt, Each each) {
    // An item without rows here is an ordinary case, so unlike walk_package nothing is reported.
    d4top(t);
    if (d4seek(t, (mod + pkg + opt).c_str()) != 0) return;
    while (d4eof(t) == 0 && matches(t, "OPT_CODE", opt) && matches(t, "MOD_CODE", mod) &&
           matches(t, "PKG_CODE", pkg)) {
        each();
        if (d4skip(t, 1) != 0) break;
    }
}

int autoselect(const PackageTables& tb) {
    // 'X' marks a standard item and 'O' an optional one, in either case. The cast is needed
    // because toupper is undefined for negative values, which code-page bytes above 127 can be
    // where char is signed.
    return std::toupper(static_cast<unsigned char>(f4char(d4field(tb.poption, "AUTOSELECT"))));
}

void log_msg(const std::string& msg) {
    file_append_error_msg(msg);
}

void build_standard_items(const PackageTables& tb, const std::string& mod, OptionPackage& p) {
    // Count pass: reports what the fill will leave out.
    if (!walk_package(tb, mod, p.pkg_code, [&] {
            if (autoselect(tb) != 'X') return;
            const std::string opt = text_of(tb.poption, "OPT_CODE");
            if (!count_option(tb, opt))
                log_msg(pc::format("Error option code %s option.dbf (#13).", opt.c_str()));
        }))
        log_msg(pc::format("Error model code %s pkg code %s poption.dbf (#4).", mod.c_str(),
                           p.pkg_code.c_str()));
    if (!walk_package(tb, mod, p.pkg_code, [&] {
            if (autoselect(tb) != 'X') return;
            const std::string opt = text_of(tb.poption, "OPT_CODE");
            if (!find_option(tb, opt)) {
                log_msg(pc::format("Error option code %s in option.dbf (#6).", opt.c_str()));
                return;
            }
            // Text and code are pushed as a pair, so that index k names the same item in both
            // vectors; getPEPMap depends on this.
            p.fixed_texts.push_back(option_text(tb));
            p.fixed_codes.push_back(opt);
        }))
        log_msg(pc::format("Error model code %s pkg code %s poption.dbf (#4.1).", mod.c_str(),
                           p.pkg_code.c_str()));
    p.num_fixed = static_cast<int16_t>(p.fixed_texts.size());
}

// Counts the optional items together with the items they add: two 'O' rows, one of them with two
// usable COPTION rows, give 4. A result of 0 makes build_packages skip the fill, and num_variable
// stays 0.
int count_optional_items(const PackageTables& tb, const std::string& mod, OptionPackage& p) {
    int count = 0;
    if (!walk_package(tb, mod, p.pkg_code, [&] {
            if (autoselect(tb) != 'O') return;
            const std::string opt = text_of(tb.poption, "OPT_CODE");
            if (!count_option(tb, opt)) {
                log_msg(pc::format("Error option code %s in options.dbf (#8).", opt.c_str()));
                return;
            }
            ++count;
            walk_item_rows(tb.coption, mod, p.pkg_code, opt, [&] {
                const std::string add = text_of(tb.coption, "OPT_ADD");
                if (count_option(tb, add))
                    ++count;
                else
                    log_msg(pc::format("Error option code %s options.dbf (#9).", add.c_str()));
            });
        }))
        log_msg(pc::format("Error model code %s and pkg code %spoption.dbf#7).", mod.c_str(),
                           p.pkg_code.c_str()));
    return count;
}

// The one place where items are appended. It grows the eight per-item vectors together, so an
// index valid for prices is valid for the maps, classes, added items and adjustments too.
void add_item(OptionPackage& p, const std::string& code, std::string text, char cls, double price,
              int16_t selectable) {
    p.item_codes.push_back(code);
    p.variable_texts.push_back(std::move(text));
    p.class_codes.push_back(cls);
    p.prices.push_back(price);
    p.selectable_map.push_back(selectable);
    p.selected_map.push_back(0);
    p.added_items.emplace_back();
    p.adjustments.emplace_back();
}

void fill_optional_items(const PackageTables& tb, const std::string& mod, OptionPackage& p) {
    if (!walk_package(tb, mod, p.pkg_code, [&] {
            if (autoselect(tb) != 'O') return;
            const std::string opt = text_of(tb.poption, "OPT_CODE");
            if (!find_option(tb, opt)) {
                log_msg(pc::format("Error option code %s in options.dbf #11).", opt.c_str()));
                return;
            }
            // CLASS has to be read before the COPTION walk below, which moves the OPTION table to
            // the added items.
            const std::string cls = text_of(tb.option, "CLASS");
            // The index this item is about to get. Its additions follow directly: an item at 3
            // with two additions puts them at 4 and 5, and added_items[3] becomes {4, 5}.
            const size_t item = p.prices.size();
            add_item(p, opt, option_text(tb), cls.empty() ? ' ' : cls[0],
                     number_of(tb.poption, "PRICE"), 1);
            walk_item_rows(tb.coption, mod, p.pkg_code, opt, [&] {
                const std::string add = text_of(tb.coption, "OPT_ADD");
                if (!find_option(tb, add)) {
                    log_msg(pc::format("Error option code %s in options (#12).", add.c_str()));
                    return;
                }
                // The size is taken before add_item, while it still equals the new item's index.
                // The list is reached through its index again on each row because add_item can
                // reallocate added_items, which would invalidate a kept reference.
                p.added_items[item].push_back(static_cast<int>(p.prices.size()));
                // An added item starts unselectable until select_option on its parent opens it.
                // Its blank class keeps it out of the exclusive groups, and its price comes from
                // the COPTION row, not from POPTION.
                add_item(p, add, option_text(tb), ' ', number_of(tb.coption, "PRICE"), 0);
            });
        }))
        log_msg(pc::format("Error model code %s,pkg code %spoption.dbf#10).", mod.c_str(),
                           p.pkg_code.c_str()));
    p.num_variable = static_cast<int16_t>(p.prices.size());
}

// 0 (n/a), -1 (n/c) and -2 (inc.) are words on the screen, not amounts.
bool is_price_word(double price) {
    return price == 0 || price == -1 || price == -2;
}

// A price change aimed at an item priced with a word is left out, so that
// item keeps its word whatever else is selected.
void fill_adjustments(const PackageTables& tb, const std::string& mod, OptionPackage& p) {
    // For item r, each OPTIONCC row names another item by code and the amount its price moves
    // while r is selected. The code is turned into an index here, so that selecting needs no table
    // access.
    for (size_t r = 0; r < p.item_codes.size(); ++r) {
        walk_item_rows(tb.optioncc, mod, p.pkg_code, p.item_codes[r], [&] {
            const std::string adj = text_of(tb.optioncc, "OPT_ADJ");
            for (size_t j = 0; j < p.item_codes.size(); ++j) {
                if (!same_text_ci(p.item_codes[j], adj)) continue;
                if (!is_price_word(p.prices[j]))
                    p.adjustments[r].push_back(
                        {static_cast<int>(j), number_of(tb.optioncc, "PRICE")});
                // Ends the handling of this row, not the walk. The first item with the code
                // settles the matter, even when it is priced with a word, so a later item with the
                // same code gets no adjustment.
                return;
            }
        });
    }
}

// Pointer views of the texts, made once all strings are in place.
void link_lists() {
    // A string's characters can move when its vector grows, above all short strings kept inside
    // the string object. Adding texts after this step would leave the pointers dangling.
    for (OptionPackage& p : option_packages) {
        p.fixed_list.clear();
        for (std::string& s : p.fixed_texts) p.fixed_list.push_back(s.data());
        // The closing NULL also means the list has an element even for a package without standard
        // items, so get_fixed_list returns an empty list there and not NULL.
        p.fixed_list.push_back(nullptr);
        p.variable_list.clear();
        for (std::string& s : p.variable_texts) p.variable_list.push_back(s.data());
        p.variable_list.push_back(nullptr);
    }
    package_names.clear();
    for (std::string& s : package_name_texts) package_names.push_back(s.data());
    package_names.push_back(nullptr);
}

bool read_packages(DbTable* optionp, const std::string& mod, int count) {
    d4top(optionp);
    // The count pass has moved the table past the model's rows, so they are sought again. The loop
    // then trusts count and does not compare MOD_CODE.
    if (d4seek(optionp, mod.c_str()) != 0) return false;
    for (int i = 0; i < count && d4eof(optionp) == 0; ++i) {
        OptionPackage p;
        p.pkg_code = trimmed(text_of(optionp, "PKG_CODE"));
        // Package, name, price and savings are appended once per row, which makes the package
        // number the common index of the four vectors.
        option_packages.push_back(std::move(p));
        package_name_texts.push_back(trimmed(text_of(optionp, "PKG_NAME")));
        package_prices.push_back(number_of(optionp, "PRICE"));
        package_savings.push_back(number_of(optionp, "SAVINGS"));
        if (d4skip(optionp, 1) != 0) break;
    }
    return true;
}

// The OPTIONP rows of a model; -1 when the table is missing or the model
// has none (logged).
int count_packages(DbTable* optionp, const std::string& mod) {
    // A missing table and a missing model both give -1, but only the missing model is logged here.
    if (optionp == nullptr) return -1;
    d4top(optionp);
    if (d4seek(optionp, mod.c_str()) != 0) {
        log_msg(pc::format("Err model code %s optionp.dbf options module#2", mod.c_str()));
        return -1;
    }
    int count = 0;
    while (d4eof(optionp) == 0 && matches(optionp, "MOD_CODE", mod)) {
        ++count;
        if (d4skip(optionp, 1) != 0) break;
    }
    return count;
}

// Reads the packages and their items; false when a table is missing.
bool build_packages(DbTable* optionp, const std::string& mod, int count) {
    // Expects OPTIONP to be open still, and the package vectors to be empty, since read_packages
    // appends to them.
    PackageTables tb{open_with_tag("POPTION.DBF", "POPTION"), open_with_tag("OPTION.DBF", "OPTION"),
                     open_with_tag("COPTION.DBF", "COPTION"),
                     open_with_tag("OPTIONCC.DBF", "OPTIONCC")};
    // The tests run from left to right, so read_packages is reached with the four tables open.
    // After a false result the caller discards whatever was read.
    if (tb.poption == nullptr || tb.option == nullptr || tb.coption == nullptr ||
        tb.optioncc == nullptr || !read_packages(optionp, mod, count))
        return false;
    num_packages = static_cast<int>(option_packages.size());
    for (OptionPackage& p : option_packages) build_standard_items(tb, mod, p);
    std::vector<int> optional(option_packages.size());
    for (size_t i = 0; i < option_packages.size(); ++i)
        optional[i] = count_optional_items(tb, mod, option_packages[i]);
    for (size_t i = 0; i < option_packages.size(); ++i)
        if (optional[i] > 0) fill_optional_items(tb, mod, option_packages[i]);
    // This has to wait for the fill, because an adjustment may aim at an item that stands later in
    // the package than the one causing it.
    for (OptionPackage& p : option_packages) fill_adjustments(tb, mod, p);
    return true;
}

// Common way out of a failed build: tables closed, partial data dropped, and num_packages back at
// 0, so that a repeated request tries again.
OptionPackage* fail_build() {
    d4close_all(&Code_Base);
    kill_glob_opt_data();
    return nullptr;
}

// Range check behind the accessors that take a package number; a number outside 0 to num_packages
// - 1 gives NULL.
OptionPackage* package_at(int pkg) {
    if (pkg < 0 || pkg >= num_packages) return nullptr;
    return &option_packages[static_cast<size_t>(pkg)];
}

// The size of prices stands for all per-item vectors, which add_item keeps equally long.
bool item_in(const OptionPackage* p, int item) {
    return p != nullptr && item >= 0 && item < static_cast<int>(p->prices.size());
}

} // namespace

// The returned array belongs to this module and lasts until another model is requested or
// kill_glob_opt_data runs. Asking again for the same model returns it as it stands, with
// selections and adjusted prices kept.
OptionPackage* get_option_pack_data(int mll, int sty, int mod, int* n) {
    d4close_all(&Code_Base);
    if (mll == last_mll && sty == last_sty && mod == last_mod && num_packages > 0) {
        if (n != nullptr) *n = num_packages;
        return option_packages.data();
    }
    // Recording the triple before the build does no harm on failure, because a cache hit also
    // needs num_packages above 0.
    last_mll = mll, last_sty = sty, last_mod = mod;
    // Must come before OPTIONP is opened: it ends with d4close_all, which would close that table
    // under the build.
    set_msrp_and_adjustment_values(mll, sty, mod);
    if (n != nullptr) *n = 0;
    const std::string* code = model_code_of(mll, sty, mod);
    current_mod_code = code != nullptr ? *code : std::string();
    if (code == nullptr) return fail_build();
    const std::string m = current_mod_code;

    DbTable* optionp = open_with_tag("OPTIONP.DBF", "OPTIONP");
    const int count = count_packages(optionp, m);
    if (count < 0) return fail_build();
    // Drops the previous model's packages, which would otherwise stay in front of the new ones.
    kill_glob_opt_data();
    if (count == 0 || !build_packages(optionp, m, count)) return fail_build();
    d4close_all(&Code_Base);
    // Works on memory alone, so the tables can be closed already.
    link_lists();
    if (n != nullptr) *n = num_packages;
    return option_packages.data();
}

int get_num_packages() {
    return num_packages;
}
char** get_package_names() {
    return num_packages > 0 && !package_names.empty() ? package_names.data() : nullptr;
}
double* get_package_prices() {
    return package_prices.empty() ? nullptr : package_prices.data();
}
double* get_package_savings() {
    return package_savings.empty() ? nullptr : package_savings.data();
}

// The pointers go along with the texts they point into; get_package_names then returns NULL.
void kill_package_names() {
    package_names.clear();
    package_name_texts.clear();
}
// The packages themselves stay. get_package_prices returns NULL from here on, which vehicle_base
// in the payment code allows for.
void kill_package_prices() {
    package_prices.clear();
}
void kill_package_savings() {
    package_savings.clear();
}

void kill_glob_opt_data() {
    // The map's rows point into the fixed texts of the packages, so it cannot outlive them.
    pep_map.clear();
    option_packages.clear();
    kill_package_names();
    kill_package_prices();
    kill_package_savings();
    // This alone makes the cache stale; the remembered triple is left as it is.
    num_packages = 0;
}

// MSRP and Lease_Adj are replaced when the model's row is found and otherwise keep their values.
// Callers must hold no open table, because the function closes all of them before it returns.
void set_msrp_and_adjustment_values(int mll, int sty, int mod) {
    const std::string key = build_mll_sty_mod_key(mll, sty, mod);
    if (key.empty()) return;
    DbTable* t = open_with_tag("MODEL.DBF", "MODEL");
    if (t != nullptr) {
        d4top(t);
        if (d4seek(t, key.c_str()) != 0) {
            log_msg(pc::format("Err mod code %s model.dbf options e#1.", key.c_str()));
        } else {
            MSRP = number_of(t, "MSRP");
            Lease_Adj[0] = number_of(t, "LEASE_ADJ1");
            Lease_Adj[1] = number_of(t, "LEASE_ADJ2");
            Lease_Adj[2] = number_of(t, "LEASE_ADJ3");
        }
    }
    d4close_all(&Code_Base);
}

double get_msrp() {
    return MSRP;
}
double get_lease_adj(int i) {
    return i >= 0 && i < 3 ? Lease_Adj[i] : 0;
}

char** get_fixed_list(int pkg) {
    OptionPackage* p = package_at(pkg);
    return p != nullptr ? p->fixed_list.data() : nullptr;
}
int get_num_fixed_list(int pkg) {
    OptionPackage* p = package_at(pkg);
    return p != nullptr ? p->num_fixed : 0;
}
char** get_variable_list(int pkg) {
    OptionPackage* p = package_at(pkg);
    // A package without optional items gives NULL here, although its list holds the closing NULL.
    return p != nullptr && p->num_variable > 0 ? p->variable_list.data() : nullptr;
}
int get_num_variable_list(int pkg) {
    OptionPackage* p = package_at(pkg);
    return p != nullptr ? p->num_variable : 0;
}
double* get_option_prices(int pkg) {
    OptionPackage* p = package_at(pkg);
    // Points at the live prices, so amounts seen through it change as options are selected and
    // deselected.
    return p != nullptr && !p->prices.empty() ? p->prices.data() : nullptr;
}
int16_t* get_selectable_map(int pkg) {
    OptionPackage* p = package_at(pkg);
    return p != nullptr && !p->selectable_map.empty() ? p->selectable_map.data() : nullptr;
}
int16_t* get_selected_map(int pkg) {
    OptionPackage* p = package_at(pkg);
    return p != nullptr && !p->selected_map.empty() ? p->selected_map.data() : nullptr;
}

// Adds the prices as they stand, adjustments included. The words 0, -1 and -2 are no amounts:
// selected items at 500, -1 and 250 total 750.
double get_options_total(int pkg) {
    OptionPackage* p = package_at(pkg);
    if (p == nullptr) return 0;
    double total = 0;
    for (size_t i = 0; i < p->prices.size(); ++i) {
        const double v = p->prices[i];
        if (p->selected_map[i] != 0 && v != 0 && v != -1 && v != -2) total += v;
    }
    return total;
}

// ---- selection rules ----

int select_option_adjustments(OptionPackage* p, int item) {
    if (!item_in(p, item)) return 0;
    const auto& adj = p->adjustments[static_cast<size_t>(item)];
    // With an adjustment of -200 on an item priced 900, selecting makes it 700 and deselecting
    // brings it back to 900. The target's price changes whether or not the target is selected
    // itself.
    for (const price_adjustment& a : adj)
        if (item_in(p, a.target)) p->prices[static_cast<size_t>(a.target)] += a.delta;
    return adj.empty() ? 0 : 1;
}

// The exact reverse of select_option_adjustments. The two must be called in pairs, or the prices
// drift away from the built state.
int deselect_option_adjustments(OptionPackage* p, int item) {
    if (!item_in(p, item)) return 0;
    const auto& adj = p->adjustments[static_cast<size_t>(item)];
    for (const price_adjustment& a : adj)
        if (item_in(p, a.target)) p->prices[static_cast<size_t>(a.target)] -= a.delta;
    return adj.empty() ? 0 : 1;
}

// Does not test whether the item is selected already; a second call would apply the price changes
// twice, so callers check selected_map first.
int select_option(OptionPackage* p, int item) {
    if (!item_in(p, item)) return 0;
    const auto& added = p->added_items[static_cast<size_t>(item)];
    // Added items become available, not selected; the user still picks them one by one.
    for (int a : added)
        if (item_in(p, a)) p->selectable_map[static_cast<size_t>(a)] = 1;
    const int adjusted = select_option_adjustments(p, item);
    p->selected_map[static_cast<size_t>(item)] = 1;
    // 1 tells the caller that more than this item's own mark may have changed: availability of
    // added items or prices of others.
    return !added.empty() || adjusted != 0 ? 1 : 0;
}

int deselect_option(OptionPackage* p, int item) {
    if (!item_in(p, item)) return 0;
    const auto& added = p->added_items[static_cast<size_t>(item)];
    for (int a : added) {
        if (!item_in(p, a)) continue;
        // A selected addition must give back its own price changes before it is closed, since it
        // can no longer be deselected through the menu afterwards. One level is enough: the fill
        // gives added items no additions of their own.
        if (p->selected_map[static_cast<size_t>(a)] != 0) {
            deselect_option_adjustments(p, a);
            p->selected_map[static_cast<size_t>(a)] = 0;
        }
        p->selectable_map[static_cast<size_t>(a)] = 0;
    }
    const int adjusted = deselect_option_adjustments(p, item);
    p->selected_map[static_cast<size_t>(item)] = 0;
    return !added.empty() || adjusted != 0 ? 1 : 0;
}

// Toggles item n. An unknown or unselectable item changes nothing and gives 0.
int handle_option_menu_interaction(int pkg, int n) {
    OptionPackage* p = package_at(pkg);
    if (!item_in(p, n) || p->selectable_map[static_cast<size_t>(n)] == 0) return 0;
    const size_t item = static_cast<size_t>(n);
    const char cls = p->class_codes[item];
    int excluded = 0;
    // Classes other than blank and 'O' are exclusive within a package. With items 2 and 6 both of
    // class 'A' and 2 selected, choosing 6 deselects 2 first and returns 1.
    if (p->selected_map[item] == 0 && cls != ' ' && cls != 'O') {
        for (size_t i = 0; i < p->prices.size(); ++i) {
            if (i == item || p->selectable_map[i] == 0 || p->selected_map[i] == 0 ||
                p->class_codes[i] != cls)
                continue;
            deselect_option(p, static_cast<int>(i));
            excluded = 1;
            // Selections made through this function leave at most one selected item per exclusive
            // class, so the search can stop at the first.
            break;
        }
    }
    const int result = p->selected_map[item] != 0 ? deselect_option(p, n) : select_option(p, n);
    return excluded != 0 ? 1 : result;
}

int clear_package_selection(int pkg) {
    OptionPackage* p = package_at(pkg);
    if (p == nullptr) return 0;
    int changed = 0;
    for (size_t i = 0; i < p->prices.size(); ++i) {
        // Deselecting an item clears its selected additions as well. These stand at higher
        // positions, so the loop meets them already cleared and does not undo their prices twice.
        if (p->selected_map[i] == 0) continue;
        deselect_option(p, static_cast<int>(i));
        changed = 1;
    }
    return changed;
}

pep_map_row* getPEPMap(int* n) {
    if (n != nullptr) *n = 0;
    size_t total = 0;
    for (const OptionPackage& p : option_packages) total += p.fixed_codes.size();
    // Rows have at least six flags, even with fewer packages; the surplus stays 0.
    const size_t columns = std::max<size_t>(option_packages.size(), 6);
    // One row more than there are standard items, so that an empty code remains after the last
    // used row and ends the search below. The rebuild invalidates the array returned by an earlier
    // call.
    pep_map.assign(total + 1, pep_map_row{nullptr, {}, std::vector<int16_t>(columns, 0)});
    int used = 0;
    for (size_t i = 0; i < option_packages.size(); ++i) {
        OptionPackage& p = option_packages[i];
        for (size_t k = 0; k < p.fixed_codes.size(); ++k) {
            size_t r = 0;
            while (!pep_map[r].code.empty() && pep_map[r].code != p.fixed_codes[k]) ++r;
            // The first package with a code creates its row and supplies the text; later ones just
            // set their flag. Packages with A, B and B, C use three rows, and B is flagged for
            // both.
            if (pep_map[r].code.empty()) {
                pep_map[r].code = p.fixed_codes[k];
                pep_map[r].text = p.fixed_texts[k].data();
                ++used;
            }
            pep_map[r].in_package[i] = 1;
        }
    }
    if (n != nullptr) *n = used;
    return pep_map.data();
}
