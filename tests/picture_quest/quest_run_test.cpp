// The questionnaire run end to end: answers typed across pages, a refused
// rating, Enter on a page's last field, PgUp back from the last page, the
// printed letter after the printer-ready dialog, a printer that is off line,
// and the hand-over to the multimedia interface at the end.
#include <gtest/gtest.h>

#include <cctype>
#include <signal.h>
#include <unistd.h>

#include <fstream>
#include <string>

#include "../common/program_run.h"

namespace {

namespace fs = std::filesystem;
using e2e::slurp;

struct QuestDisk : e2e::Folder {
    QuestDisk() : e2e::Folder("/tmp/vako-quest-XXXXXX") {
        for (const auto& e : fs::directory_iterator(QUEST_DEMO)) {
            const std::string ext = e.path().extension().string();
            const std::string name = e.path().filename().string();
            if (ext == ".DBF" || ext == ".CDX" || ext == ".FPT" || ext == ".SET" ||
                name == "vakoglim.res" || name == "wheelbx.ecp")
                fs::copy_file(e.path(), dir / name);
        }
        fs::copy_file(fs::path(QUEST_DISK) / "vakoglim.glb", dir / "vakoglim.glb");
        fs::copy_file(SEQ_STANDIN, dir / "VAKOINTE.EXE");
    }
    int run(const std::string& script, const std::vector<std::string>& args,
            std::map<std::string, std::string> env = {}) const {
        std::ofstream(dir / "script.txt") << script;
        env["VPC_SCRIPT"] = (dir / "script.txt").string();
        env["VPC_RECORD"] = (dir / "record.txt").string();
        env["VPC_STANDIN_LOG"] = (dir / "standins.log").string();
        return e2e::run_program(dir, VAKOGLIM_BIN, args, env);
    }
    std::string letter() const { return slurp(dir / "PRN.TXT"); }
    std::string record() const { return slurp(dir / "record.txt"); }
    std::string handed_to() const { return slurp(dir / "standins.log"); }
};

// The letter without its date line, which follows the clock.
std::string undated(const std::string& letter) {
    const std::string label = "Date:  ";
    std::string out;
    size_t from = 0;
    for (size_t at = letter.find(label); at != std::string::npos; at = letter.find(label, from)) {
        size_t end = at + label.size();
        while (end < letter.size() &&
               (std::isdigit(static_cast<unsigned char>(letter[end])) || letter[end] == '-'))
            ++end;
        out.append(letter, from, at + label.size() - from).append(1, '?');
        from = end;
    }
    return out.append(letter, from, std::string::npos);
}

TEST(Questionnaire, AnswersAcrossPagesReachTheLetter) {
    QuestDisk disk;
    // The introduction pages open with a transition that a key would cut short.
    const std::string script = "wait 3000\nkey pgdn\n" // introduction
                               "wait 3000\nkey pgdn\n" // how to answer
                               "text 11\nkey tab\n"    // page 2: refused with a beep
                               "text 7\nkey tab\nkey pgdn\n"
                               "text 5\nkey enter\ntext 6\nkey enter\ntext 7\nkey enter\n"
                               "text Sedan\nkey pgdn\n"      // page 4
                               "text 2\nkey pgdn\n"          // page 5
                               "text 1\nkey pgdn\n"          // page 6
                               "text Great disk\nkey pgdn\n" // page 7
                               "key pgdn\nkey pgdn\nkey pgdn\nkey pgdn\n"
                               "text 1\nkey pgdn\n"                      // page 12
                               "text Ann\nkey tab\ntext Lee\nkey pgup\n" // page 13, back
                               "key tab\ntext 2\nkey pgdn\n" // page 12 again: its second answer
                               "key pgdn\n"                  // page 13 to the final page
                               "key f7\nkey y\n"
                               "key esc\n";
    EXPECT_EQ(disk.run(script, {"-n8", "-c0"}), 0);
    const std::string letter = disk.letter();
    for (const char* piece :
         {"From: Ann Lee\n\r", " 1. Tintora! Colors (7) Vehicle Graphics (0) Profile (0)",
          " 2. Drive Graphics (5) Drive Challenge (6) Drive Enjoyment (7)", " 3. Sedan\n\r",
          " 4. Shared/Copied", " 5. Share with 1 person", " 6. Great disk",
          "386 (Currently own)             486 (  Plan to buy)"})
        EXPECT_NE(letter.find(piece), std::string::npos) << piece << "\n" << letter;
    EXPECT_FALSE(e2e::record_lines(disk.record(), "sound").empty()); // the refused 11
    EXPECT_EQ(disk.handed_to(), "VAKOINTE.EXE\t-Return\n");
}

// One click on "PgDn-Next" turns one page, however long the button is held:
// page 12 leads to page 13, whose first field takes the name, and never on to
// the final page, where "F7-Print" lies under the same spot.
TEST(Questionnaire, OneClickTurnsOnePage) {
    for (const int held_ms : {50, 100, 200, 2000}) {
        QuestDisk disk;
        std::string script = "wait 3000\nkey pgdn\nwait 3000\nkey pgdn\n"; // to page 2
        for (int page = 2; page < 12; ++page) script += "key pgdn\n";
        script += "move 180 370\npress\nwait " + std::to_string(held_ms) +
                  "\nrelease\n"
                  "text Ann\nkey pgdn\nkey f7\nkey y\nkey esc\n";
        EXPECT_EQ(disk.run(script, {"-n8", "-c0"}), 0) << held_ms;
        EXPECT_NE(disk.letter().find("From: Ann \n\r"), std::string::npos) << held_ms << " ms\n"
                                                                           << disk.letter();
    }
}

TEST(Questionnaire, EmptyAnswersPrintTheEmptyLetter) {
    QuestDisk disk;
    EXPECT_EQ(disk.run("key f7\nkey y\nkey esc\n", {"-n23", "-c0"}), 0);
    EXPECT_EQ(undated(disk.letter()),
              undated(slurp(fs::path(QUEST_GOLDEN_DIR) / "letter_empty.txt")));
}

TEST(Questionnaire, PrinterOffLineAsksAgainAndNoCancels) {
    QuestDisk disk;
    EXPECT_EQ(disk.run("key f7\nkey y\nkey n\nkey esc\n", {"-n23", "-c0"},
                       {{"VPC_PRINTER_STATUS", "offline"}}),
              0);
    EXPECT_EQ(disk.letter(), "");
    EXPECT_EQ(disk.handed_to(), "VAKOINTE.EXE\t-Return\n");
}

// True when process `pid` is gone, or goes within `ms` milliseconds.
bool process_ends(pid_t pid, int ms) {
    for (int waited = 0; ::kill(pid, 0) == 0; waited += 10) {
        if (waited >= ms) return false;
        ::usleep(10000);
    }
    return true;
}

// A printer that does not print brings up the printer error: the error form
// of the printer-ready dialog for a target that cannot be had, the
// critical-error box for a command that fails or never reads. Its answer
// cancels the letter and leaves the final page as it was; nothing is printed
// and no printer command outlives the run and the hand-over.
TEST(Questionnaire, PrinterThatDoesNotPrintShowsThePrinterError) {
    const struct {
        const char* what;
        std::string printer;
        const char* answer; // to the printer error
    } cases[] = {
        {"folder that does not exist", "/no/such/folder/PRN.TXT", "key n\n"},
        {"PRN.TXT is a folder", "PRN.TXT", "key n\n"},
        {"command not found", "|/no/such/lp", "key n\n"},
        {"command exits 1", "|false", "key esc\n"},
        {"command never reads", "|./printer.sh", "key esc\n"},
    };
    std::string to_final = "wait 3000\nkey pgdn\nwait 3000\nkey pgdn\n";
    for (int page = 0; page < 13; ++page) to_final += "key pgdn\n";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QuestDisk disk;
        std::ofstream(disk.dir / "printer.sh")
            << "#!/bin/sh\necho $$ > printer.pid\nexec sleep 30\n";
        fs::permissions(disk.dir / "printer.sh", fs::perms::owner_all);
        if (c.printer == "PRN.TXT") fs::create_directory(disk.dir / "PRN.TXT");
        const std::string script = to_final + "shot final\nkey f7\nkey y\nshot error\n" + c.answer +
                                   "shot back\nkey esc\n";
        EXPECT_EQ(disk.run(script, {"-n8", "-c0"},
                           {{"VPC_PRINTER", c.printer}, {"VPC_SHOTS", disk.dir.string()}}),
                  0);
        const std::string final_page = slurp(disk.dir / "final.png");
        ASSERT_FALSE(final_page.empty());
        EXPECT_NE(slurp(disk.dir / "error.png"), final_page);
        EXPECT_EQ(slurp(disk.dir / "back.png"), final_page);
        EXPECT_EQ(disk.letter(), "");
        if (c.printer == "PRN.TXT") {
            EXPECT_TRUE(fs::is_empty(disk.dir / "PRN.TXT"));
        }
        EXPECT_EQ(disk.handed_to(), "VAKOINTE.EXE\t-Return\n");
        const std::string pid = slurp(disk.dir / "printer.pid");
        EXPECT_EQ(pid.empty(), c.printer != "|./printer.sh");
        if (!pid.empty()) {
            EXPECT_TRUE(process_ends(std::stoi(pid), 2000)) << pid;
        }
    }
}

TEST(Questionnaire, NoAtTheQuestionPrintsNothing) {
    QuestDisk disk;
    EXPECT_EQ(disk.run("key f7\nkey n\nkey esc\n", {"-n23", "-c0"}), 0);
    EXPECT_EQ(disk.letter(), "");
}

} // namespace
