/*
 * Exercises the DOS file and printer calls against real host files, pipes and child processes. A
 * test usually makes a TempDir, which becomes the current folder, fills it, boots a machine and
 * then compares return codes, the last DOS error, the host files and the machine's record of its
 * output. Tests of device faults boot through boot_answering, which installs recording_handler;
 * that handler logs its arguments in g_calls and takes its reply from g_answers. Both lists are
 * shared by the whole file and set afresh at that boot, so counts of calls start from zero there.
 */
#include <algorithm>
#include <array>
#include <cstring>
#include <filesystem>
#include <vector>

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include "pc/dos.h"
#include "pc/pc.h"
#include "test_util.h"

using namespace vpc_test;
namespace dos = pc::dos;

namespace {

// Gives a view of the string's own memory without copying, so the text must outlive the call it is
// passed to; a temporary built in the same expression does. The terminator is not counted:
// bytes("abc") is three bytes.
std::span<const uint8_t> bytes(std::string_view s) {
    return {reinterpret_cast<const uint8_t*>(s.data()), s.size()};
}

// Reads from the current position until a read returns 0 or an error, and leaves the handle open.
// The eight bytes of "resource" arrive as 7, then 1, then 0. A failed read ends the loop like the
// end of the data, so it shows up as missing content in the caller's comparison.
std::string read_all(int h) {
    std::string out;
    std::array<uint8_t, 7> buf{}; // small reads cross the end of the data
    for (;;) {
        const long n = dos::read(h, buf);
        if (n <= 0) break;
        out.append(reinterpret_cast<const char*>(buf.data()), static_cast<size_t>(n));
    }
    return out;
}

} // namespace

// The host files have a mixed-case and a lower-case name, so on a host that tells case apart most
// of the names asked for match only by a search that ignores case. Access has to find the same
// files as open.
TEST(DosFiles, OpensMatchNamesInAnyCase) {
    TempDir dir;
    write_file(dir.file("QuoVantd.RES"), "resource");
    write_file(dir.file("lower.dat"), "lower");
    fresh_machine();
    const struct {
        const char* asked;
        const char* content;
    } cases[] = {{"QUOVANTD.RES", "resource"},
                 {"quovantd.res", "resource"},
                 {"QuoVantd.RES", "resource"},
                 {"LOWER.DAT", "lower"},
                 {"Lower.Dat", "lower"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.asked);
        const int h = dos::open(c.asked, dos::Mode::read);
        ASSERT_GE(h, 0);
        EXPECT_EQ(read_all(h), c.content);
        EXPECT_EQ(dos::close(h), 0);
        EXPECT_EQ(dos::access(c.asked, 0), 0);
    }
    EXPECT_EQ(dos::open("missing.dat", dos::Mode::read), -1);
    EXPECT_EQ(dos::last_error(), dos::err_file_not_found);
    EXPECT_EQ(dos::access("missing.dat", 0), -1);
}

// Names with a separator, a drive, a double dot or a control character, the empty name and "." are
// refused by each call that takes a name. INNER.DAT and PLAIN.DAT really exist, so for the names
// that reach them a refusal cannot be mistaken for a missing file.
TEST(DosFiles, RefusesNamesThatLeaveTheFolder) {
    TempDir dir;
    std::filesystem::create_directory(dir.file("sub"));
    write_file(dir.file("sub/INNER.DAT"), "x");
    write_file(dir.file("PLAIN.DAT"), "x");
    fresh_machine();
    const char* refused[] = {"sub/INNER.DAT", "SUB\\INNER.DAT", "../PLAIN.DAT", "..", "C:PLAIN.DAT",
                             "C:\\PLAIN.DAT", "/etc/passwd",    "a..b",         "",   ".",
                             "A\tB"};
    for (const char* name : refused) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(dos::is_plain_name(name));
        EXPECT_FALSE(dos::resolve(name).has_value());
        EXPECT_EQ(dos::open(name, dos::Mode::read), -1);
        EXPECT_NE(dos::last_error(), dos::err_none);
        EXPECT_EQ(dos::create(name), -1);
        EXPECT_EQ(dos::open_append(name), -1);
        EXPECT_EQ(dos::access(name, 0), -1);
    }
    // A colon is legal in a file name on a Unix host, so a create that passed the name through
    // would have left a file called just this.
    EXPECT_FALSE(exists(dir.file("C:PLAIN.DAT")));
    EXPECT_TRUE(dos::is_plain_name("PLAIN.DAT"));
}

