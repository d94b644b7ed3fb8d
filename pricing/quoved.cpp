// Start-up and shut-down of the pricing program: the command line, the
// database context, the library, graphics, mouse, fonts and resource file, a
// start vehicle chosen at random, the price record's defaults and the screen
// driver. Also the program's shared selection state.
#include "quoved.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "driver.h"
#include "fnt_func.h"
#include "getkey.h"
#include "getkeyex.h"
#include "model.h"
#include "mouse.h"
#include "pc/pc.h"
#include "resfile.h"
#include "textout.h"
#include "txt_func.h"
#include "variant.h"
#include "vgastart.h"
#include "vidlib.h"
#include "vmode.h"

// Holds the selection state the screens share and carries the program from start-up through
// run_driver to shut-down. quoved_main reads the number of model lines, picks one at random,
// builds the per-line lists, loads its models and the packages of model 0, and fills glob_info
// before the driver takes over. The order matters: num_modline sizes the per-line arrays and
// bounds the random index, and package_update reads MODEL_LINE and MODEL. Package pointers are
// borrowed, so package_update replaces or clears them without freeing.
price_record glob_info{};
price_record trans_info{};

int MODEL_LINE = 0;
int MODEL = 0;
int num_modline = 0;
char** model_line_names = nullptr;
char** model_line_text = nullptr;
char** clips_arr = nullptr;
std::string CAR_NAME;
std::string CAR_CLIP;
std::string OLD_CAR_NAME;
bool old_car_name_set = false;

int num_models = 0;
char** model_names = nullptr;
char** model_prices = nullptr;
char** model_text = nullptr;

int model_line = 0, smodel = 0;
int model_changed = 1;
int pep_changed = 1;
int lastNode = 0;

char** pep_names = nullptr;
int num_pep = 0;
double* pep_price = nullptr;
double* pep_save = nullptr;
int CURRENT_PEP = 0;
int OLD_PEP = 0;
int OLD_IND_PEP = 0;
int last_options_model_line = -1, last_options_model = -1;

int num_strs = 0;
pep_map_row* MAP = nullptr;
int num_ind_opt = 0;
int16_t* sel_map = nullptr;
char** ind_lines = nullptr;
double* ind_prices = nullptr;
double total_add = 0;

float OLD[6] = {};
float NEW[6] = {};

std::vector<std::string> wrapped;

