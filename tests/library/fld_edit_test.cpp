// The field line editor, moves between fields, field sets with their enter and
// exit callbacks, and the drawing and mouse selection of fields. Text mode
// makes the drawn cells exact; one test clicks fields in 640x480.
#include <deque>
#include <string>
#include <vector>

#include "cursor.h"
#include "fld_draw.h"
#include "input_support.h"

using namespace inputsup;

namespace {

// Drives the field editor with scripted keys, pushed keys and clicks, then compares the end key,
// the text, the stored variables, the screen cells and the beeps with tables of cases. The tests
// build a field array here and close it with end_mark; edit_line then works on a text buffer,
// edit_field on a variable with its callbacks, and do_field_set on moves across a whole set. The
// editor is steered by globals such as insert_on, Mouse_new_field and WANT_CHECK_VALID_TPS, so a
// test boots first and only then sets globals and queues keys.
field make(fld_type type, int len, int col, int row, void* address, int print = 1) {
    field f{};
    f.len = len;
    f.col = col;
    f.row = row;
    f.print = print;
    f.normal_attr = 0x17;
    f.highlight_attr = 0x71;
    f.type = type;
    f.float_precision = 2;
    f.address = address;
    f.rt_arrow_dest = f.left_arrow_dest = f.up_arrow_dest = f.down_arrow_dest = FLD_AUTO;
    f.tab_dest = f.backtab_dest = f.cr_dest = FLD_AUTO;
    return f;
}

// The functions under test take a field array without a count, so each array here ends with this
// entry, whose length of -1 marks the end.
field end_mark() {
    field f{};
    f.len = -1;
    return f;
}

// A script that types the keys one after another (the keyboard buffer holds
// only 15 words).
std::string typed(const std::vector<const char*>& names) {
    // The names 5 and enter become two script lines, "key 5" and "key enter".
    std::string s;
    for (const char* n : names) s += std::string("key ") + n + "\n";
    return s;
}

// Gives the keyboard words for push. A test must stay within the 15 words of the buffer; the
// longest one here queues 11, in two pushes.
std::vector<uint16_t> words(const std::vector<const char*>& names) {
    std::vector<uint16_t> w;
    for (const char* n : names) w.push_back(key_word(n));
    return w;
}

// Queues the words in order on the current machine, so the tests call it after the boot of the
// case. A second push adds to the first.
void push(const std::vector<uint16_t>& w) {
    for (uint16_t k : w) pc::kbd_push(pc::machine(), k);
}

// One run of edit_line: start is put in the buffer beforehand, text is the exact content expected
// afterwards, and beeps is the exact number of refusals heard.
struct LineCase {
    const char* name;
    fld_type type;
    int len;
    // Copied into the field by make; the string cases use 1 and the number cases 0.
    int print;
    const char* start;
    std::vector<const char*> keys; // ended by the key that ends the field
    const char* text;
    int beeps;
};

// Boots before each test body, so a test with a single case can push keys at once. Loops that run
// the editor boot again for each case, so that keys left unread by one case do not reach the next.
class FieldEditTest : public ::testing::Test {
  protected:
    void SetUp() override { boot_scripted(); }
};

// A float field of width 7 with 2 decimals has room for 7 - 2 - 1 = 4 integer digits. Typing
// 123456 therefore turns the 5 into the point, with one beep, and gives 1234.6. The double field
// of width 30 has room for 27, so the 28th 9 becomes the point and the 5 follows it.
TEST_F(FieldEditTest, LineEditorKeysInsertModeAndWordMoves) {
    const LineCase cases[] = {
        {"typing at the start of a number replaces it",
         FE_WORD,
         6,
         0,
         "1,234",
         {"5", "enter"},
         "5",
         0},
        {"the fifth integer digit of a 7/2 field becomes a point",
         FE_FLOAT,
         7,
         0,
         "",
         {"1", "2", "3", "4", "5", "6", "enter"},
         "1234.6",
         1},
        {"a second decimal point is refused",
         FE_FLOAT,
         7,
         0,
         "",
         {"1", ".", "5", ".", "enter"},
         "1.5",
         1},
        {"a digit over the limit before the point is refused",
         FE_FLOAT,
         7,
         0,
         "1234.5",
         {"end", "left", "left", "9", "enter"},
         "1234.5",
         1},
        {"letters are not typed into numbers",
         FE_LONG,
         6,
         0,
         "",
         {"1", "a", "2", "enter"},
         "12",
         1},
        {"commas are typed into numbers", FE_LONG, 6, 0, "", {"1", ",", "2", "enter"}, "1,2", 0},
        {"backspace on the last position of a full field",
         FE_STR,
         4,
         1,
         "abcd",
         {"end", "backspace", "x", "enter"},
         "abcx",
         0},
        {"backspace elsewhere deletes left",
         FE_STR,
         8,
         1,
         "abcd",
         {"end", "backspace", "enter"},
         "abc",
         0},
        {"insert into a full field loses the last character",
         FE_STR,
         4,
         1,
         "abcd",
         {"X", "enter"},
         "Xabc",
         0},
        {"typing on the last position of a full field beeps and replaces",
         FE_STR,
         4,
         1,
         "abcd",
         {"end", "Z", "enter"},
         "abcZ",
         1},
        {"ctrl-right at the end of the text stops on its last character",
         FE_STR,
         8,
         1,
         "ab cd",
         {"ctrl+right", "ctrl+right", "X", "enter"},
         "ab cXd",
         0},
        {"ctrl-left to the start of the word",
         FE_STR,
         8,
         1,
         "ab cd",
         {"end", "ctrl+left", "X", "enter"},
         "ab Xcd",
         0},
        {"ctrl-left twice reaches position 0",
         FE_STR,
         8,
         1,
         "ab cd",
         {"end", "ctrl+left", "ctrl+left", "ctrl+left", "X", "enter"},
         "Xab cd",
         0},
        {"del under the cursor", FE_STR, 8, 1, "abc", {"del", "enter"}, "bc", 0},
        {"ctrl-home deletes before the cursor",
         FE_STR,
         8,
         1,
         "abcdef",
         {"right", "right", "right", "ctrl+home", "enter"},
         "def",
         0},
        {"ctrl-end deletes from the cursor",
         FE_STR,
         8,
         1,
         "abcdef",
         {"right", "right", "ctrl+end", "enter"},
         "ab",
         0},
        {"ctrl-d clears", FE_STR, 8, 1, "abcdef", {"ctrl+d", "x", "enter"}, "x", 0},
        {"overwrite mode", FE_STR, 8, 1, "abc", {"ins", "X", "Y", "ins", "enter"}, "XYc", 0},
        {"right past the end appends a blank",
         FE_STR,
         8,
         1,
         "ab",
         {"end", "right", "c", "enter"},
         "ab c",
         0},
        {"trailing blanks are removed",
         FE_STR,
         8,
         1,
         "ab",
         {"end", "right", "right", "enter"},
         "ab",
         0},
        {"left at position 0 does nothing", FE_STR, 8, 1, "ab", {"left", "X", "enter"}, "Xab", 0},
        {"the digit limit of a wide field",
         FE_DOUBLE,
         30,
         0,
         "",
         {"9", "9", "9", "9", "9", "9", "9", "9", "9", "9", "9", "9", "9", "9", "9",
          "9", "9", "9", "9", "9", "9", "9", "9", "9", "9", "9", "9", "9", "5", "enter"},
         "999999999999999999999999999.5",
         1},
    };
    for (const LineCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The keys go through the script because the widest case types 30 of them, twice what the
        // keyboard buffer holds.
        boot_scripted(typed(c.keys));
        int16_t wv = 0;
        float fv = 0;
        int32_t lv = 0;
        char sv[40] = {};
        double dv = 0;
        // The field needs an address that fits its type, but edit_line is checked through buf
        // alone: the start text goes in there and the result is read from there.
        void* addr = c.type == FE_WORD     ? static_cast<void*>(&wv)
                     : c.type == FE_DOUBLE ? static_cast<void*>(&dv)
                     : c.type == FE_FLOAT  ? static_cast<void*>(&fv)
                     : c.type == FE_LONG   ? static_cast<void*>(&lv)
                                           : static_cast<void*>(sv);
        field set[] = {make(c.type, c.len, 10, 5, addr, c.print), end_mark()};
        // Number fields with automatic arrows would move to another field, and the case that steps
        // left inside 1234.5 would end early. Staying within the field makes the arrows move the
        // cursor for every type.
        set[0].left_arrow_dest = set[0].rt_arrow_dest = FLD_WITHIN;
        // One byte more than the field is wide, for the terminator: abcZ fills all four positions
        // of its field.
        std::vector<char> buf(static_cast<size_t>(c.len) + 1, '\0');
        std::snprintf(buf.data(), buf.size(), "%s", c.start);
        EXPECT_EQ(edit_line(set, 0, buf.data()), KEY_ENTER);
        EXPECT_STREQ(buf.data(), c.text);
        EXPECT_EQ(beeps(), c.beeps);
        // The cells show the edited text in the editing colours.
        std::string shown = c.text;
        // The editor paints the full width, so the expected text is filled up with blanks: "bc" in
        // a field of 8 is followed by six.
        shown.resize(static_cast<size_t>(c.len), ' ');
        EXPECT_EQ(screen_row(5).substr(10, static_cast<size_t>(c.len)), shown);
        for (int i = 0; i < c.len; ++i) EXPECT_EQ(screen_attr(5, 10 + i), 0x71) << i;
        // Insert mode is a global that the Ins key toggles; putting it back keeps one case from
        // changing how the next one types.
        insert_on = 1;
    }
}

// One key list run in one library variant on the text abc. It names its end key because a case may
// end on Enter or on Esc.
struct VariantCase {
    const char* name;
    LibVariant variant;
    std::vector<const char*> keys;
    int valid_esc;
    const char* text;
    int end_key;
    int beeps;
};

// Starting at position 0 of abc, Space and X give aXbc where Space moves the cursor, and a blank,
// X and abc where it is typed. The Esc cases type x first, so that keeping the edit (xabc) and
// restoring the entry text (abc) give different results.
TEST_F(FieldEditTest, SpaceF1AndEscDifferBetweenTheBuilds) {
    const VariantCase cases[] = {
        {"space moves right in a string",
         LibVariant::pricing,
         {"space", "X", "enter"},
         0,
         "aXbc",
         KEY_ENTER,
         0},
        {"space is a character",
         LibVariant::picture,
         {"space", "X", "enter"},
         0,
         " Xabc",
         KEY_ENTER,
         0},
        {"F1 is swallowed", LibVariant::pricing, {"f1", "enter"}, 0, "abc", KEY_ENTER, 0},
        {"F1 is typed as its byte",
         LibVariant::picture,
         {"f1", "enter"},
         0,
         "\x80"
         "abc",
         KEY_ENTER,
         0},
        {"typed Esc is ignored unless valid",
         LibVariant::pricing,
         {"x", "esc", "enter"},
         0,
         "xabc",
         KEY_ENTER,
         0},
        {"typed Esc ends when valid", LibVariant::pricing, {"x", "esc"}, 1, "xabc", KEY_ESC, 0},
        {"typed Esc puts the entry text back",
         LibVariant::picture,
         {"x", "esc"},
         0,
         "abc",
         KEY_ESC,
         0},
    };
    for (const VariantCase& c : cases) {
        SCOPED_TRACE(std::string(variant_name(c.variant)) + ": " + c.name);
        boot_scripted("", c.variant);
        // Without this the pricing variant ignores Esc and waits for the next key; with it Esc
        // ends the field and the edited text stays.
        if (c.valid_esc) valid_add(KEY_ESC);
        char sv[20] = {};
        field set[] = {make(FE_STR, 8, 0, 0, sv), end_mark()};
        char buf[9] = "abc";
        push(words(c.keys));
        EXPECT_EQ(edit_line(set, 0, buf), c.end_key);
        EXPECT_STREQ(buf, c.text);
        EXPECT_EQ(beeps(), c.beeps);
    }
}

// Codes still to be handed to the editor by scripted_code; a case fills it before the edit.
std::deque<int> g_codes;
// Takes the place of the keyboard, so that codes which are no keys, such as 1001 or -1002, can
// reach the editor. An empty queue gives Enter, which ends the edit when the code before it was
// ignored.
int scripted_code() {
    if (g_codes.empty()) return KEY_ENTER;
    const int k = g_codes.front();
    g_codes.pop_front();
    return k;
}

// Each case delivers one code and then Enter. An end key of KEY_ENTER therefore means that the
// code was passed over, any other that the code itself ended the field.
TEST_F(FieldEditTest, TouchPointCodesAndValidKeysEndTheField) {
    const struct {
        const char* name;
        int check_tps;
        int code;
        int end_key;
    } cases[] = {
        {"an active touch point", 1, 1001, 1001},
        {"a touch point, not checked", 0, 1001, KEY_ENTER},
        {"a removed touch point", 1, -1002, KEY_ENTER},
        {"a valid key", 1, 'q', 'q'},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        boot_scripted();
        APPEND_TP(1001, 0, 0, 5, 5);
        APPEND_TP(1002, 10, 0, 15, 5);
        // The point is added and taken out again, so its number is known but no longer active; the
        // negated code -1002 must not end the field.
        remove_tp(1002);
        valid_add('q');
        WANT_CHECK_VALID_TPS = c.check_tps;
        // From here edit_line gets its codes from g_codes instead of from pushed or scripted keys.
        Override_Get_Key = scripted_code;
        g_codes = {c.code};
        int16_t wv = 0;
        field set[] = {make(FE_WORD, 5, 0, 0, &wv, 0), end_mark()};
        char buf[6] = "";
        EXPECT_EQ(edit_line(set, 0, buf), c.end_key);
    }
}

TEST_F(FieldEditTest, F1IsTypedWhenItIsNotSwallowed) {
    // Turns off the swallowing of F1 by itself, without choosing another variant, so the key goes
    // into the text as byte 0x80.
    dogloss = 0;
    char sv[10] = {};
    field set[] = {make(FE_STR, 8, 0, 0, sv), end_mark()};
    char buf[9] = "abc";
    push(words({"f1", "enter"}));
    EXPECT_EQ(edit_line(set, 0, buf), KEY_ENTER);
    // The literal is split because a, b and c are hex digits: written in one piece they would
    // become part of the \x80 escape.
    EXPECT_STREQ(buf, "\x80"
                      "abc");
}

// A destination of 0 is a real one, field 0, so its key ends the edit and is returned to the
// caller. With 12 in the buffer, End puts the cursor at position 2; a refused Left leaves it there
// and x gives 12x, while a Left within the field moves it to 1 and gives 1x2.
TEST_F(FieldEditTest, DestinationsRefuseEndOrMoveWithinTheField) {
    const struct {
        const char* name;
        int left, up, tab;
        std::vector<const char*> keys;
        int end_key;
        const char* text;
    } cases[] = {
        {"up refused", 0, FLD_REFUSED, 0, {"up", "x", "tab"}, KEY_TAB, "x12"},
        {"left refused", FLD_REFUSED, 0, 0, {"end", "left", "x", "tab"}, KEY_TAB, "12x"},
        {"left within a number field",
         FLD_WITHIN,
         0,
         0,
         {"end", "left", "x", "tab"},
         KEY_TAB,
         "1x2"},
        {"left to a field ends", 0, 0, 0, {"left"}, KEY_LEFT, "12"},
        {"tab refused", 0, 0, FLD_REFUSED, {"tab", "up"}, KEY_UP, "12"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        boot_scripted();
        char sv[10] = {};
        field set[] = {make(FE_STR, 6, 0, 0, sv), end_mark()};
        set[0].left_arrow_dest = c.left;
        set[0].up_arrow_dest = c.up;
        set[0].tab_dest = c.tab;
        set[0].print = 1;
        char buf[7] = "12";
        push(words(c.keys));
        EXPECT_EQ(edit_line(set, 0, buf), c.end_key);
        EXPECT_STREQ(buf, c.text);
    }
}

// A 2x2 grid and one field on a row of its own:
//   0 (col 10, row 2)   1 (col 30, row 2)
//   2 (col 10, row 4)   3 (col 30, row 4)
//                       4 (col 50, row 6)
struct Grid {
    int16_t v[5] = {};
    field set[6];
    // Each field holds the address of its own element of v. A Grid must stay where it was built,
    // since the fields of a copy would still point into the first one.
    Grid() {
        const int cols[] = {10, 30, 10, 30, 50};
        const int rows[] = {2, 2, 4, 4, 6};
        for (int i = 0; i < 5; ++i) set[i] = make(FE_WORD, 5, cols[i], rows[i], &v[i], 0);
        set[5] = end_mark();
    }
};

// Arrows wrap within a row or column, so Right from 1 comes back to 0. Field 4 is alone in both
// and stays put. Tab follows the array and wraps from 4 to 0, but Enter on the last field leaves,
// as do Esc and keys that are no moves.
TEST_F(FieldEditTest, AutomaticDestinationsFollowRowsColumnsAndArrayOrder) {
    const struct {
        int from, key, to;
    } cases[] = {
        {0, KEY_RIGHT, 1},     {1, KEY_RIGHT, 0},
        {1, KEY_LEFT, 0},      {0, KEY_LEFT, 1},
        {0, KEY_DOWN, 2},      {2, KEY_DOWN, 0},
        {2, KEY_UP, 0},        {0, KEY_UP, 2},
        {4, KEY_UP, 4},        {4, KEY_RIGHT, 4},
        {0, KEY_TAB, 1},       {4, KEY_TAB, 0},
        {0, KEY_SHIFT_TAB, 4}, {3, KEY_SHIFT_TAB, 2},
        {3, KEY_ENTER, 4},     {4, KEY_ENTER, FLD_LEAVE},
        {2, 'x', FLD_LEAVE},   {2, KEY_ESC, FLD_LEAVE},
    };
    Grid g;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.from) + " key " + std::to_string(c.key));
        EXPECT_EQ(get_new_fieldnum(g.set, c.from, c.key), c.to);
    }
    // Automatic Left and Right stay inside plain and centred strings, where they move the cursor,
    // even though the other field is on the same row.
    char sv[8] = {};
    field strings[] = {make(FE_STR, 5, 0, 0, sv), make(FE_CENTER_STR, 5, 10, 0, sv), end_mark()};
    EXPECT_EQ(move_right(strings, 0), FLD_WITHIN);
    EXPECT_EQ(move_left(strings, 1), FLD_WITHIN);
    // A field number set by hand wins over the search, which would give 1.
    g.set[0].rt_arrow_dest = 3;
    EXPECT_EQ(move_right(g.set, 0), 3);
    // The click is looked at before the key: Esc alone would leave the set.
    Mouse_new_field = 2; // a click chose a field
    EXPECT_EQ(get_new_fieldnum(g.set, 0, KEY_ESC), 2);
}