TEST(DosFiles, LinksLeadingOutOfTheFolderAreRefused) {
    // Made before the other folder, because the TempDir constructed last is the one that stays
    // current.
    TempDir outside;
    write_file(outside.file("SECRET.DAT"), "secret");
    TempDir dir; // the current directory from here on
    write_file(dir.file("PLAIN.DAT"), "plain");
    std::filesystem::create_symlink(outside.file("SECRET.DAT"), dir.file("OUT.DAT"));
    // The target does not exist yet: a create that followed this link would make NEW.DAT in the
    // outside folder, which the check after the loop would find.
    std::filesystem::create_symlink(outside.file("NEW.DAT"), dir.file("DANGLE.DAT"));
    std::filesystem::create_symlink(outside.path, dir.file("OUTDIR"));
    std::filesystem::create_symlink("PLAIN.DAT", dir.file("IN.DAT"));
    fresh_machine();
    // Both spellings are tried because a name in another case is found by a different route, the
    // search of the folder, and the link check has to hold there too.
    for (const char* name : {"OUT.DAT", "out.dat", "DANGLE.DAT", "dangle.dat", "OUTDIR"}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(dos::resolve(name).has_value());
        EXPECT_EQ(dos::open(name, dos::Mode::read), -1);
        EXPECT_EQ(dos::open(name, dos::Mode::read_write), -1);
        EXPECT_EQ(dos::open(name, dos::Mode::write), -1);
        EXPECT_EQ(dos::create(name), -1);
        EXPECT_EQ(dos::open_append(name), -1);
        EXPECT_EQ(dos::access(name, 0), -1);
    }
    // The refusals must come before anything is truncated or written, so the outside file still
    // has its old content after the create and write attempts.
    EXPECT_EQ(read_file(outside.file("SECRET.DAT")), "secret");
    EXPECT_FALSE(exists(outside.file("NEW.DAT")));
    // A link to a file of the folder itself is an ordinary name.
    const int h = dos::open("in.dat", dos::Mode::read);
    ASSERT_GE(h, 0);
    EXPECT_EQ(read_all(h), "plain");
    dos::close(h);
    // Appending through the inner link changes the file it points to: "plain" becomes "plain+" in
    // PLAIN.DAT.
    const int w = dos::open_append("IN.DAT");
    ASSERT_GE(w, 0);
    EXPECT_EQ(dos::write(w, bytes("+")), 1);
    dos::close(w);
    EXPECT_EQ(read_file(dir.file("PLAIN.DAT")), "plain+");
}

TEST(DosFiles, CreateKeepsTheNameAsGivenAndReusesAnExistingFile) {
    TempDir dir;
    write_file(dir.file("old.txt"), "old contents");
    fresh_machine();
    int h = dos::create("NEWFILE.TXT");
    ASSERT_GE(h, 0);
    EXPECT_EQ(dos::write(h, bytes("abc")), 3);
    dos::close(h);
    EXPECT_EQ(read_file(dir.file("NEWFILE.TXT")), "abc");

    h = dos::create("OLD.TXT"); // truncates old.txt, makes no second file
    ASSERT_GE(h, 0);
    EXPECT_EQ(dos::write(h, bytes("new")), 3);
    dos::close(h);
    EXPECT_EQ(read_file(dir.file("old.txt")), "new");
    // Fails only if both spellings exist with different contents. On a host file system that
    // ignores case both names reach one file and read the same, which passes.
    EXPECT_FALSE(exists(dir.file("OLD.TXT")) && exists(dir.file("old.txt")) &&
                 read_file(dir.file("OLD.TXT")) != read_file(dir.file("old.txt")));

    h = dos::open("Written.Dat", dos::Mode::write); // opening for writing creates it
    ASSERT_GE(h, 0);
    EXPECT_EQ(dos::write(h, bytes("w")), 1);
    dos::close(h);
    EXPECT_EQ(read_file(dir.file("Written.Dat")), "w");
    h = dos::open("WRITTEN.DAT", dos::Mode::write); // the same file, not truncated
    EXPECT_EQ(dos::filelength(h), 1);
    dos::close(h);
    // Unlike write mode, read_write does not create a missing file.
    EXPECT_EQ(dos::open("NEW.DAT", dos::Mode::read_write), -1);
    EXPECT_EQ(dos::last_error(), dos::err_file_not_found);

    // Append starts at the end of the file found without regard to case, so "new" plus "er" gives
    // "newer".
    h = dos::open_append("Old.Txt");
    EXPECT_EQ(dos::write(h, bytes("er")), 2);
    dos::close(h);
    EXPECT_EQ(read_file(dir.file("old.txt")), "newer");
}

