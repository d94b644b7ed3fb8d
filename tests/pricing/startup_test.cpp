// QUOVANTD from start to end on the fixture disk: the command line and its
// exit codes, the memory warning, the hidden quit keys, and the hand-over to
// the launcher.
#include <gtest/gtest.h>

#include <cctype>

#include "e2e_support.h"

using pricing_test::Disk;
using pricing_test::to_line0;

namespace {

// Starts the program on a fixture disk with scripted keys, then judges the run by its exit code,
// the captured console text and the recorded events. Two tables of cases drive parameterized
// tests, while single tests cover the version text, an empty model list, low memory and the
// launcher. A run that stops at a screen for want of keys gives 86, which tells waiting apart from
// ending. Changes to the disk's files come before start, because the run works on them.
constexpr int kScriptEnd = 86; // the headless run ran out of keys while the program waited

// A test name made of the letters and digits of a case's description.
std::string test_name(const char* text) {
    std::string out;
    bool up = true;
    for (const char* p = text; *p; ++p) {
        if (std::isalnum(static_cast<unsigned char>(*p))) {
            // A letter after a blank or sign is raised and the sign itself dropped: "start state
            // -1 ends at once" gives StartState1EndsAtOnce. googletest needs unique names, so a
            // case worded with state 1 would clash with that one. The casts matter because isalnum
            // and toupper are undefined for negative char values.
            out += up ? static_cast<char>(std::toupper(static_cast<unsigned char>(*p))) : *p;
            up = false;
        } else {
            up = true;
        }
    }
    return out;
}

struct CommandCase {
    const char* name;
    // The start number 65538 wraps to 65538 - 65536 = 2, the model screen, so Esc there leads on
    // to the main menu. The two long range cases are 2^32 + 1 and 1 - 2^32: both would come out as
    // 1 if the number wrapped at 32 bits instead of saturating.
    std::vector<std::string> args;
    std::string script;
    int exit_code;
};

// Exit codes: 1 after the driver returns, 0 for -v, 86 while a screen waits.
const CommandCase command_cases[] = {
    {"no options: the main menu waits", {}, "", kScriptEnd},
    {"start state 0 ends at once", {"-n0"}, "", 1},
    {"start state 14 ends at once", {"-n14"}, "", 1},
    {"start state -1 ends at once", {"-n-1"}, "", 1},
    {"the number is read from the third character", {"x-n5"}, "", 1},
    {"another screen waits", {"-n12"}, "", kScriptEnd},
    {"leaving another screen ends the driver", {"-n12"}, "key esc\n", 1},
    // The number saturates at the 32-bit long range before its low 16 bits
    // are taken: too large gives -1, too small 0; both end the driver at once.
    {"a start number above the long range", {"-n4294967297"}, "", 1},
    {"a start number below the long range", {"-n-4294967295"}, "", 1},
    {"a start number that wraps in 16 bits", {"-n65538"}, "key esc\n", kScriptEnd},
    {"the leftmost start option wins (model screen waits)", {"-n2", "-n5"}, "", kScriptEnd},
    {"the leftmost start option wins (help waits)", {"-n12", "-n0"}, "", kScriptEnd},
    {"the leftmost start option wins (ends at once)", {"-n0", "-n12"}, "", 1},
    {"model screen Esc leads to the main menu", {"-n2"}, "key esc\n", kScriptEnd},
    {"model screen OK ends the driver", {"-n2"}, "key alt+o\n", 1},
    {"version", {"-v"}, "", 0},
    {"version after a start option", {"-v", "-n3"}, "", 0},
    {"capital V", {"-V"}, "", 0},
    {"an unknown argument is ignored", {"hello"}, "", kScriptEnd},
};

// googletest finds this overload through the argument type and shows the description when a case
// fails, in place of the raw bytes of the struct.
void PrintTo(const CommandCase& c, std::ostream* os) {
    *os << c.name;
}

class CommandLine : public testing::TestWithParam<CommandCase> {};

TEST_P(CommandLine, ExitCode) {
    const CommandCase& c = GetParam();
    Disk run;
    EXPECT_EQ(run.start(c.script, c.args), c.exit_code) << run.records;
    // The fixture's tables are sound: no database error is logged.
    EXPECT_FALSE(std::filesystem::exists(run.file("ERRORS.LOG"))) << run.records;
    // In this table exit code 0 belongs to the version cases alone. A new row that ends with 0 for
    // another reason would also be expected to print the version text.
    const bool version = c.exit_code == 0;
    EXPECT_EQ(run.console().find("The VAKO Quovant!, Version 6.0     December 8, 1994") !=
                  std::string::npos,
              version)
        << run.console();
}

INSTANTIATE_TEST_SUITE_P(Pricing, CommandLine, testing::ValuesIn(command_cases),
                         [](const auto& info) { return test_name(info.param.name); });

TEST(Pricing, VersionLinesInOrder) {
    Disk run;
    ASSERT_EQ(run.start("", {"-v"}), 0);
    const std::string c = run.console();
    // The doubled backslash searches for a backslash followed by the letter n, since the console
    // record holds line breaks in escaped form.
    const size_t first = c.find("\\nThe VAKO Quovant!, Version 6.0     December 8, 1994\\n");
    const size_t second = c.find("\\n\\nCreated and produced for the Vako Motor Company.\\n");
    // npos is the largest size_t, so a missing second line would pass the order check below; both
    // finds have to be confirmed first.
    ASSERT_NE(first, std::string::npos) << c;
    ASSERT_NE(second, std::string::npos) << c;
    EXPECT_LT(first, second);
}

TEST(Pricing, NoModelLinesEndsWithZero) {
    Disk run;
    pricing_test::fs::copy(std::string(PRICING_FIXTURE_NOLINES) + "/CONFIG.DBF",
                           run.file("CONFIG.DBF"),
                           pricing_test::fs::copy_options::overwrite_existing);
    // No keys are scripted, so a screen that waited would give 86; 0 shows that the program ended
    // by itself.
    EXPECT_EQ(run.start(""), 0) << run.records;
}

// A table that the disk cannot read (the machine's injected disk fault) gets
// the kit's report once, at start-up. Without the model lines the run cannot
// go on: it ends with 1 in text mode, not with the 0 of an empty database.
// Any other table leaves the program running on the tables it can read: the
// main menu shows the same vehicle and figures as with every table read.
TEST(Pricing, TableDiskFaultAtStartUp) {
    const struct {
        const char* file;
        int exit_code;
    } cases[] = {{"MODELLIN.DBF", 1},         {"modellin.cdx", 1},
                 {"SPEC.DBF", kScriptEnd},    {"spec.cdx", kScriptEnd},
                 {"CONFIG.DBF", kScriptEnd},  {"MODLILAB.DBF", kScriptEnd},
                 {"MODELLAB.DBF", kScriptEnd}};
    const std::string to_menu = to_line0() + "shot menu\n";
    Disk clean;
    ASSERT_EQ(clean.start(to_menu), kScriptEnd) << clean.records;
    const auto menu = pricing_test::load_png(clean.shot("menu"));
    ASSERT_TRUE(menu);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        Disk run;
        EXPECT_EQ(run.start("key space\n" + to_menu, {},
                            {std::string("VPC_FAULT=disk:") + c.file, "VPC_FINAL_SHOT=1"}),
                  c.exit_code)
            << run.records;
        const std::string con = run.console();
        EXPECT_NE(con.find("Cannot read file\\nFile Name: "), std::string::npos) << con;
        EXPECT_EQ(con.find("Error Number"), con.rfind("Error Number")) << con;
        EXPECT_FALSE(std::filesystem::exists(run.file("ERRORS.LOG")));
        if (c.exit_code == 1) {
            EXPECT_FALSE(std::filesystem::exists(run.shot("menu")));
            const auto last = pricing_test::load_png(run.shot("final"));
            ASSERT_TRUE(last);
            EXPECT_EQ(last->width, 720) << "text mode";
            continue;
        }
        EXPECT_TRUE(pricing_test::load_png(run.shot("menu")) == menu);
    }
}