TEST_F(FieldEditTest, FieldSetRunsUntilAKeyLeavesIt) {
    Grid g;
    g.v[0] = 11;
    // The first Tab goes from 0 to 1, where 7 is typed; the other four go to 2, 3, 4 and back to
    // 0. The first four Enters below then walk to field 4 and the fifth leaves, so n ends as 4.
    push(words({"tab", "7", "tab", "tab", "tab", "tab"}));
    int n = 0;
    // Tab from the last field leads to field 0 again; Enter on the last leaves.
    push(words({"enter", "enter", "enter", "enter", "enter"}));
    // The key that left the set is returned, and n, which gave the starting field, now holds the
    // last one.
    EXPECT_EQ(do_field_set(g.set, &n), KEY_ENTER);
    EXPECT_EQ(n, 4);
    // Field 0 was entered twice without an edit, so its value is untouched.
    EXPECT_EQ(g.v[0], 11);
    EXPECT_EQ(g.v[1], 7);
    // At rest each field shows its value in its normal colours.
    EXPECT_EQ(screen_row(2).substr(30, 5), "    7");
    EXPECT_EQ(screen_attr(2, 30), 0x17);
}

// Enter with an automatic destination goes to the next field even where Tab
// is refused (-1) or stays within the field (-3) there; Tab leaving (-2) or
// naming a field still decides.
TEST_F(FieldEditTest, AutomaticEnterGoesOnWhereTabGoesNowhere) {
    // Naming field 3 for Tab sends Enter from 1 to 3 instead of 2. On field 4 a refused Tab makes
    // Enter look for the next field; there is none, so it leaves.
    const struct {
        int tab_dest, from, to;
    } cases[] = {
        {FLD_REFUSED, 1, 2}, {FLD_WITHIN, 1, 2},          {FLD_LEAVE, 1, FLD_LEAVE},
        {3, 1, 3},           {FLD_REFUSED, 4, FLD_LEAVE},
    };
    for (const auto& c : cases) {
        Grid g;
        g.set[c.from].tab_dest = c.tab_dest;
        EXPECT_EQ(move_cr(g.set, c.from), c.to) << c.tab_dest;
    }
    Grid g;
    // Runs the same rule through the whole set: with Tab refused everywhere, five Enters still go
    // through fields 0 to 4 and out.
    for (int i = 0; i < 5; ++i) g.set[i].tab_dest = FLD_REFUSED;
    push(words({"enter", "enter", "enter", "enter", "enter"}));
    int n = 0;
    EXPECT_EQ(do_field_set(g.set, &n), KEY_ENTER);
    EXPECT_EQ(n, 4);
}