// The third argument of seek is the origin: 0 the start, 1 the current position, 2 the end. From
// 4, two further on is 6; reading three bytes there gives "678" and leaves the position at 9.
TEST(DosFiles, SeekTellAndLength) {
    TempDir dir;
    write_file(dir.file("DATA.BIN"), "0123456789");
    fresh_machine();
    const int h = dos::open("data.bin", dos::Mode::read);
    ASSERT_GE(h, 0);
    EXPECT_EQ(dos::filelength(h), 10);
    EXPECT_EQ(dos::seek(h, 4, 0), 4);
    EXPECT_EQ(dos::seek(h, 2, 1), 6);
    EXPECT_EQ(dos::tell(h), 6);
    std::array<uint8_t, 3> buf{};
    EXPECT_EQ(dos::read(h, buf), 3);
    EXPECT_EQ(std::memcmp(buf.data(), "678", 3), 0);
    // One before the end of ten bytes is 9, so the next read gets a single byte although the
    // buffer holds three, and the one after it gets 0.
    EXPECT_EQ(dos::seek(h, -1, 2), 9);
    EXPECT_EQ(dos::read(h, buf), 1);
    EXPECT_EQ(dos::read(h, buf), 0); // end of file
    // 7 is none of the three origins, and the call fails instead of moving the position.
    EXPECT_EQ(dos::seek(h, 0, 7), -1);
    EXPECT_EQ(dos::close(h), 0);
    EXPECT_EQ(dos::read(h, buf), -1);
    EXPECT_EQ(dos::last_error(), dos::err_invalid_handle);
    EXPECT_EQ(dos::close(h), -1);
}

TEST(DosFiles, HandlesRunOutAtTheDosLimit) {
    TempDir dir;
    write_file(dir.file("A.DAT"), "a");
    fresh_machine();
    std::vector<int> open;
    // The bound of 40 only keeps the loop finite. The handle table has to fill up before it, which
    // the error code and the count after the loop confirm.
    for (int i = 0; i < 40; ++i) {
        const int h = dos::open("A.DAT", dos::Mode::read);
        if (h < 0) break;
        open.push_back(h);
    }
    EXPECT_EQ(dos::last_error(), dos::err_too_many_open);
    EXPECT_LT(open.size(), 40u);
    dos::close(open.back());
    EXPECT_GE(dos::open("A.DAT", dos::Mode::read), 0); // a freed handle is used again
}

// Creating PRN opens the printer and does not truncate its file: "before" stays in front of the
// four jobs. The machine's own record holds just what was printed since the boot, so "before" is
// absent there.
TEST(DosPrinter, PrnInAnyCaseAppendsToThePrinterFile) {
    TempDir dir;
    write_file(dir.file("PRN.TXT"), "before\n");
    fresh_machine();
    for (const char* name : {"PRN", "prn", "Prn:", "PRN:"}) {
        SCOPED_TRACE(name);
        const int h = dos::create(name);
        ASSERT_GE(h, 0);
        EXPECT_EQ(dos::write(h, bytes(std::string(name) + "\n")),
                  static_cast<long>(std::strlen(name) + 1));
        dos::close(h);
    }
    EXPECT_EQ(read_file(dir.file("PRN.TXT")), "before\nPRN\nprn\nPrn:\nPRN:\n");
    EXPECT_EQ(pc::machine().rec.printer, "PRN\nprn\nPrn:\nPRN:\n");
    EXPECT_FALSE(exists(dir.file("PRN")));
}

TEST(DosPrinter, PrinterTargetFileAndCommand) {
    TempDir dir;
    pc::Config c;
    c.printer = "report.out";
    fresh_machine(c);
    int h = dos::open("PRN", dos::Mode::write);
    ASSERT_GE(h, 0);
    dos::write(h, bytes("line\f"));
    dos::close(h);
    EXPECT_EQ(read_file(dir.file("report.out")), "line\f");

    // A command gets the output on its standard input, its words as arguments.
    c.printer = "|dd of=" + dir.file("piped.out") + " status=none";
    fresh_machine(c);
    h = dos::create("PRN");
    ASSERT_GE(h, 0);
    dos::write(h, bytes("to the command\n"));
    dos::close(h); // waits for the command
    EXPECT_EQ(read_file(dir.file("piped.out")), "to the command\n");
}

