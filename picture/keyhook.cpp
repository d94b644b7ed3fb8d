// The picture program's key hook: the hidden quit keys and debug switches.
#include "getkey.h"
#include "mouse.h"
#include "vakoglim.h"
#include "vmode.h"

namespace {

// Acts on special keys and hands the key back unchanged, unless it ends the program. The previous
// key is kept here, so Alt-B, Alt-Y, Alt-E in a row quit.
int remembered = 0;

} // namespace

int vakoglim_key_hook(int key) {
    shared_hidden_keys(key, remembered);
    switch (key) {
    case KEY_ESC:
        global_esc_flag = 1;
        break;
    case KEY_ALT_F5:
    case KEY_ALT_Q:
        vmode_tell(2);
        quit_to_text();
    case KEY_ALT_M:
        pd_init();
        mouse_dump_coords();
        break;
    default:
        break;
    }
    return key;
}