TEST_F(FieldEditTest, FieldSetFaults) {
    Grid g;
    // Staying within the field has a meaning for Left and Right only. As the target of Up it
    // reaches do_field_set as field number -3, which ends the program.
    g.set[1].up_arrow_dest = FLD_WITHIN;
    int n = 1;
    push(words({"up"}));
    EXPECT_EQ(exit_code_of([&] { do_field_set(g.set, &n); }), 255);
    EXPECT_NE(pc::machine().rec.console.find("fatal_error in do_field_set(), new_ndx == -3\n"),
              std::string::npos);
    boot_scripted();
    Grid h;
    // The grid has fields 0 to 4. A start at 9 is reported on the console and the set begins at
    // field 0 instead, which is why the Down destination of field 0 decides the end and n comes
    // back as 0.
    n = 9;
    push(words({"down", "enter"}));
    h.set[0].down_arrow_dest = FLD_LEAVE;
    EXPECT_EQ(do_field_set(h.set, &n), KEY_DOWN);
    EXPECT_NE(pc::machine().rec.console.find("Bad field number: 9 in do_field_set()\n"),
              std::string::npos);
    EXPECT_EQ(n, 0);
}

// ---- Enter and exit callbacks ----

struct Call {
    // The kind of call, a blank, and the text the callback was given. A 12 in a field of width 5
    // arrives as three blanks and 12, which makes four blanks after enter.
    std::string what;
    // An enter callback is told neither the new field nor the key, so both are recorded as 0 for
    // it.
    int field, new_field, key;
    // Lets EXPECT_EQ compare a whole list of calls, order included.
    bool operator==(const Call&) const = default;
};
// Filled by both spies in the order they are called. It outlives a test, so a test clears it
// before it counts.
std::vector<Call> g_calls;
int g_enter_result = 0;
// Answers for spy_exit, used up one per call.
std::deque<int> g_exit_results;

