// The table-driven screen state machine. A program gives a table of screen
// functions indexed by state and, per state, a row of `choices` (key, next
// state) pairs; a row's keys are also the keys accepted while the state runs.
#pragma once

#include <cstdint>

struct state_transition {
    int16_t key;
    int16_t next;
};

using screen_func = int (*)(int previous);

// `state_array` and `array` point at the first pair of states x choices pairs;
// `key_exits` at the first of `pairs` pairs of one row.
int func_caller(const screen_func* func_array, int state, const state_transition* state_array,
                int states, int choices);
int state_changer(const state_transition* array, int states, int choices, int currstate, int input);
void init_keys(const state_transition* key_exits, int pairs);
