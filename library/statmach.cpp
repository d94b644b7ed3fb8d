/*
 * Drives a program as a table of screens. func_caller makes the keys of the current state's row
 * valid, calls that state's function with the previous result, and looks the new result up in the
 * same row to find the next state.
 */
#include "statmach.h"

#include <cctype>

#include "validkey.h"

namespace {

// Keys and results compare by their low 8 bits, letters upper-cased.
int key_of(int v) {
    return std::toupper(v & 0xFF);
}

} // namespace

void init_keys(const state_transition* key_exits, int pairs) {
    valid_clear();
    for (int i = 0; i < pairs; ++i) valid_add(static_cast<unsigned char>(key_exits[i].key & 0xFF));
}

int state_changer(const state_transition* array, int states, int choices, int currstate,
                  int input) {
    if (currstate < 0 || currstate >= states || choices <= 0) return -1;
    const state_transition* row = array + static_cast<long>(currstate) * choices;
    for (int i = 0; i < choices; ++i) {
        const int key = row[i].key;
        const int next = row[i].next;
        if (key_of(key) == key_of(input)) return next;
        // The key is compared before this test, so a pair whose next is -1 can still match, but
        // pairs behind it are not reached.
        if (next == -1) break;
    }
    return -1;
}

int func_caller(const screen_func* func_array, int state, const state_transition* state_array,
                int states, int choices) {
    int result = 0;
    int current = state;
    while (current != -1) {
        if (current < 0 || current >= states || func_array[current] == nullptr) return -1;
        init_keys(state_array + static_cast<long>(current) * choices, choices);
        result = func_array[current](result);
        current = state_changer(state_array, states, choices, current, result);
        // Tested after the call, so a run may start in state 0, while a transition back to 0 ends
        // it with the last result.
        if (current == 0) return result;
    }
    return -1;
}
