/*
 * Prints a formatted message in mode 0 and waits for a key, noting the earlier video mode first
 * because a NONFATAL message goes back to it.
 */
#include "sysmess.h"

#include <cstdarg>
#include <cstdio>
#include <string>

#include "getkey.h"
#include "pc/pc.h"
#include "sounds.h"
#include "textout.h"
#include "vidlib.h"
#include "vmode.h"

namespace {

void print_formatted(const char* format, va_list ap) {
    pc::con_write(pc::vformat(format, ap));
}

} // namespace

void sysmessage(mortality mort, const char* format, ...) {
    const int noted = vmode_ask();
    if (noted == 0) clear_text();
    vmode(0);
    put_cursor(0, 0);
    va_list ap;
    va_start(ap, format);
    print_formatted(format, ap);
    va_end(ap);
    get_key();
    if (mort == FATAL) {
        vmode(0);
        put_cursor(0, 0);
        nosound();
        pc::exit(1);
    }
    // A negative answer from vmode_ask is not set again, so mode 0 stays.
    if (noted >= 0) {
        clear_text();
        vmode(noted);
    }
}