namespace {

// What one call of the critical-error handler was given. In AX bit 15 marks a character device,
// bit 8 a write, and for a disk the low byte is the drive, counted from A as 0. The low byte of DI
// is the error code.
struct CritCall {
    uint16_t ax, di;
    std::string device;
};
std::vector<CritCall> g_calls;
std::vector<int> g_answers; // answers in order; the last one repeats
size_t g_ready_after = 99;  // the printer is ready again after this many calls

// Stands in for the program's INT 24h handler. BP:SI points to the device driver's header, whose
// eight-character name starts at offset 10. The number returned is the DOS answer: 0 ignore, 1
// retry, 2 abort, 3 fail.
int recording_handler(uint16_t ax, uint16_t di, uint16_t bp, uint16_t si) {
    std::string dev;
    for (int i = 0; i < 8; ++i)
        dev += static_cast<char>(pc::peekb(bp, static_cast<uint16_t>(si + 10 + i)));
    g_calls.push_back({ax, di, dev});
    const size_t n = g_calls.size() - 1;
    // The printer becomes ready before the answer is returned, so a retry given by this same call
    // already succeeds. With g_ready_after at 2, the first retry meets the fault again and the
    // second one prints.
    if (g_calls.size() >= g_ready_after) pc::machine().config.printer_status = 0x90;
    // The index stops at the last answer: with {1, 3} the first call gets 1 and later ones 3. The
    // list must hold at least one answer, because size() - 1 is unsigned and would wrap round for
    // an empty one.
    return g_answers[std::min(n, g_answers.size() - 1)];
}

// Boots a fresh machine with `cfg` whose critical-error handler records each
// call and gives `answers` in order (the last one repeating); the printer is
// ready again after `ready_after` calls.
void boot_answering(const pc::Config& cfg, std::vector<int> answers, size_t ready_after = 99) {
    fresh_machine(cfg);
    // The list is shared by the tests in this file and by the rounds of their loops; without
    // emptying it, the counts and the choice of answer would go on from the previous boot.
    g_calls.clear();
    g_answers = std::move(answers);
    g_ready_after = ready_after;
    pc::set_int24(&recording_handler);
}

} // namespace