namespace {

// The closing null ends both the registering and the ejecting loop, so a set added here needs no
// count elsewhere.
const char* const font_sets[] = {
    "SYSSET.SET",   "BFKLN24A.SET", "BFKLN18A.SET", "BFKLN14A.SET", "BFKLN12A.SET", "BSTONE24.SET",
    "BSTONE18.SET", "BSTONE14.SET", "BSTONE12.SET", "SMALL9.SET",   nullptr,
};

// The two values add up to 563200, the 550K quoted in the warning. ipl_mem_check therefore warns
// exactly when free memory plus the allowance is below that figure.
constexpr uint32_t kMemWarnBelow = 233200;
constexpr uint32_t kMemAllowance = 330000;

// Copies at most 9 characters of `s` into a 10-byte record field.
void set_field9(char (&dst)[10], const char* s) {
    // A null pointer is stored as an empty text, so list entries can be passed unchecked.
    std::snprintf(dst, sizeof dst, "%.9s", s ? s : "");
}

// The number of an -n argument, read from its third character as a 32-bit
// long conversion reads it (saturating at its range); only the low 16 bits
// count.
int start_number(const char* arg) {
    // With a bare "-n" the conversion starts at the terminator and gives 0, not the default start
    // of 1.
    if (std::strlen(arg) < 2) return 0;
    long long v = std::strtoll(arg + 2, nullptr, 10);
    if (v > INT32_MAX) v = INT32_MAX;
    if (v < INT32_MIN) v = INT32_MIN;
    // The low half is taken as signed: 65537 becomes 1, 40000 becomes -25536, and a number too
    // large for 32 bits saturates to 2147483647 and becomes -1.
    return static_cast<int16_t>(static_cast<uint16_t>(v & 0xFFFF));
}

[[noreturn]] void show_version() {
    vmode(0);
    clear_text();
    put_cursor(0, 0);
    pc::con_printf("%s\n", "\nThe VAKO Quovant!, Version 6.0     December 8, 1994");
    pc::con_printf("%s\n", "\n\nCreated and produced for the Vako Motor Company.");
    pc::con_printf("%s\n", "Produced by the Quovant multimedia group.");
    pc::con_printf("%s\n", "Copyright (c) 1994 Vako Motor Company.  All rights reserved.");
    pc::exit(0);
}

// The start state from the arguments, last to first, so the leftmost wins.
int read_command_line(int argc, char** argv) {
    int start = 1;
    // For "-n3 -n5" start is first 5, then overwritten by 3. A version switch ends the program as
    // soon as it is met, because show_version does not return.
    for (int i = argc - 1; i >= 1; --i) {
        const std::string_view a = argv[i];
        if (a.find("-n") != std::string_view::npos)
            start = start_number(argv[i]);
        else if (a.find("-v") != std::string_view::npos || a.find("-V") != std::string_view::npos)
            show_version();
    }
    return start;
}

// Reads five characters without looking for a terminator, so the caller must check the length
// first.
bool blank5(const char* s) {
    for (int i = 0; i < 5; ++i)
        if (s[i] != ' ') return false;
    return true;
}

std::string_view trim_blanks(std::string_view s) {
    const size_t a = s.find_first_not_of(' ');
    if (a == std::string_view::npos) return {};
    return s.substr(a, s.find_last_not_of(' ') - a + 1);
}

// A price range whose two ends are one price reads as that price alone.
std::string one_price_or_range(const char* range) {
    const std::string_view r(range);
    const size_t dash = r.find(" -");
    if (dash == std::string_view::npos) return std::string(r);
    const std::string_view low = r.substr(0, dash), high = r.substr(dash + 2);
    if (trim_blanks(low).empty() || trim_blanks(low) != trim_blanks(high)) return std::string(r);
    return std::string(low);
}

// The list rows of the model lines and the car-picture names.
bool build_model_line_lists() {
    model_line_names = get_model_line_strs();
    char** ranges = get_model_line_price_strs();
    if (!model_line_names || !ranges) return false;
    model_line_text = vdb::new_char_array(num_modline);
    for (int i = 0; i < num_modline; ++i) {
        const char* r = ranges[i] ? ranges[i] : "";
        if (std::strlen(r) >= 5 && blank5(r)) r = " n/a";
        const std::string row =
            pc::format("%s \\x438\\%s", model_line_names[i] ? model_line_names[i] : "",
                       one_price_or_range(r).c_str());
        model_line_text[i] = vdb::new_c_string(row);
    }
    kill_char_array(&ranges, num_modline);
    return true;
}

// Fills one entry per model line even when stems are absent: a null stem gives just "16.ecl", so
// clips_arr holds no gaps.
void build_clip_names() {
    char** stems = get_model_line_clip_strs(0);
    clips_arr = vdb::new_char_array(num_modline);
    for (int i = 0; i < num_modline; ++i) {
        const std::string name = std::string(stems && stems[i] ? stems[i] : "") + "16.ecl";
        clips_arr[i] = vdb::new_c_string(name);
    }
    if (stems) kill_char_array(&stems, num_modline);
}

// Counts from the start of the month, which is enough for a random seed: day 2 at 01:00:05 gives
// 49 * 3600 + 5 = 176405. Day 31 stays well inside an int.
int seconds_now() {
    const pc::DateTime t = pc::now();
    return ((t.day * 24 + t.hour) * 60 + t.minute) * 60 + t.second;
}

// Releases in the reverse order of start-up: fonts and resource file were opened after the
// database context and are closed before it.
void shut_down() {
    vmode(0);
    close_fonts_and_resources();
    VDBDeInitVakoDb();
}

// The end of a run without model lines: an empty database ends it with 0; a
// model-line table that the kit could not read (its report was shown) is a
// failure, ended as the normal end is, with 1.
int end_without_model_lines() {
    if (Code_Base.error_code == 0) return 0;
    shut_down();
    return 1;
}

} // namespace

// Leaves the price, package and computed payment fields alone, so quoved_main can call it after
// they are filled in.
void set_price_defaults(price_record& r) {
    r.options_total = 0;
    r.addl_charges = 0;
    r.tax_rate = 6.0;
    r.down_payment = 0;
    r.lease_term = 24;
    r.purchase_term = 48;
    r.loan_rate = 9.0;
}

