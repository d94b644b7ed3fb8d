// The built demo database as a buyer reads it through the interface: the
// profile, specifications, options and features of each model agree, prices
// and packages hold together, the paint ramps shade like paint, and the data
// reaches every path the screens have.
#include <algorithm>
#include <array>
#include <cctype>
#include <cstdlib>
#include <map>
#include <set>

#include "pc/pc.h"
#include "vdb_test_util.h"

using namespace vdbtest;
using namespace vdb;

namespace {

// One optional item of a package. The class letter is E for engines and T for transmissions; added
// means that another item's list brings this one in, adjusts that choosing it changes other
// prices. A negative price can be a credit or one of the special values that word() knows.
struct Item {
    std::string code, text;
    char cls = ' ';
    double price = 0;
    bool added = false, adjusts = false;
};

// The fixed items are kept as a sorted set, which the superset test with std::includes relies on.
struct Package {
    std::string code, name;
    double price = 0, savings = 0;
    std::set<std::string> fixed;
    std::vector<Item> items;
};

// A model without packages keeps an empty list and map_rows 0. The entries in spec are kept as
// they came, tab included, because the screen path test measures their length.
struct Model {
    std::string code, name;
    long msrp = 0;
    std::vector<std::string> spec;                // list entries "label:\ttext"
    std::map<std::string, std::string> spec_text; // by label
    std::vector<Package> packages;
    int map_rows = 0;
    std::vector<feature_record> features;
};

using Ramp = std::array<std::array<int, 3>, 70>;

// The profile is looked up with at(), so a missing label throws and fails the test instead of
// reading as empty text.
struct Line {
    std::string code, name, stem, range;
    std::map<std::string, std::string> profile; // by label
    std::vector<Model> models;                  // style 0, the models the pricing program reaches
    int all_models = 0;                         // over every style
    std::vector<Ramp> ramps;
};

// Holds copies only, no pointers into the library, so it stays usable after load() has closed the
// database.
struct Catalogue {
    std::vector<Line> lines;
    std::set<std::string> option_codes;
    std::vector<std::string> adjustment_faults;
};

// Tells the three special price values from amounts. An ordinary credit such as -150 gives false,
// so callers looking for credits must rule out -1 and -2 with this test.
bool word(double p) {
    return p == 0 || p == -1 || p == -2;
}

// Splitting "2.2L I4, 3.8L V6" at ", " gives two pieces. Text without the separator comes back as
// one piece, so the result is never empty and [0] is valid. The separator must not be empty, or
// the search would never move on.
std::vector<std::string> split(const std::string& s, const std::string& sep) {
    std::vector<std::string> out;
    size_t at = 0;
    for (size_t k; (k = s.find(sep, at)) != std::string::npos; at = k + sep.size())
        out.push_back(s.substr(at, k - at));
    out.push_back(s.substr(at));
    return out;
}

bool starts_with(const std::string& s, const std::string& head) {
    return s.compare(0, head.size(), head) == 0;
}

// The first number of a text ("4,120 lb" gives 4120, "103.5 in" 103.5).
double first_number(const std::string& s) {
    // The search starts at a digit, so a minus sign is not seen. Text without a digit gives -1,
    // which callers use as the mark for no figure.
    const size_t at = s.find_first_of("0123456789");
    if (at == std::string::npos) return -1;
    std::string digits;
    for (size_t i = at; i < s.size() && (std::isdigit(static_cast<unsigned char>(s[i])) ||
                                         s[i] == ',' || s[i] == '.');
         ++i)
        if (s[i] != ',') digits += s[i];
    return std::atof(digits.c_str());
}

// Character fields of a DBF table have a fixed width and are filled up with blanks; trimming lets
// codes from different tables be compared and joined into keys.
std::string text_of(DbTable* t, const char* f) {
    return trimmed(field_text(d4field(t, f)));
}

// p must be package k of the model loaded last: the name, price and savings come from the
// library's arrays by index k, the rest from p itself.
Package read_package(OptionPackage& p, int k) {
    Package pk;
    pk.code = p.pkg_code;
    pk.name = get_package_names()[k];
    pk.price = get_package_prices()[k];
    pk.savings = get_package_savings()[k];
    for (const std::string& c : p.fixed_codes) pk.fixed.insert(trimmed(c));
    // Gathers the positions that any item adds. It must be complete before the items are built,
    // since each item looks itself up in it.
    std::set<int> added;
    for (const auto& a : p.added_items) added.insert(a.begin(), a.end());
    for (size_t i = 0; i < p.prices.size(); ++i)
        pk.items.push_back({trimmed(p.item_codes[i]), p.variable_texts[i], p.class_codes[i],
                            p.prices[i], added.count(static_cast<int>(i)) > 0,
                            !p.adjustments[i].empty()});
    return pk;
}

// Loads one model of style 0. The packages are read and the package map is asked for straight
// after get_option_pack_data, before another model's data can replace them.
Model read_model(int mll, int mod, const std::string& name, const std::string& price) {
    Model m;
    m.code = *model_code_of(mll, 0, mod);
    m.name = name;
    // Keeps the digits only, so "18,450" gives 18450, with or without blanks in front. A text
    // without digits would give 0.
    std::string digits;
    for (char ch : price)
        if (std::isdigit(static_cast<unsigned char>(ch))) digits += ch;
    m.msrp = std::atol(digits.c_str());
    char** spec = get_specification_data(mll, 0, mod);
    // The list ends at an empty string or, when it is full, at Max_Spec_Lines. Each entry is
    // copied before the list is released below.
    for (int i = 0; spec != nullptr && i < Max_Spec_Lines && spec[i][0] != '\0'; ++i) {
        const std::string s = spec[i];
        m.spec.push_back(s);
        const size_t colon = s.find(':');
        // Skips the colon and the tab. "Engine:\t3.8L V6" is stored as "3.8L V6" under "Engine",
        // and "label:\t" gives an empty text. An entry that ended right at the colon would make
        // substr throw.
        if (colon != std::string::npos) m.spec_text[s.substr(0, colon)] = s.substr(colon + 2);
    }
    kill_specification_data(&spec);
    int n = 0;
    OptionPackage* p = get_option_pack_data(mll, 0, mod, &n);
    for (int k = 0; p != nullptr && k < n; ++k) m.packages.push_back(read_package(p[k], k));
    // A model without packages has no map to ask for, so map_rows stays 0.
    if (n > 0) getPEPMap(&m.map_rows);
    m.features = VDBGetFeatures(mll, 0, mod);
    return m;
}

// Reads the paint records of one line, one ramp per record, indexed by step and then by red, green
// and blue. A table that cannot be opened and a line without records both give an empty list,
// which the ramp test rejects.
std::vector<Ramp> read_ramps(const std::string& code) {
    std::vector<Ramp> out;
    DbTable* t = open_with_tag("COLORM.DBF", "COLORM");
    if (t == nullptr) return out;
    d4top(t);
    if (d4seek(t, code.c_str()) == 0) {
        while (d4eof(t) == 0 && text_of(t, "MLL_CODE") == code) {
            Ramp r{};
            for (int i = 0; i < 70; ++i)
                for (int ch = 0; ch < 3; ++ch)
                    r[i][ch] = f4int(d4field(t, pc::format("%c%02d", "RGB"[ch], i).c_str()));
            out.push_back(r);
            // Stops on any result but 0, so a skip that fails cannot leave the loop reading the
            // same record for ever.
            if (d4skip(t, 1) != 0) break;
        }
    }
    d4close_all(&Code_Base);
    return out;
}

// Every OPTIONCC row must name an optional item of its package priced with an
// amount (the interface leaves out the others, so they are read here directly).
std::vector<std::string> adjustment_faults(const Catalogue& c) {
    // The items come from the catalogue already loaded, so its lines must be complete before this
    // runs. The bars keep the parts of the key apart, since the codes are trimmed and may differ
    // in length.
    std::map<std::string, double> price; // model|package|item
    for (const Line& l : c.lines)
        for (const Model& m : l.models)
            for (const Package& p : m.packages)
                for (const Item& it : p.items)
                    price[m.code + "|" + p.code + "|" + it.code] = it.price;
    std::vector<std::string> out;
    DbTable* t = open_with_tag("OPTIONCC.DBF", "OPTIONCC");
    // A missing table is reported as a fault of its own; an empty list would make the test pass
    // without having read anything.
    if (t == nullptr) return {"no OPTIONCC"};
    for (d4top(t); d4eof(t) == 0;) {
        const std::string key = text_of(t, "MOD_CODE") + "|" + text_of(t, "PKG_CODE") + "|";
        const std::string row = key + text_of(t, "OPT_CODE") + " -> " + text_of(t, "OPT_ADJ");
        const auto owner = price.find(key + text_of(t, "OPT_CODE"));
        const auto target = price.find(key + text_of(t, "OPT_ADJ"));
        // Both ends of the row must be items of the same model and package. Only the target's
        // price is then tested, because that is the price to be changed: a target at -1 is a
        // fault, while an owner at -1 is not.
        if (owner == price.end() || target == price.end())
            out.push_back(row + ": not an item of the package");
        else if (word(target->second))
            out.push_back(row + ": aimed at " + make_comma_string(long(target->second)));
        if (d4skip(t, 1) != 0) break;
    }
    d4close_all(&Code_Base);
    return out;
}

std::set<std::string> option_codes() {
    std::set<std::string> out;
    DbTable* t = open_with_tag("OPTION.DBF", "OPTION");
    for (d4top(t); t != nullptr && d4eof(t) == 0;) {
        out.insert(text_of(t, "OPT_CODE"));
        if (d4skip(t, 1) != 0) break;
    }
    d4close_all(&Code_Base);
    return out;
}

// Reads everything in one go: first the lists over all lines, then each line with its models and
// ramps, then the tables behind the interface. The variant must be set before the database is
// started.
Catalogue load() {
    Catalogue c;
    DbFolder db;
    db.copy_from(fs::path(DEMO_DB_DIR));
    VDBSetVariant(VdbVariant::pricing);
    // A failed start returns an empty catalogue, which SetUp turns into a failure through its
    // count of lines.
    if (VDBInitVakoDb(0) != 0) return c;
    const auto labels = take(get_profile_labels(), Num_Profile_Lines);
    const auto names = take(get_model_line_strs(), Num_Model_Lines);
    const auto ranges = take(get_model_line_price_strs(), Num_Model_Lines);
    const auto stems = take(get_model_line_clip_strs(0), Num_Model_Lines);
    for (int mll = 0; mll < Num_Model_Lines; ++mll) {
        Line l;
        l.code = Glob_Mod_Line_Table[mll].mll_code;
        l.name = names[mll];
        l.stem = stems[mll];
        l.range = ranges[mll];
        const auto values = take(get_profile_data(mll), Num_Profile_Lines);
        for (size_t i = 0; i < labels.size() && i < values.size(); ++i)
            l.profile[labels[i]] = values[i];
        // Counts the models of all styles, while the loop below reads style 0 only. The price test
        // compares the two numbers.
        for (const style_entry& st : Glob_Model_Style_Table[mll]) l.all_models += st.model_count;
        int n = 0;
        char** name_list = get_model_strs(mll, 0, &n);
        const auto model_names = take(name_list, n);
        char** price_list = get_model_price_strs(mll, 0, &n);
        const auto model_prices = take(price_list, n);
        // n is the count from the price call, the last to write it, and indexes the names as well,
        // so both lists must have the same length.
        for (int mod = 0; mod < n; ++mod)
            l.models.push_back(read_model(mll, mod, model_names[mod], model_prices[mod]));
        l.ramps = read_ramps(l.code);
        c.lines.push_back(std::move(l));
    }
    c.option_codes = option_codes();
    // Must come after the loop over the lines, whose items it checks the table against, and before
    // the database is closed.
    c.adjustment_faults = adjustment_faults(c);
    VDBDeInitVakoDb();
    return c;
}

// Base of the tests that only read. They share one loaded catalogue, which none of them may
// change; hence the const reference.
class DemoCatalogue : public VdbTest {
  protected:
    static const Catalogue& catalogue() {
        // Loaded at the first call and kept until the test program ends, so the database is read
        // once however many tests use it.
        static const Catalogue c = load();
        return c;
    }
    void SetUp() override {
        VdbTest::SetUp();
        // A fatal failure in SetUp keeps the test body from running. Without the count, an empty
        // catalogue would let the loops over the lines pass unnoticed.
        ASSERT_EQ(catalogue().lines.size(), 27u);
    }
};

TEST_F(DemoCatalogue, PriceChangesAimOnlyAtItemsPricedWithAnAmount) {
    std::string faults;
    for (const std::string& f : catalogue().adjustment_faults) faults += f + "\n";
    EXPECT_TRUE(faults.empty()) << faults;
}

TEST_F(DemoCatalogue, PackagesSaveLessThanTheyCostAndCostMoreForMore) {
    for (const Line& l : catalogue().lines)
        for (const Model& m : l.models)
            for (const Package& a : m.packages) {
                const std::string at = m.name + " " + a.name;
                // A package that is free must claim no savings at all; for the others savings may
                // be 0 but must stay below the price.
                if (a.price > 0) {
                    EXPECT_GE(a.savings, 0) << at;
                    EXPECT_LT(a.savings, a.price) << at;
                } else {
                    EXPECT_EQ(a.savings, 0) << at;
                }
                for (const Package& b : m.packages)
                    if (b.fixed.size() > a.fixed.size() &&
                        std::includes(b.fixed.begin(), b.fixed.end(), a.fixed.begin(),
                                      a.fixed.end())) {
                        // b holds everything a has and more, so it must cost more both before and
                        // after savings. If a costs 800 and saves 200, and b costs 900 and saves
                        // 400, this check passes but the next one fails, as 500 is less than 600.
                        EXPECT_GT(b.price, a.price) << at << " and " << b.name;
                        EXPECT_GT(b.price - b.savings, a.price - a.savings)
                            << at << " and " << b.name;
                    }
            }
}

// Per body type, the items that do not belong on it.
struct BodyRule {
    // Searched for as a part of the profile's body type, with case mattering, so "van" also
    // matches "minivan".
    const char* body;
    std::set<std::string> excluded;
};
const std::vector<BodyRule>& body_rules() {
    // Static, because body_of hands out pointers into this list.
    static const std::vector<BodyRule> rules{
        {"sedan", {"RK01", "WI01", "TS01", "CS01", "BL01", "SW01", "RB01", "PI01"}},
        {"coupe", {"RK01", "WI01", "TS01", "CS01", "BL01", "SW01", "RB01", "PI01", "TT01"}},
        {"convertible",
         {"MR01", "RK01", "WI01", "TS01", "CS01", "BL01", "SW01", "RB01", "PI01", "TT01", "OC01",
          "DF01"}},
        {"wagon", {"BL01", "SW01", "RB01"}},
        {"van", {"MR01", "TS01", "BL01", "SW01"}},
        {"pickup", {"MR01", "RK01", "WI01", "TS01", "CS01", "DF01", "PI01"}},
        {"sport utility", {"TS01", "CS01", "BL01", "SW01"}},
    };
    return rules;
}

// Goes through all the rules instead of stopping at the first match, so a body type that fits two
// of them, such as "sport utility wagon", fails. Returns null when no rule fits, which the caller
// must test.
const BodyRule* body_of(const Line& l) {
    const std::string body = l.profile.at("Body type");
    const BodyRule* found = nullptr;
    for (const BodyRule& r : body_rules())
        if (body.find(r.body) != std::string::npos) {
            EXPECT_EQ(found, nullptr) << l.name << ": " << body;
            found = &r;
        }
    return found;
}

TEST_F(DemoCatalogue, OptionListsFitTheBody) {
    std::set<std::string> bodies;
    for (const Line& l : catalogue().lines) {
        const BodyRule* rule = body_of(l);
        ASSERT_NE(rule, nullptr) << l.name << ": " << l.profile.at("Body type");
        bodies.insert(rule->body);
        for (const Model& m : l.models)
            for (const Package& p : m.packages) {
                for (const std::string& c : p.fixed)
                    EXPECT_EQ(rule->excluded.count(c), 0u) << m.name << " " << p.name << " " << c;
                for (const Item& it : p.items)
                    EXPECT_EQ(rule->excluded.count(it.code), 0u)
                        << m.name << " " << p.name << " " << it.text;
            }
    }
    // Each rule must have been used by at least one line; otherwise its exclusions would never
    // have been tried on the data.
    EXPECT_EQ(bodies.size(), body_rules().size());
}

// The engine named by an option item ("3.8L V6 engine, ...").
std::string engine_of(const Item& it) {
    // Text without " engine" comes back whole, because find then gives npos, and so fails the
    // look-up in the profile's engines.
    return it.text.substr(0, it.text.find(" engine"));
}

// Returns the first name that the text begins with, so an earlier name hides a longer one that
// starts the same way. The pointer leads into names and is valid only as long as that list.
const std::string* transmission_of(const std::string& text, const std::vector<std::string>& names) {
    for (const std::string& t : names)
        if (starts_with(text, t)) return &t;
    return nullptr;
}

TEST_F(DemoCatalogue, EnginesAndTransmissionsAgreeAcrossProfileSpecificationsAndOptions) {
    std::map<std::string, std::string> power; // engine -> horsepower text
    for (const Line& l : catalogue().lines) {
        const std::vector<std::string> engines = split(l.profile.at("Engines"), ", ");
        const std::vector<std::string> trans = split(l.profile.at("Transmissions"), ", ");
        const std::set<std::string> profile_engines(engines.begin(), engines.end());
        const std::set<std::string> profile_trans(trans.begin(), trans.end());
        // Gathers what the models and their options really offer. Comparing these sets with the
        // profile at the end finds the opposite error: an engine or transmission in the profile
        // that cannot be had.
        std::set<std::string> seen_engines, seen_trans;
        for (const Model& m : l.models) {
            const std::string engine = split(m.spec_text.at("Engine"), ", ")[0];
            EXPECT_EQ(profile_engines.count(engine), 1u) << m.name << ": " << engine;
            seen_engines.insert(engine);
            const std::string* t = transmission_of(m.spec_text.at("Transmission"), trans);
            ASSERT_NE(t, nullptr) << m.name << ": " << m.spec_text.at("Transmission");
            seen_trans.insert(*t);
            const std::string hp = m.spec_text.at("Horsepower");
            // emplace leaves an existing entry alone. The first model with an engine sets its
            // horsepower and every later one, in any line, must show the same text.
            EXPECT_EQ(power.emplace(engine, hp).first->second, hp) << m.name << ": " << engine;
            const auto optional = m.spec_text.find("Optional engine");
            // The entry may be there without a value; it is then skipped, as splitting it would
            // give one empty engine name.
            if (optional != m.spec_text.end() && optional->second.size() > 1) {
                for (const std::string& e : split(optional->second, ", "))
                    EXPECT_EQ(profile_engines.count(e), 1u) << m.name << ": " << e;
            }
            for (const Package& p : m.packages)
                for (const Item& it : p.items) {
                    if (it.cls == 'E') {
                        EXPECT_EQ(profile_engines.count(engine_of(it)), 1u)
                            << m.name << " " << p.name << ": " << it.text;
                        seen_engines.insert(engine_of(it));
                    } else if (it.cls == 'T') {
                        const std::string* ot = transmission_of(it.text, trans);
                        ASSERT_NE(ot, nullptr) << m.name << " " << p.name << ": " << it.text;
                        seen_trans.insert(*ot);
                    }
                }
        }
        EXPECT_EQ(seen_engines, profile_engines) << l.name;
        EXPECT_EQ(seen_trans, profile_trans) << l.name;
    }
    std::set<std::string> outputs;
    // insert reports false for a text already in the set, so two different engines with the same
    // horsepower fail.
    for (const auto& [engine, hp] : power) EXPECT_TRUE(outputs.insert(hp).second) << engine;
}

TEST_F(DemoCatalogue, FeaturesSplitAtTheirHyphenAndDoNotContradictTheOptions) {
    for (const Line& l : catalogue().lines)
        for (const Model& m : l.models) {
            int upholstery = 0;
            // In "Brakes - power" the first hyphen is at 7 and " - " at 6, so the split is right.
            // In "Anti-lock brakes - power" they are at 4 and 16, and the check fails because the
            // label would be cut to "Anti".
            for (const feature_record& f : m.features) {
                // the screens split a feature at its first hyphen
                EXPECT_EQ(f.feat_text.find('-'), f.feat_text.find(" - ") + 1) << f.feat_text;
                if (starts_with(f.feat_text, "Upholstery ")) ++upholstery;
                // Features that are not options have nothing to be compared with, and the test for
                // no packages also guards packages[0] below.
                if (catalogue().option_codes.count(f.feat_code) == 0 || m.packages.empty())
                    continue;
                // a standard feature is in the base package and sold in none
                EXPECT_EQ(m.packages[0].fixed.count(f.feat_code), 1u)
                    << m.name << ": " << f.feat_text;
                // The item may still be listed at 0, at a special value or as a credit; what is
                // ruled out is charging for something the model already has.
                for (const Package& p : m.packages)
                    for (const Item& it : p.items)
                        EXPECT_FALSE(it.code == f.feat_code && it.price > 0)
                            << m.name << " " << p.name << ": " << f.feat_text;
            }
            EXPECT_EQ(upholstery, 1) << m.name;
        }
}

TEST_F(DemoCatalogue, SpecificationFiguresAreInProportion) {
    for (const Line& l : catalogue().lines) {
        const Model& first = l.models.at(0);
        for (const Model& m : l.models) {
            // Gives -1 for a missing label or a value without digits. For weight, length, tank or
            // horsepower this breaks a range check below, while a missing towing capacity passes
            // its upper limit, so a model may go without one.
            auto figure = [&m](const char* label) {
                const auto it = m.spec_text.find(label);
                return it == m.spec_text.end() ? -1.0 : first_number(it->second);
            };
            const double wheelbase = figure("Wheelbase"), length = figure("Overall length");
            const double weight = figure("Curb weight"), tank = figure("Fuel tank");
            const double hp = figure("Horsepower"), tow = figure("Towing capacity");
            // Wheelbase and length are compared as text with the line's first model, so even a
            // different spelling of the same figure fails.
            EXPECT_EQ(m.spec_text.at("Wheelbase"), first.spec_text.at("Wheelbase")) << m.name;
            EXPECT_EQ(m.spec_text.at("Overall length"), first.spec_text.at("Overall length"));
            EXPECT_GT(wheelbase / length, 0.5) << m.name;
            EXPECT_LT(wheelbase / length, 0.7) << m.name;
            EXPECT_GT(weight / length, 12) << m.name << " lb per inch";
            EXPECT_LT(weight / length, 26) << m.name << " lb per inch";
            EXPECT_GT(weight / tank, 100) << m.name << " lb per gallon";
            EXPECT_LT(weight / tank, 240) << m.name << " lb per gallon";
            EXPECT_GT(weight / hp, 10) << m.name << " lb per hp";
            EXPECT_LT(weight / hp, 35) << m.name << " lb per hp";
            // A model of 4,000 lb may tow up to 10,000 lb.
            EXPECT_LE(tow, 2.5 * weight) << m.name;
        }
    }
}

TEST_F(DemoCatalogue, PricesMatchTheModelsThePricingProgramReaches) {
    for (const Line& l : catalogue().lines) {
        // The pricing program reaches style 0 only, so a line with models under another style
        // would have some that cannot be chosen.
        EXPECT_EQ(l.all_models, static_cast<int>(l.models.size())) << l.name;
        ASSERT_FALSE(l.models.empty()) << l.name;
        long lo = l.models[0].msrp, hi = lo;
        for (const Model& m : l.models) lo = std::min(lo, m.msrp), hi = std::max(hi, m.msrp);
        EXPECT_EQ(l.range, make_comma_string(lo) + " -" + make_comma_string(hi)) << l.name;
        // The range uses the strings with their padding, but the profile has the dollar sign right
        // before the first digit. The blanks are removed in place, hence the two copies.
        std::string from = make_comma_string(lo), to = make_comma_string(hi);
        remove_leading_spaces(from);
        remove_leading_spaces(to);
        EXPECT_EQ(l.profile.at("Base price from"), "$" + from) << l.name;
        EXPECT_EQ(l.profile.at("Base price to"), "$" + to) << l.name;
    }
}

double luminance(const std::array<int, 3>& c) {
    // The weights add up to 1, so a grey of 10, 10, 10 gives 10, and the result has the same scale
    // as the colour values.
    return 0.299 * c[0] + 0.587 * c[1] + 0.114 * c[2];
}

TEST_F(DemoCatalogue, PaintRampsShadeFromShadowToHighlight) {
    for (const Line& l : catalogue().lines) {
        EXPECT_GE(l.ramps.size(), 4u) << l.name;
        EXPECT_LE(l.ramps.size(), 40u) << l.name;
        for (const Ramp& r : l.ramps) {
            EXPECT_LT(luminance(r[0]), 12) << l.name << " shadow";
            EXPECT_GT(luminance(r[69]), 40) << l.name << " highlight";
            // Equal neighbours are allowed. One channel may even fall from a step to the next, as
            // long as the weighted sum does not.
            for (int i = 1; i < 70; ++i) EXPECT_GE(luminance(r[i]), luminance(r[i - 1])) << i;
        }
    }
}

// Whether one package holds everything the individual options screen can show.
bool shows_every_option_path(const Package& p) {
    std::set<double> words;
    std::map<char, int> classes;
    int wrapping = 0;
    bool credit = false, added = false, adjusts = false;
    for (const Item& it : p.items) {
        if (word(it.price)) words.insert(it.price);
        // -150 counts as a credit, while -1 and -2 are negative but have a meaning of their own.
        credit |= it.price < 0 && !word(it.price);
        added |= it.added;
        adjusts |= it.adjusts;
        // Blank and O are left out, so two items with either of them do not count as a class. Two
        // items with the same other letter do, and that is what makes the package exclusive below.
        if (it.cls != ' ' && it.cls != 'O') ++classes[it.cls];
        if (it.text.size() > 76) ++wrapping;
    }
    const bool exclusive =
        std::any_of(classes.begin(), classes.end(), [](const auto& c) { return c.second > 1; });
    // All conditions must hold in this one package; a size of 3 means that 0, -1 and -2 all occur.
    return p.items.size() > 18 && wrapping >= 2 && credit && words.size() == 3 && exclusive &&
           added && adjusts;
}

bool shows_every_spec_path(const Model& m) {
    int shown = 0;
    bool wraps = false, empty = false;
    for (const std::string& s : m.spec) {
        const size_t colon = s.find(':');
        if (colon == std::string::npos) continue;
        const std::string text = s.substr(colon + 1);
        // The text still begins with the tab, so a length of 1 means that there is no value. The
        // limit of 71 below counts the tab too.
        if (text.size() == 1)
            empty = true;
        else
            ++shown;
        wraps |= text.size() > 71;
    }
    return shown > 20 && wraps && empty;
}

TEST_F(DemoCatalogue, EveryScreenPathIsReached) {
    // Each flag may be set by a different line or model, but shows_every_option_path and
    // shows_every_spec_path want all of their conditions met by a single package or model.
    bool long_model_list = false, specs = false, options = false, five = false, six = false;
    bool none = false, long_matrix = false, feature = false, same_label = false;
    bool colour_pages = false;
    for (const Line& l : catalogue().lines) {
        long_model_list |= l.models.size() > 5;
        // A line with one of these three stems does not count, however many ramps it has; another
        // line must supply the second page.
        colour_pages |=
            l.ramps.size() > 20 && l.stem != "K240F" && l.stem != "QUIL" && l.stem != "K240S";
        for (const Model& m : l.models) {
            specs |= shows_every_spec_path(m);
            five |= m.packages.size() == 5;
            six |= m.packages.size() == 6;
            none |= m.packages.empty();
            long_matrix |= m.map_rows >= 20; // two rows an item, 15 rows a page
            for (const Package& p : m.packages) options |= shows_every_option_path(p);
            std::string previous;
            for (const feature_record& f : m.features) {
                // Relies on " - " being present, which the feature test checks. For "Brakes -
                // power" dash is 6, the label is "Brakes" and the text starts at 9.
                const size_t dash = f.feat_text.find(" - ");
                const std::string label = f.feat_text.substr(0, dash);
                const std::string text = f.feat_text.substr(dash + 3);
                feature |=
                    label.size() > 21 && label.find('/') != std::string::npos && text.size() > 71;
                // Finds only neighbours with equal labels. previous starts out empty for each
                // model, so the last label of one model is not compared with the first of the
                // next.
                same_label |= label == previous;
                previous = label;
            }
        }
    }
    EXPECT_TRUE(long_model_list) << "a line with more than 5 models";
    EXPECT_TRUE(specs) << "over 20 specification lines, one wrapping, one without a value";
    EXPECT_TRUE(options) << "a package with every individual option path";
    EXPECT_TRUE(five && six && none) << "models with 5, 6 and no packages";
    EXPECT_TRUE(long_matrix) << "a package matrix longer than a page";
    EXPECT_TRUE(feature) << "a long feature label with a slash and a long description";
    EXPECT_TRUE(same_label) << "two features under one label";
    EXPECT_TRUE(colour_pages) << "a line with a second page of colours";
}

} // namespace