// Ignore makes the write report all 5 bytes although nothing reaches the file, retry tries until
// the printer is ready, and fail returns -1. The printer status decides the error code in DI: here
// 0x08 gives 2, 0x28 gives 9 and 0x98 gives 0x0A.
TEST(DosPrinter, CriticalErrorHandlerAnswersOnPrinterFaults) {
    const struct {
        const char* what;
        uint8_t status;
        std::vector<int> answers;
        size_t ready_after;
        long result;         // of the write
        uint16_t error_code; // DI
        size_t calls;
        bool printed;
    } cases[] = {
        {"ignore: done as if written", 0x08, {0}, 99, 5, 0x02, 1, false},
        {"retry until ready", 0x08, {1}, 2, 5, 0x02, 2, true},
        {"fail", 0x28, {3}, 99, -1, 0x09, 1, false},
        {"out of paper, then retry", 0x28, {1}, 1, 5, 0x09, 1, true},
        {"I/O error is a write fault", 0x98, {3}, 99, -1, 0x0A, 1, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        pc::Config cfg;
        cfg.printer_status = c.status;
        boot_answering(cfg, c.answers, c.ready_after);
        const int h = dos::create("PRN");
        ASSERT_GE(h, 0);
        EXPECT_EQ(dos::write(h, bytes("hello")), c.result);
        if (c.result < 0) {
            // The program sees the general code for a failed critical error; the device's own code
            // goes to the handler in DI.
            EXPECT_EQ(dos::last_error(), dos::err_fail_int24);
        }
        // Closed before the calls are counted, so a second fault raised by the close would spoil
        // the count.
        dos::close(h);
        ASSERT_EQ(g_calls.size(), c.calls);
        EXPECT_EQ(g_calls[0].ax & 0x8000, 0x8000); // a character device
        EXPECT_EQ(g_calls[0].ax & 0x0100, 0x0100); // writing
        EXPECT_EQ(g_calls[0].di & 0xFF, c.error_code);
        EXPECT_EQ(g_calls[0].device, "PRN     ");
        EXPECT_EQ(read_file(dir.file("PRN.TXT")), c.printed ? "hello" : "");
    }
}

TEST(DosPrinter, AbortAnswerEndsTheProgram) {
    TempDir dir;
    pc::Config cfg;
    cfg.fault = "printer";
    boot_answering(cfg, {2});
    EXPECT_EQ(dos::printer_status() & 0x10, 0); // not selected
    const int h = dos::create("PRN");
    // A try block instead of EXPECT_THROW, because the exit code carried by the exception is
    // checked too. The line after the write is reached only if the write returns.
    try {
        dos::write(h, bytes("x"));
        ADD_FAILURE() << "abort did not end the program";
    } catch (const pc::ProgramExit& e) {
        EXPECT_EQ(e.code, pc::kDosAbortExit);
    }
    EXPECT_EQ(g_calls.size(), 1u);
}

TEST(DosPrinter, DiskFaultOnANamedFile) {
    TempDir dir;
    write_file(dir.file("DATA.DAT"), "abc");
    write_file(dir.file("OTHER.DAT"), "abc");
    pc::Config cfg;
    // The fault names the file in lower case and still applies to DATA.DAT.
    cfg.fault = "disk:data.dat";
    boot_answering(cfg, {3});
    std::array<uint8_t, 4> buf{};
    // The other file is read first: with no call recorded so far, the fault is shown to be tied to
    // the one name.
    const int other = dos::open("OTHER.DAT", dos::Mode::read);
    EXPECT_EQ(dos::read(other, buf), 3);
    EXPECT_TRUE(g_calls.empty());
    const int h = dos::open("DATA.DAT", dos::Mode::read_write);
    EXPECT_EQ(dos::read(h, buf), -1);
    EXPECT_EQ(dos::write(h, bytes("z")), -1);
    // Two calls, one for the read and one for the write; opening the file raised none.
    ASSERT_EQ(g_calls.size(), 2u);
    EXPECT_EQ(g_calls[0].ax & 0x8000, 0); // a disk error
    EXPECT_EQ(g_calls[0].ax & 0x0100, 0); // reading
    EXPECT_EQ(g_calls[0].ax & 0xFF, 2);   // drive C:
    EXPECT_EQ(g_calls[1].ax & 0x0100, 0x0100);
    EXPECT_EQ(g_calls[1].di & 0xFF, 0x0A);
}

// A printer fault overrides the configured status: 0x90 reads as 0x08, or as 0x28 for the paper
// fault, while a disk fault leaves it alone. Of the statuses tried, only 0x90 makes the PRN handle
// report ready, 0xFF.
TEST(DosPrinter, StatusFollowsTheSetting) {
    TempDir dir;
    write_file(dir.file("A.DAT"), "a");
    const struct {
        uint8_t status;
        const char* fault;
        uint8_t expected_status;
        int output_status; // of a PRN handle
    } cases[] = {
        {0x90, "", 0x90, 0xFF},           {0x10, "", 0x10, 0x00}, // busy
        {0x28, "", 0x28, 0x00},           {0x80, "", 0x80, 0x00}, // not selected
        {0x90, "printer", 0x08, 0x00},    {0x90, "printer:paper", 0x28, 0x00},
        {0x90, "disk:A.DAT", 0x90, 0xFF},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.status) + " " + c.fault);
        pc::Config cfg;
        cfg.printer_status = c.status;
        cfg.fault = c.fault;
        fresh_machine(cfg);
        EXPECT_EQ(dos::printer_status(), c.expected_status);
        const int prn = dos::create("PRN");
        EXPECT_EQ(dos::output_status(prn), c.output_status);
        EXPECT_EQ(dos::output_status(dos::open("A.DAT", dos::Mode::read)), 0xFF);
        // No file is open under this number, which gives -1 and not the 0 of a device that is not
        // ready.
        EXPECT_EQ(dos::output_status(17), -1);
    }
}

// Handles 1 and 2 are open from the boot and share one console record, in the order written.
// Closing handle 1 is refused.
TEST(DosFiles, StandardHandles) {
    pc::Machine& m = fresh_machine();
    EXPECT_EQ(dos::write(1, bytes("out")), 3);
    EXPECT_EQ(dos::write(2, bytes("err")), 3);
    EXPECT_EQ(m.rec.console, "outerr");
    std::array<uint8_t, 4> buf{};
    EXPECT_EQ(dos::read(0, buf), -1); // no console input through handles
    EXPECT_EQ(dos::close(1), -1);
}

TEST(DosPrinter, CommandThatStopsReadingIsAWriteFault) {
    TempDir dir;
    pc::Config cfg;
    cfg.printer = "|true"; // ends without reading its input
    boot_answering(cfg, {3});
    const int h = dos::create("PRN");
    ASSERT_GE(h, 0);
    const std::string big(1 << 20, 'x'); // more than a pipe holds
    EXPECT_EQ(dos::write(h, bytes(big)), -1);
    EXPECT_EQ(dos::last_error(), dos::err_fail_int24);
    ASSERT_EQ(g_calls.size(), 1u);
    EXPECT_EQ(g_calls[0].ax & 0x8000, 0x8000);
    EXPECT_EQ(g_calls[0].di & 0xFF, 0x0A);
    EXPECT_LT(pc::machine().rec.printer.size(), big.size());
    // The failed write has already reported the fault, so the close succeeds.
    EXPECT_EQ(dos::close(h), 0);
}

