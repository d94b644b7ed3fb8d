// The screen state machine.
#include <vector>

#include "libbase_fixture.h"
#include "statmach.h"
#include "validkey.h"

namespace {

std::vector<int> g_calls;   // states run, in order
std::vector<int> g_inputs;  // previous result each received
std::vector<int> g_results; // what the screens return, in turn
size_t g_next = 0;

int screen(int state, int prev) {
    g_calls.push_back(state);
    g_inputs.push_back(prev);
    return g_next < g_results.size() ? g_results[g_next++] : -2;
}
int s1(int p) {
    return screen(1, p);
}
int s2(int p) {
    return screen(2, p);
}
int s3(int p) {
    return screen(3, p);
}

void reset(std::vector<int> results) {
    g_calls.clear();
    g_inputs.clear();
    g_results = std::move(results);
    g_next = 0;
}

static const screen_func g_funcs[4] = {nullptr, s1, s2, s3};

// Rows of four pairs; state 2 as the pricing program's: F1 and F10 end, Esc to 1.
// Exactly 4 x 4 pairs, so a read past the table is an ASan error.
static const state_transition g_table[4 * 4] = {
    {0, 0},    {0, 0},   {0, 0},  {0, 0}, // 0
    {'Q', 2},  {27, 0},  {0, 0},  {0, 0}, // 1
    {128, 0},  {137, 0}, {27, 1}, {0, 0}, // 2
    {'A', -1}, {'B', 5}, {0, 0},  {0, 0}, // 3
};

struct RunCase {
    int start;
    std::vector<int> results;
    int expect;
    std::vector<int> states;
};

TEST(StateMachine, Runs) {
    const RunCase cases[] = {
        {2, {27, 27}, 27, {2, 1}},    // Esc runs state 1, which ends with Esc
        {2, {128}, 128, {2}},         // F1 ends returning 128
        {2, {32}, -1, {2}},           // Space matches nothing
        {1, {'q', 128}, 128, {1, 2}}, // lower case takes the 'Q' pair
        {3, {'B'}, -1, {3}},          // the search stops at the (A, -1) pair
        {2, {0}, 0, {2}},             // 0 matches the empty pairs: ends with 0
        {2, {128 + 256}, 384, {2}},   // low 8 bits compared, result as returned
        {-1, {}, -1, {}},             // start -1
        {0, {}, -1, {}},              // entry 0 is NULL
        {9, {}, -1, {}},              // outside the table
    };
    for (const RunCase& c : cases) {
        boot_machine();
        reset(c.results);
        EXPECT_EQ(func_caller(g_funcs, c.start, g_table, 4, 4), c.expect) << c.start;
        EXPECT_EQ(g_calls, c.states) << c.start;
        // Each screen receives the result of the screen before it; the first receives 0.
        std::vector<int> handed;
        for (size_t i = 0; i < c.states.size(); ++i)
            handed.push_back(i == 0 ? 0 : c.results[i - 1]);
        EXPECT_EQ(g_inputs, handed) << c.start;
    }
}

TEST(StateMachine, RowKeysBecomeTheValidKeys) {
    boot_machine();
    init_keys(&g_table[2 * 4], 4);
    const std::pair<int, bool> cases[] = {{128, true}, {137, true}, {27, true}, {'q', false}};
    for (auto [key, accepted] : cases) EXPECT_EQ(key_is_valid(key) != 0, accepted) << key;
}

TEST(StateMachine, StateChanger) {
    EXPECT_EQ(state_changer(g_table, 4, 4, 2, 27), 1);
    EXPECT_EQ(state_changer(g_table, 4, 4, 4, 27), -1);
    EXPECT_EQ(state_changer(g_table, 4, 4, -1, 27), -1);
    EXPECT_EQ(state_changer(g_table, 4, 4, 1, 'q'), 2);
}

} // namespace
