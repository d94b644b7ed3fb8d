// The picture program's key hook: the hidden quit keys and debug switches.
#include "getkey.h"
#include "mouse.h"
#include "pc/pc.h"
#include "vakoglim.h"
#include "vidlib.h"
#include "vmode.h"

namespace {

// Acts on special keys and hands the key back unchanged, unless it ends the program. The previous
// key is kept here, so Alt-B, Alt-Y, Alt-E in a row quit.
int remembered = 0;

[[noreturn]] void quit_to_text() {
    vmode(0);
    put_cursor(0, 0);
    pc::exit(0);
}

} // namespace

int vakoglim_key_hook(int key) {
    int remember = key;
    switch (key) {
    case KEY_ESC:
        global_esc_flag = 1;
        break;
    case KEY_ALT_F5:
    case KEY_ALT_Q:
        vmode_tell(2);
        // This does not return, so control cannot run into the next case.
        quit_to_text();
    case KEY_ALT_Y:
        // Alt-Y counts only right after Alt-B; otherwise 0 is stored and a following Alt-E does
        // nothing.
        if (remembered != KEY_ALT_B) remember = 0;
        break;
    case KEY_ALT_E:
        if (remembered == KEY_ALT_Y) {
            vmode(2);
            quit_to_text();
        }
        break;
    case KEY_ALT_D:
        DELAY_SCALE_FACTOR = 0;
        break;
    case KEY_ALT_N:
        DELAY_SCALE_FACTOR = 1;
        break;
    case KEY_ALT_M:
        pd_init();
        mouse_dump_coords();
        break;
    case KEY_CTRL_LEFT:
        global_single_step = 1;
        break;
    case KEY_CTRL_RIGHT:
        global_single_step = 0;
        break;
    default:
        break;
    }
    remembered = remember;
    return key;
}
