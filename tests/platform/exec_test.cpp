#include <fcntl.h>
#include <signal.h>

#include <cstdlib>

#include "pc/dos.h"
#include "pc/dosstate.h"
#include "pc/pc.h"
#include "test_util.h"

using namespace vpc_test;
namespace fs = std::filesystem;

namespace {

// A stand-in program installed under a DOS name in `dir`.
void install(const std::string& dir, const std::string& name, bool executable = true) {
    // Also makes nested folders such as "bin1" inside a TempDir; a folder that already exists is
    // no error.
    fs::create_directories(dir);
    fs::copy_file(VPC_STANDIN, dir + "/" + name, fs::copy_options::overwrite_existing);
    // fs::permissions replaces the whole mode by default, so the copy ends up readable and
    // writable with no execute bit left.
    if (!executable)
        fs::permissions(dir + "/" + name, fs::perms::owner_read | fs::perms::owner_write);
}

// Sets the helper's variables for one scope. The destructor removes them instead of restoring
// earlier values, so two of these must not overlap: the first to go would clear the other's
// settings.
struct StandinEnv {
    std::string log;
    explicit StandinEnv(const TempDir& d, int exit_code = 0) : log(d.file("standin.log")) {
        setenv("VPC_STANDIN_LOG", log.c_str(), 1);
        // setenv copies the text, so the temporary string may die at the end of this statement.
        setenv("VPC_STANDIN_EXIT", std::to_string(exit_code).c_str(), 1);
    }
    ~StandinEnv() {
        unsetenv("VPC_STANDIN_LOG");
        unsetenv("VPC_STANDIN_EXIT");
    }
    // The lines without the descriptor counts (the test runner's own
    // inherited descriptors differ from one runner to the next).
    std::string lines() const {
        std::string t = read_file(log), out;
        for (size_t i = 0; i < t.size(); ++i) {
            // Near the end of the text compare looks at fewer than five characters, which simply
            // does not match.
            if (t.compare(i, 5, "\tfds=") == 0) {
                while (i < t.size() && t[i] != '\n') ++i;
                // Steps back so that the loop's ++i lands on the newline and copies it:
                // "A\tfds=3\n" becomes "A\n". Without this, the lines of several runs would join.
                --i;
                continue;
            }
            out += t[i];
        }
        return out;
    }
    // Keeps the descriptor counts, for the test that compares two runs in the same runner.
    std::string raw() const { return read_file(log); }
};

} // namespace

TEST(Programs, SpawnPassesArgumentsAndReturnsTheExitCode) {
    TempDir dir;
    install(dir.path, "ZOOMRA.EXE");
    StandinEnv env(dir, 7);
    pc::Machine& m = fresh_machine();
    // The list ends at its first empty string, as the DOS command tail does;
    // arguments reach the program unchanged (no shell: blanks and $ stay).
    EXPECT_EQ(pc::spawn("ZOOMRA.EXE", {"/abc", "two words", "$HOME;x", "", "after"}, true), 7);
    // One line per run: the program's name, then its arguments, each after a tab. "after" is
    // missing because the list was cut at the empty string.
    EXPECT_EQ(env.lines(), "ZOOMRA.EXE\t/abc\ttwo words\t$HOME;x\n");
    ASSERT_EQ(m.rec.processes.size(), 1u);
    const pc::ProcessEvent& ev = m.rec.processes[0];
    EXPECT_FALSE(ev.overlay);
    EXPECT_EQ(ev.program, "ZOOMRA.EXE");
    EXPECT_EQ(ev.resolved, dir.file("ZOOMRA.EXE"));
    // The event holds the shortened list, the same one the child received.
    EXPECT_EQ(ev.args, (std::vector<std::string>{"/abc", "two words", "$HOME;x"}));
    EXPECT_EQ(ev.result, 7);
}

