// The key hook: every key that the library reads passes here first. Alt-F5,
// or Alt-B Alt-Y Alt-E in a row, ends the program at once; Alt-D/Alt-N and
// Ctrl-Left/Ctrl-Right switch slow typing and single-stepping of delays.
#include "getkeyex.h"

#include "getkey.h"
#include "pc/pc.h"
#include "vidlib.h"
#include "vmode.h"

namespace {

enum : int {
    kAltF5 = 162,
    kAltB = 194,
    kAltD = 196,
    kAltE = 197,
    kAltN = 206,
    kAltY = 217,
};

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
    case kAltF5:
        quit_now();
    case kAltD:
        DELAY_SCALE_FACTOR = 0;
        break;
    case kAltN:
        DELAY_SCALE_FACTOR = 1;
        break;
    case KEY_CTRL_LEFT:
        global_single_step = 1;
        break;
    case KEY_CTRL_RIGHT:
        global_single_step = 0;
        break;
    case kAltY:
        if (last_key != kAltB) remember = 0;
        break;
    case kAltE:
        if (last_key == kAltY) {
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