// Records the text as it stands before editing. The result is the same for every call until a test
// changes g_enter_result.
int spy_enter(char* buf, int n) {
    g_calls.push_back({std::string("enter ") + buf, n, 0, 0});
    return g_enter_result;
}
// Returning 0 refuses the move and 1 allows it. Once the prepared answers are used up every move
// is allowed, so an edit cannot be refused for ever.
int spy_exit(char* buf, int n, int nw, int key) {
    g_calls.push_back({std::string("exit ") + buf, n, nw, key});
    if (g_exit_results.empty()) return 1;
    const int r = g_exit_results.front();
    g_exit_results.pop_front();
    return r;
}

// With the answers 0 and 1, the 3 and its Tab are refused and the field is edited again; 4
// replaces the 3, the second Tab is allowed and 4 is stored. In the pricing variant an enter
// result of 99 is returned in place of a key and the value stays 12; the picture variant edits
// regardless.
TEST_F(FieldEditTest, EnterAndExitCallbacksGateEditingInEachBuild) {
    const struct {
        LibVariant variant;
        int enter_result;
        std::vector<int> exit_results;
        int result;
        std::vector<Call> calls;
        int16_t value;
    } cases[] = {
        {LibVariant::pricing,
         0,
         {},
         KEY_TAB,
         {{"enter    12", 0, 0, 0}, {"exit 3", 0, 1, KEY_TAB}},
         3},
        {LibVariant::pricing,
         0,
         {0, 1},
         KEY_TAB,
         {{"enter    12", 0, 0, 0}, {"exit 3", 0, 1, KEY_TAB}, {"exit 4", 0, 1, KEY_TAB}},
         4}, // edited again from position 0, which replaces the number
        {LibVariant::pricing, 99, {}, 99, {{"enter    12", 0, 0, 0}}, 12}, // editing skipped
        {LibVariant::picture,
         99,
         {},
         KEY_TAB,
         {{"enter    12", 0, 0, 0}, {"exit 3", 0, 1, KEY_TAB}},
         3}, // result ignored
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(variant_name(c.variant)) + " enter " +
                     std::to_string(c.enter_result));
        boot_scripted("", c.variant);
        g_calls.clear();
        g_enter_result = c.enter_result;
        g_exit_results.assign(c.exit_results.begin(), c.exit_results.end());
        Grid g;
        g.v[0] = 12;
        g.set[0].enter_func = spy_enter;
        g.set[0].exit_func = spy_exit;
        // Every case gets the same four keys. Those that end at the first Tab, or before any
        // editing, leave the rest unread.
        push(words({"3", "tab", "4", "tab"}));
        EXPECT_EQ(edit_field(g.set, 0), c.result);
        EXPECT_EQ(g_calls, c.calls);
        EXPECT_EQ(g.v[0], c.value);
    }
}

