// The key hook: every key that the library reads passes here first. Alt-F5,
// or Alt-B Alt-Y Alt-E in a row, ends the program at once; Alt-D/Alt-N and
// Ctrl-Left/Ctrl-Right switch slow typing and single-stepping of delays.
#include "getkeyex.h"

#include "getkey.h"
#include "pc/pc.h"
#include "vidlib.h"
#include "vmode.h"

namespace {

int last_key = 0;

[[noreturn]] void quit_now() {
    vmode(0);
    put_cursor(0, 0);
    pc::exit(0);
}

} // namespace

int pricing_get_key_extend(int key) {
    int remember = key;
    switch (key) {
    case KEY_ALT_F5:
        quit_now();
    case KEY_ALT_D:
        DELAY_SCALE_FACTOR = 0;
        break;
    case KEY_ALT_N:
        DELAY_SCALE_FACTOR = 1;
        break;
    case KEY_CTRL_LEFT:
        global_single_step = 1;
        break;
    case KEY_CTRL_RIGHT:
        global_single_step = 0;
        break;
    case KEY_ALT_Y:
        if (last_key != KEY_ALT_B) remember = 0;
        break;
    case KEY_ALT_E:
        if (last_key == KEY_ALT_Y) {
            vmode(2);
            quit_now();
        }
        break;
    default:
        break;
    }
    last_key = remember;
    return key;
}