// Case is ignored on both sides. A name without an extension finds .COM and .EXE but not .BAT, a
// given extension has to match, and a name with a folder or drive part is refused even when the
// file exists.
TEST(Programs, NamesMatchLikeDos) {
    const struct {
        const char* installed;
        const char* asked;
        bool found;
    } cases[] = {
        {"vakoglim.exe", "VAKOGLIM.EXE", true}, {"VakoInte.Exe", "vakointe.exe", true},
        {"TD286.EXE", "TD286", true},           {"td286.com", "TD286", true},
        {"TD286.BAT", "TD286", false},          {"VAKO.EXE", "VAKO", true},
        {"VAKO.EXE", "VAKO.COM", false},        {"VAKO.EXE", "sub/VAKO.EXE", false},
        {"VAKO.EXE", "..\\VAKO.EXE", false},    {"VAKO.EXE", "C:VAKO.EXE", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.installed) + " asked as " + c.asked);
        TempDir dir;
        install(dir.path, c.installed);
        StandinEnv env(dir, 3);
        pc::Machine& m = fresh_machine();
        EXPECT_EQ(pc::spawn(c.asked, {"x"}, false), c.found ? 3 : -1);
        // The log shows the name as installed, not as asked: "vakoglim.exe" even when VAKOGLIM.EXE
        // was requested. A failed lookup starts nothing, so the log stays empty.
        EXPECT_EQ(env.lines(), c.found ? std::string(c.installed) + "\tx\n" : "");
        ASSERT_EQ(m.rec.processes.size(), 1u);
        // A failed lookup is recorded too, with an empty resolved path.
        EXPECT_EQ(m.rec.processes[0].resolved, c.found ? dir.file(c.installed) : "");
    }
}

TEST(Programs, ComComesBeforeExeInTheSameFolder) {
    TempDir dir;
    // The .EXE is installed first, so the result cannot come from the .COM being the older file.
    install(dir.path, "TD286.EXE");
    install(dir.path, "TD286.COM");
    StandinEnv env(dir);
    fresh_machine();
    EXPECT_EQ(pc::spawn("TD286", {}, false), 0);
    EXPECT_EQ(env.lines(), "TD286.COM\n");
}

TEST(Programs, DosPathIsSearchedOnlyWhenAsked) {
    TempDir dir;
    install(dir.file("bin1"), "OTHER.EXE");
    install(dir.file("bin2"), "zoomra.exe");
    install(dir.file("bin3"), "ZOOMRA.EXE");
    StandinEnv env(dir, 5);
    pc::Config c;
    // The entries cover a folder that does not exist, one without the program, an empty entry from
    // "::" and two that match. The search has to get past the first three and stop at bin2, whose
    // file differs from the request in case.
    c.dos_path = dir.file("missing") + ":" + dir.file("bin1") + "::" + dir.file("bin2") + ":" +
                 dir.file("bin3");
    fresh_machine(c);
    // With false as the last argument only the current folder is searched, so the copies in bin2
    // and bin3 do not count.
    EXPECT_EQ(pc::spawn("ZOOMRA.EXE", {}, false), -1);
    EXPECT_EQ(pc::spawn("ZOOMRA.EXE", {}, true), 5);
    EXPECT_EQ(pc::machine().rec.processes.back().resolved, dir.file("bin2/zoomra.exe"));
    // The current directory comes first.
    install(dir.path, "Zoomra.Exe");
    EXPECT_EQ(pc::spawn("ZOOMRA.EXE", {}, true), 5);
    EXPECT_EQ(pc::machine().rec.processes.back().resolved, dir.file("Zoomra.Exe"));
}

TEST(Programs, LinksOutOfTheFolderAreNotRunButTheDosPathIsTheUsers) {
    TempDir outside;
    install(outside.file("bin"), "ZOOMRA.EXE");
    TempDir dir;
    fs::create_symlink(outside.file("bin/ZOOMRA.EXE"), dir.file("ZOOMRA.EXE"));
    fs::create_symlink("/bin/sh", dir.file("SH.EXE"));
    fs::create_directory(dir.file("path"));
    fs::create_symlink(outside.file("bin/ZOOMRA.EXE"), dir.file("path/VIA.EXE"));
    StandinEnv env(dir, 4);
    pc::Config c;
    c.dos_path = dir.file("path");
    fresh_machine(c);
    for (const char* name : {"ZOOMRA", "SH", "sh.exe"}) {
        SCOPED_TRACE(name);
        // Each way of going wrong would show: a shell run through the link would return 3 and the
        // helper 4, while a refusal gives -1.
        EXPECT_EQ(pc::spawn(name, {"-c", "exit 3"}, false), -1);
    }
    EXPECT_EQ(env.lines(), "");
    // Found along the DOS path: the user's own setting, links and all.
    EXPECT_EQ(pc::spawn("VIA", {}, true), 4);
}

