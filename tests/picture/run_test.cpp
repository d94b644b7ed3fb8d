// Whole runs of VAKOGLIM headless: command line, quit keys, memory notice,
// hand-over, the vehicle list, the colour screen, the profile page and help.
#include <algorithm>

#include "picture_support.h"

namespace pictest {
namespace {

// The exit code when the script runs out while the program is still going. An expected 0 therefore
// also proves that the program ended by itself.
constexpr int kScriptEnd = 86;

const std::string kReturnFailed = "VAKOINTE.EXE\t-1\t-Return";
const std::string kGameFormFailed = "VAKOINTE.EXE\t-1";

// lines sets the size of the database, and expect_line is the model line the main menu must show.
struct option_case {
    std::vector<std::string> args;
    int lines;
    int expect_line; // -1: any line in range
};

// The screenshot is taken before any key, so the picture on the main menu shows the line that the
// arguments alone chose.
TEST(PictureRun, CommandLineChoosesTheFirstModelLine) {
    static const option_case cases[] = {
        {{"-c5"}, 27, 5},
        {{"-c3", "-c5"}, 27, 3},   // the leftmost wins
        {{"/h-c5", "-c7"}, 27, 7}, // a game argument is never "-c"
        {{"xm-c5", "-c7"}, 27, 7}, // nor one whose second character is m
        {{"-c26"}, 27, 26},
        {{"-c12"}, 10, -1}, // past the count: the time's line, in range
        {{"-c-4"}, 10, -1},
        {{"", "-c4"}, 27, 4}, // an empty argument is read safely
        {{}, 27, -1},
    };
    for (const option_case& c : cases) {
        DiskRun r;
        db_shape s;
        s.lines = c.lines;
        r.database(s);
        EXPECT_EQ(r.run(c.args, "shot menu\n"), kScriptEnd) << r.output();
        const int line = shown_line(r.screenshot("menu"));
        // With no usable -c the line depends on the time, so the test can check its range but not
        // its value.
        if (c.expect_line >= 0)
            EXPECT_EQ(line, c.expect_line) << testing::PrintToString(c.args);
        else
            EXPECT_TRUE(line >= 0 && line < c.lines) << testing::PrintToString(c.args) << line;
    }
}

TEST(PictureRun, StartStatesThatEndAtOnceHandOver) {
    // -n0 and -n99 end the machine with -1; Esc on the exit screen ends it
    // with Esc. "x-n5" reads from its third character on, which is "n5":
    // state 0. (The questionnaire's pages need its wheel picture, which this
    // disk has not: they are started on the demo disk below.)
    for (const char* arg : {"-n0", "-n99", "-n24", "-n7", "x-n5", "/x-n0"}) {
        DiskRun r;
        r.database({});
        EXPECT_EQ(r.run({arg}, "key esc\n"), 0) << arg << r.output();
        EXPECT_EQ(r.execs(), (std::vector<std::string>{kReturnFailed, kGameFormFailed})) << arg;
    }
}

TEST(PictureRun, HandOverExecsVakointeWithReturnFirst) {
    DiskRun missing;
    missing.database({});
    EXPECT_EQ(missing.run({"-c2"}, "key esc\n"), 0) << missing.output();
    EXPECT_EQ(missing.execs(), (std::vector<std::string>{kReturnFailed, kGameFormFailed}));

    DiskRun present;
    present.database({});
    present.standin();
    EXPECT_EQ(present.run({"-c2"}, "key esc\n"), 0) << present.output();
    EXPECT_EQ(present.execs(), (std::vector<std::string>{"VAKOINTE.EXE\t0\t-Return"}));
    EXPECT_EQ(present.standin_log().rfind("VAKOINTE.EXE\t-Return\t", 0), 0u)
        << present.standin_log();
}

// The tables exist here but MODELLIN and COLORM have no rows, unlike the next test, where the
// tables themselves are absent.
TEST(PictureRun, NoModelLinesHandsOverAtOnce) {
    DiskRun r;
    db_shape s;
    s.lines = 0;
    r.database(s);
    EXPECT_EQ(r.run({}, "key esc\n"), 0) << r.output();
    EXPECT_EQ(r.execs(), (std::vector<std::string>{kReturnFailed, kGameFormFailed}));
}

// Without any table the kit reports each missing one (a key each); no screen
// runs and the hand-over follows.
TEST(PictureRun, MissingDatabaseHandsOverAtOnce) {
    // No call to database(), so the folder holds the pictures and fonts but no tables.
    DiskRun r;
    std::string keys;
    // Each report waits for a key. If twelve were too few, the script would run out and the exit
    // code would be 86 instead of 0.
    for (int i = 0; i < 12; ++i) keys += "key enter\n";
    EXPECT_EQ(r.run({}, keys), 0) << r.output();
    EXPECT_EQ(r.execs(), (std::vector<std::string>{kReturnFailed, kGameFormFailed}));
    EXPECT_NE(r.record().find("File does not exist"), std::string::npos);
}

// Alt+Q and Alt+F5 quit at once; Alt+B, Alt+Y, Alt+E quit as an unbroken sequence. The last three
// cases put another key in between, drop the first key and drop the middle one, and the program
// must still be running when the script ends.
TEST(PictureRun, HiddenQuitKeysEndWithCodeZero) {
    struct quit_case {
        std::string keys;
        int code;
    };
    static const quit_case cases[] = {
        {"key alt+q\n", 0},
        {"key alt+f5\n", 0},
        {"key alt+b\nkey alt+y\nkey alt+e\n", 0},
        {"key alt+b\nkey x\nkey alt+y\nkey alt+e\n", kScriptEnd},
        {"key alt+y\nkey alt+e\n", kScriptEnd},
        {"key alt+b\nkey alt+e\n", kScriptEnd},
    };
    for (const quit_case& c : cases) {
        DiskRun r;
        r.database({});
        EXPECT_EQ(r.run({"-c1"}, c.keys), c.code) << c.keys << r.output();
        // Quitting this way skips the hand-over, unlike Esc on the main menu.
        EXPECT_TRUE(r.execs().empty()) << c.keys;
    }
}

// Tests both sides of the limit. The notice reports 276320 bytes more than the free memory set
// here: 281759 appears as 558079, one below the 558080 (545 * 1024) it asks for. It still prints
// 545, since 558079 / 1024 = 544.999 is rounded and not cut off.
TEST(PictureRun, MemoryNoticeBelow281760Bytes) {
    DiskRun short_of;
    short_of.database({});
    short_of.env("VPC_FREEMEM", "281759");
    EXPECT_EQ(short_of.run({"-c1"}, "key space\nshot menu\n"), kScriptEnd);
    const std::string notice =
        "\nNOTE: This program requires more available free memory.\n"
        "You should have 545K (558080) DOS application memory available\n"
        "before running this program, current only have 545 (558079).\n\n"
        "  The program will run anyway, but program may not run properly.\n\n"
        "              Press any key to continue\n\n";
    // The record spells a line break as backslash and n, as PrintToString does. Dropping its
    // opening quote and taking 20 characters leaves "\nNOTE: This program" in that spelling.
    EXPECT_NE(short_of.record().find(testing::PrintToString(notice).substr(1, 20)),
              std::string::npos);
    EXPECT_NE(short_of.record().find("current only have 545 (558079).\\n"), std::string::npos)
        << short_of.record();
    EXPECT_EQ(shown_line(short_of.screenshot("menu")), 1); // the key went to the notice

    DiskRun enough;
    enough.database({});
    enough.env("VPC_FREEMEM", "281760");
    EXPECT_EQ(enough.run({"-c1"}, "key space\nshot menu\n"), kScriptEnd);
    EXPECT_EQ(enough.record().find("NOTE:"), std::string::npos);
    EXPECT_EQ(shown_line(enough.screenshot("menu")), 2); // Space: the next model line
}

// The main menu's Space on the last model line wraps to line 0.
TEST(PictureRun, SpaceOnTheMainMenuStepsThroughTheLines) {
    DiskRun r;
    r.database({});
    // The second Space shows that stepping goes on normally after the wrap.
    EXPECT_EQ(r.run({"-c26"}, "key space\nshot a\nkey space\nshot b\n"), kScriptEnd);
    EXPECT_EQ(shown_line(r.screenshot("a")), 0);
    EXPECT_EQ(shown_line(r.screenshot("b")), 1);
}

// start goes in as -c, so the list opens on that line; chosen is the line the main menu shows
// afterwards.
struct list_case {
    int lines;
    int start;
    std::string keys; // inside the list, before the choice
    int chosen;
    bool chosen_by_keys = false; // a touch on a row chooses it: no Enter after
};

TEST(PictureRun, VehicleListPages) {
    // Rows start at y 50 with a pitch of 8 (the test disk's small font).
    static const list_case cases[] = {
        {27, 13, "", 13},
        {27, 13, "key up\n", 12},
        {27, 13, "key up\nkey up\n", 11}, // scrolls up from row 0
        {27, 25, "key down\n", 26},
        {27, 25, "key down\nkey down\n", 26}, // at the end
        {27, 25, "key pgdn\n", 26},           // last page: the last row
        {27, 25, "key pgup\n", 13},           // rows 3..14, same row
        {27, 0, "key pgdn\n", 12},
        {27, 0, "key pgdn\nkey pgdn\n", 15}, // rows 15..26
        {27, 0, "key pgdn\nkey pgdn\nkey pgdn\n", 26},
        {27, 5, "key pgup\n", 0},  // first page: the first row
        {27, 20, "key pgup\n", 8}, // rows 0..11, row 8
        {27, 20, "key pgup\nkey pgup\n", 0},
        {27, 0, "click 150 70\n", 2, true}, // a touch on row 2 chooses it
        {12, 5, "key pgdn\n", 11},
        {12, 11, "key down\n", 11},
        {12, 0, "key up\n", 0},
        {3, 1, "key down\n", 2},
        {3, 1, "key down\nkey down\n", 2},
        {3, 1, "key pgdn\nkey pgup\n", 0},
        {3, 1, "click 150 94\n", 1}, // row 5 does not exist
    };
    for (const list_case& c : cases) {
        DiskRun r;
        db_shape s;
        s.lines = c.lines;
        r.database(s);
        // The first Enter opens the list from the main menu. After a touch that has already
        // chosen, a further Enter would go to the main menu and open the list again.
        const std::string script =
            "key enter\n" + c.keys + (c.chosen_by_keys ? "" : "key enter\n") + "shot menu\n";
        EXPECT_EQ(r.run({"-c" + std::to_string(c.start)}, script), kScriptEnd) << r.output();
        EXPECT_EQ(shown_line(r.screenshot("menu")), c.chosen)
            << c.lines << " lines from " << c.start << ": " << c.keys;
    }
}

TEST(PictureRun, VehicleListEscKeepsTheLine) {
    DiskRun r;
    r.database({});
    EXPECT_EQ(r.run({"-c4"}, "key enter\nkey down\nshot list\nkey esc\nshot menu\n"), kScriptEnd);
    EXPECT_EQ(shown_line(r.screenshot("menu")), 4);
    // Row 1 of the list (line 5) is highlighted in colour 249.
    const shot list = r.screenshot("list");
    ASSERT_TRUE(list.ok());
    const auto hi = fixture_colour(249);
    EXPECT_EQ(list.at(200, 50 + 8 * 5 + 1)[2], dac8(hi[2]));
}

// The paint band of the body picture: entry 176 + k at x 20 + 4k, y 60..79.
void expect_band(const shot& s, int line, int colour, const std::string& what) {
    // This leaves the helper alone; the calling test goes on to its next check.
    ASSERT_TRUE(s.ok()) << what;
    // Counting first gives one message per band instead of up to 210.
    int wrong = 0;
    for (int k = 0; k < 70; ++k) {
        const auto px = s.at(22 + 4 * k, 70);
        for (int ch = 0; ch < 3; ++ch)
            if (px[static_cast<size_t>(ch)] != dac8(paint_value(line, colour, k, ch))) ++wrong;
    }
    EXPECT_EQ(wrong, 0) << what << ": line " << line << " colour " << colour;
}

void expect_own_band(const shot& s, const std::string& what) {
    ASSERT_TRUE(s.ok()) << what;
    for (int k = 0; k < 70; ++k) {
        const auto f = fixture_colour(176 + k);
        const auto px = s.at(22 + 4 * k, 70);
        EXPECT_EQ(px[0], dac8(f[0])) << what << " entry " << 176 + k;
    }
}

const std::string kToColours = "key right\nkey enter\n";
// Two steps right on the main menu, then Enter.
const std::string kToProfile = "key right\nkey right\nkey enter\n";

// With 23 colours the first page holds 0..19 and the second 20..22. Left and Right wrap inside a
// page, so Left from 0 gives 19 and Right from 22 gives 20. Swatches are 25 pixels wide from x 9,
// so a touch at x 71 hits (71 - 9) / 25 = 2.
TEST(PictureRun, ColourScreenLoadsEachColoursRow) {
    DiskRun r;
    db_shape s;
    s.colours = {23};
    r.database(s);
    const std::string script = kToColours +
                               "shot c0\nkey right\nshot c1\nkey left\nkey left\nshot c19\n"
                               "click 71 159\nshot c2\n"
                               "key pgdn\nshot c20\nkey right\nkey right\nshot c22\nkey right\n"
                               "shot c20b\nkey left\nshot c22b\nkey pgup\nshot c0b\nkey esc\n"
                               "shot menu\n";
    EXPECT_EQ(r.run({"-c0"}, script), kScriptEnd) << r.output();
    expect_band(r.screenshot("c0"), 0, 0, "first");
    expect_band(r.screenshot("c1"), 0, 1, "right");
    expect_band(r.screenshot("c19"), 0, 19, "left from 0 wraps to the page's last");
    expect_band(r.screenshot("c2"), 0, 2, "swatch touch");
    expect_band(r.screenshot("c20"), 0, 20, "second page");
    expect_band(r.screenshot("c22"), 0, 22, "second page, right twice");
    expect_band(r.screenshot("c20b"), 0, 20, "right on the last swatch wraps");
    expect_band(r.screenshot("c22b"), 0, 22, "left on the first swatch wraps");
    expect_band(r.screenshot("c0b"), 0, 0, "back to the first page");
    EXPECT_EQ(shown_line(r.screenshot("menu")), 0);
    EXPECT_FALSE(r.has_errors_log()) << r.errors_log();
}

TEST(PictureRun, ColourScreenWithFewColours) {
    DiskRun r;
    db_shape s;
    s.colours = {2, 3};
    r.database(s);
    // Swatch 5 is empty, PgDn is no key here.
    const std::string script = kToColours +
                               "key right\nshot c1\nclick 146 159\nkey pgdn\nshot same\n"
                               "key right\nkey right\nshot c0\nkey esc\n";
    EXPECT_EQ(r.run({"-c1"}, script), kScriptEnd) << r.output();
    expect_band(r.screenshot("c1"), 1, 1, "right");
    expect_band(r.screenshot("same"), 1, 1, "empty swatch and PgDn ignored");
    expect_band(r.screenshot("c0"), 1, 0, "three swatches wrap");
}

TEST(PictureRun, ColourScreenWithoutColours) {
    DiskRun r;
    db_shape s;
    s.colours = {2, 2, 0};
    r.database(s);
    EXPECT_EQ(r.run({"-c2"}, kToColours + "shot none\nkey right\nkey left\nclick 21 159\nshot "
                                          "still\nkey esc\nshot menu\n"),
              kScriptEnd)
        << r.output();
    expect_own_band(r.screenshot("none"), "no colours");
    expect_own_band(r.screenshot("still"), "keys ignored");
    EXPECT_EQ(shown_line(r.screenshot("menu")), 2);
    EXPECT_NE(
        r.errors_log().find("Error locating model line C02 in colorm.dbf for colors module (#2)."),
        std::string::npos)
        << r.errors_log();
}

// A table that the disk cannot read (the machine's injected disk fault): the
// kit reports it by name and waits for a key, once: the paint table when the
// start-up probes it, the colour names when the colour screen reads them. The
// colour screen then has no paints: the body in its picture's own colours
// (not the black of paints never read), the failure logged once. The tables
// read after it are not touched: the profile page shows the same texts as in
// a run without the fault.
TEST(PictureRun, TableDiskFaultIsReportedAndScreensStaySound) {
    const struct {
        const char* table;
        const char* reported;
        bool at_start;
        const char* logged;
    } cases[] = {
        {"COLORM.DBF", "COLORM.DBF", true, "model line C01 in colorm.dbf for colors module (#2)."},
        {"colorm.cdx", "COLORM.CDX", true, "model line C01 in colorm.dbf for colors module (#2)."},
        {"COLOR.DBF", "COLOR.DBF", false, "color code P000 in color.dbf for colors module (#4)."},
        {"color.cdx", "COLOR.CDX", false, "color code P000 in color.dbf for colors module (#4)."}};
    // Paints tried, back to the main menu, on to the profile page.
    const std::string after_colours = "shot colours\nkey right\nclick 21 159\nshot still\n"
                                      "key esc\nshot menu\nkey right\nkey enter\nshot profile\n";
    DiskRun clean;
    clean.database({});
    ASSERT_EQ(clean.run({"-c1"}, kToColours + after_colours), kScriptEnd) << clean.output();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.table);
        DiskRun r;
        r.database({});
        r.env("VPC_FAULT", std::string("disk:") + c.table);
        r.env("VPC_ECHO", "1");
        const std::string report_key = "key space\n";
        const std::string script =
            (c.at_start ? report_key + kToColours : kToColours + report_key) + after_colours;
        EXPECT_EQ(r.run({"-c1"}, script), kScriptEnd) << r.output();
        const std::string out = r.output();
        EXPECT_NE(out.find("Cannot read file\nFile Name: " + std::string(c.reported)),
                  std::string::npos)
            << out;
        EXPECT_EQ(out.find("Error Number"), out.rfind("Error Number")) << out;
        // The swatch panel's frame colour: the colour screen is up.
        const shot colours = r.screenshot("colours");
        ASSERT_TRUE(colours.ok());
        const auto panel = fixture_colour(248);
        EXPECT_EQ(colours.at(6, 148),
                  (std::array<uint8_t, 3>{dac8(panel[0]), dac8(panel[1]), dac8(panel[2])}));
        expect_own_band(colours, "no paints");
        expect_own_band(r.screenshot("still"), "keys ignored");
        const std::string log = r.errors_log();
        EXPECT_NE(log.find("\r\n***\tError locating " + std::string(c.logged) + "\r\n\r\n"),
                  std::string::npos)
            << log;
        EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 3) << log; // one entry
        EXPECT_EQ(shown_line(r.screenshot("menu")), 1);
        EXPECT_TRUE(r.shot_bytes("profile") == clean.shot_bytes("profile"));
    }
}

