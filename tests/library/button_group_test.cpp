// Button groups: focus moves along the links, the dispatch of keys and
// clicks, and the order of the actions each processor receives.
#include <gtest/gtest.h>

#include <array>
#include <deque>
#include <utility>
#include <vector>

#include "button.h"
#include "getkey.h"

namespace {

using Event = std::pair<int, Act_t>; // (button index, action)

// Every call spy receives lands here in call order, so comparing the whole vector checks which
// button was called, with what, and in which sequence. init() empties it; process() does not, so a
// test that dispatches twice clears it in between.
std::vector<Event> g_log;
std::deque<int> g_keys;
int g_key_calls = 0;
btn_s* g_base = nullptr;
// Per button: the result of its processor for each action (0 by default).
int g_result[16][12] = {};

// The index comes from pointer distance to g_base, so b must point into the array make() last
// built. The return value is looked up in g_result, which lets a test choose what a given button
// answers to a given action.
int spy(Act_t action, btn_s* b) {
    const int i = static_cast<int>(b - g_base);
    g_log.emplace_back(i, action);
    return g_result[i][action];
}

// An exhausted script yields 0, and Buttons ends its dispatch on key 0, so a test whose keys are
// all consumed still returns. Calls on an empty queue are counted too.
int next_key() {
    ++g_key_calls;
    if (g_keys.empty()) return 0;
    const int k = g_keys.front();
    g_keys.pop_front();
    return k;
}

constexpr int8_t I = B_LINK_IGNORE, R = B_LINK_RETURN, L = B_LINK_LEAVE;

class ButtonTest : public ::testing::Test {
  protected:
    std::vector<btn_s> btn;
    BtnGrp_s grp{};