TEST(Programs, AFileThatIsNotExecutableIsNotRun) {
    TempDir dir;
    install(dir.path, "ZOOMRA.EXE", false);
    StandinEnv env(dir);
    fresh_machine();
    EXPECT_EQ(pc::spawn("ZOOMRA.EXE", {}, true), -1);
    // A successful exec would replace the test process itself, so this call is made only where it
    // has to fail.
    EXPECT_EQ(pc::exec("ZOOMRA.EXE", {}, true), -1);
    EXPECT_EQ(env.lines(), "");
    // Both refused calls leave an event.
    EXPECT_EQ(pc::machine().rec.processes.size(), 2u);
}

TEST(Programs, OpenDosFilesAreNotInherited) {
    TempDir dir;
    install(dir.path, "ZOOMRA.EXE");
    write_file(dir.file("DATA.DAT"), "x");
    StandinEnv env(dir);
    fresh_machine();
    // The first run is the baseline; its log line holds the descriptor count before any DOS file
    // is open.
    EXPECT_EQ(pc::spawn("ZOOMRA.EXE", {}, false), 0); // what the runner itself passes on
    ASSERT_GE(pc::dos::open("DATA.DAT", pc::dos::Mode::read), 0);
    ASSERT_GE(pc::dos::create("DATA.OUT"), 0);
    ASSERT_GE(pc::dos::create("PRN"), 0);
    EXPECT_EQ(pc::spawn("ZOOMRA.EXE", {}, false), 0);
    const std::string runs = env.raw();
    const size_t nl = runs.find('\n');
    ASSERT_NE(nl, std::string::npos);
    // The two lines are equal only if the three open files added no descriptor to the child. If
    // the second run had logged nothing, the right side would be empty and the check would fail.
    EXPECT_EQ(runs.substr(0, nl + 1), runs.substr(nl + 1)) << runs;
}

// A printer command, also the standard printer's, is ended before the program
// hands over, so it does not outlive the chain.
TEST(Programs, PrinterCommandEndsBeforeAHandOver) {
    TempDir dir;
    install(dir.path, "ZOOMRA.EXE");
    StandinEnv env(dir);
    pc::Config cfg;
    cfg.printer = "|sleep 600";
    cfg.printer_grace_ms = 50;
    fresh_machine(cfg);
    const int prn = pc::dos::create("PRN");
    const uint8_t text[] = {'x'};
    ASSERT_EQ(pc::dos::write(prn, text), 1);
    ASSERT_EQ(pc::dos::write(4, text), 1);
    const pid_t pids[] = {pc::machine().dos.files[static_cast<size_t>(prn)].pid,
                          pc::machine().dos.files[4].pid};
    EXPECT_EQ(pc::spawn("ZOOMRA.EXE", {}, false), 0);
    for (const pid_t pid : pids) {
        ASSERT_GT(pid, 0);
        EXPECT_NE(::kill(pid, 0), 0); // ended and reaped
    }
}

TEST(Programs, ExecFailureReturnsMinusOneAndIsRecorded) {
    TempDir dir;
    fresh_machine();
    // No helper is installed, so the name cannot be found and exec comes back. The arguments still
    // end at the first empty string in the recorded event.
    EXPECT_EQ(pc::exec("VAKOINTE.EXE", {"-Return", "", ""}, true), -1);
    ASSERT_EQ(pc::machine().rec.processes.size(), 1u);
    const pc::ProcessEvent& ev = pc::machine().rec.processes[0];
    EXPECT_TRUE(ev.overlay);
    EXPECT_EQ(ev.resolved, "");
    EXPECT_EQ(ev.args, std::vector<std::string>{"-Return"});
    EXPECT_EQ(ev.result, -1);
}