TEST(PictureRun, ColourScreenUnknownColourCode) {
    DiskRun r;
    db_shape s;
    s.missing_colour_line = "C01";
    r.database(s);
    EXPECT_EQ(r.run({"-c1"}, kToColours + "shot none\nkey right\nshot still\nkey esc\n"),
              kScriptEnd);
    expect_own_band(r.screenshot("none"), "no colours");
    expect_own_band(r.screenshot("still"), "keys ignored");
    EXPECT_NE(
        r.errors_log().find("Error locating color code ZZZZ in color.dbf for colors module (#4)."),
        std::string::npos)
        << r.errors_log();
}

// The stem K240F limits the line to one page: of its 23 colours 20 are offered, so Left from 0
// wraps to 19 and PgDn changes nothing.
TEST(PictureRun, ColourScreenSinglePageBody) {
    DiskRun r;
    db_shape s;
    s.colours = {2, 2, 2, 23};
    s.k240f_line = 3;
    r.database(s);
    EXPECT_EQ(r.run({"-c3"}, kToColours + "key left\nshot c19\nkey pgdn\nshot still\nkey esc\n"),
              kScriptEnd);
    expect_band(r.screenshot("c19"), 3, 19, "only 20 colours");
    expect_band(r.screenshot("still"), 3, 19, "no second page");
}

