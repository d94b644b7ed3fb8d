// The questionnaire's range checks, the printed letter byte for byte for a
// table of answer sets, its stop on a printer error, and the game argument.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "egacrit.h"
#include "pc/machine.h"
#include "quest.h"
#include "sounds.h"

namespace fs = std::filesystem;

namespace {

std::string slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

void clear_answers() {
    std::memset(rating_answers, 0, sizeof rating_answers);
    std::memset(choice_answers, 0, sizeof choice_answers);
    std::memset(text_answers, 0, sizeof text_answers);
    std::memset(comment_answer, 0, sizeof comment_answer);
    std::memset(sender_answers, 0, sizeof sender_answers);
}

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

void send(const std::vector<std::string>& pieces) {
    for (const std::string& p : pieces) prn_indent_string(p.c_str());
    prn_putc('\f');
}

TEST_P(Letter, PrintsByteForByte) {
    GetParam().answers();
    send(letter_pieces(12, 26, 2026));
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
                             std::string n = i.param.golden;
                             return n.substr(7, n.size() - 11);
                         });

// Once the critical-error handler has set the flag nothing more goes out.
TEST_F(Letter, PrinterErrorStopsTheRest) {
    EXPECT_EQ(prn_putc('A'), 'Y');
    printer_error_flag = 1;
    EXPECT_EQ(prn_putc('B'), 'N');
    prn_indent_line("more");
    EXPECT_EQ(slurp(dir / "PRN.TXT"), "A");
}

TEST(LetterPieces, EveryPieceOnItsOwnAfterFiveBlanks) {
    clear_answers();
    const auto pieces = letter_pieces(1, 2, 1999);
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
    static const Row rows[] = {
        {"", 1, 10, 1, ""},   {"0", 1, 10, 1, "0"}, {"1", 1, 10, 1, "1"}, {"10", 1, 10, 1, "10"},
        {"11", 1, 10, 0, ""}, {"5", 1, 4, 0, ""},   {"4", 1, 4, 1, "4"},  {"x", 1, 2, 1, "x"},
        {"3", 1, 2, 0, ""},   {"-1", 1, 9, 0, ""},
    };
    allowed = 0; // no sound in the test
    for (const Row& r : rows) {
        char buf[8];
        std::strcpy(buf, r.text);
        EXPECT_EQ(check_range(r.lo, buf, r.hi), r.accepted) << r.text;
        EXPECT_STREQ(buf, r.after) << r.text;
    }
}

TEST(GameArgs, FromTheThreeChoices) {
    char out[15];
    make_game_args(1, 1, 4, out, sizeof out);
    EXPECT_STREQ(out, "/hn4");
    make_game_args(0, 0, 0, out, sizeof out);
    EXPECT_STREQ(out, "/ey0");
    make_game_args(0, 1, 6, out, sizeof out);
    EXPECT_STREQ(out, "/en6");
}

} // namespace