// A command that neither reads nor exits: the write that fills the pipe fails
// as a device fault once the grace is over, and the command is ended.
TEST(DosPrinter, CommandThatHangsIsEndedAfterTheGrace) {
    TempDir dir;
    pc::Config cfg;
    cfg.printer = "|sleep 600";
    // A short grace keeps the test quick, while the command itself would run for ten minutes.
    cfg.printer_grace_ms = 50;
    boot_answering(cfg, {3});
    const int h = dos::create("PRN");
    ASSERT_GE(h, 0);
    EXPECT_EQ(dos::write(h, bytes("x")), 1); // starts the command
    // Taken while the command runs, as the process must be looked for after the failed write has
    // ended it.
    const pid_t pid = pc::machine().dos.files[static_cast<size_t>(h)].pid;
    ASSERT_GT(pid, 0);
    const std::string data(1 << 20, 'x');
    EXPECT_EQ(dos::write(h, bytes(data)), -1);
    EXPECT_EQ(dos::last_error(), dos::err_fail_int24);
    ASSERT_EQ(g_calls.size(), 1u);
    EXPECT_EQ(g_calls[0].di & 0xFF, 0x0A);
    // Signal 0 sends nothing and just asks whether the process exists. One that has ended but has
    // not been waited for still counts as existing, so an error here means it was reaped as well.
    EXPECT_NE(::kill(pid, 0), 0); // ended and reaped
    EXPECT_EQ(dos::close(h), 0);  // the stopped job raises nothing more
    EXPECT_EQ(g_calls.size(), 1u);
}

namespace {

// A shell script in the current folder, made executable, for a printer command.
std::string script(const TempDir& dir, const std::string& name, const std::string& body) {
    const std::string path = dir.file(name);
    // The first line names the interpreter, so the file can be started directly as a command.
    write_file(path, "#!/bin/sh\n" + body);
    ::chmod(path.c_str(), 0755);
    return path;
}

} // namespace

