/*
 * Prints a printf-style message at the top left of the text screen and waits for a key, then
 * either exits with code 1 or goes back to the video mode noted on entry.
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
    va_list copy;
    // Measuring the length uses up an argument list, so it works on a copy and leaves ap for the
    // real formatting.
    va_copy(copy, ap);
    const int n = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    if (n <= 0) return;
    std::string text(static_cast<size_t>(n) + 1, '\0');
    std::vsnprintf(text.data(), text.size(), format, ap);
    text.resize(static_cast<size_t>(n));
    pc::con_write(text);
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
    if (noted >= 0) {
        clear_text();
        vmode(noted);
    }
}
