// Window-host probe for the smoke test: prints the BIOS word of every key
// until Esc, then the driver position of the first left click, and exits 0.
#include "pc/machine.h"
#include "pc/pc.h"
#include "pc/sdl_host.h"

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
