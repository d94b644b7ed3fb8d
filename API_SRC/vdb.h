// The vehicle database interface: reads the vehicle database through the
// database kit for the pricing and the picture program.
//
// String lists: a calloc'ed array of n + 1 char pointers, entries 0..n-1 each a
// separately allocated NUL-terminated string; the caller owns array and
// strings and frees both with kill_char_array. A NULL list means failure.
// Texts are DOS code-page bytes and are passed through unchanged.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "dbkit/dbkit.h"

// ---- build variant (chosen once, before VDBInitVakoDb) ----

enum class VdbVariant { pricing, picture };
void VDBSetVariant(VdbVariant v);
VdbVariant VDBGetVariant();

// ---- context, configuration and error log (vdb_vdb.cpp) ----

extern DbContext Code_Base;
extern int Vako_Flag, Selvane_Flag, Corlask_Flag, Foreign_Flag;
extern const char* make_strs[3]; // "VAKO    ", "SELVANE ", "CORLASK "; NULL while switched off
extern int Num_Profile_Lines;    // record count of MODLILAB.DBF
extern int Max_Spec_Lines;       // record count of MODELLAB.DBF
extern int Num_Spec_Lines;       // specification lines of the last model

int VDBInitVakoDb(int flag); // 0 done, 1 failed
void VDBDeInitVakoDb();
int VDBGetVer();
void set_database_configuration();
void file_append_error_msg(std::string_view msg);
[[noreturn]] void dbu_exit_func(std::string_view msg);
DbTable* openDbfFile(const char* name);
int get_num_records(const char* name);
char** kill_char_array(char*** list, int n);
void remove_trailing_spaces(char* s);
void remove_leading_spaces(char* s);
void remove_trailing_spaces(std::string& s);
void remove_leading_spaces(std::string& s);
// The price text of a whole-dollar amount ("   n/c", "   n/a", "  inc." for
// -1, 0, -2; six characters right-aligned below 1,000; seven with a comma
// below 1,000,000; larger amounts with all their digits and commas).
std::string make_comma_string(long value);

// Helpers shared by the modules.
namespace vdb {
char** new_char_array(int n);           // n + 1 zeroed pointers
char* new_c_string(std::string_view s); // NUL-terminated copy
char** make_string_list(const std::vector<std::string>& items, int n);
std::string field_text(DbField* f);                        // f4str copied; "" for a NULL field
std::string trimmed(std::string_view s);                   // trailing blanks cut
bool same_text_ci(std::string_view a, std::string_view b); // ASCII case-insensitive, same length
// Opens a table and selects its tag; NULL when either is missing.
DbTable* open_with_tag(const char* name, const char* tag);
// LABEL of the first n rows of a table in tag order from the top, trailing
// blanks cut, as a list of n strings; NULL when the table cannot be opened.
char** read_labels(const char* table, const char* tag, int n);
} // namespace vdb

// ---- model lines and profiles (vdb_mdln.cpp) ----

struct model_line_entry {
    std::string mll_code; // MODLINECOD at full width
    int16_t style_flag = 0;
};

extern const char* make[3]; // "Vako", "Selvane", "Corlask"
extern int Num_Model_Lines;
extern model_line_entry* Glob_Mod_Line_Table; // NULL while not built

int get_num_model_line_records();
model_line_entry* build_model_line_table();
void kill_model_line_table();
char** get_model_line_strs();
char** get_model_line_price_strs();
char** get_model_line_clip_strs(int which);
char** get_profile_labels();
char** get_profile_data(int mll);

// ---- styles and models (vdb_mod.cpp) ----

struct style_entry {
    int16_t model_count = 0;
    std::string sty_code;                 // trailing blanks cut; empty for a line without styles
    std::vector<std::string> model_codes; // MOD_CODE trailing blanks cut, MODEL tag order
};

using model_style_table = std::vector<std::vector<style_entry>>;
extern std::vector<int16_t> Num_Styles;          // STYLE rows per model line (0 without styles)
extern model_style_table Glob_Model_Style_Table; // per model line its styles (at least one)

const model_style_table* build_model_style_table();
void kill_model_style_table();
char** get_model_strs(int mll, int sty, int* n);
char** get_model_price_strs(int mll, int sty, int* n);
char** get_style_strs(int mll);
// The model code of a triple; NULL when the triple names no model.
const std::string* model_code_of(int mll, int sty, int mod);

// ---- specifications (vdb_spec.cpp) ----

