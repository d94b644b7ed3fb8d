// Valid-key set, touch records and the waits that turn keys and clicks into
// one valid key code.
#include <vector>

#include "input_support.h"

using namespace inputsup;

namespace {

// Each test gets a fresh machine with the valid-key set and the touch list empty. These tests call
// the set and the list directly and do not wait for input.
class ValidKeyTest : public ::testing::Test {
  protected:
    void SetUp() override { boot_scripted(); }
};

TEST_F(ValidKeyTest, AddAndSubFoldLetterCaseAndRangesOfCodes) {
    valid_add('q');
    valid_add(173);
    EXPECT_EQ(key_is_valid('q'), 1);
    EXPECT_EQ(key_is_valid('Q'), 1);
    EXPECT_EQ(key_is_valid(173), 1);
    // Taking away either case of a letter takes away both.
    valid_sub('Q');
    EXPECT_EQ(key_is_valid('q'), 0);
    valid_add_range('x', 'z');
    EXPECT_EQ(key_is_valid('Y'), 1);
    valid_add_range('z', 'x'); // reversed: nothing
    EXPECT_EQ(key_is_valid('w'), 0);
    // The low byte of 1FFh is 255 and that of 1001 is 233, so both numbers land in the set as
    // those codes.
    const int list[] = {'a', 0x1FF, 1001};
    valid_list(list, 3); // clears, then the low bytes without folding
    EXPECT_EQ(key_is_valid('a'), 1);
    EXPECT_EQ(key_is_valid('A'), 0);
    EXPECT_EQ(key_is_valid(255), 1);
    EXPECT_EQ(key_is_valid(1001 & 0xFF), 1);
    EXPECT_EQ(key_is_valid('Y'), 0);
    // The saved set holds 'a', 255 and 233. Restoring replaces the current set instead of adding
    // to it, which is why 13 is no longer valid afterwards.
    valid_save();
    valid_clear();
    valid_add_arrows_and_cr();
    for (int k : {170, 171, 172, 173, 13}) EXPECT_EQ(key_is_valid(k), 1) << k;
    valid_restore();
    EXPECT_EQ(key_is_valid(13), 0);
    EXPECT_EQ(key_is_valid('a'), 1);
}

TEST_F(ValidKeyTest, CodesOutsideOneToTwoFiftyFiveAreNeverValid) {
    valid_all();
    // Codes are checked against the range before the set is looked up. Otherwise 1001 would pass
    // as its low byte 233, which valid_all has made valid.
    for (int k : {0, -5, 256, 300, 1001}) EXPECT_EQ(key_is_valid(k), 0) << k;
    EXPECT_EQ(key_is_valid(1), 1);
    EXPECT_EQ(key_is_valid(255), 1);
}

TEST_F(ValidKeyTest, HitTestsTakeTheEarlierRecordAndSkipRemovedOnes) {
    APPEND_TP(1001, 10, 10, 100, 50);
    APPEND_TP(1002, 50, 20, 200, 80); // overlaps the first
    APPEND_TP(1003, 300, 300, 310, 310);
    const struct {
        int x, y, key, index;
    } hits[] = {
        {60, 30, 1001, 0},  {10, 10, 1001, 0}, {100, 50, 1001, 0},  {101, 50, 1002, 1},
        {200, 80, 1002, 1}, {201, 80, 0, -1},  {305, 305, 1003, 2}, {9, 10, 0, -1},
    };
    for (const auto& h : hits) {
        EXPECT_EQ(tp_is_valid(h.x, h.y), h.key) << h.x << "," << h.y;
        EXPECT_EQ(check_tp(h.x, h.y), h.key);
        EXPECT_EQ(get_xy_index(h.x, h.y), h.index);
    }
    // Removing negates the key code and the left edge but keeps the record in its slot, so the
    // indexes of the others do not move and restore_tp can bring it back.
    remove_tp(1001);
    EXPECT_EQ(tp_is_valid(60, 30), 1002); // the later record answers now
    EXPECT_EQ(tp_is_valid(20, 15), 0);
    // Two questions are kept apart: valid means the record answers clicks now, alive means it is
    // still in the list, removed or not.
    EXPECT_EQ(tp_key_is_valid(1001), 0);
    EXPECT_EQ(tp_key_is_alive(1001), 1);
    EXPECT_EQ(get_tp_value(0), -1001); // negated where it is read
    EXPECT_EQ(tp_xys[0].ulx, -10);
    EXPECT_EQ(get_tp_index(1001), 0);
    // The index lookup ignores the sign on both sides, so -1003 finds the active 1003 and 1001
    // finds the removed -1001.
    EXPECT_EQ(get_tp_index(-1003), 2);
    restore_tp(1001);
    EXPECT_EQ(tp_is_valid(60, 30), 1001);
    EXPECT_EQ(tp_key_is_valid(1001), 1);
}

TEST_F(ValidKeyTest, ARemovedRecordWithLeftEdgeOneDoesNotEndTheList) {
    APPEND_TP(1001, 0, 0, 9, 9);
    APPEND_TP(1002, 1, 20, 30, 40);
    // The left edge 1 becomes -1 when the record is removed, the same value that marks the end of
    // the list. Searching and appending must therefore go by tp_count; stopping at -1 would lose
    // record 1003.
    APPEND_TP(1003, 50, 50, 60, 60);
    remove_tp(1002);
    EXPECT_EQ(tp_xys[1].ulx, -1);
    EXPECT_EQ(tp_is_valid(55, 55), 1003); // records after it still answer
    EXPECT_EQ(tp_is_valid(5, 25), 0);
    EXPECT_EQ(tp_count, 3);
    EXPECT_EQ(APPEND_TP(1004, 70, 70, 80, 80), 0);
    EXPECT_EQ(get_tp_index(1004), 3); // appended after, not over the removed one
    restore_tp(1002);
    EXPECT_EQ(tp_is_valid(1, 25), 1002);
}

TEST_F(ValidKeyTest, ReplaceDestroyAndValidIndex) {
    APPEND_TP(1001, 0, 0, 9, 9);
    APPEND_TP(1002, 20, 0, 29, 9);
    APPEND_TP(1003, 40, 0, 49, 9);
    remove_tp(1002);
    destroy_tp(1002); // only an exact (active) key code is destroyed
    EXPECT_EQ(tp_count, 3);
    // This index counts active records only: with 1002 removed, 1003 is number 1, though its slot
    // is 2. Once REPLACE_TP has made 1002 active again, it is number 2.
    EXPECT_EQ(get_xy_valid_index(45, 5), 1); // the removed record does not count
    REPLACE_TP(1002, 100, 100, 110, 110);    // made active with new corners
    EXPECT_EQ(tp_is_valid(105, 105), 1002);
    EXPECT_EQ(get_xy_valid_index(45, 5), 2);
    destroy_tp(1001);
    EXPECT_EQ(tp_count, 2);
    EXPECT_EQ(tp_is_valid(5, 5), 0);
    EXPECT_EQ(get_tp_index(1003), 1);
    // The records after a destroyed one move down a slot. With two left, the end mark belongs in
    // slot 2.
    EXPECT_EQ(tp_xys[2].ulx, -1); // the end mark moved forward too
    EXPECT_EQ(get_xy_valid_index(5, 5), -1);
    REPLACE_TP(4444, 0, 0, 1, 1); // none: nothing
    EXPECT_EQ(tp_count, 2);
}

TEST_F(ValidKeyTest, DestroyMatchesTheExactKeyCodeAlsoOfARemovedRecord) {
    APPEND_TP(1001, 0, 0, 9, 9);
    APPEND_TP(1002, 20, 0, 29, 9);
    APPEND_TP(1003, 40, 0, 49, 9);
    remove_tp(1002);
    // Unlike get_tp_index, destroy_tp compares the sign as well, so a removed record has to be
    // named by its negative code.
    destroy_tp(-1002); // the removed record's code as it stands
    EXPECT_EQ(tp_count, 2);
    EXPECT_EQ(tp_key_is_alive(1002), 0);
    EXPECT_EQ(get_tp_index(1003), 1);
    EXPECT_EQ(tp_is_valid(45, 5), 1003);
}

TEST_F(ValidKeyTest, AppendingPastTheLastSlotIsRefused) {
    // Each rectangle is a single point, and kTpLive of them fill the list. The slot after them is
    // kept for the end mark, so one more append must be refused without overwriting it.
    for (int i = 0; i < kTpLive; ++i) ASSERT_EQ(APPEND_TP(1001 + i, i, 0, i, 0), 0) << i;
    EXPECT_EQ(APPEND_TP(5000, 0, 0, 5, 5), -1);
    EXPECT_EQ(tp_count, kTpLive);
    EXPECT_EQ(tp_xys[kTpLive].ulx, -1);
    EXPECT_EQ(tp_key_is_valid(5000), 0);
    delete_tp_list();
    EXPECT_EQ(tp_count, 0);
    EXPECT_EQ(tp_is_valid(0, 0), 0);
}

TEST_F(ValidKeyTest, RectanglesFromRecordedPositionsStopAtTheFiftieth) {
    // Entry i holds the point (10 * i, i), so each corner shows which entry it came from.
    for (int i = 0; i < kTpPositions; ++i) fnt_pos_table[static_cast<size_t>(i)] = {i * 10, i};
    const int keys[] = {193, 194, 195};
    // Each rectangle uses two entries in a row, upper left then lower right. From entry 4 the
    // first runs from (40, 4) to (50, 5), and the second starts at entry 6 with x = 60.
    EXPECT_EQ(set_tp_on_rects(2, keys, 4), 0);
    EXPECT_EQ(tp_count, 2);
    EXPECT_EQ(tp_xys[0].ulx, 40);
    EXPECT_EQ(tp_xys[0].uly, 4);
    EXPECT_EQ(tp_xys[0].lrx, 50);
    EXPECT_EQ(tp_xys[0].lry, 5);
    EXPECT_EQ(tp_xys[1].key, 194);
    EXPECT_EQ(tp_xys[1].ulx, 60);
    delete_tp_list();
    // Entries 46..49 give two rectangles; the third would read past the table.
    EXPECT_EQ(set_tp_on_rects(3, keys, 46), -1);
    // The call returns -1 for the third rectangle, but the two made before it stay in the list.
    EXPECT_EQ(tp_count, 2);
    EXPECT_EQ(tp_xys[1].lry, 49);
}

// ---- Waits ----

struct WaitCase {
    const char* script;
    std::vector<int> accept;
    int result;
    int beeps;
};

// Each case gives the code returned and the number of beeps. A key outside the set or a click
// outside the rectangles gives 0 with one beep.
TEST(ValidKeyWait, KeysAndClicksArriveAsOneKeyCode) {
    const WaitCase cases[] = {
        {"key q\n", {'q'}, 'q', 0},               // returned as typed
        {"key shift+q\n", {'q'}, 'Q', 0},         //
        {"key x\n", {'q'}, 0, 1},                 // not accepted: beep, 0
        {"altpad 255\n", {}, 255, 0},             // low byte 255: no check
        {"altpad 65\n", {'a'}, 65, 0},            // Alt+keypad 256+n gives n
        {"key alt+o\n", {207}, 207, 0},           //
        {"click 60 30\n", {}, 1001, 0},           // earlier of two overlapping
        {"click 150 70\n", {}, 1002, 0},          //
        {"click 400 400\n", {}, 0, 1},            // outside every rectangle
        {"move 60 30\nkey enter\n", {13}, 13, 0}, // a key is no click
    };
    for (const WaitCase& c : cases) {
        SCOPED_TRACE(c.script);
        // Booting clears the valid keys and the touch records, so both must be set up after it.
        boot_scripted(c.script);
        graphics_with_mouse();
        // valid_add takes both cases of a letter, so accepting 'q' lets Q through as well, and
        // accepting 'a' lets code 65 through.
        for (int k : c.accept) valid_add(static_cast<unsigned char>(k));
        APPEND_TP(1001, 10, 10, 100, 50);
        APPEND_TP(1002, 50, 20, 200, 80);
        EXPECT_EQ(valid_key(), c.result);
        EXPECT_EQ(beeps(), c.beeps);
    }
}

TEST(ValidKeyWait, ATypedKeyOfCodeZeroBeepsAndIsNoClickAtThePointer) {
    boot_scripted("move 60 30\nwait 100\nkey enter\n");
    graphics_with_mouse();
    APPEND_TP(1001, 10, 10, 100, 50);
    valid_add(13);
    // This wait serves to run the script, which moves the pointer into the rectangle before it
    // types Enter.
    EXPECT_EQ(valid_key(), 13); // the pointer now rests inside the rectangle
    // The next key is pushed before the wait begins and would be thrown away if valid_dump were
    // still 1.
    valid_dump = 0;
    push_keys({0x4500}); // an extended key the scan-code table does not map
    // A click also arrives without a key code, so a typed key of code 0 could be taken for one.
    // The result must be 0, not the 1001 under the pointer.
    EXPECT_EQ(valid_key(), 0);
    EXPECT_EQ(beeps(), 1);
}

TEST(ValidKeyWait, TypeAheadIsDiscardedOnlyWhileValidDumpIsOne) {
    boot_scripted("key b\n");
    valid_add('a');
    valid_add('b');
    push_keys({key_word("a")});
    // The reset in boot_scripted sets valid_dump to 1, so the 'a' pushed before the wait is
    // dropped and the scripted 'b' is the first key seen.
    EXPECT_EQ(valid_key(), 'b');
    boot_scripted();
    valid_add('a');
    valid_dump = 0;
    push_keys({key_word("a")});
    EXPECT_EQ(valid_key(), 'a');
}

TEST(ValidKeyWait, GetValidWaitsPastInvalidInput) {
    boot_scripted("key x\nclick 600 400\nkey y\n");
    graphics_with_mouse();
    valid_add('y');
    EXPECT_EQ(get_valid(), 'y');
    // One beep is for the key x and one for the click outside; there are no rectangles here, so no
    // click can hit.
    EXPECT_EQ(beeps(), 2);
}

struct TimedCase {
    LibVariant variant;
    const char* script;
    int result;
};

TEST(ValidKeyWait, TimedWaitsGiveTimeOutAfterTheirTicksAndTakeClicksOnlyInPictureBuild) {
    const TimedCase cases[] = {
        {LibVariant::pricing, "", 255},
        {LibVariant::picture, "", 255},
        {LibVariant::pricing, "click 20 20\n", 255}, // clicks ignored meanwhile
        {LibVariant::picture, "click 20 20\n", 193},
    };
    for (const TimedCase& c : cases) {
        SCOPED_TRACE(std::string(variant_name(c.variant)) + " " + c.script);
        // A script given here replaces the default one, so the long idle time and the closing F12
        // are added by hand. A wait that failed to time out would then end on F12.
        boot_scripted(std::string(c.script) + "wait 600000\nkey f12\n", c.variant);
        graphics_with_mouse();
        APPEND_TP(193, 10, 10, 30, 30);
        // The timeout is in seconds. At 18.2 clock ticks a second, 5 seconds are 91 ticks, with
        // one more allowed below.
        valid_timeout = 5;
        const int32_t t0 = pc::clock();
        EXPECT_EQ(valid_key(), c.result);
        // Only the cases that run out are measured; the click in the picture build ends the wait
        // early.
        if (c.result == 255) {
            EXPECT_GE(pc::clock() - t0, 91);
            EXPECT_LE(pc::clock() - t0, 92);
        }
    }
}

// help_screen takes no arguments, so the test sets its answer and counts its calls through these
// two globals, which are set again for each case.
int g_help_calls = 0;
int g_help_result = 0;
int help_screen() {
    ++g_help_calls;
    return g_help_result;
}

struct HelpCase {
    LibVariant variant;
    int help_result;
    int result;
    int help_calls;
};

TEST(ValidKeyWait, F1CallsTheHelpScreenInThePictureBuildOnly) {
    const HelpCase cases[] = {
        {LibVariant::picture, 0, 'y', 1},   // 0 keeps the wait going
        {LibVariant::picture, 'h', 'h', 1}, // its result replaces F1
        {LibVariant::pricing, 'h', 'y', 0}, // F1 not accepted: beep, go on
    };
    for (const HelpCase& c : cases) {
        SCOPED_TRACE(variant_name(c.variant));
        boot_scripted("key f1\nkey y\n", c.variant);
        valid_add('y');
        // This comes after boot_scripted, whose reset clears the help function.
        valid_help_func = help_screen;
        g_help_calls = 0;
        g_help_result = c.help_result;
        // get_valid keeps waiting after a rejected F1 or a help result of 0, so the scripted 'y'
        // ends both cases; a help result of 'h' is returned though 'h' was not added.
        EXPECT_EQ(get_valid(), c.result);
        EXPECT_EQ(g_help_calls, c.help_calls);
    }
}

// The start value lies outside the counts expected below, so it cannot pass for a reading taken
// during a wait.
int g_hide_count_at_key = -100;
// Runs in the middle of the wait, when the key has arrived but valid_key has not returned, and so
// sees the pointer as the user would. It returns the key unchanged so that the wait ends as usual.
int note_pointer(int k) {
    g_hide_count_at_key = pc::machine().mouse.hide_count;
    return k;
}

TEST(ValidKeyWait, PointerIsShownForTheWaitByTheCountersOfEachBuild) {
    const struct {
        LibVariant variant;
        bool show_first;
        int hide_count_during;
    } cases[] = {
        {LibVariant::pricing, false, 1}, // the clamped counter reads 0: left alone
        {LibVariant::picture, false, 0}, // a hidden pointer is shown for the wait
        {LibVariant::picture, true, 0},  // a shown one is left alone
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(variant_name(c.variant));
        boot_scripted("key a\n", c.variant);
        graphics_with_mouse();
        if (c.show_first) pd_show();
        // Taken after the optional pd_show, so the comparison below covers only what the wait
        // itself does to the counter.
        const int counter = Mouse_Counter;
        valid_add('a');
        get_key_extend = note_pointer;
        EXPECT_EQ(valid_key(), 'a');
        EXPECT_EQ(g_hide_count_at_key, c.hide_count_during);
        EXPECT_EQ(Mouse_Counter, counter); // as before the wait
        // The reset in boot_scripted does not touch this hook, so it would otherwise stay
        // installed for later tests.
        get_key_extend = nullptr;
    }
}

TEST(ValidKeyWait, MiniWaitTakesOnlyListedCodesAndItsDefault) {
    boot_scripted("key x\nkey enter\n");
    // The wait lasts 36 ticks, about two seconds, and gives 27 if it runs out. With a third
    // argument of 0 the accepted codes follow as arguments up to a 0; with 1 a pointer to such a
    // list follows.
    EXPECT_EQ(mini_wait_valid(36, 27, 0, 13, 27, 0), 13);
    EXPECT_EQ(beeps(), 1);
    boot_scripted();
    const int32_t t0 = pc::clock();
    // 27 is also in the list, but no key is typed within the 36 ticks, so here it is the default
    // that comes back.
    EXPECT_EQ(mini_wait_valid(36, 27, 0, 13, 27, 0), 27);
    EXPECT_GE(pc::clock() - t0, 36);
    boot_scripted("key b\n");
    const int list[] = {'b', 'c', 0};
    EXPECT_EQ(mini_wait_valid(36, 27, 1, list), 'b');
}

TEST(ValidKeyWait, MiniWaitTakesAListOfAnyLength) {
    boot_scripted("key z\n");
    // Codes that the typed key does not match come first, so a search that gave up early would
    // beep and miss 'z'.
    std::vector<int> list;
    for (int k = 1001; k < 1100; ++k) list.push_back(k);
    list.push_back('z'); // past the first hundred codes
    list.push_back(0);
    EXPECT_EQ(mini_wait_valid(36, 27, 1, list.data()), 'z');
    EXPECT_EQ(beeps(), 0);
}

TEST(ValidKeyWait, ValidCheckReadsOneWaitingKeyUpperCased) {
    boot_scripted();
    valid_add('a');
    // Unlike valid_key this does not wait: with no key in the buffer it returns 0 at once.
    EXPECT_EQ(valid_check(), 0);
    push_keys({key_word("a")});
    EXPECT_EQ(valid_check(), 'A');
    push_keys({key_word("z")});
    // A key that is not valid also gives 0, so the result alone does not tell it from an empty
    // buffer.
    EXPECT_EQ(valid_check(), 0);
    EXPECT_EQ(chk_key(), 0); // consumed either way
}

} // namespace
