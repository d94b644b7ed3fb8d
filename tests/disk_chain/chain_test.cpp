// The demo disk's hand-overs end to end: VAKO, the picture program with its
// driving-game set-up, the multimedia interface and game stand-ins, the
// pricing program and back to the launcher, each program found by its DOS
// name and started by argument vector; checked from the record file.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../common/program_run.h"

namespace {

namespace fs = std::filesystem;

struct DemoCopy : e2e::Folder {
    DemoCopy() : e2e::Folder("/tmp/vako-chain-XXXXXX") {
        for (const auto& e : fs::directory_iterator(DEMO_DISK))
            if (e.is_regular_file()) fs::copy_file(e.path(), dir / e.path().filename());
    }
    // Runs VAKO with `script` typed along the chain; the exit code.
    int run(const std::string& script, const std::vector<std::string>& args = {}) const {
        std::ofstream(dir / "script.vpc") << script;
        return e2e::run_program(dir, (dir / "VAKO.EXE").string(), args,
                                {{"VPC_SCRIPT", (dir / "script.vpc").string()},
                                 {"VPC_SCRIPT_POS", (dir / "place").string()},
                                 {"VPC_RECORD", (dir / "record.txt").string()}});
    }
    // Each exec and spawn of the chain: its kind, DOS name, result and arguments.
    std::vector<std::string> handovers() const {
        const std::string rec = e2e::slurp(dir / "record.txt");
        std::vector<std::string> out;
        std::istringstream in(rec);
        for (std::string line; std::getline(in, line);) {
            const bool exec = line.rfind("exec\t", 0) == 0, spawn = line.rfind("spawn\t", 0) == 0;
            if (!exec && !spawn) continue;
            // kind, name, resolved path, result, arguments...: drop the path.
            std::vector<std::string> f;
            std::istringstream fields(line);
            for (std::string x; std::getline(fields, x, '\t');) f.push_back(x);
            std::string s = f[0] + " " + f[1] + " " + f[3];
            for (size_t i = 4; i < f.size(); ++i) s += " " + f[i];
            out.push_back(s);
        }
        return out;
    }
};

// The picture program's main menu buttons: vehicle, colours, profile, drive, exit.
const std::string kToDriveSetUp = "key right\nkey right\nkey right\nkey enter\n";

TEST(DiskChain, FromTheLauncherToThePricingProgramAndBack) {
    DemoCopy disk;
    const std::string script = kToDriveSetUp +
                               // Advanced, no sound, the fifth car.
                               "key down\nkey enter\nkey down\nkey enter\n"
                               "key down\nkey down\nkey down\nkey down\nkey enter\n"
                               "key g\n"    // the interface starts the game through VAKO
                               "key x\n"    // one race
                               "key esc\n"  // the picture program again: its exit
                               "key p\n"    // the interface starts the pricing program
                               "key esc\n"; // its Esc button: the launcher
    EXPECT_EQ(disk.run(script), 86);        // the script ends in the picture program again
    const auto h = disk.handovers();
    ASSERT_EQ(h.size(), 9u) << testing::PrintToString(h);
    EXPECT_EQ(h[0], "exec VAKOGLIM.EXE 0 -n2");
    EXPECT_EQ(h[1].rfind("exec VAKOINTE.EXE 0 /hn4 ", 0), 0u) << h[1];
    EXPECT_EQ(h[1].substr(h[1].size() - 4), " -n2") << h[1];
    EXPECT_EQ(h[2], "exec VAKO 0 /hn4");
    EXPECT_EQ(h[3], "spawn ZOOMRA.EXE 0 /hn4");
    EXPECT_EQ(h[4], "exec VAKOGLIM.EXE 0 -n2");
    EXPECT_EQ(h[5], "exec VAKOINTE.EXE 0 -Return");
    EXPECT_EQ(h[6], "exec QUOVANTD 0");
    EXPECT_EQ(h[7], "exec vako.exe 0");
    EXPECT_EQ(h[8], "exec VAKOGLIM.EXE 0 -n2");
}

struct DriveCase {
    const char* name;
    std::string keys;     // after the set-up opens
    std::string handover; // the interface's arguments
};

class DriveSetUp : public testing::TestWithParam<DriveCase> {};

TEST_P(DriveSetUp, BuildsTheGameArgument) {
    DemoCopy disk;
    disk.run(kToDriveSetUp + GetParam().keys);
    const auto h = disk.handovers();
    ASSERT_GE(h.size(), 2u) << testing::PrintToString(h);
    EXPECT_EQ(h[1].rfind("exec VAKOINTE.EXE 0 " + GetParam().handover, 0), 0u) << h[1];
}

INSTANTIATE_TEST_SUITE_P(
    Answers, DriveSetUp,
    testing::Values(DriveCase{"AdvancedNoFifthCar",
                              "key down\nkey enter\nkey down\nkey enter\n"
                              "key down\nkey down\nkey down\nkey down\nkey enter\n",
                              "/hn4 "},
                    DriveCase{"BeginnerYesFirstCar", "key enter\nkey enter\nkey enter\n", "/ey0 "},
                    // Esc at the second question: back to the menu, whose Esc ends the program.
                    DriveCase{"EscAtTheSecondQuestion", "key enter\nkey esc\nkey esc\n",
                              "-Return"}),
    [](const testing::TestParamInfo<DriveCase>& i) { return std::string(i.param.name); });

} // namespace