    // The log, keys and results are globals that outlive the fixture object, so they are reset
    // here to keep one test from seeing another's.
    void SetUp() override {
        g_log.clear();
        g_keys.clear();
        g_key_calls = 0;
        for (auto& row : g_result)
            for (int& r : row) r = 0;
    }
    // Buttons with codes 1001 + i as id and Tid, linked by `moves`.
    void make(const std::vector<std::array<int8_t, 6>>& moves) {
        btn.clear();
        for (size_t i = 0; i < moves.size(); ++i) {
            btn_s b{};
            b.id = b.Tid = 1001 + static_cast<int>(i);
            b.processor = spy;
            for (int k = 0; k < 6; ++k) b.move[k] = moves[i][static_cast<size_t>(k)];
            btn.push_back(b);
        }
        // The pointers are taken only after the loop, because push_back may move the vector's
        // storage. The group starts uninitialised with button 0 current; tests change states,
        // codes or pCurrent after make() and before init().
        g_base = btn.data();
        grp = BtnGrp_s{static_cast<int>(btn.size()), btn.data(), btn.data(), 0};
    }
    // The B_INIT and B_INITSELECT calls are dropped from the log, so later expectations list only
    // what the dispatch itself sent.
    void init() {
        Buttons(B_INITALL, nullptr, &grp);
        g_log.clear();
    }
    int process(std::initializer_list<int> keys) { return process(std::vector<int>(keys)); }
    // The script replaces leftovers of an earlier call. Keys still in g_keys afterwards are those
    // the dispatch did not read.
    int process(const std::vector<int>& keys) {
        g_keys.assign(keys.begin(), keys.end());
        return Buttons(B_PROCESS, next_key, &grp);
    }
    int current() const { return static_cast<int>(grp.pCurrent - btn.data()); }
};

// The main menu's ring of nine buttons; button 0's Shift-Tab leads to 8.
std::vector<std::array<int8_t, 6>> menu_links() {
    std::vector<std::array<int8_t, 6>> m;
    m.push_back({5, 1, 5, 1, 1, 8});
    for (int8_t i = 1; i < 9; ++i) {
        // The modulo closes the ring: button 8 gets next (8 + 1) % 9 = 0 and previous 7. Button 0
        // is written by hand above because its backward links differ, 5 for one pair and 8 for
        // Shift-Tab.
        const int8_t nx = static_cast<int8_t>((i + 1) % 9), pv = static_cast<int8_t>(i - 1);
        m.push_back({pv, nx, pv, nx, nx, pv});
    }
    return m;
}

// The 77 set for button 3's B_INITSELECT must come back from B_INITALL, so the result of selecting
// the current button is passed to the caller. B_TERMALL sends one B_TERM per button and no
// deselect.
TEST_F(ButtonTest, InitAndTermReachEveryButtonInOrderThenTheCurrentOne) {
    make(menu_links());
    grp.pCurrent = &btn[3];
    g_result[3][B_INITSELECT] = 77;
    EXPECT_EQ(Buttons(B_INITALL, nullptr, &grp), 77);
    EXPECT_EQ(grp.initialized, 1);
    std::vector<Event> want;
    for (int i = 0; i < 9; ++i) want.emplace_back(i, B_INIT);
    want.emplace_back(3, B_INITSELECT);
    EXPECT_EQ(g_log, want);
    g_log.clear();
    EXPECT_EQ(Buttons(B_TERMALL, nullptr, &grp), 0);
    EXPECT_EQ(grp.initialized, 0);
    want.clear();
    for (int i = 0; i < 9; ++i) want.emplace_back(i, B_TERM);
    EXPECT_EQ(g_log, want);
    EXPECT_EQ(current(), 3); // the focus survives
}

// make() leaves the group uninitialised, so 1003 comes back unchanged although it is button 2's
// code, and 1004 stays unread. The last group is marked initialised and claims three buttons but
// has null pointers, and it too must only pass the key on.
TEST_F(ButtonTest, UninitialisedOrMissingGroupsOnlyPassOneKeyThrough) {
    make(menu_links());
    EXPECT_EQ(process({1003, 1004}), 1003);
    EXPECT_EQ(g_key_calls, 1);
    EXPECT_TRUE(g_log.empty());
    g_keys.assign({55});
    EXPECT_EQ(Buttons(B_PROCESS, next_key, nullptr), 55);
    EXPECT_EQ(Buttons(B_PROCESS, nullptr, nullptr), 0);
    BtnGrp_s empty{3, nullptr, nullptr, 1};
    g_keys.assign({56});
    EXPECT_EQ(Buttons(B_PROCESS, next_key, &empty), 56);
}

TEST_F(ButtonTest, NullCurrentBecomesTheFirstButton) {
    make(menu_links());
    grp.pCurrent = nullptr;
    Buttons(B_INITALL, nullptr, &grp);
    EXPECT_EQ(g_log.back(), Event(0, B_INITSELECT));
}

struct DispatchCase {
    const char* name;
    int start;
    std::vector<int> keys;
    std::vector<Event> log;
    int result;
    int current_after;
};

// A move deselects the old button before the new one gets B_KBD, and a click on the button that
// already has the focus sends no deselect. Code 1006 is button 5 (1001 + 5); since id and Tid are
// equal here, B_CLICK shows that id is tried first.
TEST_F(ButtonTest, MovesAndKeysSendTheirActionsInOrder) {
    const DispatchCase cases[] = {
        {"shift-tab on button 0 goes to 8",
         0,
         {KEY_SHIFT_TAB},
         {{0, B_DESELECT}, {8, B_KBD}},
         0,
         8},
        {"right then down",
         0,
         {KEY_RIGHT, KEY_DOWN},
         {{0, B_DESELECT}, {1, B_KBD}, {1, B_DESELECT}, {2, B_KBD}},
         0,
         2},
        {"enter goes to the current button", 4, {KEY_ENTER}, {{4, B_CR}}, 0, 4},
        {"a key of no button ends the dispatch", 2, {'z'}, {}, 'z', 2},
        {"a click on another button", 0, {1006}, {{0, B_DESELECT}, {5, B_CLICK}}, 0, 5},
        {"a click on the current one", 5, {1006}, {{5, B_CLICK}}, 0, 5},
        {"key 0 ends with 0", 0, {0}, {}, 0, 0},
    };
    // The group is rebuilt for each case, because the focus moved by the previous one would
    // otherwise carry over.
    for (const DispatchCase& c : cases) {
        SCOPED_TRACE(c.name);
        make(menu_links());
        grp.pCurrent = &btn[static_cast<size_t>(c.start)];
        init();
        EXPECT_EQ(process(c.keys), c.result);
        EXPECT_EQ(g_log, c.log);
        EXPECT_EQ(current(), c.current_after);
    }
}

// The first Right moves to button 1, whose 42 is returned at once. The focus stays there, so the
// Enter of the second call reaches button 1 and returns 43.
TEST_F(ButtonTest, ANonZeroProcessorResultEndsTheDispatch) {
    make(menu_links());
    init();
    g_result[1][B_KBD] = 42;
    EXPECT_EQ(process({KEY_RIGHT, KEY_RIGHT}), 42);
    EXPECT_EQ(g_keys.size(), 1u); // the second key was not read
    g_result[1][B_CR] = 43;
    EXPECT_EQ(process({KEY_ENTER}), 43);
}

TEST_F(ButtonTest, MovesOntoIgnoredButtonsContinueFromTheirLinksSilently) {
    // 0 -> 1 (ignored) -> 2 on Right.
    make({{I, 1, I, I, I, I}, {I, 2, I, I, I, I}, {I, 0, I, I, I, I}});
    // The skipped button gets neither B_KBD nor B_DESELECT; only its own Right link is followed,
    // here from 1 on to 2.
    btn[1].state = B_IGNORE;
    init();
    EXPECT_EQ(process({KEY_RIGHT}), 0);
    EXPECT_EQ(g_log, (std::vector<Event>{{0, B_DESELECT}, {2, B_KBD}}));
    EXPECT_EQ(current(), 2);
}

// Right from button 0 would go 1, 2, 1, 2 without end, so the search has to give up by itself. A
// link of 7 in a group of two, or of -9, must not be used as an index either. In each case no
// action is sent and the focus stays on 0.
TEST_F(ButtonTest, ARingOfIgnoredButtonsOrABadLinkIsNoMove) {
    const struct {
        const char* name;
        std::vector<std::array<int8_t, 6>> links;
        std::vector<BtnStates_t> states;
    } cases[] = {
        {"ring of ignored buttons",
         {{I, 1, I, I, I, I}, {I, 2, I, I, I, I}, {I, 1, I, I, I, I}},
         {B_STD, B_IGNORE, B_IGNORE}},
        {"link past the group", {{I, 7, I, I, I, I}, {I, I, I, I, I, I}}, {B_STD, B_STD}},
        {"link below -3", {{I, -9, I, I, I, I}, {I, I, I, I, I, I}}, {B_STD, B_STD}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        make(c.links);
        for (size_t i = 0; i < c.states.size(); ++i) btn[i].state = c.states[i];
        init();
        EXPECT_EQ(process({KEY_RIGHT, 'q'}), 'q'); // the move is dropped, the next key read
        EXPECT_TRUE(g_log.empty());
        EXPECT_EQ(current(), 0);
    }
}

TEST_F(ButtonTest, LinksThatReturnIgnoreOrLeaveTheGroup) {
    const struct {
        const char* name;
        int key;
        std::vector<BtnStates_t> states;
        std::vector<Event> log;
        int result;
        int current_after;
    } cases[] = {
        {"-2 returns the key", KEY_UP, {B_STD, B_STD, B_STD}, {}, KEY_UP, 1},
        {"-1 drops the key", KEY_DOWN, {B_STD, B_STD, B_STD}, {}, 'q', 1},
        {"-3 forward: the first button gets KBD then DESELECT",
         KEY_TAB,
         {B_STD, B_STD, B_STD},
         {{1, B_DESELECT}, {0, B_KBD}, {0, B_DESELECT}},
         0,
         0},
        {"-3 backward: the last button",
         KEY_SHIFT_TAB,
         {B_STD, B_STD, B_STD},
         {{1, B_DESELECT}, {2, B_KBD}, {2, B_DESELECT}},
         0,
         2},
        {"-3 onto an ignored button: only the deselect",
         KEY_SHIFT_TAB,
         {B_STD, B_STD, B_IGNORE},
         {{1, B_DESELECT}},
         KEY_SHIFT_TAB,
         2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The six links are indexed by key: 1 is Right, 2 Up, 3 Down, 4 Tab and 5 Shift-Tab.
        // Button 1 therefore returns Up, drops Down and leaves the group on both Tab keys.
        make({{I, I, I, I, I, I}, {I, I, R, I, L, L}, {I, I, I, I, I, I}});
        for (size_t i = 0; i < c.states.size(); ++i) btn[i].state = c.states[i];
        grp.pCurrent = &btn[1];
        init();
        // The trailing 'q' tells the outcomes apart: a dropped key lets the dispatch read on and
        // return 'q', while a returned key or a leave ends it before 'q' is read. Leaving onto an
        // ignored button returns the key itself, yet still moves the focus there.
        EXPECT_EQ(process({c.key, 'q'}), c.result);
        EXPECT_EQ(g_log, c.log);
        EXPECT_EQ(current(), c.current_after);
    }
}

// Buttons are searched one after another with all their codes, not one kind of code across the
// whole group. So 2000 is a touch on button 0, although it is also button 1's id.
TEST_F(ButtonTest, CodesMatchIdThenDoubleClickThenTouchButtonByButton) {
    make({{I, I, I, I, I, I}, {I, I, I, I, I, I}, {I, I, I, I, I, I}});
    btn[0].Tid = 2000;
    btn[1].id = 2000; // a later button's id loses to the earlier Tid
    btn[1].DblId = 2001;
    btn[2].state = B_IGNORE;
    init();
    EXPECT_EQ(process({2000, 0}), 0);
    EXPECT_EQ(g_log, (std::vector<Event>{{0, B_TOUCH}}));
    g_log.clear();
    EXPECT_EQ(process({2001, 0}), 0);
    EXPECT_EQ(g_log, (std::vector<Event>{{0, B_DESELECT}, {1, B_DBLCLICK}}));
    g_log.clear();
    EXPECT_EQ(process({1003, 0}), 0); // ignored button: the key is dropped
    EXPECT_TRUE(g_log.empty());
    EXPECT_EQ(KeyInBtnGrp(&grp, 2001), 1);
    EXPECT_EQ(KeyInBtnGrp(&grp, 3000), 0);
    // The double click moved the focus to button 1 and the ignored button 2 did not take it, so
    // the current id is button 1's 2000.
    EXPECT_EQ(GetCurrentBtnID(&grp), 2000);
    EXPECT_EQ(GetCurrentBtnID(nullptr), 0);
}

TEST_F(ButtonTest, ClickErrorButtonsGetSelectErrFirstExceptOnATouch) {
    make({{I, I, I, I, I, I}, {I, I, I, I, I, I}});
    btn[1].state = B_CLICKERR;
    // A separate Tid is needed here, since make() gives id and Tid the same code and a touch could
    // then not be told from a click.
    btn[1].Tid = 3000;
    init();
    EXPECT_EQ(process({1002, 0}), 0);
    EXPECT_EQ(g_log, (std::vector<Event>{{1, B_SELECTERR}, {0, B_DESELECT}, {1, B_CLICK}}));
    g_log.clear();
    EXPECT_EQ(process({3000, 0}), 0);
    EXPECT_EQ(g_log, (std::vector<Event>{{1, B_TOUCH}}));
    g_log.clear();
    // With both flags set the error action is still sent, but the click is not, and button 1 keeps
    // the focus it already had.
    btn[1].state = B_CLICKERR | B_IGNORE;
    EXPECT_EQ(process({1002, 0}), 0);
    EXPECT_EQ(g_log, (std::vector<Event>{{1, B_SELECTERR}}));
}

// Unlike moves and clicks, Enter does not look at B_IGNORE; it goes to whatever button pCurrent
// names.
TEST_F(ButtonTest, EnterReachesTheCurrentButtonWhateverItsState) {
    make({{I, I, I, I, I, I}, {I, I, I, I, I, I}});
    btn[1].state = B_IGNORE;
    grp.pCurrent = &btn[1];
    init();
    EXPECT_EQ(process({KEY_ENTER, 0}), 0);
    EXPECT_EQ(g_log, (std::vector<Event>{{1, B_CR}}));
}

} // namespace
