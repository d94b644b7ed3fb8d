// Library errors, system messages, the critical-error and Ctrl-Break handlers.
#include <cstring>
#include <filesystem>
#include <type_traits>

#include "errtrap.h"
#include "libbase_fixture.h"
#include "pc/dos.h"
#include "pc/dosstate.h"
#include "sysmess.h"
#include "textout.h"

namespace {

// Raises the library's errors on an emulated PC and checks what comes back: return values, exit
// codes, recorded console text, screen contents and the two device error flags. Where a report or
// box waits for an answer, the test queues or scripts the key before raising the error, since the
// call does not return until the key is read. Errors that end the program run inside exit_code_of,
// which hands the exit code back for comparison. Tests of critical errors install the handlers
// after the boot and enter through pc::dos_critical_error or a DOS write; key hooks copy the box
// to file-level or static storage while it is still up.
class ErrTest : public ::testing::Test {
  protected:
    void SetUp() override { boot_machine(); }
    // err_buf is a global that outlives the fixture, so the result of ecp_kill is stored back to
    // keep the old value from reaching the next test.
    void TearDown() override { err_buf = ecp_kill(err_buf); }
    const std::string& console() { return pc::machine().rec.console; }
};

// The context texts are read only: names held as const text pass as they are.
static_assert(std::is_same_v<decltype(&signal_liberrno), int (*)(int, const char*)>);
static_assert(std::is_same_v<decltype(&handle_errno), int (*)(const char*)>);
static_assert(std::is_same_v<decltype(&check_no_liberr), int (*)(const char*)>);

TEST_F(ErrTest, SilentErrorDuringStartUpReturnsItsNumber) {
    // Taken with the later settings tests, the first argument chooses between returning (1) and
    // exiting (0), and the second between reporting (1) and staying silent (0).
    liberrno_settings(1, 0);
    for (int n : {3, 4, 7}) {
        EXPECT_EQ(signal_liberrno(n, "x"), n);
        EXPECT_EQ(get_liberrno(), n);
    }
    EXPECT_EQ(signal_liberrno(0, nullptr), 0);
    EXPECT_EQ(console(), "");
}

TEST_F(ErrTest, ErrorAfterStartUpReportsWaitsAndExitsOne) {
    // Starting in graphics mode lets the later vmode_ask() check prove that the report itself
    // switched to text mode 0.
    vmode(3);
    push_keys({key_word("space")});
    EXPECT_EQ(exit_code_of([] { signal_liberrno(4, "CAR01.ECL"); }), 1);
    EXPECT_EQ(console(), "ZAQ Error (CAR01.ECL): Cannot read file");
    EXPECT_EQ(vmode_ask(), 0);
    EXPECT_EQ(chk_key(), 0); // the key was read
    EXPECT_EQ(screen_row(0).substr(0, 39), "ZAQ Error (CAR01.ECL): Cannot read file");
}

// A null context drops the whole prefix, a context holding format marks is printed literally, and
// numbers on either side of the table (-1 and 17) give an empty text after the prefix.
TEST_F(ErrTest, ReportTexts) {
    const std::tuple<const char*, int, std::string> cases[] = {
        {nullptr, 7, "Error reading file"},
        {"glib open", 3, "ZAQ Error (glib open): No memory for hdr"},
        {"%s%n", 16, "ZAQ Error (%s%n): Not enough memory for inbuffer"},
        {"a", 0, "ZAQ Error (a): No library error"},
        {"a", 17, "ZAQ Error (a): "},
        {"a", -1, "ZAQ Error (a): "},
    };
    for (const auto& [msg, n, text] : cases) EXPECT_EQ(liberr_report(msg, n), text);
}

TEST_F(ErrTest, LongContextIsCutAtTheLineWidth) {
    const std::pair<size_t, size_t> cases[] = {{200, 65}, {66, 65}, {65, 65}, {64, 64}};
    for (auto [given, kept] : cases) {
        const std::string ctx(given, 'c');
        const std::string r = liberr_report(ctx.c_str(), 4);
        EXPECT_EQ(r, "ZAQ Error (" + std::string(kept, 'c') + "): Cannot read file") << given;
    }
    // "ZAQ Error (" is 11 characters, so a context cut to 65 puts the closing bracket at offset
    // 76.
    EXPECT_EQ(liberr_report(std::string(200, 'c').c_str(), 4).find("): "), 76u);
}

TEST_F(ErrTest, AllSeventeenTexts) {
    const char* texts[] = {"No library error",
                           "Null clip",
                           "Null clip data",
                           "No memory for hdr",
                           "Cannot read file",
                           "Error in hdr",
                           "No memory for clip",
                           "Error reading file",
                           "No buffer space",
                           "Error freeing",
                           "Unknown compression",
                           "Unknown effect #",
                           "Parameter error",
                           "Corrupted data",
                           "No Anim Sequences",
                           "Unknown animation",
                           "Not enough memory for inbuffer"};
    // The loop runs to LIBERR_COUNT and indexes both arrays with the same i, so an added error
    // text needs its entry in texts too.
    for (int i = 0; i < LIBERR_COUNT; ++i) EXPECT_STREQ(errmsgs[i], texts[i]);
}

TEST_F(ErrTest, SilentFatalSettingExitsWithTheErrorNumber) {
    liberrno_settings(0, 0);
    // The silent exit carries the error number itself, here 7, whereas the exit after a report
    // gives 1.
    EXPECT_EQ(exit_code_of([] { signal_liberrno(7, "x"); }), 7);
    EXPECT_EQ(console(), "");
}

TEST_F(ErrTest, NonFatalSettingReportsAndReturns) {
    liberrno_settings(1, 1);
    vmode(3);
    push_keys({key_word("space")});
    EXPECT_EQ(signal_liberrno(4, "f"), 4);
    EXPECT_EQ(console(), "ZAQ Error (f): Cannot read file");
    EXPECT_EQ(vmode_ask(), 0); // the report switched to text mode first
}

TEST_F(ErrTest, SettingsOutsideZeroOneChangeNothing) {
    liberrno_settings(1, 0);
    // Both values are out of range and leave the earlier pair (1, 0) in force, so the next error
    // still returns silently. No key is queued here, so a report would have nothing to answer its
    // wait.
    liberrno_settings(5, -1);
    EXPECT_EQ(signal_liberrno(2, nullptr), 2);
    EXPECT_EQ(check_no_liberr(nullptr), 2);
}

TEST_F(ErrTest, NonFatalMessageFromGraphicsReturnsToABlankScreen) {
    vmode(3);
    // This byte is a marker: it reads 0 at the end only because going back to mode 3 is a real
    // mode set, which clears video memory.
    pc::pokeb(0xA000, 10, 0xFF);
    push_keys({key_word("a")});
    sysmessage(NONFATAL, "Printer %s\n", "off");
    EXPECT_EQ(console(), "Printer off\n");
    EXPECT_EQ(vmode_ask(), 3);
    EXPECT_EQ(pc::machine().bios.mode & 0x7F, 0x12);
    EXPECT_EQ(pc::peekb(0xA000, 10), 0);
}

TEST_F(ErrTest, NonFatalMessageWithNoModeStaysInText) {
    // With -1 remembered there is no graphics mode to go back to, so the message leaves the screen
    // in text mode 0.
    vmode_tell(-1);
    push_keys({key_word("a")});
    sysmessage(NONFATAL, "x");
    EXPECT_EQ(vmode_ask(), 0);
}

TEST_F(ErrTest, FatalMessageExitsOneWithTheSpeakerOff) {
    vmode(3);
    make_sound(49, 10); // a note keeps sounding
    EXPECT_EQ(pc::machine().speaker.current_hz, 440u);
    push_keys({key_word("a")});
    EXPECT_EQ(exit_code_of([] { sysmessage(FATAL, "Font %s missing", "X.SET"); }), 1);
    EXPECT_EQ(pc::machine().speaker.current_hz, 0u);
    EXPECT_EQ(console(), "Font X.SET missing");
    EXPECT_EQ(pc::machine().bios.mode & 0x7F, 0x03);
}

// The critical error as DOS raises it, through the installed INT 24h hook.
int raise(uint16_t ax, uint16_t di, uint16_t bp = 0, uint16_t si = 0) {
    // Bit 15 of AX marks a device instead of a disk. For a disk, AL is the drive counted from 0
    // and bit 8 is set for a write, so 0x0102 means writing drive C:. DI carries the error code,
    // and BP:SI points to the device header.
    return pc::dos_critical_error(pc::machine(), ax, di, bp, si);
}

std::string box_line(int line) {
    return screen_row(7 + line).substr(24, 28);
}

// The answer is the INT 24h action code: 1 retries the operation and 0 ignores the error. line2
// and line3 are padded to 22 characters, the width that look_at_box copies.
struct CritCase {
    uint16_t ax, di;
    const char* key;
    int answer;
    std::string line2, line3;
};

// What the box showed, read from the key hook while the handler waits.
std::string g_line2, g_line3;
uint8_t g_attr = 0;
int look_at_box(int code) {
    // The 'x' is type-ahead that the handler throws away, so the screen at that moment is not the
    // one to record. For other keys the code goes back unchanged, so the handler acts on it as
    // usual.
    if (code != 'x') {
        g_line2 = screen_row(9).substr(27, 22);
        g_line3 = screen_row(10).substr(27, 22);
        g_attr = screen_attr(9, 24);
    }
    return code;
}

TEST_F(ErrTest, CriticalErrorBoxInTextMode) {
    const CritCase cases[] = {
        {0x0102, 0x00, "space", 1, "Write protect error   ", "while writing drive C:"},
        {0x0002, 0x0B, "space", 1, "Data read failure     ", "while reading drive C:"},
        {0x0000, 0x02, "esc", 0, "Not ready error       ", "while reading drive A:"},
        {0x0101, 0x0E, "esc", 0, "General failure       ", "while writing drive B:"},
        {0x8100, 0x09, "esc", 0, "Out of paper error    ", "using device PRN:     "},
    };
    for (const CritCase& c : cases) {
        // A key typed while the box is up that is ignored, then the answer.
        pc::Config cfg;
        cfg.script_text =
            std::string("wait 100\nkey q\nwait 100\nkey ") + c.key + "\nwait 600000\nkey f12\n";
        boot_machine(cfg);
        install_ega_handlers();
        // This text lies at row 10, column 30, inside the area the box covers, so finding it
        // intact afterwards, colour included, proves that the handler saved and restored the
        // screen.
        text_string("under the box", 0x1E, 10, 30);
        get_key_extend = look_at_box;
        push_keys({key_word("x")}); // type-ahead: discarded first
        const bool device = (c.ax & 0x8000) != 0;
        const int answer =
            raise(c.ax, c.di, device ? pc::kPrnHeaderSeg : 0, device ? pc::kPrnHeaderOff : 0);
        EXPECT_EQ(answer, c.answer) << c.line2;
        EXPECT_EQ(g_line2, c.line2);
        EXPECT_EQ(g_line3, c.line3);
        EXPECT_EQ(g_attr, 0x4F); // bright white on red
        EXPECT_EQ(screen_row(10).substr(30, 13), "under the box");
        EXPECT_EQ(screen_attr(10, 30), 0x1E);
        // A device error reports through one flag and a disk error through the other; after a
        // retry the flag is 0, after Esc it is 1.
        const int flag = device ? printer_error_flag : static_cast<int>(disk_error_flag);
        EXPECT_EQ(flag, c.answer == 1 ? 0 : 1) << c.line2;
    }
}

TEST_F(ErrTest, BoxLinesAroundTheText) {
    pc::Config cfg;
    cfg.script_text = "wait 100\nkey esc\nwait 600000\nkey f12\n";
    boot_machine(cfg);
    install_ega_handlers();
    // The hook is a plain function pointer, so its lambda cannot capture a local; a static vector
    // can be reached without a capture.
    static std::vector<std::string> lines;
    get_key_extend = [](int code) {
        lines.clear();
        for (int l = 0; l < 9; ++l) lines.push_back(box_line(l));
        return code;
    };
    raise(0x0002, 0x02);
    // An assertion that stops the test is needed here, because the lines below index the vector
    // and it would be empty if the hook never ran.
    ASSERT_EQ(lines.size(), 9u);
    EXPECT_EQ(lines[0], std::string(28, ' '));
    EXPECT_EQ(lines[1], " \xDB" + std::string(24, '\xDF') + "\xDB ");
    EXPECT_EQ(lines[4], " \xDB" + std::string(24, ' ') + "\xDB ");
    EXPECT_EQ(lines[5], " \xDB Press SPACEBAR to try  \xDB ");
    EXPECT_EQ(lines[6], " \xDB again, or ESC to stop. \xDB ");
    EXPECT_EQ(lines[7], " \xDB" + std::string(24, '\xDC') + "\xDB ");
    EXPECT_EQ(lines[8], std::string(28, ' '));
}

TEST_F(ErrTest, SilentFlagRecordsTheInvertedWord) {
    install_ega_handlers();
    // A flag preset to -1 asks for silence: no box, no wait for a key, answer 0. The flag then
    // receives AX with its low byte inverted, so 0x8100 becomes 0x81FF and, for the disk below,
    // 0x0102 becomes 0x01FD.
    printer_error_flag = -1;
    EXPECT_EQ(raise(0x8100, 0x09, pc::kPrnHeaderSeg, pc::kPrnHeaderOff), 0);
    EXPECT_EQ(printer_error_flag, static_cast<int16_t>(0x81FF));
    disk_error_flag = static_cast<unsigned>(-1);
    EXPECT_EQ(raise(0x0102, 0x00), 0);
    EXPECT_EQ(disk_error_flag, 0x01FDu);
    EXPECT_EQ(screen_row(9), std::string(80, ' '));
}

TEST_F(ErrTest, PrinterFaultThroughDos) {
    pc::Config cfg;
    cfg.printer_status = 0x30; // selected, out of paper
    cfg.printer = ::testing::TempDir() + "libbase_prn.txt";
    cfg.script_text = "wait 100\nkey esc\nwait 600000\nkey f12\n";
    boot_machine(cfg);
    install_ega_handlers();
    const int h = pc::dos::open("PRN", pc::dos::Mode::write);
    ASSERT_GE(h, 0);
    const uint8_t text[] = {'h', 'i'};
    // Opening PRN succeeds even without paper; it is the write that raises the critical error,
    // which the scripted Esc answers, leaving the flag at 1.
    pc::dos::write(h, text);
    EXPECT_EQ(printer_error_flag, 1);
    pc::dos::close(h);
}

TEST_F(ErrTest, PrinterNotReady) {
    // In the BIOS printer status, 0x80 means not busy, 0x20 out of paper, 0x10 selected and 0x08
    // an I/O error. Only 0x90, selected and not busy with no fault bit, counts as ready; 0x98
    // fails on the error bit alone. Handle 4 is the standard DOS printer handle.
    const std::pair<uint8_t, int> cases[] = {{0x90, 0}, {0x10, 255}, {0x30, 255}, {0x98, 255}};
    for (auto [status, expect] : cases) {
        pc::Config cfg;
        cfg.printer_status = status;
        boot_machine(cfg);
        printer_error_flag = 0;
        EXPECT_EQ(printer_not_ready(4), expect) << int{status};
    }
}

// The status is the handle's own: a file on disk is always ready, even while
// the printer is not; an opened PRN follows the printer; a closed handle is
// not ready.
TEST_F(ErrTest, PrinterNotReadyAsksTheHandle) {
    const std::filesystem::path old_cwd = std::filesystem::current_path();
    const std::filesystem::path dir =
        std::filesystem::path(::testing::TempDir()) / "libbase_prn_dir";
    std::filesystem::create_directories(dir);
    std::filesystem::current_path(dir); // the DOS folder is the folder at boot
    for (const uint8_t status : {uint8_t{0x90}, uint8_t{0x10}}) {
        pc::Config cfg;
        cfg.printer_status = status;
        cfg.printer = ::testing::TempDir() + "libbase_prn2.txt";
        boot_machine(cfg);
        printer_error_flag = 0;
        const int file = pc::dos::create("REPORT.TXT");
        ASSERT_GE(file, 0);
        EXPECT_EQ(printer_not_ready(file), 0) << int{status};
        const int prn = pc::dos::open("PRN", pc::dos::Mode::write);
        ASSERT_GE(prn, 0);
        EXPECT_EQ(printer_not_ready(prn), status == 0x90 ? 0 : 255) << int{status};
        printer_error_flag = 0;
        pc::dos::close(file);
        pc::dos::close(prn);
        EXPECT_EQ(printer_not_ready(file), 255) << "a closed handle";
    }
    // The current folder belongs to the whole process, so it is put back for later tests, and
    // before the removal because the folder being removed is still the current one.
    std::filesystem::current_path(old_cwd);
    std::filesystem::remove_all(dir);
}

TEST_F(ErrTest, CtrlBreakIsIgnored) {
    install_ega_handlers();
    pc::dos_ctrl_break(pc::machine());
    // Reaching this line shows that the break did not end the program, and the empty keyboard
    // buffer shows that it left no key behind.
    EXPECT_EQ(pc::kbhit(), 0);
    EXPECT_EQ(c_break(), 1);
}

TEST_F(ErrTest, DosErrorTexts) {
    // 0x19 gives the text of 9, its low four bits, while 13 and 15 share the text of 12.
    const std::pair<int, const char*> cases[] = {
        {0, "Write protect error"}, {9, "Out of paper error"}, {12, "General failure"},
        {13, "General failure"},    {15, "General failure"},   {0x19, "Out of paper error"},
    };
    for (auto [code, text] : cases) EXPECT_STREQ(crit_error_text(code), text);
}

} // namespace