// A printer whose target does not print is a device fault of the write or, at
// the latest, of the close: a command that cannot start, exits with a status
// other than 0, or does not take all its output; a file that cannot be opened.
// The printer status of a handle already says so for a target that cannot be had.
TEST(DosPrinter, TargetThatDoesNotPrintIsADeviceFault) {
    struct Case {
        const char* what;
        std::string printer; // "" the default PRN.TXT
        // A plain function pointer, so the lambdas in the table cannot capture and get the round's
        // folder as an argument; null means nothing to prepare.
        void (*setup)(const TempDir&);
        uint16_t code;     // the DOS error code of the fault
        bool status_ready; // the handle's output status before the write
    };
    // The error code tells two kinds apart. 0x02 is a target that cannot be had at all, which the
    // output status shows before anything is written. 0x0A is a command that started and failed
    // later, so its handle looks ready at first.
    const Case cases[] = {
        {"command not found", "|/no/such/lp", nullptr, 0x02, false},
        {"no command", "|", nullptr, 0x02, false},
        {"exits 1", "|false", nullptr, 0x0A, true},
        {"exits 3 after reading everything", "|./exit3.sh", nullptr, 0x0A, true},
        {"takes nothing and exits 0", "|true", nullptr, 0x0A, true},
        {"takes nothing before the close", "|sleep 30", nullptr, 0x0A, true},
        {"folder that does not exist", "no/such/folder/PRN.TXT", nullptr, 0x02, false},
        {"PRN.TXT is a folder", "",
         [](const TempDir& d) { std::filesystem::create_directory(d.file("PRN.TXT")); }, 0x02,
         false},
        {"PRN.TXT a link to a file out of the folder", "",
         [](const TempDir& d) {
             write_file(d.path + "-outside.txt", "");
             std::filesystem::create_symlink(d.path + "-outside.txt", d.file("PRN.TXT"));
         },
         0x02, false},
        {"PRN.TXT a dangling link out of the folder", "",
         [](const TempDir& d) {
             // The target is missing here because the end of the previous round removed the
             // outside file; the link would not dangle otherwise.
             std::filesystem::create_symlink(d.path + "-outside.txt", d.file("PRN.TXT"));
         },
         0x02, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        script(dir, "exit3.sh", "cat >/dev/null\nexit 3\n");
        if (c.setup) c.setup(dir);
        pc::Config cfg;
        cfg.printer = c.printer.empty() ? "PRN.TXT" : c.printer;
        cfg.printer_grace_ms = 100;
        boot_answering(cfg, {3});
        // Creating PRN succeeds even when its target cannot be had; the fault waits for the write
        // or the close.
        const int h = dos::create("PRN");
        ASSERT_GE(h, 0);
        EXPECT_EQ(dos::output_status(h), c.status_ready ? 0xFF : 0x00);
        const long wrote = dos::write(h, bytes("the report\f"));
        // Saved before the close, which may set an error of its own.
        const int write_error = dos::last_error();
        const int closed = dos::close(h);
        // Whether the fault meets the write or the close depends on how soon the command ends: a
        // short report can fit in the pipe before "false" has exited. Either place is accepted,
        // but the handler must be called exactly once.
        EXPECT_TRUE(wrote == -1 || closed == -1) << wrote << " " << closed;
        EXPECT_EQ(wrote == -1 ? write_error : dos::last_error(), dos::err_fail_int24);
        ASSERT_EQ(g_calls.size(), 1u);
        EXPECT_EQ(g_calls[0].ax & 0x8100, 0x8100); // a device, writing
        EXPECT_EQ(g_calls[0].di & 0xFF, c.code);
        EXPECT_EQ(g_calls[0].device, "PRN     ");
        // Neither link may have carried the report out of the folder.
        EXPECT_EQ(read_file(dir.path + "-outside.txt"), "");
        std::filesystem::remove(dir.path + "-outside.txt");
    }
}

// Retry after a failed close starts the command again and gives it the whole
// job; an ignored fault ends the job and raises nothing more.
TEST(DosPrinter, RetryAtTheCloseSendsTheWholeJobAgain) {
    TempDir dir;
    const std::string out = dir.file("printed.out");
    // Fails the first time (after reading everything), prints the second.
    const std::string cmd = script(dir, "flaky.sh",
                                   "if [ -e tried ]; then cat > printed.out; exit 0; fi\n"
                                   "touch tried; cat > /dev/null; exit 1\n");
    // Retry runs the script a second time, and that run gets both parts although they were written
    // before the fault. Ignore lets the close return 0 with nothing printed; fail returns -1.
    const struct {
        int answer;
        int closed;
        const char* printed;
    } cases[] = {{1, 0, "first part, second part"}, {0, 0, ""}, {3, -1, ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer);
        // The marker makes the script succeed, so it has to go before the next answer is tried, or
        // that round would print at once and raise no fault.
        std::filesystem::remove(dir.file("tried"));
        std::filesystem::remove(out);
        pc::Config cfg;
        cfg.printer = "|" + cmd;
        // The 3 ends a round in which the retried command failed again, where repeating the first
        // answer could go on without end.
        boot_answering(cfg, {c.answer, 3});
        const int h = dos::create("PRN");
        // Both writes succeed, since the script reads its whole input; its failure shows only in
        // the exit status, which is known at the close.
        EXPECT_EQ(dos::write(h, bytes("first part, ")), 12);
        EXPECT_EQ(dos::write(h, bytes("second part")), 11);
        EXPECT_EQ(dos::close(h), c.closed);
        EXPECT_EQ(g_calls.size(), 1u);
        EXPECT_EQ(read_file(out), c.printed);
    }
}

// The standard printer handle, which the program never closes, ends its
// command within the grace when the program ends; commit ends its job.
TEST(DosPrinter, StandardPrinterEndsItsCommandAtExitAndOnCommit) {
    TempDir dir;
    for (const bool commit : {false, true}) {
        SCOPED_TRACE(commit ? "commit" : "exit");
        pc::Config cfg;
        cfg.printer = "|sleep 600";
        cfg.printer_grace_ms = 50;
        boot_answering(cfg, {0});
        // Handle 4 needs no create or open. The count is six letters and the form feed.
        EXPECT_EQ(dos::write(4, bytes("letter\f")), 7);
        const pid_t pid = pc::machine().dos.files[4].pid;
        ASSERT_GT(pid, 0);
        if (commit) {
            EXPECT_EQ(dos::commit(4), 0); // ignored
            EXPECT_EQ(g_calls.size(), 1u);
        } else {
            // Ending the program stops the command without asking the handler, whereas commit
            // reports the unfinished job as a fault.
            EXPECT_THROW(pc::exit(0), pc::ProgramExit);
            EXPECT_TRUE(g_calls.empty());
        }
        EXPECT_NE(::kill(pid, 0), 0); // ended and reaped
    }
}

// The DOS device names, in any case, with an extension or a colon, open
// devices and never make or read a host file.
TEST(DosDevices, DeviceNamesNeverBecomeHostFiles) {
    // The absent ones are names that are recognised but have no device behind them: opening or
    // creating them fails, and still no host file is made.
    enum class Dev { nul, console, printer, absent };
    const struct {
        const char* name;
        Dev dev;
    } cases[] = {{"NUL", Dev::nul},          {"nul", Dev::nul},         {"Nul:", Dev::nul},
                 {"NUL.TXT", Dev::nul},      {"nul.dat", Dev::nul},     {"CON", Dev::console},
                 {"con:", Dev::console},     {"Con.Log", Dev::console}, {"LPT1", Dev::printer},
                 {"lpt1.out", Dev::printer}, {"AUX", Dev::absent},      {"aux.dat", Dev::absent},
                 {"COM1", Dev::absent},      {"com4:", Dev::absent},    {"LPT2", Dev::absent},
                 {"LPT3", Dev::absent},      {"CLOCK$", Dev::absent}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new folder for each name, so the listing at the end shows what this name alone left
        // behind.
        TempDir dir;
        write_file(dir.file("data.dat"), "host file");
        fresh_machine();
        const int made = dos::create(c.name);
        if (c.dev == Dev::absent) {
            EXPECT_EQ(made, -1);
            EXPECT_EQ(dos::last_error(), dos::err_access_denied);
            EXPECT_EQ(dos::open(c.name, dos::Mode::read), -1);
            EXPECT_EQ(dos::open_append(c.name), -1);
            EXPECT_EQ(dos::access(c.name, 0), -1);
        } else {
            ASSERT_GE(made, 0);
            EXPECT_EQ(dos::write(made, bytes("out")), 3);
            EXPECT_EQ(dos::close(made), 0);
            EXPECT_EQ(dos::access(c.name, 0), 0);
            const int r = dos::open(c.name, dos::Mode::read);
            if (c.dev == Dev::nul) {
                ASSERT_GE(r, 0);
                std::array<uint8_t, 8> buf{};
                EXPECT_EQ(dos::read(r, buf), 0); // at once the end of the file
                dos::close(r);
            } else if (c.dev == Dev::console) {
                ASSERT_GE(r, 0);
                std::array<uint8_t, 8> buf{};
                EXPECT_EQ(dos::read(r, buf), -1); // keyboard input comes through no handle
                dos::close(r);
            } else {
                EXPECT_EQ(r, -1); // the printer gives no input
            }
        }
        EXPECT_EQ(pc::machine().rec.console, c.dev == Dev::console ? "out" : "");
        EXPECT_EQ(pc::machine().rec.printer, c.dev == Dev::printer ? "out" : "");
        // A device name has no host path, even where opening it works.
        EXPECT_FALSE(dos::resolve(c.name).has_value());
        std::vector<std::string> left;
        for (const auto& e : std::filesystem::directory_iterator(dir.path))
            left.push_back(e.path().filename().string());
        // The lists are written in sorted order, in which capital letters come before small ones.
        // PRN.TXT appears because the printer's output goes to that file by default.
        const std::vector<std::string> expect =
            c.dev == Dev::printer ? std::vector<std::string>{"PRN.TXT", "data.dat"}
                                  : std::vector<std::string>{"data.dat"};
        // The directory iterator promises no order, so the names are sorted before the comparison.
        std::sort(left.begin(), left.end());
        EXPECT_EQ(left, expect);
    }
}

// A FIFO, a socket or a folder where a file is looked for is no file: the
// open fails at once (it never waits for a writer) and nothing is made.
TEST(DosFiles, OnlyRegularFilesOpen) {
    // In this style the child runs the test program afresh instead of going on from a bare fork.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The block runs in a child process, so a hang or a change of folder stays out of the other
    // tests. Expectations failing in the child would not count in the parent; the results are
    // gathered in ok and handed over as the exit code.
    EXPECT_EXIT(
        {
            ::alarm(10); // a hanging open ends the child, and the test fails
            TempDir dir;
            ::mkfifo(dir.file("vakoglim.res").c_str(), 0644);
            std::filesystem::create_directory(dir.file("FOLDER.DAT"));
            fresh_machine();
            bool ok = true;
            for (const char* name : {"VAKOGLIM.RES", "folder.dat"}) {
                // Opening a FIFO for reading normally waits until a writer comes, so the file type
                // has to be found out without such a wait. After a first failure the remaining
                // calls are skipped and ok stays false.
                ok = ok && dos::open(name, dos::Mode::read) == -1;
                ok = ok && dos::open(name, dos::Mode::read_write) == -1;
                ok = ok && dos::open(name, dos::Mode::write) == -1;
                ok = ok && dos::create(name) == -1 && dos::open_append(name) == -1;
            }
            ok = ok && !dos::resolve("vakoglim.res").has_value();
            ok = ok && dos::open("VAKOGLIM.RES", dos::Mode::read) == -1 &&
                 dos::last_error() == dos::err_file_not_found;
            std::_Exit(ok ? 0 : 3);
        },
        testing::ExitedWithCode(0), "");
}