// PgDn selects colour 20, and Left wraps to the last swatch of that page. The result 39 instead of
// 44 shows that the five colours past forty are dropped.
TEST(PictureRun, ColourScreenOffersAtMostFortyColours) {
    DiskRun r;
    db_shape s;
    s.colours = {45};
    r.database(s);
    EXPECT_EQ(r.run({"-c0"}, kToColours + "key pgdn\nkey left\nshot c39\nkey esc\n"), kScriptEnd)
        << r.output();
    expect_band(r.screenshot("c39"), 0, 39, "last of forty");
}

// The first Esc must leave the page unchanged to the byte; the second returns to the menu. The 60
// letters fill the whole width of the ENGINES field.
TEST(PictureRun, ProfilePageNeedsTwoKeys) {
    DiskRun r;
    db_shape s;
    s.profile7 = {std::string(60, 'x')};
    r.database(s);
    EXPECT_EQ(r.run({"-c0"}, kToProfile + "shot page\nkey esc\nshot still\nkey esc\nshot menu\n"),
              kScriptEnd)
        << r.output();
    EXPECT_EQ(r.shot_bytes("page"), r.shot_bytes("still"));
    EXPECT_EQ(shown_line(r.screenshot("menu")), 0);
}

// Four label rows instead of nine: the page must still open and close with its two keys.
TEST(PictureRun, ProfilePageWithFewerLabels) {
    DiskRun r;
    db_shape s;
    s.profile_labels = 4;
    r.database(s);
    EXPECT_EQ(r.run({"-c0"}, kToProfile + "shot page\nkey esc\nkey esc\nshot menu\n"), kScriptEnd)
        << r.output();
    EXPECT_EQ(shown_line(r.screenshot("menu")), 0);
}

