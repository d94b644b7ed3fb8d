// Library start-up: adapter and display checks, the picture library file and
// the callbacks bound for the run, for both builds.
#include <gtest/gtest.h>

#include <filesystem>

#include "egabox.h"
#include "fnt_ega.h"
#include "glibfile.h"
#include "pc/machine.h"
#include "res_support.h"
#include "vgastart.h"
#include "vmode.h"

namespace {

// Compared whole with the console output, so both lines, the spelling and the final newline have
// to match exactly.
const char* const kAdapterText =
    "An Enhanced Graphics Adaptor (or compatible) is required\nto run this program.\n";

// A picture library file of its own with no items.
std::vector<uint8_t> empty_glib() {
    std::vector<uint8_t> b(27, 0);
    b[0] = 17; // index size: the terminating entry alone
    return b;
}

int fake_glyph(int, int, int, unsigned char, int, void*) {
    return 0;
}
void fake_reset() {}
int fake_kill(int) {
    return 0;
}

// Runs start-up on a simulated machine and reports how it ended. Program exits arrive as
// exceptions, so a refusal can be checked without ending the test process.
class Startup : public textsup::ResTest {
  protected:
    // Replaces the machine in use. The DOS folder belongs to the machine, so it must be set again
    // after the boot. dir_ itself does not change, and files written before the boot are still
    // found.
    void boot_with(pc::Adapter a) {
        pc::Config c;
        c.exit_throws = true;
        c.echo_console = false;
        c.adapter = a;
        pc::boot(c);
        pc::machine().dos.cwd = dir_.string();
    }
    // Gives the exit code of a refusal, or -1 when vga_startup came back. exit_code_of reports a
    // failure if nothing is thrown, so a normal return is turned into an exit with a code that the
    // refusals do not use.
    int start(const char* lib = "TEST.GLB") {
        return exit_code_of([lib] {
            vga_startup(lib);
            throw pc::ProgramExit{-1}; // returned: no refusal
        });
    }
    // Each cell is a character byte followed by an attribute byte, so a row takes 160 bytes and
    // only the even ones are read. Row 1, column 2 is at 160 + 4 = 164.
    std::string screen_row(int row) const {
        std::string s;
        for (int col = 0; col < 80; ++col)
            s +=
                static_cast<char>(pc::machine().vga.text[static_cast<size_t>(row * 160 + col * 2)]);
        return s;
    }
    // The library's variables outlive the fixture, so what a test set is cleared here for the next
    // one. The library file is closed before the base class does its own clean-up.
    void TearDown() override {
        close_glibfile();
        mem_requirement = 0;
        vga_256_disp_ch = nullptr;
        vga_256_reset = nullptr;
        ResTest::TearDown();
    }
};

// A colour VGA passes in mode 3 but is refused in mode 7, so both the adapter and the active BIOS
// mode decide. The other adapters are refused in the mode listed for them.
TEST_F(Startup, AdaptersOtherThanVgaAndMonochromeModesAreRefused) {
    const struct {
        pc::Adapter adapter;
        uint8_t bios_mode;
        bool refused;
    } cases[] = {
        {pc::Adapter::vga_colour, 3, false}, {pc::Adapter::vga_colour, 7, true},
        {pc::Adapter::vga_mono, 7, true},    {pc::Adapter::ega_colour, 3, true},
        {pc::Adapter::ega_mono, 7, true},    {pc::Adapter::mcga, 3, true},
        {pc::Adapter::cga, 3, true},         {pc::Adapter::mda, 7, true},
        {pc::Adapter::hercules, 7, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.adapter));
        SCOPED_TRACE(c.bios_mode);
        boot_with(c.adapter);
        pc::Regs r;
        // Interrupt 10h takes the function in AH and the mode in AL. A mode below 256 leaves AH at
        // 0, which is the function that sets the mode.
        r.ax = c.bios_mode;
        pc::int86(0x10, r);
        write("TEST.GLB", empty_glib());
        const int code = start();
        close_glibfile();
        if (!c.refused) {
            EXPECT_EQ(code, -1);
            EXPECT_EQ(console(), "");
            continue;
        }
        EXPECT_EQ(code, 1);
        EXPECT_EQ(console(), kAdapterText);
        pc::Regs q;
        // Function 0Fh returns the current mode in AL.
        q.ax = 0x0F00;
        pc::int86(0x10, q);
        EXPECT_EQ(q.al(), c.bios_mode == 7 ? 7 : 3); // the message is shown in text mode
    }
}

// No library file is written here, yet the adapter text is what appears at the top of the screen.
// The adapter is therefore checked before the file is looked for.
TEST_F(Startup, RefusalTextIsOnTheColourTextScreen) {
    boot_with(pc::Adapter::ega_colour);
    EXPECT_EQ(start(), 1);
    EXPECT_EQ(screen_row(0).substr(0, 21), "An Enhanced Graphics ");
}

