// The pricing program's shared selection state and its price record: the
// chosen vehicle, its model lists and packages, and the figures of the
// configuration that the main menu sums up and the report prints.
#pragma once
#include <string>
#include <vector>

#include "vdb.h"

// The price and payment figures of one configuration.
struct price_record {
    char msrp_text[10];    // the model's price text as the model list shows it
    double msrp;           // convert_MSRP of msrp_text
    char package_name[10]; // chosen package, cut to 9 characters
    double package_price;  // at or below 0: no charge (-4.0: savings equal the price)
    double options_total;  // checked individual options
    double addl_charges;   // additional charges
    double sales_tax;      // output of vCalcPayments
    double tax_rate;       // percent
    double down_payment;
    double total;         // purchase price plus sales tax minus down payment
    int lease_term;       // months
    int purchase_term;    // months
    double lease_payment; // output of vCalcPayments
    double loan_payment;  // output of vCalcPayments
    double loan_rate;     // percent
    double calc_extra;    // last output of vCalcPayments
};

extern price_record glob_info;  // the current configuration
extern price_record trans_info; // working copy of the lease/buy and charges screens

// Financing inputs as a fresh vehicle starts with them.
void set_price_defaults(price_record& r);

// ---- the chosen vehicle ----
extern int MODEL_LINE; // model-line index
extern int MODEL;      // model within the line (style 0)
extern int num_modline;
extern char** model_line_names; // "make name" per line, kept for the whole run
extern char** model_line_text;  // list row per line: name, tab escape, price range
extern char** clips_arr;        // car-picture clip name per line
extern std::string CAR_NAME;    // copy of the model_line_names entry of MODEL_LINE
extern std::string CAR_CLIP;    // copy of the clips_arr entry of MODEL_LINE
extern std::string OLD_CAR_NAME;
extern bool old_car_name_set; // false until the first move in the model screen

// Models of the chosen line (rebuilt by get_model_text).
extern int num_models;
extern char** model_names;
extern char** model_prices;
extern char** model_text;

extern int model_line, smodel; // MODEL_LINE and MODEL on entry to the model screen
extern int model_changed;      // 1: the last OK of the model screen changed the vehicle
extern int pep_changed;        // 1 whenever the package data are reloaded
extern int lastNode;           // number of the screen last left

// ---- packages of the current model, borrowed from the database interface ----
extern char** pep_names;
extern int num_pep;
extern double* pep_price;
extern double* pep_save;
extern int CURRENT_PEP; // package shown; always below num_pep when num_pep > 0
extern int OLD_PEP;     // package last committed
extern int OLD_IND_PEP; // package whose individual options were last committed
extern int last_options_model_line, last_options_model; // -1: none

// ---- package contents and individual options ----
extern int num_strs;     // rows of MAP
extern pep_map_row* MAP; // package-contents matrix
extern int num_ind_opt;
extern int16_t* sel_map; // selection flags of CURRENT_PEP's optional items
extern char** ind_lines; // item texts of CURRENT_PEP
extern double* ind_prices;
extern double total_add; // total of the marked items

// ---- additional charges ----
extern float OLD[6];
extern float NEW[6];

// Page lines of the text screens and of the individual options list.
extern std::vector<std::string> wrapped;
constexpr int kMaxWrapped = 255;

// ---- routines of the program's start-up module ----
void ipl_mem_check();
void open_fonts_and_resources();
void close_fonts_and_resources();
// Reloads the packages of the current model and puts package 0 into glob_info.
void package_update();
// Replaces CAR_NAME and CAR_CLIP by copies of the entries of MODEL_LINE.
void refresh_car_name_and_clip();
void DebugTP(int);

// The program's entry, with its command line; returns the exit code.
int quoved_main(int argc, char** argv);

// ---- main menu module ----
double convert_MSRP();
