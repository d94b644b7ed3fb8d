// The screen driver: the screen function of each state and, per state, the
// keys that lead from its result to the next state.
#include "driver.h"

#include "getkey.h"

// Binds each state number to a screen function and to a row of key and next-state pairs, then lets
// func_caller run the machine over both tables. A state's number is its index in each table, so
// the two must be kept in the same order.
static const screen_func f_driver[kDriverStates] = {
    nullptr, mainmenu, model,    profile, specs,    features, animatio,
    options, ind_opt,  lease_bu, detail,  overview, help,     print,
};

namespace {
constexpr int16_t kF1 = KEY_F1, kF10 = KEY_F10, kEsc = KEY_ESC, kSpace = KEY_SPACE;
} // namespace

// Row 1 is the menu, where key 1001 leads to state 2 and so on up to 1012 and state 13. Unused
// pairs are zero.
static const state_transition j_driver[kDriverStates][kDriverChoices] = {
    {},
    {{1001, 2},
     {1002, 3},
     {1003, 4},
     {1004, 5},
     {1005, 6},
     {1006, 7},
     {1007, 8},
     {1008, 9},
     {1009, 10},
     {1010, 11},
     {1011, 12},
     {1012, 13}},
    {{kF1, 0}, {kF10, 0}, {kEsc, 1}},
    {{kSpace, 0}, {kEsc, 0}, {kF10, 0}},
    {{kSpace, 0}, {kEsc, 0}, {kF10, 0}},
    {{kSpace, 0}, {kEsc, 0}, {kF10, 0}},
    {{kSpace, 0}, {kEsc, 0}, {kF10, 0}},
    {{kSpace, 0}, {kEsc, 0}, {kF10, 0}},
    {{kSpace, 0}, {kEsc, 0}, {kF10, 0}},
    {{kSpace, 0}, {kEsc, 0}, {kF10, 0}},
    {{kSpace, 0}, {kEsc, 0}, {kF10, 0}},
    {{kSpace, 0}, {kEsc, 0}, {kF10, 0}},
    {{kSpace, 0}, {kEsc, 0}},
    {{kSpace, 0}, {kEsc, 0}},
};

int run_driver(int start) {
    // State 0 has no screen function, so it is refused along with numbers past the table.
    if (start < 1 || start >= kDriverStates) return -1;
    // The table is passed as a flat pointer, so the row width has to go with it.
    return func_caller(f_driver, start, &j_driver[0][0], kDriverStates, kDriverChoices);
}