// Opens help over four screens and closes it with an ordinary key, which must not act on the
// screen below.
TEST(PictureRun, HelpRestoresTheFrameExactly) {
    struct help_case {
        std::string to_screen, name;
    };
    static const help_case cases[] = {
        {"", "menu"}, {"key enter\n", "list"}, {kToColours, "colours"}, {kToProfile, "profile"}};
    for (const help_case& c : cases) {
        DiskRun r;
        db_shape s;
        s.colours = {23};
        r.database(s);
        EXPECT_EQ(
            r.run({"-c0"}, c.to_screen + "shot before\nkey f1\nshot help\nkey x\nshot after\n"),
            kScriptEnd)
            << c.name << r.output();
        EXPECT_EQ(r.shot_bytes("before"), r.shot_bytes("after")) << c.name;
        // Proves that help really came up; otherwise the equal frames above would show nothing.
        EXPECT_NE(r.shot_bytes("before"), r.shot_bytes("help")) << c.name;
    }
}

} // namespace
} // namespace pictest

namespace pictest {
namespace {

// Number of distinct colours of a screenshot (1: a blank screen).
size_t colours_in(const shot& s) {
    std::vector<uint32_t> seen;
    for (size_t i = 0; i + 2 < s.rgb.size(); i += 3) {
        const uint32_t c = uint32_t{s.rgb[i]} << 16 | uint32_t{s.rgb[i + 1]} << 8 | s.rgb[i + 2];
        if (std::find(seen.begin(), seen.end(), c) == seen.end()) seen.push_back(c);
        if (seen.size() > 8) break;
    }
    return seen.size();
}

// Every start state on the demo disk: a screen in the mode it draws in, left
// with Esc to the end, or (no screen) an end at once; never a fatal error or
// a key wait on a hidden text screen.
TEST(PictureRun, EveryStartStateDrawsInItsModeOrEndsAtOnce) {
    enum class Start { ends, mode13, mode16 };
    struct start_case {
        std::string arg;
        Start start;
    };
    std::vector<start_case> cases = {{"-n", Start::ends},
                                     {"-n-1", Start::ends},
                                     {"-n99", Start::ends},
                                     {"-n1000", Start::ends},
                                     {"-n65537", Start::ends}};
    for (int n = 0; n <= 25; ++n) {
        const Start s = n == 0 || n >= 24 ? Start::ends : n <= 7 ? Start::mode13 : Start::mode16;
        cases.push_back({"-n" + std::to_string(n), s});
    }
    for (const start_case& c : cases) {
        SCOPED_TRACE(c.arg);
        DiskRun r(DEMO_DISK);
        EXPECT_EQ(r.run({c.arg, "-c0"}, "shot start\nkey esc\nkey esc\nkey esc\nkey esc\n"), 0)
            << r.output();
        EXPECT_EQ(r.execs(), (std::vector<std::string>{kReturnFailed, kGameFormFailed}));
        const shot s = r.screenshot("start");
        if (c.start == Start::ends) {
            EXPECT_FALSE(s.ok());
            continue;
        }
        ASSERT_TRUE(s.ok());
        EXPECT_EQ(s.width, c.start == Start::mode13 ? 320 : 640);
        EXPECT_EQ(s.height, c.start == Start::mode13 ? 200 : 480);
        EXPECT_GT(colours_in(s), 2u) << "a drawn screen";
        const int n = std::atoi(c.arg.c_str() + 2);
        if (n >= 10 && n <= 23) { // a page filled over the wheel, its corners alike
            EXPECT_EQ(s.at(34, 49), s.at(34, 380));
        }
    }
}

} // namespace
} // namespace pictest