// The text of a field can hold less than its variable: 12345 does not fit in 3 cells, and 1.234 is
// shown with 2 decimals. Storing the text after a mere visit would change the value, so only a
// real edit may write it back.
TEST_F(FieldEditTest, VisitingAFieldLeavesItsValueAsItWas) {
    const struct {
        const char* name;
        fld_type type;
        int len;
        double value;
        std::vector<const char*> keys;
        double after;
    } cases[] = {
        {"a number too wide for its field", FE_WORD, 3, 12345, {"enter"}, 12345},
        {"more decimals than shown", FE_FLOAT, 8, 1.234, {"enter"}, 1.234},
        {"moving the cursor is no edit", FE_FLOAT, 8, 1.234, {"end", "home", "enter"}, 1.234},
        {"an edited number is stored", FE_WORD, 3, 12345, {"9", "enter"}, 9},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        boot_scripted();
        // Both variables are filled, but the field points at the one of its type and only that one
        // is checked.
        int16_t wv = static_cast<int16_t>(c.value);
        float fv = static_cast<float>(c.value);
        void* addr = c.type == FE_WORD ? static_cast<void*>(&wv) : static_cast<void*>(&fv);
        field set[] = {make(c.type, c.len, 0, 0, addr, 0), end_mark()};
        push(words(c.keys));
        EXPECT_EQ(edit_field(set, 0), KEY_ENTER);
        if (c.type == FE_WORD)
            EXPECT_EQ(wv, static_cast<int16_t>(c.after));
        else
            EXPECT_FLOAT_EQ(fv, static_cast<float>(c.after));
    }
}

