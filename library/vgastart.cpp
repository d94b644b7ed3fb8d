/*
 * Takes a graphics program from launch to a bound set of drawing callbacks and an opened library
 * file, or ends it with a printed message and exit code 1. vga_startup runs the checks in a fixed
 * order, since later ones use what earlier calls found, and refuse is the way out for each failed
 * check. context_vga picks the callbacks by library variant, so the variant, mem_requirement and
 * the picture program's two function pointers must be set before vga_startup runs.
 */
#include "vgastart.h"

#include <array>
#include <cstring>
#include <string>

#include "delayfix.h"
#include "drawlog.h"
#include "egabox.h"
#include "egacrit.h"
#include "fnt_ega.h"
#include "glibfile.h"
#include "liberrno.h"
#include "memchk.h"
#include "noblink.h"
#include "pc/dos.h"
#include "pc/pc.h"
#include "textout.h"
#include "token.h"
#include "txt_func.h"
#include "variant.h"
#include "vidlib.h"
#include "vmode.h"

uint32_t mem_requirement = 0;
fnt_disp_ch_fn vga_256_disp_ch = nullptr;
fnt_reset_fn vga_256_reset = nullptr;

namespace {

constexpr std::array<const char*, 5> kStartupText = {
    "An Enhanced Graphics Adaptor (or compatible) is required\nto run this program.\n",
    "Sorry, the program cannot find the needed data file\n%s in the current directory.\n",
    "Sorry, the program cannot open the needed data files.\nTry setting FILES= to at least 8 in "
    "\\config.sys\nand rebooting the system.\n",
    "Error initializing library file\n",
    "Sorry, this program requires %s bytes of free\nmemory to run.\n",
};

constexpr char kTestText[] = "One moment please";
constexpr size_t kTestLen = sizeof kTestText - 1; // 17
std::array<char, kTestLen + 1> readback{};

// INT 10h AH=0Fh reports the current mode in AL, with bit 7 as the keep-memory flag, hence the
// mask. Monochrome modes 7 and 15 are set afresh; any other, such as 12h, becomes colour text mode
// 3, so that the message can be read.
void do_message(int which, const char* text) {
    pc::Regs r;
    r.ax = 0x0F00;
    pc::int86(0x10, r);
    const uint8_t mode = r.al() & 0x7F;
    pc::Regs set;
    set.ax = (mode == 7 || mode == 15) ? mode : 0x0003;
    pc::int86(0x10, set);
    pc::con_printf(kStartupText[static_cast<size_t>(which)], text);
}

[[noreturn]] void refuse(int which, const char* text) {
    do_message(which, text);
    pc::exit(1);
}

int vga_equip() {
    if (VideoCard1 != 5) return 1;
    clear_text();
    for (size_t i = 0; i < kTestLen; ++i) {
        pc::pokeb(T_VIDSEG, static_cast<uint16_t>(2 * i), static_cast<uint8_t>(kTestText[i]));
        pc::pokeb(T_VIDSEG, static_cast<uint16_t>(2 * i + 1), 7);
    }
    // The extra element of readback stays 0 and ends the string, so strcmp gives 0 when all 17
    // characters come back from text memory unchanged.
    for (size_t i = 0; i < kTestLen; ++i)
        readback[i] = static_cast<char>(pc::peekb(T_VIDSEG, static_cast<uint16_t>(2 * i)));
    return std::strcmp(kTestText, readback.data());
}

} // namespace

int context_vga() {
    if (lib_is_picture()) {
        fnt_disp_ch_func = vga_256_disp_ch;
        fnt_reset_func = vga_256_reset;
        copy_box_func = nullptr;
        copy_box_ptr = nullptr;
        copy_box_save = nullptr;
        copy_box_restore = nullptr;
    } else {
        fnt_disp_ch_func = fnt_ega_disp_ch;
        fnt_reset_func = fnt_ega_reset;
        copy_box_func = draw_ega_copy_box;
        copy_box_ptr = &ega_copybox;
        copy_box_save = ega_save_area;
        copy_box_restore = ega_restore_area;
        copy_box_kill = ega_kill_area;
    }
    GRAPHICS_MODE = 3;
    S2_LINE = 480;
    return 0;
}

void vga_startup(const char* libname) {
    liberrno_settings(1, 0);
    videoid();
    if (is_mono()) refuse(0, "");
    vmode_tell(0);
    no_blink();
    if (vga_equip() != 0) refuse(0, "");
    if (static_cast<uint32_t>(get_sysmem()) < mem_requirement)
        refuse(4, std::to_string(mem_requirement).c_str());
    install_ega_handlers();
    context_vga();
    put_cursor(25, 80);
    delay(5);
    // DOS starts a program with handles 0 to 4 open; closing 3, the auxiliary device, frees one.
    pc::dos::close(3);
    if (pc::dos::access(libname, 4) != 0) refuse(1, libname);
    const int probe = pc::dos::open(libname, pc::dos::Mode::read);
    if (probe < 0) refuse(2, "");
    pc::dos::close(probe);
    if (init_glibfile(libname) == -1) refuse(3, "");
    liberrno_settings(0, 1);
    vmode_tell(-1);
    drawlog_setup();
}
