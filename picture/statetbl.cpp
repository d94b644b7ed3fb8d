// The screen state table of the picture program and its driver.
#include "getkey.h"
#include "statmach.h"
#include "vakoglim.h"

namespace {

// The index is the state number, not the page number: states 10 to 20 hold questions 2 to 12,
// state 21 holds question 1 and state 22 question 13. The next-state numbers in the pairs below
// refer to these positions, so moving an entry means changing both tables. Entry 0 has no screen;
// the pairs (3, 0) of drive_setup and (Esc, 0) of exit_screen lead there.
static const screen_func screen_table[kPictureStates] = {
    nullptr,        brand_intro,  main_menu_screen, choose_vehicle, colour_screen,
    profile_screen, drive_setup,  back_to_mode13,   customer_intro, customer_feed,
    cust_quest_2,   cust_quest_3, cust_quest_4,     cust_quest_5,   cust_quest_6,
    cust_quest_7,   cust_quest_8, cust_quest_9,     cust_quest_10,  cust_quest_11,
    cust_quest_12,  cust_quest_1, cust_quest_13,    final_screen,   exit_screen,
};

// Per state six (key, next state) pairs; (0, 0) pairs are empty. The small
// numbers in rows 2, 3 and 6 are the results those screens return.
static const state_transition state_pairs[kPictureStates * kPicturePairs] = {
    {0, 0},         {0, 0},         {0, 0},          {0, 0},        {0, 0},  {0, 0},
    {KEY_SPACE, 2}, {KEY_ESC, 24},  {0, 0},          {0, 0},        {0, 0},  {0, 0},
    {0, 3},         {1, 4},         {2, 5},          {3, 6},        {4, 24}, {KEY_ESC, 24},
    {9, 2},         {KEY_ESC, 2},   {0, 0},          {0, 0},        {0, 0},  {0, 0},
    {KEY_ESC, 2},   {0, 0},         {0, 0},          {0, 0},        {0, 0},  {0, 0},
    {KEY_ESC, 2},   {0, 0},         {0, 0},          {0, 0},        {0, 0},  {0, 0},
    {3, 0},         {KEY_ESC, 2},   {0, 0},          {0, 0},        {0, 0},  {0, 0},
    {KEY_ESC, 2},   {0, 0},         {0, 0},          {0, 0},        {0, 0},  {0, 0},
    {KEY_PGDN, 9},  {KEY_ESC, 24},  {0, 0},          {0, 0},        {0, 0},  {0, 0},
    {KEY_PGDN, 10}, {KEY_ESC, 24},  {0, 0},          {0, 0},        {0, 0},  {0, 0},
    {KEY_PGUP, 9},  {KEY_PGDN, 11}, {KEY_ENTER, 11}, {KEY_ESC, 24}, {0, 0},  {0, 0},
    {KEY_PGUP, 10}, {KEY_PGDN, 12}, {KEY_ENTER, 12}, {KEY_ESC, 24}, {0, 0},  {0, 0},
    {KEY_PGUP, 11}, {KEY_PGDN, 13}, {KEY_ENTER, 13}, {KEY_ESC, 24}, {0, 0},  {0, 0},
    {KEY_PGUP, 12}, {KEY_PGDN, 14}, {KEY_ENTER, 14}, {KEY_ESC, 24}, {0, 0},  {0, 0},
    {KEY_PGUP, 13}, {KEY_PGDN, 15}, {KEY_ENTER, 15}, {KEY_ESC, 24}, {0, 0},  {0, 0},
    {KEY_PGUP, 14}, {KEY_PGDN, 16}, {KEY_ENTER, 16}, {KEY_ESC, 24}, {0, 0},  {0, 0},
    {KEY_PGUP, 15}, {KEY_PGDN, 17}, {KEY_ENTER, 17}, {KEY_ESC, 24}, {0, 0},  {0, 0},
    {KEY_PGUP, 16}, {KEY_PGDN, 18}, {KEY_ENTER, 18}, {KEY_ESC, 24}, {0, 0},  {0, 0},
    {KEY_PGUP, 17}, {KEY_PGDN, 19}, {KEY_ENTER, 19}, {KEY_ESC, 24}, {0, 0},  {0, 0},
    {KEY_PGUP, 18}, {KEY_PGDN, 20}, {KEY_ENTER, 20}, {KEY_ESC, 24}, {0, 0},  {0, 0},
    {KEY_PGUP, 19}, {KEY_PGDN, 22}, {KEY_ENTER, 22}, {KEY_ESC, 24}, {0, 0},  {0, 0},
    {KEY_PGUP, 20}, {KEY_PGDN, 22}, {KEY_ENTER, 22}, {KEY_ESC, 24}, {0, 0},  {0, 0},
    {KEY_PGUP, 20}, {KEY_PGDN, 23}, {KEY_ENTER, 23}, {KEY_ESC, 24}, {0, 0},  {0, 0},
    {KEY_PGUP, 22}, {KEY_ESC, 24},  {0, 0},          {0, 0},        {0, 0},  {0, 0},
    {KEY_SPACE, 1}, {KEY_ESC, 0},   {0, 0},          {0, 0},        {0, 0},  {0, 0},
};

} // namespace

// The array is flat, with state s starting at index s * kPicturePairs: state 12 starts at 72 with
// (PgUp, 11). A pair is empty only when both numbers are 0; the main menu's (0, 3) is a real one,
// for its result 0.
const state_transition* picture_state_pairs() {
    return state_pairs;
}

int run_driver(int start) {
    // Both sizes go along because the table is passed as a flat array. The caller compares the
    // result with 3, the value that drive_setup's row pairs with state 0.
    return func_caller(screen_table, start, state_pairs, kPictureStates, kPicturePairs);
}