// The model key: line code as stored, style text (three blanks without
// styles) and model code; "" when the triple names no model.
std::string build_mll_sty_mod_key(int mll, int sty, int mod);
char** get_specification_data(int mll, int sty, int mod);
char** kill_specification_data(char*** list);
char** get_specification_labels();
int invalid_fld(std::string_view code);

// ---- categories and features (vdb_cat.cpp, vdb_feat.cpp) ----

struct categories {
    std::string cat_code; // TYPE, trailing blanks cut
    std::string cat_name; // TEXT, trailing blanks cut
};

struct feature_record {
    std::string feat_code;
    std::string feat_text;
    std::string cat_type;
    std::string cat_text;
};

// The records of a category table in record order; empty when none.
std::vector<categories> get_categories(const char* table);
void kill_categories(std::vector<categories>& p);
// The features of a model grouped in FEAT_CAT order; empty when none. A
// feature whose type names no category is counted as an empty record at the end.
std::vector<feature_record> VDBGetFeatures(int mll, int sty, int mod);

// ---- option packages and selection rules (vdb_opt.cpp) ----

struct price_adjustment {
    int target = -1;
    double delta = 0;
};

struct OptionPackage {
    std::string pkg_code;
    std::vector<std::string> fixed_texts;
    std::vector<char*> fixed_list; // pointers into fixed_texts, NULL after the last
    std::vector<std::string> fixed_codes;
    int16_t num_fixed = 0;
    std::vector<std::string> variable_texts;
    std::vector<char*> variable_list; // pointers into variable_texts, NULL after the last
    int16_t num_variable = 0;
    std::vector<std::string> item_codes; // option code per item, full width
    std::string class_codes;
    std::vector<double> prices;
    std::vector<int16_t> selectable_map;
    std::vector<int16_t> selected_map;
    std::vector<std::vector<int>> added_items;
    std::vector<std::vector<price_adjustment>> adjustments;
};

struct pep_map_row {
    char* text = nullptr; // into the fixed_list of the first package that has the item
    std::string code;
    std::vector<int16_t> in_package; // one flag per package
};

extern double MSRP;
extern double Lease_Adj[3];

OptionPackage* get_option_pack_data(int mll, int sty, int mod, int* n);
int get_num_packages(); // packages of the current model
char** get_package_names();
double* get_package_prices();
double* get_package_savings();
void kill_package_names();
void kill_package_prices();
void kill_package_savings();
void kill_glob_opt_data();
void set_msrp_and_adjustment_values(int mll, int sty, int mod);
double get_msrp();
double get_lease_adj(int i);
char** get_fixed_list(int pkg);
int get_num_fixed_list(int pkg);
char** get_variable_list(int pkg);
int get_num_variable_list(int pkg);
double* get_option_prices(int pkg);
int16_t* get_selectable_map(int pkg);
int16_t* get_selected_map(int pkg);
double get_options_total(int pkg);

int handle_option_menu_interaction(int pkg, int n);
int select_option(OptionPackage* p, int item);
int deselect_option(OptionPackage* p, int item);
int select_option_adjustments(OptionPackage* p, int item);
int deselect_option_adjustments(OptionPackage* p, int item);
// Deselects every selected item of a package through the rules, so that
// prices and added-item flags return to the built state; 1 when anything changed.
int clear_package_selection(int pkg);
pep_map_row* getPEPMap(int* n);

// ---- payment calculators (vdb_calc.cpp) ----

extern const double LEASE_RATE_FACTORS[3];

// r(1+r)^n / ((1+r)^n - 1); 1/n for a rate of 0.
double payment_factor(double monthly_rate, int months);
long rounded_payment(double p);
void vCalcPayments(double price, double down, double tax_rate, double* tax, double loan_rate,
                   int loan_term, double* loan_payment, int lease_term, double* lease_payment,
                   double* rounded_lease);
double get_dealer_local_charges(double c1, double c2, double c3, double c4, double c5, double c6);
int set_finance_vals(int pkg, double down, double credit, double c1, double c2, double c3,
                     double c4, double c5, double c6, double tax_rate, double loan_rate,
                     double term, double* tax, double* financed, double* payment, double* total,
                     double* charge, double* dealer);
int set_lease_vals(int pkg, double down, double credit, double c1, double c2, double c3, double c4,
                   double c5, double c6, double tax_rate, double term, double* payment_tax,
                   double* payment, double* cap_cost, double* charge, double* dealer,
                   double* rounded, double* residual);
