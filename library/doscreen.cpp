#include "doscreen.h"

#include "pc/pc.h"
#include "vidlib.h"

int do_screen(const char* name) {
    put_cursor(0, 0);
    pc::con_printf("Now in stub: %s\n", name ? name : "");
    return 0;
}