// The leading blanks are taken off for editing, so End lands right after ab and c makes abc.
// Centring 3 characters in 6 cells leaves 3 blanks; two go before the text and none are stored
// after it.
TEST_F(FieldEditTest, CentredStringsAreEditedStrippedAndStoredCentred) {
    char sv[12] = "  ab";
    field set[] = {make(FE_CENTER_STR, 6, 0, 0, sv), end_mark()};
    push(words({"end", "c", "enter"}));
    EXPECT_EQ(edit_field(set, 0), KEY_ENTER);
    EXPECT_STREQ(sv, "  abc");
}

// ---- Drawing and mouse selection ----

TEST_F(FieldEditTest, FieldsDrawAsCellsInTheirColours) {
    Grid g;
    g.v[0] = 1234;
    g.v[4] = -5;
    // Reads each variable and formats it anew: 1234 fills its 5 cells with the comma, and -5 is
    // set to the right.
    redraw_block(g.set);
    EXPECT_EQ(screen_row(2).substr(10, 5), "1,234");
    EXPECT_EQ(screen_row(6).substr(50, 5), "   -5");
    for (int c = 10; c < 15; ++c) EXPECT_EQ(screen_attr(2, c), 0x17) << c;
    // Draws this one field again in its highlight colours.
    disp_high_field(&g.set[0]);
    EXPECT_EQ(screen_attr(2, 12), 0x71);
    // Text positions 1 to 4 land in columns 21 to 24 as b, c and two blanks. Column 20 belongs to
    // position 0, which is not drawn, so it keeps its colour 0x07.
    fld_draw(8, 20, "abc", 1, 4, 0, 0x4F, 0); // past the text: blanks
    EXPECT_EQ(screen_row(8).substr(20, 6), " bc   ");
    EXPECT_EQ(screen_attr(8, 21), 0x4F);
    EXPECT_EQ(screen_attr(8, 20), 0x07);
}

TEST_F(FieldEditTest, RedrawAndAskingTheExitFunctionSelectTheFirstFieldsFontInTextModeToo) {
    TestFont font;
    font.font.h_gap = 3;
    for (int asked = 0; asked < 2; ++asked) {
        SCOPED_TRACE(asked ? "mouse selection" : "redraw");
        // This and the gap of 3 are values that selecting the font must replace. Setting them anew
        // in each round keeps the second one from passing on what the first left behind.
        glob_fnt_ctrl.slow_typer = 1;
        font.font.h_gap = 3;
        Grid g;
        if (asked) {
            g_calls.clear();
            g_exit_results.clear(); // the exit function allows the move
            // The font is selected on the way to asking the exit function, so field 0 needs one
            // here.
            g.set[0].exit_func = spy_exit;
            // Column 33 of row 2 lies in field 1, so the click is a move away from field 0.
            Mouse.x = 33;
            Mouse.y = 2;
            char buf[6] = "12";
            EXPECT_EQ(mouse_in_fieldset(g.set, 0, buf), 1);
        } else {
            redraw_block(g.set);
        }
        EXPECT_EQ(glob_fnt_ctrl.slow_typer, 0);
        EXPECT_EQ(font.font.h_gap, 1);
    }
}

TEST_F(FieldEditTest, DrawingInThe256ColourModeEndsTheProgram) {
    vmode_tell(4);
    // The call ends the program, so it runs inside exit_code_of, which gives the exit code back
    // for the check.
    EXPECT_EQ(exit_code_of([] { fld_draw(0, 0, "x", 0, 0, 0, 1, 0); }), 255);
    EXPECT_NE(pc::machine().rec.console.find(
                  "Fatal error in function fld_draw() -- only works for CGA, EGA, VGA and text "
                  "mode\n"),
              std::string::npos);
}

TEST_F(FieldEditTest, CursorShapeFollowsInsertMode) {
    edit_set_cursor_type(1);
    EXPECT_EQ(get_cursor_type(), DEFAULT_CURSOR);
    edit_set_cursor_type(0);
    EXPECT_EQ(get_cursor_type(), HALF_CURSOR);
}

// Field 1 covers columns 30 to 34, so x 33 is its character 3, and x 35, one past the end, counts
// as the last character, 4. A miss sets both globals to -1, while a refusal by the exit function
// leaves them alone.
TEST_F(FieldEditTest, MouseSelectsOnlySelectableFieldsAndAsksTheExitFunction) {
    const struct {
        LibVariant variant;
        int x, y;
        unsigned options1;
        std::vector<int> exit_results;
        int result, new_field, new_char;
        size_t exit_calls;
    } cases[] = {
        {LibVariant::pricing, 33, 2, 0, {}, 1, 1, 3, 0},
        {LibVariant::pricing, 33, 2, FLD_NO_MOUSE, {}, 0, -1, -1, 0},
        {LibVariant::pricing, 35, 2, 0, {}, 1, 1, 4, 0}, // the box ends past the last character
        {LibVariant::pricing, 33, 3, 0, {}, 1, 1, 3, 0}, // the row below counts too
        {LibVariant::pricing, 0, 0, 0, {}, 0, -1, -1, 0},
        {LibVariant::pricing, 33, 2, 0, {0}, 0, 7, 7, 1}, // refused: left as it was
        {LibVariant::picture, 33, 2, 0, {0}, 1, 1, 3, 0}, // no exit function asked
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(variant_name(c.variant)) + " " + std::to_string(c.x));
        boot_scripted("", c.variant);
        g_calls.clear();
        g_exit_results.assign(c.exit_results.begin(), c.exit_results.end());
        Grid g;
        g.set[1].options = c.options1;
        // Set on field 0, the one being left. Only the cases with a prepared answer have an exit
        // function at all.
        if (!c.exit_results.empty()) g.set[0].exit_func = spy_exit;
        // 7 is neither a field of the grid, nor a character of a 5-wide field, nor the -1 of a
        // miss, so finding it later proves that nothing was written.
        Mouse_new_field = Mouse_new_char = 7;
        Mouse.x = c.x;
        Mouse.y = c.y;
        char buf[6] = "12";
        EXPECT_EQ(mouse_in_fieldset(g.set, 0, buf), c.result);
        EXPECT_EQ(Mouse_new_field, c.new_field);
        EXPECT_EQ(Mouse_new_char, c.new_char);
        EXPECT_EQ(g_calls.size(), c.exit_calls);
        if (c.exit_calls) {
            // The exit function sees the text being edited and the field that was clicked. The key
            // is 0, as no key was pressed.
            EXPECT_EQ(g_calls[0], (Call{"exit 12", 0, 1, 0}));
        }
    }
}

