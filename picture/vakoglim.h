// The picture program VAKOGLIM: its globals, the record of the run, the
// state table's screens and the start-up and hand-over calls.
#pragma once

#include <cstdint>

#include "statmach.h"

extern int16_t cur_vehicle;   // current model line, below vehicle_count
extern char** vehicle_names;  // display name per model line
extern char** vehicle_codes;  // picture stem per model line
extern int16_t vehicle_count; // number of model lines
extern char game_args[15];    // driving-game argument of the drive set-up

// The record of the run, kept in the program's own memory.
struct handover_type {
    int16_t line_index;
    int16_t play_game;
    int16_t back_from_game;
    int16_t state;
    char game_arg[15];
};
extern handover_type handover_block;

constexpr int kPictureStates = 25;
constexpr int kPicturePairs = 6;

[[noreturn]] int vakoglim_main(int argc, char** argv);
int check_free_memory();
// The options: start state ("-n", default 2) and first model line ("-c").
struct picture_options {
    int start_state = 2;
    bool line_given = false;
    long line = 0;
};
// Reads argv[argc-1] down to argv[1], so the leftmost of repeated options wins.
picture_options read_options(int argc, char** argv);
// The start model line brought into 0..count-1: the time's value modulo the
// count, or a "-c" value when it lies in range.
int16_t start_line(long time_value, bool from_option, long option_value, int count);
void register_font_sets();
void eject_font_sets();
void open_fonts_and_resources();
void close_fonts_and_resources();
void clear_status_strip();
int run_driver(int start);
// The state table's (key, next state) pairs, kPicturePairs a row.
const state_transition* picture_state_pairs();
// The hand-over to VAKOINTE.EXE after the screen machine ended with `result`.
[[noreturn]] void hand_over(int result);
// The program's key hook (bound to the library's get_key_extend).
int vakoglim_key_hook(int key);

// Screens of the state table.
int brand_intro(int previous);
int main_menu_screen(int previous);
int choose_vehicle(int previous);
int colour_screen(int previous);
int profile_screen(int previous);
int drive_setup(int previous);
int back_to_mode13(int previous);
int customer_intro(int previous);
int customer_feed(int previous);
int cust_quest_1(int previous);
int cust_quest_2(int previous);
int cust_quest_3(int previous);
int cust_quest_4(int previous);
int cust_quest_5(int previous);
int cust_quest_6(int previous);
int cust_quest_7(int previous);
int cust_quest_8(int previous);
int cust_quest_9(int previous);
int cust_quest_10(int previous);
int cust_quest_11(int previous);
int cust_quest_12(int previous);
int cust_quest_13(int previous);
int final_screen(int previous);
int exit_screen(int previous);

// The help overlay that the key wait calls on F1.
int help_overlay();
