// The screen driver: the screen function of each state and, per state, the
// keys that lead from its result to the next state.
#include "driver.h"

#include <array>

const screen_func f_driver[kDriverStates] = {
    nullptr, mainmenu, model,    profile, specs,    features, animatio,
    options, ind_opt,  lease_bu, detail,  overview, help,     print,
};

namespace {
constexpr int16_t kF1 = 128, kF10 = 137, kEsc = 27, kSpace = 32;
} // namespace

const state_transition j_driver[kDriverStates][kDriverChoices] = {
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
    if (start < 1 || start >= kDriverStates) return -1;
    // The state machine takes writable tables; it is given copies.
    std::array<screen_func, kDriverStates> funcs{};
    for (int i = 0; i < kDriverStates; ++i) funcs[i] = f_driver[i];
    std::array<int, kDriverStates * kDriverChoices * 2> pairs{};
    for (int s = 0; s < kDriverStates; ++s)
        for (int c = 0; c < kDriverChoices; ++c) {
            pairs[(s * kDriverChoices + c) * 2] = j_driver[s][c].key;
            pairs[(s * kDriverChoices + c) * 2 + 1] = j_driver[s][c].next;
        }
    return func_caller(funcs.data(), start, pairs.data(), kDriverStates, kDriverChoices);
}
