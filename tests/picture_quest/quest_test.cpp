// The questionnaire's range checks, the printed letter byte for byte for a
// table of answer sets, its stop on a printer error, and the game argument.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "../library/libbase_fixture.h"
#include "egacrit.h"
#include "getkey.h"
#include "palette.h"
#include "pc/machine.h"
#include "pc/pc.h"
#include "quest.h"
#include "set_boxp.h"
#include "sounds.h"
#include "textout.h"
#include "textwind.h"
#include "vidlib.h"

namespace fs = std::filesystem;

namespace {

// Reads in binary, so the carriage returns and form feeds of a letter stay as printed. A file that
// cannot be opened gives an empty string.
std::string slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// The answers are globals shared by every test here, so each letter has to start from zeros. The
// sizeof form works only while they are arrays, not pointers.
void clear_answers() {
    std::memset(rating_answers, 0, sizeof rating_answers);
    std::memset(choice_answers, 0, sizeof choice_answers);
    std::memset(text_answers, 0, sizeof text_answers);
    std::memset(comment_answer, 0, sizeof comment_answer);
    std::memset(sender_answers, 0, sizeof sender_answers);
}

// Writes len + 1 bytes, so the slot needs room for the terminator after the len characters.
void fill(char* slot, size_t len, char c) {
    std::memset(slot, c, len);
    slot[len] = '\0';
}

// Every answer at the largest value its field takes.
void maximum_answers() {
    for (auto& r : rating_answers) r = 10;
    choice_answers[0] = 4;
    choice_answers[1] = 99;
    choice_answers[2] = 5;
    choice_answers[3] = 9;
    for (int i = 4; i < 17; ++i) choice_answers[i] = 2;
    for (auto& t : text_answers) fill(t, 35, 'W');
    fill(comment_answer, 35, 'M');
    for (auto& s : sender_answers) fill(s, 27, 'S');
}

// Sets only some answers and counts on the rest being cleared first. The share count of 1 picks
// out the singular case, and \xC4 is a byte outside ASCII in the comment. The blank after it ends
// the hex escape.
void one_person_and_a_line_character() {
    choice_answers[1] = 1;
    std::strcpy(comment_answer, "Good \xC4 fast");
    std::strcpy(sender_answers[0], "Ann");
    std::strcpy(sender_answers[1], "Lee");
    choice_answers[0] = 2;
    choice_answers[4] = 1;
    choice_answers[5] = 2;
    rating_answers[2] = 7;
}

struct LetterCase {
    const char* golden;
    void (*answers)();
};

// Sends the printer's output to PRN.TXT in a temporary folder. SetUp clears the error flag and the
// answers because both are globals that an earlier test may have changed.
class Letter : public testing::TestWithParam<LetterCase> {
  protected:
    fs::path dir;
    void SetUp() override {
        char tmpl[] = "/tmp/vako-letter-XXXXXX";
        dir = mkdtemp(tmpl);
        pc::Config c;
        c.exit_throws = true;
        c.echo_console = false;
        c.printer = (dir / "PRN.TXT").string();
        pc::boot(c);
        printer_error_flag = 0;
        clear_answers();
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
};

TEST_P(Letter, PrintsByteForByte) {
    GetParam().answers();
    send_letter(12, 26, 2026);
    const std::string got = slurp(dir / "PRN.TXT");
    const fs::path golden = fs::path(QUEST_GOLDEN_DIR) / GetParam().golden;
    if (std::getenv("QUEST_UPDATE_GOLDEN")) std::ofstream(golden, std::ios::binary) << got;
    EXPECT_EQ(got, slurp(golden));
}

INSTANTIATE_TEST_SUITE_P(AnswerSets, Letter,
                         testing::Values(LetterCase{"letter_empty.txt", [] {}},
                                         LetterCase{"letter_maximum.txt", maximum_answers},
                                         LetterCase{"letter_person.txt",
                                                    one_person_and_a_line_character}),
                         [](const testing::TestParamInfo<LetterCase>& i) {
                             // Drops the 7 characters of "letter_" and the 4 of ".txt":
                             // letter_empty.txt has 16, so 5 remain and the case is called
                             // "empty".
                             std::string n = i.param.golden;
                             return n.substr(7, n.size() - 11);
                         });

// Once the critical-error handler has set the flag nothing more goes out.
TEST_F(Letter, PrinterErrorStopsTheRest) {
    // 'Y' means the character went out and 'N' that it was refused. The file must hold the first
    // 'A' alone, without the 'B' or the line that follow the flag.
    EXPECT_EQ(prn_putc('A'), 'Y');
    printer_error_flag = 1;
    EXPECT_EQ(prn_putc('B'), 'N');
    prn_indent_line("more");
    EXPECT_EQ(slurp(dir / "PRN.TXT"), "A");
}

// The printing window over the dialog area in text mode, and its removal,
// which puts back the screen and the cursor as they were.
TEST(PrintingWindow, ShowsItsLineAndHidingRestoresTheScreen) {
    boot_machine();
    for (int row = 0; row < 25; ++row)
        text_string(std::string(80, static_cast<char>('a' + row % 26)).c_str(), 0x1E, row, 0);
    std::vector<std::string> before;
    for (int row = 0; row < 25; ++row) before.push_back(screen_row(row));
    auto window = show_printing_window();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(screen_row(12).substr(26, 24), "Printing, please wait...");
    EXPECT_EQ(screen_attr(12, 26), 0xF0);
    EXPECT_EQ(screen_attr(10, 23), 0xF0); // the box
    EXPECT_EQ(screen_row(12).substr(0, 22), before[12].substr(0, 22));
    hide_printing_window(std::move(window));
    for (int row = 0; row < 25; ++row) EXPECT_EQ(screen_row(row), before[row]) << row;
    EXPECT_EQ(screen_attr(12, 26), 0x1E);
    hide_printing_window(nullptr); // nothing saved: nothing to do
}

// Printing a list of lines after the printer-ready dialog: each line after
// five blanks, then a form feed; 'Y' only when it all went to the printer.
TEST(PrintLines, AsksAndPrintsTheLines) {
    struct Case {
        const char* what;
        const char* keys;
        const char* printer; // "" a file
        const char* fault;
        int result;
        const char* printed;
    };
    const Case cases[] = {
        {"ready", "key y\n", "", "", 'Y', "     one\n\r     two\n\r\f"},
        {"no at the question", "key n\n", "", "", KEY_ESC, ""},
        {"off line, no at the error form", "key y\nkey n\n", "", "printer", KEY_ESC, ""},
        {"command exits 1, stopped at the box", "key y\nkey esc\n", "|false", "", KEY_ESC, ""},
        {"no printer command", "key y\nkey n\n", "|/no/such/lp", "", KEY_ESC, ""},
    };
    const char* const lines[] = {"one", "two", nullptr};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        char tmpl[] = "/tmp/vako-lines-XXXXXX";
        const fs::path dir = mkdtemp(tmpl);
        pc::Config cfg;
        cfg.script_text = std::string(c.keys) + "wait 600000\nkey f12\n";
        cfg.printer = *c.printer ? std::string(c.printer) : (dir / "PRN.TXT").string();
        cfg.fault = c.fault;
        boot_machine(cfg);
        install_ega_handlers();
        EXPECT_EQ(print_lines(lines), c.result);
        EXPECT_EQ(slurp(dir / "PRN.TXT"), c.printed);
        EXPECT_FALSE(pc::kbhit());
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
}

TEST(LetterPieces, EveryPieceOnItsOwnAfterFiveBlanks) {
    clear_answers();
    const auto pieces = letter_pieces(1, 2, 1999);
    // front() and back() on an empty vector are undefined, so the test stops here if there are no
    // pieces.
    ASSERT_FALSE(pieces.empty());
    EXPECT_EQ(pieces.front(), "\r     Date:  1-2-1999\n\n\r"); // a four-digit year
    EXPECT_EQ(pieces.back(), "\n\r");
}

TEST(CheckRange, AcceptsZeroAndTheRangeAndEmptiesTheRest) {
    struct Row {
        const char* text;
        int lo, hi;
        int accepted;
        const char* after;
    };
    // Zero and an empty field pass even where the range starts at 1. The text "x" passes as well
    // and is kept. A refused number, such as 11 for 1 to 10 or -1, returns 0 and leaves the buffer
    // empty.
    static const Row rows[] = {
        {"", 1, 10, 1, ""},   {"0", 1, 10, 1, "0"}, {"1", 1, 10, 1, "1"}, {"10", 1, 10, 1, "10"},
        {"11", 1, 10, 0, ""}, {"5", 1, 4, 0, ""},   {"4", 1, 4, 1, "4"},  {"x", 1, 2, 1, "x"},
        {"3", 1, 2, 0, ""},   {"-1", 1, 9, 0, ""},
    };
    allowed = 0; // no sound in the test
    for (const Row& r : rows) {
        // The check may empty the text in place, so each row is copied into a writable buffer.
        char buf[8];
        std::strcpy(buf, r.text);
        EXPECT_EQ(check_range(r.lo, buf, r.hi), r.accepted) << r.text;
        EXPECT_STREQ(buf, r.after) << r.text;
    }
}

TEST(GameArgs, FromTheThreeChoices) {
    char out[15];
    // The first choice gives 'h' for 1 and 'e' for 0, the second 'n' for 1 and 'y' for 0, and the
    // third is added as a digit.
    make_game_args(1, 1, 4, out, sizeof out);
    EXPECT_STREQ(out, "/hn4");
    make_game_args(0, 0, 0, out, sizeof out);
    EXPECT_STREQ(out, "/ey0");
    make_game_args(0, 1, 6, out, sizeof out);
    EXPECT_STREQ(out, "/en6");
}

// The printer-ready dialog in text mode: while it waits, its box, shadow and
// lines over the screen; once answered, the screen and the cursor as before.
class TextDialog : public testing::Test {
  protected:
    // Fills the whole screen with dots in attribute 0x17, so that any cell the dialog touches
    // stands out. The cursor goes to row 5, column 7, where the answer test expects to find it
    // again.
    void boot(const std::string& script) {
        pc::Config c;
        c.script_text = script;
        c.script_end_us = 200000;
        boot_machine(c);
        vmode_tell(-1);
        vmode(0);
        text_box_fill(0, 0, 80, 25, '.', 0x17);
        pd_init();
        put_cursor(5, 7);
    }
    // BIOS video function 03h returns the cursor's row in DH and its column in DL.
    static std::pair<int, int> cursor() {
        pc::Regs r;
        r.ax = 0x0300;
        pc::int86(0x10, r);
        return {r.dx >> 8, r.dx & 0xFF};
    }
};

TEST_F(TextDialog, DrawsTheFormOverTheScreen) {
    struct Form {
        int which, attr;
        const char* lines[3];
    };
    static const Form forms[] = {
        {0, 0x0F, {"Is your printer attached and", "ready for printing?", "Press Y for YES"}},
        {1, 0x4F, {"Error writing to printer...", "        Try again?", "Press Y for YES"}},
    };
    for (const Form& f : forms) {
        boot("wait 100\n"); // nobody answers: the run ends while the dialog waits
        // The script has no answer, so the dialog never gets to restore the screen, and its box
        // can still be read after the run ends.
        exit_code_of([&] { printer_dialog(f.which); });
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(screen_row(11 + i).substr(26, std::strlen(f.lines[i])), f.lines[i]);
        EXPECT_EQ(screen_attr(12, 23), f.attr); // inside the box
        EXPECT_EQ(screen_attr(9, 22), f.attr);  // its border
        EXPECT_NE(screen_row(9)[22], '.');
        EXPECT_EQ(screen_attr(16, 58), 7); // the shadow below and right
        EXPECT_EQ(screen_attr(10, 59), 7);
        EXPECT_EQ(screen_attr(9, 58), 0x17); // beside the shadow, as it was
        EXPECT_EQ(screen_attr(8, 22), 0x17);
        EXPECT_EQ(screen_row(12)[21], '.');
    }
}

TEST_F(TextDialog, AnswersAndPutsBackTheScreenAndTheCursor) {
    struct Case {
        const char* script;
        int answer;
    };
    // Other keys are ignored, as in the row with "a" before "y", and a click away from both
    // answers counts as Esc. Text cells are 9 x 16 pixels in this frame, so (324, 216) is column
    // 36, row 13.
    static const Case cases[] = {
        {"key y\n", 'Y'},
        {"key n\n", 'N'},
        {"key esc\n", KEY_ESC},
        {"key a\nkey y\n", 'Y'},
        {"click 324 216\n", 'Y'}, // "Y for YES" at row 13 of the 720x400
                                  // frame
        {"click 432 216\n", 'N'},
        {"click 10 10\n", KEY_ESC},
    };
    for (const Case& c : cases) {
        boot(c.script);
        // Copies the 4000 bytes of characters and attributes after boot has drawn the dots and
        // before the dialog opens.
        std::vector<uint8_t> before(pc::machine().vga.text.begin(),
                                    pc::machine().vga.text.begin() + 80 * 25 * 2);
        EXPECT_EQ(printer_dialog(0), c.answer) << c.script;
        EXPECT_TRUE(std::equal(before.begin(), before.end(), pc::machine().vga.text.begin()))
            << c.script;
        EXPECT_EQ(cursor(), std::make_pair(5, 7)) << c.script;
    }
}

// The graphics form over a screen of colour 2: once answered, the screen as it
// was (the box itself is checked by eye; ending the run inside the dialog would
// leave its saved clip behind).
void boot_mode3(const std::string& script) {
    pc::Config c;
    c.script_text = script;
    c.script_end_us = 200000;
    boot_machine(c);
    VideoCard1 = VC_VGA;
    GRAPHICS_MODE = 3;
    S2_LINE = 480;
    G_BWIDTH = 80;
    vmode_tell(-1);
    vmode(3);
    pd_init();
    set_box_pel(0, 0, 640, 480, 2);
}

// Gathers one bit from each of the four planes, with the leftmost pixel in the high bit. x = 170
// is byte 21 of its row with mask 0x20; for colour 2 only plane 1 has that bit set.
int pixel(unsigned x, unsigned y) {
    const unsigned off = y * 80 + x / 8;
    int c = 0;
    for (int p = 0; p < 4; ++p)
        if (pc::machine().vga.planes[static_cast<size_t>(p)][off] & (0x80 >> (x & 7))) c |= 1 << p;
    return c;
}

// The graphics form writes in the page's own colours: the form's text colour
// where it reads on the box (the standard palette: white on red, and on
// black), else the colour of the page that reads best on the box.
TEST(GraphicsDialog, TextColourReadsOnTheBoxColourOfThePage) {
    struct Colour {
        int index, r, g, b;
    };
    const std::vector<Colour> kPage = {
        {0, 6, 10, 22},   {1, 63, 63, 60},  {2, 12, 20, 38},  {3, 22, 34, 50},
        {4, 58, 56, 50},  {5, 34, 10, 8},   {6, 12, 12, 16},  {7, 40, 40, 44},
        {8, 12, 12, 14},  {9, 52, 52, 56},  {10, 34, 46, 58}, {11, 56, 44, 12},
        {12, 52, 14, 10}, {13, 46, 46, 50}, {14, 62, 60, 54}, {15, 63, 30, 10}};
    struct Case {
        const char* palette;
        std::vector<Colour> colours; // set over the standard palette
        int box, wanted, shown;
    };
    const Case cases[] = {
        {"standard, error form", {}, 4, 15, 15},
        {"standard, question form", {}, 0, 15, 15},
        {"standard, printing window", {}, 15, 0, 0},
        // A page palette with a light box colour (cream) and an orange text
        // colour: its dark blue reads best on the box.
        {"light box, orange text", kPage, 4, 15, 0},
        {"dark box, orange text", kPage, 0, 15, 15},
    };
    for (const Case& c : cases) {
        boot_mode3("wait 100\n");
        for (const Colour& k : c.colours) color_set(k.index, k.r, k.g, k.b);
        EXPECT_EQ(readable_colour(c.box, c.wanted), c.shown) << c.palette;
    }
}

TEST(GraphicsDialog, ErrorFormAnswersAndPutsTheScreenBack) {
    static const std::pair<const char*, int> cases[] = {
        {"key n\n", 'N'}, {"click 290 215\n", 'Y'}, {"click 390 215\n", 'N'}, {"click 5 5\n", 27}};
    for (const auto& [script, answer] : cases) {
        boot_mode3(script);
        EXPECT_EQ(printer_dialog(1), answer) << script;
        // Samples every third pixel over the middle of the screen. As 3 and 8 share no factor, the
        // columns still reach all eight bit positions in a byte. The first wrong pixel ends the
        // test.
        for (unsigned y = 140; y < 260; y += 3)
            for (unsigned x = 170; x < 470; x += 3) ASSERT_EQ(pixel(x, y), 2) << x << "," << y;
    }
}

// The graphics form of the printing window: the box in the background colour
// of attribute F0h, outlined, and the screen put back when it is hidden.
TEST(GraphicsDialog, PrintingWindowAndItsRemoval) {
    boot_mode3("");
    auto window = show_printing_window();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(pixel(178, 146), 15); // the box's background
    EXPECT_EQ(pixel(180, 200), 0);  // its outline
    hide_printing_window(std::move(window));
    for (unsigned y = 140; y < 260; y += 3)
        for (unsigned x = 170; x < 470; x += 3) ASSERT_EQ(pixel(x, y), 2) << x << "," << y;
}

} // namespace

namespace {

// A key button on the page: a face of its own colour, light edges on the top
// and left, dark ones on the right and bottom.
TEST(KeyButton, FaceStandsApartFromThePage) {
    boot_mode3("");
    set_box_pel(30, 45, 340, 340, 4);
    draw_key_button(40, 360, 5, 0, "PgDn-Next");
    EXPECT_NE(pixel(43, 371), 4);
    EXPECT_EQ(pixel(40, 370), 1);
    EXPECT_EQ(pixel(45, 360), 1);
    EXPECT_EQ(pixel(45, 381), 6);
}

// The fields' key wait types the line character, which the fonts cannot
// show, as the '-' the letter prints for it; other keys pass unchanged.
TEST(QuestFieldKey, LineCharacterIsTypedAsADash) {
    static const std::pair<const char*, int> cases[] = {
        {"altpad 196\n", '-'}, {"altpad 65\n", 256 + 65}, {"text -\n", '-'}, {"key x\n", 'x'}};
    for (const auto& [script, key] : cases) {
        boot_mode3(script);
        EXPECT_EQ(quest_field_key(), key) << script;
    }
}

} // namespace