struct MemoryCase {
    const char* freemem;
    bool warned;
};

TEST(Pricing, MemoryWarningBelowTheLimit) {
    // The limit lies at 550 * 1024 = 563200 bytes: 233200 + 330000 reaches it exactly, and 233199
    // falls one byte short.
    const MemoryCase cases[] = {{"233200", false}, {"233199", true}, {"100000", true}};
    for (const MemoryCase& c : cases) {
        SCOPED_TRACE(c.freemem);
        Disk run;
        // The warning waits for a key; the main menu then waits for the next.
        run.start("key space\n", {}, {std::string("VPC_FREEMEM=") + c.freemem});
        // Both outcomes end in 86, because without the warning the space goes to the main menu,
        // which keeps waiting. The console text is what tells them apart.
        EXPECT_EQ(run.exit_code, kScriptEnd);
        const std::string con = run.console();
        EXPECT_EQ(con.find("    Warning: This program requires more DOS memory to run.\\n") !=
                      std::string::npos,
                  c.warned)
            << con;
    }
    Disk run;
    run.start("key space\n", {}, {"VPC_FREEMEM=233199"});
    // (233199 + 330000 + 512) / 1024 = 550
    EXPECT_NE(run.console().find("before running this program, current only have 550K (563199)."),
              std::string::npos)
        << run.console();
    EXPECT_NE(run.console().find("                    press any key to continue"),
              std::string::npos);
}

