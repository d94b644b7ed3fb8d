// Window-host probe for the smoke test: prints the BIOS word of every key
// until Esc, then the driver position of the first left click, and exits 0.
// With the argument "clicks": reads the button status every 50 ms, as a slow
// program does, and prints how many left presses it saw (at most ten, or
// those of eight seconds).
#include "pc/machine.h"
#include "pc/pc.h"
#include "pc/sdl_host.h"

#include <string_view>

namespace {

int count_clicks() {
    int seen = 0;
    bool down = false;
    for (int i = 0; i < 160 && seen < 10; ++i) {
        pc::Regs r;
        r.ax = 0x0003;
        pc::int86(0x33, r);
        const bool now = (r.bx & 1) != 0;
        if (now && !down) ++seen;
        down = now;
        pc::sleep_us(50000);
    }
    return seen;
}

} // namespace

int main(int argc, char** argv) {
    pc::sdl::use_window_host();
    pc::start(argc, argv);
    pc::Regs r;
    r.ax = 0x0012; // 640x480: mouse driver coordinates are pixels
    pc::int86(0x10, r);
    r.ax = 0x0000;
    pc::int86(0x33, r);
    r.ax = 0x0001;
    pc::int86(0x33, r);
    pc::con_printf("ready\n");
    if (argc > 1 && std::string_view(argv[1]) == "clicks") {
        pc::con_printf("clicks %d\n", count_clicks());
        pc::exit(0);
    }
    for (;;) {
        r.ax = 0x0000;
        pc::int86(0x16, r);
        pc::con_printf("key %04X\n", r.ax);
        if (r.ax == 0x011B) break;
    }
    for (;;) {
        r.ax = 0x0005; // press information, left button
        r.bx = 0;
        pc::int86(0x33, r);
        if (r.bx > 0) {
            pc::con_printf("click %d %d\n", r.cx, r.dx);
            break;
        }
        pc::sleep_us(5000);
    }
    pc::exit(0);
}
