// The launcher end to end: each case runs VAKO headless in a fresh folder with
// logging stand-ins for the programs it starts, and checks what they were given,
// what the launcher printed and its exit code.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "../common/program_run.h"

namespace fs = std::filesystem;

namespace {

struct Outcome {
    int code = -1;
    std::string log;     // the stand-ins' lines
    std::string console; // what the launcher printed
};

struct Disk : e2e::Folder {
    Disk() : e2e::Folder("/tmp/vako-launcher-XXXXXX") {}
    // A stand-in under a DOS name, in this folder or a sub-folder (the DOS path).
    void program(const std::string& name, const std::string& sub = "") const {
        const fs::path folder = sub.empty() ? dir : dir / sub;
        fs::create_directories(folder);
        fs::copy_file(SEQ_STANDIN, folder / name, fs::copy_options::overwrite_existing);
    }
};

using e2e::slurp;

Outcome run_vako(const Disk& disk, const std::vector<std::string>& args,
                 const std::map<std::string, std::string>& env = {}) {
    const fs::path log = disk.dir / "standins.log";
    const fs::path record = disk.dir / "record.txt";
    std::map<std::string, std::string> vars = {{"VPC_RECORD", record.string()},
                                               {"VPC_STANDIN_LOG", log.string()}};
    for (const auto& [k, v] : env) vars[k] = v;
    Outcome r;
    r.code = e2e::run_program(disk.dir, VAKO_BIN, args, vars);
    r.log = slurp(log);
    for (const std::string& c : e2e::record_lines(slurp(record), "console"))
        r.console += e2e::unescape(c);
    return r;
}

const std::string kVersion = "The Vako Simulator 6\n"
                             "Copyright (c) 1994 Vako Motor Company.  All rights reserved.\n"
                             "December 1, 1994  Vako Glimora! 2.0                    \n";

struct Case {
    const char* name;
    std::vector<std::string> args;
    std::string game_exits; // exit codes of the game's runs
    std::string log;        // the stand-ins' lines, in order
    int code;
    bool version;
};

class LauncherArgs : public testing::TestWithParam<Case> {};

TEST_P(LauncherArgs, StartsWhatItsArgumentsAsk) {
    const Case& c = GetParam();
    Disk disk;
    for (const char* p : {"VAKOGLIM.EXE", "ZOOMRA.EXE", "VAKO.EXE", "TD286.EXE"}) disk.program(p);
    std::map<std::string, std::string> env;
    if (!c.game_exits.empty()) env["VPC_STANDIN_EXITS_ZOOMRA_EXE"] = c.game_exits;
    const Outcome r = run_vako(disk, c.args, env);
    EXPECT_EQ(r.log, c.log);
    EXPECT_EQ(r.code, c.code);
    EXPECT_EQ(r.console, c.version ? kVersion : "");
}

INSTANTIATE_TEST_SUITE_P(
    Table, LauncherArgs,
    testing::Values(
        Case{"Default", {}, "", "VAKOGLIM.EXE\t-n2\n", 0, false},
        Case{"LeftmostNWins", {"-n8", "-n5"}, "", "VAKOGLIM.EXE\t-n8\n", 0, false},
        Case{"VersionAfterGameStopsBeforeIt", {"/hn4", "-v"}, "", "", 0, true},
        Case{"VersionBeforeGameRunsItFirst", {"-v", "/hn4"}, "", "ZOOMRA.EXE\t/hn4\n", 0, true},
        Case{"GameRunAgainWhileItExitsSeven",
             {"/ey0"},
             "7,7,7,0,3",
             "ZOOMRA.EXE\t/ey0\nZOOMRA.EXE\t/ey0\nZOOMRA.EXE\t/ey0\nZOOMRA.EXE\t/ey0\n"
             "VAKOGLIM.EXE\t-n2\n",
             0,
             false},
        Case{"GameArgumentCutToFour",
             {"/hn45x"},
             "",
             "ZOOMRA.EXE\t/hn4\nVAKOGLIM.EXE\t-n2\n",
             0,
             false},
        Case{"SecondCharacterCNotRun", {"/c12", "xc"}, "", "VAKOGLIM.EXE\t-n2\n", 0, false},
        Case{"OtherDashOptionsIgnored",
             {"-t", "-T", "-x", "", "z"},
             "",
             "VAKOGLIM.EXE\t-n2\n",
             0,
             false},
        Case{"ReexecGivenLastLooksAtNothingElse",
             {"-v", "/hn4", "-n7", "-r"},
             "",
             "VAKO.EXE\n",
             0,
             false},
        Case{"UpperCaseReexec", {"-R"}, "", "VAKO.EXE\n", 0, false},
        Case{"Debugger",
             {"-d", "-n3"},
             "",
             "TD286.EXE\t ..VAKOGLIM.EXE\t-m0x1f3a0042\t-n3\n",
             0,
             false},
        Case{"GamesRunBeforeTheHandOver",
             {"-n4", "/hy2", "/en6"},
             "",
             "ZOOMRA.EXE\t/en6\nZOOMRA.EXE\t/hy2\nVAKOGLIM.EXE\t-n4\n",
             0,
             false}),
    [](const testing::TestParamInfo<Case>& i) { return std::string(i.param.name); });

TEST(Launcher, MissingTargetsEndAsTheyShould) {
    Disk disk;
    // No picture program: the hand-over fails with 255; no launcher for -r: 0.
    EXPECT_EQ(run_vako(disk, {}).code, 255);
    EXPECT_EQ(run_vako(disk, {"-d"}).code, 255);
    EXPECT_EQ(run_vako(disk, {"-r"}).code, 0);
    // A game that cannot be started counts as ended.
    disk.program("VAKOGLIM.EXE");
    const Outcome r = run_vako(disk, {"/hn4"});
    EXPECT_EQ(r.log, "VAKOGLIM.EXE\t-n2\n");
    EXPECT_EQ(r.code, 0);
}

// Each run of the game is followed by vmode(0); the library remembers text
// mode once it has set it, so only the first of them reaches the BIOS.
TEST(Launcher, TextModeAfterEveryGameRun) {
    Disk disk;
    disk.program("VAKOGLIM.EXE");
    disk.program("ZOOMRA.EXE");
    const fs::path trace = disk.dir / "trace.txt";
    run_vako(disk, {"/hn4"},
             {{"VPC_STANDIN_EXITS_ZOOMRA_EXE", "7,7,0"}, {"VPC_TRACE", trace.string()}});
    std::istringstream in(slurp(trace));
    std::string calls;
    for (std::string line; std::getline(in, line);) {
        if (line.find("spawn ZOOMRA.EXE") != std::string::npos) calls += 'S';
        if (line.find("int 10h ax=0003") != std::string::npos) calls += 'T';
        if (line.find("exec VAKOGLIM.EXE") != std::string::npos) calls += 'E';
    }
    EXPECT_EQ(calls, "STSSE");
}

// One script typed along the chain: the game stand-in of the demo disk takes
// "r" (race again) on its first run and "x" on its second.
TEST(Launcher, OneScriptAlongTheChain) {
    Disk disk;
    disk.program("VAKOGLIM.EXE");
    fs::copy_file(ZOOMRA_STANDIN, disk.dir / "ZOOMRA.EXE");
    const fs::path script = disk.dir / "script.txt";
    std::ofstream(script) << "key r\nkey x\n";
    const fs::path record = disk.dir / "record.txt";
    const Outcome r = run_vako(
        disk, {"/ey2"},
        {{"VPC_SCRIPT", script.string()}, {"VPC_SCRIPT_POS", (disk.dir / "place").string()}});
    EXPECT_EQ(r.log, "VAKOGLIM.EXE\t-n2\n");
    const std::string rec = slurp(record);
    EXPECT_NE(rec.find("spawn\tZOOMRA.EXE\t" + (disk.dir / "ZOOMRA.EXE").string() +
                       "\t7\t/ey2\n"
                       "spawn\tZOOMRA.EXE\t" +
                       (disk.dir / "ZOOMRA.EXE").string() + "\t0\t/ey2\n"),
              std::string::npos)
        << rec;
}

TEST(Launcher, ProgramsAreFoundAlongTheDosPath) {
    Disk disk;
    disk.program("VAKOGLIM.EXE", "bin");
    disk.program("zoomra.exe", "bin");
    const Outcome r = run_vako(disk, {"/ey3"}, {{"VPC_DOSPATH", (disk.dir / "bin").string()}});
    EXPECT_EQ(r.log, "zoomra.exe\t/ey3\nVAKOGLIM.EXE\t-n2\n");
    EXPECT_EQ(r.code, 0);
}

TEST(Launcher, MemoryCheckAtItsLimit) {
    Disk disk;
    disk.program("VAKOGLIM.EXE");
    disk.program("ZOOMRA.EXE");
    Outcome r = run_vako(disk, {"/hn1"}, {{"VPC_FREEMEM", "399999"}});
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.log, "ZOOMRA.EXE\t/hn1\n"); // the game ran before the check
    EXPECT_EQ(r.console, "\nSorry.  This program requires more memory.\n"
                         "You should have 520K DOS application memory available\n"
                         "before running this program, only have 399999");
    fs::remove(disk.dir / "standins.log");
    r = run_vako(disk, {}, {{"VPC_FREEMEM", "400000"}});
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(r.log, "VAKOGLIM.EXE\t-n2\n");
}

} // namespace