void ipl_mem_check() {
    const uint32_t f = pc::farcoreleft();
    if (f >= kMemWarnBelow) return;
    vmode(0);
    put_cursor(0, 0);
    // With 200000 bytes free this is 530000. Adding 512 before the division rounds to the nearest
    // K, so the message shows 518K.
    const long have = static_cast<long>(f) + kMemAllowance;
    pc::con_printf("\n\n\n");
    pc::con_printf("    Warning: This program requires more DOS memory to run.\n");
    pc::con_printf("    You should have 550K (563,200) DOS application memory available\n");
    pc::con_printf("    before running this program, current only have %ldK (%ld).\n\n",
                   static_cast<long>(static_cast<unsigned long>(have + 512) / 1024), have);
    pc::con_printf("               Will attempt running programs anyway.\n\n");
    pc::con_printf("                    press any key to continue");
    get_key();
}

void open_fonts_and_resources() {
    for (int i = 0; font_sets[i]; ++i) register_fnt(font_sets[i]);
    res_open("quovantd.res");
    fnt_reset();
    txt_reset();
}

void close_fonts_and_resources() {
    // Ejects by list position rather than by name, so it relies on the sets having been registered
    // in the order of font_sets.
    for (int i = 0; font_sets[i]; ++i) fnt_eject(i);
    res_close();
}

void refresh_car_name_and_clip() {
    // An index out of range or a null entry leaves both strings empty instead of reading outside
    // the arrays.
    const bool ok = MODEL_LINE >= 0 && MODEL_LINE < num_modline;
    CAR_NAME =
        ok && model_line_names && model_line_names[MODEL_LINE] ? model_line_names[MODEL_LINE] : "";
    CAR_CLIP = ok && clips_arr && clips_arr[MODEL_LINE] ? clips_arr[MODEL_LINE] : "";
}

void package_update() {
    // Reports the package count through num_pep. The lists fetched further down belong to the
    // model loaded here, so this call comes first.
    get_option_pack_data(MODEL_LINE, 0, MODEL, &num_pep);
    CURRENT_PEP = 0;
    OLD_PEP = 0;
    OLD_IND_PEP = 0;
    pep_changed = 1;
    ind_opt_invalidate_saved();
    if (num_pep <= 0) {
        // A model without packages: nothing of the previous model's packages
        // may reach the summary or the report.
        num_pep = 0;
        pep_names = nullptr;
        pep_price = nullptr;
        pep_save = nullptr;
        MAP = nullptr;
        num_strs = 0;
        sel_map = nullptr;
        ind_lines = nullptr;
        ind_prices = nullptr;
        num_ind_opt = 0;
        glob_info.package_name[0] = '\0';
        glob_info.package_price = 0;
        return;
    }
    pep_names = get_package_names();
    pep_price = get_package_prices();
    pep_save = get_package_savings();
    set_field9(glob_info.package_name, pep_names ? pep_names[0] : "");
    const double price = pep_price ? pep_price[0] : 0;
    const double save = pep_save ? pep_save[0] : 0;
    // A price at or below 0 is kept as it is. Otherwise the savings come off: 500 less 120 gives
    // 380, while 500 less 500 gives the marker -4.0 instead of 0.
    if (price <= 0)
        glob_info.package_price = price;
    else
        glob_info.package_price = price - save == 0 ? -4.0 : price - save;
}

void DebugTP(int) {}

int quoved_main(int argc, char** argv) {
    lib_set_variant(LibVariant::pricing);
    VDBSetVariant(VdbVariant::pricing);
    get_key_extend = pricing_get_key_extend;
    const int start = read_command_line(argc, argv);
    VDBInitVakoDb(0);
    ipl_mem_check();
    vga_startup("quovantd.glb");
    vmode(3);
    pd_init();
    open_fonts_and_resources();
    num_modline = get_num_model_line_records();
    if (num_modline <= 0) return end_without_model_lines();
    std::srand(static_cast<unsigned>(seconds_now()));
    MODEL_LINE = (std::rand() & 0x7FFF) % num_modline;
    last_options_model_line = -1;
    if (!build_model_line_lists()) return end_without_model_lines();
    get_model_text();
    MODEL = 0;
    last_options_model = -1;
    package_update();
    set_field9(glob_info.msrp_text, num_models > 0 && model_prices ? model_prices[0] : "");
    glob_info.msrp = convert_MSRP();
    set_price_defaults(glob_info);
    build_clip_names();
    refresh_car_name_and_clip();
    run_driver(start);
    shut_down();
    return 1;
}
