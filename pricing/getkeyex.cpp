// The key hook: every key that the library reads passes here first. Alt-F5,
// or Alt-B Alt-Y Alt-E in a row, ends the program at once; Alt-D/Alt-N and
// Ctrl-Left/Ctrl-Right switch slow typing and single-stepping of delays.
#include "getkeyex.h"

#include "getkey.h"

namespace {

int last_key = 0;

} // namespace

int pricing_get_key_extend(int key) {
    shared_hidden_keys(key, last_key);
    if (key == KEY_ALT_F5) quit_to_text();
    return key;
}
