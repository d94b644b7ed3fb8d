// The picture program's key hook: the hidden quit keys and debug switches.
#include "getkey.h"
#include "mouse.h"
#include "vakoglim.h"
#include "vmode.h"

namespace {

int remembered = 0;

} // namespace

int vakoglim_key_hook(int key) {
    if (quit_sequence_done(key, remembered)) {
        vmode(2);
        quit_to_text();
    }
    switch (key) {
    case KEY_ESC:
        global_esc_flag = 1;
        break;
    case KEY_ALT_F5:
    case KEY_ALT_Q:
        vmode_tell(2);
        quit_to_text();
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
    return key;
}
