// The packages, individual options and print screens driven headless on the
// fixture disk, checked through what reaches the printer. Line 0's first model
// has three packages: 210A (no charge), 211A (1,385 less 210) and 212A (2,305
// less 395). Items of 210A in list order: 0 2.0L engine (inc, class E), 1 2.5L
// V6 (650, E), ... Items of 212A: 0 2.0L engine (inc, E), 1 2.5L V6 (650, E),
// 2 5-speed manual (n/a), 3 4-speed automatic (n/c), 4 keyless entry (215),
// ..., 8 overhead console (120), ..., 15 moonroof (595; lowers the console by
// 50), 16 and 17 its added wind deflector (55) and sunshade (45), ...
#include <gtest/gtest.h>

#include <signal.h>

#include <algorithm>

#include "drawlog.h"
#include "e2e_support.h"

using pricing_test::Disk;
using pricing_test::keys;
using pricing_test::read_file;
using pricing_test::to_line0;

namespace {

// After a key that opens or closes a screen: its drawing (fades and wipes,
// which a key would cut short) is over before the next key.
const std::string W = "wait 6000\n";

std::string start_at_line0() {
    return W + to_line0() + W;
}

// The print menu: its four items (summary and profile on at every visit)
// toggled as `toggle` says, then OK.
std::string print_report(std::initializer_list<int> toggle) {
    std::string s = "key alt+t\n" + W;
    int at = 0;
    for (int item : toggle) {
        s += keys("down", item + 2 - at) + "key enter\n";
        at = item + 2;
    }
    return s + "key alt+o\n" + W;
}

// The packages screen, then the individual options of the package that has
// the focus there after `rights` moves (the focus starts where the last visit
// left it: PgUp at first, the individual-options button after Alt-I), with
// the focus on the list (from OK, where an OK leaves it).
std::string open_ind_opt(int rights) {
    return "key alt+o\n" + W + keys("right", rights) + "key alt+i\n" + W + "key tab\nkey tab\n";
}

const std::string quit = "key alt+f5\n";

int run(Disk& d, const std::string& script) {
    return d.start(script);
}

bool has(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// The default report: the summary and the profile of the start vehicle.
TEST(PricingPrint, DefaultReportByteForByte) {
    Disk d;
    ASSERT_EQ(run(d, start_at_line0() + print_report({}) + quit), 0) << d.records;
    const std::string want =
        read_file(std::string(PRICING_GOLDEN_DIR) + "/report/default_print.txt");
    ASSERT_FALSE(want.empty());
    EXPECT_EQ(d.printer(), want);
}

// A cancelled visit prints and truncates nothing; the next visit starts with
// only the summary chosen again.
TEST(PricingPrint, CancelledVisitWritesNothing) {
    Disk d;
    pricing_test::write_file(d.file("PRN.TXT"), "earlier\f");
    const std::string cancelled =
        "key alt+t\n" + W + keys("down", 3) + "key enter\nkey down\nkey enter\n" + "key esc\n" + W;
    ASSERT_EQ(run(d, start_at_line0() + cancelled + quit), 0);
    EXPECT_EQ(d.printer(), "earlier\f");
    ASSERT_EQ(run(d, start_at_line0() + cancelled + print_report({}) + quit), 0);
    const std::string want =
        read_file(std::string(PRICING_GOLDEN_DIR) + "/report/default_print.txt");
    EXPECT_EQ(d.printer(), "earlier\f" + want);
}

TEST(PricingPrint, EverySectionInOrder) {
    Disk d;
    ASSERT_EQ(run(d, start_at_line0() + print_report({1, 2, 3}) + quit), 0);
    const std::string p = d.printer();
    const size_t summary = p.find("PRICE SUMMARY"), profile = p.find("PROFILE"),
                 specs = p.find("SPECIFICATIONS"), features = p.find("FEATURES"),
                 package = p.find("PREFERRED EQUIPMENT PACKAGE: 210A"),
                 options = p.find("INDIVIDUAL OPTIONS");
    ASSERT_NE(options, std::string::npos) << p;
    EXPECT_LT(summary, profile);
    EXPECT_LT(profile, specs);
    EXPECT_LT(specs, features);
    EXPECT_LT(features, package);
    EXPECT_LT(package, options);
    // Four sections end in a form feed; the summary runs on into the profile.
    EXPECT_EQ(std::count(p.begin(), p.end(), '\f'), 4);
    EXPECT_EQ(p.back(), '\f');
}

struct ScreenCase {
    const char* name;
    std::string script; // after the start at line 0, before printing
    std::vector<std::string> printed;
    std::vector<std::string> not_printed;
};

// A printed line of an individual option: mark, text, price word at column 85.
std::string opt_line(char mark, const std::string& text, const std::string& word) {
    std::string s = std::string("\n\n[") + mark + "] " + text;
    s.resize(std::max<size_t>(s.size(), 86), ' ');
    return s + word;
}

const std::string V6 = "2.5L V6 engine, dual overhead cam, 24 valves";
const std::string I4 = "2.0L 4-cyl engine, single overhead cam, 8 valves";

// The individual options of 212A: Left from PgUp, as a model with three
// packages has its moves cut to the four commands and three labels.
const std::string open_212a =
    "key alt+o\n" + W + "key left\nkey alt+i\n" + W + "key tab\nkey tab\n";

// Each case then prints the summary and the options section.
const ScreenCase screen_cases[] = {
    {"package with options: marks, totals and price words",
     open_212a + keys("down", 3) + "key enter\nkey down\nkey enter\nkey alt+o\n" + W,
     {"PREFERRED EQUIPMENT PACKAGE: 212A", opt_line(' ', I4, "inc"),
      opt_line(' ', "5-speed manual transmission with overdrive", "n/a"),
      opt_line('x', "4-speed automatic overdrive transmission, electronic", "n/c"),
      opt_line('x', "Remote keyless entry with illuminated entry", "215   "),
      "Total Additional Options: $215 ", "Individual options ........................... $215 "},
     {}},
    {"exclusive class, added item and price change",
     // The 2.0L, then the 2.5L (drops the 2.0L); the wind deflector refused
     // before the moonroof is checked, then taken; the console at its lowered price.
     open_212a + "key enter\nkey down\nkey enter\n" + keys("down", 15) +
         "key enter\nkey up\nkey enter\n" + "key down\nkey enter\n" + keys("up", 8) +
         "key enter\nkey alt+o\n" + W,
     {opt_line(' ', I4, "inc"), opt_line('x', V6, "650   "),
      opt_line('x', "Power moonroof, tilt and slide glass panel", "595   "),
      opt_line('x', "Moonroof wind deflector", "55    "),
      opt_line('x', "Overhead console with map lights and storage", "70    "),
      "Total Additional Options: $1,370"},
     {opt_line('x', "Overhead console with map lights and storage", "120   ")}},
    {"packages screen cancel goes back to the committed package",
     "key alt+o\n" + W + keys("right", 5) + "key esc\n" + W,
     {"PREFERRED EQUIPMENT PACKAGE: 210A", "package 210A"},
     {"211A"}},
    {"individual options cancel keeps the committed package and its total",
     open_ind_opt(0) + "key down\nkey enter\nkey alt+o\n" + W + open_ind_opt(3) +
         "key enter\nkey esc\n" + W,
     {"PREFERRED EQUIPMENT PACKAGE: 210A", opt_line('x', V6, "650   "),
      "Total Additional Options: $650 "},
     {"[x] 2.0L"}},
    {"OK on the second package commits it",
     open_ind_opt(5) + "key down\nkey enter\nkey alt+o\n" + W,
     {"PREFERRED EQUIPMENT PACKAGE: 211A", "package 211A", "$1,175", opt_line('x', V6, "650   "),
      "Total Additional Options: $650 "},
     {}},
    // Alt-C leaves the individual options and the packages screen uncommitted:
    // the check is undone with the visit.
    {"alt-c cancels the individual options",
     open_ind_opt(0) + "key down\nkey enter\nkey alt+c\n" + W,
     {opt_line(' ', V6, "650   "), "Total Additional Options: $0 "},
     {"[x]"}},
    // A new vehicle and back: the packages are built anew with nothing
    // selected, and the list saved for (line 0, model 0, 210A) is not shown.
    {"a model change drops the saved list",
     open_ind_opt(0) + "key down\nkey enter\nkey alt+o\n" + W + "key alt+m\n" + W +
         "click 300 220\nmove 5 470\nkey alt+o\n" + W + to_line0() + W + open_ind_opt(0) +
         "key alt+o\n" + W,
     {"PREFERRED EQUIPMENT PACKAGE: 210A", opt_line(' ', V6, "650   "),
      "Total Additional Options: $0 ", "Individual options ........................... $0 "},
     {"[x]"}},
    // A (OK), B (cancelled), A again: A's saved list comes back with its marks;
    // the quit then goes through an ASan build with nothing freed twice.
    {"individual options reuse A, B, A",
     open_ind_opt(0) + "key down\nkey enter\nkey alt+o\n" + W + open_ind_opt(3) +
         "key enter\nkey down\nkey enter\nkey esc\n" + W + "key alt+o\n" + W +
         "key left\nkey alt+i\n" + W + "key alt+o\n" + W,
     {"PREFERRED EQUIPMENT PACKAGE: 210A", opt_line('x', V6, "650   "),
      "Total Additional Options: $650 ", "Individual options ........................... $650 "},
     {"[x] 2.0L"}},
};

void PrintTo(const ScreenCase& c, std::ostream* os) {
    *os << c.name;
}

class PricingScreens : public ::testing::TestWithParam<ScreenCase> {};

TEST_P(PricingScreens, PrintedResult) {
    const ScreenCase& c = GetParam();
    Disk d;
    ASSERT_EQ(run(d, start_at_line0() + c.script + print_report({3}) + quit), 0) << d.records;
    const std::string p = d.printer();
    for (const std::string& s : c.printed) EXPECT_TRUE(has(p, s)) << s << "\n" << p;
    for (const std::string& s : c.not_printed) EXPECT_FALSE(has(p, s)) << s << "\n" << p;
}

INSTANTIATE_TEST_SUITE_P(Cases, PricingScreens, ::testing::ValuesIn(screen_cases),
                         [](const auto& info) { return "Case" + std::to_string(info.index); });

// The first and the last item of line 0's fourth model's 222A ticked through
// the screen: the 2.0L engine, a credit of 390, and the bodyside moldings,
// 65. The total counts both, and a credit is written "-$390"; opening the
// screen again and taking it unchanged counts them again from the marks.
TEST(PricingPrint, FirstAndLastItemsAndCredits) {
    Disk d;
    const std::string fourth_model = "key alt+m\n" + W + "key tab\nkey tab\n" + keys("up", 40) +
                                     "key tab\n" + keys("down", 3) + "key alt+o\n" + W;
    const std::string ends =
        open_212a + "key enter\n" + keys("down", 18) + "key enter\nkey alt+o\n" + W;
    const std::string again = "key alt+o\n" + W + "key alt+i\n" + W + "key alt+o\n" + W;
    ASSERT_EQ(d.start(W + fourth_model + ends + again + "shot summary\n" + print_report({3}) + quit,
                      {}, {"VPC_DRAWLOG=1"}),
              0)
        << d.records;
    // The summary's individual options row (y 240) shows the credit.
    const draw_record rec = drawlog_parse(pricing_test::read_file(d.shots + "/summary.draw"));
    std::string shown;
    for (const draw_text_run& t : rec.texts)
        if (t.cell.y0 <= 245 && t.cell.y1 >= 245 && t.cell.x0 >= 470) shown += t.text;
    EXPECT_NE(shown.find("325"), std::string::npos) << shown;
    EXPECT_NE(shown.find("-$"), std::string::npos) << shown;
    const std::string p = d.printer();
    for (const std::string& s :
         {opt_line('x', I4, "-$390 "), opt_line('x', "Bodyside protection moldings", "65    "),
          std::string("PREFERRED EQUIPMENT PACKAGE: 222A"),
          std::string("\n\n  Individual options ........................... -$325   \n"),
          std::string("\n       Total Additional Options: -$325   ")})
        EXPECT_TRUE(has(p, s)) << s << "\n" << p;
}

} // namespace

namespace {

// A printer that does not print: off line, a command that exits with a status
// other than 0, cannot start or never reads, a file in a folder that does not
// exist, the default PRN.TXT being a folder. The report brings up the
// critical-error box once; Esc there stops the whole report and the print
// menu stays up as it was, so that nothing looks printed; a printer command
// does not outlive the run.
TEST(PricingPrint, PrinterThatDoesNotPrintStopsTheReportAtOneBox) {
    const struct {
        const char* what;
        std::string setting;
        bool prn_folder = false; // PRN.TXT made a folder
    } cases[] = {
        {"off line", "VPC_FAULT=printer"},
        {"command exits 1", "VPC_PRINTER=|false"},
        {"command not found", "VPC_PRINTER=|/no/such/lp"},
        {"no command", "VPC_PRINTER=|"},
        {"command never reads", "VPC_PRINTER=|./printer.sh"},
        {"folder that does not exist", "VPC_PRINTER=/no/such/folder/PRN.TXT"},
        {"PRN.TXT is a folder", "VPC_PRINTER=PRN.TXT", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Disk d;
        if (c.prn_folder) std::filesystem::create_directory(d.file("PRN.TXT"));
        pricing_test::write_file(d.file("printer.sh"),
                                 "#!/bin/sh\necho $$ > printer.pid\nexec sleep 30\n");
        std::filesystem::permissions(d.file("printer.sh"), std::filesystem::perms::owner_all);
        std::string s = start_at_line0() + "key alt+t\n" + W + "shot menu\nkey alt+o\nshot box\n";
        s += "key esc\n" + W + "shot after\n" + quit;
        ASSERT_EQ(d.start(s, {}, {c.setting}), 0) << d.records;
        EXPECT_EQ(d.printer(), "");
        if (c.prn_folder) {
            EXPECT_TRUE(std::filesystem::is_empty(d.file("PRN.TXT")));
        }
        EXPECT_TRUE(d.lines("exec").empty()) << d.records; // no hand-over to the launcher
        const auto menu = pricing_test::load_png(d.shot("menu"));
        const auto box = pricing_test::load_png(d.shot("box"));
        const auto after = pricing_test::load_png(d.shot("after"));
        ASSERT_TRUE(menu && box && after);
        EXPECT_FALSE(*menu == *box);  // the box is up
        EXPECT_TRUE(*menu == *after); // one Esc: no further box, the menu as it was
        const std::string pid = read_file(d.file("printer.pid"));
        EXPECT_EQ(pid.empty(), c.setting.find("printer.sh") == std::string::npos);
        if (!pid.empty()) {
            EXPECT_TRUE(pricing_test::process_ends(std::stoi(pid), 2000)) << pid;
        }
    }
}

} // namespace
