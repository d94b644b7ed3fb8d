// The key hook: every key that the library reads passes here first. Alt-F5,
// or Alt-B Alt-Y Alt-E in a row, ends the program at once; Alt-D/Alt-N and
// Ctrl-Left/Ctrl-Right switch slow typing and single-stepping of delays.
#include "getkeyex.h"

#include "getkey.h"
#include "vmode.h"

namespace {

int last_key = 0;

} // namespace

int pricing_get_key_extend(int key) {
    if (quit_sequence_done(key, last_key)) {
        vmode(2);
        quit_to_text();
    }
    switch (key) {
    case KEY_ALT_F5:
        quit_to_text();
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
    default:
        break;
    }
    return key;
}