TEST(ProgramsDeathTest, ExecReplacesTheProcess) {
    TempDir dir;
    install(dir.path, "VAKOGLIM.EXE");
    StandinEnv env(dir, 42);
    const std::string record = dir.file("run.rec");
    // EXPECT_EXIT runs the block in a child process, so exec replaces that child and the test goes
    // on. Code 42 comes from the helper; 99 would mean that exec had returned.
    EXPECT_EXIT(
        {
            pc::Config c;
            c.record = record;
            fresh_machine(c);
            pc::exec("vakoglim.exe", {"-n2"}, true);
            std::_Exit(99); // not reached when the exec worked
        },
        testing::ExitedWithCode(42), "");
    EXPECT_EQ(env.lines(), "VAKOGLIM.EXE\t-n2\n");
    const std::string rec = read_file(record);
    // The line must be written before the process is replaced, as the old program cannot write
    // afterwards. Its fields are the name asked for, the resolved path, the result 0 and the
    // arguments.
    EXPECT_NE(rec.find("exec\tvakoglim.exe\t" + dir.file("VAKOGLIM.EXE") + "\t0\t-n2\n"),
              std::string::npos)
        << rec;
}

// The command tail (arguments with a blank between each two) holds at most
// 127 characters; a longer one fails the call before any program starts.
TEST(Programs, CommandTailLongerThan127CharactersFails) {
    // The blanks count: 63 + 1 + 63 = 127 still fits, 63 + 1 + 64 = 128 does not. In the last case
    // the 50 characters after "" are not counted.
    const struct {
        std::vector<std::string> args;
        bool runs;
    } cases[] = {
        {{std::string(127, 'a')}, true},
        {{std::string(128, 'a')}, false},
        {{std::string(63, 'a'), std::string(63, 'b')}, true}, // 63 + blank + 63
        {{std::string(63, 'a'), std::string(64, 'b')}, false},
        {{std::string(127, 'a'), "", std::string(50, 'c')}, true}, // the tail ends at ""
    };
    for (bool overlay : {false, true}) {
        for (const auto& c : cases) {
            if (overlay && c.runs) continue; // a successful exec would replace the test
            SCOPED_TRACE(testing::Message() << (overlay ? "exec " : "spawn ") << c.args.size()
                                            << " arguments, first " << c.args[0].size());
            TempDir dir;
            install(dir.path, "ZOOMRA.EXE");
            StandinEnv env(dir, 5);
            pc::Machine& m = fresh_machine();
            const int r = overlay ? pc::exec("ZOOMRA.EXE", c.args, false)
                                  : pc::spawn("ZOOMRA.EXE", c.args, false);
            EXPECT_EQ(r, c.runs ? 5 : -1);
            // The log exists only if the helper started, which separates a refused call from a
            // program that ran and failed.
            EXPECT_EQ(exists(env.log), c.runs);
            ASSERT_EQ(m.rec.processes.size(), 1u);
            EXPECT_EQ(m.rec.processes[0].result, c.runs ? 5 : -1);
        }
    }
}

// A program that returns from main instead of calling pc::exit still ends in
// order: the speaker goes off (its last tone is recorded with its length) and
// the records are written; the exit code is main's result.
TEST(Programs, ReturnFromMainSwitchesTheSpeakerOffAndWritesTheRecords) {
    TempDir dir;
    fs::copy_file(VPC_RETURNPROBE, dir.file("PROBE.EXE"));
    const std::string record = dir.file("record.txt");
    setenv("VPC_RECORD", record.c_str(), 1);
    setenv("VPC_HOST", "headless", 1);
    fresh_machine();
    const int code = pc::spawn("PROBE.EXE", {}, false);
    // Removed as soon as the child has ended, so later tests do not inherit these settings.
    unsetenv("VPC_RECORD");
    unsetenv("VPC_HOST");
    EXPECT_EQ(code, 3);
    const std::string rec = read_file(record);
    EXPECT_NE(rec.find("\nsound\t1000\t200\n"), std::string::npos) << rec;
    // An exit line belongs to pc::exit, which this program does not call.
    EXPECT_EQ(rec.find("\nexit\t"), std::string::npos) << rec;
    // The size test keeps rec.size() - 4 from wrapping round on a very short file, where substr
    // would throw.
    EXPECT_EQ(rec.substr(rec.size() < 4 ? 0 : rec.size() - 4), "end\n") << rec;
}