// A click on character 5 of ab adds three blanks and x goes in at position 5. A click inside the
// text does not move the start: x still follows abcd. In a full field the cursor stands on the
// last character, which x replaces with a beep.
TEST_F(FieldEditTest, CursorAtEndStartsAfterTheTextPaddedToTheClickedCharacter) {
    const struct {
        const char* name;
        int clicked_char;
        const char* start;
        const char* text;
        int beeps;
    } cases[] = {
        {"no click", -1, "ab", "abx", 0},
        {"a click past the text", 5, "ab", "ab   x", 0},
        {"a click inside the text", 1, "abcd", "abcdx", 0},
        {"a full field: on its last position", -1, "abcdefgh", "abcdefgx", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        boot_scripted("key x\nkey enter\n");
        WANT_CURSOR_AT_END = 1;
        Mouse_new_char = c.clicked_char;
        char sv[10] = {};
        field set[] = {make(FE_STR, 8, 0, 0, sv), end_mark()};
        char buf[9] = {};
        std::snprintf(buf, sizeof buf, "%s", c.start);
        EXPECT_EQ(edit_line(set, 0, buf), KEY_ENTER);
        EXPECT_STREQ(buf, c.text);
        EXPECT_EQ(beeps(), c.beeps);
        // The clicked character is used up by the edit, so it cannot place the cursor of the next
        // one.
        EXPECT_EQ(Mouse_new_char, -1);
    }
}

// Changes the text and then refuses the move. The limit of 4 is the three letters and their
// terminator, which fit the caller's buffer of 9.
int rewrite_and_refuse(char* buf, int, int, int) {
    std::snprintf(buf, 4, "ABC");
    return 0;
}

// The click on field 1 asks the exit function of field 0, which puts ABC in the buffer and
// refuses. Editing goes on in field 0 from its start, so x lands before the new text rather than
// before abc.
TEST(FieldClick, ARefusingExitFunctionsChangeToTheTextIsEditedOn) {
    boot_scripted("click 220 105\nkey x\nkey enter\n");
    graphics_with_mouse();
    TestFont font;
    char s0[10] = {}, s1[10] = {};
    field set[] = {make(FE_STR, 8, 100, 100, s0), make(FE_STR, 8, 200, 100, s1), end_mark()};
    set[0].exit_func = rewrite_and_refuse;
    char buf[9] = "abc";
    EXPECT_EQ(edit_line(set, 0, buf), KEY_ENTER);
    EXPECT_STREQ(buf, "xABC");
    EXPECT_EQ(Mouse_new_field, -1); // the move was refused
}

TEST(FieldClick, AClickOnAnotherFieldContinuesThereAtTheClickedCharacter) {
    for (LibVariant v : {LibVariant::pricing, LibVariant::picture}) {
        SCOPED_TRACE(variant_name(v));
        // Field 1 starts at x 200; its cells are 9 pixels wide, so x 220 is
        // its third character.
        boot_scripted("click 220 105\nkey x\nkey enter\n", v);
        graphics_with_mouse();
        TestFont font;
        char s0[10] = "abc", s1[10] = "defgh";
        field set[] = {make(FE_STR, 8, 100, 100, s0), make(FE_STR, 8, 200, 100, s1), end_mark()};
        int n = 0;
        // The click ends field 0 without a key and moves to field 1, where x is typed at the
        // clicked character. Enter on the last field then leaves the set.
        EXPECT_EQ(do_field_set(set, &n), KEY_ENTER);
        EXPECT_EQ(n, 1);
        EXPECT_STREQ(s0, "abc");
        EXPECT_STREQ(s1, "dexfgh");
        EXPECT_EQ(Field_Click_Mouse, 0); // the last key was typed
    }
}

// The click at 420, 310 lies inside the touch point's box and outside the field. When the point
// does not count, the click is passed over and the scripted Enter ends the edit with the text
// unchanged.
TEST(FieldClick, AClickOnATouchPointEndsTheFieldWithItsCodeWhileTheyAreChecked) {
    const struct {
        const char* name;
        int check_tps;
        bool removed;
        int end_key;
    } cases[] = {
        {"checked", 1, false, 1001},
        {"not checked", 0, false, KEY_ENTER},
        {"a removed touch point", 1, true, KEY_ENTER},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        boot_scripted("click 420 310\nkey enter\n");
        graphics_with_mouse();
        TestFont font;
        APPEND_TP(1001, 400, 300, 450, 330);
        if (c.removed) remove_tp(1001);
        WANT_CHECK_VALID_TPS = c.check_tps;
        char sv[10] = {};
        field set[] = {make(FE_STR, 8, 100, 100, sv), end_mark()};
        char buf[9] = "abc";
        EXPECT_EQ(edit_line(set, 0, buf), c.end_key);
        EXPECT_STREQ(buf, "abc");
        EXPECT_EQ(Field_Click_Mouse, 0);
    }
}

// The clock reading from which extra_check counts its three ticks.
int32_t g_extra_from = 0;
int g_extra_calls = 0;
// Gives 'q' once three ticks have passed (the scripted pointer has settled).
int extra_check() {
    // Counted so that the test can tell a check that was called from an end key that came some
    // other way.
    ++g_extra_calls;
    // 0 means there is no key yet, and the editor goes on waiting.
    return pc::clock() - g_extra_from >= 3 ? 'q' : 0;
}

// The check answers 'q' in every case, but a button held down over the touch point turns that into
// the point's code, 1001. The long wait in the scripts holds F12 back while the check is at work.
TEST(FieldGraphics, AnExtraMouseCheckGivesTheKeyOrTheTouchPointUnderAPressedButton) {
    const struct {
        const char* name;
        const char* script;
        int end_key;
    } cases[] = {
        {"its key", "wait 600000\nkey f12\n", 'q'},
        {"a pressed button over a touch point", "move 420 310\npress left\nwait 600000\nkey f12\n",
         1001},
        {"a pressed button elsewhere", "move 10 10\npress left\nwait 600000\nkey f12\n", 'q'},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        boot_scripted(c.script);
        graphics_with_mouse();
        TestFont font;
        APPEND_TP(1001, 400, 300, 450, 330);
        // Makes 'q' a key that ends the field and not a letter of the text.
        valid_add('q');
        g_extra_calls = 0;
        // Taken right before the edit, so the three ticks do not include the setup.
        g_extra_from = pc::clock();
        set_fldedit_extra_mouse_check(extra_check);
        char sv[10] = {};
        field set[] = {make(FE_STR, 8, 100, 100, sv), end_mark()};
        char buf[9] = "abc";
        EXPECT_EQ(edit_line(set, 0, buf), c.end_key);
        EXPECT_GT(g_extra_calls, 0);
        // The hook is a global; taking it out keeps later edits from calling extra_check.
        set_fldedit_extra_mouse_check(nullptr);
    }
}

} // namespace