struct QuitCase {
    const char* name;
    std::string script;
    int exit_code;
};

const QuitCase quit_cases[] = {
    {"Alt-F5", "key alt+f5\n", 0},
    {"Alt-B Alt-Y Alt-E", "key alt+b\nkey alt+y\nkey alt+e\n", 0},
    {"Alt-B Alt-B Alt-Y Alt-E", "key alt+b\nkey alt+b\nkey alt+y\nkey alt+e\n", 0},
    {"a key between breaks the sequence", "key alt+b\nkey alt+y\nkey x\nkey alt+e\n", kScriptEnd},
    {"Alt-Y Alt-E alone", "key alt+y\nkey alt+e\n", kScriptEnd},
    {"Alt-F5 in type-ahead", "typeahead alt+f5\n", 0},
    {"Alt-F5 on the model screen", "key alt+m\nkey alt+f5\n", 0},
    {"Alt-B Alt-Y Alt-E on the model screen", "key alt+m\nkey alt+b\nkey alt+y\nkey alt+e\n", 0},
    {"the delay switches reach the screens",
     "key alt+d\nkey alt+n\nkey ctrl+left\nkey ctrl+right\n"
     "key alt+f5\n",
     0},
};

void PrintTo(const QuitCase& c, std::ostream* os) {
    *os << c.name;
}

class QuitKeys : public testing::TestWithParam<QuitCase> {};

TEST_P(QuitKeys, EndTheProgram) {
    const QuitCase& c = GetParam();
    Disk run;
    EXPECT_EQ(run.start(c.script), c.exit_code) << run.records;
    // Esc on the main menu also ends with 0 but tries the launcher first, so the absence of an
    // exec record is what marks a quit by the hidden keys.
    EXPECT_TRUE(run.lines("exec").empty());
}

INSTANTIATE_TEST_SUITE_P(Pricing, QuitKeys, testing::ValuesIn(quit_cases),
                         [](const auto& info) { return test_name(info.param.name); });

TEST(Pricing, EscExecsTheLauncherStandIn) {
    Disk run;
    EXPECT_EQ(run.start("key esc\n"), 0) << run.records;
    const auto execs = run.lines("exec");
    ASSERT_EQ(execs.size(), 1u) << run.records;
    // exec <program> <resolved> <result>, no arguments
    EXPECT_EQ(execs[0].rfind("vako.exe\t", 0), 0u) << execs[0];
    EXPECT_NE(execs[0].find(run.dir + "/vako.exe"), std::string::npos) << execs[0];
    // The stand-in ran and said what it is.
    EXPECT_GE(run.lines("run").size(), 2u) << run.records;
}

TEST(Pricing, FailedExecEndsWithZero) {
    Disk run;
    std::filesystem::remove(run.file("vako.exe"));
    // The exit code equals that of a successful hand-over; the -1 result in the exec record is
    // what shows the failure.
    EXPECT_EQ(run.start("key esc\n"), 0) << run.records;
    const auto execs = run.lines("exec");
    ASSERT_EQ(execs.size(), 1u) << run.records;
    EXPECT_NE(execs[0].find("\t-1"), std::string::npos) << execs[0];
    EXPECT_EQ(run.lines("exit"), std::vector<std::string>{"0"});
}

} // namespace
