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

int func_caller(screen_func* func_array, int state, int* state_array, int states, int choices);
int state_changer(int* array, int states, int choices, int currstate, int input);
void init_keys(int* key_exits, int pairs);