namespace {

// One character drawn by the font code, with the pixel position and colour it was given.
struct Glyph {
    int x, y, color;
    unsigned char ch;
};
std::vector<Glyph> g_glyphs;
// Keeps what would be drawn and paints nothing. The last two arguments are of no use to the test.
int record_glyph(int x, int y, int color, unsigned char ch, int, void*) {
    g_glyphs.push_back({x, y, color, ch});
    return 0;
}

// The same wait gives 2 to 4 erases in one variant and 5 to 7 in the other. Ranges are used
// because the number of ticks is only approximate, and they do not overlap, so the two speeds
// cannot be confused.
TEST(FieldGraphics, TheCursorBlinksByTheClockTwiceAsFastInThePictureBuild) {
    const struct {
        LibVariant variant;
        size_t min_erases, max_erases;
    } cases[] = {{LibVariant::pricing, 2, 4}, {LibVariant::picture, 5, 7}};
    for (const auto& c : cases) {
        SCOPED_TRACE(variant_name(c.variant));
        // About 36 ticks pass before Enter comes.
        boot_scripted("wait 2000\nkey enter\n", c.variant);
        graphics_with_mouse();
        TestFont font;
        fnt_disp_ch_func = record_glyph;
        g_glyphs.clear();
        char sv[10] = {};
        field set[] = {make(FE_STR, 8, 100, 100, sv), end_mark()};
        char buf[9] = "abc";
        EXPECT_EQ(edit_line(set, 0, buf), KEY_ENTER);
        // Stops here when glyphs are missing, since the loop below reads the first eight and the
        // erase count subtracts 8 from an unsigned size.
        ASSERT_GE(g_glyphs.size(), 8u);
        // The field's eight cells, 9 pixels apart, in the editing colour.
        for (int i = 0; i < 8; ++i) {
            // The first cell is drawn one pixel right of the field's x of 100, and the eighth at
            // 101 + 9 * 7 = 164.
            EXPECT_EQ(g_glyphs[static_cast<size_t>(i)].x, 101 + 9 * i);
            EXPECT_EQ(g_glyphs[static_cast<size_t>(i)].color, 0x71);
        }
        // Each erase of the cursor draws the character under it again.
        const size_t erases = g_glyphs.size() - 8;
        EXPECT_GE(erases, c.min_erases);
        EXPECT_LE(erases, c.max_erases);
        for (size_t i = 8; i < g_glyphs.size(); ++i) {
            // The cursor never leaves position 0 of abc, so each glyph after the first eight is
            // its a, drawn at the cursor.
            EXPECT_EQ(g_glyphs[i].ch, 'a');
            EXPECT_EQ(g_glyphs[i].x, Cursorx);
            EXPECT_EQ(g_glyphs[i].y, 100);
        }
        EXPECT_EQ(Cursorx, 101);
        // The cursor is 8 pixels wide in a cell of 9, which leaves one pixel of gap before the
        // next character.
        EXPECT_EQ(Cursor_width, 8);
    }
}

} // namespace