// Each row makes TEST.GLB fail in another way: absent, present but not openable, or open with
// unusable contents. The three kinds of bad contents share one message.
TEST_F(Startup, LibraryFileFailuresEachPrintTheirText) {
    const struct {
        const char* what;
        std::vector<uint8_t> bytes; // empty: no file
        bool as_folder;
        const char* text;
    } cases[] = {
        {"missing",
         {},
         false,
         "Sorry, the program cannot find the needed data file\nTEST.GLB in the current "
         "directory.\n"},
        {"cannot be opened",
         {},
         true,
         "Sorry, the program cannot open the needed data files.\nTry setting FILES= to at "
         "least 8 in \\config.sys\nand rebooting the system.\n"},
        {"short index", std::vector<uint8_t>(19, 0), false, "Error initializing library file\n"},
        {"wrong index size",
         {40, 0, 1, 0, 0, 0, 'A', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
          0,  0, 0, 0, 0, 0, 0,   0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
         false,
         "Error initializing library file\n"},
        {"program file without signature",
         {'M', 'Z', 0x20, 0, 1, 0, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
          0,   0,   0,    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
         false,
         "Error initializing library file\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        boot_with(pc::Adapter::vga_colour);
        // Clears what the last round left, be it a file or a folder. The folder case would
        // otherwise stop the next case from writing a file of the same name.
        std::filesystem::remove_all(dir_ / "TEST.GLB");
        if (c.as_folder)
            std::filesystem::create_directory(dir_ / "TEST.GLB");
        else if (!c.bytes.empty())
            write("TEST.GLB", c.bytes);
        EXPECT_EQ(start(), 1);
        EXPECT_EQ(console(), c.text);
        EXPECT_EQ(console().find("ZAQ Error"), std::string::npos);
        // No library handle may be left behind after a failed start.
        EXPECT_EQ(glibfile, -1);
    }
}

TEST_F(Startup, MemoryRequirementIsCheckedUnsigned) {
    write("TEST.GLB", empty_glib());
    // Read as signed, this value would be -1 and any amount of free memory would satisfy it.
    // Unsigned it is 4294967295, which is refused and printed in full.
    mem_requirement = 0xFFFFFFFFu;
    EXPECT_EQ(start(), 1);
    EXPECT_EQ(console(), "Sorry, this program requires 4294967295 bytes of free\nmemory to run.\n");
    // A new machine starts with an empty console and no trace of the refused run. The library file
    // is still in the folder, so only the requirement differs.
    boot_with(pc::Adapter::vga_colour);
    mem_requirement = 0;
    EXPECT_EQ(start(), -1);
}

TEST_F(Startup, SuccessBindsTheCallbacksAndKeepsTheLibraryOpen) {
    write("TEST.GLB", empty_glib());
    EXPECT_EQ(start(), -1);
    EXPECT_GE(glibfile, 0);
    EXPECT_EQ(fnt_disp_ch_func, &fnt_ega_disp_ch);
    EXPECT_EQ(fnt_reset_func, &fnt_ega_reset);
    EXPECT_EQ(copy_box_ptr, &ega_copybox);
    EXPECT_EQ(copy_box_func, &draw_ega_copy_box);
    EXPECT_EQ(copy_box_save, &ega_save_area);
    EXPECT_EQ(copy_box_restore, &ega_restore_area);
    EXPECT_EQ(copy_box_kill, &ega_kill_area);
    // The graphics mode is chosen but not entered: vmode_ask still gives -1, and the display test
    // text below is read from the text screen.
    EXPECT_EQ(GRAPHICS_MODE, 3);
    EXPECT_EQ(S2_LINE, 480);
    EXPECT_EQ(vmode_ask(), -1);
    // The display test text was written to the text screen.
    EXPECT_EQ(screen_row(0).substr(0, 17), "One moment please");
}

TEST_F(Startup, PictureBuildBindsItsOwnTextHooks) {
    lib_set_variant(LibVariant::picture);
    // The hooks must be in place before start-up, because it copies these two pointers into the
    // font callbacks.
    vga_256_disp_ch = fake_glyph;
    vga_256_reset = fake_reset;
    // Set beforehand so that the check below can tell an untouched pointer from one that start-up
    // cleared like the other four.
    copy_box_kill = fake_kill;
    write("TEST.GLB", empty_glib());
    EXPECT_EQ(start(), -1);
    EXPECT_EQ(fnt_disp_ch_func, &fake_glyph);
    EXPECT_EQ(fnt_reset_func, &fake_reset);
    EXPECT_EQ(copy_box_ptr, nullptr);
    EXPECT_EQ(copy_box_func, nullptr);
    EXPECT_EQ(copy_box_save, nullptr);
    EXPECT_EQ(copy_box_restore, nullptr);
    EXPECT_EQ(copy_box_kill, &fake_kill); // keeps its value
    EXPECT_EQ(GRAPHICS_MODE, 3);
    EXPECT_EQ(S2_LINE, 480);
}

} // namespace
