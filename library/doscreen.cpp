#include "doscreen.h"

#include "pc/pc.h"
#include "variant.h"
#include "vidlib.h"

int do_screen(const char* name) {
    if (lib_is_picture()) return 0; // that build has no stub screen
    put_cursor(0, 0);
    pc::con_printf("Now in stub: %s\n", name ? name : "");
    return 0;
}
