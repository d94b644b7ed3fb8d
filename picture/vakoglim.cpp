// Start-up, shut-down and the hand-over of the picture program.
#include "vakoglim.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "getkey.h"
#include "gfx13.h"
#include "lib_strings.h"
#include "mouse.h"
#include "pc/pc.h"
#include "quest.h"
#include "resfile.h"
#include "screens.h"
#include "validkey.h"
#include "variant.h"
#include "vdb.h"
#include "vgastart.h"
#include "vidlib.h"
#include "vmode.h"

// Runs the picture program from start to hand-over. vakoglim_main binds the library hooks, reads
// the options, loads the model lines from the database and picks the first one, then opens the
// graphics, fonts and resources and lets run_driver work through the screens. The screens share
// the globals below, of which cur_vehicle carries the choice from one to the next and on to
// VAKOINTE.EXE. Everything opened is closed again before hand_over, which starts that program and
// never returns.
int16_t cur_vehicle = 0;
char** vehicle_names = nullptr;
char** vehicle_codes = nullptr;
int16_t vehicle_count = 0;
char game_args[15] = "";
handover_type handover_block{};

namespace {

// Free far heap below which the notice is shown.
constexpr uint32_t kMemoryNeeded = 281760;
// Added to the free heap to give the figure in the notice: 281760 + 276320 = 558080, which is
// exactly 545 * 1024. The two constants and the notice text therefore have to change together.
constexpr long kMemoryOffset = 276320;

// The loops over this table stop at the nullptr, so it must stay last.
static const char* const font_sets[] = {"TINY7.SET", "SMALL9.SET", "SYSSET.SET", nullptr};

// Days from 1970-01-01 of a civil date (proleptic Gregorian).
long days_from_civil(long y, long m, long d) {
    // The year is counted from March, so a leap day falls at its end and needs no special case.
    // 1970-01-01 becomes year 1969, era 4, yoe 369, doy 306 and doe 135080; 4 * 146097 + 135080 -
    // 719468 = 0.
    y -= m <= 2;
    const long era = (y >= 0 ? y : y - 399) / 400;
    const long yoe = y - era * 400;
    const long doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

// The clock as the run-time's time(): seconds since 1970.
long time_seconds() {
    const pc::DateTime t = pc::now();
    return days_from_civil(t.year, t.month, t.day) * 86400L + t.hour * 3600L + t.minute * 60L +
           t.second;
}

// atoi of an argument from its third character on; "" when it is shorter.
int number_after_option(const char* arg) {
    // "-n12" gives 12; a bare "-n" leaves atoi an empty text and gives 0.
    return std::strlen(arg) >= 2 ? std::atoi(arg + 2) : 0;
}

// A start past the screen that sets up the mode leaves that set-up to be
// done here: the vehicle list, the colour screen and the profile page draw in
// 320x200x256 over the main menu's picture; the questionnaire's later pages
// in 640x480x16 over the first page's wheel.
void prepare_start_state(int state) {
    if (state >= 3 && state <= 5) {
        vmode(4);
        draw_menu_bottom();
    } else if (state >= 9 && state <= 23) {
        enter_questionnaire();
    }
}

int exec_vakointe(const std::vector<std::string>& args) {
    return pc::exec("VAKOINTE.EXE", args, true);
}

} // namespace

int check_free_memory() {
    const uint32_t free = pc::farcoreleft();
    if (free >= kMemoryNeeded) return 0;
    // The heap alone is less than what DOS gave the program, so the offset is added before
    // rounding to K: 200000 free bytes are shown as 465 (476320).
    const long have = static_cast<long>(free) + kMemoryOffset;
    vmode(0);
    put_cursor(0, 0);
    pc::con_printf("\n");
    pc::con_printf("NOTE: This program requires more available free memory.\n");
    pc::con_printf("You should have 545K (558080) DOS application memory available\n");
    pc::con_printf("before running this program, current only have %ld (%ld).\n\n",
                   static_cast<long>(static_cast<unsigned long>(have + 512) / 1024), have);
    pc::con_printf("  The program will run anyway, but program may not run properly.\n\n");
    pc::con_printf("              Press any key to continue\n\n");
    get_key();
    return 0;
}

picture_options read_options(int argc, char** argv) {
    picture_options o;
    for (int i = argc - 1; i >= 1; --i) {
        const char* arg = argv[i];
        if (arg == nullptr) continue;
        if (std::strstr(arg, "-n") != nullptr) {
            o.start_state = number_after_option(arg);
        } else if (arg[0] == '/' || (arg[0] != '\0' && arg[1] == 'm')) {
            // Skipped before the "-c" test, so an argument of this form never sets the model line.
            continue;
        } else if (std::strstr(arg, "-c") != nullptr) {
            o.line_given = true;
            o.line = number_after_option(arg);
        }
    }
    return o;
}

int16_t start_line(long time_value, bool from_option, long option_value, int count) {
    // Without model lines the remainder below would divide by zero.
    if (count <= 0) return 0;
    if (from_option && option_value >= 0 && option_value < count)
        return static_cast<int16_t>(option_value);
    long v = time_value % count;
    // C++ remainders take the sign of the dividend: -5 % 3 is -2, brought to 1 here.
    if (v < 0) v += count;
    return static_cast<int16_t>(v);
}

void register_font_sets() {
    for (int i = 0; font_sets[i] != nullptr; ++i) register_fnt(font_sets[i]);
    fnt_reset();
}

void eject_font_sets() {
    // Fonts are ejected by their index in the table, which is also the order they were registered
    // in.
    for (int i = 0; font_sets[i] != nullptr; ++i) fnt_eject(i);
}

void open_fonts_and_resources() {
    register_font_sets();
    res_open("vakoglim.res");
}

void close_fonts_and_resources() {
    eject_font_sets();
    res_close();
}

void clear_status_strip() {
    box13(20, 0, 194, 319, 199, 1);
}

void hand_over(int result) {
    // Result 3 goes straight to the form with the game argument and model line. After any other
    // result VAKOINTE.EXE runs with "-Return" first, and the second form follows only if that run
    // returns nonzero.
    bool run_game_form = result == 3;
    if (!run_game_form) run_game_form = exec_vakointe({"-Return", ""}) != 0;
    if (run_game_form) exec_vakointe({game_args, std::to_string(cur_vehicle), "-n2", ""});
    pc::exit(0);
}

[[noreturn]] int vakoglim_main(int argc, char** argv) {
    lib_set_variant(LibVariant::picture);
    VDBSetVariant(VdbVariant::picture);
    // Bound before check_free_memory, which may already wait for a key.
    get_key_extend = vakoglim_key_hook;
    valid_help_func = help_overlay;
    vga_256_disp_ch = draw_char13;
    vga_256_reset = text_window_reset13;

    check_free_memory();
    const long seconds_value = time_seconds() % 27;
    const picture_options opts = read_options(argc, argv);

    const bool db_ok = VDBInitVakoDb(1) == 0;
    vehicle_names = get_model_line_strs();
    vehicle_codes = get_model_line_clip_strs(0);
    vehicle_count = static_cast<int16_t>(get_num_model_line_records());
    // Needs vehicle_count, so the "-c" value can be checked only once the database is read.
    cur_vehicle = start_line(seconds_value, opts.line_given, opts.line, vehicle_count);
    handover_block.back_from_game = 0;
    handover_block.state = 0;

    vga_startup("vakoglim.glb");
    open_fonts_and_resources();
    pd_init();

    // Without model lines (or a database) no screen can show a vehicle.
    const bool can_run =
        db_ok && vehicle_count > 0 && vehicle_names != nullptr && vehicle_codes != nullptr;
    if (can_run) prepare_start_state(opts.start_state);
    // The -1 is not 3, so a run without vehicles skips the screens but still closes down and hands
    // over in the "-Return" form.
    const int result = can_run ? run_driver(opts.start_state) : -1;

    handover_block.play_game = result == 3 ? 1 : 0;
    handover_block.line_index = cur_vehicle;
    handover_block.state = 3;
    // All of this must come before hand_over, since nothing after that call is reached.
    close_fonts_and_resources();
    vmode(0);
    VDBDeInitVakoDb();
    hand_over(result);
}
